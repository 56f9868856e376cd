// The editor view's list files: open, insert and merge requests, drops, New, Save and
// Save As, the save question with its continuation, and the automatic backup with
// the restore offer at start.

#include <QString>
#include <filesystem>
#include <memory>
#include <vector>

#include "document/ListBackup.h"
#include "document/ListCodes.h"
#include "foundation/Common.h"
#include "foundation/HeaderConstants.h"
#include "foundation/StringUtils.h"
#include "platform/Locale.h"
#include "platform/SettingsFolder.h"
#include "ui/app/AppIdentity.h"
#include "ui/app/AppMessages.h"
#include "ui/app/KivoBasicView.h"
#include "ui/app/KivoBasicWindow.h"
#include "ui/guibase/ExactText.h"
#include "ui/guibase/FilePanels.h"

namespace {

const platform::CatalogueText kListFileTexts[] = {
    {"@Ask_Del_One_MRUL %FileName%@", "Delete %FileName% from the recent lists?"},
    {"@Backup_Set_Aside %FileName%@", "The automatically saved list was kept as %FileName%."},
    {"@Backup_First_Line %Line%@", "It begins with: %Line%"},
    {"@Backup_Empty@", "It is empty."},
    {"@Backup_Of_File %FileName%@", "It is the list of %FileName%."},
    {"@Backup_Answers_Do@", "Yes opens it in this window, and a list named to be opened then opens in a window of "
                            "its own beside it. No opens the named list, or a new list, in this window."},
    {"@Save_Panel_List_Replaced@", "Not saved: the list the save panel was opened for was replaced."},
};

// As much of a backup's first line as an alert shows on one line.
constexpr qsizetype kFirstLineShown = 60;

// Which list a backup holds, for the offer: its first line.
std::string backup_first_line_note(const std::string& path)
{
    std::string bytes;
    platform::read_file(path, SIZE_MAX, &bytes);
    // The list's state follows its text after a NUL byte: it names the list's file, also
    // in a backup that cannot be read whole.
    TBackupState state;
    std::string file;
    if (!read_backup(bytes, &state)) state = read_damaged_backup(bytes);
    if (!state.FilePath.empty())
        file = platform::replace_placeholder(platform::get_string("@Backup_Of_File %FileName%@"), "%FileName%",
                                             std::filesystem::path(state.FilePath).filename().string()) +
               " ";
    std::string line = state.Text.substr(0, state.Text.find('\n'));
    // A code kept as a stand-in has no glyph of its own: the alert shows 〓 for it.
    for (std::size_t at = line.find('\xF3'); at != std::string::npos; at = line.find('\xF3', at + 1)) {
        std::size_t length = 0;
        if (list_code_at(line, at, &length)) line.replace(at, length, "\u3013");
    }
    if (line.empty()) return file + platform::get_string("@Backup_Empty@");
    // Separators in it are shown as the editor shows them, not as breaks.
    QString shown = shown_text(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
    if (shown.size() > kFirstLineShown) shown = shown.left(kFirstLineShown) + QString::fromStdString(FUC_ELLIPSIS);
    return file + platform::replace_placeholder(platform::get_string("@Backup_First_Line %Line%@"), "%Line%",
                                                shown.toStdString());
}

void add_note(std::string* notes, const std::string& note)
{
    if (note.empty()) return;
    if (!notes->empty()) *notes += " ";
    *notes += note;
}

void register_texts()
{
    static const bool registered = (platform::add_catalogue_texts(kListFileTexts), true);
    (void)registered;
}

std::string file_name_of(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

// The request came from outside the application: the desktop or a drop.
constexpr const char* kFromOutside = "FromOutside";
// The request came from a running program's RUN "file" or CHAIN.
constexpr const char* kFromRun = "FromRun";

}  // namespace

// --- open, insert, merge ---

void TKivoBasicView::RefsReceived(platform::Message* message)
{
    register_texts();
    const std::string path = open_request_path(*message);
    const int32_t encoding = open_request_encoding(*message, gPrefs.DefaultEncoding.load());
    std::string note;
    bool loaded = false;
    bool fromRun = false;
    message->FindBool(kFromRun, &fromRun);
    // What the request says, whatever keys are held while it comes: those that were
    // part of the gesture (Alt on a drop, Ctrl on a recent list) it carries.
    const TOpenAction action = choose_open_action(*message);
    // The user's own open, insert or drop comes before a run's question.
    if (!fromRun && action != TOpenAction::Ignore && action != TOpenAction::AskRemoveRecent) WithdrawRunQuestion();
    switch (action) {
    case TOpenAction::Ignore: return;
    case TOpenAction::AskRemoveRecent: {
        TListQuestion question;
        question.Text = platform::replace_placeholder(platform::get_string("@Ask_Del_One_MRUL %FileName%@"),
                                                      "%FileName%", file_name_of(path));
        question.Buttons = {{platform::get_string("Cancel"), 0}, {platform::get_string("Yes"), 'Y'}};
        question.EscapeIndex = 0;
        question.DefaultIndex = 0;
        if (mAsker.Ask(question) == 1 && Window()) {
            platform::Message remove(kRemoveHistoryRequest);
            remove.AddRef("MRUF", platform::EntryRef{path});
            Window()->PostMessage(remove);
        }
        return;
    }
    case TOpenAction::Insert:
        SetStatBarStr(platform::get_string("Inserting") + FUC_ELLIPSIS);
        loaded = mDocument.AddList(path, encoding, &note);
        break;
    case TOpenAction::Merge:
        SetStatBarStr(platform::get_string("Merging") + FUC_ELLIPSIS);
        loaded = mDocument.MergeList(path, encoding, &note);
        break;
    case TOpenAction::Open: {
        if (fromRun) {
            OpenForRun(*message);
            return;
        }
        if (!AskSave(*message, Window())) return;
        mAsker.ShowWork(platform::get_string("Opening") + FUC_ELLIPSIS);
        loaded = mDocument.OpenList(path, encoding, &note);
        mAsker.EndWork();
        if (loaded) {
            ListReplaced();
            SetCurERef(path);
            SendSetDrvFolderRqtd();
        }
        break;
    }
    }
    SetStatBarStr(note);
    if (fromRun) {
        // CHAIN MERGE: the list as merged now is the one that runs.
        if (loaded)
            SendRunContinuation(*message);
        else
            mHandOff.EndRun();
        return;
    }
    if (!loaded) return;
    send_next_msg(*message);
    if (message->IsSourceWaiting()) message->SendReply(platform::fourcc("RPLY"));
}

void TKivoBasicView::SimpleData(platform::Message* message)
{
    bool fromOutside = false;
    message->FindBool(kFromOutside, &fromOutside);
    if (!fromOutside || open_request_path(*message).empty()) {
        TBasicView::MessageReceived(message);
        return;
    }
    platform::Message request = *message;
    request.what = kRefsReceivedMessage;
    if (Window()) Window()->PostMessage(request, this);
}

void TKivoBasicView::LoadRequestedList(const std::string& path, bool merge, const TRunRequest& continuation,
                                       TRunSerial from)
{
    platform::Message load(kRefsReceivedMessage);
    load.AddRef("refs", platform::EntryRef{path});
    if (merge) load.AddBool("Merge", true);
    load.AddBool(kFromRun, true);
    // After the load (and a save question) the rest goes the way of the machine's own
    // requests, so a Kill in between ends it.
    add_next_msg(&load, followed_request_message(kVMachineRunDue, continuation, from), this);
    if (Window()) Window()->PostMessage(load, this);
}

void TKivoBasicView::SetCurERef(const std::string& path)
{
    mDocument.SetFile(path);
    if (!path.empty() && Window()) {
        platform::Message add(kAddHistoryRequest);
        add.AddRef("MRUF", platform::EntryRef{path});
        Window()->PostMessage(add);
    }
    SetWinTitle();
}

void TKivoBasicView::SendSetDrvFolderRqtd()
{
    auto* window = dynamic_cast<TKivoBasicWindow*>(Window());
    if (!window || !window->Application() || mDocument.FilePath().empty()) return;
    platform::Message request(kSetDriveFolderRequest);
    request.AddInt32("DrvFolderIdx", 0);
    request.AddRef("refs", platform::EntryRef{extract_file_folder_path_kernel(mDocument.FilePath(), 1)});
    platform::Messenger(window->Application()).SendMessage(request);
}

// --- New, Save, Save As and the save question ---

bool TKivoBasicView::AskSave(const platform::Message& pending, platform::Handler* target, bool fromRun)
{
    switch (mDocument.AskSave(fromRun)) {
    case TAskSaveAnswer::GoOn: return true;
    case TAskSaveAnswer::SaveFirst:
        if (Window()) Window()->PostMessage(make_save_request(pending, target), this);
        return false;
    case TAskSaveAnswer::Cancel: break;
    }
    return false;
}

void TKivoBasicView::MItemNewClicked(platform::Message*)
{
    WithdrawRunQuestion();
    if (!AskSave(platform::Message(kNewListMessage), this)) return;
    mDocument.MakeNew();
    ListReplaced();
    SetWinTitle();
}

void TKivoBasicView::MItemSaveClicked(platform::Message* message)
{
    if (mDocument.SaveNeedsPanel()) {
        platform::Message saveAs = *message;
        saveAs.what = kSaveAsMessage;
        if (Window()) Window()->PostMessage(saveAs);
        return;
    }
    bool saveAsInstead = false;
    if (mDocument.Save(&saveAsInstead)) {
        SetWinTitle();
        send_next_msg(*message);
    } else if (saveAsInstead) {
        platform::Message saveAs = *message;
        saveAs.what = kSaveAsMessage;
        if (Window()) Window()->PostMessage(saveAs);
    }
}

void TKivoBasicView::ListReplaced()
{
    // A save panel still open was opened for the list that is gone.
    if (auto* window = dynamic_cast<TKivoBasicWindow*>(Window())) window->CloseSavePanel();
}

void TKivoBasicView::SaveRequested(platform::Message* message)
{
    platform::EntryRef ref;
    if (get_save_ref(message, &ref) != platform::kOk) return;
    int64_t serial = 0;
    if (message->FindInt64(kSavedListSerial, &serial) == platform::kOk &&
        static_cast<uint64_t>(serial) != mDocument.ListSerial()) {
        register_texts();
        SetStatBarStr(platform::get_string("@Save_Panel_List_Replaced@"));
        return;
    }
    // The extension first, then the question whether to replace what has that name.
    const std::string path = add_ext(ref.path, "bas");
    // Without a choice (a request from elsewhere) the list keeps its own format.
    TListSaveFormat format = mDocument.SaveFormat();
    int32_t encoding = 0;
    if (message->FindInt32("Encoding", &encoding) == platform::kOk) {
        const TListSaveFormat own = format;
        format.Encoding = encoding;
        bool endMark = false;
        if (format.Pc98())
            format.EndMark = message->FindBool("EndMark", &endMark) == platform::kOk && endMark;
        else  // the panel offers the tick for the PC-98's encodings; a UTF-8 list keeps its own mark
            format.EndMark = own.Encoding == format.Encoding && own.EndMark;
    }
    bool replaceDeclined = false;
    if (!mDocument.SaveAs(path, format, &replaceDeclined)) {
        SetWinTitle();
        // Back to the panel as the user left it: keeping the file that has the name, for
        // another name; a save the encoding or the disk refused, for another encoding or
        // folder. (Only the panel's requests carry an encoding.)
        const bool fromPanel = message->HasField("Encoding");
        if ((replaceDeclined || fromPanel) && Window()) {
            platform::Message again(kSavePanelAgainRequest);
            again.AddString("name", path.substr(path.rfind('/') + 1));
            Window()->PostMessage(again);
        }
        return;
    }
    SetCurERef(path);
    SendSetDrvFolderRqtd();
    send_next_msg(*message);
}

// --- the automatic backup ---

void TKivoBasicView::WriteAutoBackup()
{
    if (mBackupSlot) mDocument.WriteBackup(mBackupSlot->BackupPath());
}

void TKivoBasicView::KeepEditsForNextStart()
{
    mEndingUnattended = true;
    // A list with nothing unsaved ends as at a normal end: nothing is offered.
    if (!mTextView->IsModified()) return;
    if (mAutoSaveTimer) mAutoSaveTimer->stop();
    WriteAutoBackup();
    mKeepBackup = true;
}

void TKivoBasicView::AutoSaveTimerFired(platform::Message*)
{
    WriteAutoBackup();
}

void TKivoBasicView::PrefAutoSaveRegularChanged(platform::Message*)
{
    SetAutoSaveRegular();
}

void TKivoBasicView::SetAutoSaveRegular()
{
    delete mAutoSaveTimer;
    mAutoSaveTimer = nullptr;
    if (!gPrefs.AutoSaveRegularly.load()) return;
    mAutoSaveTimer = new QTimer(this);
    mAutoSaveTimer->setInterval(auto_save_period_ms(gPrefs.AutoSaveInterval.load()));
    // Through the window's queue, so a backup due during a modal alert waits for it.
    QObject::connect(mAutoSaveTimer, &QTimer::timeout, this, [this] {
        if (Window()) Window()->PostMessage(kAutoSaveTimerMessage, this);
    });
    mAutoSaveTimer->start();
}

void TKivoBasicView::ClaimBackupSlot(std::unique_ptr<TBackupSlot> claimed)
{
    if (!mBackupSlot) mBackupSlot = claimed ? std::move(claimed) : TBackupSlot::Claim(backup_folder());
    SetWinTitle();
}

int TKivoBasicView::InstanceNumber() const
{
    return mBackupSlot ? mBackupSlot->Number() : 1;
}

bool TKivoBasicView::CheckAndLoadAutoSave()
{
    register_texts();
    const std::string folder = backup_folder();
    if (!mBackupSlot) mBackupSlot = TBackupSlot::Claim(folder);
    if (!mBackupSlot) return false;
    // The own slot's backup first, then those of other slots that no running
    // instance holds, until one is restored; each one left then is offered in an
    // instance of its own, which takes its slot.
    std::vector<std::unique_ptr<TBackupSlot>> leftOvers = TBackupSlot::ClaimLeftOvers(folder);
    // The notes of every offer stay together: a restore does not hide where a
    // declined backup went.
    std::string notes;
    bool asked = mBackupSlot->HasBackup();
    bool restored = asked && OfferBackup(*mBackupSlot, &notes);
    std::size_t next = 0;
    for (; next < leftOvers.size() && !restored; ++next) {
        asked = true;
        restored = OfferBackup(*leftOvers[next], &notes);
    }
    for (; next < leftOvers.size(); ++next) {
        const int number = leftOvers[next]->Number();
        leftOvers[next].reset();
        // Not started, it waits in its slot for the next start.
        if (mStartInstance) mStartInstance(std::string(), number);
    }
    // A list named to be opened here replaces the status bar's note: it says these again.
    mStartNotes = notes;
    return restored || asked;
}

bool TKivoBasicView::OfferBackup(const TBackupSlot& slot, std::string* notes)
{
    TListQuestion question;
    question.Text =
        platform::replace_placeholder(platform::get_string("@Ask_Auto_Open %AppName%@"), "%AppName%", gAppNameE) +
        "\n\n" + backup_first_line_note(slot.BackupPath()) + "\n\n" + platform::get_string("@Backup_Answers_Do@") +
        " " +
        platform::replace_placeholder(platform::get_string("@Warning_Invalid_Auto_Save@"), "%FolderName%",
                                      std::filesystem::path(slot.BackupPath()).parent_path().string());
    question.Buttons = {{platform::get_string("No"), 'N'}, {platform::get_string("Yes"), 'Y'}};
    // Escape and the close box answer No, which loses nothing: the backup is set aside.
    question.EscapeIndex = 0;
    question.Warning = true;
    // The user did not ask: the first keys typed after the start answer nothing.
    question.Boxed = true;
    const int32_t answer = mAsker.Ask(question);
    // The application ended while it asked (a stop signal): nobody answered, and the
    // backup stays as it is, to be offered again at the next start.
    if (mEndingUnattended) {
        if (&slot == mBackupSlot.get()) mKeepBackup = true;
        return false;
    }
    if (answer == 1) {
        // Another slot's backup becomes this instance's own: the next backup replaces
        // it and the normal end removes it.
        const bool own = &slot == mBackupSlot.get() || slot.MoveBackupTo(*mBackupSlot);
        std::string note;
        mDocument.RestoreBackup(own ? mBackupSlot->BackupPath() : slot.BackupPath(), &note);
        ListReplaced();
        // The list of a file runs where it ran before: drive 1 is the file's folder.
        SendSetDrvFolderRqtd();
        add_note(notes, note);
        SetStatBarStr(*notes);
        return true;
    }
    // Declined: kept aside under another name rather than overwritten by the next backup.
    const std::string aside = slot.SetAside();
    if (!aside.empty()) {
        add_note(notes, platform::replace_placeholder(platform::get_string("@Backup_Set_Aside %FileName%@"),
                                                      "%FileName%", file_name_of(aside)));
        SetStatBarStr(*notes);
    }
    return false;
}
