// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recorder/characters_font.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>
#include <array>
#include <cmath>

namespace
{

// Sans faces first: they read best at list sizes. Then the ones Debian and
// Windows ship; else any face that has the script.
constexpr std::array<const char*, 6> Preferred{
    "Noto Sans CJK TC", "Microsoft JhengHei", "AR PL UKai TW",
    "AR PL UMing TW",   "PMingLiU",           "MingLiU",
};

QString ChineseFamily()
{
    const QStringList installed = QFontDatabase::families(QFontDatabase::TraditionalChinese);
    for (const char* family : Preferred) {
        if (installed.contains(QLatin1String(family)))
            return QLatin1String(family);
    }
    return installed.value(0);
}

} // namespace

QFont CharactersFont(const QFont& latin)
{
    const QString chinese = ChineseFamily();
    if (chinese.isEmpty())
        return latin;
    // The height of a character of the face, measured at a known size.
    constexpr int Reference = 100;
    QFont probe(chinese);
    probe.setPixelSize(Reference);
    const double inkPerPixel =
        QFontMetricsF(probe).tightBoundingRect(QStringLiteral("國")).height() / Reference;
    if (inkPerPixel <= 0)
        return latin;
    QFont font = latin;
    // The face's own digits and Latin letters too: beside them, in one
    // weight, its characters read as the same size.
    font.setFamilies({chinese});
    font.setPixelSize(int(std::lround(QFontMetricsF(latin).height() / inkPerPixel)));
    return font;
}
