// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The recorder's words, in Traditional Chinese where the system's language
// is Chinese and in English elsewhere.
enum class Words {
    Title,
    TextColumn,
    PinyinColumn,
    RecordedColumn,
    Listen,
    Record,
    Stop,
    Play,
    Delete,
    Count, // %1 of %2
    Ready, // how to start
    Listening,
    Recording,
    Saved,   // %1: the text
    Deleted, // %1: the text
    NoDevice,
    DeviceFailed,
    Silent,
    TooQuiet,
    Clipped,
    NotSaved, // %1: the system's reason
};

QString Say(Words words);
