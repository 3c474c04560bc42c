// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "govcapi/recording_files.h"

#include <windows.h>

#include <memory>
#include <shlobj.h>

namespace govcapi
{
namespace
{

// Supplies the folder list and whole-file reads through the Win32 API. Paths travel as UTF-8
// strings: folder names from the shell are converted on arrival, and Wide turns a path into UTF-16
// just for opening it. ReadWholeFile checks type and size on the open handle before reading, and
// reports failures as text in FileBytes. Wide passes an explicit length, so its count has no
// terminating null, and a failed conversion gives an empty string.
std::wstring Wide(const std::string& utf8)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(std::size_t(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), n);
    return wide;
}

// The length of -1 makes the count include the terminating null, which the last resize removes:
// "ab" gives 3, then 2. On failure the string starts with one character, so the same resize leaves
// it empty instead of wrapping below zero.
std::string Utf8(const wchar_t* wide)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(std::size_t(n > 0 ? n : 1), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), n, nullptr, nullptr);
    utf8.resize(utf8.size() - 1);
    return utf8;
}

std::string KnownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    std::string folder;
    if (SHGetKnownFolderPath(id, 0, nullptr, &path) == S_OK)
        folder = Utf8(path);
    // Runs after a failed call as well, as the shell function requires; a null pointer is
    // accepted.
    CoTaskMemFree(path);
    return folder;
}

// A unique_ptr to void cannot use the default delete, and a handle has to go back through
// CloseHandle.
struct HandleCloser {
    void operator()(HANDLE h) const { CloseHandle(h); }
};

std::string SystemMessage(DWORD code)
{
    return "Windows error " + std::to_string(code);
}

} // namespace

std::vector<RecordingFolder> RecordingFolders()
{
    std::vector<RecordingFolder> folders;
    const std::string user = KnownFolder(FOLDERID_RoamingAppData);
    if (!user.empty())
        folders.push_back({user + "\\Pindoro\\voice", false});
    const std::string shared = KnownFolder(FOLDERID_ProgramData);
    if (!shared.empty())
        folders.push_back({shared + "\\Pindoro\\voice", true});
    return folders;
}

FileBytes ReadWholeFile(const std::string& path, std::size_t maxBytes)
{
    FileBytes file;
    // While the handle is open others may read, rename or delete the file, but not open it for
    // writing.
    HANDLE raw = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (raw == INVALID_HANDLE_VALUE) {
        // Fetched at once, before another call can replace the thread's last error.
        const DWORD error = GetLastError();
        // A missing folder counts as a missing file, so a voice folder that was never made is no
        // error to the caller.
        file.missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        file.problem = SystemMessage(error);
        return file;
    }
    const std::unique_ptr<void, HandleCloser> handle(raw);
    LARGE_INTEGER size{};
    // Pipes and consoles are not of the disk type and are refused here, before any read could wait
    // on them.
    if (GetFileType(raw) != FILE_TYPE_DISK || !GetFileSizeEx(raw, &size)) {
        file.problem = "it is no plain file";
        return file;
    }
    if (std::uint64_t(size.QuadPart) > maxBytes) {
        file.problem = "it is too long";
        return file;
    }
    // The spare byte gives even an empty file a valid buffer address, and an unchanged file ends
    // the loop with a read of zero bytes.
    file.bytes.resize(std::size_t(size.QuadPart) + 1);
    std::size_t got = 0;
    while (got < file.bytes.size()) {
        DWORD n = 0;
        if (!ReadFile(raw, &file.bytes[got], DWORD(file.bytes.size() - got), &n, nullptr)) {
            file.problem = SystemMessage(GetLastError());
            return file;
        }
        if (n == 0)
            break;
        got += n;
    }
    if (got > maxBytes)
        file.problem = "it is too long";
    file.bytes.resize(got);
    return file;
}

std::string InFolder(const std::string& folder, const std::string& name)
{
    return folder + "\\" + name;
}

} // namespace govcapi
