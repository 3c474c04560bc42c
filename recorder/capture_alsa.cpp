// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recorder/capture_device.h"

#include "govcapi/recording_format.h"

#include <alsa/asoundlib.h>

namespace
{

constexpr unsigned LatencyUs = 100000;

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
    if (snd_pcm_open(&device->pcm, "default", SND_PCM_STREAM_CAPTURE, 0) < 0) {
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
    for (;;) {
        const snd_pcm_sframes_t got = snd_pcm_readi(device.pcm, samples, count);
        if (got >= 0)
            return long(got);
        if (snd_pcm_recover(device.pcm, int(got), 1) != 0)
            return -1;
    }
}
