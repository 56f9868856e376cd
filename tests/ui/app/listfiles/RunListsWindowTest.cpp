// The lists a running program names (RUN "file", CHAIN) in the main window, offscreen:
// the list's state and the text that runs are one reading, whatever is typed before
// or after it, and the user's commands act at once while the run's save question waits.

#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "ShellTesting.h"
#include "document/ListQuestions.h"
#include "machine/text/Pc98Text.h"
#include "platform/qt/LooperPump.h"
#include "session/FormatSource.h"
#include "tests/HexBytes.h"
#include "ui/app/AppMessages.h"
#include "ui/app/EditTxtView.h"
#include "ui/app/KivoBasicWindow.h"
#include "ui/guibase/ErrorAlertSink.h"
#include "ui/guibase/QuestionBar.h"

namespace {

using namespace shell_testing;
namespace fs = std::filesystem;

// Stands in for the application: keeps what arrives.
class FakeApplication : public platform::Looper, public TCommandReceiver {
public:
    FakeApplication() : mPump(this) {}
    ~FakeApplication() override { Quit(); }
    bool HandlesCommand(uint32_t what) const override
    {
        return what == kRunLineMessage || what == kRegisterMimeMessage || what == kQuitMessage;
    }
    void MessageReceived(platform::Message* message) override { received.push_back(*message); }

    std::vector<platform::Message> received;

private:
    platform::LooperPump mPump;
};

// Records what the runs compile; nothing runs. With `errors`, a run the user did not
// start fails with its compile error in the bar, shown as the run session shows it.
class CompiledTexts : public TNoRunOperations {
public:
    void SetUnbiddenRun(bool unbidden) override { mUnbidden = unbidden; }
    bool CompileBasic(const std::string& source) override
    {
        compiled.push_back(source);
        if (errors && mUnbidden) TErrorAlertSink("Kivo-BASIC").ShowUnbiddenAlert("Syntax error in 10");
        return false;
    }
    std::vector<std::string> compiled;
    bool errors = false;

private:
    bool mUnbidden = false;
};

// A handler in the main window's queue that does what it is given when its message
// comes: a key typed between two of the window's own messages.
class QueuedAction : public platform::Handler {
public:
    void MessageReceived(platform::Message*) override
    {
        if (action) action();
    }
    std::function<void()> action;
};

const std::string kSelfList = "10 PRINT \"x\"\n20 RUN \"self.bas\"\n";

class RunListsWindow : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        lists = root / "lists";
        fs::create_directories(lists);
        window = std::make_unique<TKivoBasicWindow>(platform::Rect{10, 30, 509, 329}, &app);
        View()->Asker().SetOverride(&asker);
        window->Show();
        Pump();
        View()->HandOff().SetRunOperations(&run);
        path = Write("self.bas", kSelfList);
        ReadAgain();
    }
    void TearDown() override
    {
        View()->HandOff().SetRunOperations(nullptr);
        window.reset();
        ShellFixture::TearDown();
    }
    static void Pump()
    {
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
    }
    TKivoBasicView* View() const { return window->BasicView(); }
    TEditTxtView* TextView() const { return View()->TextView(); }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(lists / name, std::ios::binary) << bytes;
        return (lists / name).string();
    }
    static std::string Read(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    size_t FilesInLists() const
    {
        return static_cast<size_t>(std::distance(fs::directory_iterator(lists), fs::directory_iterator()));
    }
    // The list back to the file's text, unchanged, with nothing asked or run yet.
    void ReadAgain()
    {
        asker.Answers = {1};  // "No" for a changed list
        platform::Message request(kRefsReceivedMessage);
        request.AddRef("refs", platform::EntryRef{path});
        window->PostMessage(request);
        Pump();
        asker.Answers.clear();
        asker.Questions.clear();
        run.compiled.clear();
        ASSERT_EQ(TextView()->Text(), kSelfList);
        ASSERT_FALSE(TextView()->IsModified());
    }
    void TypeAtEnd(Qt::Key key)
    {
        TextView()->setFocus();
        TextView()->moveCursor(QTextCursor::End);
        QTest::keyClick(TextView(), key);
    }
    // The program's own RUN "self.bas", as the machine of a run the user started sends
    // it.
    void ProgramRunsTheFile()
    {
        View()->HandOff().RunBasic({}, View()->ListText());
        run.compiled.clear();
        TRunRequest request;
        request.FileName = path;
        View()->HandOff().FollowRunRequest(request, View()->HandOff().LastRun(), View()->ListText());
    }
    // The item of a menu, or of a submenu in it (Clear Recent Lists).
    QAction* MenuItem(uint32_t what) const
    {
        for (QAction* title : window->findChild<QMenuBar*>()->actions()) {
            if (!title->menu()) continue;
            for (QAction* item : title->menu()->actions()) {
                if (item->data().toUInt() == what) return item;
                if (item->menu())
                    for (QAction* inner : item->menu()->actions())
                        if (inner->data().toUInt() == what) return inner;
            }
        }
        return nullptr;
    }

    FakeApplication app;
    TScriptedListAsker asker;
    CompiledTexts run;
    std::unique_ptr<TKivoBasicWindow> window;
    fs::path lists;
    std::string path;
};

// The keys come between the run's request and the decision (the load request waits in
// the window's queue), and one more after the decision, before the rest of the run
// comes due: the decision reads the list once, and the run runs what it read.
TEST_F(RunListsWindow, ARunOfAListFileRunsTheFileOrAsksWhateverIsTypedMeanwhile)
{
    QueuedAction typeLater;
    window->AddHandler(&typeLater);
    typeLater.action = [this] { TypeAtEnd(Qt::Key_Z); };
    const std::string fileAsCompiled = format_source_for_compiler(kSelfList, {}).Text;
    struct Case {
        const char* name;
        std::vector<Qt::Key> before;  // typed before the decision
        bool asks;
    };
    const Case cases[] = {
        {"no key: the file is read again and runs", {}, false},
        {"a key: the changed list is asked about", {Qt::Key_A}, true},
        {"a key and BackSpace: the list is the file's again", {Qt::Key_A, Qt::Key_Backspace}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadAgain();
        ProgramRunsTheFile();
        for (Qt::Key key : c.before) TypeAtEnd(key);
        window->PostMessage(platform::Message(platform::fourcc("type")), &typeLater);
        Pump();
        ASSERT_EQ(asker.Questions.size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_TRUE(asker.Questions[0].Unbidden);
            EXPECT_TRUE(run.compiled.empty()) << "Cancel (Escape) runs nothing";
        } else {
            ASSERT_EQ(run.compiled.size(), 1u);
            EXPECT_EQ(run.compiled[0], fileAsCompiled) << "the key typed after the decision is not run";
        }
        EXPECT_EQ(Read(path), kSelfList);
    }
    window->RemoveHandler(&typeLater);
}

// While the run's question waits in the bar, each of these commands takes it away at
// once, as "Cancel", and then does its own work; the file stays as it was and no other
// file is written.
TEST_F(RunListsWindow, TheUsersCommandsActAtOnceWhileARunsQuestionWaits)
{
    const TQuestionBar* bar = View()->QuestionBar();
    struct Case {
        const char* name;
        uint32_t command;
        std::function<void()> check;
    };
    const bool repeat = gExitStates.RepeatRun.load();
    const Case cases[] = {
        {"New asks its own question", kNewListMessage,
         [&] {
             ASSERT_EQ(asker.Questions.size(), 1u);
             EXPECT_FALSE(asker.Questions[0].Unbidden);
             EXPECT_EQ(TextView()->Text(), kSelfList + "a") << "its Cancel keeps the list";
         }},
        {"Open shows the open panel", kOpenMessage,
         [&] {
             ASSERT_TRUE(wait_until([&] { return window->OpenPanel() && window->OpenPanel()->isVisible(); }));
             window->OpenPanel()->reject();
         }},
        {"Run runs the list as it is in the editor", kRunMessage,
         [&] {
             ASSERT_EQ(run.compiled.size(), 1u);
             EXPECT_EQ(run.compiled[0], format_source_for_compiler(kSelfList + "a", {}).Text);
         }},
        {"Run with Line Number opens its dialog", kRunLineMessage,
         [&] {
             ASSERT_FALSE(app.received.empty());
             EXPECT_EQ(app.received.back().what, kRunLineMessage);
         }},
        {"Kill ends the run", kKillMessage, [&] { EXPECT_TRUE(gAppPrivacy.Killed.load()); }},
        {"Repeat changes its mark", kRepeatRunMessage, [&] { EXPECT_NE(gExitStates.RepeatRun.load(), repeat); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadAgain();
        gAppPrivacy.Killed = false;
        gExitStates.RepeatRun = repeat;
        TypeAtEnd(Qt::Key_A);
        View()->Asker().SetOverride(nullptr);
        ProgramRunsTheFile();
        Pump();
        ASSERT_EQ(bar->Waiting(), 1u);
        ASSERT_TRUE(View()->RunQuestionWaits());
        View()->Asker().SetOverride(&asker);
        QAction* item = MenuItem(c.command);
        ASSERT_NE(item, nullptr);
        item->trigger();
        EXPECT_EQ(bar->Waiting(), 0u) << "the question went at once";
        EXPECT_FALSE(View()->RunQuestionWaits());
        Pump();
        c.check();
        EXPECT_EQ(bar->Waiting(), 0u);
        Pump();
        EXPECT_EQ(Read(path), kSelfList);
        EXPECT_EQ(FilesInLists(), 1u);
        EXPECT_FALSE(window->SavePanel() && window->SavePanel()->isVisible());
    }
    gExitStates.RepeatRun = repeat;
}

// An answer applies to the list it was asked about: "Yes" saves that list, and the run
// goes on with the file as saved.
TEST_F(RunListsWindow, TheBarsYesSavesTheListItWasAskedAboutAndTheRunGoesOn)
{
    TypeAtEnd(Qt::Key_A);
    View()->Asker().SetOverride(nullptr);
    ProgramRunsTheFile();
    Pump();
    const TQuestionBar* bar = View()->QuestionBar();
    ASSERT_EQ(bar->Waiting(), 1u);
    EXPECT_NE(bar->ShownText().toStdString().find("waits for this answer"), std::string::npos)
        << bar->ShownText().toStdString();
    QTest::keyClick(TextView(), Qt::Key_Y, Qt::AltModifier);
    Pump();
    View()->Asker().SetOverride(&asker);
    EXPECT_EQ(bar->Waiting(), 0u);
    EXPECT_EQ(Read(path), kSelfList + "a");
    ASSERT_EQ(run.compiled.size(), 1u);
    EXPECT_EQ(run.compiled[0], format_source_for_compiler(kSelfList + "a", {}).Text);
}

// In the run window, beside the program's screen, the run's question is the one the
// program waits for: Escape answers it as Cancel and Return with its default, each
// keeping the list and its file as they are and running nothing. A plain letter
// answers nothing.
TEST_F(RunListsWindow, EscapeAndReturnInTheRunWindowAnswerTheRunsQuestion)
{
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(key == Qt::Key_Escape ? "Escape" : "Return");
        ReadAgain();
        QWidget runWindow;
        auto* layout = new QVBoxLayout(&runWindow);
        auto* follower = new TQuestionBar(&runWindow, View()->QuestionBar());
        auto* screen = new QPlainTextEdit(&runWindow);
        layout->addWidget(follower);
        layout->addWidget(screen);
        runWindow.show();
        Pump();
        TypeAtEnd(Qt::Key_A);
        View()->Asker().SetOverride(nullptr);
        ProgramRunsTheFile();
        Pump();
        ASSERT_FALSE(follower->ShownText().isEmpty());
        QTest::keyClick(screen, Qt::Key_Y);
        Pump();
        ASSERT_TRUE(View()->RunQuestionWaits()) << "a plain letter answers nothing";
        QTest::keyClick(screen, key);
        Pump();
        View()->Asker().SetOverride(&asker);
        EXPECT_FALSE(View()->RunQuestionWaits()) << "the key in the run window answered nothing";
        EXPECT_TRUE(follower->isHidden());
        EXPECT_TRUE(run.compiled.empty());
        EXPECT_EQ(TextView()->Text(), kSelfList + "a");
        EXPECT_EQ(Read(path), kSelfList);
    }
}

// Every command of the File and Run menus, Quit among them, pressed while the bar
// shows an error of a run the user did not start, or a run's save question: the bar
// goes at once, the command acts, and a later Alt with the bar's letter does nothing.
TEST_F(RunListsWindow, EveryFileAndRunCommandActsAtOnceAndTheBarGoes)
{
    TQuestionBar* bar = View()->QuestionBar();
    const bool repeat = gExitStates.RepeatRun.load();
    const bool debugger = gExitStates.UseDebugger.load();
    const bool oldListings = gPrefs.OldListings.load();
    const auto received = [&](uint32_t what) { return !app.received.empty() && app.received.back().what == what; };
    struct Case {
        const char* name;
        uint32_t command;
        std::function<bool()> acted;
        std::deque<int32_t> answers = {};  // to the command's own questions
    };
    const Case cases[] = {
        {"New asks its own question", kNewListMessage,
         [&] { return asker.Questions.size() == 1 && !asker.Questions[0].Unbidden; }},
        {"Open shows the open panel", kOpenMessage,
         [&] { return window->OpenPanel() && window->OpenPanel()->isVisible(); }},
        {"Clear Recent Lists clears them",
         kDeleteAllMRULsMessage,
         [&] { return window->RecentLists().List().CountMRUFs() == 0; },
         {1}},
        {"Save saves the list as it is", kSaveMessage, [&] { return Read(path) == kSelfList + "a"; }},
        {"Save As shows the save panel", kSaveAsMessage,
         [&] { return window->SavePanel() && window->SavePanel()->isVisible(); }},
        {"Register MIME goes to the application", kRegisterMimeMessage, [&] { return received(kRegisterMimeMessage); }},
        {"Quit goes to the application", kQuitMessage, [&] { return received(kQuitMessage); }},
        {"Run runs the list as it is", kRunMessage,
         [&] {
             return !run.compiled.empty() &&
                    run.compiled.back() == format_source_for_compiler(kSelfList + "a", {}).Text;
         }},
        {"Run with Line Number opens its dialog", kRunLineMessage, [&] { return received(kRunLineMessage); }},
        {"Kill ends the run", kKillMessage, [&] { return gAppPrivacy.Killed.load(); }},
        {"Repeat changes its mark", kRepeatRunMessage, [&] { return gExitStates.RepeatRun.load() != repeat; }},
        {"Use Debugger changes its mark", kUseDebuggerMessage,
         [&] { return gExitStates.UseDebugger.load() != debugger; }},
        {"Old Listings changes its mark", kOldListingsMessage,
         [&] { return gPrefs.OldListings.load() != oldListings; }},
    };
    for (const bool error : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(error ? "an error waits: " : "a question waits: ") + c.name);
            Write("self.bas", kSelfList);  // as it was before an earlier case saved it
            ReadAgain();
            ASSERT_GT(window->RecentLists().List().CountMRUFs(), 0u);
            gAppPrivacy.Killed = false;
            gExitStates.RepeatRun = repeat;
            gExitStates.UseDebugger = debugger;
            gPrefs.OldListings = oldListings;
            app.received.clear();
            TypeAtEnd(Qt::Key_A);
            View()->Asker().SetOverride(nullptr);
            if (error) {
                // The program's own RUN of a list with an error.
                View()->HandOff().RunBasic({}, View()->ListText());
                run.errors = true;
                View()->HandOff().FollowRunRequest({}, View()->HandOff().LastRun(), View()->ListText());
                run.errors = false;
                EXPECT_TRUE(View()->StatusBar()->text().trimmed().isEmpty())
                    << "no \"Compiling...\" while the error waits: " << View()->StatusBar()->text().toStdString();
            } else {
                ProgramRunsTheFile();
            }
            Pump();
            ASSERT_EQ(bar->Waiting(), 1u);
            ASSERT_EQ(View()->RunQuestionWaits(), !error);
            View()->Asker().SetOverride(&asker);
            run.compiled.clear();
            QAction* item = MenuItem(c.command);
            ASSERT_NE(item, nullptr);
            ASSERT_TRUE(item->isEnabled());
            asker.Answers = c.answers;
            item->trigger();
            EXPECT_EQ(bar->Waiting(), 0u) << "the bar went at once";
            EXPECT_FALSE(View()->RunQuestionWaits());
            EXPECT_TRUE(wait_until(c.acted));
            if (window->OpenPanel()) window->OpenPanel()->reject();
            if (window->SavePanel()) window->SavePanel()->reject();
            Pump();

            const std::string file = Read(path);
            const size_t compiled = run.compiled.size();
            const size_t asked = asker.Questions.size();
            const size_t sent = app.received.size();
            TextView()->setFocus();
            QTest::keyClick(TextView(), error ? Qt::Key_U : Qt::Key_Y, Qt::AltModifier);
            Pump();
            EXPECT_EQ(bar->Waiting(), 0u);
            EXPECT_EQ(Read(path), file) << "nothing saved";
            EXPECT_EQ(run.compiled.size(), compiled) << "nothing run";
            EXPECT_EQ(asker.Questions.size(), asked);
            EXPECT_EQ(app.received.size(), sent);
            EXPECT_EQ(FilesInLists(), 1u);
        }
    }
    gExitStates.RepeatRun = repeat;
    gExitStates.UseDebugger = debugger;
    gPrefs.OldListings = oldListings;
}

// Under the old-listings setting a run from the window hands the machine each line's
// codes as the list file holds them, the program's RUN of the file and the Run command
// beside a line the user typed alike: the compiled text is the file's bytes.
TEST_F(RunListsWindow, UnderOldListingsARunReadsTheListFilesOwnCodes)
{
    const bool oldListings = gPrefs.OldListings.load();
    gPrefs.OldListings = true;
    struct Case {
        const char* name;
        const char* bytes;  // the list file
        const char* codes;  // what its line prints, in Shift-JIS
    };
    const Case cases[] = {
        {"Shift-JIS, one code of each of two characters", "10 PRINT \"\xED\x40\xFA\x4A\"\r\n", "\xED\x40\xFA\x4A"},
        {"JIS, a code of row 89", "10 PRINT \"\x1B$B\x79\x21\x1B(B\"\r\n", "\xED\x40"},
    };
    const auto compiled_bytes = [&] {
        return run.compiled.empty() ? std::string() : pc98_bytes_of_text(run.compiled.back(), TPc98Form::ShiftJis);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        path = Write("codes.bas", c.bytes);
        asker.Answers = {1};  // "No" for the list changed before
        platform::Message open(kRefsReceivedMessage);
        open.AddRef("refs", platform::EntryRef{path});
        window->PostMessage(open);
        Pump();
        ASSERT_FALSE(TextView()->IsModified());

        ProgramRunsTheFile();
        Pump();
        EXPECT_NE(compiled_bytes().find(c.codes), std::string::npos) << hex_bytes(compiled_bytes());

        QTextCursor cursor = TextView()->textCursor();
        cursor.movePosition(QTextCursor::Start);
        cursor.insertText("5 REM\n");
        TextView()->setTextCursor(cursor);
        run.compiled.clear();
        QAction* item = MenuItem(kRunMessage);
        ASSERT_NE(item, nullptr);
        item->trigger();
        Pump();
        const std::string bytes = compiled_bytes();
        EXPECT_NE(bytes.find("5 REM"), std::string::npos) << hex_bytes(bytes);
        EXPECT_NE(bytes.find(c.codes), std::string::npos) << hex_bytes(bytes);
    }
    gPrefs.OldListings = oldListings;
}

}  // namespace
