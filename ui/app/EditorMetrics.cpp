#include "ui/app/EditorMetrics.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QStyle>
#include <QTextDocument>
#include <cmath>

#include "ui/app/KivoBasicView.h"
#include "ui/app/KivoBasicWindow.h"

TEditorMetrics editor_metrics(const TKivoBasicWindow& window)
{
    const TEditTxtView* text = window.BasicView()->TextView();
    const QFontMetricsF font(text->font());
    const float margins = static_cast<float>(2 * text->frameWidth() + 2 * text->document()->documentMargin());
    TEditorMetrics metrics;
    metrics.columnWidth = static_cast<float>(font.horizontalAdvance(QLatin1Char('0')));
    metrics.lineHeight = static_cast<float>(std::ceil(font.lineSpacing()));
    // The caret past the 80th column and the scroll bar of a long list need room too.
    metrics.chromeWidth = margins + static_cast<float>(text->cursorWidth() + 1) +
                          static_cast<float>(text->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, text));
    // The menu bar, the line below it, the status bar and the line above it.
    metrics.chromeHeight = margins + static_cast<float>(window.MenuBar()->sizeHint().height() + 1 +
                                                        window.BasicView()->StatusBar()->sizeHint().height() + 1);
    return metrics;
}
