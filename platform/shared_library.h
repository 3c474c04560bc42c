// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

// Owns one loaded dynamic library; the library is released when the owner is.
// Loading takes a full path, so only that file's own code decides what else it
// pulls in: no folder is searched for the file itself.
class SharedLibrary
{
public:
    SharedLibrary() = default;
    ~SharedLibrary() { reset(); }
    SharedLibrary(SharedLibrary&& other) noexcept : handle_(other.release()) {}
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Paths are UTF-8 (on POSIX, passed on as the bytes they are). An empty
    // library when the file cannot be loaded.
    static SharedLibrary Open(const std::string& path);
    static bool FileExists(const std::string& path);

    explicit operator bool() const { return handle_ != nullptr; }
    void* handle() const { return handle_; }
    // The address of an exported entry, or null.
    void* Symbol(const char* name) const;
    // Releases the library now.
    void reset();

private:
    explicit SharedLibrary(void* handle) : handle_(handle) {}
    void* release() noexcept
    {
        void* h = handle_;
        handle_ = nullptr;
        return h;
    }

    void* handle_ = nullptr;
};

inline SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept
{
    if (this != &other) {
        reset();
        handle_ = other.release();
    }
    return *this;
}
