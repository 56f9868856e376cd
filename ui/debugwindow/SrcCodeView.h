#pragma once
// The source list: one row per program line, a margin with the break-point marks and
// the breaking line in 255, 204, 204. A press at x ≤ 25 toggles the row's mark and
// reports it ('bkpc' with "LineNum", "Later" and "BPSet"); a press further right only
// selects. A number written on more than one row names its row by "Later" (see
// DebugProtocol.h).

#include <QAbstractListModel>
#include <QListView>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "debugger/SrcCodeLines.h"
#include "platform/Message.h"

class TSrcCodeModel : public QAbstractListModel {
public:
    explicit TSrcCodeModel(QObject* parent) : QAbstractListModel(parent) {}
    int rowCount(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    TSrcCodeLines& Lines() { return mLines; }
    // Tells the list that everything, or one row, changed.
    void Reset();
    void RowChanged(int row);
    // The row whose mark only "BrkS" set, drawn apart from the user's (−1: none).
    void SetStartRow(int row);

private:
    TSrcCodeLines mLines;
    int mStartRow = -1;
};

class TSrcCodeView : public QListView {
public:
    static constexpr int MARGIN = 25;
    static constexpr int MARK_LEFT = 5;
    static constexpr QRgb BREAKING_COLOR = qRgb(255, 204, 204);

    // `report` receives the 'bkpc' messages.
    TSrcCodeView(std::function<void(const platform::Message&)> report, QWidget* parent);

    // The program text; the marks of the earlier run go, and with "BrkS" the first
    // numbered line gets one.
    void SetSrcCode(const std::string& text, bool breakAtStart);
    std::string Line(int32_t lineNum, int32_t later = 0) const { return mModel->Lines().Line(lineNum, later); }
    // Puts the line at the top; false when no row has that number.
    bool ScrollToSpecifyLineNum(int32_t lineNum, int32_t later = 0);
    // Marks the rows of `lines`, but for those that the user left unmarked in this
    // list before it was shown again; with `only` (another list), marks every row of
    // `lines` and clears the other rows' marks.
    void MarkBreakPoints(const std::set<int32_t>& lines, bool only = false);
    void Break(int32_t lineNum, int32_t later = 0);
    void Unbreak();
    const TSrcCodeLines& Lines() const { return mModel->Lines(); }
    // The line number of the first numbered row (−1 when none).
    int32_t FirstLineNum() const;
    // The line number of the row the user chose last (−1 when none, or it has none).
    int32_t SelectedLineNum() const;
    // The row the user chose last (−1 when none, or it has no number).
    int SelectedRow() const;
    // Sets or clears the mark of the row of `lineNum` and reports it, as a press in the
    // margin does; false when no row has that number.
    bool ToggleBreakPoint(int32_t lineNum, int32_t later = 0);
    // Sets or clears the mark of `row` and reports it, as a press in its margin does.
    void ToggleRow(int row);
    // Sets (`on`) or clears the mark of the row Row(lineNum, later) names, without a report.
    void SetMark(int32_t lineNum, int32_t later, bool on);
    // Whether a row of `lineNum` carries a mark that the user set or kept: the mark
    // "BrkS" puts on the first row counts only once the user has toggled it.
    bool HasMark(int32_t lineNum) const;
    // Takes away the mark only "BrkS" set, once the run it was for has ended.
    void ClearStartMark();
    // Whether a row carries the mark only "BrkS" set.
    bool HasStartMark() const { return mStartMarkRow >= 0; }
    // Each row that carries a mark, as the machine names it: (number, "Later").
    std::vector<std::pair<int32_t, int32_t>> MarkedLines() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void SetStartMarkRow(int row);

    TSrcCodeModel* mModel;
    std::function<void(const platform::Message&)> mReport;
    int mBreakingRow = -1;
    int mStartMarkRow = -1;  // the row whose mark only "BrkS" set (−1: none)
    // The rows of kept numbers the user left unmarked, from the list shown before; taken
    // by the next MarkBreakPoints.
    TPartialMarks mCarriedMarks;
};
