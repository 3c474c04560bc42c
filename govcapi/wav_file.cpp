// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "govcapi/wav_file.h"

#include "govcapi/recording_format.h"

#include <optional>

namespace govcapi
{
namespace
{

constexpr std::uint16_t PcmFormat = 1;
// The least a format chunk holds; a longer one is accepted and its extra bytes are ignored.
constexpr std::size_t FmtBytes = 16;

// Reads `width` bytes, lowest first, starting from the highest: 44 AC 00 00 gives 0xAC44, or
// 44100. The cast keeps bytes above 7F from being sign-extended. The caller checks the bounds.
std::uint32_t Le(std::string_view bytes, std::size_t at, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return value;
}

WavSamples Refused(std::string problem)
{
    return {{}, std::move(problem)};
}

// Nothing returned means the format fits.
std::optional<std::string> FormatProblem(std::string_view fmt)
{
    if (fmt.size() < FmtBytes)
        return "its format chunk is too short";
    if (Le(fmt, 0, 2) != PcmFormat)
        return "it is not plain PCM";
    if (Le(fmt, 2, 2) != RecordingChannels)
        return "it is not mono";
    if (Le(fmt, 4, 4) != std::uint32_t(RecordingSampleRate))
        return "its rate is " + std::to_string(Le(fmt, 4, 4)) + " Hz, not " +
               std::to_string(RecordingSampleRate);
    // Bytes 12 and 13 hold the size of one frame, which for a single channel is that of one
    // sample.
    if (Le(fmt, 14, 2) != RecordingBits || Le(fmt, 12, 2) != RecordingBits / 8)
        return "it is not 16-bit";
    return std::nullopt;
}

} // namespace

WavSamples ParseWav(std::string_view bytes)
{
    if (bytes.empty())
        return Refused("it is empty");
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return Refused("it is no WAV file");
    if (bytes.size() > MaxWavFileBytes)
        return Refused("it is too long");
    std::optional<std::string_view> fmt;
    std::size_t at = 12;
    // A chunk needs 8 bytes for its name and length; fewer at the end are ignored.
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::size_t length = Le(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        // Subtracting cannot wrap, as `body` is at most the size, whereas `body + length` could
        // where size_t has 32 bits.
        if (length > bytes.size() - body)
            return Refused("it is cut short");
        const std::string_view chunk = bytes.substr(body, length);
        if (id == "fmt ") {
            fmt = chunk;
        } else if (id == "data") {
            // The samples are judged by the format seen so far, so it has to come first.
            if (!fmt)
                return Refused("its samples come before their format");
            if (std::optional<std::string> problem = FormatProblem(*fmt))
                return Refused(*problem);
            if (length < 2)
                return Refused("it holds no sound");
            if (length / 2 > MaxRecordingSamples)
                return Refused("it is too long");
            WavSamples wav;
            // An odd last byte is dropped: 5 bytes make 2 samples.
            wav.samples.resize(length / 2);
            for (std::size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] = static_cast<std::int16_t>(Le(chunk, 2 * i, 2));
            // The first data chunk settles the result; whatever follows it is not read.
            return wav;
        }
        // Chunks are padded to an even length.
        at = body + length + (length & 1);
    }
    // Reached when no data chunk turned up.
    return Refused(fmt ? "it is cut short" : "it has no format chunk");
}

} // namespace govcapi
