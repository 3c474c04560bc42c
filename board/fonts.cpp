// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace
{

// Builds fonts from the design's family names, registering substitutes first so that a name the
// system lacks falls back to an installed face from its list.
void InstallSubstitutes()
{
    // The initialiser of a local static runs once, so later calls skip the font query and the
    // warning appears at most once. The first call needs a running QGuiApplication, which the font
    // database depends on.
    static const bool installed = [] {
        QFont::insertSubstitutions(KaiFamily, QStringList{QStringLiteral("AR PL UKai TW"),
                                                          QStringLiteral("AR PL UKai HK"),
                                                          QStringLiteral("AR PL UKai CN")});
        QFont::insertSubstitutions(HeavySansFamily, QStringList{QStringLiteral("Lato Black"),
                                                                QStringLiteral("DejaVu Sans")});
        QFont::insertSubstitutions(
            DefaultSansFamily,
            QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
        // Without one the big buttons' captions are boxes, and nothing else would say why.
        if (QFontDatabase::families(QFontDatabase::TraditionalChinese).isEmpty())
            qWarning("Pindoro: no font for Traditional Chinese is installed, so the big buttons "
                     "show boxes; scripts/install-deps.sh run installs one (fonts-arphic-ukai).");
        return true;
    }();
    (void)installed;
}

} // namespace

QFont DesignFont(const QString& family, int pixelHeight, bool bold)
{
    InstallSubstitutes();
    QFont font(family);
    // Pixels rather than points keep the text in step with a layout measured in pixels, whatever
    // the screen's DPI.
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}
