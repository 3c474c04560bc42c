#include "board/big5.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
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

QString Decode(const Text& text)
{
    const int size =
        MultiByteToWideChar(Big5CodePage, 0, text.constData(), int(text.size()), nullptr, 0);
    QString out(size, QChar());
    MultiByteToWideChar(Big5CodePage, 0, text.constData(), int(text.size()),
                        reinterpret_cast<wchar_t*>(out.data()), size);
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
    if (cd == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    return IconvHandle(cd);
}

// Converts all of `in`; a byte sequence the target cannot hold is skipped
// rather than ending the conversion.
QByteArray Convert(const char* to, const char* from, const QByteArray& in)
{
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
        ++src;     // EILSEQ or EINVAL: drop the offending byte
        --srcLeft;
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
