// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for libespeak-ng's sound-device library (soname libpcaudio.so.0).
// The voice only ever asks espeak-ng for samples and plays them itself, so
// espeak-ng never opens a device; without this stand-in, loading espeak-ng
// would still map PulseAudio and the whole tree of codecs behind it, a few
// MiB the board would carry for nothing. Every entry reports failure, should
// it ever be called.

#include <cstddef>
#include <cstdint>

extern "C" {

__attribute__((visibility("default"))) void* create_audio_device_object(const char*, const char*,
                                                                        const char*)
{
    return nullptr;
}

__attribute__((visibility("default"))) int audio_object_open(void*, int, std::uint32_t,
                                                             std::uint8_t)
{
    return -1;
}

__attribute__((visibility("default"))) void audio_object_close(void*) {}

__attribute__((visibility("default"))) void audio_object_destroy(void*) {}

__attribute__((visibility("default"))) int audio_object_write(void*, const void*, std::size_t)
{
    return -1;
}

__attribute__((visibility("default"))) int audio_object_drain(void*)
{
    return -1;
}

__attribute__((visibility("default"))) int audio_object_flush(void*)
{
    return -1;
}

__attribute__((visibility("default"))) const char* audio_object_strerror(void*, int)
{
    return "no sound device in this voice";
}
}
