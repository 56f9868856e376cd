// The application's commands: where the dialogs open and that they are made once,
// their labels, Help, About, the web page, and the document type in
// temporary user folders.

#include "ui/appdialogs/AppDialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AppDialogsTestSupport.h"
#include "foundation/AppPrivacy.h"
#include "foundation/AppVersion.h"
#include "platform/Locale.h"
#include "tests/ScopedEnvironment.h"
#include "tests/TestPaths.h"
#include "ui/guibase/AcceleratorLabels.h"
#include "ui/guibase/ControlLabels.h"
#include "ui/guibase/SpyFilter.h"
#include "ui/widgets/TextViewerWindow.h"

namespace {

// One alert as the fake shower in the fixture saw it. The fields follow the shower's parameters in
// order: title, text, the two button labels, the index that Escape chooses, and the alert's type.
struct TShownAlert {
    std::string title, text, button0, button1;
    int32_t escapeIndex;
    platform::AlertType type;
};

// Builds the TAppDialogs under test. It has a host whose callbacks read this fixture's fields each
// time they are called, so a test can change those fields between commands. Every alert goes to a
// recorder instead of the screen, and the recorder answers with `answer`.
class Commands : public ::testing::Test {
protected:
    Commands()
    {
        TemporaryUserFolders::Get();
        TAppDialogsHost host;
        // The lambda returns mainFrame as it is at the time of each call, not a copy made here.
        // When a test assigns a new frame, the next command places its dialog against it.
        host.MainFrame = [this] { return mainFrame; };
        // Requests that the dialogs send to the editor view reach editor.handler. editor.Drain()
        // later hands them back for checking.
        host.EditorView = [this] { return platform::Messenger(&editor.handler); };
        host.SetStatus = [this](const std::string& text) { status.push_back(text); };
        dialogs = std::make_unique<TAppDialogs>("Kivo-BASIC", std::move(host));
        // Nothing is shown on screen: each alert is appended to `alerts`, and the shower returns
        // `answer` as the index of the chosen button. In the document-type cases, 0 is Cancel and
        // 1 is OK.
        dialogs->SetAlertShower([this](const std::string& title, const std::string& text, const std::string& b0,
                                       const std::string& b1, int32_t escape, platform::AlertType type) {
            alerts.push_back({title, text, b0, b1, escape, type});
            return answer;
        });
    }
    // gIAPs is a shared registry, and one case sets AccKeyFormat2 to another format. Putting the
    // default back here keeps that change away from the cases that run later.
    ~Commands() override { gIAPs.SetString("AccKeyFormat2", kDefaultAccKeyFormat); }

    // Where the dialog's content stands on the screen.
    static QPoint TopLeft(const TBasicWindow* dialog)
    {
        // Frame() is in floats; the left and top edges are cut to whole pixels for comparison with
        // QPoint.
        const platform::Rect frame = dialog->Frame();
        return QPoint(static_cast<int>(frame.left), static_cast<int>(frame.top));
    }
    // The primary screen's geometry, which is used to push the main window past the bottom-right
    // corner.
    static QRect Screen() { return QGuiApplication::primaryScreen()->geometry(); }

    platform::Rect mainFrame{100, 50, 700, 500};
    RecordingTarget editor;
    std::vector<std::string> status;
    std::vector<TShownAlert> alerts;
    // The index of the button that the fake alert returns. The default of 0 means Cancel in the
    // document-type question.
    int32_t answer = 0;
    std::unique_ptr<TAppDialogs> dialogs;
};

// The expected spot is x = left 100 and y = top 50 + 20 = 70. After the main window moves, it is
// (300, 300 + 20) = (300, 320).
TEST_F(Commands, GoToLineOpensTwentyPixelsBelowTheMainWindowAndIsMadeOnce)
{
    dialogs->MItemGoToLineClicked();
    TSimpleInputWindow* first = dialogs->GoToLineWin();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isHidden());
    EXPECT_EQ(TopLeft(first), QPoint(100, 70));
    EXPECT_EQ(first->windowTitle(), "Go to Line");

    // Typing and clicking only queue events. Pump() runs them, so that the request is sent and the
    // dialog hides before the checks.
    first->View()->TextField()->setText("120");
    first->View()->DefaultButton()->click();
    Pump();
    EXPECT_TRUE(first->isHidden());

    // The host lambda reads this new frame, so the next click places the same window over the
    // moved main window.
    mainFrame = platform::Rect{300, 300, 800, 600};
    dialogs->MItemGoToLineClicked();
    EXPECT_EQ(dialogs->GoToLineWin(), first);
    EXPECT_EQ(TopLeft(first), QPoint(300, 320)) << "a later use shows it over the main window where it went";
    // The window keeps its last text and shows it selected, so that new typing replaces it.
    EXPECT_EQ(first->View()->TextField()->selectedText(), "120");

    const std::vector<platform::Message>& sent = editor.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].what, kGoToLineDialogCode);
    std::string text;
    EXPECT_EQ(sent[0].FindString(kSimpleInputTextField, &text), platform::kOk);
    EXPECT_EQ(text, "120");
}

// The Run dialog sends its own code, not the Go to Line code. Its default button's label is the
// catalogue text for "Run" joined with the accelerator key R in the default format.
TEST_F(Commands, RunLineSendsItsOwnRequest)
{
    dialogs->MItemRunLineClicked();
    TSimpleInputWindow* dialog = dialogs->RunLineWin();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Run with Line Number");
    EXPECT_EQ(control_label(dialog->View()->DefaultButton()),
              merge_accelerator_key(kDefaultAccKeyFormat, "R", platform::get_string("Run")));
    // Text that is not digits is still sent as one request. The dialog does not filter it here.
    dialog->View()->TextField()->setText("*loop");
    dialog->View()->DefaultButton()->click();
    Pump();
    const std::vector<platform::Message>& sent = editor.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].what, kRunLineDialogCode);
}

// Renumber, shown again after the main window moved, opens over it again, at its
// right edge (clear of the line numbers at its left).
TEST_F(Commands, RenumberOpensOverTheMainWindowWhereverItWent)
{
    dialogs->MItemRenumberClicked();
    TBasicWindow* renumber = dialogs->RenumWin();
    ASSERT_NE(renumber, nullptr);
    // The rect is inclusive, so a dialog of width w whose last column falls on mainFrame.right
    // starts at right − w + 1. For right 700, a 200-pixel dialog starts at x 501, with y at top +
    // 20. The lambda reads mainFrame afresh for each check.
    const auto atRightEdge = [&] {
        return QPoint(static_cast<int>(mainFrame.right) - renumber->width() + 1, static_cast<int>(mainFrame.top) + 20);
    };
    EXPECT_EQ(TopLeft(renumber), atRightEdge());
    // Once hidden, the next command places the dialog again from the main window's current frame.
    renumber->Hide();
    mainFrame = platform::Rect{300, 300, 800, 600};
    dialogs->MItemRenumberClicked();
    EXPECT_EQ(TopLeft(renumber), atRightEdge());
    // Shown already: it stays where the user has it.
    renumber->MoveTo(platform::Point{10, 10});
    dialogs->MItemRenumberClicked();
    EXPECT_EQ(TopLeft(renumber), QPoint(10, 10));
}

// The main frame starts 20 pixels left of the screen's right edge and runs 400 past it. Both
// dialogs would fall off the screen, so both are pulled back until their right and bottom edges
// stand 5 pixels inside. QRect::right() is the last column, so with a right() of 1919 the frame
// ends at 1914.
TEST_F(Commands, DialogsStayFivePixelsInsideTheScreen)
{
    const QRect screen = Screen();
    mainFrame = platform::Rect{static_cast<float>(screen.right() - 20), static_cast<float>(screen.bottom() - 10),
                               static_cast<float>(screen.right() + 400), static_cast<float>(screen.bottom() + 300)};
    dialogs->MItemGoToLineClicked();
    dialogs->MItemRenumberClicked();
    // Both pointers are cast to their common base so that the braced list has one element type.
    for (TBasicWindow* dialog :
         {static_cast<TBasicWindow*>(dialogs->GoToLineWin()), static_cast<TBasicWindow*>(dialogs->RenumWin())}) {
        const platform::Rect frame = dialog->Frame();
        EXPECT_EQ(frame.right, static_cast<float>(screen.right() - 5));
        EXPECT_EQ(frame.bottom, static_cast<float>(screen.bottom() - 5));
    }
}

TEST_F(Commands, RenumberDialogSendsToTheEditorView)
{
    dialogs->MItemRenumberClicked();
    TRenumWindow* dialog = dialogs->RenumWin();
    ASSERT_NE(dialog, nullptr);
    // Renumber opens 20 pixels below the main window's top (50 + 20), like Go to Line, though its
    // x follows the right edge.
    EXPECT_EQ(TopLeft(dialog).y(), 70);
    dialog->View()->NewLineField()->setText("100");
    dialog->View()->OKButton()->click();
    Pump();
    const std::vector<platform::Message>& sent = editor.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].what, kRenumberDialogCode);
    // A second click gives back the same window rather than making a new one.
    dialogs->MItemRenumberClicked();
    EXPECT_EQ(dialogs->RenumWin(), dialog);
}

// Any format other than kDefaultAccKeyFormat will do. The fixture's destructor puts the default
// back.
TEST_F(Commands, ANewAcceleratorFormatRelabelsBothInputDialogsAndLaterOnes)
{
    const std::string format = "\x01"
                               "a) ";
    // The notice names the changed item under IAP:SrcIAPItem, which is the key that IAPChanged
    // reads.
    platform::Message notice(kIAPChangedMessage);
    notice.AddString("IAP:SrcIAPItem", "AccKeyFormat2");

    dialogs->MItemGoToLineClicked();
    dialogs->MItemRunLineClicked();
    // SetString returns 0 on success. The registry is changed before the notice is handled, so the
    // dialogs find the new format when they build their labels.
    ASSERT_EQ(gIAPs.SetString("AccKeyFormat2", format), 0);
    dialogs->IAPChanged(notice);
    EXPECT_EQ(control_label(dialogs->GoToLineWin()->View()->TextField()),
              merge_accelerator_key(format, "L", platform::get_string("Go to Line: ")));
    EXPECT_EQ(control_label(dialogs->RunLineWin()->View()->DefaultButton()),
              merge_accelerator_key(format, "R", platform::get_string("Run")));

    // Renumber is made only now, after the change, so its label proves that new dialogs read the
    // current format too.
    dialogs->MItemRenumberClicked();
    EXPECT_EQ(control_label(dialogs->RenumWin()->View()->NewLineField()),
              merge_accelerator_key(format, "N", platform::get_string("New Line: ")))
        << "made after the change";
}

TEST_F(Commands, ALanguageChangeRetitlesTheInputDialogs)
{
    dialogs->MItemGoToLineClicked();
    dialogs->MItemRunLineClicked();
    static const platform::CatalogueText changed[] = {{"Go to Line", "Aller"}, {"Run with Line Number", "Lancer"}};
    static const platform::CatalogueText restored[] = {{"Go to Line", "Go to Line"},
                                                       {"Run with Line Number", "Run with Line Number"}};
    platform::add_catalogue_texts(changed);
    dialogs->LanguageChanged();
    platform::add_catalogue_texts(restored);
    EXPECT_EQ(dialogs->GoToLineWin()->windowTitle(), "Aller");
    EXPECT_EQ(dialogs->RunLineWin()->windowTitle(), "Lancer");
}

// Help whose file is missing names it with its whole path, so that the user can look
// for it, and shows no window.
TEST_F(Commands, HelpThatCannotBeShownNamesTheReadMesPath)
{
    // The folder is empty, so the read-me that Help looks for beside the executable does not
    // exist. SetExecutable takes the folder with its trailing slash and the program's name
    // separately.
    QTemporaryDir exeFolder;
    const QString path = QDir(exeFolder.path()).filePath("ReadMe_enUS.txt");
    dialogs->SetExecutable(exeFolder.path().toStdString() + "/", "kivo-basic");
    dialogs->MItemHelpClicked();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "The help file " + path.toStdString() + " cannot be shown.");
    EXPECT_EQ(alerts[0].title, "* Kivo-BASIC *");
    EXPECT_EQ(alerts[0].button0, merge_accelerator_key(kDefaultAccKeyFormat, "U", "Understand"));
    // -1 means no button is tied to Escape. The single button "Understand" carries the accelerator
    // key U.
    EXPECT_EQ(alerts[0].escapeIndex, -1);
    EXPECT_EQ(alerts[0].type, platform::AlertType::Warning);
    // Either outcome passes: no help window was made, or one exists but was not shown.
    EXPECT_TRUE(dialogs->HelpWin() == nullptr || dialogs->HelpWin()->isHidden());
}

// Help shows the read-me beside the executable in the application's own window,
// read-only and searchable, and hands nothing to a desktop viewer; the user guide
// comes up in the same window.
TEST_F(Commands, HelpShowsTheReadMeInAWindowOfItsOwn)
{
    // These two files stand in the executable's folder as the read-me and the user guide that the
    // two commands look for.
    QTemporaryDir exeFolder;
    for (const auto& [name, content] :
         {std::pair{"ReadMe_enUS.txt", "help\nPRINT\n"}, {"user-guide.md", "# guide\n"}}) {
        QFile file(QDir(exeFolder.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    dialogs->SetExecutable(exeFolder.path().toStdString() + "/", "kivo-basic");
    // The opener records any hand-off to the desktop. An empty `opened` after Help shows that the
    // text stayed in the application's own window.
    FakeOpener opener({"file"});
    dialogs->MItemHelpClicked();
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(opener.opened.empty());
    TTextViewerWindow* help = dialogs->HelpWin();
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->isHidden());
    EXPECT_EQ(help->windowTitle(), "Help - Kivo-BASIC");
    EXPECT_EQ(help->TextView()->toPlainText(), "help\nPRINT\n");
    EXPECT_TRUE(help->TextView()->isReadOnly());
    EXPECT_FALSE(help->TextView()->CanReplace());

    // The user guide reuses the help window and retitles it. Its Markdown is rendered, so "#
    // guide\n" reads as the plain text "guide" in a block whose heading level is 1.
    dialogs->MItemUserGuideClicked();
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(dialogs->HelpWin(), help);
    EXPECT_EQ(help->windowTitle(), "User Guide - Kivo-BASIC");
    EXPECT_EQ(help->TextView()->toPlainText(), "guide") << "formatted, a heading";
    EXPECT_EQ(help->TextView()->document()->begin().blockFormat().headingLevel(), 1);
}

// The built application's read-me and user guide are the source tree's, beside it.
TEST_F(Commands, TheBuiltApplicationsHelpShowsTheTextsOfTheSourceTree)
{
    // AnalyzeExePath splits the built program's path into the folder and the name that
    // SetExecutable expects. An empty folder means the path was not understood.
    TAppPrivacy privacy;
    privacy.AnalyzeExePath(test_paths::AppExecutable);
    ASSERT_FALSE(privacy.ExePath().empty()) << test_paths::AppExecutable;
    dialogs->SetExecutable(privacy.ExePath(), privacy.ExeName());
    // Each case names a command as a member-function pointer, paired with the source file whose
    // text that command should show.
    struct Case {
        void (TAppDialogs::*command)();
        const char* source;
    };
    for (const Case& c : {Case{&TAppDialogs::MItemHelpClicked, "ui/app/ReadMe_enUS.txt"},
                          Case{&TAppDialogs::MItemUserGuideClicked, "docs/user-guide.md"}}) {
        SCOPED_TRACE(c.source);
        ((*dialogs).*c.command)();
        // The streamed alert text is evaluated only when the assertion fails, that is, when
        // `alerts` has at least one entry.
        ASSERT_TRUE(alerts.empty()) << alerts[0].text;
        QFile source(QString::fromStdString(test_paths::InSource(c.source)));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(source.readAll());
        EXPECT_FALSE(text.isEmpty());
        // The guide is shown formatted: as the source's own shows.
        if (QString::fromLatin1(c.source).endsWith(QStringLiteral(".md"))) {
            TTextViewerWindow fromSource;
            ASSERT_TRUE(fromSource.ShowFile(test_paths::InSource(c.source), "Source"));
            text = fromSource.TextView()->toPlainText();
            fromSource.Hide();
        }
        EXPECT_EQ(dialogs->HelpWin()->TextView()->toPlainText(), text)
            << "the copy beside the executable is out of date";
    }
}

// The status line reads "Kivo-BASIC", three blanks, then the version. It must be set on both
// requests, hence two equal entries.
TEST_F(Commands, AboutTwiceShowsOneBoxAndTheVersionEachTime)
{
    dialogs->AboutRequested();
    TTAVRENAboutWindow* box = dialogs->AboutWin();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isHidden());
    box->Hide();
    dialogs->AboutRequested();
    EXPECT_EQ(dialogs->AboutWin(), box);
    EXPECT_FALSE(box->isHidden());
    const std::string shown = std::string("Kivo-BASIC   ") + gAppVer;
    EXPECT_EQ(status, (std::vector<std::string>{shown, shown}));
    dialogs->CloseAbout();
}

namespace {

// Records the shared-preference notices that reach the About box's information view
// straight from the registry, not the copies of its window's spy filters.
class NoticeRecorder : public TMessageFilter {
public:
    // The filter only watches kIAPChangedMessage. It counts a notice when it is addressed to the
    // information view and lacks kSpySendFlag, the flag that the window's spy filters put on their
    // copies. It always returns Dispatch, so the view still gets every message.
    explicit NoticeRecorder(const platform::Handler* view, std::vector<std::string>* items)
        : TMessageFilter(kIAPChangedMessage), mView(view), mItems(items)
    {}
    TFilterResult Filter(platform::Message* message, platform::Handler** target) override
    {
        std::string item;
        if (*target == mView && !message->HasField(kSpySendFlag) &&
            message->FindString("IAP:SrcIAPItem", &item) == platform::kOk)
            mItems->push_back(item);
        return TFilterResult::Dispatch;
    }

private:
    const platform::Handler* mView;
    std::vector<std::string>* mItems;
};

}  // namespace

// Exactly one entry is expected, so a notice that reached the view twice, or not at all, fails the
// case. The notice is applied to the registry with SetValue, and Pump() lets it travel to the open
// box.
TEST_F(Commands, TheAboutBoxObservesTheSharedPreferences)
{
    dialogs->AboutRequested();
    TTAVRENAboutWindow* box = dialogs->AboutWin();
    ASSERT_NE(box, nullptr);
    auto* view = dynamic_cast<TSimpleAboutView*>(box->View());
    ASSERT_NE(view, nullptr);
    std::vector<std::string> seen;
    box->AddCommonFilter(new NoticeRecorder(view->Info(), &seen));

    // The notice as the application applies it to the registry.
    platform::Message notice(kIAPChangedMessage);
    notice.AddString("IAP:SrcIAPItem", "AccKeyFormat2");
    notice.AddString("AccKeyFormat2", "(%AccKey%)%Label%");
    ASSERT_EQ(gIAPs.SetValue(notice), 0);
    Pump();
    EXPECT_EQ(seen, (std::vector<std::string>{"AccKeyFormat2"}));
    dialogs->CloseAbout();
}

// The document type in user folders of its own: XDG_DATA_HOME and XDG_CONFIG_HOME,
// and system folders that hold nothing, so that only what a case lays out is seen.
class DocumentTypeCommand : public Commands {
protected:
    // Each case gets a fresh temporary tree. The user data and config folders and the two system
    // folders are made empty, and XDG_CURRENT_DESKTOP is unset. The desktop's lookups therefore
    // see only what the case writes. The executable's folder is a fixed path that the fixture does
    // not make.
    DocumentTypeCommand()
    {
        data = std::make_unique<QTemporaryDir>();
        for (const char* folder : {"data", "config", "system-data", "system-config"})
            QDir(data->path()).mkpath(QString::fromLatin1(folder));
        SetEnv("XDG_DATA_HOME", Path("data"));
        SetEnv("XDG_CONFIG_HOME", Path("config"));
        SetEnv("XDG_DATA_DIRS", Path("system-data"));
        SetEnv("XDG_CONFIG_DIRS", Path("system-config"));
        SetEnv("XDG_CURRENT_DESKTOP", std::nullopt);
        dialogs->SetExecutable("/opt/kivo/", "kivo-basic");
    }
    void SetEnv(const std::string& name, const std::optional<std::string>& value) { environment.Set(name, value); }
    std::string Path(const char* relative) const { return QDir(data->path()).filePath(relative).toStdString(); }
    // Lists what the command has left: every entry directly under the data folder, plus
    // config/mimeapps.list if it exists. An empty list means nothing was written.
    QStringList Written() const
    {
        QStringList files;
        QDir dir(QString::fromStdString(Path("data")));
        for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) files << entry;
        if (QFile::exists(QString::fromStdString(Path("config/mimeapps.list")))) files << "config/mimeapps.list";
        return files;
    }
    // The text of the user's globs2 file, or an empty string when the file cannot be opened.
    std::string Globs() const
    {
        QFile file(QString::fromStdString(Path("data/mime/globs2")));
        if (!file.open(QIODevice::ReadOnly)) return std::string();
        return file.readAll().toStdString();
    }
    // WriteText makes any missing parent folders first. A failed ASSERT in this void helper
    // returns only from the helper, not from the calling case.
    static void WriteText(const std::string& path, const std::string& text)
    {
        QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }
    std::unique_ptr<QTemporaryDir> data;
    TScopedEnvironment environment;
};

TEST_F(DocumentTypeCommand, CancelOrEscapeTouchesNothing)
{
    // The question is the first alert. Choosing index 0 must write nothing at all, in either the
    // data folder or mimeapps.list.
    answer = 0;  // Cancel, which Escape also chooses
    dialogs->MItemRegisterMimeClicked();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].button0, "Cancel");
    EXPECT_EQ(alerts[0].button1, "OK");
    EXPECT_EQ(alerts[0].escapeIndex, 0);
    EXPECT_EQ(alerts[0].type, platform::AlertType::Info);
    EXPECT_NE(alerts[0].text.find("Kivo-BASIC"), std::string::npos);
    EXPECT_NE(alerts[0].text.find("N88-BASIC lists"), std::string::npos) << alerts[0].text;
    EXPECT_TRUE(Written().isEmpty()) << Written().join(' ').toStdString();
}

// The text `path` of the checkout as a reader sees it: Markdown's code marks dropped,
// every run of blanks and line ends one blank.
std::string read_as_words(const std::string& path)
{
    // Backticks are removed and every run of whitespace becomes one blank. "the `*.bas`\n  files"
    // reads as "the *.bas files", so wrapping and code marks in the documents do not break the
    // match.
    QFile file(QString::fromStdString(test_paths::InSource(path)));
    if (!file.open(QIODevice::ReadOnly)) return std::string();
    return file.readAll().replace('`', "").simplified().toStdString();
}

// The question states the rule that the README and the user guide state, in the same
// words, so that none of the three can say another than the others.
TEST_F(DocumentTypeCommand, TheQuestionStatesTheRuleOfTheReadmeAndTheGuide)
{
    answer = 0;
    dialogs->MItemRegisterMimeClicked();
    ASSERT_EQ(alerts.size(), 1u);
    const std::string& question = alerts[0].text;
    // The rule is everything after the question's first "? ". The same sentence must then appear
    // word for word in both documents.
    const size_t ruleStart = question.find("? ");
    ASSERT_NE(ruleStart, std::string::npos) << question;
    const std::string rule = question.substr(ruleStart + 2);
    EXPECT_NE(rule.find("*.bas"), std::string::npos) << rule;
    for (const char* doc : {"README.md", "docs/user-guide.md"})
        EXPECT_NE(read_as_words(doc).find(rule), std::string::npos) << doc << " does not say: " << rule;
}

TEST_F(DocumentTypeCommand, OKWritesEverythingAndTheGlobsAreKnown)
{
    // "false" always fails, so the desktop cannot be asked. The second alert reports that, while
    // this case checks only the files.
    dialogs->SetDesktopQueryCommand("false");
    answer = 1;
    dialogs->MItemRegisterMimeClicked();
    EXPECT_EQ(alerts.size(), 2u) << "the question and what came of it";
    EXPECT_NE(Globs().find("text/x-BASIC-source-code:*.n88"), std::string::npos) << Globs();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Path("data/applications/kivo-basic-build.desktop"))));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Path("config/mimeapps.list"))));
    QFile icon(QString::fromStdString(Path("data/icons/hicolor/32x32/apps/kivo-basic-build.png")));
    ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
    // Every PNG file begins with this signature, so a copied file of another format would fail
    // here.
    EXPECT_TRUE(icon.readAll().startsWith("\x89PNG")) << "the application's icon as a PNG file";
}

// Register MIME tells what the desktop (gio, as file managers ask it) answers after
// the choice is written: that this application now opens lists, or why not, found as
// the desktop finds it: the menu entry out of its folders, the entry's program off the
// PATH, a list of the desktop's own that comes first.
TEST_F(DocumentTypeCommand, TheUserIsToldWhatTheDesktopNowAnswers)
{
    // The first five cases ask the real gio, so without it the case cannot run.
    if (!QFile::exists("/usr/bin/gio")) GTEST_SKIP() << "gio (libglib2.0-bin) is not installed";
    const std::string other =
        "[Desktop Entry]\nType=Application\nName=Other\nExec=true %F\nMimeType=text/x-BASIC-source-code;\n";
    WriteText(Path("data/applications/other.desktop"), other);
    const std::string othersChoice = "[Default Applications]\ntext/x-BASIC-source-code=other.desktop;\n";
    // The installation's menu entry, as an install whose program the PATH leads to has it.
    const std::string installedEntry = "[Desktop Entry]\nType=Application\nName=Kivo-BASIC\nExec=kivo-basic %F\n"
                                       "MimeType=text/x-BASIC-source-code;\n";
    // PATH is handed to `environment` with its current value before the loop changes it directly
    // with ::setenv. If PATH is unset, a fallback value is used.
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    SetEnv("PATH", savedPath);

    // These are the four ways the program can be laid out; the Case comments below give each one's
    // folders.
    enum Installed { Built, OutOfSight, OffPath, OnPath };
    struct Case {
        const char* name;
        const char* desktop;  // XDG_CURRENT_DESKTOP; null: unset
        const char* ownList;  // a desktop's own list in the configuration folder naming other.desktop
        Installed installed;  // Built: a build folder; else an installation in a prefix, its share folder
                              // on XDG_DATA_DIRS but for OutOfSight, its bin folder on the PATH for OnPath
        const char* queryCommand;
        platform::AlertType type;
        const char* told;
    };
    // clang-format off
    const Case cases[] = {
        {"another application named in ~/.config/mimeapps.list", nullptr, nullptr, Built, "gio", platform::AlertType::Info, "now opens N88-BASIC lists"},
        {"the desktop's own list names another", "X-Other:TEST", "test-mimeapps.list", Built, "gio", platform::AlertType::Warning, "still opens them with other.desktop: " },
        {"an installation the desktop does not see", nullptr, nullptr, OutOfSight, "gio", platform::AlertType::Warning, "does not find that menu entry"},
        {"an installation whose program is off the PATH", nullptr, nullptr, OffPath, "gio", platform::AlertType::Warning, "the program it starts, kivo-basic, is not on the PATH"},
        {"an installation whose program is on the PATH", nullptr, nullptr, OnPath, "gio", platform::AlertType::Info, "now opens N88-BASIC lists"},
        {"no desktop to ask", nullptr, nullptr, Built, "/nonexistent/gio", platform::AlertType::Warning, "could not be asked"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Every case starts from the same state: no alerts, and a user mimeapps.list that names
        // other.desktop. A desktop-specific list is there only when the case names one.
        alerts.clear();
        WriteText(Path("config/mimeapps.list"), othersChoice);
        QFile::remove(QString::fromStdString(Path("config/test-mimeapps.list")));
        if (c.ownList) WriteText(Path("config/") + c.ownList, othersChoice);
        // By the XDG rules, a desktop name in XDG_CURRENT_DESKTOP makes its lowercased
        // "<name>-mimeapps.list" count before the user's general list. That is why "X-Other:TEST"
        // pairs with test-mimeapps.list.
        if (c.desktop)
            ::setenv("XDG_CURRENT_DESKTOP", c.desktop, 1);
        else
            ::unsetenv("XDG_CURRENT_DESKTOP");
        // The desktop takes no entry whose program is missing.
        const std::string prefix = Path("prefix");
        // An installation keeps its program under prefix/libexec and a link in prefix/bin. A build
        // keeps it in the build folder, which is not removed between cases.
        const std::string folder = c.installed != Built ? prefix + "/libexec/kivo-basic/" : Path("build") + "/";
        WriteText(folder + "kivo-basic", "#!/bin/sh\n");
        // The script must be executable; otherwise the desktop rejects any entry that starts it.
        QFile::setPermissions(QString::fromStdString(folder + "kivo-basic"), QFile::ReadOwner | QFile::ExeOwner);
        if (c.installed != Built) {
            WriteText(prefix + "/share/applications/kivo-basic.desktop", installedEntry);
            QDir().mkpath(QString::fromStdString(prefix + "/bin"));
            QFile::link(QString::fromStdString(folder + "kivo-basic"),
                        QString::fromStdString(prefix + "/bin/kivo-basic"));
        }
        ::setenv("XDG_DATA_DIRS",
                 (c.installed == Built || c.installed == OutOfSight ? Path("system-data")
                                                                    : prefix + "/share:" + Path("system-data"))
                     .c_str(),
                 1);
        ::setenv("PATH", (c.installed == OnPath ? prefix + "/bin:" + savedPath : savedPath).c_str(), 1);
        dialogs->SetExecutable(folder, "kivo-basic");
        dialogs->SetDesktopQueryCommand(c.queryCommand);
        answer = 1;
        dialogs->MItemRegisterMimeClicked();
        // The two alerts are the question and the outcome. Every outcome names the user's
        // mimeapps.list path, and also the desktop's own list when there is one.
        ASSERT_EQ(alerts.size(), 2u) << c.name;
        EXPECT_EQ(alerts[1].type, c.type) << c.name;
        EXPECT_NE(alerts[1].text.find(c.told), std::string::npos) << c.name << ": " << alerts[1].text;
        EXPECT_NE(alerts[1].text.find(Path("config/mimeapps.list")), std::string::npos) << c.name;
        if (c.ownList) {
            EXPECT_NE(alerts[1].text.find(Path("config/") + c.ownList), std::string::npos) << c.name;
        }
        // For an unseen entry, the report gives the entry's folder, the XDG_DATA_DIRS value that
        // would include it, and the environment.d file under the config folder where that setting
        // would go.
        if (c.installed == OutOfSight) {
            // The folder the entry is in, and the setting that shows it to the desktop.
            EXPECT_NE(alerts[1].text.find("it is in " + prefix + "/share/applications"), std::string::npos)
                << alerts[1].text;
            EXPECT_NE(alerts[1].text.find("XDG_DATA_DIRS=" + prefix + "/share:" + Path("system-data")),
                      std::string::npos)
                << alerts[1].text;
            // In the configuration folder XDG_CONFIG_HOME names, where the session reads it.
            EXPECT_NE(alerts[1].text.find(" in " + Path("config") + "/environment.d/kivo-basic.conf, "),
                      std::string::npos)
                << alerts[1].text;
        }
        // The whole installation is removed, so the next case starts with no prefix at all.
        QDir(QString::fromStdString(prefix)).removeRecursively();
    }
}

// A plain file takes the place of data/applications, so that folder cannot be made. The report
// must name it, and the MIME package must not be left behind.
TEST_F(DocumentTypeCommand, AFolderThatCannotBeWrittenIsReported)
{
    QFile blocker(QString::fromStdString(Path("data/applications")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    answer = 1;
    dialogs->MItemRegisterMimeClicked();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_NE(alerts[1].text.find("applications"), std::string::npos) << alerts[1].text;
    EXPECT_EQ(alerts[1].type, platform::AlertType::Warning);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("data/mime/packages/kivo-basic-build.xml"))))
        << "nothing half-written";
}

// "false" exits with failure, as a failed rebuild of the MIME database would. The report names
// update-mime-database.
TEST_F(DocumentTypeCommand, AFailedDatabaseRebuildIsReported)
{
    dialogs->SetMimeDatabaseCommand("false");
    answer = 1;
    dialogs->MItemRegisterMimeClicked();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_NE(alerts[1].text.find("update-mime-database"), std::string::npos) << alerts[1].text;
}

// Start-up takes the version last installed. The current version writes nothing. Any other version
// writes the MIME type (globs2) but no menu entry, no default choice in mimeapps.list, and no
// alert.
TEST_F(DocumentTypeCommand, StartUpInstallsOnlyForAnotherVersion)
{
    dialogs->InstallBasicListMime(gAppVer);
    EXPECT_TRUE(Written().isEmpty()) << "the same version touches nothing";

    dialogs->InstallBasicListMime("Ver 0.1");
    EXPECT_NE(Globs().find("text/x-BASIC-source-code:*.n88"), std::string::npos);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("data/applications/kivo-basic-build.desktop"))));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("config/mimeapps.list"))));
    EXPECT_TRUE(alerts.empty());
}

}  // namespace
