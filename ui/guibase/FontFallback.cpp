#include "ui/guibase/FontFallback.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

QString installed_font_family(const QString& preferred, const QString& japanese)
{
    if (QFontDatabase::hasFamily(preferred)) return preferred;
    if (QFontDatabase::hasFamily(japanese)) return japanese;
    QFont font(QStringLiteral("monospace"));
    font.setStyleHint(QFont::TypeWriter);
    return QFontInfo(font).family();
}
