// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "govcapi/big5_text.h"

#include "platform/big5_bytes.h"

#include <array>
#include <cerrno>
#include <iconv.h>

namespace govcapi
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

} // namespace

std::string Big5ToUtf8(std::string_view big5)
{
    const Converter converter("UTF-8", "CP950");
    if (!converter.valid() || big5.empty())
        return {};
    std::string out;
    std::array<char, 512> chunk{};
    // iconv's input pointer is not const-qualified but is only read.
    char* in = const_cast<char*>(big5.data());
    std::size_t inLeft = big5.size();
    while (inLeft > 0) {
        char* to = chunk.data();
        std::size_t toLeft = chunk.size();
        const std::size_t result = iconv(converter.get(), &in, &inLeft, &to, &toLeft);
        const int error = errno;
        out.append(chunk.data(), static_cast<std::size_t>(to - chunk.data()));
        if (result != static_cast<std::size_t>(-1))
            break;
        if (error == E2BIG)
            continue;
        if (error != EILSEQ)
            break; // EINVAL: a character cut off at the end.
        const std::size_t skip = Big5Bytes::RefusedLength(in, inLeft);
        in += skip;
        inLeft -= skip;
        iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

} // namespace govcapi
