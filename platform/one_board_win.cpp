// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/one_board.h"

#include <QGuiApplication>
#include <QWinEventNotifier>
#include <windows.h>

// A named event in the user's own session: the first board creates it and
// waits on it, a later start finds it there and sets it.
struct OneBoard::Claim {
    HANDLE event = nullptr;
    std::unique_ptr<QWinEventNotifier> notifier;

    ~Claim()
    {
        notifier.reset();
        if (event)
            CloseHandle(event);
    }
};

OneBoard::OneBoard(const QString& display, QObject* parent) : QObject(parent)
{
    const QString name = QStringLiteral("Local\\Pindoro.Front.") + display;
    auto claim = std::make_unique<Claim>();
    claim->event = CreateEventW(nullptr, FALSE, FALSE, reinterpret_cast<LPCWSTR>(name.utf16()));
    if (!claim->event)
        return;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        heldElsewhere_ = true;
        // The start the user just made may hand the foreground on.
        AllowSetForegroundWindow(ASFW_ANY);
        SetEvent(claim->event);
        return;
    }
    claim->notifier = std::make_unique<QWinEventNotifier>(claim->event);
    connect(claim->notifier.get(), &QWinEventNotifier::activated, this, &OneBoard::frontWanted);
    claim_ = std::move(claim);
}

OneBoard::~OneBoard() = default;

QString SessionDisplayName()
{
    // One session has one desktop; Local\ names are per session already.
    return QGuiApplication::platformName();
}

// Windows has no runtime folder to give.
void ProvideRuntimeFolder() {}
