#include "session/RequestedList.h"

#include <filesystem>

#include "document/ListFileReader.h"
#include "listfiles/ListMerge.h"
#include "session/RunListCodes.h"

TRequestedList load_requested_list(const std::string& path, bool merge, const std::string& list, int32_t encoding,
                                   bool convertPc98, const TListPrepLimits& limits, bool asCodes)
{
    TRequestedList result;
    TListFileRead read = asCodes ? read_list_codes_for_run(path, encoding, limits.Beside(list.size()))
                                 : read_list_file(path, encoding, convertPc98, limits.Beside(list.size()));
    if (!read.Loaded) {
        result.Alert = std::move(read.Alert);
        return result;
    }
    // Nobody can be asked here whether to take a program or a picture as a list anyway.
    if (!read.NotText.empty()) {
        result.Alert = not_text_reason(path, read.NotText);
        return result;
    }
    result.Loaded = true;
    result.Note = std::move(read.List.Note);
    if (merge) {
        // The list so far, its copy and the list merged into it, all at once.
        limits.Charge(2 * list.size() + 2 * read.List.Text.size());
        result.Text = list;
        append_merged_list(result.Text, read.List.Text);
    } else {
        result.Text = std::move(read.List.Text);
        result.Drive1Folder = std::filesystem::path(path).parent_path().string();
    }
    return result;
}
