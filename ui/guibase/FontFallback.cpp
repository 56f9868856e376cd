#include "ui/guibase/FontFallback.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

bool draws_half_widths_alike(const QString& family)
{
    // A name that is not installed would stand for whatever fontconfig puts in its place.
    if (!QFontDatabase::hasFamily(family)) return false;
    const QFontMetricsF metrics{QFont(family)};
    const qreal width = metrics.horizontalAdvance(QLatin1Char('M'));
    if (width <= 0) return false;
    for (const QChar c : QStringLiteral("il0W.,:@_ ")) {
        if (metrics.horizontalAdvance(c) != width) return false;
    }
    return true;
}

namespace {

bool draws_fixed_pitch(const QString& family)
{
    return draws_half_widths_alike(family) && QFontInfo(QFont(family)).fixedPitch();
}

}  // namespace

QString first_fixed_pitch_family(const QStringList& families)
{
    for (const QString& family : families) {
        if (draws_fixed_pitch(family)) return family;
    }
    return {};
}

QString installed_font_family(const QString& preferred, const QString& japanese)
{
    if (QFontDatabase::hasFamily(preferred)) return preferred;
    if (QFontDatabase::hasFamily(japanese)) return japanese;
    QFont monospace(QStringLiteral("monospace"));
    monospace.setStyleHint(QFont::TypeWriter);
    const QString configured = QFontInfo(monospace).family();
    QStringList candidates{configured};
    // The database's own word first: a family it takes for proportional is not asked.
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isFixedPitch(family)) candidates.append(family);
    }
    const QString fixed = first_fixed_pitch_family(candidates);
    // With no fixed-pitch family at all, fontconfig's choice is the best there is.
    return fixed.isEmpty() ? configured : fixed;
}
