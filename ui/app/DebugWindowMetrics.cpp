#include "ui/app/DebugWindowMetrics.h"

#include <QCoreApplication>
#include <QLayout>
#include <QResizeEvent>
#include <QStyleOptionViewItem>
#include <algorithm>

#include "ui/debugwindow/DebugView.h"
#include "ui/debugwindow/DebugWindow.h"
#include "ui/debugwindow/SrcCodeView.h"

TDebugMetrics debug_window_metrics(TDebugWindow& window)
{
    TDebugView* view = window.DebugView();
    TSrcCodeView* list = view->SrcCodeView();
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
    // All that is not the list's rows, laid out in a view as wide as the window (which
    // it fills) and tall enough to leave the list room: a window shorter than its parts
    // would squeeze the list and seem to need more around it. A hidden view and list
    // get no resize events, which lay them out; they are sent here.
    const QSize viewSize = view->size();
    const auto layOut = [view, list](QSize size) {
        view->resize(size);
        if (QLayout* layout = view->layout()) {
            layout->invalidate();
            layout->activate();
        }
        QResizeEvent resized(list->size(), list->size());
        QCoreApplication::sendEvent(list, &resized);
    };
    const int tall = std::max(window.height(), view->minimumSizeHint().height()) + 400;
    layOut(QSize(window.width(), tall));
    metrics.chromeHeight = static_cast<float>(tall - list->viewport()->height());
    layOut(viewSize);
    return metrics;
}
