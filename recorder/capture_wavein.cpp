// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recorder/capture_device.h"

#include "govcapi/recording_format.h"

#include <windows.h>

#include <array>
#include <cstring>
#include <mmsystem.h>
#include <vector>

namespace
{

// Records through a ring of four 20 ms blocks that waveIn fills in the order they were queued.
// Opening prepares and queues them all before starting the input; each read waits for the block at
// `next`, copies it out, queues it again and moves on. While one block is being copied, the others
// go on filling. The closer undoes whatever part of the opening was reached.
constexpr int Blocks = 4;
constexpr std::size_t BlockFrames = govcapi::RecordingSampleRate / 50; // 20 ms
// A block not filled for this long means the device is gone.
constexpr DWORD StalledMs = 2000;

} // namespace

struct CaptureDevice {
    HWAVEIN wave = nullptr;
    HANDLE ready = nullptr;
    std::array<WAVEHDR, Blocks> headers{};
    std::array<std::vector<std::int16_t>, Blocks> buffers;
    int next = 0;
};

void CaptureDeviceCloser::operator()(CaptureDevice* device) const
{
    // The reset hands back the queued blocks; while they are still queued, unpreparing them and
    // closing the input would fail. The device, which owns the buffers, is freed last.
    if (device->wave) {
        waveInReset(device->wave);
        for (WAVEHDR& header : device->headers) {
            if (header.dwFlags & WHDR_PREPARED)
                waveInUnprepareHeader(device->wave, &header, sizeof header);
        }
        waveInClose(device->wave);
    }
    if (device->ready)
        CloseHandle(device->ready);
    std::default_delete<CaptureDevice>()(device);
}

CaptureHandle OpenCaptureDevice()
{
    CaptureHandle device(std::make_unique<CaptureDevice>().release());
    device->ready = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = govcapi::RecordingChannels;
    format.nSamplesPerSec = govcapi::RecordingSampleRate;
    format.wBitsPerSample = govcapi::RecordingBits;
    format.nBlockAlign = format.nChannels * format.wBitsPerSample / 8;
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    if (!device->ready || waveInOpen(&device->wave, WAVE_MAPPER, &format, DWORD_PTR(device->ready),
                                     0, CALLBACK_EVENT) != MMSYSERR_NOERROR) {
        // Null tells the closer that there is no input to reset or close.
        device->wave = nullptr;
        return nullptr;
    }
    for (int i = 0; i < Blocks; ++i) {
        device->buffers[i].resize(BlockFrames);
        WAVEHDR& header = device->headers[i];
        header.lpData = reinterpret_cast<LPSTR>(device->buffers[i].data());
        header.dwBufferLength = DWORD(BlockFrames * 2);
        if (waveInPrepareHeader(device->wave, &header, sizeof header) != MMSYSERR_NOERROR ||
            waveInAddBuffer(device->wave, &header, sizeof header) != MMSYSERR_NOERROR)
            return nullptr;
    }
    if (waveInStart(device->wave) != MMSYSERR_NOERROR)
        return nullptr;
    return device;
}

long ReadCapture(CaptureDevice& device, std::int16_t* samples, std::size_t count)
{
    WAVEHDR& header = device.headers[std::size_t(device.next)];
    const DWORD waitedFrom = GetTickCount();
    while (!(header.dwFlags & WHDR_DONE)) {
        // The event only ends the wait early: it is also signalled by the opening and by other
        // blocks, so the loop tests the block's own flag.
        WaitForSingleObject(device.ready, 100);
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 is
        // 512 ms.
        if (GetTickCount() - waitedFrom > StalledMs)
            return -1;
    }
    const std::size_t frames = std::min<std::size_t>(count, header.dwBytesRecorded / 2);
    std::memcpy(samples, header.lpData, frames * 2);
    // Only the done bit goes: WHDR_PREPARED has to stay for the queueing below and for the closer.
    header.dwFlags &= ~DWORD(WHDR_DONE);
    if (waveInAddBuffer(device.wave, &header, sizeof header) != MMSYSERR_NOERROR)
        return -1;
    device.next = (device.next + 1) % Blocks;
    return long(frames);
}
