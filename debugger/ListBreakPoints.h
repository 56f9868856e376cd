#pragma once
// The break points of the list in the editor, by BASIC line number, kept with the
// list's file from one session to the next (TStoredBreakPoints in a settings file).
//
// The kept break points of a file are those of the file as saved: they are written
// when the list is saved (Save As carries them to the new file) and when the user
// sets or clears one while the list holds what its file holds. A list opened gets the
// break points kept for its file; a new or restored list has none. Renumbering moves
// each break point with its line; one whose line is gone goes with it.
//
// Every write reads the settings file afresh first, so that another instance's lists
// stay. A damaged settings file is set aside (its name with ".damaged" added) rather
// than overwritten, and the operation that met it says so in its result; an empty
// result means all went well.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The editor's list as the break points need it.
struct TListState {
    uint64_t Serial = 0;  // changes when another list takes the editor
    std::string Path;     // the list's file; empty for a new or restored list
    bool Modified = false;
};

class TListBreakPoints {
public:
    // `storeFile`: the settings file; empty keeps nothing between sessions.
    explicit TListBreakPoints(std::string storeFile) : mStoreFile(std::move(storeFile)) {}

    const std::set<int32_t>& Lines() const { return mLines; }
    bool Contains(int32_t line) const { return mLines.count(line) != 0; }

    // The user set (`on`) or cleared the break point of `line`.
    std::string Set(int32_t line, bool on);
    // The editor's list changed its identity, file or modified mark.
    std::string ListStateChanged(const TListState& state);
    // The editor renumbered its list from `before` to `after`.
    void Renumbered(std::string_view before, std::string_view after);
    // The editor's list is `text` now: a text that a renumbering started from or gave
    // puts the break points where they were with that text.
    void TextChanged(std::string_view text);

private:
    // A renumbering the list went through: its texts, and each line's new number.
    struct TRenumbering {
        std::string Before;
        std::string After;
        std::map<int32_t, int32_t> Moves;
    };
    std::string Store();
    void MoveLines(const std::map<int32_t, int32_t>& moves);

    std::string mStoreFile;
    std::set<int32_t> mLines;
    TListState mList;
    bool mKnown = false;  // false until the editor first tells its list
    // The list's text, once the editor has told it: a store keeps only its lines.
    std::optional<std::string> mText;
    // The renumberings of this list; the first mRenumbered of them are in its text.
    std::vector<TRenumbering> mRenumberings;
    size_t mRenumbered = 0;
};

// Each line number of `before` with the number its line has in `after`, line by line,
// for a renumbering (which keeps the lines and their order); nothing when the texts do
// not have the same count of lines.
std::map<int32_t, int32_t> line_number_moves(std::string_view before, std::string_view after);

// Reads the settings file of the kept break points into `stored`: an empty result
// when it was read or is missing; else it was damaged, is set aside, and the result is
// the alert that says so.
class TStoredBreakPoints;
std::string read_stored_break_points(const std::string& file, TStoredBreakPoints* stored);
