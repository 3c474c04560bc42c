// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/spoken_texts.h"

#include "big5/big5_qt.h"
#include "board/palette.h"
#include "board/phrases.h"

#include <QStringList>
#include <array>
#include <utility>

namespace
{

// The readings of the characters and digits the board's texts use.
constexpr std::array<std::pair<char16_t, const char*>, 49> Readings{{
    {u'1', "yi1"},     {u'2', "er4"},    {u'3', "san1"},   {u'4', "si4"},    {u'5', "wu3"},
    {u'6', "liu4"},    {u'7', "qi1"},    {u'8', "ba1"},    {u'9', "jiu3"},   {u'十', "shi2"},
    {u'變', "bian4"},  {u'改', "gai3"},  {u'顏', "yan2"},  {u'色', "se4"},   {u'回', "hui2"},
    {u'到', "dao4"},   {u'原', "yuan2"}, {u'來', "lai2"},  {u'的', "de5"},   {u'樣', "yang4"},
    {u'子', "zi5"},    {u'全', "quan2"}, {u'部', "bu4"},   {u'一', "yi2"},   {u'個', "ge4"},
    {u'圓', "yuan2"},  {u'形', "xing2"}, {u'角', "jiao3"}, {u'方', "fang1"}, {u'正', "zheng4"},
    {u'歡', "huan1"},  {u'迎', "ying2"}, {u'使', "shi3"},  {u'用', "yong4"}, {u'提', "ti2"},
    {u'供', "gong1"},  {u'教', "jiao4"}, {u'學', "xue2"},  {u'紅', "hong2"}, {u'橙', "cheng2"},
    {u'黃', "huang2"}, {u'綠', "lv4"},   {u'青', "qing1"}, {u'藍', "lan2"},  {u'紫', "zi3"},
    {u'粉', "fen3"},   {u'白', "bai2"},  {u'灰', "hui1"},  {u'黑', "hei1"},
}};

// Gives null for a character without an entry, such as the quotation marks in the welcome text, so
// the caller has to check.
const char* Reading(QChar c)
{
    for (const auto& [character, reading] : Readings) {
        if (character == c.unicode())
            return reading;
    }
    return nullptr;
}

// Joins the readings with spaces and keeps a run of Latin letters together as one word: "ab十2"
// gives "ab shi2 er4". A character without a reading adds nothing, but still ends a run.
QString Pinyin(const QString& characters)
{
    QStringList syllables;
    QString latin;
    for (const QChar c : characters) {
        // isLetter() holds for Chinese characters too, so the limit of 0x80 keeps them out. Digits
        // are not letters and get their readings below.
        if (c.isLetter() && c.unicode() < 0x80) {
            latin += c;
            continue;
        }
        // Closes the run before the reading is added, which keeps the order of the text, and
        // empties latin for the next run.
        if (!latin.isEmpty())
            syllables << std::exchange(latin, QString());
        if (const char* reading = Reading(c))
            syllables << QString::fromLatin1(reading);
    }
    // A run at the very end has no later character to close it.
    if (!latin.isEmpty())
        syllables << latin;
    return syllables.join(' ');
}

SpokenText Spoken(const Text& big5)
{
    SpokenText text;
    text.big5 = big5;
    text.characters = FromBig5(big5);
    text.pinyin = Pinyin(text.characters);
    // Works on a copy, since replace() changes the string in place and pinyin must keep its
    // spaces. For 12 the pinyin "shi2 er4" gives shi2-er4.wav; texts with equal pinyin share a
    // file name.
    text.fileName = QString(text.pinyin).replace(' ', '-') + QStringLiteral(".wav");
    return text;
}

} // namespace

// Lists 37 entries: ten numbers, eleven colour names, ten turns and six whole phrases. With ten
// shapes and eleven colours the index never wraps, so there is no turn to black. It reads
// ColorNames, so call it only after static initialization.
std::vector<SpokenText> SpokenTexts()
{
    std::vector<SpokenText> texts;
    for (int n = 1; n <= BoardShapeCount; ++n)
        texts.push_back(Spoken(NumberPhrase(n)));
    for (const Text& name : ColorNames)
        texts.push_back(Spoken(name));
    // A shape turns to the next colour of the shapes' ring, one colour a shape.
    for (int i = 0; i < BoardShapeCount; ++i)
        texts.push_back(Spoken(PhraseText(Phrase::Turn) + ColorNames[i % PaletteSize]));
    for (Phrase phrase : {Phrase::ChangeColors, Phrase::BackToStart, Phrase::Circle,
                          Phrase::RoundSquare, Phrase::Square, Phrase::Welcome})
        texts.push_back(Spoken(PhraseText(phrase)));
    return texts;
}
