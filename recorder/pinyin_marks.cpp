// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recorder/pinyin_marks.h"

#include <QStringList>
#include <array>

namespace
{

// Each vowel with the marks of tones 1 to 4.
struct Marks {
    char16_t vowel;
    std::array<char16_t, 4> marked;
};
constexpr std::array<Marks, 6> Vowels{{
    {u'a', {u'ā', u'á', u'ǎ', u'à'}},
    {u'e', {u'ē', u'é', u'ě', u'è'}},
    {u'i', {u'ī', u'í', u'ǐ', u'ì'}},
    {u'o', {u'ō', u'ó', u'ǒ', u'ò'}},
    {u'u', {u'ū', u'ú', u'ǔ', u'ù'}},
    {u'ü', {u'ǖ', u'ǘ', u'ǚ', u'ǜ'}},
}};

bool IsVowel(QChar c)
{
    for (const Marks& marks : Vowels) {
        if (marks.vowel == c.unicode())
            return true;
    }
    return false;
}

// The vowel that carries the mark: a or e where there is one, the o of
// "ou", else the last vowel.
qsizetype MarkedVowel(const QString& syllable)
{
    for (const char16_t first : {u'a', u'e'}) {
        if (const qsizetype at = syllable.indexOf(QChar(first)); at >= 0)
            return at;
    }
    if (const qsizetype at = syllable.indexOf(QStringLiteral("ou")); at >= 0)
        return at;
    for (qsizetype at = syllable.size() - 1; at >= 0; --at) {
        if (IsVowel(syllable[at]))
            return at;
    }
    return -1;
}

QString Marked(const QString& word)
{
    const int tone = word.isEmpty() ? 0 : word.back().digitValue();
    if (tone < 1 || tone > 5)
        return word;
    // "v" is how a keyboard writes ü.
    QString syllable = word.chopped(1).replace(QChar(u'v'), QChar(u'ü'));
    const qsizetype at = tone == 5 ? -1 : MarkedVowel(syllable);
    if (at < 0)
        return syllable;
    for (const Marks& marks : Vowels) {
        if (marks.vowel == syllable[at].unicode())
            syllable[at] = QChar(marks.marked[std::size_t(tone - 1)]);
    }
    return syllable;
}

} // namespace

QString ToneMarked(const QString& numbered)
{
    QStringList words = numbered.split(QChar(u' '));
    for (QString& word : words)
        word = Marked(word);
    return words.join(QChar(u' '));
}
