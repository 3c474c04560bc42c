// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace govcapi
{

// Where the speaker's samples go: a sound device, or a stand-in in tests.
// Used from the speaker's worker thread only.
class AudioOutput
{
public:
    virtual ~AudioOutput() = default;

    // Opens the device for 16-bit mono samples; false when there is none now.
    virtual bool Open(int sampleRate) = 0;
    virtual bool isOpen() const = 0;
    // Queues samples, waiting like a device does while its buffer is full;
    // false when the device failed (it is then closed).
    virtual bool Write(const std::int16_t* samples, std::size_t count) = 0;
    // How long the samples written but not yet heard will still play.
    virtual std::chrono::microseconds Queued() = 0;
    // Silences at once whatever is queued; the device stays open for more.
    virtual void Drop() = 0;
    // Takes back as many of the samples written but not yet heard as the
    // device can, the sample being heard first; the device plays on into
    // whatever is written next. How many it took back.
    virtual std::size_t TakeBack()
    {
        Drop();
        return 0;
    }
    // Plays what is queued to its end; the device stays open for more.
    virtual void PlayOut() {}
    // The phrase has played out: the device's clock stops until the next
    // write, so an idle open device keeps nothing running.
    virtual void Pause() {}
    // Lets the queued samples play out, then releases the device.
    virtual void Close() = 0;
};

// The platform's default sound device: ALSA's on Linux, waveOut's on Windows.
std::unique_ptr<AudioOutput> MakeDeviceOutput();

} // namespace govcapi
