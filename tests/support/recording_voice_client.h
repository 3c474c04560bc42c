// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/shared_library.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The test's own view of the recording voice library: opening the same file
// as the board gives the same loaded image, so the calls the board made can be
// read and cleared here.
class RecordingVoiceClient
{
public:
    explicit RecordingVoiceClient(const QString& path)
        : library_(SharedLibrary::Open(path.toStdString()))
    {
        calls_ = reinterpret_cast<const char* (*)()>(library_.Symbol("RecordedCalls"));
        clear_ = reinterpret_cast<void (*)()>(library_.Symbol("ClearRecordedCalls"));
        throwOnNextCall_ = reinterpret_cast<void (*)(const char*, const char*)>(
            library_.Symbol("ThrowOnNextCall"));
    }

    bool ok() const { return calls_ && clear_; }
    QStringList calls() const
    {
        return QString::fromLatin1(calls_()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    void clear() const { clear_(); }
    // The next call of `entry` ("stop" or "text") throws std::runtime_error(message).
    void throwOnNextCall(const char* entry, const char* message) const
    {
        throwOnNextCall_(entry, message);
    }

    // The line the recorder writes for speaking `big5`.
    static QString TextLine(const QByteArray& big5)
    {
        return big5.isEmpty() ? QStringLiteral("text")
                              : QStringLiteral("text ") + QString::fromLatin1(big5.toHex());
    }

private:
    SharedLibrary library_;
    const char* (*calls_)() = nullptr;
    void (*clear_)() = nullptr;
    void (*throwOnNextCall_)(const char*, const char*) = nullptr;
};
