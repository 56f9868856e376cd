// Under the old-listings setting a run started from the editor hands the machine every
// line the user did not touch with the codes its list file holds, wherever the line
// now stands, and a line the user typed or edited with the codes a save would write
// for it, whatever the look-alike preference shows. Each list is opened as the editor
// opens it, edited, and run through the editor's hand-off; the bytes its PRINT #
// writes are the check.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "document/ListDocument.h"
#include "document/ListQuestions.h"
#include "document/ListText.h"
#include "foundation/AlertSink.h"
#include "foundation/Common.h"
#include "listformat/ListEncoding.h"
#include "machine/devices/BasicRsrc.h"
#include "session/ListCodesForRun.h"
#include "session/RunHandOff.h"
#include "session/RunSession.h"
#include "tests/HexBytes.h"
#include "tests/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr auto LIST_RUN_LIMIT = std::chrono::seconds(20);
constexpr int32_t DOS_MODE = 3;

#define ESC "\x1B"

struct TCase {
    const char* name;
    int32_t encoding;
    const char* bytes;     // the list file
    const char* typed;     // a line the user types above the others, or nullptr
    const char* editedAt;  // the user appends ;"A" to the line that begins so, or nullptr
    const char* printed;   // what the run writes to OUT.TXT
};

// clang-format off
const TCase CASES[] = {
    {"Shift-JIS: each code of a character held in two codes, and lone bytes", LIST_ENCODING_SHIFT_JIS,
     "10 OPEN \"OUT.TXT\" FOR OUTPUT AS #1\r\n20 PRINT #1,\"\xED\x40\"\r\n30 PRINT #1,\"\xFA\x5C\"\r\n"
     "40 PRINT #1,\"\x87\x54\"\r\n50 PRINT #1,\"\xFA\x4A\"\r\n60 PRINT #1,ASC(\"\x80\");ASC(\"\xFD\")\r\n70 CLOSE\r\n",
     nullptr, nullptr,
     "\xED\x40\r\n\xFA\x5C\r\n\x87\x54\r\n\xFA\x4A\r\n 128  253 \r\n"},
    {"Shift-JIS: a typed line moves the untouched ones, an edited line keeps its codes", LIST_ENCODING_SHIFT_JIS,
     "10 OPEN \"OUT.TXT\" FOR OUTPUT AS #1\r\n20 PRINT #1,\"\xED\x40\"\r\n30 PRINT #1,\"\xFA\x5C\"\r\n"
     "40 PRINT #1,\"\x87\x54\"\r\n50 PRINT #1,\"\xFA\x4A\"\r\n60 PRINT #1,ASC(\"\x80\");ASC(\"\xFD\")\r\n70 CLOSE\r\n",
     "15 PRINT #1,\"漢\"", "20 ",
     "\x8A\xBF\r\n\xED\x40" "A\r\n\xFA\x5C\r\n\x87\x54\r\n\xFA\x4A\r\n 128  253 \r\n"},
    {"Shift-JIS: one code of each of two characters, ED 40 and FA 4A", LIST_ENCODING_SHIFT_JIS,
     "10 OPEN \"OUT.TXT\" FOR OUTPUT AS #1\r\n20 PRINT #1,\"\xED\x40\xFA\x4A\"\r\n30 CLOSE\r\n",
     nullptr, nullptr,
     "\xED\x40\xFA\x4A\r\n"},
    {"Shift-JIS: one code of each of two characters, FA 5C and 87 54", LIST_ENCODING_SHIFT_JIS,
     "10 OPEN \"OUT.TXT\" FOR OUTPUT AS #1\r\n20 PRINT #1,\"\xFA\x5C\x87\x54\"\r\n30 CLOSE\r\n",
     nullptr, nullptr,
     "\xFA\x5C\x87\x54\r\n"},
    {"JIS: rows 13 and 89 and a one-byte graphic", LIST_ENCODING_JIS,
     "10 OPEN \"OUT.TXT\" FOR OUTPUT AS #1\r\n20 PRINT #1,\"" ESC "$B\x79\x21" ESC "(B\"\r\n"
     "30 PRINT #1,\"" ESC "$B\x2D\x35" ESC "(B\"\r\n40 PRINT #1,\"\x87\";ASC(\"\x87\")\r\n50 CLOSE\r\n",
     nullptr, nullptr,
     "\xED\x40\r\n\x87\x54\r\n\x87 135 \r\n"},
    {"JIS: a typed line moves the untouched ones, an edited line keeps its codes", LIST_ENCODING_JIS,
     "10 OPEN \"OUT.TXT\" FOR OUTPUT AS #1\r\n20 PRINT #1,\"" ESC "$B\x79\x21" ESC "(B\"\r\n"
     "30 PRINT #1,\"" ESC "$B\x2D\x35" ESC "(B\"\r\n40 PRINT #1,\"\x87\";ASC(\"\x87\")\r\n50 CLOSE\r\n",
     "5 ' typed", "20 ",
     "\xED\x40" "A\r\n\x87\x54\r\n\x87 135 \r\n"},
};
// clang-format on

class Host : public TRunHandOffHost {
public:
    void SaveAutoBackup() override {}
    void SetStatBarStr(const std::string&) override {}
    void ShowAlert(const std::string& text, bool) override { alerts += text + "\n"; }
    void ShowErrorLine(int32_t) override {}
    void BringDebugWindowForward() override {}
    void BringRunWindowForward() override {}
    bool RunWindowShown() const override { return true; }
    void LoadRequestedList(const std::string&, bool, const TRunRequest&, TRunSerial) override {}
    void AwaitEnding() override {}
    std::string alerts;
};

std::string file_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The editor's text with the case's typing and edit.
std::string edited(std::string text, const TCase& c)
{
    if (c.editedAt != nullptr) {
        const std::size_t line = text.find(c.editedAt);
        const std::size_t end = text.find('\n', line);
        if (line == std::string::npos || end == std::string::npos) return {};
        text.insert(end, ";\"A\"");
    }
    if (c.typed != nullptr) text = std::string(c.typed) + "\n" + text;
    return text;
}

TEST(ListCodesForRun, TheEditorsRunHandsTheMachineTheListsOwnCodes)
{
    const bool convertBefore = gPrefs.ConvertPC98Chars.load();
    for (const TCase& c : CASES) {
        for (const bool convertPc98 : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (convertPc98 ? ", look-alikes shown" : ""));
            gPrefs.ConvertPC98Chars = convertPc98;
            TTempFolder drive("kivo-list-codes-for-run");
            const fs::path list = drive.Path() / "CODES.BAS";
            std::ofstream(list, std::ios::binary) << c.bytes;
            TPlainListText editor;
            TScriptedListAsker asker;
            TListDocument document(editor, asker);
            std::string note;
            ASSERT_TRUE(document.OpenList(list.string(), c.encoding, &note));
            const std::string text = edited(editor.Text(), c);
            ASSERT_FALSE(text.empty()) << "no line begins with " << c.editedAt;

            TDeviceHost devices;
            TRecordingAlertSink alerts;
            TRunSessionSettings settings;
            settings.OldListings = true;
            settings.CompatModePref = DOS_MODE;
            TRunSession session(devices, &alerts, settings);
            std::string error;
            ASSERT_TRUE(session.Start(error)) << error;
            ASSERT_TRUE(session.Rsrc().DrvFolders.Set(0, drive.Path().string()));
            Host host;
            TRunHandOff handOff(&session, host, nullptr);
            ASSERT_EQ(handOff.RunBasic({}, list_codes_for_run(text, document.Origin())), TRunOutcome::Started)
                << host.alerts << alerts.Last();
            EXPECT_FALSE(session.WaitForRun(std::chrono::steady_clock::now() + LIST_RUN_LIMIT).TimedOut);
            handOff.QuitBasic();
            const std::string printed = file_bytes(drive.Path() / "OUT.TXT");
            EXPECT_EQ(printed, c.printed)
                << hex_bytes(printed) << "\nexpected " << hex_bytes(c.printed) << host.alerts << alerts.Last();
        }
    }
    gPrefs.ConvertPC98Chars = convertBefore;
}

}  // namespace
