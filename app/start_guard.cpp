// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/start_guard.h"

#include <QMessageLogContext>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <vector>

const char* const NoDisplaySentence = "Pindoro cannot start because it could not open a display.\n";

namespace
{

// Only the text is held by value: file, function and category stay the pointers Qt passed in, so
// what they point to has to last until Started() replays them.
struct HeldMessage {
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
};

std::vector<HeldMessage> held;
QtMessageHandler usual = nullptr;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // Qt gives up on its platform here and would abort next.
        std::fputs(NoDisplaySentence, stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    held.push_back({type, context.file, context.line, context.function, context.category, text});
}

} // namespace

StartGuard::StartGuard()
{
    usual = qInstallMessageHandler(HoldMessage);
}

void StartGuard::Started()
{
    // The destructor calls this again; the flag keeps that second call from putting the old
    // handler back over one installed since.
    if (!watching_)
        return;
    watching_ = false;
    // Restored before the replay, so that the messages reach the usual handler and do not go back
    // into the list being walked.
    qInstallMessageHandler(usual);
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(message.file, message.line, message.function,
                                         message.category);
        qt_message_output(message.type, context, message.text);
    }
    held.clear();
}
