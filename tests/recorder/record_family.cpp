// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// A parent at the recorder, for the end-to-end runs: records each text given
// as TEXT=SEED through the window into the user's folder of recordings, the
// parent saying a noise signature of that seed into WORK_FOLDER/parent.raw,
// which ALSA's file plug-in plays as the microphone: set up here on Linux,
// by the harness under Wine (whose waveIn reads ALSA's default device).
//   record_family WORK_FOLDER TEXT=SEED...

#include "recorder/pinyin_marks.h"
#include "recorder/recorder_window.h"
#include "recorder/voice_folder.h"
#include "wav_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#ifndef _WIN32
#include <alsa/asoundlib.h>
#endif
#include <cstdio>
#include <fstream>

namespace
{

constexpr int SaveLimitMs = 30000;

void Feed(const QString& work, unsigned seed)
{
    std::vector<std::int16_t> take(6615, 0);
    const std::vector<std::int16_t> voice = testing::Signature(seed);
    take.insert(take.end(), voice.begin(), voice.end());
    take.insert(take.end(), 44100, 0);
    const std::string input = (work + "/parent.raw").toStdString();
    std::ofstream(input, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(take.data()), std::streamsize(take.size() * 2));
#ifndef _WIN32
    const std::string config = (work + "/recorder-asound.conf").toStdString();
    std::ofstream(config, std::ios::trunc)
        << "pcm.!default {\n  type file\n  slave.pcm \"sink\"\n  file \"/dev/null\"\n"
        << "  infile \"" << input << "\"\n  format \"raw\"\n}\npcm.sink { type null }\n";
    setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    snd_config_update_free_global();
#endif
}

bool Record(RecorderWindow& window, const QString& text)
{
    auto* list = window.findChild<QTreeWidget*>("texts");
    auto* status = window.findChild<QLabel*>("status");
    auto* record = window.findChild<QPushButton*>("record");
    // By its characters, or by its file name's pinyin (hong2-se4) where a
    // command line cannot carry Chinese characters.
    QList<QTreeWidgetItem*> items = list->findItems(text, Qt::MatchExactly, 0);
    if (items.isEmpty())
        items = list->findItems(ToneMarked(QString(text).replace('-', ' ')), Qt::MatchExactly, 1);
    if (items.size() != 1)
        return false;
    list->setCurrentItem(items[0]);
    status->clear();
    QTest::mouseClick(record, Qt::LeftButton);
    const bool told = QTest::qWaitFor(
        [&] { return !status->text().isEmpty() && record->isEnabled(); }, SaveLimitMs);
    std::printf("%s: %s\n", qPrintable(text), qPrintable(status->text()));
    return told && status->text().contains(QLatin1String("is saved"));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 3)
        return 2;
    RecorderWindow window(VoiceFolder::UserFolder());
    window.show();
    for (const QString& pair : args.mid(2)) {
        Feed(args[1], pair.section('=', 1).toUInt());
        if (!Record(window, pair.section('=', 0, 0)))
            return 1;
    }
    return 0;
}
