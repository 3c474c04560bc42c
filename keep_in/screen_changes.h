// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QScreen;

// Tells once, when they have settled, of changes to the monitors: one added
// or removed, another made the primary one, one's place or size changed.
// Monitors change several at a time, and Qt moves the windows of a monitor
// that goes away only after telling of it: one look afterwards sees them all.
class ScreenChanges : public QObject
{
    Q_OBJECT
public:
    explicit ScreenChanges(QObject* parent);

    // One settled() after what else happens in this turn of the event loop.
    void Soon();

signals:
    void settled();

private:
    void Watch(QScreen* screen);

    bool pending_ = false;
};
