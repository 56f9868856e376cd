#include "document/ListDocument.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "document/ListFileReader.h"
#include "document/ListQuestions.h"
#include "document/ListText.h"
#include "foundation/ByteOrderMark.h"
#include "foundation/Common.h"
#include "foundation/StringUtils.h"
#include "listfiles/ListEncoder.h"
#include "listfiles/ListMerge.h"
#include "listfiles/ListSaver.h"
#include "platform/Locale.h"
#include "platform/SettingsFolder.h"

namespace {

namespace fs = std::filesystem;

const platform::CatalogueText kDocumentTexts[] = {
    {"@Ask_Save %FileName%@", "Save the changes to %FileName%?"},
    {"@Ask_Replace_File %FileName% %ListName%@",
     "A file named %FileName% already exists. Replace it with the list %ListName%?"},
    {"@Ask_Overwrite_Changed %FileName%@",
     "%FileName% has been changed on disk since it was opened or last saved here, by another "
     "program or another window. Overwrite those changes with the list in this window?"},
    {"@Err_Cannot_Save_List %FullPathName%@",
     "The list cannot be saved to %FullPathName%. The file there is unchanged."},
    {"@Err_Cannot_Encode_List %Encoding% %Line% %Char% %Code% %LineText%@",
     "The list cannot be saved in %Encoding%: line %Line% holds \u201C%Char%\u201D (%Code%), which %Encoding% has "
     "no code for.\n\n%LineText%\n\nNothing was written; change the line or save in UTF-8."},
};

void register_texts()
{
    static const bool registered = (platform::add_catalogue_texts(kDocumentTexts), true);
    (void)registered;
}

std::string with_placeholder(const char* key, const char* placeholder, const std::string& value)
{
    register_texts();
    return platform::replace_placeholder(platform::get_string(key), placeholder, value);
}

// A list read in a PC-98 encoding is offered that encoding again, with its Control-Z.
TListSaveFormat save_format_for(const TLoadedList& list)
{
    TListSaveFormat format;
    if (list.LoadedConversion == LIST_CONVERSION_SHIFT_JIS)
        format.Encoding = LIST_ENCODING_SHIFT_JIS;
    else if (list.LoadedConversion == LIST_CONVERSION_JIS)
        format.Encoding = LIST_ENCODING_JIS;
    format.EndMark = format.Pc98() && list.EndMark;
    return format;
}

std::string file_name_of(const std::string& path)
{
    return fs::path(path).filename().string();
}

}  // namespace

TListDocument::TListDocument(TListText& text, TListAsker& asker) : mText(text), mAsker(asker)
{
    register_texts();
}

std::string TListDocument::DisplayName() const
{
    if (mAutoBackuped) return platform::get_string("(Auto Backuped List)");
    if (mFilePath.empty()) return platform::get_string("(New List)");
    return file_name_of(mFilePath);
}

void TListDocument::SetFile(const std::string& path)
{
    mAutoBackuped = false;
    mFilePath = path;
}

bool TListDocument::Read(const std::string& path, int32_t encoding, bool replacing, std::string* note,
                         std::string* text)
{
    TListFileRead read = read_list_file(path, encoding, gPrefs.ConvertPC98Chars);
    if (note != nullptr) *note = read.Loaded ? read.List.Note : std::string();
    if (!read.Loaded) {
        mAsker.ShowError(read.Alert);
        return false;
    }
    if (replacing || read.List.LoadedConversion != 0) mLoadedConversion = read.List.LoadedConversion;
    if (replacing) mSaveFormat = save_format_for(read.List);
    *text = std::move(read.List.Text);
    return true;
}

bool TListDocument::OpenList(const std::string& path, int32_t encoding, std::string* note)
{
    std::string text;
    const TDiskStamp stamp = StampOf(path);
    if (!Read(path, encoding, true, note, &text)) return false;
    ++mListSerial;
    mDiskStamp = stamp;
    if (text != mText.Text()) mText.ReplaceAll(text);
    mText.SetModified(false);
    return true;
}

bool TListDocument::AddList(const std::string& path, int32_t encoding, std::string* note)
{
    std::string text;
    if (!Read(path, encoding, false, note, &text)) return false;
    // The inserted file's byte-order mark opens no line of the list, as for a merge.
    mText.InsertAtCaret(std::string(after_byte_order_mark(text)));
    return true;
}

bool TListDocument::MergeList(const std::string& path, int32_t encoding, std::string* note)
{
    std::string text;
    if (!Read(path, encoding, false, note, &text)) return false;
    mText.Append(merged_tail(mText.Text(), text));
    return true;
}

void TListDocument::MakeNew()
{
    ++mListSerial;
    mDiskStamp = TDiskStamp();
    mText.ReplaceAll(std::string());
    SetFile(std::string());
    mText.SetModified(false);
    mSaveFormat = TListSaveFormat();
}

bool TListDocument::RestoreBackup(const std::string& backupPath, std::string* note)
{
    ++mListSerial;
    mDiskStamp = TDiskStamp();
    mAutoBackuped = true;
    return AddList(backupPath, 2, note);  // UTF-8, as the backup was written
}

bool TListDocument::SaveNeedsPanel() const
{
    // A list read as Shift-JIS goes back in place: the encoder refuses any character
    // that would not come back exactly.
    const bool backInShiftJis =
        mLoadedConversion == LIST_CONVERSION_SHIFT_JIS && mSaveFormat.Encoding == LIST_ENCODING_SHIFT_JIS;
    return mFilePath.empty() || (mLoadedConversion != 0 && !backInShiftJis);
}

std::string TListDocument::SavedAsText() const
{
    if (!mSaveFormat.Pc98()) return std::string();
    std::string text = list_save_encoding_name(mSaveFormat.Encoding);
    text += ", CR LF";
    if (mSaveFormat.EndMark) text += ", ^Z";
    return text;
}

bool TListDocument::WriteList(const std::string& path, const TListSaveFormat& format)
{
    const TListEncoded encoded = encode_list_text(mText.Text(), format);
    if (!encoded.Encoded) {
        register_texts();
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(encoded.CodePoint));
        std::string alert = platform::get_string("@Err_Cannot_Encode_List %Encoding% %Line% %Char% %Code% %LineText%@");
        alert = platform::replace_placeholder(alert, "%Encoding%", list_save_encoding_name(format.Encoding));
        alert = platform::replace_placeholder(alert, "%Line%", std::to_string(encoded.Line));
        alert = platform::replace_placeholder(alert, "%Char%", encoded.Character);
        alert = platform::replace_placeholder(alert, "%Code%", code);
        alert = platform::replace_placeholder(alert, "%LineText%", encoded.LineText);
        mAsker.ShowError(alert);
        return false;
    }
    const TListSaveResult saved = save_list_file(path, encoded.Bytes);
    if (!saved.Saved) {
        mAsker.ShowError(with_placeholder("@Err_Cannot_Save_List %FullPathName%@", "%FullPathName%",
                                          saved.WrittenPath.empty() ? path : saved.WrittenPath));
        return false;
    }
    mText.SetModified(false);
    mLoadedConversion = 0;
    mSaveFormat = format;
    mDiskStamp = StampOf(path);
    return true;
}

TListDocument::TDiskStamp TListDocument::StampOf(const std::string& path)
{
    TDiskStamp stamp;
    stamp.Path = path;
    std::string bytes;
    stamp.Exists = platform::read_file(path, SIZE_MAX, &bytes) == platform::kOk;
    stamp.Size = bytes.size();
    stamp.Hash = std::hash<std::string>{}(bytes);
    return stamp;
}

bool TListDocument::ChangedOnDisk() const
{
    if (mDiskStamp.Path.empty() || mDiskStamp.Path != mFilePath) return false;
    const TDiskStamp now = StampOf(mFilePath);
    // A file that is gone loses nothing when it is written again.
    if (!now.Exists) return false;
    return !mDiskStamp.Exists || now.Size != mDiskStamp.Size || now.Hash != mDiskStamp.Hash;
}

bool TListDocument::AskOverwriteChanged(bool* saveAsInstead)
{
    TListQuestion question;
    question.Text = with_placeholder("@Ask_Overwrite_Changed %FileName%@", "%FileName%", file_name_of(mFilePath));
    question.Buttons = {{platform::get_string("Cancel"), 0},
                        {platform::get_string("Save As"), 'A'},
                        {platform::get_string("Overwrite"), 'O'}};
    question.EscapeIndex = 0;
    // Return keeps both: the other changes stay in the file, this list goes elsewhere.
    question.DefaultIndex = 1;
    question.Warning = true;
    switch (mAsker.Ask(question)) {
    case 2: return true;
    case 1:
        if (saveAsInstead) *saveAsInstead = true;
        return false;
    default: return false;
    }
}

bool TListDocument::Save(bool* saveAsInstead)
{
    if (saveAsInstead) *saveAsInstead = false;
    if (mFilePath.empty()) return false;
    if (ChangedOnDisk() && !AskOverwriteChanged(saveAsInstead)) return false;
    return WriteList(mFilePath, mSaveFormat);
}

std::string TListDocument::SaveAsPath(const std::string& folder, const std::string& name)
{
    return add_ext((fs::path(folder) / name).string(), "bas");
}

bool TListDocument::SaveAs(const std::string& path, const TListSaveFormat& format)
{
    std::error_code ec;
    // The panel does not ask: the name it confirmed may have got its extension only now.
    if (fs::exists(fs::symlink_status(path, ec))) {
        TListQuestion question;
        // Names the list too: the list in the editor is what will be written.
        question.Text = platform::replace_placeholder(
            with_placeholder("@Ask_Replace_File %FileName% %ListName%@", "%FileName%", file_name_of(path)),
            "%ListName%", DisplayName());
        question.Buttons = {{platform::get_string("Cancel"), 0}, {platform::get_string("Replace"), 'R'}};
        question.EscapeIndex = 0;
        question.Warning = true;
        if (mAsker.Ask(question) != 1) return false;
    }
    if (!WriteList(path, format)) return false;
    SetFile(path);
    return true;
}

bool TListDocument::WriteBackup(const std::string& backupPath)
{
    std::string text = mText.Text();
    std::error_code ec;
    if (backupPath == mBackupPath && text == mBackupText && fs::exists(backupPath, ec)) return true;
    if (!save_list_file(backupPath, text).Saved) return false;
    mBackupPath = backupPath;
    mBackupText = std::move(text);
    return true;
}

TAskSaveAnswer TListDocument::AskSave(bool fromRun)
{
    if (!mText.IsModified()) return TAskSaveAnswer::GoOn;
    return save_answer_of(mAsker.Ask(SaveQuestion(fromRun)));
}

TListQuestion TListDocument::SaveQuestion(bool fromRun) const
{
    TListQuestion question;
    question.Text = with_placeholder("@Ask_Save %FileName%@", "%FileName%", DisplayName());
    question.Buttons = {
        {platform::get_string("Cancel"), 0}, {platform::get_string("No"), 'N'}, {platform::get_string("Yes"), 'Y'}};
    question.EscapeIndex = 0;
    if (fromRun) {
        question.DefaultIndex = 0;
        question.Unbidden = true;
    }
    return question;
}

TAskSaveAnswer save_answer_of(int32_t index)
{
    switch (index) {
    case 1: return TAskSaveAnswer::GoOn;
    case 2: return TAskSaveAnswer::SaveFirst;
    default: return TAskSaveAnswer::Cancel;
    }
}

platform::Message make_save_request(const platform::Message& pending, const platform::Handler* target)
{
    platform::Message request(platform::fourcc("_sav"));
    add_next_msg(&request, pending, target);
    return request;
}
