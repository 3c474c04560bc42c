// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recorder/recorder_strings.h"

#include <QLocale>
#include <array>

namespace
{

// Keeps each sentence in both languages and looks it up by its place in the table. Say turns the
// enum value into an index, picks the language by the system's locale and returns the text with
// its %1 and %2 still in it, for the caller to fill with arg().
struct Pair {
    const char* chinese;
    const char* english;
};

// In the order of Words.
constexpr std::array<Pair, 21> Table{{
    {"Pindoro 錄音", "Pindoro Recorder"},
    {"文字", "Text"},
    {"拼音", "Pinyin"},
    {"已錄音", "Recorded"},
    {"聽電腦念", "Hear the computer"},
    {"錄音", "Record"},
    {"停止", "Stop"},
    {"播放錄音", "Play recording"},
    {"刪除錄音", "Delete recording"},
    {"已錄 %1 / %2 句", "%1 of %2 texts recorded"},
    {"選一句話，按「錄音」，念完停一秒就會自動停止。",
     "Choose a text, press Record and say it; a second of silence stops the recording."},
    {"電腦正在念這句話。", "The computer is reading the text."},
    {"正在錄音……", "Recording…"},
    {"已儲存「%1」的錄音。", "The recording of “%1” is saved."},
    {"已刪除「%1」的錄音，棋盤會用電腦的聲音念它。",
     "The recording of “%1” is deleted; the board reads it with the computer's voice."},
    {"找不到麥克風，請接上麥克風再試一次。原來的錄音都還在。",
     "No microphone was found: connect one and try again. Earlier recordings are kept."},
    {"錄音時麥克風停止了，這次沒有儲存，原來的錄音還在。",
     "The microphone stopped while recording: nothing was saved, the earlier recording is kept."},
    {"沒有錄到聲音，請靠近麥克風再錄一次。",
     "No sound was heard: come closer to the microphone and record it again."},
    {"錄音太小聲，不能使用，請大聲一點再錄一次。原來的錄音還在。",
     "The recording was too quiet to use: speak louder and record it again. The earlier "
     "recording is kept."},
    {"錄音太大聲，聲音破掉了，請離麥克風遠一點再錄一次。原來的錄音還在。",
     "The recording was too loud and clipped: move back from the microphone and record it "
     "again. The earlier recording is kept."},
    {"無法儲存錄音（%1），原來的錄音還在。",
     "The recording could not be saved (%1); the earlier recording is kept."},
}};

// Asked anew at each lookup; any Chinese locale counts, whatever its script or region.
bool Chinese()
{
    return QLocale::system().language() == QLocale::Chinese;
}

} // namespace

QString Say(Words words)
{
    // Nothing checks that the two orders agree: Words::Listen is 4 and takes the fifth pair. A new
    // entry must go to the same place in both, and the array's size must grow with it, or later
    // sentences shift.
    const Pair& pair = Table[std::size_t(words)];
    return QString::fromUtf8(Chinese() ? pair.chinese : pair.english);
}
