// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/shared_library.h"

#include <dlfcn.h>
#include <sys/stat.h>

// Loads a library by absolute path with dlopen; a null handle means none, so a failed load gives
// an empty object.
SharedLibrary SharedLibrary::Open(const std::string& path)
{
    // dlopen searches the library folders for a name without a slash, so only absolute paths reach
    // it.
    if (path.empty() || path.front() != '/')
        return {};
    return SharedLibrary(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
}

bool SharedLibrary::FileExists(const std::string& path)
{
    struct stat info {
    };
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void* SharedLibrary::Symbol(const char* name) const
{
    return handle_ ? dlsym(handle_, name) : nullptr;
}

void SharedLibrary::reset()
{
    if (handle_)
        dlclose(handle_);
    handle_ = nullptr;
}
