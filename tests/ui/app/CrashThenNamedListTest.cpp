// A backup left by a crash and a list named on the command line at the next start:
// whatever answers the restore offer (Alt+Y and Alt+N with Alt still held when the
// named list comes, or a click), each list opens as itself, and Save writes each list
// into its own file only: the named file keeps its bytes, and no file is given another
// list's lines.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ShellTesting.h"
#include "document/ListQuestions.h"
#include "platform/Modifiers.h"
#include "platform/qt/KeyMessages.h"
#include "ui/app/AppMessages.h"
#include "ui/app/BasicApp.h"
#include "ui/app/DesktopOpens.h"
#include "ui/app/KivoBasicWindow.h"

namespace {

using namespace shell_testing;
namespace fs = std::filesystem;

// Two JIS lists; the named one holds the escapes a rewrite would change (ESC ( J,
// ESC $ @) and CR LF line ends.
const std::string kRestoredList = "10 REM A\r\n20 REM \x1B$B4A\x1B(B\r\n";
const std::string kNamedList = "10 PRINT \"\x1B(J\\\x1B(B\"\r\n20 REM \x1B$@4A\x1B(B\r\n30 END\r\n";
// The restored list after the edit made before the crash: "B" typed after line 10.
const std::string kRestoredEdited = "10 REM AB\r\n20 REM \x1B$B4A\x1B(B\r\n";

std::string read_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CrashThenNamedList : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ASSERT_TRUE(lists.isValid());
        restored = fs::path(lists.path().toStdString()) / "J7.BAS";
        named = fs::path(lists.path().toStdString()) / "J9.BAS";
        // The modifiers are read as the application reads them.
        platform::install_qt_modifier_reader();
    }
    void TearDown() override
    {
        if (app && !app->IsQuitting()) app->Quit();
        app.reset();
        platform::set_modifier_reader(nullptr);
        ShellFixture::TearDown();
    }
    TKivoBasicView* Editor() const { return app->MainWindow()->BasicView(); }
    std::string Title() const { return app->MainWindow()->windowTitle().toStdString(); }

    // The session before the crash: J7 opened, "B" typed after line 10, the backup
    // written; what the crash left is the backup's bytes.
    std::string BackupLeftByACrash()
    {
        std::ofstream(restored, std::ios::binary) << kRestoredList;
        app = std::make_unique<TBasicApp>();
        platform::Message open(kRefsReceivedMessage);
        open.AddRef("refs", platform::EntryRef{restored.string()});
        app->MainWindow()->PostMessage(open, Editor());
        EXPECT_TRUE(wait_until([&] { return !Editor()->TextView()->Text().empty(); }));
        QTextCursor cursor = Editor()->TextView()->textCursor();
        cursor.setPosition(Editor()->TextView()->document()->firstBlock().length() - 1);
        Editor()->TextView()->setTextCursor(cursor);
        QTest::keyClicks(Editor()->TextView(), QStringLiteral("B"));
        Editor()->SaveAutoBackup();
        backupPath = Editor()->BackupSlot()->BackupPath();
        std::string backup = read_bytes(backupPath);
        app->Quit();
        app.reset();
        return backup;
    }

    QTemporaryDir lists;
    fs::path restored;
    fs::path named;
    std::string backupPath;
    std::unique_ptr<TBasicApp> app;
};

enum class Answer { AltY, AltN, ClickNo, Escape, CloseBox };

TEST_F(CrashThenNamedList, EachListOpensAsItselfAndSavesIntoItsOwnFileOnly)
{
    const std::string backup = BackupLeftByACrash();
    ASSERT_FALSE(backup.empty());
    struct Case {
        const char* name;
        Answer answer;
        bool restoredHere;  // the backup restored in this instance, the named list in another
    };
    const Case cases[] = {
        {"Alt+Y, Alt still held", Answer::AltY, true}, {"Alt+N, Alt still held", Answer::AltN, false},
        {"a click on No", Answer::ClickNo, false},     {"Escape", Answer::Escape, false},
        {"the close box", Answer::CloseBox, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(restored, std::ios::binary) << kRestoredList;
        std::ofstream(named, std::ios::binary) << kNamedList;
        std::ofstream(backupPath, std::ios::binary) << backup;
        bool answered = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QMessageBox* offer = open_alert();
            if (offer == nullptr || answered) return;
            answered = true;
            // It says what each answer does.
            EXPECT_NE(offer->text().indexOf(QStringLiteral("Yes opens it in this window, and a list named to be "
                                                           "opened then opens in a window of its own")),
                      -1);
            EXPECT_NE(offer->text().indexOf(QStringLiteral("No opens the named list, or a new list, in this window.")),
                      -1);
            EXPECT_NE(offer->text().indexOf(QStringLiteral("If you answer No, it is not lost")), -1);
            if (c.answer == Answer::Escape) {
                QTest::keyClick(offer, Qt::Key_Escape);
                return;
            }
            if (c.answer == Answer::CloseBox) {
                offer->close();
                return;
            }
            if (c.answer == Answer::ClickNo) {
                // "No", with its letter as the accelerator format shows it.
                for (QAbstractButton* button : offer->buttons())
                    if (button->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("No")))
                        QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
            // Alt goes down and stays down: the answer's letter only is typed.
            QTest::keyPress(offer, Qt::Key_Alt, Qt::AltModifier);
            QTest::keyPress(offer, c.answer == Answer::AltY ? Qt::Key_Y : Qt::Key_N, Qt::AltModifier);
        });
        watch.start(5);
        app = std::make_unique<TBasicApp>();
        std::vector<std::string> elsewhere;
        std::string name = "kivo-basic";
        std::string path = named.string();
        char* argv[] = {name.data(), path.data(), nullptr};
        post_desktop_opens(*app, 2, argv, [&](const std::string& list, int) {
            elsewhere.push_back(list);
            return true;
        });
        ASSERT_TRUE(wait_until([&] { return answered && open_alert() == nullptr; }));
        watch.stop();
        if (c.restoredHere) {
            ASSERT_TRUE(wait_until([&] { return !elsewhere.empty(); }));
            EXPECT_EQ(elsewhere, std::vector<std::string>{named.string()});
            EXPECT_EQ(Title().rfind("J7.BAS (Restored Backup) (JIS, CR LF)", 0), 0u) << Title();
            EXPECT_EQ(Editor()->TextView()->Text(), "10 REM AB\n20 REM \u6F22\n");
        } else {
            ASSERT_TRUE(wait_until([&] { return !Editor()->TextView()->Text().empty(); }));
            EXPECT_TRUE(elsewhere.empty());
            EXPECT_EQ(Title().rfind("J9.BAS (JIS, CR LF)[*] - ", 0), 0u) << Title();
            // The status bar names where the declined backup was kept.
            const std::string status = Editor()->StatusBar()->text().toStdString();
            EXPECT_NE(status.find("The automatically saved list was kept as "), std::string::npos) << status;
            EXPECT_NE(status.find("declined"), std::string::npos) << status;
        }
        QTest::keyRelease(app->MainWindow(), Qt::Key_Alt, Qt::NoModifier);
        TScriptedListAsker asker;
        Editor()->Asker().SetOverride(&asker);
        platform::Message save(kSaveMessage);
        Editor()->MItemSaveClicked(&save);
        EXPECT_FALSE(app->MainWindow()->isWindowModified());
        EXPECT_TRUE(asker.Questions.empty()) << asker.Questions.front().Text;
        EXPECT_TRUE(asker.Errors.empty()) << asker.Errors.front();
        EXPECT_EQ(read_bytes(named), kNamedList);
        EXPECT_EQ(read_bytes(restored), c.restoredHere ? kRestoredEdited : kRestoredList);
        Editor()->Asker().SetOverride(nullptr);
        app->Quit();
        app.reset();
    }
}

}  // namespace
