/*
 * Turns text keys into display texts from one shared catalogue that starts out holding the English
 * texts. Lookups take the catalogue's mutex shared, so they can run at the same time;
 * add_catalogue_texts takes it exclusively. A key with no entry comes back as itself. A
 * process-wide flag can make get_string skip the catalogue and return every key unchanged.
 * replace_placeholder fills in the "%Name%" parts that some texts carry.
 */
#include "platform/Locale.h"

#include <atomic>
#include <map>
#include <mutex>
#include <shared_mutex>

namespace platform {

namespace {

// Keys with a text of their own in English. A key that is its own English text
// ("Creating windows") needs no entry; nor does a "$...$" key, whose caller supplies
// the default when the catalogue has none.
const CatalogueText kEnglishTexts[] = {
    // Compile errors
    {"@Compile_Err_Syntax_Err@", "Syntax error"},
    {"@Compile_Err_Direct_Statement@", "Line without a valid line number"},
    {"@Compile_Err_After_Line %Num%@", "(after %Num%)"},
    {"@Compile_Err_Assign_Unlvalue@", "Cannot assign to this"},
    {"@Compile_Err_Cannot_Hat_String@", "A string cannot be raised to a power"},
    {"@Compile_Err_Cannot_Logic_String@", "A string cannot be used in a logical operation"},
    {"@Compile_Err_Cannot_Mul_Div_String@", "A string cannot be multiplied or divided"},
    {"@Compile_Err_Cannot_Nega_String@", "A string cannot be negated"},
    {"@Compile_Err_Cannot_Sub_String@", "A string cannot be subtracted"},
    {"@Compile_Err_For_Without_Next@", "FOR without NEXT"},
    {"@Compile_Err_For_Without_To@", "FOR without TO"},
    {"@Compile_Err_If_Without_Then@", "IF without THEN or GOTO"},
    {"@Compile_Err_Ill_Def_Var_Type@", "Illegal variable type definition"},
    {"@Compile_Err_Ill_Func_Call@", "Illegal function call"},
    {"@Compile_Err_List_Too_Large@", "Out of memory: the list is too large to compile"},
    {"@Compile_Err_Missing_Operand@", "Missing operand"},
    {"@Compile_Err_Nesting_Too_Deep@", "Nesting too deep"},
    {"@Compile_Err_Next_Without_For@", "NEXT without FOR"},
    {"@Compile_Err_No_Comma@", "\",\" expected"},
    {"@Compile_Err_No_Equal@", "\"=\" expected"},
    {"@Compile_Err_No_LPar@", "\"(\" expected"},
    {"@Compile_Err_No_Minus@", "\"-\" expected"},
    {"@Compile_Err_No_RPar@", "\")\" expected"},
    {"@Compile_Err_No_Semi_Colon@", "\";\" expected"},
    {"@Compile_Err_Too_Many_Operand@", "Too many operands"},
    {"@Compile_Err_Type_Mismatch_Arg@", "Type mismatch in argument"},
    {"@Compile_Err_Type_Mismatch_Assign@", "Type mismatch in assignment"},
    {"@Compile_Err_Type_Mismatch_Calc@", "Type mismatch in expression"},
    {"@Compile_Err_Unknown_Symbol %Symbol%@", "Unknown character \"%Symbol%\""},
    {"@Compile_Err_Old_Listings_Only %What%@",
     "Syntax error: %What% needs the old-listings setting (Run > Old Listings)"},
    {"@Compile_Err_Wend_Without_While@", "WEND without WHILE"},
    {"@Compile_Err_While_Without_Wend@", "WHILE without WEND"},
    // Run-time errors
    {"@Runtime_Err_Bad_Dimension@", "Wrong number of subscripts"},
    {"@Runtime_Err_Bad_Drive_Number@", "Bad drive number"},
    {"@Runtime_Err_Bad_File_Number@", "Bad file number"},
    {"@Runtime_Err_Bad_MML@", "Illegal music string"},
    {"@Runtime_Err_Cannot_Open_File@", "Cannot open file"},
    {"@Runtime_Err_Disk_Offline@", "Disk offline"},
    {"@Runtime_Err_Div_By_Zero@", "Division by zero"},
    {"@Runtime_Err_File_Already_Open@", "File already open"},
    {"@Runtime_Err_File_Not_Found@", "File not found"},
    {"@Runtime_Err_File_Not_Open@", "File not open"},
    {"@Runtime_Err_Ill_Func_Call@", "Illegal function call"},
    {"@Runtime_Err_Input_Past_End@", "Input past end"},
    {"@Runtime_Err_Out_Of_Data@", "Out of DATA"},
    {"@Runtime_Err_PutAt_Before_GetAt@", "PUT@ before GET@"},
    {"@Runtime_Err_Return_Without_Gosub@", "RETURN without GOSUB"},
    {"@Runtime_Err_Stop_Break@", "Break"},
    {"@Runtime_Err_Subscript_Out_Of_Range@", "Subscript out of range"},
    {"@Runtime_Err_Type_Mismatch@", "Type mismatch"},
    {"@Runtime_Err_Undefined_Label@", "Undefined label"},
    {"@Runtime_Err_Undefined_Line_Number@", "Undefined line number"},
    {"@Runtime_Err_Undefined_User_Func@", "Undefined user function"},
    // Raised by ERROR n and the old-listings setting's statements
    {"@Runtime_Err_Bad_File_Name@", "Bad file name"},
    {"@Runtime_Err_Bad_Record_Number@", "Bad record number"},
    {"@Runtime_Err_Disk_Full@", "Disk full"},
    {"@Runtime_Err_Duplicate_Definition@", "Duplicate Definition"},
    {"@Runtime_Err_Field_Overflow@", "FIELD overflow"},
    {"@Runtime_Err_File_Already_Exists@", "File already exists"},
    {"@Runtime_Err_For_Without_Next@", "FOR without NEXT"},
    {"@Runtime_Err_Missing_Operand@", "Missing operand"},
    {"@Runtime_Err_Next_Without_For@", "NEXT without FOR"},
    {"@Runtime_Err_No_Resume@", "No RESUME"},
    {"@Runtime_Err_Overflow@", "Overflow"},
    {"@Runtime_Err_Resume_Without_Error@", "RESUME without error"},
    {"@Runtime_Err_Syntax_Error@", "Syntax error"},
    {"@Runtime_Err_Unprintable@", "Unprintable error"},
    {"@Runtime_Err_Wend_Without_While@", "WEND without WHILE"},
    {"@Runtime_Err_While_Without_Wend@", "WHILE without WEND"},
    // Application
    {"@Ask_Auto_Open %AppName%@", "%AppName% was not closed normally last time. Open the automatically saved list?"},
    {"@Warning_Invalid_Auto_Save@",
     "If you answer No, it is not lost: it is kept in %FolderName% under a name with \"declined\" and the date "
     "and time."},
    {"@Ask_Del_All_MRULs@", "Delete every entry of this list?"},
    {"@Err_Bad_Bin_Save@", "This binary-saved list cannot be read."},
    {"@Err_Cannot_Create_Pref_Win@", "The shared preferences window cannot be created."},
    {"@Hint_Excutable_Maybe_Broken@", "The program's files may be damaged."},
    {"@Err_Line_Not_Input@", "Enter a line number."},
    {"@Err_Specified_Line_Not_Found@", "There is no line %Num% in the list."},
};

// The map holds string_views, not strings, so the texts handed to it must stay alive as long as
// the catalogue. std::less<> lets find take a string_view directly.
struct Catalogue {
    std::shared_mutex mutex;
    std::map<std::string_view, std::string_view, std::less<>> texts;

    Catalogue()
    {
        // operator[] overwrites, so for a duplicate key the later entry wins.
        for (const CatalogueText& t : kEnglishTexts) texts[t.key] = t.text;
    }
};

// A function-local static is built on the first call, and C++ guarantees it is built only once
// even when threads race to call this.
Catalogue& catalogue()
{
    static Catalogue instance;
    return instance;
}

// Relaxed ordering is enough because only the flag's own value matters; no other data is published
// through it.
std::atomic<bool> gKeyIdentity{false};

}  // namespace

std::string get_string(std::string_view key)
{
    // With the flag on, the catalogue and its lock are never touched.
    if (gKeyIdentity.load(std::memory_order_relaxed)) return std::string(key);
    Catalogue& c = catalogue();
    // The shared lock stops add_catalogue_texts from changing the map while the result is copied
    // out.
    std::shared_lock lock(c.mutex);
    auto it = c.texts.find(key);
    // A missing key is returned as it stands, so a key such as "Creating windows" shows as its own
    // text.
    return std::string(it == c.texts.end() ? key : it->second);
}

std::string replace_placeholder(std::string text, std::string_view placeholder, std::string_view value)
{
    // An empty placeholder would be found again at the same position every time, so the loop would
    // never end.
    if (placeholder.empty()) return text;
    std::string result;
    size_t from = 0;
    // The search restarts after each match, so a value that contains the placeholder is not
    // replaced again. For example, "(after %Num%)" with "%Num%" set to "120" finds it at 7,
    // appends "(after 120", moves to 12 and adds ")".
    for (size_t at; (at = text.find(placeholder, from)) != std::string::npos; from = at + placeholder.size()) {
        result.append(text, from, at - from);
        result.append(value);
    }
    // Appends the rest after the last match, or the whole text when nothing matched.
    result.append(text, from, std::string::npos);
    return result;
}

void use_key_identity_catalogue(bool on)
{
    // Only get_string calls that start after this store see the new setting; no lock is taken.
    gKeyIdentity.store(on, std::memory_order_relaxed);
}

void add_catalogue_texts(const CatalogueText* texts, size_t count)
{
    Catalogue& c = catalogue();
    // The exclusive lock keeps readers out while entries are added; a key already present,
    // including an English one, is replaced.
    std::unique_lock lock(c.mutex);
    for (size_t i = 0; i < count; ++i) c.texts[texts[i].key] = texts[i].text;
}

}  // namespace platform
