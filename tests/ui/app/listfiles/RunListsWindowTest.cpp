// The lists a running program names (RUN "file", CHAIN) in the main window, offscreen:
// the list's state and the text that runs are one reading, whatever is typed before
// or after it, and the user's commands act at once while the run's save question waits.

#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QMenuBar>
#include <QTextCursor>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "ShellTesting.h"
#include "document/ListQuestions.h"
#include "platform/qt/LooperPump.h"
#include "session/FormatSource.h"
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
    bool HandlesCommand(uint32_t what) const override { return what == kRunLineMessage; }
    void MessageReceived(platform::Message* message) override { received.push_back(*message); }

    std::vector<platform::Message> received;

private:
    platform::LooperPump mPump;
};

// Records what the runs compile; nothing runs.
class CompiledTexts : public TNoRunOperations {
public:
    bool CompileBasic(const std::string& source) override
    {
        compiled.push_back(source);
        return false;
    }
    std::vector<std::string> compiled;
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
    QAction* MenuItem(uint32_t what) const
    {
        for (QAction* title : window->findChild<QMenuBar*>()->actions()) {
            if (!title->menu()) continue;
            for (QAction* item : title->menu()->actions())
                if (item->data().toUInt() == what) return item;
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

}  // namespace
