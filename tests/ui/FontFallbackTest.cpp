#include "ui/guibase/FontFallback.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

namespace {

// Without the preferred font and without the Japanese one, a list is still drawn
// in a fixed-pitch font, so that its columns stay in line.
TEST(FontFallback, AMissingJapaneseFontLeavesAFixedPitchOne)
{
    const QString family = installed_font_family("No Such Font Kivo", "No Such Japanese Font Kivo");
    EXPECT_TRUE(QFontDatabase::hasFamily(family)) << family.toStdString();
    EXPECT_TRUE(QFontInfo(QFont(family)).fixedPitch()) << family.toStdString();
}

TEST(FontFallback, AnInstalledFamilyIsTakenFirst)
{
    const QString monospace = installed_font_family("No Such Font Kivo", "No Such Japanese Font Kivo");
    EXPECT_EQ(installed_font_family(monospace, "No Such Japanese Font Kivo"), monospace);
    EXPECT_EQ(installed_font_family("No Such Font Kivo", monospace), monospace);
}

}  // namespace
