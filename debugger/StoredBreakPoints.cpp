/*
 * Holds each list file's break point lines, newest first, and turns them into a message and back.
 * Archive writes one Path string and one Lines message per list at matching indices. Unarchive
 * checks every rule on a copy and replaces mLists only when all of them pass.
 */
#include "debugger/StoredBreakPoints.h"

#include <algorithm>

namespace {

constexpr const char* PATH_FIELD = "Path";
constexpr const char* LINES_FIELD = "Lines";
constexpr const char* LINE_FIELD = "LineNum";

bool valid_lines(const std::vector<int32_t>& lines)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] < 0 || lines[i] > TStoredBreakPoints::kMaxLineNum) return false;
        // Each line must exceed the one before it, so a duplicate fails as well as descending
        // order.
        if (i > 0 && lines[i] <= lines[i - 1]) return false;
    }
    return true;
}

}  // namespace

std::vector<int32_t> TStoredBreakPoints::LinesOf(const std::string& path) const
{
    for (const auto& [kept, lines] : mLists)
        if (kept == path) return lines;
    return {};
}

void TStoredBreakPoints::Keep(const std::string& path, std::vector<int32_t> lines)
{
    // Removes the path's earlier entry before inserting at the front, so each path appears once;
    // beyond kMaxLists the oldest entries, at the back, are cut.
    std::erase_if(mLists, [&](const auto& list) { return list.first == path; });
    if (path.empty() || lines.empty()) return;
    mLists.insert(mLists.begin(), {path, std::move(lines)});
    if (mLists.size() > kMaxLists) mLists.resize(kMaxLists);
}

platform::status_t TStoredBreakPoints::Archive(platform::Message* into, bool deep) const
{
    platform::status_t status = TArchivable::Archive(into, deep);
    for (const auto& [path, lines] : mLists) {
        platform::Message list;
        for (const int32_t line : lines) status |= list.AddInt32(LINE_FIELD, line);
        status |= into->AddString(PATH_FIELD, path);
        status |= into->AddMessage(LINES_FIELD, list);
    }
    return status;
}

int32_t TStoredBreakPoints::Unarchive(const platform::Message& archive)
{
    uint32_t type = 0;
    int32_t paths = 0;
    int32_t lists = 0;
    if (archive.GetInfo(PATH_FIELD, &type, &paths) != platform::kOk) paths = 0;
    if (archive.GetInfo(LINES_FIELD, &type, &lists) != platform::kOk) lists = 0;
    // The i-th Path pairs with the i-th Lines message, so the counts must match. A missing field
    // counts as zero, so an archive with neither field reads as no lists.
    if (paths != lists || static_cast<size_t>(paths) > kMaxLists) return -1;

    decltype(mLists) read;
    for (int32_t i = 0; i < paths; ++i) {
        std::string path;
        platform::Message list;
        if (archive.FindString(PATH_FIELD, i, &path) != platform::kOk ||
            archive.FindMessage(LINES_FIELD, i, &list) != platform::kOk)
            return -1;
        if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos) return -1;
        if (std::any_of(read.begin(), read.end(), [&](const auto& kept) { return kept.first == path; })) return -1;
        std::vector<int32_t> lines;
        int32_t line = 0;
        // Reads LineNum values until the first index that fails; an empty list is refused, as Keep
        // never stores one.
        for (int32_t k = 0; list.FindInt32(LINE_FIELD, k, &line) == platform::kOk; ++k) lines.push_back(line);
        if (lines.empty() || !valid_lines(lines)) return -1;
        read.emplace_back(std::move(path), std::move(lines));
    }
    mLists = std::move(read);
    return 0;
}
