// Files that are not what the list reader assumes, opened in the main window as Open,
// a drop and the command line open them (the refs request), offscreen: a UTF-16 text
// is refused with its path and what it is, a program opens only after the question
// that says so, and a binary-saved list whose first line ends where UTF-16's mark
// would be opens as itself. A long list's save shows its work in the status bar and
// with the wait cursor while it lasts.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ShellTesting.h"
#include "document/ListQuestions.h"
#include "platform/qt/LooperPump.h"
#include "ui/app/AppMessages.h"
#include "ui/app/EditTxtView.h"
#include "ui/app/KivoBasicWindow.h"

namespace {

using namespace shell_testing;
namespace fs = std::filesystem;

class QuietApplication : public platform::Looper, public TCommandReceiver {
public:
    QuietApplication() : mPump(this) {}
    ~QuietApplication() override { Quit(); }
    bool HandlesCommand(uint32_t) const override { return false; }
    void MessageReceived(platform::Message*) override {}

private:
    platform::LooperPump mPump;
};

// Keeps, whenever work is shown, what the status bar and the cursor show then.
class WorkWatchingAsker : public TScriptedListAsker {
public:
    explicit WorkWatchingAsker(const QLabel* statusBar) : mStatusBar(statusBar) {}
    void ShowWork(const std::string& what) override
    {
        TScriptedListAsker::ShowWork(what);
        StatusDuringWork = mStatusBar->text().trimmed().toStdString();
        const QCursor* cursor = QGuiApplication::overrideCursor();
        WaitCursorDuringWork = cursor != nullptr && cursor->shape() == Qt::WaitCursor;
    }

    std::string StatusDuringWork;
    bool WaitCursorDuringWork = false;

private:
    const QLabel* mStatusBar;
};

// Keeps what the status bar and the cursor show when an alert or a question comes.
class AlertWatchingAsker : public TScriptedListAsker {
public:
    explicit AlertWatchingAsker(const QLabel* statusBar) : mStatusBar(statusBar) {}
    int32_t Ask(const TListQuestion& question) override
    {
        Watch();
        return TScriptedListAsker::Ask(question);
    }
    void ShowError(const std::string& text) override
    {
        Watch();
        TScriptedListAsker::ShowError(text);
    }

    std::vector<std::string> StatusAtAlerts;
    bool WaitCursorAtAlert = false;

private:
    void Watch()
    {
        StatusAtAlerts.push_back(mStatusBar->text().trimmed().toStdString());
        WaitCursorAtAlert = WaitCursorAtAlert || QGuiApplication::overrideCursor() != nullptr;
    }
    const QLabel* mStatusBar;
};

class ForeignFilesWindow : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        mLists = root / "lists";
        fs::create_directories(mLists);
        window = std::make_unique<TKivoBasicWindow>(platform::Rect{10, 30, 509, 329}, &app);
        window->BasicView()->Asker().SetOverride(&asker);
        window->Show();
        Pump();
    }
    void TearDown() override
    {
        window.reset();
        ShellFixture::TearDown();
    }
    static void Pump()
    {
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
    }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(mLists / name, std::ios::binary) << bytes;
        return (mLists / name).string();
    }
    std::string Text() const { return window->BasicView()->TextView()->Text(); }
    QLabel* StatusBar() const { return window->findChild<QLabel*>(QStringLiteral("StatBar")); }
    void Request(const std::string& path)
    {
        platform::Message request(kRefsReceivedMessage);
        request.AddRef("refs", platform::EntryRef{path});
        window->PostMessage(request);
        Pump();
    }

    fs::path mLists;
    QuietApplication app;
    TScriptedListAsker asker;
    std::unique_ptr<TKivoBasicWindow> window;
};

TEST_F(ForeignFilesWindow, EachFileOpensAsItselfOrIsRefusedOrAskedAboutWithItsPath)
{
    std::string longFirstLine = "\xFE\xFF" + std::string("\x00\x0A\x00\x01\xC0\x01\"", 7) + std::string(246, 'A');
    longFirstLine += std::string("\0\x1A", 2);
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;      // the editor's afterwards
        std::string error;     // the start of the alert, after the path
        std::string question;  // the start of the question, after the path
    };
    const Case cases[] = {
        {"UTF16BE.BAS",
         std::string("\xFE\xFF\0"
                     "1\0"
                     "0\0 \0E\0N\0D",
                     12),
         "10 KEEP\n", " cannot be loaded: it is a UTF-16 text (big-endian, with its byte order mark).", ""},
        {"UTF16LE.BAS",
         std::string("\xFF\xFE"
                     "1\0"
                     "0\0 \0E\0N\0D\0",
                     12),
         "10 KEEP\n", " cannot be loaded: it is a UTF-16 text (little-endian, with its byte order mark).", ""},
        {"PROGRAM",
         std::string("\x7F"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         "10 KEEP\n", "", " does not look like a program list: it is an ELF program or library, not a text."},
        {"LONG.BAS", longFirstLine, "10 PRINT \"" + std::string(246, 'A') + "\n", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->BasicView()->TextView()->SetText("10 KEEP\n");
        asker = TScriptedListAsker();  // the question answered with Cancel
        const std::string path = Write(c.name, c.bytes);
        Request(path);
        EXPECT_EQ(Text(), c.text);
        ASSERT_EQ(asker.Errors.size(), c.error.empty() ? 0u : 1u);
        if (!c.error.empty()) {
            EXPECT_EQ(asker.Errors[0].rfind("The list " + path + c.error, 0), 0u) << asker.Errors[0];
        }
        ASSERT_EQ(asker.Questions.size(), c.question.empty() ? 0u : 1u);
        if (!c.question.empty()) {
            EXPECT_EQ(asker.Questions[0].Text.rfind(path + c.question, 0), 0u) << asker.Questions[0].Text;
        }
    }
}

// An open that fails or waits for an answer shows no "Opening..." and no wait cursor
// beside its alert or question, nor once it has failed.
TEST_F(ForeignFilesWindow, AFailedOpenLeavesNoOpeningInTheStatusBar)
{
    struct Case {
        const char* name;
        std::string bytes;  // none: there is no such file
    };
    const Case cases[] = {
        {"MISSING.BAS", ""},
        {"UTF16LE.BAS", std::string("\xFF\xFE"
                                    "1\0"
                                    "0\0",
                                    6)},
        {"PROGRAM", std::string("\x7F"
                                "ELF\x02\x01\x01\0\0\0",
                                10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlertWatchingAsker watching(StatusBar());
        window->BasicView()->Asker().SetOverride(&watching);
        Request(c.bytes.empty() ? (mLists / c.name).string() : Write(c.name, c.bytes));
        ASSERT_EQ(watching.StatusAtAlerts.size(), 1u);
        EXPECT_EQ(watching.StatusAtAlerts[0].find("Opening"), std::string::npos) << watching.StatusAtAlerts[0];
        EXPECT_FALSE(watching.WaitCursorAtAlert);
        EXPECT_EQ(StatusBar()->text().toStdString().find("Opening"), std::string::npos);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        window->BasicView()->Asker().SetOverride(&asker);
    }
}

TEST_F(ForeignFilesWindow, ALongSaveShowsItsWorkWhileItLasts)
{
    WorkWatchingAsker watching(StatusBar());
    window->BasicView()->Asker().SetOverride(&watching);
    const std::string path = Write("LONG.BAS", "10 '" + std::string(40000, 'A') + "\n");
    Request(path);
    window->BasicView()->TextView()->SetText("10 'B" + std::string(40000, 'A') + "\n");
    window->BasicView()->TextView()->SetModified(true);
    const QString before = StatusBar()->text();
    watching.Work.clear();
    window->PostMessage(kSaveMessage, window->BasicView());
    Pump();
    EXPECT_EQ(watching.Work, (std::vector<std::string>{"Saving LONG.BAS\u2026", ""}));
    EXPECT_EQ(watching.StatusDuringWork, "Saving LONG.BAS\u2026");
    EXPECT_TRUE(watching.WaitCursorDuringWork);
    // Once saved, the status bar and the cursor are as before.
    EXPECT_EQ(StatusBar()->text(), before);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(window->BasicView()->TextView()->IsModified());
}

}  // namespace
