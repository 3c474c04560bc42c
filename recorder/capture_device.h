// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The platform's default input device, mono 16-bit at the recordings' rate:
// ALSA's on Linux, waveIn's on Windows.
struct CaptureDevice;
// Defined where the device is, which closes it.
struct CaptureDeviceCloser {
    void operator()(CaptureDevice* device) const;
};
using CaptureHandle = std::unique_ptr<CaptureDevice, CaptureDeviceCloser>;

// Null when there is no input device, or none that opens.
CaptureHandle OpenCaptureDevice();
// Waits for the next samples, at most `count`; how many there were, or -1
// when the device failed.
long ReadCapture(CaptureDevice& device, std::int16_t* samples, std::size_t count);
