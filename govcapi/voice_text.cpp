// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "govcapi/voice_text.h"

#include <array>
#include <utility>

namespace govcapi
{
namespace
{

// espeak-ng 1.51's Mandarin dictionary has 歡 without a tone, so it is read
// as a toneless syllable. The spaces keep a following digit or Latin letter
// from joining the pinyin.
constexpr std::array<std::pair<std::string_view, std::string_view>, 1> Readings{{
    {"歡", " huan1 "},
}};

} // namespace

std::string PrepareForVoice(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        bool replaced = false;
        for (const auto& [text, reading] : Readings) {
            if (utf8.substr(0, text.size()) == text) {
                out += reading;
                utf8.remove_prefix(text.size());
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            // Control characters are espeak-ng's own markup (Ctrl-A starts an
            // embedded command) and some make espeak-ng 1.51 read out of
            // bounds: they are read as a pause.
            const unsigned char c = static_cast<unsigned char>(utf8.front());
            out += (c < 0x20 || c == 0x7F) ? ' ' : utf8.front();
            utf8.remove_prefix(1);
        }
    }
    return out;
}

} // namespace govcapi
