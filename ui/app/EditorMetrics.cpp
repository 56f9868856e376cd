#include "ui/app/EditorMetrics.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QMenuBar>
#include <QStyle>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "ui/app/KivoBasicView.h"
#include "ui/app/KivoBasicWindow.h"

namespace {

// The width of `columns` characters as the editor lays them out: its layout places
// characters at whole pixels where the font's own advance has a fraction, so the sum
// of the advances falls short. The widest of the characters a line mostly holds sets
// it, should the font not be monospaced.
qreal laid_out_width(const QFont& font, int columns)
{
    qreal widest = 0;
    for (const QChar c : {QLatin1Char('0'), QLatin1Char('W'), QLatin1Char('M'), QLatin1Char('@')}) {
        QTextLayout layout(QString(columns, c), font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        if (line.isValid()) widest = std::max(widest, line.naturalTextWidth());
    }
    return widest;
}

}  // namespace

TEditorMetrics editor_metrics(const TKivoBasicWindow& window)
{
    const TEditTxtView* text = window.BasicView()->TextView();
    const QFontMetricsF font(text->font());
    const float margins = static_cast<float>(2 * text->frameWidth() + 2 * text->document()->documentMargin());
    TEditorMetrics metrics;
    metrics.columnWidth = static_cast<float>(std::max(font.horizontalAdvance(QLatin1Char('0')),
                                                      laid_out_width(text->font(), kEditorColumns) / kEditorColumns));
    metrics.lineHeight = static_cast<float>(std::ceil(font.lineSpacing()));
    // The caret past the 80th column and the scroll bar of a long list need room too.
    metrics.chromeWidth = margins + static_cast<float>(text->cursorWidth() + 1) +
                          static_cast<float>(text->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, text));
    // The menu bar, the line below it, the status bar and the line above it. The status
    // bar grows to a second line for a long note (a repeated line number, a restore).
    const QLabel* status = window.BasicView()->StatusBar();
    metrics.topHeight = margins / 2 + static_cast<float>(window.MenuBar()->sizeHint().height() + 1);
    metrics.bottomHeight = margins / 2 + static_cast<float>(status->sizeHint().height() + 1) +
                           static_cast<float>(std::ceil(status->fontMetrics().lineSpacing()));
    const QList<QAction*> menus = window.MenuBar()->actions();
    if (!menus.isEmpty())
        metrics.menusWidth = static_cast<float>(window.MenuBar()->mapTo(&window, QPoint(0, 0)).x() +
                                                window.MenuBar()->actionGeometry(menus.back()).right() + 1);
    metrics.chromeHeight = metrics.topHeight + metrics.bottomHeight;
    metrics.textLeft = margins / 2;
    return metrics;
}
