#include "ui/app/KivoBasicView.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include "debugger/SrcCodeLines.h"
#include "foundation/Common.h"
#include "platform/Locale.h"
#include "session/InstancePlace.h"
#include "session/ListCodesForRun.h"
#include "ui/app/AppIdentity.h"
#include "ui/app/AppMessages.h"
#include "ui/guibase/ErrorAlertSink.h"
#include "ui/guibase/SpyFilter.h"
#include "ui/runwindow/RunView.h"
#include "ui/runwindow/RunWindow.h"
#include "ui/widgets/FindPanel.h"
#include "ui/widgets/StatusNote.h"

TKivoBasicView::TKivoBasicView(platform::Rect frame)
    : TBasicView(frame, "BasicView", kFollowAll), mQuestionBar(new TQuestionBar(this)),
      mTextView(new TEditTxtView(this)), mFindPanel(new TFindPanel(mTextView, this)), mStatBar(new TStatusNote(this)),
      mHandOff(nullptr, *this, this), mListText(mTextView), mDocument(mListText, mAsker)
{
    mStatBar->setObjectName(QStringLiteral("StatBar"));
    mAsker.SetStatusBar(mStatBar);
    // A long note, such as the name a declined backup was kept under, takes a second
    // line rather than losing its end, up to the few lines TStatusNote keeps.
    // The last line's descenders, and glyphs of a fallback font (kanji, 〓) that reach
    // lower, would touch the window's edge and be cut there.
    mStatBar->setContentsMargins(0, 0, 0, mStatBar->fontMetrics().descent());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    // The questions and alerts of runs the user did not start wait above the list,
    // taking none of the keys typed into it.
    layout->addWidget(mQuestionBar, 0);
    layout->addWidget(mTextView, 1);
    layout->addWidget(mFindPanel, 0);
    layout->addWidget(mStatBar, 0);
    mTextView->SetModifiedFollower([this](bool modified) {
        if (TBasicWindow* window = Window()) window->setWindowModified(modified);
        TellDebugViewTheList();
    });
    // The debug view shows the list as it is edited, a moment after the typing.
    mDebugViewTimer->setSingleShot(true);
    mDebugViewTimer->setInterval(kDebugViewFollowMillis);
    QObject::connect(mDebugViewTimer, &QTimer::timeout, this, [this] {
        if (mDebugView) mDebugView->ListTextChanged(ListText());
    });
    QObject::connect(mTextView->document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (mNotedText && (removed > 0 || added > 0) && mTextView->Text() != *mNotedText) SetStatBarStr(std::string());
        if (removed > 0 || added > 0) mDebugViewTimer->start();
    });
    mTextView->SetStandInGlyph([this](uint32_t code) { return StandInGlyph(code); });
    QObject::connect(mTextView, &QPlainTextEdit::cursorPositionChanged, this, [this] { NoteCodeAtCaret(); });
    mTextView->viewport()->installEventFilter(new TListDropFilter(this, [this](const platform::Message& drop) {
        if (TBasicWindow* window = Window()) window->PostMessage(drop, this);
    }));
}

TKivoBasicView::~TKivoBasicView()
{
    // A question of a run goes with the window; its bar must not call back into it.
    if (mRunQuestion) mAsker.Withdraw(mRunQuestion->Id);
    if (mAutoSaveTimer) mAutoSaveTimer->stop();
    LetGoOfBackupSlot();
}

void TKivoBasicView::LetGoOfBackupSlot()
{
    // A normal end leaves no backup to offer at the next start.
    if (mBackupSlot && !mKeepBackup) mBackupSlot->Remove();
    mBackupSlot.reset();
}

void TKivoBasicView::SetRunView(TRunView* runView)
{
    mRunView = runView;
    mHandOff.SetRunOperations(runView != nullptr ? &runView->Session() : nullptr);
    // The run window shows the questions a run waits for too: the user may be there.
    if (auto* runWindow = runView != nullptr ? dynamic_cast<TRunWindow*>(runView->Window()) : nullptr)
        runWindow->FollowQuestions(mQuestionBar);
}

void TKivoBasicView::SetDebugView(TDebugViewInterface* debugView)
{
    mDebugView = debugView;
    mHandOff.SetDebugView(debugView);
    TellDebugViewTheList();
    if (mDebugView) mDebugView->ListTextChanged(ListText());
}

void TKivoBasicView::AttachedToWindow()
{
    if (TBasicWindow* window = Window())
        window->AddCommonFilter(new TSpyFilter(platform::kLanguageChangedMessage, platform::Messenger(this)));
    mTextView->setFocus();
    SetWinTitle();
    // The restore offer is a modal alert: it comes once the event loop runs, over the
    // shown window, rather than in the middle of building the windows. It goes
    // through the window's queue ahead of the lists named on the command line, so
    // they are opened after it is answered, never inside its modal loop.
    if (TBasicWindow* window = Window()) window->PostMessage(kStartUpOfferMessage, this);
}

void TKivoBasicView::StartUpOffer(platform::Message*)
{
    const bool asked = CheckAndLoadAutoSave();
    SetAutoSaveRegular();
    SetWinTitle();
    // After the restore question the keyboard is the list's, with or without a window
    // manager: nothing else had it before the question came.
    if (asked && Window() && Window()->isVisible()) {
        Window()->Appear();
        mTextView->setFocus();
    }
}

void TKivoBasicView::LanguageChanged()
{
    SetWinTitle();
    mFindPanel->SetLabels();
    SetStatBarStr(std::string());
}

void TKivoBasicView::SetStatBarStr(const std::string& text)
{
    // A note is about the list as it stands (lines renumbered, a backup kept aside,
    // a conversion): it goes once the text is another.
    if (text.empty())
        mNotedText.reset();
    else
        mNotedText = mTextView->Text();
    mStatBar->setText(text.empty() ? QString() : QString::fromStdString(" " + text));
    // Compiling and loading keep the GUI thread busy; the text shows before they start.
    mStatBar->repaint();
}

namespace {

std::string title_after_name()
{
    return std::string(" - ") + gAppNameE + " " + platform::get_string("(Main: Edit Window)");
}

}  // namespace

std::string TKivoBasicView::WinTitle() const
{
    return instance_title(mDocument.DisplayName() + title_after_name(), InstanceNumber());
}

void TKivoBasicView::TellDebugViewTheList()
{
    if (!mDebugView) return;
    // The text first: the list's break points follow it (an undo of a renumbering
    // moves them back) before the state says whether they are the saved file's.
    if (mDebugViewTimer->isActive()) {
        mDebugViewTimer->stop();
        mDebugView->ListTextChanged(ListText());
    }
    mDebugView->ListStateChanged({mDocument.ListSerial(), mDocument.FilePath(), mTextView->IsModified()});
}

void TKivoBasicView::SetWinTitle()
{
    // Called after every change of the list's identity, file or save.
    TellDebugViewTheList();
    TBasicWindow* window = Window();
    if (!window) return;
    // A list saved in a PC-98 encoding says so after its name.
    const std::string savedAs = mDocument.SavedAsText();
    const std::string name = mDocument.DisplayName() + (savedAs.empty() ? "" : " (" + savedAs + ")");
    window->setWindowTitle(QString::fromStdString(instance_title(name + "[*]" + title_after_name(), InstanceNumber())));
    window->setWindowModified(mTextView->IsModified());
}

// --- runs ---

void TKivoBasicView::RunRequested(const TRunRequest& request, TRunSerial from)
{
    if (TBasicWindow* window = Window())
        window->PostMessage(followed_request_message(kVMachineRunRequest, request, from), this);
}

void TKivoBasicView::AwaitEnding()
{
    // A look a little later, never a wait; through the window's queue, so that the
    // kept request does not run inside another handler. The hand-off looks again.
    QTimer::singleShot(kRunEndingLookMillis, this, [this] {
        if (TBasicWindow* window = Window()) window->PostMessage(kRunEndingOver, this);
    });
}

QString TKivoBasicView::StandInGlyph(uint32_t code)
{
    const std::pair<uint64_t, int32_t> list{mDocument.ListSerial(), mDocument.Origin().Encoding()};
    if (mStandInGlyphsOf != list) {
        mStandInGlyphs.clear();
        mStandInGlyphsOf = list;
    }
    const auto known = mStandInGlyphs.find(code);
    if (known != mStandInGlyphs.end()) return known->second;
    const TListCodec codec = mDocument.ListCodec();
    const QString glyph =
        codec.ShowsOwnCharacter(code) ? QString::fromStdString(codec.ShownForm(code)) : QStringLiteral("\u3013");
    mStandInGlyphs.emplace(code, glyph);
    return glyph;
}

void TKivoBasicView::NoteCodeAtCaret()
{
    const std::optional<uint32_t> code = mTextView->StandInAtCaret();
    if (code) {
        SetStatBarStr(mDocument.CodeNote(*code));
        mCodeNoted = true;
    } else if (mCodeNoted) {
        mCodeNoted = false;
        SetStatBarStr(std::string());
    }
}

std::string TKivoBasicView::ListText() const
{
    // A run reads the codes kept as stand-ins as the list reader shows them; under the
    // old-listings setting every line's codes as the list file holds them, as
    // kivo-headless reads them, whatever the look-alike preference shows in the editor.
    if (gPrefs.OldListings.load()) return list_codes_for_run(mTextView->Text(), mDocument.Origin());
    return mDocument.ShownText(mTextView->Text());
}

void TKivoBasicView::SaveAutoBackup()
{
    WriteAutoBackup();
}

void TKivoBasicView::ShowAlert(const std::string& text, bool unbidden)
{
    TErrorAlertSink sink(gAppNameE);
    if (unbidden)
        sink.ShowUnbiddenAlert(text);
    else
        sink.ShowAlert(text);
}

void TKivoBasicView::ShowErrorLine(int32_t line)
{
    mTextView->GoToLine(line);
}

bool TKivoBasicView::DebugKeyDown(const std::string& keys)
{
    if (mDebugView == nullptr || !mDebugView->TakesDebugKey(keys)) return false;
    mDebugView->DebugKeyDown(keys, leading_line_number(mTextView->textCursor().block().text().toStdString()));
    return true;
}

void TKivoBasicView::BringDebugWindowForward()
{
    if (auto* view = dynamic_cast<TBasicView*>(mDebugView))
        if (TBasicWindow* window = view->Window()) window->Appear();
}

void TKivoBasicView::BringRunWindowForward()
{
    // In front and with the keyboard, so that what the user types goes to the program.
    // Ctrl+C there is the STOP key; Kill stays with the main window's Run menu.
    TBasicWindow* window = mRunView ? mRunView->Window() : nullptr;
    if (!window) return;
    window->Appear();
}

bool TKivoBasicView::RunWindowShown() const
{
    const TBasicWindow* window = mRunView ? mRunView->Window() : nullptr;
    return window == nullptr || window->isVisible();
}

// --- run requests as messages ---

namespace {
constexpr const char* kRunSerialField = "RunSerial";
}  // namespace

TRunRequest run_request_of(const platform::Message& message)
{
    TRunRequest request;
    int32_t line = 0;
    std::string text;
    bool flag = false;
    if (message.FindInt32("LineNum", &line) == platform::kOk) request.LineNum = line;
    if (message.FindString("Label", &text) == platform::kOk) request.Label = text;
    if (message.FindString("FileName", &text) == platform::kOk) request.FileName = text;
    if (message.FindBool("Merge", &flag) == platform::kOk) request.Merge = flag;
    if (message.FindBool("ROpt", &flag) == platform::kOk) request.ROpt = flag;
    if (message.FindBool("NotFore", &flag) == platform::kOk) request.NotFore = flag;
    return request;
}

platform::Message run_request_message(uint32_t what, const TRunRequest& request)
{
    platform::Message message(what);
    if (request.LineNum) message.AddInt32("LineNum", *request.LineNum);
    if (request.Label) message.AddString("Label", *request.Label);
    if (request.FileName) message.AddString("FileName", *request.FileName);
    if (request.Merge) message.AddBool("Merge", true);
    if (request.ROpt) message.AddBool("ROpt", true);
    if (request.NotFore) message.AddBool("NotFore", true);
    return message;
}

platform::Message followed_request_message(uint32_t what, const TRunRequest& request, TRunSerial from)
{
    platform::Message message = run_request_message(what, request);
    message.AddInt64(kRunSerialField, static_cast<int64_t>(from));
    return message;
}

TRunSerial run_serial_of(const platform::Message& message)
{
    int64_t from = 0;
    if (message.FindInt64(kRunSerialField, &from) != platform::kOk || from < 0) return 0;
    return static_cast<TRunSerial>(from);
}
