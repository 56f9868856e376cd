/*
 * Tests how the preferences and exit-state records are saved to and loaded from their files under
 * the fixture's settings folder. Each record archives into a Message, which is written as a file,
 * and unarchives from one read back. The tests cover defaults when no file exists, the key names
 * and their order, round trips, and stored values that are refused or kept in range. The per-key
 * checks are built from the key lists in SettingsKeys.h, so each key is tested against every other
 * field. The last tests cover process-wide state: the kana table, header constants, and finding
 * the executable through links and PATH.
 */
#include "foundation/Common.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <utility>

#include "SettingsTestSupport.h"
#include "foundation/SettingsKeys.h"

using platform::Message;
using platform::Rect;

namespace {

// Gives the paths of the two files the records write and read, under the folder the fixture
// provides, so tests can read or plant a file directly.
class SettingsRecords : public SettingsDirFixture {
protected:
    std::filesystem::path PrefsFile() const { return SettingsFile("KivoBASIC", "KivoBASIC_Prefs.arc"); }
    std::filesystem::path ExitFile() const { return SettingsFile("KivoBASIC", "KivoBASIC_ExitStates.arc"); }
};

// Every field of the preferences set away from its default.
TPrefs changed_prefs()
{
    // Each value differs from its default in the test below, so a field that is not written or
    // read back shows up as a default. The wide-character font name and printer folder test
    // multibyte text. The empty middle MIDI output tests that an empty entry keeps its place in
    // the list.
    TPrefs p;
    p.BreakAtStart = false;
    p.AutoSaveBeforeRun = false;
    p.AutoSaveRegularly = false;
    p.ConvertPC98Chars = false;
    p.ShowSplash = false;
    p.UseSpeedControl = true;
    p.WordWrap = true;
    p.SetDebugFontFamily("Debug Font");
    p.SetMainFontFamily("ＭＳ ゴシック");
    p.SetRunFontFamily("Run Font");
    p.AutoSaveInterval = 99;
    p.DefaultEncoding = 4;
    p.CompatMode = 3;
    p.SoundVolume = 200;
    p.DebugFontSize = 5.5f;
    p.MainFontSize = 50.0f;
    p.RunFontSize = 16.0f;
    p.MidiDelay = 3000000;
    p.SpeedControlInterval = 100;
    p.OldListings = true;
    p.SetPrinterFolder("/home/user/印刷");
    p.SetMidiOutputs({"Synth A", "", "Synth C"});
    return p;
}

// Compares field by field rather than whole records, so a failure names the field that differs. It
// also covers MidiOutputs, which is stored under "CoMO" and is not in the 21-key list.
void expect_same(const TPrefs& a, const TPrefs& b)
{
    EXPECT_EQ(a.BreakAtStart, b.BreakAtStart);
    EXPECT_EQ(a.AutoSaveBeforeRun, b.AutoSaveBeforeRun);
    EXPECT_EQ(a.AutoSaveRegularly, b.AutoSaveRegularly);
    EXPECT_EQ(a.ConvertPC98Chars, b.ConvertPC98Chars);
    EXPECT_EQ(a.ShowSplash, b.ShowSplash);
    EXPECT_EQ(a.UseSpeedControl, b.UseSpeedControl);
    EXPECT_EQ(a.WordWrap, b.WordWrap);
    EXPECT_EQ(a.DebugFontFamily(), b.DebugFontFamily());
    EXPECT_EQ(a.MainFontFamily(), b.MainFontFamily());
    EXPECT_EQ(a.RunFontFamily(), b.RunFontFamily());
    EXPECT_EQ(a.AutoSaveInterval, b.AutoSaveInterval);
    EXPECT_EQ(a.DefaultEncoding, b.DefaultEncoding);
    EXPECT_EQ(a.CompatMode, b.CompatMode);
    EXPECT_EQ(a.SoundVolume, b.SoundVolume);
    EXPECT_EQ(a.DebugFontSize, b.DebugFontSize);
    EXPECT_EQ(a.MainFontSize, b.MainFontSize);
    EXPECT_EQ(a.RunFontSize, b.RunFontSize);
    EXPECT_EQ(a.MidiDelay, b.MidiDelay);
    EXPECT_EQ(a.SpeedControlInterval, b.SpeedControlInterval);
    EXPECT_EQ(a.OldListings, b.OldListings);
    EXPECT_EQ(a.PrinterFolder(), b.PrinterFolder());
    EXPECT_EQ(a.MidiOutputs(), b.MidiOutputs());
}

}  // namespace

TEST_F(SettingsRecords, WithoutFilesEveryFieldHasItsDefault)
{
    TPrefs prefs;
    TExitStates states;
    // No file is present, so each load reports -1 and every field keeps the value the constructor
    // gave it.
    EXPECT_EQ(prefs.LoadFromFile(), -1);
    EXPECT_EQ(states.LoadFromFile(), -1);

    EXPECT_TRUE(prefs.BreakAtStart && prefs.AutoSaveBeforeRun && prefs.AutoSaveRegularly && prefs.ConvertPC98Chars &&
                prefs.ShowSplash);
    EXPECT_FALSE(prefs.UseSpeedControl || prefs.WordWrap);
    EXPECT_EQ(prefs.DebugFontFamily(), "Zado Vereru");
    EXPECT_EQ(prefs.MainFontFamily(), "Zado Vereru");
    EXPECT_EQ(prefs.RunFontFamily(), "Zado Vereru");
    EXPECT_EQ(prefs.AutoSaveInterval, 5);
    EXPECT_EQ(prefs.DefaultEncoding, 0);
    EXPECT_EQ(prefs.CompatMode, 0);
    EXPECT_EQ(prefs.SoundVolume, 80);
    EXPECT_EQ(prefs.DebugFontSize, 11.0f);
    EXPECT_EQ(prefs.MainFontSize, 11.0f);
    EXPECT_EQ(prefs.RunFontSize, 14.0f);
    EXPECT_EQ(prefs.MidiDelay, 50000);
    EXPECT_EQ(prefs.SpeedControlInterval, 20000);
    EXPECT_FALSE(prefs.OldListings);
    // An empty printer folder stands for the default folder. The printer-folder test below keeps
    // an empty stored value as it is.
    EXPECT_EQ(prefs.PrinterFolder(), "") << "the default folder";
    EXPECT_TRUE(prefs.MidiOutputs().empty());

    EXPECT_FALSE(states.RepeatRun);
    EXPECT_TRUE(states.ShowMenuBar);
    EXPECT_FALSE(states.UseDebugger);
    EXPECT_EQ(states.Version, "");
    EXPECT_EQ(states.MainPanelFolder, "");
    EXPECT_EQ(states.RunPanelFolder, "");
    // The three default frames sit 20 apart for the run window, and the debug window starts to the
    // right. DebugWindowMoved stays false until the user moves it.
    EXPECT_EQ(states.MainWindowFrame, (Rect{5, 24, 500, 300}));
    EXPECT_EQ(states.RunWindowFrame, (Rect{25, 44, 520, 320}));
    EXPECT_EQ(states.DebugWindowFrame, (Rect{675, 44, 1170, 320}));
    EXPECT_FALSE(states.DebugWindowMoved) << "the application places the debug window";
}

TEST_F(SettingsRecords, APreferencesFileFromDefaultsHoldsExactlyTheTwentyOneKeysInOrder)
{
    // The default MIDI output list is empty, so "CoMO" is not written and exactly the 21 fixed
    // keys appear. Compare the round trip below, where a non-empty list adds "CoMO" ahead of them.
    ASSERT_EQ(TPrefs().SaveToFile(), 0);
    Message m = ReadMessage(PrefsFile());
    EXPECT_EQ(m.what, 0u);
    EXPECT_EQ(m.FieldNames(), (std::vector<std::string>{"BrkS", "ASBR", "ASvR", "Cv98", "SSls", "USpC", "WdWp",
                                                        "DWFF", "MWFF", "RWFF", "ASvI", "CmpM", "DEnc", "SVol",
                                                        "DWFS", "MWFS", "RWFS", "MDly", "SpCI", "OldL", "PrtF"}));
    struct Typed {
        const char* key;
        uint32_t type;
    };
    // Samples one key of each stored value type. A count of 1 means each key holds a single value,
    // not an array.
    const Typed types[] = {{"BrkS", platform::kBoolType},   {"MWFF", platform::kStringType},
                           {"PrtF", platform::kStringType}, {"SVol", platform::kInt32Type},
                           {"RWFS", platform::kFloatType},  {"MDly", platform::kInt64Type}};
    for (const Typed& t : types) {
        uint32_t type = 0;
        int32_t count = 0;
        ASSERT_EQ(m.GetInfo(t.key, &type, &count), platform::kOk) << t.key;
        EXPECT_EQ(type, t.type) << t.key;
        EXPECT_EQ(count, 1) << t.key;
    }
}

TEST_F(SettingsRecords, EveryPreferenceSurvivesARoundTrip)
{
    TPrefs saved = changed_prefs();
    ASSERT_EQ(saved.SaveToFile(), 0);
    Message m = ReadMessage(PrefsFile());
    // Only a non-empty MIDI list writes "CoMO", and it is archived before the 21 fixed keys.
    EXPECT_EQ(m.FieldNames().front(), "CoMO");  // the list comes first
    TPrefs loaded;
    EXPECT_EQ(loaded.LoadFromFile(), 0);
    expect_same(loaded, saved);
}

namespace {

// A row of a key list: its key and whether two records agree on its field.
template <typename Record>
struct KeyedField {
    // The pointer identifies the row. The comparison below matches rows by this address, not by
    // text.
    const char* key;
    // Filled by a captureless lambda, which converts to a plain function pointer.
    bool (*same)(const Record& a, const Record& b);
};

// Says how each kind in the key lists is read from a record. Family and Path fields go through
// accessor calls, and the rest are plain members.
#define FIELD_Bool(r, field) r.field
#define FIELD_Int32(r, field) r.field
#define FIELD_Int64(r, field) r.field
#define FIELD_Float(r, field) r.field
#define FIELD_Rect(r, field) r.field
#define FIELD_Family(r, field) r.field()
#define FIELD_Path(r, field) r.field()
#define FIELD_Folder(r, field) r.field
#define FIELD_Version(r, field) r.field
// Expands one row of a key list into a KeyedField whose lambda compares that one field of two
// records. The meaning argument is dropped.
#define KEYED_PREF(key, field, kind, meaning)                                                                          \
    {key, [](const TPrefs& a, const TPrefs& b) { return FIELD_##kind(a, field) == FIELD_##kind(b, field); }},
#define KEYED_STATE(key, field, kind, meaning)                                                                         \
    {key, [](const TExitStates& a, const TExitStates& b) { return FIELD_##kind(a, field) == FIELD_##kind(b, field); }},

// Built from the same lists the records use, so a key added there gets its per-key test without
// any change here.
const KeyedField<TPrefs> kPrefsFields[] = {KIVO_PREFS_KEYS(KEYED_PREF)};
const KeyedField<TExitStates> kExitStateFields[] = {KIVO_EXIT_STATE_KEYS(KEYED_STATE)};

// A file holding only `key` of `saved` loads into that field and no other.
template <typename Record, size_t N>
void expect_each_key_fills_its_own_field(const Record& saved, const KeyedField<Record> (&fields)[N])
{
    // Archives every field once. Each pass then copies this message and strips all names but one.
    Message all;
    ASSERT_EQ(saved.Archive(&all, true), platform::kOk);
    for (const auto& only : fields) {
        Message one = all;
        for (const std::string& name : all.FieldNames())
            if (name != only.key) one.RemoveName(name);
        ASSERT_TRUE(one.HasField(only.key)) << only.key;
        Record loaded;
        // A fresh record loads the one-key message, so any field other than the key's own should
        // still equal a default-built record.
        loaded.Unarchive(one);
        const Record defaults;
        for (const auto& field : fields) {
            // Compares pointers. Both loops walk the same array, so only the row under test
            // matches itself.
            if (field.key == only.key)
                EXPECT_TRUE(field.same(loaded, saved)) << only.key << " is not read back";
            else
                EXPECT_TRUE(field.same(loaded, defaults)) << only.key << " changes " << field.key;
        }
    }
}

}  // namespace

TEST_F(SettingsRecords, EachPreferenceKeyFillsItsOwnFieldAndNoOther)
{
    const TPrefs saved = changed_prefs();
    // Every field must differ from its default. Otherwise the per-key check could not tell a key
    // that loads nowhere from one that loads correctly.
    for (const auto& field : kPrefsFields) ASSERT_FALSE(field.same(saved, TPrefs())) << field.key << " left at default";
    expect_each_key_fills_its_own_field(saved, kPrefsFields);
}

TEST_F(SettingsRecords, EachExitStateKeyFillsItsOwnFieldAndNoOther)
{
    // Both folders are set so that MWPF and RWPF are written. With empty folders they are left
    // out, as a later test shows.
    TExitStates saved;
    saved.RepeatRun = true;
    saved.ShowMenuBar = false;
    saved.UseDebugger = true;
    saved.MainPanelFolder = "/home/user/basic";
    saved.RunPanelFolder = "/home/user/drive 1";
    saved.MainWindowFrame = Rect{1, 2, 3, 4};
    saved.RunWindowFrame = Rect{5, 6, 7, 8};
    saved.DebugWindowFrame = Rect{9, 10, 11, 12};
    saved.DebugWindowMoved = true;
    saved.RunWindowZoom = 3;
    saved.Version = gAppVer;  // what the file holds, whatever the record held
    for (const auto& field : kExitStateFields)
        ASSERT_FALSE(field.same(saved, TExitStates())) << field.key << " left at default";
    expect_each_key_fills_its_own_field(saved, kExitStateFields);
}

TEST_F(SettingsRecords, TheStoredKeysKeepTheirNames)
{
    // Files written by earlier versions are read by these names.
    std::vector<std::string> prefsKeys;
    // The names come from the key list in its own order, which is also the order written to the
    // file.
    for (const auto& field : kPrefsFields) prefsKeys.push_back(field.key);
    EXPECT_EQ(prefsKeys, (std::vector<std::string>{"BrkS", "ASBR", "ASvR", "Cv98", "SSls", "USpC", "WdWp",
                                                   "DWFF", "MWFF", "RWFF", "ASvI", "CmpM", "DEnc", "SVol",
                                                   "DWFS", "MWFS", "RWFS", "MDly", "SpCI", "OldL", "PrtF"}));
    EXPECT_STREQ(kMidiOutputsKey, "CoMO");

    TExitStates states;
    states.MainPanelFolder = "/a";
    states.RunPanelFolder = "/b";
    Message m;
    ASSERT_EQ(states.Archive(&m, true), platform::kOk);
    // With both folders non-empty, 11 names are written. The test with empty folders below gets 9,
    // without MWPF and RWPF.
    EXPECT_EQ(m.FieldNames(), (std::vector<std::string>{"RptR", "MBrS", "UDbg", "_Ver", "MWPF", "RWPF", "DWFr", "DWMv",
                                                        "_WFr", "RWFr", "RWZm"}));
}

TEST_F(SettingsRecords, AFileWithOnlySomeKeysFillsThoseAndReportsTheRest)
{
    Message m;
    m.AddInt32("SVol", 500);  // out of the dialog's range: taken as it is
    WriteMessage(PrefsFile(), m);
    TPrefs prefs;
    // Only SVol is present, so the load reports the missing keys with -1. SVol is still taken, and
    // every other field keeps its default.
    EXPECT_EQ(prefs.LoadFromFile(), -1);
    EXPECT_EQ(prefs.SoundVolume, 500);
    TPrefs defaults;
    defaults.SoundVolume = 500;
    expect_same(prefs, defaults);
}

TEST_F(SettingsRecords, TheAutomaticSavePeriodIsKeptWithinOneToNinetyNineMinutes)
{
    // A period of 0 from the file would make the automatic-save timer fire without pause.
    const std::pair<int32_t, int32_t> cases[] = {{0, 1}, {-5, 1}, {1, 1}, {36, 36}, {99, 99}, {100, 99}};
    for (const auto& [stored, used] : cases) {
        Message m;
        m.AddInt32("ASvI", stored);
        WriteMessage(PrefsFile(), m);
        TPrefs prefs;
        prefs.LoadFromFile();
        EXPECT_EQ(prefs.AutoSaveInterval, used) << stored;
    }
}

TEST_F(SettingsRecords, AKeyOfAnotherTypeKeepsItsDefault)
{
    // Each key holds a value of the wrong type, so none is taken: the volume stays 80,
    // BreakAtStart stays true and the folder stays empty.
    Message m;
    m.AddString("SVol", "loud");
    m.AddInt32("BrkS", 0);
    m.AddInt32("PrtF", 7);
    WriteMessage(PrefsFile(), m);
    TPrefs prefs;
    EXPECT_EQ(prefs.LoadFromFile(), -1);
    EXPECT_EQ(prefs.SoundVolume, 80);
    EXPECT_TRUE(prefs.BreakAtStart);
    EXPECT_EQ(prefs.PrinterFolder(), "");
}

TEST_F(SettingsRecords, APrinterFolderThatIsNeitherEmptyNorAbsoluteLeavesTheDefault)
{
    struct Case {
        std::string stored;
        std::string loaded;
        bool reported;  // the load says a key was not taken
    };
    // An absolute path is kept and an empty one stands for the default. A relative path, a path
    // starting with "~", or one with an embedded NUL byte is refused and reported.
    const Case cases[] = {
        {"/srv/printer out", "/srv/printer out", false},
        {"", "", false},
        {"printer", "", true},
        {"~/printer", "", true},
        {std::string("/a\0b", 4), "", true},
    };
    for (const Case& c : cases) {
        Message m;
        // The test starts from a complete default archive, so PrtF is the only key that can make
        // the load report -1. A missing key would otherwise report in every case.
        ASSERT_EQ(TPrefs().Archive(&m, true), platform::kOk);
        m.RemoveName("PrtF");
        m.AddString("PrtF", c.stored);
        WriteMessage(PrefsFile(), m);
        TPrefs prefs;
        EXPECT_EQ(prefs.LoadFromFile() != 0, c.reported) << c.stored;
        EXPECT_EQ(prefs.PrinterFolder(), c.loaded) << c.stored;
    }
}

TEST_F(SettingsRecords, ALongFontFamilyIsCutAtACharacterBoundary)
{
    std::string ascii(70, 'a');
    std::string kana;
    // The field holds at most 62 bytes. For example, 70 'a' become 62 and exactly 62 'b' stay
    // whole. Thirty 3-byte kana would be cut inside the 21st character, so they are cut at 60
    // bytes (20 characters).
    for (int i = 0; i < 30; ++i) kana += "ア";  // 3 bytes each: 62 would split the 21st
    Message m;
    m.AddString("DWFF", ascii);
    m.AddString("MWFF", kana);
    m.AddString("RWFF", std::string(62, 'b'));
    WriteMessage(PrefsFile(), m);
    TPrefs prefs;
    prefs.LoadFromFile();
    EXPECT_EQ(prefs.DebugFontFamily(), std::string(62, 'a'));
    EXPECT_EQ(prefs.MainFontFamily().size(), 60u);
    EXPECT_EQ(prefs.MainFontFamily(), kana.substr(0, 60));
    EXPECT_EQ(prefs.RunFontFamily(), std::string(62, 'b'));
    // The setter applies the same character-boundary cut as loading does.
    prefs.SetRunFontFamily(kana);
    EXPECT_EQ(prefs.RunFontFamily().size(), 60u);
}

TEST_F(SettingsRecords, ACopyOfThePreferencesIsIndependent)
{
    TPrefs original = changed_prefs();
    TPrefs copy(original);
    expect_same(copy, original);
    // Changing the original's list and volume after the copy must leave the copy's own values.
    // Assigning a default record must then reset every field of the copy.
    original.SetMidiOutputs({"Other"});
    original.SoundVolume = 1;
    EXPECT_EQ(copy.MidiOutputs(), (std::vector<std::string>{"Synth A", "", "Synth C"}));
    EXPECT_EQ(copy.SoundVolume, 200);
    copy = TPrefs();
    expect_same(copy, TPrefs());
}

TEST_F(SettingsRecords, ExitStatesWithoutFoldersOmitThemAndLoadReportsThem)
{
    TExitStates saved;
    saved.RepeatRun = true;
    saved.ShowMenuBar = false;
    saved.UseDebugger = true;
    saved.Version = "Ver 1.00";  // an older version: the running one is written
    saved.MainWindowFrame = Rect{1, 2, 3, 4};
    saved.RunWindowFrame = Rect{5, 6, 7, 8};
    saved.DebugWindowFrame = Rect{9, 10, 11, 12};
    // The folders are left empty, so they are not written, and the Version given here is replaced
    // by the running version.
    ASSERT_EQ(saved.SaveToFile(), 0);

    Message m = ReadMessage(ExitFile());
    EXPECT_EQ(m.FieldNames(),
              (std::vector<std::string>{"RptR", "MBrS", "UDbg", "_Ver", "DWFr", "DWMv", "_WFr", "RWFr", "RWZm"}));
    std::string version;
    EXPECT_EQ(m.FindString("_Ver", &version), platform::kOk);
    EXPECT_EQ(version, gAppVer);

    TExitStates loaded;
    // The Saved flags start false and become true only after a file with frames is loaded, which
    // lets the windows reopen where they were.
    EXPECT_FALSE(loaded.MainWindowFrameSaved);
    EXPECT_FALSE(loaded.RunWindowFrameSaved);
    EXPECT_FALSE(loaded.DebugWindowFrameSaved);
    // The folder keys are missing, so the load reports -1, yet every key that is present is still
    // taken.
    EXPECT_EQ(loaded.LoadFromFile(), -1);
    EXPECT_TRUE(loaded.MainWindowFrameSaved) << "the windows open where they were";
    EXPECT_TRUE(loaded.RunWindowFrameSaved);
    EXPECT_TRUE(loaded.DebugWindowFrameSaved);
    EXPECT_TRUE(loaded.RepeatRun);
    EXPECT_FALSE(loaded.ShowMenuBar);
    EXPECT_TRUE(loaded.UseDebugger);
    EXPECT_EQ(loaded.Version, gAppVer);
    EXPECT_EQ(loaded.MainPanelFolder, "");
    EXPECT_EQ(loaded.RunPanelFolder, "");
    EXPECT_EQ(loaded.MainWindowFrame, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(loaded.RunWindowFrame, (Rect{5, 6, 7, 8}));
    EXPECT_EQ(loaded.DebugWindowFrame, (Rect{9, 10, 11, 12}));
}

TEST_F(SettingsRecords, ExitStatesWithFoldersRoundTrip)
{
    TExitStates saved;
    saved.MainPanelFolder = "/home/user/basic";
    saved.RunPanelFolder = "/home/user/drive 1";
    ASSERT_EQ(saved.SaveToFile(), 0);
    TExitStates loaded;
    EXPECT_EQ(loaded.LoadFromFile(), 0);
    EXPECT_EQ(loaded.MainPanelFolder, "/home/user/basic");
    EXPECT_EQ(loaded.RunPanelFolder, "/home/user/drive 1");
}

TEST(ProcessState, SortedKanaTable)
{
    const std::vector<std::string>& table = gAppPrivacy.SortedKanaTable;
    // HALF_KANA_STR is 189 bytes, 63 slices of 3 bytes, and the table holds each slice once,
    // sorted so binary_search can find it. A full-width character is not among them.
    ASSERT_EQ(table.size(), 63u);
    EXPECT_EQ(table.front(), "｡");
    EXPECT_EQ(table.back(), "ﾟ");
    EXPECT_TRUE(std::is_sorted(table.begin(), table.end()));
    for (size_t at = 0; at < HALF_KANA_STR.size(); at += 3)
        EXPECT_TRUE(std::binary_search(table.begin(), table.end(), HALF_KANA_STR.substr(at, 3)));
    EXPECT_FALSE(std::binary_search(table.begin(), table.end(), std::string("ア")));
    EXPECT_FALSE(gAppPrivacy.Killed);
    EXPECT_FALSE(gAppPrivacy.Quitting);
}

TEST(ProcessState, HeaderConstants)
{
    EXPECT_EQ(HALF_KANA_STR.size(), 189u);
    EXPECT_EQ(DELIMLIST_5DELIMS, std::string("\x20\x3B\x2C\x0D\x0A"));
    EXPECT_EQ(DELIMLIST_CRLF, std::string("\x0D\x0A"));
    EXPECT_EQ(FUC_ELLIPSIS, "...");
}

TEST_F(SettingsRecords, ExecutablePathIsResolvedThroughLinks)
{
    std::filesystem::path folder = root / "apps" / "X";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "prog") << "binary";
    std::filesystem::create_symlink(folder / "prog", root / "link");

    TAppPrivacy privacy;
    // The path is a symlink, so the name and folder come from its target. The folder is canonical
    // and ends in "/".
    privacy.AnalyzeExePath((root / "link").c_str());
    std::string realFolder = std::filesystem::canonical(folder).string() + "/";
    EXPECT_EQ(privacy.ExeName(), "prog");
    EXPECT_EQ(privacy.ExePath(), realFolder);

    // A path that does not exist leaves both the name and the folder empty, replacing the earlier
    // result.
    privacy.AnalyzeExePath((root / "no/such/file").c_str());
    EXPECT_EQ(privacy.ExeName(), "");
    EXPECT_EQ(privacy.ExePath(), "");
}

// A program started by name alone (from a desktop's menu, or a shell) was found
// through PATH: its folder is the first one there that has it, links followed.
TEST_F(SettingsRecords, ExecutableStartedByNameIsFoundThroughPath)
{
    const std::filesystem::path empty = root / "bin-empty";
    const std::filesystem::path bin = root / "bin";
    const std::filesystem::path app = root / "libexec" / "app";
    std::filesystem::create_directories(empty);
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(app);
    std::ofstream(app / "prog") << "binary";
    // Only this copy of "prog" is made executable. The first PATH folder holds a plain-text
    // "prog", which the search must pass over before finding the link in bin.
    std::filesystem::permissions(app / "prog", std::filesystem::perms::owner_all);
    std::filesystem::create_symlink(app / "prog", bin / "prog");
    // Not executable: passed over.
    std::ofstream(empty / "prog") << "text";

    const char* saved = std::getenv("PATH");
    const std::string savedPath = saved ? saved : "";
    ::setenv("PATH", (empty.string() + ":" + bin.string()).c_str(), 1);
    // The results are copied out and PATH is restored before any expectation runs, so later tests
    // see the PATH they started with even if one fails.
    TAppPrivacy privacy;
    privacy.AnalyzeExePath("prog");
    const std::string foundName = privacy.ExeName();
    const std::string foundFolder = privacy.ExePath();
    privacy.AnalyzeExePath("no-such-program");
    ::setenv("PATH", savedPath.c_str(), 1);

    EXPECT_EQ(foundName, "prog");
    // The link in bin is followed to app, so the reported folder is app's canonical path, not bin.
    EXPECT_EQ(foundFolder, std::filesystem::canonical(app).string() + "/");
    EXPECT_EQ(privacy.ExeName(), "");
    EXPECT_EQ(privacy.ExePath(), "");
}
