/*
 * Reads an open request message: its file path from "refs", the action its flags and held keys ask
 * for, and the encoding it names. It also turns a run request into a load request that carries the
 * run request, without its file name, as its next message.
 */
#include "session/OpenRequest.h"

#include "foundation/Common.h"
#include "platform/Modifiers.h"

namespace {

// A flag counts only when the field is found and true; a missing field reads as false.
bool flag(const platform::Message& request, const char* name)
{
    bool value = false;
    return request.FindBool(name, &value) == platform::kOk && value;
}

}  // namespace

std::string open_request_path(const platform::Message& request)
{
    platform::EntryRef ref;
    if (request.FindRef("refs", &ref) != platform::kOk) return {};
    return ref.path;
}

TOpenAction choose_open_action(const platform::Message& request)
{
    // A request with no path does nothing, whatever its flags.
    if (open_request_path(request).empty()) return TOpenAction::Ignore;
    int32_t held = 0;
    request.FindInt32(platform::kModifiersField, &held);
    // A recent list chosen by its own shortcut (Ctrl+Shift+digit) holds Ctrl too: with
    // Shift held the keys are the shortcut's, not the request to delete the entry.
    const auto keys = static_cast<uint32_t>(held);
    const bool control = (keys & platform::kCommandKey) != 0 && (keys & platform::kShiftKey) == 0;
    // The checks run in order, so Ctrl on a recent list wins over Add, and Add wins over Merge.
    if (control && flag(request, kFromRecentListsField)) return TOpenAction::AskRemoveRecent;
    if (flag(request, "Add")) return TOpenAction::Insert;
    if (flag(request, "Merge")) return TOpenAction::Merge;
    return TOpenAction::Open;
}

int32_t open_request_encoding(const platform::Message& request, int32_t defaultEncoding)
{
    int32_t encoding = defaultEncoding;
    request.FindInt32("Encoding", &encoding);
    return encoding;
}

platform::Message make_run_load_request(const platform::Message& runRequest, const platform::Handler* target)
{
    platform::Message load(platform::fourcc("_RRC"));
    std::string fileName;
    runRequest.FindString("FileName", &fileName);
    load.AddRef("refs", platform::EntryRef{fileName});
    if (flag(runRequest, "Merge")) load.AddBool("Merge", true);
    platform::Message rerun(runRequest);
    rerun.RemoveName("FileName");
    add_next_msg(&load, rerun, target);
    return load;
}
