// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recorder/capture.h"

#include "govcapi/recording_format.h"
#include "recorder/take.h"

namespace
{

constexpr std::size_t ChunkFrames = govcapi::RecordingSampleRate / 50; // 20 ms
// A voice starts above this; after it, this long below it ends the take.
constexpr double VoiceDbfs = -42.0;
constexpr int SilenceEndsMs = 1000;

} // namespace

Capture::Capture(QObject* parent) : QObject(parent) {}

Capture::~Capture()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

bool Capture::Start()
{
    if (running_)
        return true;
    if (thread_.joinable())
        thread_.join();
    device_ = OpenCaptureDevice();
    if (!device_)
        return false;
    samples_.clear();
    stop_ = false;
    running_ = true;
    thread_ = std::thread([this] { Run(); });
    return true;
}

void Capture::Stop()
{
    stop_ = true;
}

void Capture::Run()
{
    std::vector<std::int16_t> chunk(ChunkFrames);
    bool heardVoice = false;
    int quietMs = 0;
    Failure failure = Failure::None;
    while (!stop_ && samples_.size() < govcapi::MaxRecordingSamples) {
        const long got = ReadCapture(*device_, chunk.data(), chunk.size());
        if (got < 0) {
            failure = Failure::DeviceFailed;
            break;
        }
        if (got == 0)
            continue;
        samples_.insert(samples_.end(), chunk.begin(), chunk.begin() + got);
        const double level = LevelDbfs(chunk.data(), std::size_t(got));
        QMetaObject::invokeMethod(
            this, [this, level] { emit levelChanged(level); }, Qt::QueuedConnection);
        if (level >= VoiceDbfs) {
            heardVoice = true;
            quietMs = 0;
        } else if (heardVoice) {
            quietMs += int(got * 1000 / govcapi::RecordingSampleRate);
            if (quietMs >= SilenceEndsMs)
                break;
        }
    }
    // Told before the device is closed: closing one whose server stopped
    // answering waits for the server's client timeout, half a minute. The
    // next start joins this thread.
    QMetaObject::invokeMethod(
        this, [this, failure] { Finish(failure); }, Qt::QueuedConnection);
    device_.reset();
}

void Capture::Finish(Failure failure)
{
    running_ = false;
    emit finished(samples_, failure);
}
