// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "govcapi/recording_index.h"

#include <QString>
#include <cstdint>
#include <vector>

// The user's own folder of recordings, in the library's layout: one WAV file
// a text and the index. Every file is written whole beside its place and
// renamed into it, so a crash or a full disk leaves the earlier one in use.
class VoiceFolder
{
public:
    explicit VoiceFolder(QString path);
    // The user's folder the board's voice reads first.
    static QString UserFolder();

    const QString& path() const { return path_; }
    bool has(const QString& text) const;
    std::vector<std::int16_t> Samples(const QString& text) const;

    // Empty when done; otherwise the system's reason, and nothing changed
    // that was in use.
    QString Save(const QString& text, const QString& fileName,
                 const std::vector<std::int16_t>& samples);
    QString Remove(const QString& text);

private:
    const govcapi::IndexEntry* Entry(const QString& text) const;
    QString WriteIndex(const std::vector<govcapi::IndexEntry>& entries) const;
    void Read();

    QString path_;
    std::vector<govcapi::IndexEntry> entries_;
};
