// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// pindoro-recorder: a family records the board's texts in its own voice.

#include "platform/one_board.h"
#include "recorder/recorder_window.h"
#include "recorder/voice_folder.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Qt otherwise warns of a missing runtime folder and makes one itself.
    ProvideRuntimeFolder();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pindoro-recorder"));
    QApplication::setDesktopFileName(QStringLiteral("com.tessivar.Pindoro.Recorder"));
    RecorderWindow window(VoiceFolder::UserFolder());
    window.show();
    return QApplication::exec();
}
