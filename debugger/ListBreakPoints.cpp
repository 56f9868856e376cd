/*
 * Holds the editor list's break points as a set of line numbers and ties them to a settings file
 * of TStoredBreakPoints. ListStateChanged loads the kept lines when another list takes the editor,
 * and stores them when the list is saved. Set stores at once only while the list is unmodified and
 * has a path. Renumbered records each renumbering's texts and number map, and TextChanged compares
 * later texts with them to replay or reverse those maps.
 */
#include "debugger/ListBreakPoints.h"

#include <cstdio>
#include <sys/stat.h>
#include <vector>

#include "debugger/SrcCodeLines.h"
#include "debugger/StoredBreakPoints.h"
#include "platform/Locale.h"

namespace {

// Splits at each line feed: a text ending in one gives a last empty element, and an empty text
// gives one empty line.
std::vector<std::string_view> lines_of(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (true) {
        const size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool has_line_number(std::string_view text, int32_t number)
{
    for (const std::string_view line : lines_of(text))
        if (leading_line_number(line) == number) return true;
    return false;
}

}  // namespace

std::string read_stored_break_points(const std::string& file, TStoredBreakPoints* stored)
{
    struct stat info {};
    // An empty name, or a file lstat cannot reach, counts as missing: there is no alert, and
    // `stored` stays empty.
    if (file.empty() || ::lstat(file.c_str(), &info) != 0) return {};
    if (stored->Load(file) == 0) return {};
    // A nonzero Load means the file is there but unreadable; the alert names whichever path holds
    // it after the rename is tried.
    const std::string aside = file + ".damaged";
    const bool setAside = std::rename(file.c_str(), aside.c_str()) == 0;
    return platform::replace_placeholder(
        platform::get_string(setAside ? "The break points kept with your lists could not be read: their file is "
                                        "damaged. It was set aside as %Path%."
                                      : "The break points kept with your lists could not be read: their file "
                                        "%Path% is damaged."),
        "%Path%", setAside ? aside : file);
}

std::string TListBreakPoints::Set(int32_t line, bool on)
{
    if (line < 0 || line > TStoredBreakPoints::kMaxLineNum) return {};
    // Inserting a line already set, or erasing one not set, changes nothing, so nothing is stored.
    if (on ? !mLines.insert(line).second : mLines.erase(line) == 0) return {};
    // A modified list no longer matches its file, so its lines wait for the save that
    // ListStateChanged sees.
    return !mList.Path.empty() && !mList.Modified ? Store() : std::string();
}

std::string TListBreakPoints::ListStateChanged(const TListState& state)
{
    const TListState before = mList;
    const bool known = mKnown;
    mList = state;
    mKnown = true;
    // The first report, or a new Serial, means a different list: every per-list record is dropped
    // and the lines kept for its path are loaded.
    if (!known || state.Serial != before.Serial) {
        mLines.clear();
        mRenumberings.clear();
        mRenumbered = 0;
        mText.reset();  // the old list's lines say nothing of the new one's
        if (state.Path.empty()) return {};
        TStoredBreakPoints stored;
        const std::string alert = read_stored_break_points(mStoreFile, &stored);
        for (const int32_t line : stored.LinesOf(state.Path)) mLines.insert(line);
        return alert;
    }
    // Saved: to its own file, or to another by Save As.
    const bool saved = !state.Modified && (before.Modified || state.Path != before.Path);
    return saved && !state.Path.empty() ? Store() : std::string();
}

void TListBreakPoints::Renumbered(std::string_view before, std::string_view after)
{
    // A renumbering after undone ones takes their place, as in the editor's undo.
    mRenumberings.resize(mRenumbered);
    mRenumberings.push_back({std::string(before), std::string(after), line_number_moves(before, after)});
    mRenumbered = mRenumberings.size();
    MoveLines(mRenumberings.back().Moves);
    mText = std::string(after);
}

void TListBreakPoints::TextChanged(std::string_view text)
{
    mText = std::string(text);
    // Undone: back to the text a renumbering started from.
    for (size_t undone = mRenumbered; undone > 0; --undone) {
        if (mRenumberings[undone - 1].Before != text) continue;
        while (mRenumbered >= undone) {
            std::map<int32_t, int32_t> back;
            for (const auto& [from, to] : mRenumberings[mRenumbered - 1].Moves) back[to] = from;
            MoveLines(back);
            --mRenumbered;
        }
        return;
    }
    // Redone: the text a renumbering gave.
    for (size_t redone = mRenumbered; redone < mRenumberings.size(); ++redone) {
        if (mRenumberings[redone].After != text) continue;
        while (mRenumbered <= redone) MoveLines(mRenumberings[mRenumbered++].Moves);
        return;
    }
}

void TListBreakPoints::MoveLines(const std::map<int32_t, int32_t>& moves)
{
    std::set<int32_t> moved;
    // A line missing from `moves` is dropped, so an empty map clears every break point.
    for (const int32_t line : mLines)
        if (const auto to = moves.find(line); to != moves.end()) moved.insert(to->second);
    mLines = std::move(moved);
}

std::string TListBreakPoints::Store()
{
    if (mStoreFile.empty()) return {};
    // The lines the list has: a break point of a line deleted stays shown (an undo
    // brings the line back), but the file has no such line.
    std::vector<int32_t> kept;
    for (const int32_t line : mLines)
        if (!mText || has_line_number(*mText, line)) kept.push_back(line);
    TStoredBreakPoints stored;
    std::string alert = read_stored_break_points(mStoreFile, &stored);
    // A list that never had a break point leaves the file as it is, or unmade.
    if (kept.empty() && stored.LinesOf(mList.Path).empty()) return alert;
    stored.Keep(mList.Path, std::move(kept));
    if (stored.Save(mStoreFile) != 0) {
        if (!alert.empty()) alert += "\n";
        alert += platform::replace_placeholder(
            platform::get_string("The break points of this list could not be kept: %Path% could not be written."),
            "%Path%", mStoreFile);
    }
    return alert;
}

std::map<int32_t, int32_t> line_number_moves(std::string_view before, std::string_view after)
{
    const std::vector<std::string_view> old = lines_of(before);
    const std::vector<std::string_view> now = lines_of(after);
    std::map<int32_t, int32_t> moves;
    // Texts with different line counts give an empty map.
    if (old.size() != now.size()) return moves;
    for (size_t i = 0; i < old.size(); ++i) {
        const std::optional<int32_t> from = leading_line_number(old[i]);
        const std::optional<int32_t> to = leading_line_number(now[i]);
        if (from && to) moves[*from] = *to;
    }
    return moves;
}
