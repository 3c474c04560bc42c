// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/big5.h"

#include "platform/big5_bytes.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <memory>
#endif

namespace
{

#ifdef _WIN32

constexpr UINT Big5CodePage = 950;

Text Encode(const QString& text)
{
    const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
    const int size =
        WideCharToMultiByte(Big5CodePage, 0, wide, int(text.size()), nullptr, 0, nullptr, nullptr);
    Text out(size, '\0');
    WideCharToMultiByte(Big5CodePage, 0, wide, int(text.size()), out.data(), size, nullptr,
                        nullptr);
    return out;
}

// One character of `text` at `at` (one or two bytes), converted into `out`;
// false when those bytes are no character of the code page.
bool DecodeOne(const Text& text, int at, int length, QString& out)
{
    wchar_t wide[2] = {};
    const int size = MultiByteToWideChar(Big5CodePage, MB_ERR_INVALID_CHARS, text.constData() + at,
                                         length, wide, 2);
    if (size <= 0)
        return false;
    out.append(QString::fromWCharArray(wide, size));
    return true;
}

// Bytes the code page cannot decode are skipped by the rule of Big5Bytes;
// Windows itself would put a "?" in their place.
QString Decode(const Text& text)
{
    QString out;
    for (int at = 0; at < text.size();) {
        const int length = IsDBCSLeadByteEx(Big5CodePage, BYTE(text[at])) ? 2 : 1;
        if (at + length <= text.size() && DecodeOne(text, at, length, out))
            at += length;
        else
            at +=
                int(Big5Bytes::RefusedLength(text.constData() + at, std::size_t(text.size() - at)));
    }
    return out;
}

#else

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

IconvHandle OpenConverter(const char* to, const char* from)
{
    iconv_t cd = iconv_open(to, from);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open fails so
    if (cd == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    return IconvHandle(cd);
}

// Converts all of `in`; a byte sequence the converter refuses is skipped
// rather than ending the conversion: Big5 input by the rule of Big5Bytes,
// UTF-8 input byte by byte (which drops a whole character the target cannot
// hold, its every byte refused in turn).
QByteArray Convert(const char* to, const char* from, const QByteArray& in)
{
    const bool big5In = std::strcmp(from, "CP950") == 0;
    const IconvHandle cd = OpenConverter(to, from);
    if (!cd || in.isEmpty())
        return {};
    QByteArray out(in.size() * 4 + 16, '\0');
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = size_t(in.size());
    char* dst = out.data();
    size_t dstLeft = size_t(out.size());
    while (srcLeft > 0) {
        if (iconv(static_cast<iconv_t>(cd.get()), &src, &srcLeft, &dst, &dstLeft) != size_t(-1))
            break;
        if (errno == E2BIG)
            break; // cannot happen with four bytes out per byte in
        // EILSEQ, or EINVAL for a character cut off at the end.
        const std::size_t skip = big5In ? Big5Bytes::RefusedLength(src, srcLeft) : 1;
        src += skip;
        srcLeft -= skip;
    }
    out.truncate(int(out.size() - int(dstLeft)));
    return out;
}

#endif

} // namespace

#ifdef _WIN32
Text ToBig5(const QString& text)
{
    return Encode(text);
}
QString FromBig5(const Text& text)
{
    return Decode(text);
}
#else
Text ToBig5(const QString& text)
{
    return Convert("CP950", "UTF-8", text.toUtf8());
}
QString FromBig5(const Text& text)
{
    return QString::fromUtf8(Convert("UTF-8", "CP950", text));
}
#endif
