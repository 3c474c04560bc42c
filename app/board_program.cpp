// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/board_program.h"

#include "app/pindoro_application.h"
#include "app/start_guard.h"
#include "app/start_step.h"
#include "app/window_icon.h"
#include "board/board_form.h"
#include "board/exception_display.h"
#include "keep_in/keep_child_in.h"
#include "platform/one_board.h"
#include "platform/start_show.h"
#include "platform/stop_watch.h"

#include <memory>

namespace
{

void BringToFront(TForm1& form)
{
    form.setWindowState((form.windowState() & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
    form.show();
    form.raise();
    form.activateWindow();
}

} // namespace

int RunBoardProgram(int argc, char** argv, WindowIcon icon)
{
    // The board reads no command line: Qt is given the program's name alone,
    // so that none of its own options changes the board.
    static char fallbackName[] = "pindoro";
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};

    ProvideRuntimeFolder();
    // Before the application starts any thread: the watcher is forked.
    StopWatch stopWatch;
    StartGuard guard;
    PindoroApplication app(qtArgc, qtArgv);
    guard.Started();

    OneBoard oneBoard(SessionDisplayName());
    if (oneBoard.heldElsewhere())
        return 0;

    // Whatever escapes start-up or the loop is shown once; a script or a
    // session manager is told that the board did not run as it should.
    std::unique_ptr<TForm1> form;
    try {
        PassStartStep(StartStep::Initialised);
        PindoroApplication::SetTitle();
        PassStartStep(StartStep::Titled);
        form = std::make_unique<TForm1>();
        PassStartStep(StartStep::FormCreated);
        if (icon == WindowIcon::AfterFirstFrame)
            new WindowIconAfterFirstFrame(form.get());
        QObject::connect(&oneBoard, &OneBoard::frontWanted, form.get(),
                         [&form] { BringToFront(*form); });
        // Asked to start minimised, the board stays so until it is brought
        // back; Qt shows a window not yet shown and minimised without
        // activating it.
        if (StartRequestedMinimised())
            form->setWindowState(form->windowState() | Qt::WindowMinimized);
        form->show();
        KeepChildIn(*form);
        app.exec();
    } catch (const std::exception& error) {
        ShowException(error);
        return FailedStartExitCode;
    } catch (...) {
        ShowException(QString());
        return FailedStartExitCode;
    }
    return 0;
}
