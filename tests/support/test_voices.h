// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>

#ifdef _WIN32
inline const QString VoiceFileName = QStringLiteral("govcapi.dll");
inline const QString ProductVoicePlace = QStringLiteral("c:\\going32\\govcapi.dll");
#else
inline const QString VoiceFileName = QStringLiteral("govcapi.so");
inline const QString ProductVoicePlace = QStringLiteral("/opt/going32/govcapi.so");
#endif

// Where the recording stand-in voice and its variants are built, each as
// <folder>/<variant>/govcapi.so (govcapi.dll on Windows). A Windows build is
// run where the build tree has a drive letter of its own, so there the folder
// is found beside the test program.
inline QString TestVoicesFolder()
{
#ifdef _WIN32
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() +
                                    QStringLiteral("/voices"));
#else
    return QStringLiteral(PINDORO_TEST_VOICES);
#endif
}

inline QString TestVoicePath(const QString& variant)
{
    return QDir::toNativeSeparators(TestVoicesFolder() + QLatin1Char('/') + variant +
                                    QLatin1Char('/') + VoiceFileName);
}
