// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// pindoro-recorder: a family records the board's texts in its own voice.

#include "recorder/recorder_window.h"
#include "recorder/voice_folder.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pindoro-recorder"));
    QApplication::setDesktopFileName(QStringLiteral("com.tessivar.Pindoro.Recorder"));
    RecorderWindow window(VoiceFolder::UserFolder());
    window.show();
    return QApplication::exec();
}
