// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "recorder/capture_device.h"

#include <QObject>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

// Records from the default input device on a thread of its own, until told
// to stop, until a second of silence follows the voice, or until the longest
// recording. What it hears is handed back on the thread that made it.
class Capture : public QObject
{
    Q_OBJECT

public:
    enum class Failure { None, NoDevice, DeviceFailed };

    explicit Capture(QObject* parent = nullptr);
    ~Capture() override;

    // Opens the device and starts; false when there is none.
    bool Start();
    void Stop();
    bool running() const { return running_; }

signals:
    // The input's loudness, in dB below full scale, a few times a second.
    void levelChanged(double dbfs);
    // Everything recorded; `failure` tells a device that went away meanwhile.
    void finished(const std::vector<std::int16_t>& samples, Capture::Failure failure);

private:
    void Run();
    void Finish(Failure failure);

    CaptureHandle device_;
    std::vector<std::int16_t> samples_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    bool running_ = false;
};
