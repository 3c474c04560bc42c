// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the library's one voice lives and dies with the library, which differs
// by platform, and how its two entries are declared.

#include <atomic>
#include <new>
#include <utility>

#ifdef _WIN32
#include <windows.h>
// The calling convention the board calls with; the names are made plain at
// link time (--kill-at).
#define GOVCAPI_ENTRY extern "C" __declspec(dllexport)
#define GOVCAPI_CALL __stdcall
#else
#define GOVCAPI_ENTRY extern "C" __attribute__((visibility("default")))
#define GOVCAPI_CALL
#endif

namespace govcapi
{

#ifdef _WIN32

// Made once and never destroyed. Windows ends a process's other threads
// before it finalizes its DLLs, under the loader lock: a worker stopped then
// may hold any lock, so the voice is never torn down, and the DLL is pinned
// so that FreeLibrary never unmaps the code its worker runs.
template <typename T> class LibraryVoice
{
public:
    template <typename... Args> explicit LibraryVoice(Args&&... args)
    {
        HMODULE self = nullptr;
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                           reinterpret_cast<LPCWSTR>(&LibraryVoice::Pinned), &self);
        new (storage_) T(std::forward<Args>(args)...);
    }
    T* get() { return std::launder(reinterpret_cast<T*>(storage_)); }
    static bool gone() { return false; }

private:
    static void Pinned() {}
    alignas(T) unsigned char storage_[sizeof(T)];
};

#else

// Destroyed when the library is finalized (it is never unmapped: -z
// nodelete); the worker is stopped then. A program
// may still call an entry after that, from an exit handler registered before
// its first call: the constant-initialized flag outlives every destructor.
inline std::atomic<bool> voiceGone{false};

template <typename T> class LibraryVoice
{
public:
    template <typename... Args>
    explicit LibraryVoice(Args&&... args) : voice_(std::forward<Args>(args)...)
    {
    }
    ~LibraryVoice() { voiceGone.store(true); }
    LibraryVoice(const LibraryVoice&) = delete;
    LibraryVoice& operator=(const LibraryVoice&) = delete;
    T* get() { return &voice_; }
    // Asked before the voice is first touched, since it may be destroyed.
    static bool gone() { return voiceGone.load(); }

private:
    T voice_;
};

#endif

} // namespace govcapi
