// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDir>
#include <QString>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#endif

// What the process has loaded, asked of the platform's own loader.

// Whether the library file at `path` is loaded in this process.
inline bool IsLoaded(const QString& path)
{
#ifdef _WIN32
    const QString native = QDir::toNativeSeparators(path);
    return GetModuleHandleW(reinterpret_cast<const wchar_t*>(native.utf16())) != nullptr;
#else
    void* handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
#endif
}

// The file of the loaded library that holds `address`, or an empty text.
inline QString LibraryFileOf(const void* address)
{
#ifdef _WIN32
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module))
        return {};
    wchar_t name[MAX_PATH] = {};
    const DWORD size = GetModuleFileNameW(module, name, MAX_PATH);
    return QString::fromWCharArray(name, int(size));
#else
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname)
        return {};
    return QString::fromLocal8Bit(info.dli_fname);
#endif
}

// Whether two paths name the same file the way the platform compares them.
inline bool SamePlace(const QString& a, const QString& b)
{
#ifdef _WIN32
    return QDir::toNativeSeparators(a).compare(QDir::toNativeSeparators(b), Qt::CaseInsensitive) ==
           0;
#else
    return a == b;
#endif
}
