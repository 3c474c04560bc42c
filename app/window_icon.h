#pragma once

#include <QObject>

// Gives the application its window icon once `window` has painted its first
// frame: decoding the icon images costs more than the rest of the board's
// start-up, and nobody sees the icon before the board anyway.
class WindowIconAfterFirstFrame : public QObject
{
    Q_OBJECT
public:
    explicit WindowIconAfterFirstFrame(QObject* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
