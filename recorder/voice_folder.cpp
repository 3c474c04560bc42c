// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recorder/voice_folder.h"

#include "govcapi/recording_files.h"
#include "govcapi/recording_format.h"
#include "govcapi/wav_file.h"

#include <QDir>
#include <QSaveFile>
#include <algorithm>

namespace
{

// Keeps one WAV file per text and an index that maps texts to file names. The index is read into
// entries_ on construction, and lookups go to that copy, not to the disk. Saving writes the WAV
// before the index and removing rewrites the index before deleting the WAV, so a failure between
// the steps does not leave the index naming a file that is missing. entries_ changes only after
// the new index is on disk.
constexpr const char* IndexHeading =
    "# Pindoro's recordings: one line a text, the text, '=', then its WAV file\n"
    "# (PCM, mono, 16-bit, 22050 Hz) in this folder.\n";

// Low byte first on any host: 0x0102 with width 2 gives 02 01.
void PutLe(QByteArray& out, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

QByteArray WavBytes(const std::vector<std::int16_t>& samples)
{
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    QByteArray wav("RIFF");
    // The RIFF size leaves out its own eight leading bytes: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36. For 100 samples, dataBytes is 200 and this is
    // 236.
    PutLe(wav, 36 + dataBytes, 4);
    wav += "WAVEfmt ";
    PutLe(wav, 16, 4);
    PutLe(wav, 1, 2); // PCM
    PutLe(wav, govcapi::RecordingChannels, 2);
    PutLe(wav, govcapi::RecordingSampleRate, 4);
    // Bytes per second, then bytes per frame; neither multiplies by the channel count, which holds
    // for mono only.
    PutLe(wav, govcapi::RecordingSampleRate * govcapi::RecordingBits / 8, 4);
    PutLe(wav, govcapi::RecordingBits / 8, 2);
    PutLe(wav, govcapi::RecordingBits, 2);
    wav += "data";
    PutLe(wav, dataBytes, 4);
    for (std::int16_t s : samples)
        PutLe(wav, std::uint16_t(s), 2);
    return wav;
}

// Written beside `path` and renamed over it once whole and on the disk.
QString WriteWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // A short write counts as failure too. Without a commit, QSaveFile discards its temporary file
    // and leaves `path` as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}

} // namespace

VoiceFolder::VoiceFolder(QString path) : path_(std::move(path))
{
    Read();
}

QString VoiceFolder::UserFolder()
{
    for (const govcapi::RecordingFolder& folder : govcapi::RecordingFolders()) {
        if (!folder.shared)
            return QString::fromStdString(folder.path);
    }
    return {};
}

void VoiceFolder::Read()
{
    const govcapi::FileBytes index = govcapi::ReadWholeFile(
        QDir(path_).filePath(govcapi::IndexFileName).toStdString(), govcapi::MaxIndexBytes);
    entries_ = govcapi::ParseIndex(index.bytes).entries;
}

const govcapi::IndexEntry* VoiceFolder::Entry(const QString& text) const
{
    const std::string utf8 = text.toStdString();
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const govcapi::IndexEntry& e) { return e.text == utf8; });
    // Points into entries_, so it is valid only until entries_ is next replaced.
    return found == entries_.end() ? nullptr : &*found;
}

bool VoiceFolder::has(const QString& text) const
{
    return Entry(text) != nullptr;
}

std::vector<std::int16_t> VoiceFolder::Samples(const QString& text) const
{
    const govcapi::IndexEntry* entry = Entry(text);
    if (!entry)
        return {};
    const govcapi::FileBytes file = govcapi::ReadWholeFile(
        QDir(path_).filePath(QString::fromStdString(entry->file)).toStdString(),
        govcapi::MaxWavFileBytes);
    return govcapi::ParseWav(file.bytes).samples;
}

QString VoiceFolder::WriteIndex(const std::vector<govcapi::IndexEntry>& entries) const
{
    QByteArray text(IndexHeading);
    for (const govcapi::IndexEntry& entry : entries)
        text += QByteArray::fromStdString(govcapi::IndexLine(entry)) + '\n';
    return WriteWhole(QDir(path_).filePath(govcapi::IndexFileName), text);
}

QString VoiceFolder::Save(const QString& text, const QString& fileName,
                          const std::vector<std::int16_t>& samples)
{
    if (!QDir().mkpath(path_))
        return QStringLiteral("%1 cannot be made").arg(path_);
    // A file the index names already (one a person chose) keeps its name.
    const govcapi::IndexEntry* entry = Entry(text);
    const QString name = entry ? QString::fromStdString(entry->file) : fileName;
    if (QString problem = WriteWhole(QDir(path_).filePath(name), WavBytes(samples));
        !problem.isEmpty())
        return problem;
    // The index already names this file, so new samples need no index change.
    if (entry)
        return {};
    // Changed as a copy, so that a failed index write leaves entries_ matching the disk.
    std::vector<govcapi::IndexEntry> entries = entries_;
    entries.push_back({text.toStdString(), name.toStdString()});
    if (QString problem = WriteIndex(entries); !problem.isEmpty()) {
        QFile::remove(QDir(path_).filePath(name));
        return problem;
    }
    entries_ = std::move(entries);
    return {};
}

QString VoiceFolder::Remove(const QString& text)
{
    const govcapi::IndexEntry* entry = Entry(text);
    if (!entry)
        return {};
    // Taken now because `entry` dangles once entries_ is replaced below.
    const QString file = QDir(path_).filePath(QString::fromStdString(entry->file));
    std::vector<govcapi::IndexEntry> entries = entries_;
    // The copy has the same order, so the entry's offset in entries_ finds it here as well.
    entries.erase(entries.begin() + (entry - entries_.data()));
    if (QString problem = WriteIndex(entries); !problem.isEmpty())
        return problem;
    entries_ = std::move(entries);
    // The result is not checked: a file that stays behind is no longer in the index, so the text
    // still counts as removed.
    QFile::remove(file);
    return {};
}
