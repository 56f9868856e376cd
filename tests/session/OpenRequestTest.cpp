// What an open request becomes: which action, which encoding, and the load request
// a run request naming a file turns into.

#include <gtest/gtest.h>

#include <string>

#include "platform/Modifiers.h"
#include "session/OpenRequest.h"

namespace {

// In add and merge, -1 leaves the field out; any other value adds it as a bool. A held value of 0
// adds no modifiers field, and withRef adds one ref to a fixed path.
platform::Message open_request(bool withRef, int add, int merge, bool fromRecent = false, uint32_t held = 0)
{
    platform::Message request(platform::fourcc("_RRC"));
    if (held != 0) request.AddInt32(platform::kModifiersField, static_cast<int32_t>(held));
    if (withRef) request.AddRef("refs", platform::EntryRef{"/lists/a.bas"});
    if (fromRecent) request.AddBool(kFromRecentListsField, true);
    if (add >= 0) request.AddBool("Add", add != 0);
    if (merge >= 0) request.AddBool("Merge", merge != 0);
    return request;
}

// The action comes from the request alone: the keys it carries were held at its click.
TEST(OpenRequest, ChoosesTheAction)
{
    using platform::kCommandKey;
    using platform::kControlKey;
    using platform::kShiftKey;
    struct Case {
        const char* what;
        bool withRef;
        int add;          // -1 absent, 0 false, 1 true
        int merge;        // the same
        bool fromRecent;  // marked as an item of the recent-lists menu
        uint32_t held;    // the modifiers the request carries
        TOpenAction action;
    };
    // A request with no refs gives Ignore whatever else it carries. An Add set to true takes
    // precedence over Merge. The command key alone gives AskRemoveRecent only on a request marked
    // as recent, and adding Shift turns it back into Open.
    const Case cases[] = {
        {"no refs", false, 1, 1, true, kCommandKey, TOpenAction::Ignore},
        {"a plain request opens", true, -1, -1, false, 0, TOpenAction::Open},
        {"a recent list opens", true, -1, -1, true, 0, TOpenAction::Open},
        {"Add false and Merge false open", true, 0, 0, false, 0, TOpenAction::Open},
        {"Add inserts", true, 1, -1, false, 0, TOpenAction::Insert},
        {"Add wins over Merge", true, 1, 1, false, 0, TOpenAction::Insert},
        {"Merge merges", true, 0, 1, false, 0, TOpenAction::Merge},
        {"Alt carried by a request is no insert", true, -1, -1, false, kControlKey, TOpenAction::Open},
        {"Alt carried by a merge is no insert", true, -1, 1, false, kControlKey, TOpenAction::Merge},
        {"Ctrl on a recent list asks to remove it", true, -1, -1, true, kCommandKey, TOpenAction::AskRemoveRecent},
        {"Ctrl+Shift, a recent list's shortcut, opens", true, -1, -1, true, kCommandKey | kShiftKey, TOpenAction::Open},
        {"Ctrl on the open panel's request opens", true, -1, -1, false, kCommandKey, TOpenAction::Open},
        {"Ctrl on the open panel's insert inserts", true, 1, -1, false, kCommandKey, TOpenAction::Insert},
    };
    for (const Case& c : cases)
        EXPECT_EQ(choose_open_action(open_request(c.withRef, c.add, c.merge, c.fromRecent, c.held)), c.action)
            << c.what;
}

// With no "Encoding" field the result is the default that was passed in; once the field is added,
// its value wins over any default.
TEST(OpenRequest, TheDefaultEncodingIsTheOneWhenHandled)
{
    platform::Message request = open_request(true, -1, -1);
    EXPECT_EQ(open_request_encoding(request, 3), 3);
    EXPECT_EQ(open_request_encoding(request, 4), 4);
    request.AddInt32("Encoding", 2);
    EXPECT_EQ(open_request_encoding(request, 4), 2);
    EXPECT_EQ(open_request_path(request), "/lists/a.bas");
}

TEST(OpenRequest, ARunRequestNamingAFileBecomesALoadWithTheRunAsContinuation)
{
    // A run naming a file becomes a "_RRC" load of that path. Its Merge flag becomes the Merge
    // action, and the run comes back nested as "NextMsg", keeping its LineNum.
    for (const bool merge : {false, true}) {
        platform::Message run(platform::fourcc("vmrr"));
        run.AddString("FileName", "/drive/SUB.BAS");
        run.AddInt32("LineNum", 500);
        if (merge) run.AddBool("Merge", true);

        const platform::Message load = make_run_load_request(run, nullptr);
        EXPECT_EQ(load.what, platform::fourcc("_RRC"));
        EXPECT_EQ(open_request_path(load), "/drive/SUB.BAS");
        EXPECT_EQ(choose_open_action(load), merge ? TOpenAction::Merge : TOpenAction::Open);
        platform::Message next;
        ASSERT_EQ(load.FindMessage("NextMsg", &next), platform::kOk);
        EXPECT_EQ(next.what, platform::fourcc("vmrr"));
        // The run comes back without the file, so it does not load again.
        EXPECT_FALSE(next.HasField("FileName"));
        int32_t line = 0;
        EXPECT_EQ(next.FindInt32("LineNum", &line), platform::kOk);
        EXPECT_EQ(line, 500);
    }
}

}  // namespace
