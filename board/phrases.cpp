// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/phrases.h"

#include "big5/big5_qt.h"

#include <array>

namespace
{

// In the order of Phrase.
constexpr std::array<const char*, 10> Utf8Phrases = {
    "十",
    "變",
    "改變顏色",
    "回到原來的樣子",
    "全部變一個顏色",
    "圓形",
    "圓角方形",
    "正方形",
    "歡迎使用『Tessivar』提供的『Pindoro』教學",
    "自然輸入法",
};

} // namespace

// Converts all the texts on the first call and keeps them, so the returned reference stays valid.
// The phrase's value is the index, so a new enumerator needs its text at the same place.
const Text& PhraseText(Phrase phrase)
{
    static const auto texts = [] {
        std::array<Text, Utf8Phrases.size()> big5;
        for (std::size_t i = 0; i < Utf8Phrases.size(); ++i)
            big5[i] = Big5Literal(Utf8Phrases[i]);
        return big5;
    }();
    return texts[std::size_t(phrase)];
}

Text NumberPhrase(int n)
{
    const Text& ten = PhraseText(Phrase::Ten);
    if (n < 10)
        return Text::number(n);
    // 15 becomes 十5 without a leading 1, 20 becomes 2十 and 24 becomes 2十4.
    Text text = n < 20 ? ten : Text::number(n / 10) + ten;
    if (n % 10 != 0)
        text += Text::number(n % 10);
    return text;
}
