// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// The board program with start-up steps that fail on request: the step named
// in PINDORO_START_FAULT throws as start-up passes it ("Initialised",
// "Titled" or "FormCreated"); "close" closes the board once it runs. Every
// error box that opens is written to stdout as "box: TITLE|TEXT|ICON" and
// accepted.

#include "app/board_program.h"
#include "app/start_step.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace
{

constexpr const char* StepNames[] = {"Initialised", "Titled", "FormCreated"};

void AcceptEveryBox()
{
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        std::printf("box: %s|%s|%d\n", qPrintable(box->windowTitle()), qPrintable(box->text()),
                    int(box->icon()));
        std::fflush(stdout);
        box->accept();
    });
    timer->start();
}

} // namespace

void PassStartStep(StartStep step)
{
    const QByteArray fault = qgetenv("PINDORO_START_FAULT");
    if (step == StartStep::Initialised)
        AcceptEveryBox();
    if (fault == "close" && step == StartStep::FormCreated)
        QTimer::singleShot(100, [] { QApplication::closeAllWindows(); });
    const char* name = StepNames[int(step)];
    if (fault == name)
        throw std::runtime_error(std::string("Start-up failed at ") + name);
}

int main(int argc, char** argv)
{
    return RunBoardProgram(argc, argv, WindowIcon::None);
}
