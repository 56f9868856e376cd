#pragma once
// The program list as a document: its text (through TListText), its identity (new,
// restored from the backup, or with a file), the conversion it was read with, and
// the operations that read it from and write it to files: open, insert, merge, New,
// Save, Save As, the backup copy and the question whether to save it first.
//
// It shows its alerts and asks its questions through the injected TListAsker and
// sends no messages: the editor view posts the requests and continuations around it.

#include <cstdint>
#include <string>

#include "document/ListOrigin.h"
#include "document/ListQuestions.h"
#include "listformat/ListSaveFormat.h"
#include "platform/Message.h"

class TListText;

namespace platform {
class Handler;
}

// A file larger than this is asked about before it is read: no list of the PC-98 comes
// near it, and reading one takes seconds and many times its size in memory.
inline constexpr std::uintmax_t kLargeListBytes = 8 * 1024 * 1024;

// What the save question's answer asks of the operation that would lose the list.
enum class TAskSaveAnswer {
    GoOn,       // not modified, or "No": go on, the changes are lost
    Cancel,     // "Cancel" (or Escape): drop the operation
    SaveFirst,  // "Yes": save with the operation as continuation, stop for now
};

class TListDocument {
public:
    TListDocument(TListText& text, TListAsker& asker);

    TListText& Text() { return mText; }
    const TListText& Text() const { return mText; }

    // --- identity ---
    // The list's file, empty for a new list (and a restored one that had none).
    const std::string& FilePath() const { return mFilePath; }
    bool AutoBackuped() const { return mAutoBackuped; }
    int32_t LoadedConversion() const { return mLoadedConversion; }
    // "(Restored Backup)", "BOX.BAS (Restored Backup)" for a restored list that had a
    // file, "(New List)" or the file's name.
    std::string DisplayName() const;
    // Gives the list a file (empty: none) and makes it no longer the restored one.
    void SetFile(const std::string& path);
    // Which list this is: changes whenever another list replaces it (open, New,
    // restore), not when it is edited, saved or given a file. A save panel saves the
    // list it was opened for, or nothing.
    uint64_t ListSerial() const { return mListSerial; }

    // --- reading --- (true when the file was read and its text placed; `note` gets
    // the read's status-bar note, empty after a failure, which has shown an alert)
    // Replaces the text, marked not modified. The caller gives the list the file. A
    // text the list already holds is left in place, with its caret and scroll (a list
    // that CHAINs itself reads itself again and again).
    bool OpenList(const std::string& path, int32_t encoding, std::string* note);
    // Inserts at the insertion point.
    bool AddList(const std::string& path, int32_t encoding, std::string* note);
    // Appends after the end, on a line of its own.
    bool MergeList(const std::string& path, int32_t encoding, std::string* note);
    // Menu New once the question allowed it: empty text, no file, not modified.
    void MakeNew();
    // Takes the backup file's text as the restored list (the text is empty here), with
    // the file, format and lines it was read from that the backup keeps (a backup
    // written before it kept them restores as a list without a file).
    bool RestoreBackup(const std::string& backupPath, std::string* note);

    // --- writing ---
    // What Save writes: UTF-8 for a new list, the encoding a list was read in (with
    // its Control-Z), and after a save the format it was saved in.
    const TListSaveFormat& SaveFormat() const { return mSaveFormat; }
    // What the list was read from (or last written as), line by line.
    const TListOrigin& Origin() const { return mOrigin; }
    // "Shift-JIS, CR LF, ^Z" and the like: the encoding, the line end, the end mark
    // and the characters shown as placeholders; empty for UTF-8 with LF and nothing
    // more.
    std::string SavedAsText() const;
    // Save goes through the save panel for a list with no file, or whose lines were not
    // read from a text file in the encoding it is saved in (a binary-saved list), so
    // such a file is never overwritten in place.
    bool SaveNeedsPanel() const;
    // Writes the text to the list's own file in SaveFormat(), every line the user did
    // not edit with the bytes it was read from: clears the modified mark and the
    // conversion. A failure shows an alert naming the file, or the first character the
    // encoding lacks and its line, and changes nothing.
    // When the file changed on disk since it was read or last written here (another
    // instance or program wrote it), or a line would read back otherwise, asks first:
    // Cancel writes nothing; Save As writes nothing and sets `saveAsInstead`, for the
    // caller to offer the save panel. A save in an encoding that cannot hold some
    // stand-ins asks before writing their placeholders (AskPlaceStandIns). A restored
    // list saved over its file is that file's list again.
    bool Save(bool* saveAsInstead = nullptr);
    // The file a name typed into the save panel stands for: "bas" added by add_ext.
    static std::string SaveAsPath(const std::string& folder, const std::string& name);
    // Save As to `path` (already through SaveAsPath): asks before replacing an
    // existing file, writes, and gives the list the file. False when the user
    // declined or the write failed (alert shown; the list keeps its file and mark);
    // `replaceDeclined` is set when the user kept the file that has the name, so that
    // the caller can offer the panel again for another name.
    bool SaveAs(const std::string& path, const TListSaveFormat& format = {}, bool* replaceDeclined = nullptr);
    // Writes the backup copy (ListBackup.h): the text and the list's state, leaving the
    // modified mark, the conversion and the file alone; no alert. A backup that already
    // holds them (written by this document, and still there) is not written again: a
    // program that runs itself would otherwise rewrite it before every run.
    bool WriteBackup(const std::string& backupPath);

    // --- the codes kept as stand-ins ---
    // `text` (the list's, or a part of it) as a run and other programs read it: every
    // stand-in as what the list reader shows for its code (ListCodec::ShownText).
    std::string ShownText(const std::string& text) const;
    // Reads and writes the list's codes as it was read (UTF-8 for a new list).
    TListCodec ListCodec() const;
    // The status bar's note on the stand-in of `code` at the caret: its code and what
    // it shows.
    std::string CodeNote(uint32_t code) const;

    // --- the save question ---
    // `fromRun`: a running program's RUN "file" or CHAIN asks, while the user may be
    // typing into the list: the question is unbidden (TListQuestion::Unbidden), so no
    // key typed for the list answers it, and Return answers "Cancel" where it could.
    TAskSaveAnswer AskSave(bool fromRun = false);
    // The question AskSave asks, for a caller that asks it without waiting for the
    // answer (save_answer_of reads the button chosen).
    TListQuestion SaveQuestion(bool fromRun) const;

private:
    // `replacing`: the text read replaces the whole list, so its conversion is the
    // list's. An insert or merge only raises it: a converted list stays converted.
    bool Read(const std::string& path, int32_t encoding, bool replacing, std::string* note, std::string* text);
    // Whether the user opens the file at `path`, which is `what` and no text, as a list.
    bool AskOpenNotText(const std::string& path, const std::string& what);
    // Asked before a file larger than kLargeListBytes is read: Open Anyway or Cancel.
    bool AskOpenLarge(const std::string& path, std::uintmax_t size);
    // `inPlace`: over the file the list was read from, where a line that would read
    // back otherwise is refused with the offer of Save As (`saveAsInstead` set on
    // that answer).
    bool WriteList(const std::string& path, const TListSaveFormat& format, bool inPlace, bool* saveAsInstead = nullptr);
    void ShowCannotEncode(const TListSaveFormat& format, const struct TListComposed& composed);
    // Whether the user allows the codes `format` cannot hold to be written as their
    // placeholders.
    bool AskPlaceStandIns(const TListSaveFormat& format, const struct TListComposed& composed);
    // What the file at `path` holds now, as far as telling a change goes.
    struct TDiskStamp {
        std::string Path;  // empty: nothing known
        bool Exists = false;
        size_t Size = 0;
        size_t Hash = 0;
    };
    static TDiskStamp StampOf(const std::string& path);
    // True when the file was changed on disk since the stamp was taken.
    bool ChangedOnDisk() const;
    bool AskOverwriteChanged(bool* saveAsInstead);

    TListText& mText;
    TListAsker& mAsker;
    std::string mFilePath;
    bool mAutoBackuped = false;
    int32_t mLoadedConversion = 0;
    // The list was read from a binary-saved file and not written since.
    bool mBinarySaved = false;
    TListSaveFormat mSaveFormat;
    TListOrigin mOrigin;
    uint64_t mListSerial = 0;
    TDiskStamp mDiskStamp;    // the list's file as last read or written here
    std::string mBackupPath;  // the backup last written, and the text written there
    std::string mBackupText;
};

// What the button chosen in SaveQuestion's question asks of the operation.
TAskSaveAnswer save_answer_of(int32_t index);

// The '_sav' request the save question's "Yes" posts to the editor view: it carries
// `pending` and its target as continuation, sent once the save has succeeded.
platform::Message make_save_request(const platform::Message& pending, const platform::Handler* target);
