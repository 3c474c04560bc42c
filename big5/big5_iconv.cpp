// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "big5/big5.h"

#include "big5/big5_bytes.h"

#include <cerrno>
#include <iconv.h>

namespace big5
{
namespace
{

// One iconv descriptor, closed when it goes out of scope.
class Converter
{
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open fails so
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

enum class Input { Big5, Utf8 };

// Converts all of `in`; a byte sequence the converter refuses is skipped
// rather than ending the conversion: Big5 input by the rule of Big5Bytes,
// UTF-8 input byte by byte (which drops a whole character the target cannot
// hold, its every byte refused in turn).
std::string Convert(const char* to, const char* from, Input input, std::string_view in)
{
    const Converter converter(to, from);
    if (!converter.valid() || in.empty())
        return {};
    // Four bytes out for every byte in, and a few more, hold any result.
    std::string out(in.size() * 4 + 16, '\0');
    // iconv's input pointer is not const-qualified but is only read.
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    while (srcLeft > 0) {
        if (iconv(converter.get(), &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1))
            break;
        if (errno != EILSEQ)
            break; // EINVAL: a character cut off at the end.
        const std::size_t skip = input == Input::Big5 ? Big5Bytes::RefusedLength(src, srcLeft) : 1;
        src += skip;
        srcLeft -= skip;
        iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(out.size() - dstLeft);
    return out;
}

} // namespace

std::string ToUtf8(std::string_view big5)
{
    return Convert("UTF-8", "CP950", Input::Big5, big5);
}

std::string FromUtf8(std::string_view utf8)
{
    return Convert("CP950", "UTF-8", Input::Utf8, utf8);
}

} // namespace big5
