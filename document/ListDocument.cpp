/*
 * Ties the editor's text to a list file: it reads a file into the text, saves the text back
 * through the composer, restores and writes backups, and asks the user the questions these need.
 * Read fills the origin (the lines as read), the save format and the conversion. WriteList
 * composes bytes from the text and that origin, asks about kept codes or about lines that would
 * read back differently, writes, and then takes the composed origin, the format and a fresh disk
 * stamp as the document's state. That stamp (path, existence, size, hash), taken at open or save,
 * lets Save notice a file changed by others. Alert and question texts come from a catalogue that
 * register_texts adds once.
 */
#include "document/ListDocument.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "document/ListAlertText.h"
#include "document/ListBackup.h"
#include "document/ListCodes.h"
#include "document/ListComposer.h"
#include "document/ListFileReader.h"
#include "document/ListQuestions.h"
#include "document/ListText.h"
#include "foundation/ByteOrderMark.h"
#include "foundation/Common.h"
#include "foundation/StringUtils.h"
#include "listfiles/ListEncoder.h"
#include "listfiles/ListLines.h"
#include "listfiles/ListMerge.h"
#include "listfiles/ListSaver.h"
#include "platform/Locale.h"
#include "platform/SettingsFolder.h"

namespace {

namespace fs = std::filesystem;

// Catalogue keys paired with their default English; each key names the placeholders that
// with_placeholder and replace_placeholder fill in later.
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
     "The list cannot be saved in %Encoding%: %Line% holds \u201C%Char%\u201D (%Code%), which %Encoding% has "
     "no code for.\n\n%LineText%\n\nNothing was written; change the line or save in UTF-8."},
    {"@Err_Control_In_List %Line% %Char% %Code% %LineText%@",
     "The list cannot be saved: %Line% holds %Char% (%Code%), which a list file holds only as a code of "
     "its own, never as text.\n\n%LineText%\n\nNothing was written; take %Char% out of the line."},
    {"@Ask_Save_Would_Change %FileName% %Line% %LineText%@",
     "%FileName% is not saved over: read back, %Line% would not be what the editor shows.\n\n%LineText%\n\n"
     "Save the list under another name, or cancel."},
    {"@Err_Save_Would_Change %FileName% %Line% %LineText%@",
     "The list cannot be saved as %FileName%: read back, %Line% would not be what the editor shows.\n\n"
     "%LineText%\n\nNothing was written."},
    {"@Ask_Save_Stand_Ins %Encoding% %Line% %Char% %Code% %LineText% %Count%@",
     "%Encoding% cannot hold %Count% of this list, which the editor keeps as stand-ins: %Line% holds the first, "
     "the code %Code%. Saved in %Encoding%, each becomes what the list reader shows for it (the first "
     "\u201C%Char%\u201D), and the list shows that from then on.\n\n%LineText%\n\nSave with these in their "
     "place, or cancel (nothing is written)?"},
    {"@Stand_In_Codes_One@", "one code"},
    {"@Stand_In_Codes %Num%@", "%Num% codes"},
    {"@List_Line %Num%@", "line %Num%"},
    {"@List_Text_Line %Num%@", "text line %Num%"},
    {"@Title_Stand_Ins_One@", "1 character kept as its code"},
    {"@Title_Binary_Saved@", "binary-saved, to be saved as"},
    {"@Title_Stand_Ins %Num%@", "%Num% characters kept as their codes"},
    {"@Restored_From %FileName%@", "%FileName% (Restored Backup)"},
    {"Save Anyway", "Save Anyway"},
    {"@Ask_Open_Not_Text@",
     "Read as a list, its bytes show as characters and as stand-ins for their codes.\n\nOpen it anyway?"},
    {"Open Anyway", "Open Anyway"},
    {"@Ask_Open_Large %FileName% %Num%@",
     "%FileName% is %Num% MB, far larger than any list of the PC-98: reading it takes a long time and much "
     "memory, and the editor is slow with it.\n\nOpen it anyway?"},
    {"@Note_Opening %FileName%@", "Opening %FileName%\u2026"},
    {"@Note_Saving %FileName%@", "Saving %FileName%\u2026"},
    {"@Code_Note %Code% %Char%@", "At the caret: the code %Code% of the list's file, which has no character of its "
                                  "own here; kept as it is (a run reads it as \u201C%Char%\u201D)."},
    {"@Code_Note_Left_Out %Code%@", "At the caret: the code %Code% of the list's file, which has no character of "
                                    "its own here; kept as it is (a run leaves it out)."},
    {"@Code_Note_Own %Code% %Char%@", "At the caret: %Char% as the list's file holds it, in the code %Code%, "
                                      "its second code; kept as it is."},
    {"@Note_Backup_Damaged@", "The backup was damaged: its text is restored as the editor held it, with the codes "
                              "it keeps; Save asks before it writes over a file."},
    {"@Note_Stand_Ins_One@", "1 code of the file has no character of its own: it is kept as it is, shown as a "
                             "tinted stand-in."},
    {"@Note_Stand_Ins %Num%@", "%Num% codes of the file have no character of their own: they are kept as they "
                               "are, shown as tinted stand-ins."},
};

void register_texts()
{
    // The static initializer runs add_catalogue_texts on the first call only; later calls find
    // `registered` already set and do nothing.
    static const bool registered = (platform::add_catalogue_texts(kDocumentTexts), true);
    (void)registered;
}

std::string with_placeholder(const char* key, const char* placeholder, const std::string& value)
{
    // Registers the catalogue first, so a key looked up before any document exists still finds its
    // text. Only the one placeholder is filled; callers replace the others themselves, as
    // AskOpenLarge fills %Num% after %FileName%.
    register_texts();
    return platform::replace_placeholder(platform::get_string(key), placeholder, value);
}

// A list is offered the encoding it was read in again, with its Control-Z.
TListSaveFormat save_format_for(const TLoadedList& list)
{
    TListSaveFormat format;
    // The conversion code the list was read with picks the encoding; the other fields of the
    // format keep their defaults.
    format.Encoding = encoding_of_conversion(list.LoadedConversion);
    format.EndMark = list.EndMark;
    return format;
}

// A line quoted in an alert: its first kQuotedLineChars characters, then an ellipsis,
// so that a very long line keeps the alert within the screen.
constexpr std::size_t kQuotedLineChars = 80;

std::string quoted_line(std::string text)
{
    std::size_t characters = 0;
    // Counts UTF-8 characters by their lead byte (0xF0 and up starts 4 bytes, 0xE0 3, 0xC0 2,
    // anything else 1), so a cut never splits a character. With 81 ASCII characters, the check at
    // character 80 finds `at` at 80, cuts there and adds the ellipsis; exactly 80 characters end
    // the loop and come back unchanged.
    for (std::size_t at = 0; at < text.size(); ++characters) {
        if (characters == kQuotedLineChars) {
            text.resize(at);
            return text + "\u2026";
        }
        const auto lead = static_cast<unsigned char>(text[at]);
        at += lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    }
    return text;
}

// "line 340" for a line with a BASIC line number, else "text line 47".
std::string line_name(std::size_t textLine, const std::string& lineText)
{
    // The byte-order mark and leading spaces are skipped before the digits are looked for, so the
    // first line of a file with a mark still names its BASIC number.
    std::string_view head = after_byte_order_mark(lineText);
    head.remove_prefix(std::min(head.find_first_not_of(' '), head.size()));
    const std::size_t digits = std::min(head.find_first_not_of("0123456789"), head.size());
    if (digits > 0 && digits <= 9)
        return with_placeholder("@List_Line %Num%@", "%Num%", std::string(head.substr(0, digits)));
    return with_placeholder("@List_Text_Line %Num%@", "%Num%", std::to_string(textLine));
}

std::string stand_ins_note(int64_t count)
{
    // One code has a sentence of its own; any other count fills %Num%. Both callers pass only
    // counts above zero.
    if (count == 1) return platform::get_string("@Note_Stand_Ins_One@");
    return with_placeholder("@Note_Stand_Ins %Num%@", "%Num%", std::to_string(count));
}

std::string file_name_of(const std::string& path)
{
    // Only the last component of the path, as alerts and titles show it.
    return fs::path(path).filename().string();
}

// A text this long may take a save more than a moment (a line of 20,000 characters in
// JIS takes a tenth of a second and more): its save shows that it works.
constexpr std::size_t kLongSaveBytes = 32 * 1024;

// The sign that a save works, shown while it lasts, taken away before a question.
class TSaveWorkSign {
public:
    // The words are built only for a text of kLongSaveBytes or more; for a shorter one they stay
    // empty, so Show and End do nothing and a quick save shows no note.
    TSaveWorkSign(TListAsker& asker, const std::string& text, const std::string& path)
        : mAsker(asker), mWords(text.size() >= kLongSaveBytes
                                    ? with_placeholder("@Note_Saving %FileName%@", "%FileName%", file_name_of(path))
                                    : std::string())
    {
        Show();
    }
    // Ends the sign on every return from WriteList, the early returns after an alert included.
    ~TSaveWorkSign() { End(); }
    TSaveWorkSign(const TSaveWorkSign&) = delete;
    TSaveWorkSign& operator=(const TSaveWorkSign&) = delete;

    void Show()
    {
        // mShown keeps ShowWork and EndWork paired: a second Show shows nothing more, and End
        // without a Show does nothing.
        if (mWords.empty() || mShown) return;
        mAsker.ShowWork(mWords);
        mShown = true;
    }
    void End()
    {
        if (!mShown) return;
        mAsker.EndWork();
        mShown = false;
    }

private:
    TListAsker& mAsker;
    // Empty when the text is too short to need the sign.
    const std::string mWords;
    // Whether ShowWork is in effect and End still owes its EndWork.
    bool mShown = false;
};

// The lines `text` is written as in `format`, every code it keeps written as itself,
// as a list read from them: the codes of a list whose lines are not known are still
// the list's own in the encoding it is saved in. Nothing when a line cannot be written.
TListOrigin origin_of_text(const std::string& text, const TListSaveFormat& format)
{
    // A codec over the save encoding alone, with no lines read behind it.
    const TListCodec codec(TListLineEncoder(format.Encoding), false);
    TRawListLines raw;
    bool kanji = false;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        // The last piece, after the final line feed (or the whole text when it has none), runs to
        // the end; an empty text gives one empty line.
        const std::string_view line =
            std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
        TCodedLine coded = codec.EncodeLine(line, kanji);
        // A single line the encoding cannot hold drops the whole origin, which leaves
        // SaveNeedsPanel true.
        if (!coded.Encoded) return TListOrigin();
        // Decoding the bytes just written moves `kanji` to the state at the line's end, so the
        // next line is encoded from where this one stops.
        codec.DecodeLine(coded.Bytes, &kanji);
        // Every line but the last gets the encoding's usual line end; the last has none, as the
        // text has no line feed after it.
        raw.Lines.push_back({std::move(coded.Bytes), end == std::string::npos ? "" : usual_line_end(format.Encoding)});
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (format.EndMark) raw.EndMark = "\x1A";
    TListOrigin origin = TListOrigin::FromLines(raw, format.Encoding, false);
    // The lines are read back as a list and kept only when they give exactly the text again;
    // otherwise the document has no origin, as for a line that could not be encoded.
    return origin.Text() == text ? origin : TListOrigin();
}

}  // namespace

TListDocument::TListDocument(TListText& text, TListAsker& asker) : mText(text), mAsker(asker)
{
    // Registered here too, so the get_string calls that do not register first still find their
    // texts.
    register_texts();
}

std::string TListDocument::DisplayName() const
{
    // A restored backup is named as one even when it knows its file, until SetFile or a successful
    // Save clears mAutoBackuped.
    if (mAutoBackuped && !mFilePath.empty())
        return with_placeholder("@Restored_From %FileName%@", "%FileName%", file_name_of(mFilePath));
    if (mAutoBackuped) return platform::get_string("(Restored Backup)");
    if (mFilePath.empty()) return platform::get_string("(New List)");
    return file_name_of(mFilePath);
}

void TListDocument::SetFile(const std::string& path)
{
    // Naming a file ends the restored-backup state; origin, format and disk stamp are left to the
    // callers.
    mAutoBackuped = false;
    mFilePath = path;
}

bool TListDocument::Read(const std::string& path, int32_t encoding, bool replacing, std::string* note,
                         std::string* text)
{
    // The preference is read once, so the file read and the origin built from it use the same
    // setting.
    const bool convertPc98 = gPrefs.ConvertPC98Chars;
    std::error_code sizeError;
    const std::uintmax_t size = fs::file_size(path, sizeError);
    // A size that cannot be found counts as not large: the read goes on without asking and without
    // the working note.
    const bool large = !sizeError && size > kLargeListBytes;
    if (large && !AskOpenLarge(path, size)) {
        // Cleared so that the caller shows no stale note for an open the user declined.
        if (note != nullptr) note->clear();
        return false;
    }
    TRawListLines raw;
    if (large) mAsker.ShowWork(with_placeholder("@Note_Opening %FileName%@", "%FileName%", file_name_of(path)));
    TListFileRead read = read_list_file(path, encoding, convertPc98, {}, &raw);
    if (large) mAsker.EndWork();
    // A failed read leaves no note, as its alert is shown instead.
    if (note != nullptr) *note = read.Loaded ? read.List.Note : std::string();
    if (!read.Loaded) {
        // On standard error too, for a list named on the command line or by a script,
        // whose alert nobody may see.
        std::fprintf(stderr, "kivo-basic: %s\n", read.Alert.c_str());
        mAsker.ShowError(read.Alert);
        return false;
    }
    // A file that reads but does not look like text is opened only after the user agrees;
    // read.NotText holds what was found, for the question.
    if (!read.NotText.empty() && !AskOpenNotText(path, read.NotText)) {
        if (note != nullptr) note->clear();
        return false;
    }
    // A replacing read always takes the new file's conversion, zero included; an added or merged
    // file changes it only when it brings a nonzero one.
    if (replacing || read.List.LoadedConversion != 0) mLoadedConversion = read.List.LoadedConversion;
    // The text holds every code the file holds; a binary-saved list has no lines of
    // its own and is its decoded text.
    TListOrigin origin = TListOrigin::FromRead(raw, read.List, convertPc98);
    *text = origin.Empty() ? std::move(read.List.Text) : origin.Text();
    // Kept codes are counted in the whole text and, when there are any, their note replaces the
    // reader's own.
    const int64_t codes = count_list_codes(*text);
    if (note != nullptr && codes > 0) *note = stand_ins_note(codes);
    // Only a replacing read takes the file's format, origin and binary-saved flag; AddList and
    // MergeList leave the document saving as before.
    if (replacing) {
        mSaveFormat = save_format_for(read.List);
        mOrigin = std::move(origin);
        mBinarySaved = read.List.BinarySaved;
    }
    return true;
}

bool TListDocument::AskOpenNotText(const std::string& path, const std::string& what)
{
    TListQuestion question;
    question.Text = not_text_reason(path, what) + " " + platform::get_string("@Ask_Open_Not_Text@");
    question.Buttons = {{platform::get_string("Cancel"), 0}, {platform::get_string("Open Anyway"), 'O'}};
    question.EscapeIndex = 0;
    question.DefaultIndex = 0;
    question.Warning = true;
    // Cancel is index 0, and Escape and Return both pick it; only index 1, Open Anyway, opens.
    return mAsker.Ask(question) == 1;
}

bool TListDocument::AskOpenLarge(const std::string& path, std::uintmax_t size)
{
    TListQuestion question;
    question.Text = with_placeholder("@Ask_Open_Large %FileName% %Num%@", "%FileName%", file_name_of(path));
    // %Num% is the size in whole megabytes, rounded down: 52,428,800 bytes show as 50.
    question.Text = platform::replace_placeholder(question.Text, "%Num%", std::to_string(size / (1024 * 1024)));
    question.Buttons = {{platform::get_string("Cancel"), 0}, {platform::get_string("Open Anyway"), 'O'}};
    question.EscapeIndex = 0;
    question.DefaultIndex = 0;
    question.Warning = true;
    return mAsker.Ask(question) == 1;
}

bool TListDocument::OpenList(const std::string& path, int32_t encoding, std::string* note)
{
    std::string text;
    // The stamp is taken before the read, so a change made to the file while it is read shows up
    // as a change on disk at the next Save.
    const TDiskStamp stamp = StampOf(path);
    if (!Read(path, encoding, true, note, &text)) return false;
    // OpenList, MakeNew and RestoreBackup each raise mListSerial when the document takes another
    // list.
    ++mListSerial;
    mDiskStamp = stamp;
    // The text is replaced only when it differs; it is marked unmodified in both cases.
    if (text != mText.Text()) mText.ReplaceAll(text);
    mText.SetModified(false);
    return true;
}

bool TListDocument::AddList(const std::string& path, int32_t encoding, std::string* note)
{
    std::string text;
    // Reads without replacing, so the document's file, format and origin stay those of the list
    // already open.
    if (!Read(path, encoding, false, note, &text)) return false;
    // The inserted file's byte-order mark opens no line of the list, as for a merge.
    mText.InsertAtCaret(std::string(after_byte_order_mark(text)));
    return true;
}

bool TListDocument::MergeList(const std::string& path, int32_t encoding, std::string* note)
{
    std::string text;
    if (!Read(path, encoding, false, note, &text)) return false;
    // merged_tail is given both texts and returns what is appended to the end of the current one.
    mText.Append(merged_tail(mText.Text(), text));
    return true;
}

void TListDocument::MakeNew()
{
    // A stamp with no path makes ChangedOnDisk false, and an empty origin makes SaveNeedsPanel
    // true.
    ++mListSerial;
    mDiskStamp = TDiskStamp();
    mText.ReplaceAll(std::string());
    SetFile(std::string());
    mText.SetModified(false);
    mSaveFormat = TListSaveFormat();
    mOrigin = TListOrigin();
    mBinarySaved = false;
}

bool TListDocument::RestoreBackup(const std::string& backupPath, std::string* note)
{
    // The restored list starts with no file, no origin, a default format and no conversion, marked
    // as restored; the backup may fill these back in below.
    ++mListSerial;
    mDiskStamp = TDiskStamp();
    mFilePath.clear();
    mAutoBackuped = true;
    mOrigin = TListOrigin();
    mSaveFormat = TListSaveFormat();
    mLoadedConversion = 0;
    mBinarySaved = false;
    std::string bytes;
    // A backup file that cannot be read is opened as a list file through AddList instead, with
    // that call's own note and result.
    if (platform::read_file(backupPath, SIZE_MAX, &bytes) != platform::kOk) return AddList(backupPath, 2, note);
    TBackupState state;
    if (!read_backup(bytes, &state)) {
        // Still the editor's own text, never a list file: its codes stay whole and the
        // state is no part of it. Without the lines it was read from, Save asks where
        // to save, and over a file that is there only after a question.
        state = read_damaged_backup(bytes);
        mFilePath = state.FilePath;
        mSaveFormat = state.Format;
        mLoadedConversion = state.Conversion;
        // Only the path is stamped: with Exists false, a file found there at Save makes
        // ChangedOnDisk true, so Save asks before it overwrites.
        if (!mFilePath.empty()) mDiskStamp.Path = mFilePath;
        // An origin is rebuilt from the text itself in the saved format; a text that does not read
        // back the same leaves it empty.
        mOrigin = origin_of_text(state.Text, mSaveFormat);
        mText.InsertAtCaret(state.Text);
        if (note != nullptr) *note = platform::get_string("@Note_Backup_Damaged@");
        return true;
    }
    mFilePath = state.FilePath;
    mSaveFormat = state.Format;
    mLoadedConversion = state.Conversion;
    // The lines read are rebuilt only when the backup holds some; the encoder is given the learnt
    // lines before the origin is built with it.
    if (!state.Origin.Lines.empty()) {
        TListLineEncoder encoder(state.OriginEncoding);
        for (const std::string& line : state.Learnt) encoder.LearnFrom(line, state.ConvertPc98);
        mOrigin = TListOrigin::FromLines(state.Origin, state.OriginEncoding, state.ConvertPc98, &encoder);
    }
    // A backup with a file brings back the stamp taken for it, so ChangedOnDisk compares the file
    // with what it held when the backup was written.
    if (!mFilePath.empty()) {
        mDiskStamp.Path = mFilePath;
        mDiskStamp.Exists = state.FileExisted;
        mDiskStamp.Size = state.FileSize;
        mDiskStamp.Hash = state.FileHash;
    }
    mText.InsertAtCaret(state.Text);
    if (note != nullptr) {
        const int64_t codes = count_list_codes(state.Text);
        *note = codes > 0 ? stand_ins_note(codes) : std::string();
    }
    return true;
}

bool TListDocument::SaveNeedsPanel() const
{
    // Save writes straight to the file only with a path and an origin read in the encoding it is
    // saved in; a new list, a text that did not read back in origin_of_text, or a changed encoding
    // goes through the panel.
    return mFilePath.empty() || mOrigin.Empty() || mOrigin.Encoding() != mSaveFormat.Encoding;
}

std::string TListDocument::SavedAsText() const
{
    // The origin's line end is named only when its lines are in the save encoding; otherwise the
    // encoding's usual one is.
    const bool ownLines = !mOrigin.Empty() && mOrigin.Encoding() == mSaveFormat.Encoding;
    const std::string lineEnd = ownLines ? mOrigin.LineEnd() : usual_line_end(mSaveFormat.Encoding);
    const int64_t codes = count_list_codes(mText.Text());
    // A format whose Pc98() is false, with line feed ends, no end mark and no kept codes, shows
    // nothing; any one of these differing makes the title text.
    if (!mSaveFormat.Pc98() && lineEnd == "\n" && !mSaveFormat.EndMark && codes == 0) return std::string();
    // A binary-saved list's file holds no text: the title says what it is, and how
    // Save (through the save panel) writes it.
    std::string text = mBinarySaved ? platform::get_string("@Title_Binary_Saved@") + " " : std::string();
    text += list_save_encoding_name(mSaveFormat.Encoding);
    text += std::string(", ") + line_end_name(lineEnd);
    if (mSaveFormat.EndMark) text += ", ^Z";
    if (codes == 1) text += ", " + platform::get_string("@Title_Stand_Ins_One@");
    // With an end mark and three codes, for example, ", ^Z" and the plural note follow the
    // encoding and line end names.
    if (codes > 1) text += ", " + with_placeholder("@Title_Stand_Ins %Num%@", "%Num%", std::to_string(codes));
    return text;
}

std::string TListDocument::ShownText(const std::string& text) const
{
    // A text with neither of the two bytes searched for comes back as it is, with no codec built;
    // any other goes through ListCodec's ShownText.
    if (text.find_first_of("\xF3\xF4") == std::string::npos) return text;
    return ListCodec().ShownText(text);
}

TListCodec TListDocument::ListCodec() const
{
    // The origin's codec when there is one, so codes show as the file read them; else a codec for
    // the save encoding alone.
    if (!mOrigin.Empty()) return mOrigin.Codec();
    return TListCodec(TListLineEncoder(mSaveFormat.Encoding), false);
}

std::string TListDocument::CodeNote(uint32_t code) const
{
    const TListCodec codec = ListCodec();
    const bool own = codec.ShowsOwnCharacter(code);
    const std::string shown = codec.ShownForm(code);
    const char* key = own ? "@Code_Note_Own %Code% %Char%@" : "@Code_Note %Code% %Char%@";
    // An empty shown form wins over "own": the note then says a run leaves the code out.
    if (shown.empty()) key = "@Code_Note_Left_Out %Code%@";
    const std::string note = with_placeholder(key, "%Code%", list_code_name(code));
    // %Char% is replaced in every case, and in the left-out text it matches nothing.
    return platform::replace_placeholder(note, "%Char%", shown);
}

void TListDocument::ShowCannotEncode(const TListSaveFormat& format, const TListComposed& composed)
{
    register_texts();
    char code[16];
    // The code point as U+ and at least four hex digits: 0x1A gives U+001A.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(composed.CodePoint));
    // NUL and Control-Z pasted into a line: a list reader takes their bytes for codes.
    const bool readAsCode = composed.CodePoint == 0 || composed.CodePoint == 0x1A;
    std::string alert =
        platform::get_string(readAsCode ? "@Err_Control_In_List %Line% %Char% %Code% %LineText%@"
                                        : "@Err_Cannot_Encode_List %Encoding% %Line% %Char% %Code% %LineText%@");
    alert = platform::replace_placeholder(alert, "%Encoding%", list_save_encoding_name(format.Encoding));
    alert = platform::replace_placeholder(alert, "%Line%", line_name(composed.Line, composed.LineText));
    const std::string control = control_character_name(composed.CodePoint);
    // A control character is named rather than put in the alert as itself.
    alert = platform::replace_placeholder(alert, "%Char%", control.empty() ? composed.Character : control);
    alert = platform::replace_placeholder(alert, "%Code%", code);
    // The quoted line shows kept codes as the codec shows them and control characters by name,
    // then is cut at 80 characters.
    alert = platform::replace_placeholder(alert, "%LineText%",
                                          quoted_line(with_control_names(ShownText(composed.LineText))));
    mAsker.ShowError(alert);
}

bool TListDocument::AskPlaceStandIns(const TListSaveFormat& format, const TListComposed& composed)
{
    register_texts();
    TListQuestion question;
    question.Text = platform::get_string("@Ask_Save_Stand_Ins %Encoding% %Line% %Char% %Code% %LineText% %Count%@");
    // The count reads "one code" or "N codes", from composed.StandIns.
    const std::string count =
        composed.StandIns > 1 ? with_placeholder("@Stand_In_Codes %Num%@", "%Num%", std::to_string(composed.StandIns))
                              : platform::get_string("@Stand_In_Codes_One@");
    question.Text =
        platform::replace_placeholder(question.Text, "%Encoding%", list_save_encoding_name(format.Encoding));
    question.Text = platform::replace_placeholder(question.Text, "%Count%", count);
    question.Text = platform::replace_placeholder(question.Text, "%Line%", line_name(composed.Line, composed.LineText));
    question.Text = platform::replace_placeholder(question.Text, "%Char%", composed.Character);
    question.Text = platform::replace_placeholder(question.Text, "%Code%", list_code_name(composed.Code));
    // The line as it would be written, each mark where its code stood.
    question.Text = platform::replace_placeholder(question.Text, "%LineText%",
                                                  quoted_line(with_control_names(ShownText(composed.LineWritten))));
    question.Buttons = {{platform::get_string("Cancel"), 0}, {platform::get_string("Save Anyway"), 'A'}};
    question.EscapeIndex = 0;
    // Return keeps the codes: only a deliberate choice writes them as placeholders.
    question.DefaultIndex = 0;
    question.Warning = true;
    // Only index 1, Save Anyway, lets WriteList compose again.
    return mAsker.Ask(question) == 1;
}

bool TListDocument::WriteList(const std::string& path, const TListSaveFormat& format, bool inPlace, bool* saveAsInstead)
{
    register_texts();
    const std::string text = mText.Text();
    TSaveWorkSign work(mAsker, text, path);
    // The first compose does not replace kept codes; a StandIn outcome asks, and only a yes
    // composes again with the last argument true.
    TListComposed composed = compose_list(text, mOrigin, format, false);
    if (composed.Outcome == TComposeOutcome::StandIn) {
        // The sign is hidden while the question shows and shown again for the second compose.
        work.End();
        if (!AskPlaceStandIns(format, composed)) return false;
        work.Show();
        composed = compose_list(text, mOrigin, format, true);
    }
    // Any outcome but Composed ends the sign before the alert or question that follows.
    if (composed.Outcome != TComposeOutcome::Composed) work.End();
    switch (composed.Outcome) {
    case TComposeOutcome::Composed: break;
    // A StandIn from the second compose is reported as a code the encoding cannot hold.
    case TComposeOutcome::StandIn:
    case TComposeOutcome::CannotEncode: ShowCannotEncode(format, composed); return false;
    case TComposeOutcome::WouldChange: {
        // Only a save over the list's own file, from a caller that can switch to Save As, asks;
        // any other WouldChange only reports.
        if (inPlace && saveAsInstead) {
            TListQuestion question;
            question.Text = platform::get_string("@Ask_Save_Would_Change %FileName% %Line% %LineText%@");
            question.Text = platform::replace_placeholder(question.Text, "%FileName%", file_name_of(path));
            question.Text =
                platform::replace_placeholder(question.Text, "%Line%", line_name(composed.Line, composed.LineText));
            question.Text = platform::replace_placeholder(
                question.Text, "%LineText%", quoted_line(with_control_names(ShownText(composed.LineText))));
            question.Buttons = {{platform::get_string("Cancel"), 0}, {platform::get_string("Save As"), 'A'}};
            question.EscapeIndex = 0;
            question.DefaultIndex = 0;
            question.Warning = true;
            // Either answer stops this write; Save As only sets the flag for the caller to act on.
            if (mAsker.Ask(question) == 1) *saveAsInstead = true;
            return false;
        }
        std::string alert =
            with_placeholder("@Err_Save_Would_Change %FileName% %Line% %LineText%@", "%FileName%", file_name_of(path));
        alert = platform::replace_placeholder(alert, "%Line%", line_name(composed.Line, composed.LineText));
        mAsker.ShowError(platform::replace_placeholder(alert, "%LineText%",
                                                       quoted_line(with_control_names(ShownText(composed.LineText)))));
        return false;
    }
    }
    const TListSaveResult saved = save_list_file(path, composed.Bytes);
    work.End();
    // On failure the alert names the path save_list_file reports as written, else the path asked
    // for, and the document's state is left as it was.
    if (!saved.Saved) {
        mAsker.ShowError(with_placeholder("@Err_Cannot_Save_List %FullPathName%@", "%FullPathName%",
                                          saved.WrittenPath.empty() ? path : saved.WrittenPath));
        return false;
    }
    // The stand-ins the user agreed to write as placeholders are placeholders now.
    if (composed.Text != text) mText.ReplaceAll(composed.Text);
    // From here the document is the file just written: its format, the origin composed with the
    // text, no conversion, no binary-saved flag and a fresh stamp.
    mText.SetModified(false);
    mLoadedConversion = 0;
    mSaveFormat = format;
    mOrigin = std::move(composed.Origin);
    mBinarySaved = false;
    mDiskStamp = StampOf(path);
    return true;
}

TListDocument::TDiskStamp TListDocument::StampOf(const std::string& path)
{
    TDiskStamp stamp;
    stamp.Path = path;
    std::string bytes;
    // Reads the whole file to hash it; a file that cannot be read stamps Exists false. A change
    // that keeps both size and std::hash value goes unseen.
    stamp.Exists = platform::read_file(path, SIZE_MAX, &bytes) == platform::kOk;
    stamp.Size = bytes.size();
    stamp.Hash = std::hash<std::string>{}(bytes);
    return stamp;
}

bool TListDocument::ChangedOnDisk() const
{
    // No stamp, or a stamp for another path than the document's file, finds no change.
    if (mDiskStamp.Path.empty() || mDiskStamp.Path != mFilePath) return false;
    const TDiskStamp now = StampOf(mFilePath);
    // A file that is gone loses nothing when it is written again.
    if (!now.Exists) return false;
    // A file that is there now but was missing when stamped counts as changed, as does any
    // difference in size or hash.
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
    // Index 2, Overwrite, lets Save write; 1, Save As, sets the flag; 0, Cancel or Escape, stops.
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
    // Cleared first, so every return that asks nothing leaves it false.
    if (saveAsInstead) *saveAsInstead = false;
    // A list with no file has nothing to save over: false, with no question.
    if (mFilePath.empty()) return false;
    if (ChangedOnDisk() && !AskOverwriteChanged(saveAsInstead)) return false;
    // inPlace is true: a line that would read back differently asks whether to switch to Save As.
    if (!WriteList(mFilePath, mSaveFormat, true, saveAsInstead)) return false;
    // A restored list saved over its file is that file's list again.
    mAutoBackuped = false;
    return true;
}

std::string TListDocument::SaveAsPath(const std::string& folder, const std::string& name)
{
    return add_ext((fs::path(folder) / name).string(), "bas");
}

bool TListDocument::SaveAs(const std::string& path, const TListSaveFormat& format, bool* replaceDeclined)
{
    if (replaceDeclined) *replaceDeclined = false;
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
        // Return keeps the file: only a deliberate choice replaces it.
        question.DefaultIndex = 0;
        question.Warning = true;
        // Anything but Replace, index 1, stops and tells the caller through replaceDeclined.
        if (mAsker.Ask(question) != 1) {
            if (replaceDeclined) *replaceDeclined = true;
            return false;
        }
    }
    // Over the file the list was read from, an edit may not lose what it held.
    const bool ownFile = !mFilePath.empty() && fs::equivalent(path, mFilePath, ec);
    // No saveAsInstead is passed, so a WouldChange outcome only reports.
    if (!WriteList(path, format, ownFile)) return false;
    SetFile(path);
    return true;
}

bool TListDocument::WriteBackup(const std::string& backupPath)
{
    TBackupState state;
    state.Text = mText.Text();
    state.FilePath = mFilePath;
    // The disk stamp is stored only when it belongs to the file named, so a restore compares with
    // what that file held.
    if (!mFilePath.empty() && mDiskStamp.Path == mFilePath) {
        state.FileExisted = mDiskStamp.Exists;
        state.FileSize = mDiskStamp.Size;
        state.FileHash = mDiskStamp.Hash;
    }
    state.Format = mSaveFormat;
    state.Conversion = mLoadedConversion;
    // The lines read go in with their ends, the end mark, encoding, conversion flag and the
    // encoder's learnt lines: what RestoreBackup rebuilds the origin from.
    if (!mOrigin.Empty()) {
        for (const TOriginLine& line : mOrigin.Lines()) state.Origin.Lines.push_back({line.Content, line.End});
        state.Origin.EndMark = mOrigin.EndMark();
        state.OriginEncoding = mOrigin.Encoding();
        state.ConvertPc98 = mOrigin.ConvertPc98();
        state.Learnt = mOrigin.Encoder().Learnt();
    }
    std::string bytes = write_backup(state);
    std::error_code ec;
    // The same bytes to the same path that still exists are not written again; path and bytes are
    // remembered only after a successful write.
    if (backupPath == mBackupPath && bytes == mBackupText && fs::exists(backupPath, ec)) return true;
    if (!save_list_file(backupPath, bytes).Saved) return false;
    mBackupPath = backupPath;
    mBackupText = std::move(bytes);
    return true;
}

TAskSaveAnswer TListDocument::AskSave(bool fromRun)
{
    // An unmodified text goes on with no question.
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
    // Return keeps the list and the file as they are.
    question.DefaultIndex = 0;
    question.Unbidden = fromRun;
    return question;
}

TAskSaveAnswer save_answer_of(int32_t index)
{
    // Maps SaveQuestion's button indices: 0 Cancel, 1 No (go on without saving), 2 Yes (save
    // first); any other index cancels.
    switch (index) {
    case 1: return TAskSaveAnswer::GoOn;
    case 2: return TAskSaveAnswer::SaveFirst;
    default: return TAskSaveAnswer::Cancel;
    }
}

platform::Message make_save_request(const platform::Message& pending, const platform::Handler* target)
{
    // The request has the four-character code _sav; add_next_msg attaches the pending message and
    // its target to it.
    platform::Message request(platform::fourcc("_sav"));
    add_next_msg(&request, pending, target);
    return request;
}
