// The run window's drive menus: folders set from the panel, the recent folders and the
// editor, Eject, the recent-folders file, the folder checks, and the access lamps.

#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>

#include "foundation/MRUF.h"
#include "foundation/TAVRENUtils.h"
#include "machine/devices/BasicRsrc.h"
#include "machine/music/MidiRecorder.h"
#include "tests/foundation/SettingsTestSupport.h"
#include "tests/ui/MenuText.h"
#include "tests/ui/runwindow/FakeRunMidiPorts.h"
#include "tests/ui/runwindow/RunWindowTesting.h"
#include "ui/runwindow/FDDLampStyle.h"
#include "ui/runwindow/RunWindow.h"

using namespace run_window_testing;
namespace fs = std::filesystem;

namespace {

// The first item of a drive menu when no folder is mapped. Open waits until both drives show it,
// so the menus are built before any test reads them.
const std::string kEmptyLabel = "(Empty)(C) ...";

// Drive indexes in messages start at 0. The alert test below expects drive 0 to be named "drive
// 1".
platform::Message drive_message(uint32_t what, int32_t drive)
{
    platform::Message message(what);
    message.AddInt32("DrvFolderIdx", drive);
    return message;
}

// The folder travels as an entry ref under "refs", added to the drive message.
platform::Message folder_message(uint32_t what, int32_t drive, const fs::path& folder)
{
    platform::Message message = drive_message(what, drive);
    message.AddRef("refs", platform::EntryRef{folder.string()});
    return message;
}

// The base fixture supplies a settings folder under root. The drive folders are made beside it.
class DriveMenus : public SettingsDirFixture {
protected:
    void SetUp() override
    {
        SettingsDirFixture::SetUp();
        folders = root / "folders";
        fs::create_directories(folders);
    }
    void TearDown() override
    {
        // Any program a test left running is stopped before the window is destroyed.
        if (window) window->RunView()->Session().KillBasic();
        window.reset();
        SettingsDirFixture::TearDown();
    }
    void Open()
    {
        window = std::make_unique<TRunWindow>(platform::Rect{20, 40, 300, 300}, &alerts,
                                              fake_run_midi_ports(roster, recorder));
        window->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Waiting for both empty labels ensures the window has finished building its menus.
        ASSERT_TRUE(wait_until([&] { return FolderItem(0) == kEmptyLabel && FolderItem(1) == kEmptyLabel; }));
    }
    fs::path Folder(const std::string& name)
    {
        const fs::path folder = folders / name;
        fs::create_directories(folder);
        return folder;
    }
    std::string FolderItem(int drive) const { return shown_menu_text(window->DriveMenu(drive)->actions().at(0)); }
    // The labels of a drive menu's recent folders.
    std::vector<std::string> RecentItems(int drive) const
    {
        std::vector<std::string> labels;
        const QList<QAction*> actions = window->DriveMenu(drive)->actions();
        // Items 0 to 2 are not recent folders, so the recent list starts at index 3. Index 5 is
        // therefore the third recent folder.
        for (qsizetype i = 3; i < actions.size(); ++i) labels.push_back(shown_menu_text(actions.at(i)));
        return labels;
    }
    // Posts to the window as the application does, and waits for the view's answer.
    void SetFolder(int32_t drive, const fs::path& folder, uint32_t what = kRefsReceivedMessage)
    {
        window->PostMessage(folder_message(what, drive, folder));
        // The wait succeeds only once the first item shows the folder's last path component with
        // the letter suffix.
        ASSERT_TRUE(wait_until([&] { return FolderItem(drive) == folder.filename().string() + "(C) ..."; }));
    }
    void Settle()
    {
        // Five passes of up to 10 ms each let posted messages and the replies they cause be
        // handled.
        for (int i = 0; i < 5; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    fs::path RecentFile() const { return SettingsFile("KivoBASIC", kRecentDrvFoldersFile); }
    std::vector<std::string> SavedRecent() const
    {
        TMRUF saved;
        // An EXPECT inside the helper still records a failed load in the calling test.
        EXPECT_EQ(saved.Load(RecentFile().string()), 0);
        std::vector<std::string> paths;
        for (int32_t i = 0; i < saved.CountMRUFs(); ++i) paths.push_back(saved.MRUFAt(i));
        return paths;
    }

    fs::path folders;
    platform::FakeMidiRoster roster;
    TMidiRecorder recorder;
    TRecordingAlertSink alerts;
    std::unique_ptr<TRunWindow> window;
};

TEST(DriveFolderItemText, ShowsTheNameWithItsMnemonicAsTheOtherMenusDo)
{
    struct Case {
        std::string format;
        std::string name;
        std::string label;
        QKeySequence mnemonic;
    };
    // Each case pairs a format with the label and mnemonic it must give. An empty format gives no
    // letter and no mnemonic. Names containing "&" or parentheses show as typed, and their "&"
    // does not take the mnemonic, which stays Alt+C.
    for (const Case& c : {Case{"\x02(a)", "work", "work(C) ...", QKeySequence(Qt::ALT | Qt::Key_C)},
                          Case{"", "work", "work ...", QKeySequence()},
                          Case{"\x01"
                               "a) ",
                               "work", "C) work ...", QKeySequence(Qt::ALT | Qt::Key_C)},
                          Case{"\x02(a)", "a & b", "a & b(C) ...", QKeySequence(Qt::ALT | Qt::Key_C)},
                          Case{"\x02(a)", "games (old)", "games (old)(C) ...", QKeySequence(Qt::ALT | Qt::Key_C)}}) {
        // The text is put in a QAction, because both helpers read an action.
        const QAction item(QString::fromStdString(drive_folder_item_text(c.format, c.name)));
        EXPECT_EQ(shown_menu_text(&item), c.label) << c.format;
        EXPECT_EQ(mnemonic_of(&item), c.mnemonic) << c.format;
    }
}

TEST_F(DriveMenus, AFolderSetMapsTheDriveAndTopsTheRecentList)
{
    Open();
    const fs::path work = Folder("work");
    SetFolder(0, work);
    EXPECT_EQ(window->RunView()->Session().Rsrc().DrvFolders.Get(0), work.string());
    // Each recent label carries its position. Both drives show the same list, and it is written to
    // the file at once.
    EXPECT_EQ(RecentItems(0), std::vector<std::string>{"work(0)"});
    EXPECT_EQ(RecentItems(1), std::vector<std::string>{"work(0)"});
    EXPECT_EQ(SavedRecent(), std::vector<std::string>{work.string()});

    // The editor's 'sdfr' comes through the application to the window.
    const fs::path lists = Folder("lists & more");
    // A folder set through the editor's message updates the drive and the list just as the panel
    // does.
    SetFolder(0, lists, kSetDrvFolderMessage);
    EXPECT_EQ(FolderItem(0), "lists & more(C) ...");
    // The new folder goes to the top, and "work" moves to position 1.
    EXPECT_EQ(RecentItems(0), (std::vector<std::string>{"lists & more(0)", "work(1)"}));
}

TEST_F(DriveMenus, EjectEmptiesTheDriveAndLeavesTheRecentList)
{
    Open();
    SetFolder(1, Folder("two"));
    // The file's contents are kept, so the test can show that Eject does not rewrite it.
    const std::string saved = Contents(RecentFile());
    window->PostMessage(drive_message(kEjectDrvFolderMessage, 1), window->RunView());
    ASSERT_TRUE(wait_until([&] { return FolderItem(1) == kEmptyLabel; }));
    // An empty string means the drive has no folder mapped.
    EXPECT_EQ(window->RunView()->Session().Rsrc().DrvFolders.Get(1), "");
    EXPECT_EQ(RecentItems(1), std::vector<std::string>{"two(0)"});
    EXPECT_EQ(Contents(RecentFile()), saved);
}

TEST_F(DriveMenus, ARecentFolderChosenMovesToTheTopOfBothMenus)
{
    TMRUF earlier;
    // AddMRUF puts each folder on top, so adding c, b, a leaves the order a, b, c.
    for (const char* name : {"c", "b", "a"}) earlier.AddMRUF(Folder(name).string());
    std::string entry;
    get_settings_entry("KivoBASIC", kRecentDrvFoldersFile, &entry);
    ASSERT_EQ(earlier.Save(entry), 0);
    Open();
    ASSERT_EQ(RecentItems(1), (std::vector<std::string>{"a(0)", "b(1)", "c(2)"}));

    // Item 5 is the third recent folder, "c".
    window->DriveMenu(1)->actions().at(5)->trigger();
    ASSERT_TRUE(wait_until([&] { return FolderItem(1) == "c(C) ..."; }));
    EXPECT_EQ(window->RunView()->Session().Rsrc().DrvFolders.Get(1), (folders / "c").string());
    // "c" moves to the top, and "a" and "b" shift down one place each in both menus and in the
    // file.
    EXPECT_EQ(RecentItems(0), (std::vector<std::string>{"c(0)", "a(1)", "b(2)"}));
    EXPECT_EQ(RecentItems(1), RecentItems(0));
    EXPECT_EQ(SavedRecent(),
              (std::vector<std::string>{(folders / "c").string(), (folders / "a").string(), (folders / "b").string()}));
}

TEST_F(DriveMenus, ElevenFoldersKeepTheTenLatest)
{
    Open();
    // Eleven folders set in turn: "f1" falls off, "f11" is first and "f2" is last.
    for (int i = 1; i <= 11; ++i) SetFolder(0, Folder("f" + std::to_string(i)));
    const std::vector<std::string> saved = SavedRecent();
    ASSERT_EQ(saved.size(), 10u);
    EXPECT_EQ(saved.front(), (folders / "f11").string());
    EXPECT_EQ(saved.back(), (folders / "f2").string());
    EXPECT_EQ(RecentItems(1).size(), 10u);
}

TEST_F(DriveMenus, FoldersThatCannotServeAreRefusedWithAnAlert)
{
    Open();
    const fs::path work = Folder("work");
    SetFolder(0, work);
    const fs::path file = folders / "plain.txt";
    std::ofstream(file) << "x";
    for (const fs::path& bad : {folders / "missing", file}) {
        // The alerts are cleared for each case, so a count of 1 refers to this message alone.
        alerts.Clear();
        window->PostMessage(folder_message(kRefsReceivedMessage, 0, bad));
        ASSERT_TRUE(wait_until([&] { return alerts.Count() == 1; })) << bad;
        EXPECT_NE(alerts.Last().find(bad.string()), std::string::npos) << alerts.Last();
        EXPECT_NE(alerts.Last().find("drive 1"), std::string::npos) << alerts.Last();
        EXPECT_EQ(window->RunView()->Session().Rsrc().DrvFolders.Get(0), work.string()) << "the old mapping stays";
    }
    // Neither refused folder is added to the recent list.
    EXPECT_EQ(SavedRecent(), std::vector<std::string>{work.string()});
}

TEST_F(DriveMenus, AFolderThatVanishedReadsAsEmptyAndIsNotRecorded)
{
    Open();
    const fs::path gone = Folder("gone");
    SetFolder(0, gone);
    SetFolder(1, Folder("kept"));
    fs::remove(gone);
    // Refreshing the labels finds that the "gone" folder no longer exists, so its drive reads as
    // empty.
    window->SetLabelsCommon();
    ASSERT_TRUE(wait_until([&] { return FolderItem(0) == kEmptyLabel; }));
    Settle();
    // The list still holds both folders, with "kept" first as the later one set: the vanished
    // folder is neither removed nor recorded again.
    EXPECT_EQ(SavedRecent(), (std::vector<std::string>{(folders / "kept").string(), gone.string()}));
}

TEST_F(DriveMenus, MessagesWithoutTheirFieldsOrWithOtherDrivesChangeNothing)
{
    Open();
    const fs::path work = Folder("work");
    SetFolder(1, work);
    // Only drives 0 and 1 exist, so indexes 2, −1 and 14 must all be ignored.
    for (int32_t drive : {2, -1, 14}) {
        platform::Message update = drive_message(kUpdateMenuDrvFolderMessage, drive);
        update.AddRef("DrvFolderERef", platform::EntryRef{Folder("other").string()});
        update.AddString("DrvFolderName", "other");
        window->PostMessage(update);
        window->PostMessage(folder_message(kRefsReceivedMessage, drive, Folder("other")));
        window->PostMessage(drive_message(kEjectDrvFolderMessage, drive), window->RunView());
    }
    // These messages lack the drive index and the folder fields, and must change nothing.
    window->PostMessage(platform::Message(kRefsReceivedMessage));
    window->PostMessage(platform::Message(kUpdateMenuDrvFolderMessage));
    Settle();
    EXPECT_EQ(FolderItem(0), kEmptyLabel);
    EXPECT_EQ(FolderItem(1), "work(C) ...");
    EXPECT_EQ(SavedRecent(), std::vector<std::string>{work.string()});
    // Messages that are ignored raise no alert.
    EXPECT_EQ(alerts.Count(), 0u);
}

TEST_F(DriveMenus, ACorruptRecentFileGivesAnEmptyList)
{
    fs::create_directories(RecentFile().parent_path());
    // The file exists but cannot be read as a saved list. Opening still succeeds, with an empty
    // list.
    std::ofstream(RecentFile(), std::ios::binary) << "not an archive at all";
    Open();
    EXPECT_TRUE(RecentItems(0).empty());
    EXPECT_EQ(window->RecentDrvFolders().CountMRUFs(), 0);
}

TEST_F(DriveMenus, ThePanelChoosesAFolderForTheDriveItWasOpenedFor)
{
    const fs::path start = Folder("start");
    const std::string savedPanelFolder = gExitStates.RunPanelFolder;
    // The panel opens in the stored folder. The global is saved here and put back at the end.
    gExitStates.RunPanelFolder = start.string();
    Open();
    // Triggering the first item of drive 1's menu opens the panel for drive 1.
    window->DriveMenu(1)->actions().at(0)->trigger();
    ASSERT_TRUE(
        wait_until([&] { return window->DrvFolderPanel() != nullptr && window->DrvFolderPanel()->isVisible(); }));
    QFileDialog* panel = window->DrvFolderPanel();
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Kivo-BASIC: Specify Drive Folder"));
    EXPECT_EQ(panel->labelText(QFileDialog::Accept), QStringLiteral("Specify"));
    EXPECT_EQ(panel->fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(panel->testOption(QFileDialog::ShowDirsOnly));
    EXPECT_EQ(panel->windowModality(), Qt::NonModal);
    EXPECT_EQ(panel->directory().absolutePath().toStdString(), start.string());

    const fs::path chosen = Folder("chosen");
    // Emitting fileSelected, as the panel does when the user accepts, maps only the drive the
    // panel was opened for.
    emit panel->fileSelected(QString::fromStdString(chosen.string()));
    ASSERT_TRUE(wait_until([&] { return FolderItem(1) == "chosen(C) ..."; }));
    EXPECT_EQ(window->RunView()->Session().Rsrc().DrvFolders.Get(1), chosen.string());
    EXPECT_EQ(window->RunView()->Session().Rsrc().DrvFolders.Get(0), "");

    // The folder the panel is in when the window quits becomes the stored panel folder.
    panel->setDirectory(QString::fromStdString(chosen.string()));
    panel->reject();
    Settle();
    EXPECT_TRUE(window->Quit());
    EXPECT_EQ(gExitStates.RunPanelFolder, chosen.string());
    gExitStates.RunPanelFolder = savedPanelFolder;
}

TEST_F(DriveMenus, AStoredPanelFolderThatIsGoneOpensAtHome)
{
    const std::string savedPanelFolder = gExitStates.RunPanelFolder;
    gExitStates.RunPanelFolder = (folders / "gone").string();
    Open();
    window->PostMessage(drive_message(kSpecifyDrvFolderMessage, 0));
    ASSERT_TRUE(wait_until([&] { return window->DrvFolderPanel() != nullptr; }));
    // A stored folder that no longer exists makes the panel open at the home folder.
    EXPECT_EQ(window->DrvFolderPanel()->directory().absolutePath(), QDir::homePath());
    gExitStates.RunPanelFolder = savedPanelFolder;
}

// --- lamps ---

platform::Message lamp_message(int32_t drive, int32_t step)
{
    platform::Message message = drive_message(kFDDAccessLampMessage, drive);
    // The step is +1 when an access starts and −1 when it ends.
    message.AddInt32("FDDALS", step);
    return message;
}

TEST_F(DriveMenus, OverlappingAccessesKeepTheLampLitUntilTheLastEnds)
{
    Open();
    struct Step {
        int32_t drive;
        int32_t step;
        int count;
        bool lit;
    };
    const Step steps[] = {
        {0, +1, 1, true}, {0, +1, 2, true},  {2, +1, 2, true},  // no lamp: nothing changes
        {0, -1, 1, true}, {0, -1, 0, false},
    };
    for (const Step& s : steps) {
        window->SetFDDAccessLampRqtd(lamp_message(s.drive, s.step));
        EXPECT_EQ(window->LampCount(0), s.count);
        // The lamp is lit while its count is above zero.
        EXPECT_EQ(window->LampLit(0), s.lit);
        EXPECT_FALSE(window->LampLit(1));
    }
    platform::Message noStep = drive_message(kFDDAccessLampMessage, 0);
    window->SetFDDAccessLampRqtd(noStep);
    EXPECT_EQ(window->LampCount(0), 0) << "a request without its step changes nothing";
}

TEST_F(DriveMenus, ALitLampPaintsTheDriveMenuTitle)
{
    Open();
    QMenuBar* bar = window->MenuBar();
    // The pixel is sampled 3 pixels inside the drive menu's title.
    const QRect title = bar->actionGeometry(window->DriveMenu(1)->menuAction());
    const QPoint inside = title.topLeft() + QPoint(3, 3);
    // QImage::pixel returns ARGB, so the mask drops the alpha byte before the colours are
    // compared.
    auto colour_at = [&] { return bar->grab().toImage().pixel(inside) & 0xFFFFFF; };
    EXPECT_NE(colour_at(), kFDDAccessLampColor & 0xFFFFFF);
    window->SetFDDAccessLampRqtd(lamp_message(1, +1));
    EXPECT_EQ(colour_at(), kFDDAccessLampColor & 0xFFFFFF);
    window->SetFDDAccessLampRqtd(lamp_message(1, -1));
    EXPECT_NE(colour_at(), kFDDAccessLampColor & 0xFFFFFF);
}

// The time is fixed until the test sets it, and sleeping returns at once, so nothing waits in real
// time.
class StepClock : public THostClock {
public:
    int64_t NowMicros() const override { return now; }
    void SleepMicros(int64_t) const override {}
    int64_t now = 1000000;
};

TEST_F(DriveMenus, TwoAccessesATenthApartLightTheLampThreeTenths)
{
    Open();
    StepClock clock;
    TDriveLampControl& lamps = window->RunView()->Session().Rsrc().DrvLamps;
    // The lamps the devices call: the session hands them on to the run view.
    TDriveLamps* viewLamps = window->RunView()->Session().Rsrc().Owner().Lamps;
    ASSERT_NE(viewLamps, nullptr);
    // The test's clock is injected here and reset to null at the end.
    lamps.SetClock(&clock);
    const int64_t start = clock.now;
    auto at = [&](int64_t micros, bool request) {
        clock.now = start + micros;
        if (request) lamps.Request(0, viewLamps);
        // SendDue sends only the ends that are due at the clock's current time.
        lamps.SendDue();
        Settle();
        return window->LampCount(0);
    };
    // Each access lasts 200000 µs. Requests at 0 and 100000 end at 200000 and 300000, so the lamp
    // stays lit from 0 to 300000.
    EXPECT_EQ(at(0, true), 1);
    EXPECT_EQ(at(100000, true), 2);
    EXPECT_EQ(at(199999, false), 2);
    EXPECT_EQ(at(200000, false), 1);
    EXPECT_TRUE(window->LampLit(0));
    EXPECT_EQ(at(299999, false), 1);
    EXPECT_EQ(at(300000, false), 0);
    EXPECT_FALSE(window->LampLit(0));
    lamps.SetClock(nullptr);
}

// --- a program on the drives ---

TEST_F(DriveMenus, AProgramUsingAFileLightsItsDriveLampUntilItStops)
{
    Open();
    SetFolder(0, Folder("work"));
    ASSERT_TRUE(
        start_run(*window->RunView(), "10 OPEN \"1:LOG.TXT\" FOR OUTPUT AS #1\n20 PRINT #1,\"X\"\n30 GOTO 20\n"));
    ASSERT_TRUE(wait_until([&] { return window->LampLit(0); }));
    EXPECT_FALSE(window->LampLit(1));
    window->RunView()->Session().KillBasic();
    // Stopping the program ends its accesses, and the count falls back to zero.
    ASSERT_TRUE(wait_until([&] { return !window->LampLit(0); }));
    EXPECT_EQ(window->LampCount(0), 0);
}

TEST_F(DriveMenus, AProgramWritesIntoTheFolderOfItsDriveAndNowhereAfterEject)
{
    Open();
    const fs::path work = Folder("work");
    SetFolder(0, work);
    const std::string program = "10 OPEN \"1:OUT.TXT\" FOR OUTPUT AS #1\n20 PRINT #1,\"HELLO\"\n30 CLOSE #1\n";
    ASSERT_TRUE(start_run(*window->RunView(), program));
    ASSERT_TRUE(wait_until([&] { return window->RunView()->RunEnded(); }));
    EXPECT_EQ(alerts.Count(), 0u) << alerts.Last();
    // PRINT # ends its line with CR LF.
    EXPECT_EQ(Contents(work / "OUT.TXT"), "HELLO\r\n");
    fs::remove(work / "OUT.TXT");

    window->PostMessage(drive_message(kEjectDrvFolderMessage, 0), window->RunView());
    ASSERT_TRUE(wait_until([&] { return FolderItem(0) == kEmptyLabel; }));
    ASSERT_TRUE(start_run(*window->RunView(), program));
    ASSERT_TRUE(wait_until([&] { return window->RunView()->RunEnded(); }));
    // Once the drive is ejected, the OPEN fails with one alert. The file appears neither in the
    // old folder nor in the working or root folders.
    EXPECT_EQ(alerts.Count(), 1u) << "a run-time error";
    EXPECT_FALSE(fs::exists(work / "OUT.TXT"));
    EXPECT_FALSE(fs::exists("OUT.TXT"));
    EXPECT_FALSE(fs::exists(root / "OUT.TXT"));
}

}  // namespace
