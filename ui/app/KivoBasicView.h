#pragma once
// The program editor that fills the main window under its menu bar: the text view
// with the list, a one-line status bar under it, the list's identity (for the title),
// and the receiver of every message about the list: the menu commands the main window
// sends it, the dialogs' requests, the preference notices and the machine's run
// requests ('vmrr').
//
// Runs go through TRunHandOff (session/RunHandOff.h), which drives the run view. The
// machine's run requests arrive on its thread through RunRequested and are posted to
// the window as 'vmrr' with the run they came from; each is handled 20 ms later,
// through the window's queue again, so that a request never runs inside another
// handler (such as an open compile-error alert). One of a killed run is dropped.

#include <QLabel>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "document/ListDocument.h"
#include "platform/Message.h"
#include "session/AutoBackup.h"
#include "session/HostPorts.h"
#include "session/RunHandOff.h"
#include "ui/app/CommandTable.h"
#include "ui/app/EditTxtView.h"
#include "ui/app/ListFileServices.h"
#include "ui/guibase/GUIBase.h"
#include "ui/guibase/QuestionBar.h"
#include "ui/widgets/StatusNote.h"

class TFindPanel;
class TRunView;

// The 20 ms after a 'vmrr' are over: run the request it carries.
inline constexpr uint32_t kVMachineRunDue = platform::fourcc("vmrd");

// The save panel's request carries the list it was opened for (TListDocument::ListSerial).
inline constexpr const char* kSavedListSerial = "ListSerial";

// The wait between a machine's run request and its run.
inline constexpr int kVMachineRunDelayMillis = 20;

// A killed machine may have ended: a run request kept meanwhile goes on.
inline constexpr uint32_t kRunEndingOver = platform::fourcc("vmeo");

// How long after the last edit the debug view shows the list.
inline constexpr int kDebugViewFollowMillis = 250;

// How often the editor looks whether a killed machine has ended.
inline constexpr int kRunEndingLookMillis = 10;

class TKivoBasicView : public TBasicView, public TRunFollower, public TRunHandOffHost, public TCommandReceiver {
public:
    explicit TKivoBasicView(platform::Rect frame);
    ~TKivoBasicView() override;

    void SetRunView(TRunView* runView);
    void SetDebugView(TDebugViewInterface* debugView);
    TEditTxtView* TextView() const { return mTextView; }
    TQuestionBar* QuestionBar() const { return mQuestionBar; }
    TStatusNote* StatusBar() const { return mStatBar; }
    TFindPanel* FindPanel() const { return mFindPanel; }
    TRunHandOff& HandOff() { return mHandOff; }

    void MessageReceived(platform::Message* message) override;
    bool HandlesCommand(uint32_t what) const override;
    void AttachedToWindow() override;
    void LanguageChanged() override;

    // The status bar's text: one blank and `text`, or nothing for an empty text; drawn at once.
    void SetStatBarStr(const std::string& text) override;
    // "(New List)", "(Restored Backup)" or the file's name, then " - Kivo-BASIC (Main: Edit Window)".
    std::string WinTitle() const;
    // Sets the window's title, with the desktop's mark of unsaved changes after the
    // list's name while the list is modified.
    void SetWinTitle();

    // --- commands (one row each in KivoBasicViewCommands.cpp) ---
    void MItemRunClicked(platform::Message* message);
    void MItemKillClicked(platform::Message* message);
    void RunLineRqtd(platform::Message* message);
    // Go to Line and Renumber (KivoBasicViewLineCommands.cpp).
    void GoToLineRqtd(platform::Message* message);
    void RenumberRqtd(platform::Message* message);
    void VMachineRunRqtdMessage(platform::Message* message);
    void VMachineRunDue(platform::Message* message);
    void RunEndingOver(platform::Message* message);
    void EditCommand(platform::Message* message);
    // Find, Find Next, Find Previous and Replace (KivoBasicViewFindCommands.cpp).
    void MItemFindClicked(platform::Message* message);
    void MItemFindNextClicked(platform::Message* message);
    void MItemFindPreviousClicked(platform::Message* message);
    void MItemReplaceClicked(platform::Message* message);
    void PrefMainWinFontChanged(platform::Message* message);
    void PrefWordWrapChanged(platform::Message* message);

    // --- list files (KivoBasicViewListFiles.cpp) ---
    void RefsReceived(platform::Message* message);
    void SimpleData(platform::Message* message);
    void MItemNewClicked(platform::Message* message);
    void MItemSaveClicked(platform::Message* message);
    // The save panel's reply: saves there (asking before replacing a file).
    void SaveRequested(platform::Message* message);
    void AutoSaveTimerFired(platform::Message* message);
    void PrefAutoSaveRegularChanged(platform::Message* message);
    // The save question of an operation that would lose the list; `pending` comes
    // back to `target` after a save it asked for. True: go on at once. `fromRun`: a
    // running program asks (see TListDocument::AskSave).
    bool AskSave(const platform::Message& pending, platform::Handler* target, bool fromRun = false);
    // --- the lists a run names (KivoBasicViewRunLists.cpp) ---
    // True while the save question of a run's RUN "file" or CHAIN waits in the bar.
    bool RunQuestionWaits() const { return mRunQuestion.has_value(); }
    // A command of the user's comes first: the waiting question goes as "Cancel" (the
    // run it belongs to ends; the list and the file stay as they are).
    void WithdrawRunQuestion();
    // A command of the user's comes first: everything the bar shows goes, the run's
    // question as "Cancel", an error as if acknowledged.
    void WithdrawQuestionBar();
    void RunQuestionAnswered(platform::Message* message);

    // The restore offer of the backups left by a crash; true when one was offered.
    bool CheckAndLoadAutoSave();
    void StartUpOffer(platform::Message* message);
    // The lists named at start (KivoBasicViewNamedLists.cpp, session/NamedLists.h).
    void NamedListsReceived(platform::Message* message);
    // Starts another instance of the application on a list (none for an empty path),
    // numbered `instance` (0: the first free number); false when it cannot.
    using TInstanceStarter = std::function<bool(const std::string& path, int instance)>;
    void SetInstanceStarter(TInstanceStarter starter) { mStartInstance = std::move(starter); }
    // This instance was started by another one for its one list: it ends when that list
    // does not open, leaving no empty window behind.
    void SetStartedForOneList(bool forOne) { mStartedForOneList = forOne; }
    void SetAutoSaveRegular();
    TListDocument& Document() { return mDocument; }
    TAlertListAsker& Asker() { return mAsker; }
    const TBackupSlot* BackupSlot() const { return mBackupSlot.get(); }
    // Takes this instance's backup slot now rather than at the restore offer: `claimed`,
    // the one taken as the process started, else the first free one. Its number tells
    // the instance apart from others running (session/InstancePlace.h).
    void ClaimBackupSlot(std::unique_ptr<TBackupSlot> claimed = nullptr);
    // The instance's number: its slot's, 1 without one.
    int InstanceNumber() const;
    QTimer* AutoSaveTimer() const { return mAutoSaveTimer; }
    // The application ends with nobody to ask whether to save: unsaved edits are
    // written to the backup, which the end then keeps for the next start to offer, and
    // a restore offer still waiting keeps its backup too.
    void KeepEditsForNextStart();
    // Ends the instance's hold on its backup slot, as the view's end does: the backup
    // goes unless the end keeps it, and the slot's lock file goes.
    void LetGoOfBackupSlot();
    // A machine's run request (machine thread): posted to the window as 'vmrr'.
    void RunRequested(const TRunRequest& request, TRunSerial from) override;

    // The list as the editor holds it, handed to each run: the codes it keeps as
    // stand-ins as the list reader shows them, or as the codes under the old-listings
    // setting.
    std::string ListText() const;
    // A debugger's key pressed in the main window: true when the debugger took it
    // (F9 then acts on the line of the caret).
    bool DebugKeyDown(const std::string& keys);

    // --- what a run asks of the editor ---
    void SaveAutoBackup() override;
    void ShowAlert(const std::string& text, bool unbidden) override;
    void ShowErrorLine(int32_t line) override;
    void BringDebugWindowForward() override;
    void BringRunWindowForward() override;
    bool RunWindowShown() const override;
    void LoadRequestedList(const std::string& path, bool merge, const TRunRequest& continuation,
                           TRunSerial from) override;
    void AwaitEnding() override;

    // The list's identity: a file, the restored backup, or a new list.
    bool AutoBackuped() const { return mDocument.AutoBackuped(); }
    platform::EntryRef CurERef() const { return platform::EntryRef{mDocument.FilePath()}; }

private:
    // A run's request to open the list `load` names: decided on one reading of the
    // list, the file read as it is on disk, or the user asked first.
    void OpenForRun(const platform::Message& load);
    // Reads the list for the run and sends the rest of the run on with the text read.
    void LoadForRun(const platform::Message& load);
    void AskSaveForRun(const platform::Message& load);
    // Sends the load's continuation, carrying the list as it stands now: the run runs
    // that text, whatever is typed before the continuation comes due.
    void SendRunContinuation(const platform::Message& load);
    void SetCurERef(const std::string& path);
    // Tells the debug view which list the editor holds (its break points go with it).
    void TellDebugViewTheList();
    // Another list took this one's place: what was meant for the old one goes.
    void ListReplaced();
    void SendSetDrvFolderRqtd();
    void WriteAutoBackup();
    // Offers one backup for restoring: true when restored; a declined one is set aside.
    // `notes`: the status-bar notes of the offers so far, extended by this one's.
    bool OfferBackup(const TBackupSlot& slot, std::string* notes);
    // How the editor draws the stand-in of `code`: the character the code shows where
    // it has one of its own, else 〓.
    QString StandInGlyph(uint32_t code);
    // Names the code of the stand-in at the caret in the status bar.
    void NoteCodeAtCaret();

    TQuestionBar* mQuestionBar;
    TEditTxtView* mTextView;
    TFindPanel* mFindPanel;
    TStatusNote* mStatBar;
    TRunView* mRunView = nullptr;
    TDebugViewInterface* mDebugView = nullptr;
    TRunHandOff mHandOff;
    TEditorListText mListText;
    TAlertListAsker mAsker;
    TListDocument mDocument;
    std::unique_ptr<TBackupSlot> mBackupSlot;
    TInstanceStarter mStartInstance;
    bool mStartedForOneList = false;
    std::string mStartNotes;  // what the start's backup offers noted (where a declined one went)
    QTimer* mAutoSaveTimer = nullptr;
    bool mKeepBackup = false;        // the end leaves the backup (KeepEditsForNextStart)
    bool mEndingUnattended = false;  // a question still open is left unanswered
    QTimer* mDebugViewTimer = new QTimer(this);
    // The save question of a run that waits in the bar: the load it holds back, the
    // list it was asked about, and the token its answer comes back with.
    struct TRunQuestion {
        platform::Message Load;
        uint64_t ListSerial = 0;
        uint64_t Token = 0;
        int32_t Id = 0;
    };
    std::optional<TRunQuestion> mRunQuestion;
    uint64_t mRunQuestionsAsked = 0;
    // The status bar's note is about this text: it goes once the text is another, by
    // an edit or an undo.
    std::optional<std::string> mNotedText;
    // The status bar names the code of the stand-in at the caret.
    bool mCodeNoted = false;
    // The stand-ins' glyphs, for the list of the serial and encoding they were made for.
    std::map<uint32_t, QString> mStandInGlyphs;
    std::pair<uint64_t, int32_t> mStandInGlyphsOf{0, -1};
};

// The run request a message carries, and the message that carries a run request.
TRunRequest run_request_of(const platform::Message& message);
platform::Message run_request_message(uint32_t what, const TRunRequest& request);
// The same with the run the request came from, and that run (0 when not given).
platform::Message followed_request_message(uint32_t what, const TRunRequest& request, TRunSerial from);
TRunSerial run_serial_of(const platform::Message& message);
// The list a run request's continuation carries: the text read for it, or none.
std::optional<std::string> run_list_text_of(const platform::Message& message);
void add_run_list_text(platform::Message* message, const std::string& text);
