#include "session/RecentLists.h"

#include <filesystem>

#include "foundation/Common.h"
#include "foundation/TAVRENUtils.h"
#include "platform/Message.h"
#include "session/OpenRequest.h"

TRecentLists::TRecentLists(std::string settingsFile) : mSettingsFile(std::move(settingsFile))
{
    mList.SetShowSC(true);
    mList.SetTgtBase(0);
    mList.SetTriggerBase(0);
    mList.SetMaxMRUF(10);
    platform::Message request(platform::fourcc("_RRC"));
    request.AddBool(kFromRecentListsField, true);
    mList.SetMessage(request);
    if (!mSettingsFile.empty() && mList.Load(mSettingsFile) != 0) mList.ClearMRUF();
}

namespace {

// The two names reach one file: a link, or another case on a file system that ignores
// case. Names of files that are not there are never the same.
bool same_file(const std::string& a, const std::string& b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

}  // namespace

void TRecentLists::Add(const std::string& path)
{
    // One file is one entry, under the name it was reached by last.
    for (int32_t i = mList.CountMRUFs() - 1; i >= 0; --i) {
        const std::string listed = mList.MRUFAt(i);
        if (listed != path && same_file(listed, path)) mList.RemoveMRUF(i);
    }
    mList.AddMRUF(path);
    Save();
}

void TRecentLists::Remove(const std::string& path)
{
    mList.RemoveMRUF(path);
    Save();
}

void TRecentLists::ClearAll()
{
    mList.ClearMRUF();
    Save();
}

void TRecentLists::Save() const
{
    // A file that cannot be written is not reported; the menu keeps the entries.
    if (!mSettingsFile.empty()) mList.Save(mSettingsFile);
}

std::string recent_lists_file()
{
    std::string entry;
    if (get_settings_entry(kSettingsFolder, "KivoBASIC_MRUF.arc", &entry) != 0) return {};
    return entry;
}
