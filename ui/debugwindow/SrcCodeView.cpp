/*
 * Shows program lines in a list view through a model over TSrcCodeLines, with a delegate that
 * paints each row from three custom roles: break point, breaking and start mark. The view edits
 * the lines' BreakPoint and Breaking flags in place and then tells the model which rows changed,
 * so the delegate repaints them; a whole new text goes through Reset instead. The start-mark row
 * is held both in the view and in the model, and SetStartMarkRow keeps the two in step. Margin
 * presses and ToggleBreakPoint both end in ToggleRow, the only place that sends 'bkpc' to the
 * report callback.
 */
#include "ui/debugwindow/SrcCodeView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "debugger/DebugProtocol.h"
#include "ui/guibase/ExactText.h"

namespace {

// Roles that data() answers and paint() reads; they start above Qt::UserRole so they cannot clash
// with Qt's own roles.
constexpr int BreakPointRole = Qt::UserRole + 1;
constexpr int BreakingRole = Qt::UserRole + 2;
constexpr int StartMarkRole = Qt::UserRole + 3;

// Draws a row as the source list shows it: background, selection frame, mark, text.
class TSrcCodeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The background is filled first so the selection frame and the mark draw over it; save and
    // restore keep this row's pen, brush and antialiasing from reaching the next row.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect frame = option.rect;
        painter->save();
        const bool breaking = index.data(BreakingRole).toBool();
        painter->fillRect(frame, breaking ? QColor(TSrcCodeView::BREAKING_COLOR) : QColor(Qt::white));
        if (option.state & QStyle::State_Selected) {
            painter->setPen(QColor(204, 204, 204));
            // Shrinking by one pixel keeps the right and bottom edges of the frame inside the
            // row's rectangle.
            painter->drawRect(frame.adjusted(0, 0, -1, -1));
        }
        if (index.data(BreakPointRole).toBool()) {
            // A red dot in the margin; the mark only "BrkS" set is a ring, not the user's.
            const int size = std::min(frame.height() - 2, 12);
            painter->setRenderHint(QPainter::Antialiasing);
            const bool start = index.data(StartMarkRole).toBool();
            // The start mark is a 2-pixel ring with no fill; the user's mark is a filled dot with
            // a 1-pixel edge.
            painter->setPen(QPen(QColor(160, 0, 0), start ? 2 : 1));
            painter->setBrush(start ? QBrush(Qt::NoBrush) : QBrush(QColor(220, 30, 30)));
            painter->drawEllipse(
                QRect(frame.left() + TSrcCodeView::MARK_LEFT, frame.top() + (frame.height() - size) / 2, size, size));
        }
        painter->setPen(Qt::black);
        painter->setFont(option.font);
        // Text starts at MARGIN (25), past the mark, which spans at most MARK_LEFT 5 to 17.
        const QRect text = frame.adjusted(TSrcCodeView::MARGIN, 0, 0, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

}  // namespace

int TSrcCodeModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invalid root index has children.
    return parent.isValid() ? 0 : static_cast<int>(mLines.Lines().size());
}

QVariant TSrcCodeModel::data(const QModelIndex& index, int role) const
{
    // Rows past the end of the lines answer nothing, e.g. an index kept across a Set before Reset
    // has run.
    if (!index.isValid() || index.row() >= rowCount({})) return {};
    const TSrcLine& line = mLines.Lines()[static_cast<size_t>(index.row())];
    switch (role) {
    // A line separator in a string would draw the line over the next one.
    case Qt::DisplayRole: return shown_text(exact_from_utf8(line.Text));
    case BreakPointRole: return line.BreakPoint;
    case BreakingRole: return line.Breaking;
    // The start mark is worked out from mStartRow, not stored in the line.
    case StartMarkRole: return index.row() == mStartRow;
    default: return {};
    }
}

void TSrcCodeModel::Reset()
{
    // Nothing happens between begin and end because the caller has already replaced the lines; the
    // view drops its cached rows and reads every row again.
    beginResetModel();
    endResetModel();
}

void TSrcCodeModel::SetStartRow(int row)
{
    const int before = mStartRow;
    mStartRow = row;
    // Both the old and the new row repaint, one losing the ring and one gaining it; −1 or
    // out-of-range rows are skipped, so moving from 3 to −1 repaints only row 3.
    for (const int changed : {before, row})
        if (changed >= 0 && changed < rowCount({})) RowChanged(changed);
}

void TSrcCodeModel::RowChanged(int row)
{
    const QModelIndex at = index(row);
    emit dataChanged(at, at);
}

// Model and delegate are parented to the view, so they go when it does.
TSrcCodeView::TSrcCodeView(std::function<void(const platform::Message&)> report, QWidget* parent)
    : QListView(parent), mModel(new TSrcCodeModel(this)), mReport(std::move(report))
{
    setObjectName("SrcCodeView");
    setModel(mModel);
    setItemDelegate(new TSrcCodeDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Uniform sizes let the view measure one row for all of them.
    setUniformItemSizes(true);
}

void TSrcCodeView::SetSrcCode(const std::string& text, bool breakAtStart)
{
    // The carried marks must be read from the old lines before Set replaces them.
    mCarriedMarks = mModel->Lines().PartialMarks(mStartMarkRow);
    mModel->Lines().Set(text);
    // The old breaking row's index means nothing in the new text.
    mBreakingRow = -1;
    const int first = mModel->Lines().FirstNumberedRow();
    SetStartMarkRow(breakAtStart ? first : -1);
    // With no numbered row FirstNumberedRow gives −1, so no line is marked; Reset comes last so
    // the view reads the finished lines.
    if (mStartMarkRow >= 0) mModel->Lines().Lines()[static_cast<size_t>(first)].BreakPoint = true;
    mModel->Reset();
}

void TSrcCodeView::MarkBreakPoints(const std::set<int32_t>& lines, bool only)
{
    // A kept break point names a number: of a number on more than one row, the rows the
    // user left unmarked before the list was shown again stay so, in the same list.
    TPartialMarks carried;
    // With `only` the carried marks are dropped unused; otherwise only those whose number is in
    // `lines` are moved over.
    if (!only)
        for (auto& [number, marks] : mCarriedMarks)
            if (lines.count(number) != 0) carried.emplace(number, std::move(marks));
    // Carried marks serve a single MarkBreakPoints call.
    mCarriedMarks.clear();
    std::vector<TSrcLine>& srcLines = mModel->Lines().Lines();
    for (size_t row = 0; row < srcLines.size(); ++row) {
        TSrcLine& line = srcLines[row];
        const bool kept =
            lines.count(line.LineNum) != 0 && !mModel->Lines().LeftUnmarked(carried, static_cast<int>(row));
        // Without `only`, a row not kept is left as it was: lines = {10} leaves a marked row of 12
        // marked, whereas `only` clears it.
        if (!kept && !only) continue;
        line.BreakPoint = kept;
        // A kept break point on the first row makes its mark the user's too.
        if (static_cast<int>(row) == mStartMarkRow) SetStartMarkRow(-1);
    }
    const int rows = mModel->rowCount({});
    // One dataChanged over all rows rather than one per row.
    if (rows > 0) emit mModel->dataChanged(mModel->index(0), mModel->index(rows - 1));
}

int32_t TSrcCodeView::FirstLineNum() const
{
    const int first = mModel->Lines().FirstNumberedRow();
    return first < 0 ? -1 : mModel->Lines().Lines()[static_cast<size_t>(first)].LineNum;
}

bool TSrcCodeView::ScrollToSpecifyLineNum(int32_t lineNum, int32_t later)
{
    // Row gives −1 when no row has that number and "Later".
    const int row = mModel->Lines().Row(lineNum, later);
    if (row < 0) return false;
    scrollTo(mModel->index(row), QAbstractItemView::PositionAtTop);
    return true;
}

void TSrcCodeView::Break(int32_t lineNum, int32_t later)
{
    // When no row matches, the previous breaking row stays highlighted.
    if (!ScrollToSpecifyLineNum(lineNum, later)) return;
    // At most one row is Breaking at a time.
    Unbreak();
    mBreakingRow = mModel->Lines().Row(lineNum, later);
    mModel->Lines().Lines()[static_cast<size_t>(mBreakingRow)].Breaking = true;
    mModel->RowChanged(mBreakingRow);
}

void TSrcCodeView::Unbreak()
{
    const int row = mBreakingRow;
    // Cleared before the bounds check so a stale row is never kept.
    mBreakingRow = -1;
    if (row < 0 || row >= mModel->rowCount({})) return;
    mModel->Lines().Lines()[static_cast<size_t>(row)].Breaking = false;
    mModel->RowChanged(row);
}

void TSrcCodeView::mousePressEvent(QMouseEvent* event)
{
    // The base class runs first so the press still selects; only then does a left press with x up
    // to MARGIN toggle, so x = 25 toggles and x = 26 only selects.
    QListView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || event->position().x() > MARGIN) return;
    const QModelIndex at = indexAt(event->position().toPoint());
    // A press below the last row finds no index and changes nothing.
    if (at.isValid()) ToggleRow(at.row());
}

int32_t TSrcCodeView::SelectedLineNum() const
{
    const int row = SelectedRow();
    return row < 0 ? -1 : mModel->Lines().Lines()[static_cast<size_t>(row)].LineNum;
}

int TSrcCodeView::SelectedRow() const
{
    const QModelIndex at = currentIndex();
    // A current index need not be selected; unnumbered rows also give −1.
    if (!at.isValid() || !selectionModel()->isSelected(at)) return -1;
    return mModel->Lines().Lines()[static_cast<size_t>(at.row())].LineNum < 0 ? -1 : at.row();
}

bool TSrcCodeView::ToggleBreakPoint(int32_t lineNum, int32_t later)
{
    const int row = mModel->Lines().Row(lineNum, later);
    if (row < 0) return false;
    ToggleRow(row);
    return true;
}

void TSrcCodeView::SetMark(int32_t lineNum, int32_t later, bool on)
{
    const int row = mModel->Lines().Row(lineNum, later);
    if (row < 0) return;
    TSrcLine& line = mModel->Lines().Lines()[static_cast<size_t>(row)];
    // No change, no repaint; any set or clear on the start row makes the mark the user's.
    if (line.BreakPoint == on) return;
    line.BreakPoint = on;
    if (row == mStartMarkRow) SetStartMarkRow(-1);
    mModel->RowChanged(row);
}

void TSrcCodeView::SetStartMarkRow(int row)
{
    mStartMarkRow = row;
    mModel->SetStartRow(row);
}

void TSrcCodeView::ClearStartMark()
{
    // The flag and the start status are both cleared before the repaint, so the delegate draws
    // neither dot nor ring.
    if (mStartMarkRow < 0) return;
    const int row = mStartMarkRow;
    mModel->Lines().Lines()[static_cast<size_t>(row)].BreakPoint = false;
    SetStartMarkRow(-1);
    mModel->RowChanged(row);
}

bool TSrcCodeView::HasMark(int32_t lineNum) const
{
    const std::vector<TSrcLine>& lines = mModel->Lines().Lines();
    for (size_t row = 0; row < lines.size(); ++row)
        if (lines[row].LineNum == lineNum && lines[row].BreakPoint && static_cast<int>(row) != mStartMarkRow)
            return true;
    return false;
}

std::vector<std::pair<int32_t, int32_t>> TSrcCodeView::MarkedLines() const
{
    std::vector<std::pair<int32_t, int32_t>> marked;
    const std::vector<TSrcLine>& lines = mModel->Lines().Lines();
    for (size_t row = 0; row < lines.size(); ++row)
        if (lines[row].BreakPoint && lines[row].LineNum >= 0)
            marked.emplace_back(lines[row].LineNum, mModel->Lines().LaterRows(static_cast<int>(row)));
    return marked;
}

void TSrcCodeView::ToggleRow(int row)
{
    TSrcLine& line = mModel->Lines().Lines()[static_cast<size_t>(row)];
    if (line.LineNum < 0) return;  // a line without a number can hold no break point
    // Toggling the start row makes its mark the user's.
    line.BreakPoint = !line.BreakPoint;
    if (row == mStartMarkRow) SetStartMarkRow(-1);
    mModel->RowChanged(row);
    // Carries the number, the row's "Later" and the new state; nothing is sent when no report
    // function was given.
    platform::Message message(platform::fourcc("bkpc"));
    message.AddInt32(debug_msg::LineNum, line.LineNum);
    message.AddInt32(debug_msg::Later, mModel->Lines().LaterRows(row));
    message.AddBool("BPSet", line.BreakPoint);
    if (mReport) mReport(message);
}
