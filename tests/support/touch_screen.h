// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPointingDevice>
#include <QTest>
#include <map>
#include <set>

// A touch screen of the test's own, registered with Qt once.
inline QPointingDevice* TestTouchScreen()
{
    static QPointingDevice* const device = QTest::createTouchDevice(
        QInputDevice::DeviceType::TouchScreen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Area);
    return device;
}

// Fingers on a window through Qt's touch entry, as a touch screen reports
// them: each event carries every finger that is down, those that did not
// move as stationary. Changes are gathered until commit().
class Fingers
{
public:
    explicit Fingers(QWindow* window) : touch_(QTest::touchEvent(window, TestTouchScreen(), false))
    {
    }

    Fingers& press(int id, QPoint at)
    {
        touch_.press(id, at);
        changed_[id] = true;
        return *this;
    }
    Fingers& move(int id, QPoint at)
    {
        touch_.move(id, at);
        changed_[id] = true;
        return *this;
    }
    Fingers& release(int id, QPoint at)
    {
        touch_.release(id, at);
        changed_[id] = false;
        return *this;
    }
    // Sends the changes as one event; with `settle`, the events it queued
    // are processed too.
    void commit(bool settle = true)
    {
        for (int id : down_) {
            if (!changed_.count(id))
                touch_.stationary(id);
        }
        for (const auto& [id, stillDown] : changed_) {
            if (stillDown)
                down_.insert(id);
            else
                down_.erase(id);
        }
        changed_.clear();
        touch_.commit(settle);
    }

    // A short touch that does not move.
    void tap(int id, QPoint at)
    {
        press(id, at).commit(false);
        release(id, at).commit();
    }

private:
    QTest::QTouchEventSequence touch_;
    std::set<int> down_;
    std::map<int, bool> changed_; // whether the finger is down afterwards
};
