#include "ui/app/DebugWindowMetrics.h"

#include <QLayout>
#include <QStyleOptionViewItem>

#include "ui/debugwindow/DebugView.h"
#include "ui/debugwindow/DebugWindow.h"
#include "ui/debugwindow/SrcCodeView.h"

TDebugMetrics debug_window_metrics(TDebugWindow& window)
{
    TDebugView* view = window.DebugView();
    const TSrcCodeView* list = view->SrcCodeView();
    // A row as the list's delegate sizes it: one line of text in the item view's style.
    QStyleOptionViewItem row;
    row.initFrom(list);
    row.font = list->font();
    row.fontMetrics = QFontMetrics(row.font);
    row.features |= QStyleOptionViewItem::HasDisplay;
    row.text = QStringLiteral("10");
    TDebugMetrics metrics;
    metrics.lineHeight =
        static_cast<float>(list->style()->sizeFromContents(QStyle::CT_ItemViewItem, &row, QSize(), list).height());
    // Laid out at the window's present size: all that is not the list's rows.
    view->resize(window.size());
    if (QLayout* layout = view->layout()) layout->activate();
    metrics.chromeHeight = static_cast<float>(window.height() - list->viewport()->height());
    return metrics;
}
