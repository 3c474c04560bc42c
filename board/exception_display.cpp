// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/exception_display.h"

#include "board/application_title.h"

#include <QApplication>
#include <QMessageBox>

QString ExceptionText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void ShowException(const std::exception& error)
{
    ShowException(QString::fromLocal8Bit(error.what()));
}

void ShowException(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, ApplicationTitle, ExceptionText(message),
                    QMessageBox::Ok);
    // Above the board, which stays above every other window on Windows.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}
