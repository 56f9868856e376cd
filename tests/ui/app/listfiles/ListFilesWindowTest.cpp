// The list files in the main window, offscreen: open and insert requests with what
// follows them (title, recent lists, drive 1), Save through the save panel, the save
// question at quit, drops, New, Delete All and Ctrl on the recent lists, the backup
// offers at start and the automatic-save timer.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "ShellTesting.h"
#include "document/ListBackup.h"
#include "document/ListCodes.h"
#include "document/ListDocument.h"
#include "document/ListQuestions.h"
#include "foundation/PrefsMessages.h"
#include "listformat/ListEncoding.h"
#include "platform/Modifiers.h"
#include "platform/qt/LooperPump.h"
#include "session/AutoBackup.h"
#include "tests/TestPaths.h"
#include "ui/app/AppMessages.h"
#include "ui/app/EditTxtView.h"
#include "ui/app/KivoBasicWindow.h"
#include "ui/guibase/QuestionBar.h"

namespace {

using namespace shell_testing;
namespace fs = std::filesystem;

// Stands in for the application: keeps what arrives.
class FakeApplication : public platform::Looper, public TCommandReceiver {
public:
    FakeApplication() : mPump(this) {}
    ~FakeApplication() override { Quit(); }
    bool HandlesCommand(uint32_t) const override { return false; }
    void MessageReceived(platform::Message* message) override { received.push_back(*message); }

    std::vector<platform::Message> received;

private:
    platform::LooperPump mPump;
};

const std::string kKanaList = "10 PRINT \"\uFF76\uFF85\uFF93\uFF7C\uFF9E \uFF89 \uFF83\uFF7D\uFF84\"\n"
                              "20 PRINT \"\u304B\u306A\u3068\u30AB\u30CA\u3068\u6F22\u5B57\"\n"
                              "30 ' \uFF71\uFF72\uFF73\uFF74\uFF75 \uFF76\uFF77\uFF78\uFF79\uFF7A\n"
                              "40 END\n";

// Answers as the scripted asker does, but only after running the event loop for a
// while, as a modal alert does while it waits for the user. Showing an alert posts
// events of its own; the one posted here stands for them, so that the nested loop
// delivers what was already waiting too.
class ModalListAsker : public TScriptedListAsker {
public:
    int32_t Ask(const TListQuestion& question) override
    {
        QObject alert;
        QCoreApplication::postEvent(&alert, new QEvent(QEvent::User));
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        return TScriptedListAsker::Ask(question);
    }
};

class ListFilesWindow : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        mLists = root / "lists";
        fs::create_directories(mLists);
    }
    void TearDown() override
    {
        platform::set_modifier_reader(nullptr);
        window.reset();
        ShellFixture::TearDown();
    }
    void Open(TListAsker* answering = nullptr)
    {
        window = std::make_unique<TKivoBasicWindow>(platform::Rect{10, 30, 509, 329}, &app);
        View()->Asker().SetOverride(answering ? answering : &asker);
        View()->SetInstanceStarter([this](const std::string& path, int instance) {
            started.emplace_back(path, instance);
            return true;
        });
        window->Show();
        Pump();
    }
    fs::path BackupFolder() const
    {
        const fs::path folder = root / "TAVREN" / "KivoBASIC";
        fs::create_directories(folder);
        return folder;
    }
    static std::vector<std::string> SetAside(const fs::path& folder)
    {
        std::vector<std::string> kept;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().find("-declined-") != std::string::npos) kept.push_back(entry.path());
        std::sort(kept.begin(), kept.end());
        return kept;
    }
    static void Pump()
    {
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
    }
    TKivoBasicView* View() const { return window->BasicView(); }
    // The title without the placeholder of the desktop's mark of unsaved changes.
    std::string Title() const { return window->windowTitle().remove(QStringLiteral("[*]")).toStdString(); }
    std::string Text() const { return View()->TextView()->Text(); }
    std::string StatBar() const
    {
        return window->findChild<QLabel*>(QStringLiteral("StatBar"))->text().trimmed().toStdString();
    }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(mLists / name, std::ios::binary) << bytes;
        return (mLists / name).string();
    }
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    void Request(const std::string& path, bool add = false)
    {
        platform::Message request(kRefsReceivedMessage);
        request.AddRef("refs", platform::EntryRef{path});
        if (add) request.AddBool("Add", true);
        window->PostMessage(request);
        Pump();
    }
    void Type(const std::string& text)
    {
        View()->TextView()->SetText(text);
        View()->TextView()->SetModified(true);
    }
    std::vector<std::string> Recent() const
    {
        std::vector<std::string> paths;
        for (int32_t i = 0; i < window->RecentLists().List().CountMRUFs(); ++i)
            paths.push_back(window->RecentLists().List().MRUFAt(i));
        return paths;
    }
    std::vector<uint32_t> AppCodes() const
    {
        std::vector<uint32_t> codes;
        for (const platform::Message& message : app.received) codes.push_back(message.what);
        return codes;
    }
    // Confirms the save panel with a typed name, in `folder` (the lists' folder when
    // none is given).
    void SaveAsTyped(const std::string& name, const fs::path& folder = {})
    {
        ASSERT_TRUE(wait_until([&] { return window->SavePanel() && window->SavePanel()->isVisible(); }));
        QFileDialog* panel = window->SavePanel();
        panel->setDirectory(QString::fromStdString((folder.empty() ? mLists : folder).string()));
        auto* nameField = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(nameField);
        nameField->setText(QString::fromStdString(name));
        QTest::keyClick(nameField, Qt::Key_Return);
        ASSERT_TRUE(wait_until([&] { return !panel->isVisible(); }));
        Pump();
    }

    fs::path mLists;
    // The instances started, each with its list and number.
    std::vector<std::pair<std::string, int>> started;
    FakeApplication app;
    TScriptedListAsker asker;
    std::unique_ptr<TKivoBasicWindow> window;
};

TEST_F(ListFilesWindow, OpeningAShiftJisListShowsItsKanaAndTheListFollowsTheFile)
{
    Open();
    const std::string path = (fs::path(test_paths::FixtureDir()) / "ui" / "sjis-kana.bas").string();
    Request(path);
    EXPECT_EQ(Text(), kKanaList);
    EXPECT_FALSE(View()->TextView()->IsModified());
    EXPECT_EQ(Title().rfind("sjis-kana.bas (Shift-JIS, CR LF) - ", 0), 0u) << Title();
    EXPECT_EQ(Recent(), std::vector<std::string>{path});
    ASSERT_EQ(AppCodes(), std::vector<uint32_t>{kSetDriveFolderRequest});
    platform::EntryRef folder;
    ASSERT_EQ(app.received[0].FindRef("refs", &folder), platform::kOk);
    EXPECT_EQ(folder.path, fs::path(path).parent_path().string() + "/");
    EXPECT_FALSE(View()->Document().SaveNeedsPanel());
}

TEST_F(ListFilesWindow, InsertingChangesNeitherTitleNorRecentListsNorDriveOne)
{
    Open();
    Request(Write("part.bas", "20 B\n"), true);
    EXPECT_EQ(Text(), "20 B\n");
    EXPECT_TRUE(View()->TextView()->IsModified());
    EXPECT_EQ(Title().rfind("(New List) - ", 0), 0u) << Title();
    EXPECT_TRUE(Recent().empty());
    EXPECT_TRUE(app.received.empty());
}

TEST_F(ListFilesWindow, AShiftJisListIsSavedBackInShiftJisAndSaveAsChoosesTheEncoding)
{
    Open();
    const fs::path game = mLists / "game.bas";
    fs::copy_file(fs::path(test_paths::FixtureDir()) / "ui" / "sjis-kana.bas", game);
    const std::string original = Read(game);
    Request(game.string());
    Type(kKanaList + "50 ' \u5B57\n");

    // Save writes over the file in Shift-JIS with CR LF, without the panel.
    window->PostMessage(kSaveMessage, View());
    Pump();
    EXPECT_FALSE(window->SavePanel() && window->SavePanel()->isVisible());
    EXPECT_EQ(Read(game), original + "50 ' \x8E\x9A\r\n");
    EXPECT_FALSE(View()->TextView()->IsModified());
    EXPECT_EQ(Title().rfind("game.bas (Shift-JIS, CR LF) - ", 0), 0u) << Title();

    // Save As offers the list's encoding; UTF-8 chosen writes UTF-8.
    window->PostMessage(kSaveAsMessage);
    ASSERT_TRUE(wait_until([&] { return window->SavePanel() && window->SavePanel()->isVisible(); }));
    QComboBox* encoding = window->SaveEncodingMenu();
    ASSERT_TRUE(encoding);
    EXPECT_EQ(encoding->currentData().toInt(), LIST_ENCODING_SHIFT_JIS);
    EXPECT_TRUE(window->EndMarkCheckBox()->isEnabled());
    encoding->setCurrentIndex(encoding->findData(LIST_ENCODING_UTF8));
    EXPECT_FALSE(window->EndMarkCheckBox()->isEnabled());
    SaveAsTyped("copy");
    EXPECT_EQ(Read(mLists / "copy.bas"), kKanaList + "50 ' \u5B57\n");
    EXPECT_EQ(Title().rfind("copy.bas - ", 0), 0u) << Title();
    EXPECT_EQ(Recent().front(), (mLists / "copy.bas").string());

    // And Shift-JIS with the Control-Z, by the panel's choices.
    window->PostMessage(kSaveAsMessage);
    ASSERT_TRUE(wait_until([&] { return window->SavePanel()->isVisible(); }));
    EXPECT_EQ(encoding->currentData().toInt(), LIST_ENCODING_UTF8);
    encoding->setCurrentIndex(encoding->findData(LIST_ENCODING_SHIFT_JIS));
    window->EndMarkCheckBox()->setChecked(true);
    SaveAsTyped("pc98");
    EXPECT_EQ(Read(mLists / "pc98.bas"), original + "50 ' \x8E\x9A\r\n\x1A");
    EXPECT_EQ(Title().rfind("pc98.bas (Shift-JIS, CR LF, ^Z) - ", 0), 0u) << Title();

    // A restart loads the recent lists from their file; opening the copy shows the text.
    window.reset();
    Open();
    ASSERT_FALSE(Recent().empty());
    EXPECT_EQ(Recent().front(), (mLists / "pc98.bas").string());
    Request((mLists / "copy.bas").string());
    EXPECT_EQ(Text(), kKanaList + "50 ' \u5B57\n");
    EXPECT_FALSE(View()->Document().SaveNeedsPanel());
}

TEST_F(ListFilesWindow, ACharacterShiftJisLacksIsRefusedAndTheFileKept)
{
    Open();
    const fs::path game = mLists / "game.bas";
    fs::copy_file(fs::path(test_paths::FixtureDir()) / "ui" / "sjis-kana.bas", game);
    const std::string original = Read(game);
    Request(game.string());
    Type("10 PRINT \"\u2603\"\n");
    window->PostMessage(kSaveMessage, View());
    Pump();
    EXPECT_EQ(Read(game), original);
    EXPECT_TRUE(View()->TextView()->IsModified());
    ASSERT_EQ(asker.Errors.size(), 1u);
    // The BASIC line's number, not the text line's (1).
    EXPECT_NE(asker.Errors[0].find("line 10 "), std::string::npos) << asker.Errors[0];
    EXPECT_NE(asker.Errors[0].find("\u2603"), std::string::npos) << asker.Errors[0];
}

TEST_F(ListFilesWindow, OpeningAndSavingKeepsTheBytesOfTheList)
{
    struct Case {
        const char* what;
        std::string file;
        std::string saved;  // empty: the file's own bytes
    };
    const Case cases[] = {
        {"a no-break space", "10 PRINT \"A\u00A0B\"\n20 END\n", ""},
        {"a line separator", "10 PRINT \"C\u2028D\"\n20 END\n", ""},
        {"a paragraph separator", "10 PRINT \"E\u2029F\"\n20 END\n", ""},
        {"separators side by side", "10 '\u2029\u2029\u2028\u2029\n", ""},
        {"a byte-order mark", "\uFEFF10 PRINT 1\n", ""},
        {"a final line without a line feed", "10 A\n20 B", ""},
        {"kanji", "10 PRINT \"\u6F22\u5B57\"\n", ""},
        {"half-width kana", "10 PRINT \"\uFF76\uFF85\"\n", ""},
        {"the mark of an unconvertible character", "10 ' \u3013\n", ""},
        {"a pilcrow of its own", "10 ' \u00B6\u2029\u00B6\n", ""},
        {"blank lines only", "\n\n", ""},
        // The editor's lines end in line feeds; the file keeps its own line ends.
        {"CR LF line ends", "10 A\r\n20 B\r\n", ""},
        {"CR line ends", "10 A\r20 B\r", ""},
        {"PC-98 characters", "10 PRINT \"\x86\xA2\x85\x40\xFD\"\r\n20 END\r\n\x1A", ""},
    };
    Open();
    for (const Case& c : cases) {
        const std::string path = Write("round.bas", c.file);
        Request(path);
        ASSERT_FALSE(View()->Document().SaveNeedsPanel()) << c.what;
        window->PostMessage(kSaveMessage, View());
        Pump();
        EXPECT_EQ(Read(path), c.saved.empty() ? c.file : c.saved) << c.what;
        EXPECT_FALSE(View()->TextView()->IsModified()) << c.what;
    }
}

TEST_F(ListFilesWindow, SaveAsStartsInTheListsFolderWithItsName)
{
    Open();
    const auto panelFolder = [&] { return window->SavePanel()->directory().absolutePath().toStdString(); };
    const auto panelName = [&] {
        return window->SavePanel()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text().toStdString();
    };
    // A new list before anything was saved: the home folder, no name.
    window->PostMessage(kSaveAsMessage);
    ASSERT_TRUE(wait_until([&] { return window->SavePanel() && window->SavePanel()->isVisible(); }));
    EXPECT_EQ(panelFolder(), QDir::homePath().toStdString());
    EXPECT_EQ(panelName(), "");
    window->SavePanel()->reject();
    Pump();

    // A list read from JIS: its folder, its name with ".bas", its encoding; confirmed as
    // offered, its lines keep their bytes.
    const fs::path games = mLists / "games";
    fs::create_directories(games);
    const std::string sjis = "10 ' \x1BK\x34\x41\x1BH\n";
    std::ofstream(games / "GAME.BAS", std::ios::binary) << sjis;
    Request((games / "GAME.BAS").string());
    window->PostMessage(kSaveAsMessage);
    ASSERT_TRUE(wait_until([&] { return window->SavePanel()->isVisible(); }));
    EXPECT_EQ(panelFolder(), games.string());
    EXPECT_EQ(panelName(), "GAME.bas");
    QTest::keyClick(window->SavePanel()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
    ASSERT_TRUE(wait_until([&] { return !window->SavePanel()->isVisible(); }));
    Pump();
    EXPECT_EQ(Read(games / "GAME.BAS"), sjis);
    EXPECT_EQ(Read(games / "GAME.bas"), sjis);

    // A new list after that save: the folder saved to, and no name left over.
    window->PostMessage(kNewListMessage, View());
    Pump();
    window->PostMessage(kSaveAsMessage);
    ASSERT_TRUE(wait_until([&] { return window->SavePanel()->isVisible(); }));
    EXPECT_EQ(panelFolder(), games.string());
    EXPECT_EQ(panelName(), "");
    window->SavePanel()->reject();
    Pump();
}

TEST_F(ListFilesWindow, TheSavePanelOfANewListChoosesNoFile)
{
    Open();
    Request(Write("prog.bas", "10 REM\n"));
    const auto chosen = [&] {
        std::vector<std::string> names;
        for (const char* files : {"listView", "treeView"}) {
            const auto* view = window->SavePanel()->findChild<QAbstractItemView*>(files);
            for (const QModelIndex& index : view->selectionModel()->selectedIndexes())
                if (index.parent() == view->rootIndex() && index.column() == 0)
                    names.push_back(index.data().toString().toStdString());
        }
        return names;
    };
    // Save As of the list offers its file, chosen in the panel's list; confirmed.
    window->PostMessage(kSaveAsMessage);
    ASSERT_TRUE(wait_until([&] { return window->SavePanel() && window->SavePanel()->isVisible(); }));
    ASSERT_TRUE(wait_until([&] {
        return chosen() == std::vector<std::string>{"prog.bas", "prog.bas"};
    })) << "listed and chosen";
    asker.Answers = {1};
    QTest::keyClick(window->SavePanel()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
    ASSERT_TRUE(wait_until([&] { return !window->SavePanel()->isVisible(); }));
    Pump();

    // A new list: the same folder, no name and no file chosen.
    window->PostMessage(kNewListMessage, View());
    Pump();
    window->PostMessage(kSaveAsMessage);
    ASSERT_TRUE(wait_until([&] { return window->SavePanel()->isVisible(); }));
    Pump();
    EXPECT_EQ(window->SavePanel()->directory().absolutePath().toStdString(), mLists.string());
    EXPECT_EQ(window->SavePanel()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text().toStdString(), "");
    EXPECT_EQ(chosen(), std::vector<std::string>{});
    window->SavePanel()->reject();
    Pump();
}

// A save panel saves the list it was opened for, or nothing: when another list takes
// that one's place (New, Open, the reload of a RUN "file"), the panel closes, and an
// answer of it still on its way writes nothing.
TEST_F(ListFilesWindow, ASavePanelWhoseListWasReplacedWritesNothing)
{
    Open();
    const std::string other = Write("OTHER.bas", "10 PRINT \"OTHER\"\n");
    struct Case {
        const char* name;
        std::function<void()> replace;
        std::string list;  // the list then in the editor
    };
    const Case cases[] = {
        {"New, answered No",
         [&] {
             asker.Answers = {1};
             window->PostMessage(kNewListMessage, View());
             Pump();
         },
         ""},
        {"Open, answered No",
         [&] {
             asker.Answers = {1};
             Request(other);
         },
         "10 PRINT \"OTHER\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A JIS list, changed: Save As opens the panel, which offers MAGAZINE.bas.
        const std::string magazine = Write("MAGAZINE.BAS", "10 ' \x1BK\x34\x41\x1BH\n");
        fs::remove(mLists / "MAGAZINE.bas");
        Request(magazine);
        Type("10 ' \u6F22\n20 REM CHANGED\n");
        window->PostMessage(kSaveAsMessage);
        ASSERT_TRUE(wait_until([&] { return window->SavePanel() && window->SavePanel()->isVisible(); }));
        QFileDialog* panel = window->SavePanel();
        auto* nameField = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_EQ(nameField->text().toStdString(), "MAGAZINE.bas");

        c.replace();
        EXPECT_EQ(Text(), c.list);
        EXPECT_FALSE(panel->isVisible()) << "the panel closed with its list";

        // An answer of the panel sent before it closed saves nothing either.
        platform::Message late(kSaveRequestedMessage);
        late.AddRef("directory", platform::EntryRef{mLists.string()});
        late.AddString("name", "MAGAZINE.bas");
        late.AddInt64(kSavedListSerial, 0);
        window->PostMessage(late);
        Pump();
        EXPECT_FALSE(fs::exists(mLists / "MAGAZINE.bas"));
        EXPECT_EQ(Read(magazine), "10 ' \x1BK\x34\x41\x1BH\n");
        EXPECT_NE(View()->StatusBar()->text().toStdString().find("replaced"), std::string::npos);
    }
}

// The panel still saves its own list with what was typed while it was open, and the
// Replace question names that list.
TEST_F(ListFilesWindow, ASavePanelSavesItsListAsItIsWhenConfirmed)
{
    Open();
    const std::string magazine = Write("MAGAZINE.BAS", "10 ' \x1BK\x34\x41\x1BH\n");
    Write("MAGAZINE.bas", "10 OLD\n");
    Request(magazine);
    Type("10 ' \u6F22\n");
    window->PostMessage(kSaveAsMessage);
    ASSERT_TRUE(wait_until([&] { return window->SavePanel() && window->SavePanel()->isVisible(); }));
    View()->TextView()->moveCursor(QTextCursor::End);
    QTest::keyClicks(View()->TextView(), "20 END");
    asker.Answers = {1};
    window->SaveEncodingMenu()->setCurrentIndex(window->SaveEncodingMenu()->findData(LIST_ENCODING_UTF8));
    SaveAsTyped("MAGAZINE.bas");
    EXPECT_EQ(Read(mLists / "MAGAZINE.bas"), "10 ' \u6F22\n20 END");
    ASSERT_FALSE(asker.Questions.empty());
    EXPECT_NE(asker.Questions.back().Text.find("with the list MAGAZINE.BAS"), std::string::npos)
        << asker.Questions.back().Text;
}

// Escape on the question whether to replace a file of the typed name keeps the file
// and goes back to the save panel, with that name chosen, for another one.
TEST_F(ListFilesWindow, KeepingTheFileOfTheNameGoesBackToTheSavePanel)
{
    Open();
    Write("prog.bas", "10 OLD\n");
    Type("10 NEW\n");
    window->PostMessage(kSaveAsMessage);
    asker.Answers = {0};  // "Cancel", the Escape button
    SaveAsTyped("prog");
    ASSERT_EQ(asker.Questions.size(), 1u);
    EXPECT_EQ(asker.Questions[0].EscapeIndex, 0);
    ASSERT_TRUE(wait_until([&] { return window->SavePanel()->isVisible(); }));
    auto* nameField = window->SavePanel()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(nameField);
    EXPECT_EQ(nameField->text(), QStringLiteral("prog.bas"));
    EXPECT_EQ(Read(mLists / "prog.bas"), "10 OLD\n");
    EXPECT_TRUE(View()->TextView()->IsModified());

    SaveAsTyped("prog2");
    EXPECT_EQ(Read(mLists / "prog2.bas"), "10 NEW\n");
    EXPECT_EQ(Read(mLists / "prog.bas"), "10 OLD\n");
    EXPECT_FALSE(window->SavePanel()->isVisible());
    EXPECT_FALSE(View()->TextView()->IsModified());
}

// A save the encoding refuses goes back to the panel as the user left it: the folder,
// the name and the encoding chosen, for another encoding; the file is not written.
TEST_F(ListFilesWindow, ARefusedSaveGoesBackToThePanelAsTheUserLeftIt)
{
    Open();
    const fs::path games = mLists / "games";
    fs::create_directories(games);
    Type("10 PRINT \"\u2603\"\n");
    window->PostMessage(kSaveAsMessage);
    ASSERT_TRUE(wait_until([&] { return window->SavePanel() && window->SavePanel()->isVisible(); }));
    QComboBox* encoding = window->SaveEncodingMenu();
    encoding->setCurrentIndex(encoding->findData(LIST_ENCODING_SHIFT_JIS));
    window->EndMarkCheckBox()->setChecked(true);
    SaveAsTyped("snow", games);
    ASSERT_EQ(asker.Errors.size(), 1u);
    EXPECT_NE(asker.Errors[0].find("\u2603"), std::string::npos) << asker.Errors[0];
    EXPECT_FALSE(fs::exists(games / "snow.bas"));

    ASSERT_TRUE(wait_until([&] { return window->SavePanel()->isVisible(); }));
    EXPECT_EQ(window->SavePanel()->directory().absolutePath().toStdString(), games.string());
    EXPECT_EQ(window->SavePanel()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text().toStdString(),
              "snow.bas");
    EXPECT_EQ(encoding->currentData().toInt(), LIST_ENCODING_SHIFT_JIS);
    EXPECT_TRUE(window->EndMarkCheckBox()->isChecked());

    encoding->setCurrentIndex(encoding->findData(LIST_ENCODING_UTF8));
    SaveAsTyped("snow", games);
    EXPECT_EQ(Read(games / "snow.bas"), "10 PRINT \"\u2603\"\n");
    EXPECT_FALSE(window->SavePanel()->isVisible());
    EXPECT_FALSE(View()->TextView()->IsModified());
}

// Each panel's Encoding field has a key of its own, shown in its label: Alt with it,
// typed in the name field, takes the keys to the field; no other control of the panel
// shows that letter.
TEST_F(ListFilesWindow, EachPanelsEncodingFieldHasAKeyOfItsOwn)
{
    Open();
    struct Case {
        uint32_t command;
        std::function<QFileDialog*()> panel;
        std::function<QComboBox*()> field;
    };
    const Case cases[] = {
        {kOpenMessage, [&] { return window->OpenPanel(); }, [&] { return window->EncodingMenu(); }},
        {kSaveAsMessage, [&] { return window->SavePanel(); }, [&] { return window->SaveEncodingMenu(); }},
    };
    for (const Case& c : cases) {
        window->PostMessage(c.command);
        ASSERT_TRUE(wait_until([&] { return c.panel() && c.panel()->isVisible(); }));
        QFileDialog* panel = c.panel();
        SCOPED_TRACE(panel->objectName().toStdString());
        QKeySequence fieldKey;
        std::map<QKeySequence, std::vector<std::string>> shown;
        for (QWidget* control : panel->findChildren<QWidget*>()) {
            if (!control->isVisible()) continue;
            QString text;
            if (auto* label = qobject_cast<QLabel*>(control)) {
                text = label->text();
                if (label->buddy() == c.field()) fieldKey = QKeySequence::mnemonic(text);
            } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                text = button->text();
            }
            if (!QKeySequence::mnemonic(text).isEmpty())
                shown[QKeySequence::mnemonic(text)].push_back(text.toStdString());
        }
        ASSERT_FALSE(fieldKey.isEmpty()) << "the Encoding label shows a key and leads to the field";
        EXPECT_EQ(shown[fieldKey].size(), 1u) << fieldKey.toString().toStdString();

        auto* nameField = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        nameField->setFocus();
        ASSERT_TRUE(wait_until([&] { return nameField->hasFocus(); }));
        QTest::keyClick(nameField, static_cast<Qt::Key>(fieldKey[0].key()), Qt::AltModifier);
        EXPECT_TRUE(wait_until([&] { return c.field()->hasFocus(); }));
        panel->reject();
        Pump();
    }
}

// On a fresh profile the open panel starts in the folder of the list being edited,
// not in the home folder.
TEST_F(ListFilesWindow, TheOpenPanelStartsInTheListsFolder)
{
    gExitStates.MainPanelFolder.clear();
    Open();
    Request(Write("prog.bas", "10 END\n"));
    ASSERT_EQ(Text(), "10 END\n");
    window->PostMessage(kOpenMessage);
    ASSERT_TRUE(wait_until([&] { return window->OpenPanel() && window->OpenPanel()->isVisible(); }));
    EXPECT_EQ(window->OpenPanel()->directory().absolutePath().toStdString(), mLists.string());
    window->OpenPanel()->reject();
}

// Save over a file that another instance changed asks first; its Save As opens the
// save panel, its Cancel writes nothing and opens nothing.
TEST_F(ListFilesWindow, SaveOverAFileChangedOnDiskAsksAndOffersSaveAs)
{
    Open();
    const std::string path = Write("a.bas", "10 A\n");
    Request(path);
    Type("10 MINE\n");
    Write("a.bas", "10 THEIRS\n");

    asker.Answers = {0};
    window->PostMessage(kSaveMessage, View());
    Pump();
    EXPECT_EQ(Read(path), "10 THEIRS\n");
    EXPECT_TRUE(!window->SavePanel() || !window->SavePanel()->isVisible());
    ASSERT_EQ(asker.Questions.size(), 1u);

    asker.Answers = {1};
    window->PostMessage(kSaveMessage, View());
    ASSERT_TRUE(wait_until([&] { return window->SavePanel() && window->SavePanel()->isVisible(); }));
    EXPECT_EQ(Read(path), "10 THEIRS\n");
    SaveAsTyped("mine");
    EXPECT_EQ(Read(mLists / "mine.bas"), "10 MINE\n");
    EXPECT_EQ(Read(path), "10 THEIRS\n");
}

// An edit of the line that holds a PC-98 character without a Unicode form keeps its
// code; the title counts such codes, and a run reads them as 〓.
TEST_F(ListFilesWindow, EditingALineThatHoldsAPcNineEightCharacterKeepsItsCodes)
{
    Open();
    const std::string box = "10 PRINT \"\x86\xA2\x86\xA4\x86\xA6\"\r\n20 PRINT \"OK\"\r\n\x1A";
    const std::string path = Write("BOX.BAS", box);
    Request(path);
    EXPECT_EQ(Title().rfind("BOX.BAS (Shift-JIS, CR LF, ^Z, 3 characters kept as their codes) - ", 0), 0u) << Title();
    const std::string boxes = list_code_text(0x86A2) + list_code_text(0x86A4) + list_code_text(0x86A6);
    EXPECT_EQ(View()->TextView()->Text(), "10 PRINT \"" + boxes + "\"\n20 PRINT \"OK\"\n");
    Type("15 PRINT \"" + boxes + "\";\n20 PRINT \"OK\"\n");
    EXPECT_EQ(View()->ListText(), "15 PRINT \"\u3013\u3013\u3013\";\n20 PRINT \"OK\"\n");
    // The caret on a stand-in names its code.
    View()->TextView()->Select(10, 10);
    EXPECT_NE(StatBar().find("86 A2"), std::string::npos) << StatBar();

    window->PostMessage(kSaveMessage, View());
    Pump();
    EXPECT_TRUE(asker.Questions.empty());
    EXPECT_EQ(Read(path), "15 PRINT \"\x86\xA2\x86\xA4\x86\xA6\";\r\n20 PRINT \"OK\"\r\n\x1A");
    EXPECT_FALSE(View()->TextView()->IsModified());
}

// Lines that show the same text hold their own codes through the editor's own
// commands: copy and paste, undo and redo, Renumber and Replace All.
TEST_F(ListFilesWindow, StandInsKeepTheirCodesThroughTheEditorsCommands)
{
    Open();
    const std::string path = Write("DUP.BAS", "10 REM A\r\n20 PRINT \"\x86\xA2\"\r\n30 PRINT \"\x85\x40\"\r\n\x1A");
    Request(path);
    TEditTxtView* editor = View()->TextView();
    const std::string line30 = "30 PRINT \"" + list_code_text(0x8540) + "\"";
    const auto command = [&](uint32_t what) {
        editor->EditCommand(platform::Message(what));
        Pump();
    };
    // Line 30 copied to the end, the paste undone and redone.
    const auto at = static_cast<int32_t>(Text().find(line30));
    editor->Select(at, at + static_cast<int32_t>(line30.size()));
    command(kCopyMessage);
    editor->Select(editor->TextLength(), editor->TextLength());
    command(kPasteMessage);
    const std::string pasted = Text();
    EXPECT_EQ(pasted.substr(pasted.size() - line30.size()), line30);
    command(kUndoMessage);
    EXPECT_EQ(Text().find(line30, static_cast<std::size_t>(at) + 1), std::string::npos);
    command(kRedoMessage);
    EXPECT_EQ(Text(), pasted);

    platform::Message renumber(kRenumberRequest);
    renumber.AddInt32("NewLine", 100);
    renumber.AddInt32("OldLine", 1);
    renumber.AddInt32("Step", 10);
    window->PostMessage(renumber, View());
    Pump();
    const std::string text = Text();
    std::vector<TTextRange> ranges;
    for (std::size_t found = text.find("PRINT"); found != std::string::npos; found = text.find("PRINT", found + 1))
        ranges.push_back({static_cast<int32_t>(found), static_cast<int32_t>(found + 5)});
    editor->ReplaceRanges(ranges, "?");
    Pump();

    window->PostMessage(kSaveMessage, View());
    Pump();
    EXPECT_TRUE(asker.Questions.empty());
    EXPECT_EQ(Read(path), "100 REM A\r\n110 ? \"\x86\xA2\"\r\n120 ? \"\x85\x40\"\r\n130 ? \"\x85\x40\"\x1A");
}

// A character pasted from another program is text, whatever plane it lies in: a save
// writes it as itself where the encoding holds it, and otherwise writes nothing and
// names it. Each list is saved in its own encoding, then saved as another.
TEST_F(ListFilesWindow, APastedCharacterIsWrittenAsItselfOrNamed)
{
    struct List {
        const char* name;
        std::string file;    // line 10 is "10 REM A"
        std::string before;  // its bytes up to the end of line 10's "A"
        std::string after;   // the rest
        TListSaveFormat other;
    };
    const List lists[] = {
        {"UTF-8", "10 REM A\n20 REM \u6F22\n", "10 REM A", "\n20 REM \u6F22\n", {LIST_ENCODING_SHIFT_JIS, true}},
        {"Shift-JIS",
         "10 REM A\r\n20 REM \x8A\xBF\r\n\x1A",
         "10 REM A",
         "\r\n20 REM \x8A\xBF\r\n\x1A",
         {LIST_ENCODING_UTF8, false}},
        {"JIS",
         "10 REM A\r\n20 REM \x1B$B4A\x1B(B\r\n\x1A",
         "10 REM A",
         "\r\n20 REM \x1B$B4A\x1B(B\r\n\x1A",
         {LIST_ENCODING_UTF8, false}},
    };
    // The other encodings' bytes of the list as saved there, with `pasted` in line 10.
    const auto otherFile = [](const List& list, const std::string& pasted) {
        if (list.other.Encoding == LIST_ENCODING_UTF8) return "10 REM AP" + pasted + "Q\n20 REM \u6F22\n";
        return "10 REM AP" + pasted + "Q\r\n20 REM \x8A\xBF\r\n\x1A";
    };
    struct Pasted {
        const char* name;
        std::string text;   // as another program offers it
        std::string utf8;   // as a UTF-8 list writes it
        std::string sjis;   // as a Shift-JIS list writes it; empty when it cannot
        std::string jis;    // as a JIS list writes it; empty when it cannot
        const char* named;  // how the alert names it
    };
    const Pasted pastes[] = {
        {"U+F00BB", "\xF3\xB0\x82\xBB", "\xF3\xB0\x82\xBB", "", "", "U+F00BB"},
        {"U+F86A2", "\xF3\xB8\x9A\xA2", "\xF3\xB8\x9A\xA2", "", "", "U+F86A2"},
        {"U+F0041", "\xF3\xB0\x81\x81", "\xF3\xB0\x81\x81", "", "", "U+F0041"},
        {"U+100041", "\xF4\x80\x81\x81", "\xF4\x80\x81\x81", "", "", "U+100041"},
        {"a NUL", std::string(1, '\0'), "", "", "", "NUL (U+0000)"},
        // A user-defined character: Shift-JIS's F040, which JIS (row 85 is Shift-JIS's EB40)
        // has no code for.
        {"U+E000", "\xEE\x80\x80", "\xEE\x80\x80", "\xF0\x40", "", "U+E000"},
        {"a typed \u3013", "\u3013", "\u3013", "\x81\xAC", "\x1B$B\x22\x2E\x1B(B", ""},
    };
    for (const List& list : lists) {
        for (const Pasted& paste : pastes) {
            SCOPED_TRACE(std::string(list.name) + ", " + paste.name);
            const std::string path = Write("PASTE.BAS", list.file);
            Open();
            Request(path);
            TEditTxtView* editor = View()->TextView();
            ASSERT_EQ(Text().substr(0, 8), "10 REM A");
            editor->Select(8, 8);
            QApplication::clipboard()->setText(QString::fromStdString("P" + paste.text + "Q"));
            editor->EditCommand(platform::Message(kPasteMessage));
            Pump();
            EXPECT_EQ(View()->Document().ShownText(Text()).substr(0, 10 + paste.text.size()),
                      "10 REM AP" + paste.text + "Q");
            EXPECT_FALSE(editor->StandInAtCaret()) << "a pasted character is no code of the list";

            const std::string own = std::string(list.name) == "UTF-8" ? paste.utf8
                                    : std::string(list.name) == "JIS" ? paste.jis
                                                                      : paste.sjis;
            window->PostMessage(kSaveMessage, View());
            Pump();
            EXPECT_TRUE(asker.Questions.empty());
            if (own.empty()) {
                ASSERT_EQ(asker.Errors.size(), 1u) << "written: " << Read(path);
                EXPECT_NE(asker.Errors[0].find(paste.named), std::string::npos) << asker.Errors[0];
                EXPECT_NE(asker.Errors[0].find("line 10"), std::string::npos) << asker.Errors[0];
                EXPECT_EQ(Read(path), list.file) << "nothing written";
            } else {
                EXPECT_TRUE(asker.Errors.empty()) << asker.Errors.front();
                EXPECT_EQ(Read(path), list.before + "P" + own + "Q" + list.after);
            }
            asker.Errors.clear();

            const std::string otherPath = (mLists / "OTHER.BAS").string();
            fs::remove(otherPath);
            const std::string other = list.other.Encoding == LIST_ENCODING_UTF8 ? paste.utf8 : paste.sjis;
            const bool saved = View()->Document().SaveAs(otherPath, list.other);
            EXPECT_EQ(saved, !other.empty());
            if (other.empty()) {
                ASSERT_EQ(asker.Errors.size(), 1u);
                EXPECT_NE(asker.Errors[0].find(paste.named), std::string::npos) << asker.Errors[0];
                EXPECT_FALSE(fs::exists(otherPath));
            } else {
                EXPECT_EQ(Read(otherPath), otherFile(list, other));
            }
            asker.Errors.clear();
            View()->TextView()->SetModified(false);
            window.reset();
        }
    }
}

// A UTF-8 list that holds characters of plane 15 shows each as one character, saves
// them byte for byte after an edit elsewhere, and copies each to other programs as
// itself.
TEST_F(ListFilesWindow, AUtf8ListsPlaneFifteenCharactersAreItsText)
{
    Open();
    const std::string file = "10 REM \xF3\xB0\x82\xBB\xF3\xB8\x9A\xA2\n20 END\n";
    const std::string path = Write("PLANE.BAS", file);
    Request(path);
    TEditTxtView* editor = View()->TextView();
    EXPECT_EQ(count_list_codes(Text()), 0);
    EXPECT_EQ(editor->document()->firstBlock().text().toUcs4().size(), 9) << "one character each";
    editor->Select(8, 8);
    EXPECT_FALSE(editor->StandInAtCaret());
    EXPECT_EQ(StatBar().find("code"), std::string::npos) << StatBar();

    editor->Select(0, editor->OffsetAtLine(1) - 1);
    editor->EditCommand(platform::Message(kCopyMessage));
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "10 REM \xF3\xB0\x82\xBB\xF3\xB8\x9A\xA2");

    editor->Select(editor->TextLength() - 1, editor->TextLength() - 1);
    QTest::keyClicks(editor, "1");
    window->PostMessage(kSaveMessage, View());
    Pump();
    EXPECT_TRUE(asker.Questions.empty());
    EXPECT_TRUE(asker.Errors.empty());
    EXPECT_EQ(Read(path), "10 REM \xF3\xB0\x82\xBB\xF3\xB8\x9A\xA2\n20 END1\n");
}

// A UTF-8 list that holds a character of plane 16 shows it as one character, copies
// it to other programs as itself, and saves it, pasted back from there, as the same
// four bytes.
TEST_F(ListFilesWindow, AUtf8ListsPlaneSixteenCharacterIsOneCharacterOfText)
{
    Open();
    const std::string sixteen = "\xF4\x80\x81\x81";  // U+100041
    const std::string path = Write("SIXTEEN.BAS", "10 REM " + sixteen + "\n20 END\n");
    Request(path);
    TEditTxtView* editor = View()->TextView();
    EXPECT_EQ(count_list_codes(Text()), 0);
    EXPECT_EQ(editor->document()->firstBlock().text().toUcs4().size(), 8) << "one character";
    editor->Select(7, 7);
    EXPECT_FALSE(editor->StandInAtCaret());
    EXPECT_EQ(StatBar().find("code"), std::string::npos) << StatBar();

    editor->Select(7, 11);
    editor->EditCommand(platform::Message(kCopyMessage));
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), sixteen);
    // What another program gives back, without the editor's own copy.
    QApplication::clipboard()->setText(QApplication::clipboard()->text());
    editor->Select(editor->OffsetAtLine(1) - 1, editor->OffsetAtLine(1) - 1);
    editor->EditCommand(platform::Message(kPasteMessage));
    Pump();
    window->PostMessage(kSaveMessage, View());
    Pump();
    EXPECT_TRUE(asker.Questions.empty());
    EXPECT_TRUE(asker.Errors.empty());
    EXPECT_EQ(Read(path), "10 REM " + sixteen + sixteen + "\n20 END\n");
}

TEST_F(ListFilesWindow, OnlyASaveThatSucceededSetsTheFolderANewListIsSavedIn)
{
    Open();
    const fs::path saved = mLists / "saved";
    const fs::path declined = mLists / "declined";
    fs::create_directories(saved);
    fs::create_directories(declined);
    std::ofstream(declined / "OLD.bas") << "10 REM OLD\n";

    Type("10 REM A\n");
    window->PostMessage(kSaveAsMessage);
    SaveAsTyped("A", saved);
    ASSERT_EQ(Read(saved / "A.bas"), "10 REM A\n");

    // Save As onto a file, and Cancel at the question whether to replace it.
    Type("10 REM B\n");
    asker.Answers = {0};
    window->PostMessage(kSaveAsMessage);
    SaveAsTyped("OLD", declined);
    ASSERT_EQ(asker.Questions.size(), 1u);
    EXPECT_EQ(Read(declined / "OLD.bas"), "10 REM OLD\n");

    View()->TextView()->SetModified(false);
    window->PostMessage(kNewListMessage, View());
    Pump();
    window->PostMessage(kSaveAsMessage);
    ASSERT_TRUE(wait_until([&] { return window->SavePanel()->isVisible(); }));
    EXPECT_EQ(window->SavePanel()->directory().absolutePath().toStdString(), saved.string());
    window->SavePanel()->reject();
    Pump();
}

// A new list's panels start where the user last worked: the folder of the list opened
// last, not the home folder nor where the panels were left at an earlier quit.
TEST_F(ListFilesWindow, ANewListsPanelsStartWhereTheUserLastWorked)
{
    const fs::path earlier = mLists / "earlier";
    const fs::path worked = mLists / "worked";
    fs::create_directories(earlier);
    fs::create_directories(worked);
    gExitStates.MainPanelFolder = earlier.string();
    Open();
    std::ofstream(worked / "prog.bas") << "10 END\n";
    Request((worked / "prog.bas").string());
    ASSERT_EQ(Text(), "10 END\n");
    window->PostMessage(kNewListMessage, View());
    Pump();
    ASSERT_EQ(Text(), "");

    window->PostMessage(kSaveAsMessage);
    ASSERT_TRUE(wait_until([&] { return window->SavePanel() && window->SavePanel()->isVisible(); }));
    EXPECT_EQ(window->SavePanel()->directory().absolutePath().toStdString(), worked.string());
    window->SavePanel()->reject();
    Pump();
    window->PostMessage(kOpenMessage);
    ASSERT_TRUE(wait_until([&] { return window->OpenPanel() && window->OpenPanel()->isVisible(); }));
    EXPECT_EQ(window->OpenPanel()->directory().absolutePath().toStdString(), worked.string());
    window->OpenPanel()->reject();
    Pump();
}

TEST_F(ListFilesWindow, AtQuitTheSavePanelsFolderIsKeptBeforeTheOpenPanels)
{
    const fs::path opened = mLists / "opened";
    const fs::path saved = mLists / "saved";
    fs::create_directories(opened);
    fs::create_directories(saved);
    Open();
    window->PostMessage(kOpenMessage);
    window->PostMessage(kSaveAsMessage);
    ASSERT_TRUE(wait_until([&] { return window->OpenPanel() && window->SavePanel(); }));
    window->OpenPanel()->setDirectory(QString::fromStdString(opened.string()));
    window->SavePanel()->setDirectory(QString::fromStdString(saved.string()));
    ASSERT_TRUE(window->Quit());
    EXPECT_EQ(gExitStates.MainPanelFolder, saved.string());
}

TEST_F(ListFilesWindow, QuitAsksToSaveAModifiedList)
{
    Open();
    const std::string path = Write("prog.bas", "10 OLD");
    Request(path);
    Type("10 NEW");
    // Cancel: stay.
    asker.Answers = {0};
    EXPECT_FALSE(window->QuitRequested());
    // No: quit without saving.
    asker.Answers = {1};
    EXPECT_TRUE(window->QuitRequested());
    EXPECT_EQ(Read(path), "10 OLD");
    // Yes, with a file: saved, then the quit request reaches the application.
    app.received.clear();
    asker.Answers = {2};
    EXPECT_FALSE(window->QuitRequested());
    EXPECT_TRUE(wait_until([&] { return !AppCodes().empty(); }));
    EXPECT_EQ(Read(path), "10 NEW");
    EXPECT_EQ(AppCodes(), std::vector<uint32_t>{kQuitMessage});
}

TEST_F(ListFilesWindow, YesOnANewListOpensThePanelAndCancellingItKeepsRunning)
{
    Open();
    Type("10 NEW");
    asker.Answers = {2};
    EXPECT_FALSE(window->QuitRequested());
    ASSERT_TRUE(wait_until([&] { return window->SavePanel() && window->SavePanel()->isVisible(); }));
    window->SavePanel()->reject();
    Pump();
    EXPECT_TRUE(app.received.empty());
    EXPECT_TRUE(View()->TextView()->IsModified());
    ASSERT_EQ(asker.Questions.size(), 1u);
    EXPECT_EQ(asker.Questions[0].Text, "Save the changes to (New List)?");
}

// Alt held as the file is let go inserts it; keys held when the drop is handled, such
// as those of an answer given meanwhile, change nothing.
TEST_F(ListFilesWindow, ADropWithAltHeldInsertsAndWithoutOpens)
{
    Open();
    const std::string path = Write("drop.bas", "20 DROPPED\n");
    View()->TextView()->SetText("10 A\n");
    QTextCursor caret = View()->TextView()->textCursor();
    caret.setPosition(5);
    View()->TextView()->setTextCursor(caret);
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    const auto drop = [&](Qt::KeyboardModifiers held) {
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, held);
        QApplication::sendEvent(View()->TextView()->viewport(), &enter);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, held);
        QApplication::sendEvent(View()->TextView()->viewport(), &event);
        Pump();
    };
    drop(Qt::AltModifier);
    EXPECT_EQ(Text(), "10 A\n20 DROPPED\n");
    EXPECT_EQ(Title().rfind("(New List) - ", 0), 0u);

    platform::set_modifier_reader([] { return platform::kControlKey; });  // Alt, held since
    View()->TextView()->SetModified(false);
    drop(Qt::NoModifier);
    platform::set_modifier_reader(nullptr);
    EXPECT_EQ(Text(), "20 DROPPED\n");
    EXPECT_EQ(Title().rfind("drop.bas - ", 0), 0u);
}

TEST_F(ListFilesWindow, NewOnAnUnmodifiedListEmptiesItAtOnce)
{
    Open();
    Request(Write("prog.bas", "10 END\n"));
    window->PostMessage(kNewListMessage, View());
    Pump();
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Title().rfind("(New List) - ", 0), 0u);
    EXPECT_TRUE(asker.Questions.empty());
}

TEST_F(ListFilesWindow, DeleteAllEmptiesTheRecentListsForGood)
{
    Open();
    Request(Write("a.bas", "10 A\n"));
    Request(Write("b.bas", "10 B\n"));
    ASSERT_EQ(Recent().size(), 2u);
    QAction* deleteAll = nullptr;
    for (QAction* action : window->RecentListsMenu()->actions())
        if (action->data().toUInt() == kDeleteAllMRULsMessage) deleteAll = action;
    ASSERT_TRUE(deleteAll);
    EXPECT_TRUE(deleteAll->isEnabled());
    // Two recent items, the separator and Delete All.
    EXPECT_EQ(window->RecentListsMenu()->actions().size(), 4);

    asker.Answers = {1};
    window->PostMessage(kDeleteAllMRULsMessage);
    Pump();
    EXPECT_TRUE(Recent().empty());
    window.reset();
    Open();
    EXPECT_TRUE(Recent().empty());
    EXPECT_EQ(window->RecentListsMenu()->actions().size(), 2);
}

TEST_F(ListFilesWindow, ABackupLeftByACrashIsOfferedAndRestored)
{
    const fs::path folder = root / "TAVREN" / "KivoBASIC";
    fs::create_directories(folder);
    std::ofstream(folder / "AutoSave.bas", std::ios::binary) << "10 PRINT \"saved\"";
    asker.Answers = {1};
    Open();
    EXPECT_EQ(Text(), "10 PRINT \"saved\"");
    EXPECT_TRUE(View()->TextView()->IsModified());
    EXPECT_EQ(Title().rfind("(Restored Backup) - ", 0), 0u) << Title();
    ASSERT_EQ(asker.Questions.size(), 1u);
    // Escape and the close box answer No, which sets the backup aside.
    EXPECT_EQ(asker.Questions[0].EscapeIndex, 0);
    // A normal end leaves no backup behind.
    window.reset();
    EXPECT_FALSE(fs::exists(folder / "AutoSave.bas"));
}

// A restored list of a file runs as it ran before: drive 1 is the file's folder, as
// when the file was opened or saved.
TEST_F(ListFilesWindow, ARestoredListOfAFileTakesItsFolderForDriveOne)
{
    const std::string path = Write("w.bas", "10 PRINT \"DONE\"\n");
    TBackupState state;
    state.Text = "10 PRINT \"DONE\"\n20 REM E\n";
    state.FilePath = path;
    std::ofstream(BackupFolder() / "AutoSave.bas", std::ios::binary) << write_backup(state);
    asker.Answers = {1};
    Open();
    ASSERT_EQ(Text(), state.Text);
    ASSERT_EQ(AppCodes(), std::vector<uint32_t>{kSetDriveFolderRequest});
    platform::EntryRef folder;
    ASSERT_EQ(app.received[0].FindRef("refs", &folder), platform::kOk);
    EXPECT_EQ(folder.path, mLists.string() + "/");
}

TEST_F(ListFilesWindow, ADeclinedBackupIsKeptAside)
{
    const fs::path folder = root / "TAVREN" / "KivoBASIC";
    fs::create_directories(folder);
    std::ofstream(folder / "AutoSave.bas", std::ios::binary) << "10 WORK";
    asker.Answers = {0};
    Open();
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Title().rfind("(New List) - ", 0), 0u);
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind("AutoSave-declined-", 0) == 0) kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Read(kept[0]), "10 WORK");
}

TEST_F(ListFilesWindow, ABackupOfAnotherFreeSlotIsOfferedAndBecomesTheOwn)
{
    const fs::path folder = BackupFolder();
    // A running instance holds the first slot: its live backup is not offered.
    const auto running = TBackupSlot::Claim(folder.string());
    ASSERT_TRUE(running);
    std::ofstream(folder / "AutoSave.bas", std::ios::binary) << "10 LIVE";
    // An instance that held the third slot was killed.
    std::ofstream(folder / "AutoSave-3.bas", std::ios::binary) << "10 LEFT";
    asker.Answers = {1};
    Open();
    ASSERT_EQ(asker.Questions.size(), 1u);
    EXPECT_EQ(Text(), "10 LEFT");
    EXPECT_EQ(Title().rfind("(Restored Backup) - ", 0), 0u) << Title();
    ASSERT_TRUE(View()->BackupSlot());
    EXPECT_EQ(View()->BackupSlot()->BackupPath(), (folder / "AutoSave-2.bas").string());
    // Restored, it is this instance's backup: not offered again at the next start.
    EXPECT_EQ(Read(folder / "AutoSave-2.bas"), "10 LEFT");
    EXPECT_FALSE(fs::exists(folder / "AutoSave-3.bas"));
    EXPECT_EQ(Read(folder / "AutoSave.bas"), "10 LIVE");
    window.reset();
    EXPECT_FALSE(fs::exists(folder / "AutoSave-2.bas"));
    EXPECT_EQ(Read(folder / "AutoSave.bas"), "10 LIVE");
}

TEST_F(ListFilesWindow, EachBackupLeftByACrashIsOfferedHereOrInAnInstanceOfItsOwn)
{
    const fs::path folder = BackupFolder();
    std::ofstream(folder / "AutoSave.bas", std::ios::binary) << "10 OWN";
    std::ofstream(folder / "AutoSave-2.bas", std::ios::binary) << "10 SECOND";
    std::ofstream(folder / "AutoSave-4.bas", std::ios::binary) << "10 FOURTH";
    // No to the own slot's, Yes to the next; the last is offered by an instance of
    // its own, started on its slot, which is left free for it.
    asker.Answers = {0, 1};
    Open();
    ASSERT_EQ(asker.Questions.size(), 2u);
    EXPECT_EQ(started, (std::vector<std::pair<std::string, int>>{{"", 4}}));
    {
        const auto fourth = TBackupSlot::Claim(folder.string(), 4);
        ASSERT_TRUE(fourth);
        EXPECT_EQ(fourth->Number(), 4);
    }
    EXPECT_EQ(Text(), "10 SECOND");
    const std::vector<std::string> kept = SetAside(folder);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Read(kept[0]), "10 OWN");
    // Each offer says which list it is, and that No keeps it, and where.
    const std::string offers[] = {"10 OWN", "10 SECOND"};
    for (size_t i = 0; i < 2; ++i) {
        const std::string& text = asker.Questions[i].Text;
        EXPECT_NE(text.find("It begins with: " + offers[i]), std::string::npos) << text;
        EXPECT_NE(text.find("it is kept in " + folder.string()), std::string::npos) << text;
        EXPECT_EQ(text.find("lost."), std::string::npos) << text;
    }
    // The restore's note does not hide where the declined one went.
    const std::string status = View()->StatusBar()->text().toStdString();
    EXPECT_NE(status.find(fs::path(kept[0]).filename().string()), std::string::npos) << status;
    EXPECT_EQ(Read(folder / "AutoSave.bas"), "10 SECOND");
    EXPECT_EQ(Read(folder / "AutoSave-4.bas"), "10 FOURTH");
    window.reset();

    // Not started after all, it is offered at the next start; declined, it is set aside.
    started.clear();
    asker.Questions.clear();
    asker.Answers = {0};
    Open();
    EXPECT_EQ(asker.Questions.size(), 1u);
    EXPECT_EQ(Text(), "");
    EXPECT_FALSE(fs::exists(folder / "AutoSave-4.bas"));
    ASSERT_EQ(SetAside(folder).size(), 2u);
}

// The offer names the list by its first line, on one line: the separators in it show
// as the editor shows them.
TEST_F(ListFilesWindow, TheOfferShowsTheFirstLinesSeparatorsAsTheEditorDoes)
{
    struct Case {
        const char* what;
        std::string firstLine;
        std::string shown;
    };
    const Case cases[] = {
        {"a line separator", "10 PRINT \"C\u2028D\"", "10 PRINT \"C\u21B5D\""},
        {"a paragraph separator", "10 PRINT \"E\u2029F\"", "10 PRINT \"E\u00B6F\""},
        {"a carriage return", "10 A=1\r:B=2", "10 A=1\u240D:B=2"},
        {"separators side by side", "10 '\u2029\u2028\u2029", "10 '\u00B6\u21B5\u00B6"},
    };
    const fs::path folder = BackupFolder();
    for (const Case& c : cases) {
        std::ofstream(folder / "AutoSave.bas", std::ios::binary) << c.firstLine << "\n20 END\n";
        asker.Questions.clear();
        asker.Answers = {1};
        Open();
        ASSERT_EQ(asker.Questions.size(), 1u) << c.what;
        const std::string& text = asker.Questions[0].Text;
        EXPECT_NE(text.find("It begins with: " + c.shown + "\n"), std::string::npos) << c.what << ": " << text;
        window.reset();
    }
}

TEST_F(ListFilesWindow, AListNamedOnTheCommandLineOpensAfterTheRestoreOfferIsAnswered)
{
    const fs::path folder = BackupFolder();
    std::ofstream(folder / "AutoSave.bas", std::ios::binary) << "10 BACKUP\n";
    const std::string path = Write("prog.bas", "10 FILE\n");
    // As the command line's lists arrive: posted before the event loop runs.
    ModalListAsker modal;
    window = std::make_unique<TKivoBasicWindow>(platform::Rect{10, 30, 509, 329}, &app);
    View()->Asker().SetOverride(&modal);
    platform::Message request(kRefsReceivedMessage);
    request.AddRef("refs", platform::EntryRef{path});
    request.AddBool("FromOutside", true);
    window->PostMessage(request);
    window->Show();
    // Yes to the backup; then the restored list is modified, and Cancel keeps it.
    modal.Answers = {1, 0};
    Pump();
    Pump();
    ASSERT_EQ(modal.Questions.size(), 2u);
    EXPECT_TRUE(modal.Questions[0].Warning);
    EXPECT_EQ(modal.Questions[1].Text, "Save the changes to (Restored Backup)?");
    EXPECT_EQ(Text(), "10 BACKUP\n");
    EXPECT_EQ(Title().rfind("(Restored Backup) - ", 0), 0u) << Title();

    // No to the save question: the file replaces the restored list.
    window->PostMessage(request);
    modal.Answers = {1};
    Pump();
    EXPECT_EQ(Text(), "10 FILE\n");
    EXPECT_EQ(Title().rfind("prog.bas - ", 0), 0u) << Title();
}

TEST_F(ListFilesWindow, CtrlAsksToDeleteOnlyARecentListChosenFromItsMenu)
{
    Open();
    const std::string first = Write("a.bas", "10 A\n");
    const std::string next = Write("next.bas", "10 PRINT 2\n");
    Request(first);
    platform::set_modifier_reader([] { return platform::kCommandKey; });  // Ctrl

    // A run naming a file, started with keys that hold Ctrl, loads it.
    TRunRequest run;
    run.FileName = next;
    View()->HandOff().RunBasic(run, View()->ListText());
    Pump();
    EXPECT_EQ(Text(), "10 PRINT 2\n");
    // So does the open panel's request.
    Request(first);
    EXPECT_EQ(Text(), "10 A\n");
    EXPECT_TRUE(asker.Questions.empty());
    EXPECT_EQ(Recent(), (std::vector<std::string>{first, next}));

    // The recent-lists menu's item asks; Yes deletes the entry and opens nothing.
    QAction* item = nullptr;
    for (QAction* action : window->RecentListsMenu()->actions())
        if (action->text().contains(QStringLiteral("next.bas"))) item = action;
    ASSERT_TRUE(item);
    asker.Answers = {1};
    // Ctrl held at the click, as the application sees it.
    QTest::keyPress(window->windowHandle(), Qt::Key_Control, Qt::ControlModifier);
    item->trigger();
    QTest::keyRelease(window->windowHandle(), Qt::Key_Control, Qt::NoModifier);
    Pump();
    ASSERT_EQ(asker.Questions.size(), 1u);
    EXPECT_EQ(asker.Questions[0].Text, "Delete next.bas from the recent lists?");
    EXPECT_EQ(Recent(), std::vector<std::string>{first});
    EXPECT_EQ(Text(), "10 A\n");
}

// File > Open(O)... is a submenu of the recent lists whose own item opens the panel.
TEST_F(ListFilesWindow, TheOpenPanelIsReachedFromTheMenuByMouseKeyboardAndShortcut)
{
    Open();
    window->activateWindow();
    QMenuBar* bar = window->MenuBar();
    QAction* fileTitle = bar->actions().front();
    QMenu* fileMenu = fileTitle->menu();
    QAction* openItem = window->RecentListsMenu()->menuAction();
    EXPECT_EQ(openItem->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));

    const auto openFileMenu = [&] {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(fileTitle).center());
        return wait_until([&] { return fileMenu->isVisible(); });
    };
    const auto panelShownAndClosed = [&] {
        const bool shown = wait_until([&] { return window->OpenPanel() && window->OpenPanel()->isVisible(); });
        const bool menusClosed = !fileMenu->isVisible() && !window->RecentListsMenu()->isVisible();
        if (window->OpenPanel()) window->OpenPanel()->reject();
        Pump();
        return shown && menusClosed;
    };

    // A click on the item.
    ASSERT_TRUE(openFileMenu());
    QTest::mouseMove(fileMenu, fileMenu->actionGeometry(openItem).center());
    QTest::mouseClick(fileMenu, Qt::LeftButton, {}, fileMenu->actionGeometry(openItem).center());
    EXPECT_TRUE(panelShownAndClosed()) << "click";

    // Down to the item, then Return.
    ASSERT_TRUE(openFileMenu());
    for (int i = 0; i < fileMenu->actions().size() && fileMenu->activeAction() != openItem; ++i)
        QTest::keyClick(fileMenu, Qt::Key_Down);
    ASSERT_EQ(fileMenu->activeAction(), openItem);
    QTest::keyClick(fileMenu, Qt::Key_Return);
    EXPECT_TRUE(panelShownAndClosed()) << "Return";

    // The shortcut the menu shows.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(panelShownAndClosed()) << "Ctrl+O";
}

TEST_F(ListFilesWindow, TheTimerFollowsThePreferences)
{
    gPrefs.AutoSaveInterval = 36;
    Open();
    ASSERT_TRUE(View()->AutoSaveTimer());
    EXPECT_EQ(View()->AutoSaveTimer()->interval(), 36 * 60000);
    gPrefs.AutoSaveRegularly = false;
    window->PostMessage(kPrefsAutoSaveChanged);
    Pump();
    EXPECT_EQ(View()->AutoSaveTimer(), nullptr);
    // A backup due writes the list whatever its state.
    Type("10 TYPED");
    window->PostMessage(kAutoSaveTimerMessage, View());
    Pump();
    ASSERT_TRUE(View()->BackupSlot());
    const std::string backup = Read(View()->BackupSlot()->BackupPath());
    EXPECT_EQ(backup.substr(0, backup.find('\0')), "10 TYPED");
    EXPECT_TRUE(View()->TextView()->IsModified());
}

TEST_F(ListFilesWindow, ARunNamingAFileAsksFirstAndCancelLoadsNothing)
{
    Open();
    const std::string path = Write("next.bas", "10 PRINT 2\n");
    Type("10 PRINT 1\n");
    TRunRequest run;
    run.FileName = path;
    asker.Answers = {0};
    View()->HandOff().RunBasic(run, View()->ListText());
    Pump();
    EXPECT_EQ(Text(), "10 PRINT 1\n");
    asker.Answers = {1};
    View()->HandOff().RunBasic(run, View()->ListText());
    Pump();
    EXPECT_EQ(Text(), "10 PRINT 2\n");
    EXPECT_EQ(Title().rfind("next.bas - ", 0), 0u);
}

// The save question of a run that names a file is unbidden, and Return would answer
// "Cancel" where it could; the same question asked for the user's own Open is not.
TEST_F(ListFilesWindow, ARunsSaveQuestionIsUnbiddenAndTheUsersOwnIsNot)
{
    Open();
    const std::string path = Write("next.bas", "10 PRINT 2\n");
    Type("10 PRINT 1\n");
    TRunRequest run;
    run.FileName = path;
    asker.Answers = {0, 0};
    View()->HandOff().RunBasic(run, View()->ListText());
    Pump();
    Request(path);
    ASSERT_EQ(asker.Questions.size(), 2u);
    EXPECT_TRUE(asker.Questions[0].Unbidden);
    EXPECT_EQ(asker.Questions[0].DefaultIndex, 0);
    EXPECT_FALSE(asker.Questions[1].Unbidden);
    EXPECT_EQ(asker.Questions[1].DefaultIndex, 0);
    EXPECT_EQ(Text(), "10 PRINT 1\n");
}

// A list that CHAINs itself is changed by a key typed into it; the next CHAIN's save
// question waits in the bar above the list, and the keys typed meanwhile (the letters
// of its buttons, Return, Space, Tab, a digit) go on into the list, however many. Only
// Escape, Alt with a button's letter or a click answers it.
TEST_F(ListFilesWindow, ARunsSaveQuestionWaitsInTheBarWhileTheKeysGoIntoTheList)
{
    Open();
    const std::string list = "10 CHAIN \"chainme.bas\"\n";
    const std::string typed = "xyn\n \t1y";
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::string file;  // on disk afterwards
        std::string text;  // in the editor afterwards
    };
    const Case cases[] = {
        {"Escape: Cancel", Qt::Key_Escape, Qt::NoModifier, list, list + typed},
        {"Alt+N: No", Qt::Key_N, Qt::AltModifier, list, list},
        {"Alt+Y: Yes", Qt::Key_Y, Qt::AltModifier, list + typed, list + typed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("chainme.bas", list);
        View()->Asker().SetOverride(&asker);
        asker.Answers = {1};  // "No" for what the case before left in the list
        Request(path);
        asker.Answers.clear();
        ASSERT_EQ(Text(), list);
        View()->Asker().SetOverride(nullptr);
        TEditTxtView* text = View()->TextView();
        text->setFocus();
        text->moveCursor(QTextCursor::End);
        QTest::keyClick(text, Qt::Key_X);
        ASSERT_TRUE(text->IsModified());

        const TQuestionBar* bar = View()->QuestionBar();
        bool waited = false;
        std::string typedMeanwhile;
        // Types once the question is up.
        QTimer typist;
        QObject::connect(&typist, &QTimer::timeout, text, [&] {
            if (bar->Waiting() == 0) return;
            typist.stop();
            waited = true;
            for (Qt::Key key : {Qt::Key_Y, Qt::Key_N, Qt::Key_Return, Qt::Key_Space, Qt::Key_Tab, Qt::Key_1, Qt::Key_Y})
                QTest::keyClick(text, key);
            typedMeanwhile = text->Text();
            waited = waited && bar->Waiting() == 1;
            QTest::keyClick(text, c.key, c.modifiers);
        });
        typist.start(5);
        TRunRequest run;
        run.FileName = path;
        View()->HandOff().RunBasic(run, View()->ListText());
        ASSERT_TRUE(QTest::qWaitFor([&] { return waited && bar->Waiting() == 0; }, 10000));
        Pump();
        EXPECT_TRUE(waited) << "the question waited in the bar through the typing";
        EXPECT_EQ(typedMeanwhile, list + typed);
        EXPECT_EQ(bar->Waiting(), 0u);
        EXPECT_EQ(Read(path), c.file);
        EXPECT_EQ(Text(), c.text);
        View()->HandOff().KillBasic();
        Pump();
    }
    View()->Asker().SetOverride(&asker);
}

// "Insert to current position" is chosen for one list: the panel opens with it clear
// each time, whether the panel was left by Open or by Cancel.
TEST_F(ListFilesWindow, TheOpenPanelOpensWithInsertClear)
{
    Open();
    const std::string path = Write("one.bas", "10 PRINT 1\n");
    for (const bool opened : {true, false}) {
        window->PostMessage(kOpenMessage);
        ASSERT_TRUE(wait_until([&] { return window->OpenPanel() && window->OpenPanel()->isVisible(); }));
        auto* insert = window->OpenPanel()->findChild<QCheckBox*>(QStringLiteral("CBoxAdd"));
        ASSERT_NE(insert, nullptr);
        EXPECT_FALSE(insert->isChecked()) << opened;
        insert->setChecked(true);
        if (opened) {
            window->OpenPanel()->setDirectory(QString::fromStdString(fs::path(path).parent_path().string()));
            auto* nameField = window->OpenPanel()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(nameField, nullptr);
            nameField->setText(QStringLiteral("one.bas"));
            QTest::keyClick(nameField, Qt::Key_Return);
            ASSERT_TRUE(wait_until([&] { return !window->OpenPanel()->isVisible(); }));
        } else {
            window->OpenPanel()->reject();
        }
        Pump();
    }
    window->PostMessage(kOpenMessage);
    ASSERT_TRUE(wait_until([&] { return window->OpenPanel() && window->OpenPanel()->isVisible(); }));
    EXPECT_FALSE(window->OpenPanel()->findChild<QCheckBox*>(QStringLiteral("CBoxAdd"))->isChecked());
    window->OpenPanel()->reject();
    Pump();
}

// A list that CHAINs itself, unchanged on disk, comes back as it was: the caret and
// the scroll stay where the user left them, so typing goes on where it was. A run of
// another list starts at its top.
TEST_F(ListFilesWindow, ARunReadingTheSameTextAgainKeepsTheCaretAndScroll)
{
    Open();
    std::string list;
    for (int line = 10; line <= 2000; line += 10)
        list += std::to_string(line) + " PRINT " + std::to_string(line) + "\n";
    const std::string self = Write("self.bas", list);
    Request(self);
    ASSERT_EQ(Text(), list);
    TEditTxtView* text = View()->TextView();
    const auto caret = static_cast<int32_t>(list.size()) - 3;
    text->Select(caret, caret);
    text->ensureCursorVisible();
    const int scrolled = text->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0) << "the list is long enough to scroll";

    TRunRequest run;
    run.FileName = self;
    for (int i = 0; i < 3; ++i) {
        View()->HandOff().RunBasic(run, View()->ListText());
        Pump();
        int32_t start = -1;
        int32_t end = -1;
        text->GetSelection(&start, &end);
        EXPECT_EQ(start, caret) << i;
        EXPECT_EQ(end, caret) << i;
        EXPECT_EQ(text->verticalScrollBar()->value(), scrolled) << i;
        EXPECT_EQ(Text(), list) << i;
        EXPECT_FALSE(text->IsModified()) << i;
    }
    EXPECT_TRUE(asker.Questions.empty());

    run.FileName = Write("other.bas", list + "2010 END\n");
    View()->HandOff().RunBasic(run, View()->ListText());
    Pump();
    ASSERT_EQ(Text(), list + "2010 END\n");
    int32_t start = -1;
    int32_t end = -1;
    text->GetSelection(&start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
    EXPECT_EQ(text->verticalScrollBar()->value(), 0);
}

}  // namespace
