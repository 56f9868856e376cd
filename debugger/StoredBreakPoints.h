#pragma once
// The break points kept with list files from one session to the next: for each file
// (by its path) the BASIC lines that carry a break point, the file written last first.
// At most kMaxLists files are kept; the oldest go beyond that.
//
// The settings file is read from disk, so it is outside data: a file that is not one
// whole flattened message, or whose content breaks a rule below (a path that is empty,
// relative or given twice, a list of lines that is not ascending or lies outside the
// BASIC line numbers, more lists than are kept), is refused whole and nothing changes.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Archivable.h"

class TStoredBreakPoints : public TArchivable {
public:
    static constexpr size_t kMaxLists = 200;
    static constexpr int32_t kMaxLineNum = 65529;

    // The lines of `path`, ascending; none for a file not kept.
    std::vector<int32_t> LinesOf(const std::string& path) const;
    // Keeps `lines` (ascending, each a BASIC line number) for `path`, in front of the
    // others; no lines drop the path.
    void Keep(const std::string& path, std::vector<int32_t> lines);
    size_t CountLists() const { return mLists.size(); }

    platform::status_t Archive(platform::Message* into, bool deep) const override;
    // 0 and the lists of `archive`; -1 for a refused archive, which changes nothing.
    int32_t Unarchive(const platform::Message& archive) override;

private:
    std::vector<std::pair<std::string, std::vector<int32_t>>> mLists;
};
