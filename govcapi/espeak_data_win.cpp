// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "govcapi/espeak_data_win.h"

#include "govcapi/espeak_data.h"
#include "govcapi/voice_data_check.h"
#include "platform/module_file_win.h"

#include <windows.h>

#include <optional>
#include <vector>

namespace govcapi
{
namespace
{

constexpr const wchar_t* DataFolderName = L"espeak-ng-data";
// The copy made where no narrow path names the data.
constexpr const wchar_t* CopyFolderName = L"govcapi-espeak-ng-data";

bool HasData(const std::wstring& folder)
{
    return GetFileAttributesW((folder + L"\\phontab").c_str()) != INVALID_FILE_ATTRIBUTES;
}

// `wide` in the ANSI code page, when the code page spells every character
// (and reads it back the same).
std::optional<std::string> Ansi(const std::wstring& wide)
{
    if (wide.empty())
        return std::nullopt;
    BOOL lossy = FALSE;
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(),
                                           int(wide.size()), nullptr, 0, nullptr, &lossy);
    if (length <= 0 || lossy)
        return std::nullopt;
    std::string narrow(std::size_t(length), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), int(wide.size()), narrow.data(),
                        length, nullptr, &lossy);
    std::wstring back(wide.size() * 2 + 1, L'\0');
    const int backLength =
        MultiByteToWideChar(CP_ACP, 0, narrow.data(), length, back.data(), int(back.size()));
    if (lossy || back.compare(0, std::size_t(backLength), wide) != 0 ||
        std::size_t(backLength) != wide.size())
        return std::nullopt;
    return narrow;
}

std::wstring ShortPath(const std::wstring& path)
{
    const DWORD needed = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (needed == 0)
        return {};
    std::wstring out(needed, L'\0');
    const DWORD length = GetShortPathNameW(path.c_str(), out.data(), needed);
    if (length == 0 || length >= needed)
        return {};
    out.resize(length);
    return out;
}

// espeak-ng keeps its data path in 230 bytes and names the files under it in
// buffers only a little longer: a longer path is cut, and espeak-ng looks for
// its data elsewhere.
constexpr std::size_t LongestDataPath = 199;

std::optional<std::string> Fitting(std::optional<std::string> path)
{
    if (path && path->size() > LongestDataPath)
        return std::nullopt;
    return path;
}

std::optional<std::string> Narrow(const std::wstring& path, ShortNames shortNames)
{
    if (auto plain = Fitting(Ansi(path)))
        return plain;
    if (shortNames == ShortNames::Used)
        return Fitting(Ansi(ShortPath(path)));
    return std::nullopt;
}

enum class Existing { KeptAtSameSize, Replaced };

// Copies the files of `from` into `to`, folder by folder; a file already
// there with the same size is kept unless told otherwise.
bool CopyTree(const std::wstring& from, const std::wstring& to, Existing existing)
{
    if (!CreateDirectoryW(to.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return false;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((from + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const std::wstring source = from + L"\\" + name;
        const std::wstring target = to + L"\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            ok = CopyTree(source, target, existing) && ok;
            continue;
        }
        WIN32_FILE_ATTRIBUTE_DATA there{};
        if (existing == Existing::KeptAtSameSize &&
            GetFileAttributesExW(target.c_str(), GetFileExInfoStandard, &there) &&
            there.nFileSizeLow == found.nFileSizeLow && there.nFileSizeHigh == found.nFileSizeHigh)
            continue;
        ok = CopyFileW(source.c_str(), target.c_str(), FALSE) && ok;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return ok;
}

std::wstring TempFolder()
{
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    const DWORD length = GetTempPathW(DWORD(buffer.size()), buffer.data());
    if (length == 0 || length >= buffer.size())
        return {};
    return std::wstring(buffer.data(), length);
}

} // namespace

std::wstring OwnFolder()
{
    HMODULE self = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&OwnFolder), &self))
        return {};
    const std::wstring path = ModuleFileName(self);
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::string NarrowDataPath(const std::wstring& folder, ShortNames shortNames)
{
    if (!HasData(folder))
        return {};
    if (auto path = Narrow(folder, shortNames))
        return *path;
    const std::wstring temp = TempFolder();
    if (temp.empty())
        return {};
    const std::wstring copy = temp + CopyFolderName;
    if (!CopyTree(folder, copy, Existing::KeptAtSameSize) || !HasData(copy))
        return {};
    const auto path = Narrow(copy, shortNames);
    if (!path)
        return {};
    // A copy left damaged by an earlier run is made again, once.
    if (!VoiceDataProblem(*path).empty() && !CopyTree(folder, copy, Existing::Replaced))
        return {};
    return *path;
}

// Beside the DLL, wherever the program is installed.
std::string EspeakDataPath(const EspeakLibrary&)
{
    const std::wstring own = OwnFolder();
    return own.empty() ? std::string() : NarrowDataPath(own + DataFolderName);
}

} // namespace govcapi
