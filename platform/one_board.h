// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <memory>

// One board per user and display. The first board on a display holds the
// claim for as long as it runs; a later start on the same display finds the
// claim taken, asks the holder to come to the front, and can go.
class OneBoard : public QObject
{
    Q_OBJECT
public:
    // `display` names the display the board shows on, as the windowing system
    // knows it (for example "xcb:0" or "wayland:wayland-0").
    explicit OneBoard(const QString& display, QObject* parent = nullptr);
    ~OneBoard() override;

    // Whether another board holds the claim; it has been asked to come to the front.
    bool heldElsewhere() const { return heldElsewhere_; }

signals:
    // A later start asked this board to come to the front.
    void frontWanted();

private:
    struct Claim;
    std::unique_ptr<Claim> claim_;
    bool heldElsewhere_ = false;
};

// Where the session names no runtime folder (XDG_RUNTIME_DIR), names the
// board's own private folder, the one its claim falls back to: Qt then makes
// no folder of its own in the temporary folder and says nothing of it.
// Called before the application object is made.
void ProvideRuntimeFolder();

// The name OneBoard is given for the display this application shows on.
QString SessionDisplayName();
