// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recorder/capture.h"

#include "govcapi/recording_format.h"
#include "recorder/take.h"

#include <alsa/asoundlib.h>

namespace
{

constexpr int ChunkMs = 20;
constexpr std::size_t ChunkFrames = govcapi::RecordingSampleRate * ChunkMs / 1000;
// A voice starts above this; after it, this long below it ends the take.
constexpr double VoiceDbfs = -42.0;
constexpr int SilenceEndsMs = 1000;
constexpr unsigned LatencyUs = 100000;

} // namespace

struct Capture::Device {
    snd_pcm_t* pcm = nullptr;
    ~Device()
    {
        if (pcm)
            snd_pcm_close(pcm);
    }
};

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
    auto device = std::make_unique<Device>();
    if (snd_pcm_open(&device->pcm, "default", SND_PCM_STREAM_CAPTURE, 0) < 0 ||
        snd_pcm_set_params(device->pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                           govcapi::RecordingChannels, govcapi::RecordingSampleRate, 1,
                           LatencyUs) < 0)
        return false;
    if (thread_.joinable())
        thread_.join();
    device_ = std::move(device);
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
        const snd_pcm_sframes_t got = snd_pcm_readi(device_->pcm, chunk.data(), chunk.size());
        if (got < 0) {
            if (snd_pcm_recover(device_->pcm, int(got), 1) == 0)
                continue;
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
    device_.reset();
    QMetaObject::invokeMethod(
        this, [this, failure] { Finish(failure); }, Qt::QueuedConnection);
}

void Capture::Finish(Failure failure)
{
    if (thread_.joinable())
        thread_.join();
    running_ = false;
    emit finished(samples_, failure);
}
