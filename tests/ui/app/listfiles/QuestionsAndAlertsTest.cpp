// Every question and alert the application raises, raised by its own command in the
// main window (or by the object that raises it) and shown as the user sees it: Escape
// and the close box each leave it, and what is left behind is what the safe answer
// (Cancel, No) leaves: no file written or replaced, no list replaced or lost. A
// question that guards a file or the list takes no plain letter, and Return on it
// keeps everything as it is.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ShellTesting.h"
#include "document/ListDocument.h"
#include "foundation/Common.h"
#include "listformat/ListEncoding.h"
#include "platform/Modifiers.h"
#include "tests/ui/runwindow/RunWindowTesting.h"
#include "ui/app/AppMessages.h"
#include "ui/app/EditTxtView.h"
#include "ui/app/KivoBasicWindow.h"
#include "ui/appdialogs/AppDialogs.h"
#include "ui/guibase/ErrorAlertSink.h"
#include "ui/runwindow/RunWindow.h"
#include "ui/widgets/TextViewerWindow.h"

namespace {

using namespace shell_testing;
namespace fs = std::filesystem;

// Runs each question and alert of the application through its own raising step, answers it from a
// timer, and then checks what is left behind. AlertLeaver and PlainKeysThenReturn each look for
// the open box through open_alert every 20 ms and answer it while the raising call is still
// waiting, so they must exist before raise is called and must live until the Pump after it.
// kQuestions pairs every raising step with its check of the safe outcome, and kGuardingQuestions
// picks rows from it by exact name, so a renamed row must be renamed in both tables. Each row runs
// on a fresh fixture, because the test body calls TearDown and then SetUp before it.
enum class Leave { Escape, CloseBox };

// Leaves every alert box that opens, by Escape or by its close box, and keeps its text.
class AlertLeaver {
public:
    // Polling starts at once, so the leaver must be built before the question is raised; the timer
    // keeps firing while the raising call waits for its answer.
    explicit AlertLeaver(Leave how) : mHow(how)
    {
        QObject::connect(&mTimer, &QTimer::timeout, [this] {
            // A null box means nothing is open on this tick, so the tick does nothing and a later
            // tick tries again.
            QMessageBox* box = open_alert();
            if (box == nullptr) return;
            // Each box seen adds one text, so a question raised twice shows up as two texts and
            // fails the once-only check.
            texts.push_back(box->text().toStdString());
            if (mHow == Leave::Escape)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
            // A box that would not go is answered by no key and no click of the test:
            // taken away, it fails the row (no second text is kept for it).
            if (box->isVisible()) {
                // This is reported with the last kept text; done(0) then closes the box so the row
                // can go on instead of waiting.
                stayed = true;
                box->done(0);
            }
        });
        // The box is looked for every 20 ms; a box that opens and closes between two ticks is
        // never seen.
        mTimer.start(20);
    }

    // These are the texts of the boxes that were left, in the order they opened; the test expects
    // exactly one per row.
    std::vector<std::string> texts;
    bool stayed = false;

private:
    Leave mHow;
    QTimer mTimer;
};

class QuestionsAndAlerts : public ShellFixture {
protected:
    // Every run of a row gets its own lists folder under the fixture's root.
    void SetUp() override
    {
        ShellFixture::SetUp();
        lists = root / "lists";
        fs::create_directories(lists);
    }
    // The tests call this between rows as well as gtest after them, so it resets only what it
    // holds and checks runWindow before using it.
    void TearDown() override
    {
        // A row that fakes a held key installs a modifier reader, and clearing it here keeps a
        // failed row from passing the key on to the next.
        platform::set_modifier_reader(nullptr);
        window.reset();
        if (runWindow) {
            // The Basic session is killed before its window goes, so a program left running, like
            // the endless loop of the run-window row, does not outlive it.
            runWindow->RunView()->Session().KillBasic();
            runWindow.reset();
        }
        ShellFixture::TearDown();
    }

public:
    // The main window, its questions asked as the application asks them.
    void Open()
    {
        window = std::make_unique<TKivoBasicWindow>(platform::Rect{10, 30, 509, 329});
        window->Show();
        // Pumping after Show handles what the window queued while starting; the crash-backup
        // question, for one, comes up during Open.
        Pump();
    }
    static void Pump()
    {
        // Ten rounds of processEvents give messages posted while others are handled a chance to
        // run as well.
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
    }
    TKivoBasicView* View() const { return window->BasicView(); }
    std::string Text() const { return View()->TextView()->Text(); }
    // This assumes the window has a child QLabel whose object name is StatBar.
    std::string StatBar() const { return window->findChild<QLabel*>(QStringLiteral("StatBar"))->text().toStdString(); }
    // The text is set and then marked modified, which is the state the New and Save rows need for
    // their questions to come up.
    void Type(const std::string& text)
    {
        View()->TextView()->SetText(text);
        View()->TextView()->SetModified(true);
    }
    // Writing in binary keeps \r\n endings byte for byte, and writing again replaces the file,
    // which the changed-on-disk row relies on; the full path is returned for Request.
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(lists / name, std::ios::binary) << bytes;
        return (lists / name).string();
    }
    // The whole file is read raw, so the checks compare exact bytes, line endings included.
    std::string Read(const std::string& name) const
    {
        std::ifstream in(lists / name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // Opens a file the way refs arrive, as a refs-received message holding one ref, and pumps so
    // the file is loaded before this returns.
    void Request(const std::string& path)
    {
        platform::Message request(kRefsReceivedMessage);
        request.AddRef("refs", platform::EntryRef{path});
        window->PostMessage(request);
        Pump();
    }
    void Post(uint32_t what)
    {
        window->PostMessage(what, View());
        Pump();
    }

    // Posts a renumber request to the view with NewLine 100, OldLine 10 and Step 10, and pumps so
    // any question it raises is answered before this returns.
    void RenumberFrom10To100()
    {
        platform::Message renumber(kRenumberRequest);
        renumber.AddInt32("NewLine", 100);
        renumber.AddInt32("OldLine", 10);
        renumber.AddInt32("Step", 10);
        window->PostMessage(renumber, View());
        Pump();
    }
    // Returns the recent-list paths in menu order, for checks that a list was kept or not added.
    std::vector<std::string> Recent() const
    {
        std::vector<std::string> paths;
        for (int32_t i = 0; i < window->RecentLists().List().CountMRUFs(); ++i)
            paths.push_back(window->RecentLists().List().MRUFAt(i));
        return paths;
    }
    // This is where the backup AutoSave.bas is placed before Open, and where the backup row
    // expects a declined backup kept under a name starting AutoSave-declined-.
    fs::path BackupFolder() const { return root / "TAVREN" / "KivoBASIC"; }
    // The mime row checks that no mime entry appears under this folder.
    fs::path DataFolder() const { return root / "data"; }

    fs::path lists;
    std::unique_ptr<TKivoBasicWindow> window;
    std::unique_ptr<TRunWindow> runWindow;
};

// A question or an alert: how it is raised (returning once it is answered), and what
// the safe answer leaves.
struct TLeftQuestion {
    // Used in traces and as the key kGuardingQuestions looks rows up by, so it must be unique;
    // find_if takes the first match.
    const char* name;
    // Opens its own window when it needs one and returns once the question is answered.
    std::function<void(QuestionsAndAlerts&)> raise;
    // Checks what the safe answer leaves; it runs after the answering helper is gone.
    std::function<void(QuestionsAndAlerts&)> leftSafe;
};

// Every raise starts from a fresh fixture, so no row depends on an earlier one.
const TLeftQuestion kQuestions[] = {
    {"save the changed list? (New)",
     [](QuestionsAndAlerts& t) {
         t.Open();
         t.Type("10 KEEP\n");
         t.Post(kNewListMessage);
     },
     [](QuestionsAndAlerts& t) {
         EXPECT_EQ(t.Text(), "10 KEEP\n");
         EXPECT_TRUE(t.View()->TextView()->IsModified());
     }},
    {"save the changed list of a file? (New)",
     [](QuestionsAndAlerts& t) {
         t.Open();
         t.Request(t.Write("MINE.BAS", "10 FIRST\r\n"));
         t.Type("10 MINE\n");
         t.Post(kNewListMessage);
     },
     [](QuestionsAndAlerts& t) {
         EXPECT_EQ(t.Read("MINE.BAS"), "10 FIRST\r\n");
         EXPECT_EQ(t.Text(), "10 MINE\n");
         EXPECT_TRUE(t.View()->TextView()->IsModified());
     }},
    {"open a file that is no text?",
     [](QuestionsAndAlerts& t) {
         t.Open();
         t.Type("10 KEEP\n");
         // The flag is cleared so the save-changes question cannot come up instead; the checked
         // text shows the list was not replaced.
         t.View()->TextView()->SetModified(false);
         // The explicit length of 16 keeps the embedded NUL bytes, which a plain literal converted
         // to std::string would cut off.
         t.Request(t.Write("PIC.PNG", std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16) + "10 END\n"));
     },
     [](QuestionsAndAlerts& t) { EXPECT_EQ(t.Text(), "10 KEEP\n"); }},
    {"save stand-ins the encoding cannot hold?",
     [](QuestionsAndAlerts& t) {
         t.Open();
         t.Request(t.Write("PC98.BAS", "10 PRINT \"\x86\xA2\"\r\n"));
         // SaveAs is called on the document directly; since the question comes before any writing,
         // OUT.BAS must not exist after the safe answer.
         t.View()->Document().SaveAs((t.lists / "OUT.BAS").string(), TListSaveFormat{LIST_ENCODING_UTF8, false});
     },
     [](QuestionsAndAlerts& t) { EXPECT_FALSE(fs::exists(t.lists / "OUT.BAS")); }},
    {"save as, since a line would read back otherwise?",
     [](QuestionsAndAlerts& t) {
         t.Open();
         t.Request(t.Write("LEAD.BAS", "10 REM \x86\r\n"));
         std::string text = t.Text();
         // insert changes text in place and returns it, so the list gets an A before its first
         // newline and becomes modified while its first line stays as read.
         t.Type(text.insert(text.find('\n'), "A"));
         t.Post(kSaveMessage);
     },
     [](QuestionsAndAlerts& t) {
         EXPECT_EQ(t.Read("LEAD.BAS"), "10 REM \x86\r\n");
         // A panel that was never made counts as not shown.
         EXPECT_EQ(t.window->SavePanel() && t.window->SavePanel()->isVisible(), false);
     }},
    {"overwrite the file changed on disk?",
     [](QuestionsAndAlerts& t) {
         t.Open();
         t.Request(t.Write("DISK.BAS", "10 FIRST\r\n"));
         // Rewriting the file after it was loaded makes it changed on disk, so Save asks before
         // overwriting it; the safe answer keeps both versions.
         t.Write("DISK.BAS", "10 OTHER\r\n");
         t.Type("10 MINE\n");
         t.Post(kSaveMessage);
     },
     [](QuestionsAndAlerts& t) {
         EXPECT_EQ(t.Read("DISK.BAS"), "10 OTHER\r\n");
         EXPECT_EQ(t.Text(), "10 MINE\n");
     }},
    {"replace the file of that name?",
     [](QuestionsAndAlerts& t) {
         t.Open();
         t.Write("OLD.BAS", "10 OLD\r\n");
         t.Type("10 NEW\n");
         // SaveAs onto a name that already exists raises the replace question before anything is
         // written.
         t.View()->Document().SaveAs((t.lists / "OLD.BAS").string());
     },
     [](QuestionsAndAlerts& t) {
         EXPECT_EQ(t.Read("OLD.BAS"), "10 OLD\r\n");
         EXPECT_EQ(t.Text(), "10 NEW\n");
     }},
    {"open the backup a crash left?",
     [](QuestionsAndAlerts& t) {
         fs::create_directories(t.BackupFolder());
         // A backup present before Open makes the window ask at start, so this row raises its
         // question inside Open.
         std::ofstream(t.BackupFolder() / "AutoSave.bas", std::ios::binary) << "10 WORK";
         t.Open();
     },
     [](QuestionsAndAlerts& t) {
         EXPECT_EQ(t.Text(), "");
         std::vector<fs::path> kept;
         for (const auto& entry : fs::directory_iterator(t.BackupFolder()))
             if (entry.path().filename().string().rfind("AutoSave-declined-", 0) == 0) kept.push_back(entry.path());
         ASSERT_EQ(kept.size(), 1u);
         // The status bar must name the file the declined backup was kept as.
         EXPECT_NE(t.StatBar().find(kept[0].filename().string()), std::string::npos) << t.StatBar();
     }},
    {"delete the recent list chosen with Ctrl?",
     [](QuestionsAndAlerts& t) {
         t.Open();
         t.Request(t.Write("A.BAS", "10 A\r\n"));
         // The reader makes the application see the command key held when it reads modifiers, and
         // the key press gives the window the same state through Qt.
         platform::set_modifier_reader([] { return platform::kCommandKey; });
         QTest::keyPress(t.window->windowHandle(), Qt::Key_Control, Qt::ControlModifier);
         // This triggers each action whose text contains A.BAS; the check after it expects the
         // list to stay.
         for (QAction* action : t.window->RecentListsMenu()->actions())
             if (action->text().contains(QStringLiteral("A.BAS"))) action->trigger();
         QTest::keyRelease(t.window->windowHandle(), Qt::Key_Control, Qt::NoModifier);
         t.Pump();
         platform::set_modifier_reader(nullptr);
     },
     [](QuestionsAndAlerts& t) { EXPECT_EQ(t.Recent(), std::vector<std::string>{(t.lists / "A.BAS").string()}); }},
    {"clear the recent lists?",
     [](QuestionsAndAlerts& t) {
         t.Open();
         t.Request(t.Write("A.BAS", "10 A\r\n"));
         // Posted to the window with no target view; the safe answer leaves the one recent list in
         // place.
         t.window->PostMessage(kDeleteAllMRULsMessage);
         t.Pump();
     },
     [](QuestionsAndAlerts& t) { EXPECT_EQ(t.Recent().size(), 1u); }},
    {"open many named lists?",
     [](QuestionsAndAlerts& t) {
         t.Open();
         platform::Message named(kNamedListsMessage);
         // Seven files in one message raise the many-lists question; left safe, none opens and
         // none joins the recent lists.
         for (int i = 0; i < 7; ++i)
             named.AddRef("refs", platform::EntryRef{t.Write("N" + std::to_string(i) + ".BAS", "10 END\r\n")});
         t.window->PostMessage(named, t.View());
         t.Pump();
     },
     [](QuestionsAndAlerts& t) {
         EXPECT_EQ(t.Text(), "");
         EXPECT_TRUE(t.Recent().empty());
     }},
    {"renumber though what runs would change?",
     [](QuestionsAndAlerts& t) {
         t.Open();
         // Old listings run the last of lines of one number, which a renumbering revives.
         gPrefs.OldListings = true;
         t.Type("10 PRINT 1\n10 PRINT 2\n20 GOTO 10\n");
         t.RenumberFrom10To100();
     },
     [](QuestionsAndAlerts& t) { EXPECT_EQ(t.Text(), "10 PRINT 1\n10 PRINT 2\n20 GOTO 10\n"); }},
    {"renumber though jumps only the other setting reads would be left?",
     [](QuestionsAndAlerts& t) {
         t.Open();
         // Without the setting the crunched line 20 does not compile; with it, it jumps.
         gPrefs.OldListings = false;
         t.Type("10 A=1\n20 IFA=1THEN40\n30 END\n40 PRINT \"YES\"\n");
         t.RenumberFrom10To100();
     },
     [](QuestionsAndAlerts& t) { EXPECT_EQ(t.Text(), "10 A=1\n20 IFA=1THEN40\n30 END\n40 PRINT \"YES\"\n"); }},
    {"a list that cannot be saved (alert)",
     [](QuestionsAndAlerts& t) {
         t.Open();
         t.Request(t.Write("SJIS.BAS", "10 PRINT \"\xB1\"\r\n"));
         t.Type("10 PRINT \"\u2603\"\n");
         t.Post(kSaveMessage);
     },
     [](QuestionsAndAlerts& t) {
         EXPECT_EQ(t.Read("SJIS.BAS"), "10 PRINT \"\xB1\"\r\n");
         EXPECT_TRUE(t.View()->TextView()->IsModified());
     }},
    {"make Kivo-BASIC the application for lists?",
     [](QuestionsAndAlerts& t) {
         t.Open();
         // The host gives only what the dialog needs: a fixed frame, an empty messenger, a
         // callback that ignores its text and a zero float.
         TAppDialogs dialogs("Kivo-BASIC", TAppDialogsHost{[] {
                                                               return platform::Rect{0, 0, 99, 99};
                                                           },
                                                           [] { return platform::Messenger(); },
                                                           [](const std::string&) {}, [] { return 0.0f; }});
         dialogs.MItemRegisterMimeClicked();
     },
     [](QuestionsAndAlerts& t) { EXPECT_FALSE(fs::exists(t.DataFolder() / "mime")); }},
    {"stop the running program and close the run window?",
     [](QuestionsAndAlerts& t) {
         // The run window is made without the main window; TearDown kills its session.
         t.runWindow = std::make_unique<TRunWindow>(platform::Rect{20, 40, 300, 300});
         t.runWindow->Show();
         // The endless loop keeps the program running when the quit request arrives; ASSERT_TRUE
         // inside the lambda returns only from the lambda, not from the test.
         ASSERT_TRUE(run_window_testing::start_run(*t.runWindow->RunView(), "10 GOTO 10\n"));
         t.runWindow->PostMessage(platform::kQuitRequestedMessage);
         t.Pump();
     },
     [](QuestionsAndAlerts& t) {
         EXPECT_FALSE(t.runWindow->RunView()->Session().MachineEnded());
         EXPECT_TRUE(t.runWindow->isVisible());
     }},
    {"a help link whose file is missing (alert)",
     [](QuestionsAndAlerts&) {
         // The viewer is local, so the alert must come up and be answered within FollowLink;
         // nothing is checked afterwards.
         TTextViewerWindow viewer;
         viewer.FollowLink(QUrl(QStringLiteral("missing.html")));
     },
     [](QuestionsAndAlerts&) {}},
    {"a run-time error (alert)",
     [](QuestionsAndAlerts&) { TErrorAlertSink("Kivo-BASIC").ShowAlert("Division by zero in 10"); },
     [](QuestionsAndAlerts&) {}},
};

TEST_F(QuestionsAndAlerts, EscapeAndTheCloseBoxLeaveEachSafely)
{
    for (const TLeftQuestion& question : kQuestions) {
        for (const Leave how : {Leave::Escape, Leave::CloseBox}) {
            SCOPED_TRACE(std::string(question.name) + (how == Leave::Escape ? ", Escape" : ", the close box"));
            // TearDown then SetUp gives every run a fresh root, fresh folders and no window; the
            // first TearDown undoes the SetUp gtest ran.
            TearDown();
            SetUp();
            {
                // The scope destroys the leaver, and with it its timer, before the checks, so a
                // box opened by leftSafe would not be answered by it.
                AlertLeaver leaver(how);
                question.raise(*this);
                Pump();
                EXPECT_EQ(leaver.texts.size(), 1u) << "asked once";
                EXPECT_FALSE(leaver.stayed) << (leaver.texts.empty() ? "" : leaver.texts.back());
            }
            // Once the leaver is gone, no box may be left open.
            EXPECT_EQ(open_alert(), nullptr);
            question.leftSafe(*this);
        }
    }
}

// Answers the first alert box that opens as a user who types along might: every plain
// letter and digit, then Return (then Escape, for a box that Return does not answer).
class PlainKeysThenReturn {
public:
    PlainKeysThenReturn()
    {
        QObject::connect(&mTimer, &QTimer::timeout, [this] {
            // The QPointer turns null if a key click deletes the box, so every later use checks it
            // first.
            QPointer<QMessageBox> box = open_alert();
            if (box == nullptr) return;
            // What the answer led to is not this test's: a later box goes unanswered.
            if (asked) {
                box->done(0);
                return;
            }
            // Only the first box gets the keys; any box seen after it is closed by done(0) above.
            asked = true;
            // Walks from Key_0 to Key_Z, skipping the punctuation codes between 9 and A, and stops
            // as soon as the box is gone.
            for (int key = Qt::Key_0; key <= Qt::Key_Z && box && box->isVisible(); ++key) {
                if (key > Qt::Key_9 && key < Qt::Key_A) continue;
                QTest::keyClick(key_target(box), static_cast<Qt::Key>(key));
                // Records the key that made the box go; the guarding test expects none.
                if (!box || !box->isVisible()) answeringKey = QKeySequence(key).toString().toStdString();
            }
            // Return comes first, and Escape only for a box that Return left open.
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape})
                if (box && box->isVisible()) QTest::keyClick(key_target(box), key);
            // If neither key answered the box, done(0) closes it so the row cannot wait forever.
            if (box && box->isVisible()) box->done(0);
        });
        mTimer.start(20);
    }

    bool asked = false;
    std::string answeringKey;  // the plain key that answered the question, if any

private:
    // Keys go to the focused widget, as a user's typing would, and fall back to the box when
    // nothing has focus.
    static QWidget* key_target(QMessageBox* box) { return box->focusWidget() ? box->focusWidget() : box; }
    QTimer mTimer;
};

// The questions that guard a file or the list, and what Return on each leaves when it
// is not what Escape leaves.
struct TGuardingQuestion {
    // Must match the name of a kQuestions row exactly.
    const char* name;
    // A null value means Return leaves what the safe answer leaves, so that row's leftSafe is
    // checked instead.
    std::function<void(QuestionsAndAlerts&)> returnLeaves;
};

// Only questions are listed here; the alerts, the no-file help link and the mime question are not.
const TGuardingQuestion kGuardingQuestions[] = {
    {"save the changed list? (New)", nullptr},
    {"save the changed list of a file? (New)", nullptr},
    {"open a file that is no text?", nullptr},
    {"save stand-ins the encoding cannot hold?", nullptr},
    {"save as, since a line would read back otherwise?", nullptr},
    // Return saves elsewhere, through the save panel: both texts are kept.
    {"overwrite the file changed on disk?", nullptr},
    {"replace the file of that name?", nullptr},
    {"open the backup a crash left?", nullptr},
    {"delete the recent list chosen with Ctrl?", nullptr},
    {"clear the recent lists?", nullptr},
    {"renumber though what runs would change?",
     [](QuestionsAndAlerts& t) {
         // Return may go ahead with the renumbering, so only that both PRINT lines survive is
         // checked, not the exact text.
         const std::string text = t.Text();
         EXPECT_NE(text.find("PRINT 1"), std::string::npos) << text;
         EXPECT_NE(text.find("PRINT 2"), std::string::npos) << text;
     }},
    {"renumber though jumps only the other setting reads would be left?", nullptr},
    {"stop the running program and close the run window?", nullptr},
};

TEST_F(QuestionsAndAlerts, NoPlainLetterAnswersAGuardingQuestionAndReturnKeepsEverything)
{
    for (const TGuardingQuestion& guarding : kGuardingQuestions) {
        SCOPED_TRACE(guarding.name);
        const auto question = std::find_if(std::begin(kQuestions), std::end(kQuestions), [&](const TLeftQuestion& q) {
            return std::string(q.name) == guarding.name;
        });
        // ASSERT stops here when a name matches no row of kQuestions.
        ASSERT_NE(question, std::end(kQuestions));
        TearDown();
        SetUp();
        {
            PlainKeysThenReturn keys;
            question->raise(*this);
            Pump();
            // The question must have come up at all, or the empty answering key would prove
            // nothing.
            EXPECT_TRUE(keys.asked);
            EXPECT_EQ(keys.answeringKey, "") << "a plain key answered it";
        }
        EXPECT_EQ(open_alert(), nullptr);
        (guarding.returnLeaves ? guarding.returnLeaves : question->leftSafe)(*this);
    }
}

// The alert of a line too long to quote whole, of the widest letter and without a place
// to wrap, fits a screen of 1366 by 768, its button inside it, and so the test's own
// screen of 1024 by 768.
TEST_F(QuestionsAndAlerts, TheAlertOfAVeryLongLineFitsTheScreen)
{
    Open();
    Request(Write("SJIS.BAS", "10 PRINT \"\xB1\"\r\n"));
    // Twenty thousand W with no space leave no place to wrap, and the last character cannot be
    // held by the file's encoding, so Save alerts and quotes the line.
    Type("10 ' " + std::string(20000, 'W') + "\u2603\n");
    QRect frame;
    QRect button;
    QRect screen;
    QTimer measure;
    QObject::connect(&measure, &QTimer::timeout, [&] {
        QMessageBox* box = open_alert();
        if (box == nullptr) return;
        measure.stop();
        frame = box->frameGeometry();
        QAbstractButton* understand = box->buttons().value(0);
        // mapToGlobal puts the button's corner in screen coordinates, the same ones frameGeometry
        // uses, so the two rectangles compare directly.
        if (understand) button = QRect(understand->mapToGlobal(QPoint(0, 0)), understand->size());
        // The available geometry of the box's screen leaves out areas that windows cannot use.
        screen = box->screen()->availableGeometry();
        box->done(0);
    });
    // The timer starts before Post, because Post pumps while the alert is up and measuring has to
    // happen inside it.
    measure.start(20);
    Post(kSaveMessage);
    // A null frame means no box was seen.
    ASSERT_FALSE(frame.isNull()) << "no alert";
    EXPECT_LE(frame.width(), 1366);
    EXPECT_LE(frame.height(), 768);
    EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                        << frame.height();
    EXPECT_TRUE(frame.contains(button)) << button.y() << " " << button.height();
}

}  // namespace
