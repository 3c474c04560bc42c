// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/shared_library.h"

#include <windows.h>

namespace
{

// The path in UTF-16 for the wide-character calls: the narrow ones read it in
// the ANSI code page, which cannot spell most folder names. Empty when `utf8`
// is no UTF-8.
std::wstring WidePath(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                         int(utf8.size()), nullptr, 0);
    if (size <= 0)
        return {};
    std::wstring wide(size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), wide.data(),
                        size);
    // A NUL inside would cut the path short at the call.
    return wide.find(L'\0') == std::wstring::npos ? wide : std::wstring();
}

} // namespace

SharedLibrary SharedLibrary::Open(const std::string& path)
{
    // A full path is required; LOAD_WITH_ALTERED_SEARCH_PATH makes the
    // library's own dependencies resolve from its folder first.
    const bool absolute = (path.size() > 2 && path[1] == ':') || path.rfind("\\\\", 0) == 0;
    const std::wstring wide = WidePath(path);
    if (!absolute || wide.empty())
        return {};
    return SharedLibrary(LoadLibraryExW(wide.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

bool SharedLibrary::FileExists(const std::string& path)
{
    const std::wstring wide = WidePath(path);
    if (wide.empty())
        return false;
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void* SharedLibrary::Symbol(const char* name) const
{
    return handle_ ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name))
                   : nullptr;
}

void SharedLibrary::reset()
{
    if (handle_)
        FreeLibrary(static_cast<HMODULE>(handle_));
    handle_ = nullptr;
}
