// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "big5/big5.h"

#include "big5/big5_bytes.h"

#include <windows.h>

namespace big5
{
namespace
{

constexpr UINT Big5CodePage = 950;

// One character's bytes at `at`: a lead byte with the byte after it, else one.
std::size_t CharacterLength(const char* at, std::size_t left)
{
    return Big5Bytes::IsLead(static_cast<unsigned char>(at[0])) && left >= 2 ? 2 : 1;
}

void AppendUtf8(const wchar_t* wide, int count, std::string& out)
{
    char utf8[8];
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide, count, utf8, sizeof utf8, nullptr, nullptr);
    if (length > 0)
        out.append(utf8, static_cast<std::size_t>(length));
}

} // namespace

// The system's conversion refuses a whole text for one bad byte: the text is
// read a character at a time, and what it refuses is skipped by the rule the
// board follows.
std::string ToUtf8(std::string_view big5)
{
    std::string out;
    const char* at = big5.data();
    std::size_t left = big5.size();
    while (left > 0) {
        const std::size_t length = CharacterLength(at, left);
        if (length == 1 && Big5Bytes::IsLead(static_cast<unsigned char>(at[0])))
            break; // a character cut off at the end
        wchar_t wide[2];
        const int count = MultiByteToWideChar(Big5CodePage, MB_ERR_INVALID_CHARS, at,
                                              static_cast<int>(length), wide, 2);
        if (count <= 0) {
            const std::size_t skip = Big5Bytes::RefusedLength(at, left);
            at += skip;
            left -= skip;
            continue;
        }
        AppendUtf8(wide, count, out);
        at += length;
        left -= length;
    }
    return out;
}

std::string FromUtf8(std::string_view utf8)
{
    const int utf8Size = static_cast<int>(utf8.size());
    const int wideSize = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), utf8Size, nullptr, 0);
    if (wideSize <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), utf8Size, wide.data(), wideSize);
    const int size =
        WideCharToMultiByte(Big5CodePage, 0, wide.data(), wideSize, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(Big5CodePage, 0, wide.data(), wideSize, out.data(), size, nullptr, nullptr);
    return out;
}

} // namespace big5
