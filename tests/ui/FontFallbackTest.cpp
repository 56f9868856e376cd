#include "ui/guibase/FontFallback.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

namespace {

bool draws_one_width(const QString& family)
{
    const QFontMetricsF metrics{QFont(family)};
    return metrics.horizontalAdvance(QLatin1Char('i')) == metrics.horizontalAdvance(QLatin1Char('W'));
}

// Without the preferred font and without the Japanese one, a list is still drawn
// in a fixed-pitch font, so that its columns stay in line, whatever fontconfig gives
// for "monospace" (with fonts-noto-mono installed, Noto Sans Mono, which Qt does not
// take for fixed-pitch).
TEST(FontFallback, AMissingJapaneseFontLeavesAFixedPitchOne)
{
    const QString family = installed_font_family("No Such Font Kivo", "No Such Japanese Font Kivo");
    EXPECT_TRUE(QFontDatabase::hasFamily(family)) << family.toStdString();
    EXPECT_TRUE(QFontInfo(QFont(family)).fixedPitch()) << family.toStdString();
    EXPECT_TRUE(draws_one_width(family)) << family.toStdString();
}

// The fallback is told by what a family draws, not by its name: a proportional
// family and a name that is not installed are passed over wherever they stand.
TEST(FontFallback, AFamilyThatIsNotFixedPitchIsPassedOver)
{
    QString proportional;
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontInfo(QFont(family)).fixedPitch() && !draws_one_width(family)) {
            proportional = family;
            break;
        }
    }
    if (proportional.isEmpty()) GTEST_SKIP() << "no proportional family is installed";
    const QString fixed = installed_font_family("No Such Font Kivo", "No Such Japanese Font Kivo");
    EXPECT_EQ(first_fixed_pitch_family({proportional, "No Such Font Kivo", fixed}), fixed)
        << proportional.toStdString();
    EXPECT_EQ(first_fixed_pitch_family({proportional, "No Such Font Kivo"}), QString());
}

// The font lists take a Japanese family with half-width Latin and full-width kanji for
// fixed-pitch, as the run window's cells draw it, though Qt does not.
TEST(FontFallback, HalfWidthsDrawnAlikeCountWhateverQtSays)
{
    const QString japanese = QString::fromLatin1(kFontFallbackFamily);
    if (!QFontDatabase::hasFamily(japanese)) GTEST_SKIP() << "IPAGothic is not installed";
    EXPECT_TRUE(draws_half_widths_alike(japanese));
    EXPECT_FALSE(draws_half_widths_alike(QStringLiteral("IPAPGothic"))) << "its proportional sister";
    EXPECT_FALSE(draws_half_widths_alike(QStringLiteral("No Such Font Kivo")));
}

TEST(FontFallback, AnInstalledFamilyIsTakenFirst)
{
    const QString monospace = installed_font_family("No Such Font Kivo", "No Such Japanese Font Kivo");
    EXPECT_EQ(installed_font_family(monospace, "No Such Japanese Font Kivo"), monospace);
    EXPECT_EQ(installed_font_family("No Such Font Kivo", monospace), monospace);
}

}  // namespace
