// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recorder/capture_device.h"

#include "govcapi/recording_format.h"

#include <alsa/asoundlib.h>
#include <cerrno>
#include <chrono>

namespace
{

constexpr unsigned LatencyUs = 100000;
constexpr int WaitSliceMs = 100;
// No samples for this long means the device is gone: a sound server that
// stopped answering leaves a capture waiting, not failing.
constexpr std::chrono::milliseconds Stalled{2000};

} // namespace

struct CaptureDevice {
    snd_pcm_t* pcm = nullptr;
};

void CaptureDeviceCloser::operator()(CaptureDevice* device) const
{
    if (device->pcm)
        snd_pcm_close(device->pcm);
    std::default_delete<CaptureDevice>()(device);
}

CaptureHandle OpenCaptureDevice()
{
    CaptureHandle device(std::make_unique<CaptureDevice>().release());
    if (snd_pcm_open(&device->pcm, "default", SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK) < 0) {
        device->pcm = nullptr;
        return nullptr;
    }
    if (snd_pcm_set_params(device->pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                           govcapi::RecordingChannels, govcapi::RecordingSampleRate, 1,
                           LatencyUs) < 0)
        return nullptr;
    return device;
}

long ReadCapture(CaptureDevice& device, std::int16_t* samples, std::size_t count)
{
    const auto waitedFrom = std::chrono::steady_clock::now();
    bool recovered = false;
    for (;;) {
        const snd_pcm_sframes_t got = snd_pcm_readi(device.pcm, samples, count);
        if (got > 0)
            return long(got);
        if (got == 0 || got == -EAGAIN) {
            if (std::chrono::steady_clock::now() - waitedFrom > Stalled)
                return -1;
            snd_pcm_wait(device.pcm, WaitSliceMs);
            continue;
        }
        // One overrun is the reader's lateness; a failure again right after
        // recovering is the device's. A plug-in of a server that went away
        // recovers "successfully" every time.
        if (recovered || snd_pcm_recover(device.pcm, int(got), 1) != 0)
            return -1;
        recovered = true;
    }
}
