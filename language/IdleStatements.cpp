/*
 * Holds the table of statements and functions that the note says do nothing here, keyed by form
 * and instruction code, and builds that note from a program's uses. Find picks a row by its form
 * and code together. idle_note names each use with its line and, when the old-listings setting is
 * off, adds which of the used rows that setting would make work. The table is a vector built once
 * at start-up and handed out by reference, so pointers to its rows stay valid for the run.
 */
#include "language/IdleStatements.h"

#include "foundation/StringUtils.h"

namespace {

using F = TIdleForm;

// The last column: the old-listings setting makes the statement work (error trapping
// here; the file and printer statements with the random-access and printer rooms).
// clang-format off
const std::vector<TIdleRow> ROWS = {
    //  form          code        name              works with the setting
    {F::OnEvent,   vcError,    "ON ERROR GOTO",  true},
    {F::Statement, vcResume,   "RESUME",         true},
    {F::Statement, vcError,    "ERROR",          true},
    {F::Function,  vcErr,      "ERR",            true},
    {F::Function,  vcErl,      "ERL",            true},
    {F::Statement, vcKill,     "KILL",           true},
    {F::Statement, vcName,     "NAME",           true},
    {F::Function,  vcLof,      "LOF",            true},
    {F::Function,  vcLoc,      "LOC",            true},
    {F::Statement, vcField,    "FIELD",          true},
    {F::Statement, vcLset,     "LSET",           true},
    {F::Statement, vcRset,     "RSET",           true},
    {F::Statement, vcGet,      "GET #",          true},
    {F::Statement, vcPut,      "PUT #",          true},
    {F::Function,  vcMkiDl,    "MKI$",           true},
    {F::Function,  vcMksDl,    "MKS$",           true},
    {F::Function,  vcMkdDl,    "MKD$",           true},
    {F::Function,  vcCvi,      "CVI",            true},
    {F::Function,  vcCvs,      "CVS",            true},
    {F::Function,  vcCvd,      "CVD",            true},
    {F::Statement, vcLprint,   "LPRINT",         true},
    {F::Statement, vcLlist,    "LLIST",          true},
    {F::Function,  vcLpos,     "LPOS",           true},
    {F::Statement, vcCommon,   "COMMON",         true},
    {F::Statement, vcChain,    "CHAIN ... ALL",  true},
    {F::Statement, vcAuto,     "AUTO",           false},
    {F::Statement, vcBsave,    "BSAVE",          false},
    {F::Statement, vcBload,    "BLOAD",          false},
    {F::Statement, vcCopy,     "COPY",           false},
    {F::Statement, vcCont,     "CONT",           false},
    {F::Statement, vcClear,    "CLEAR",          false},
    {F::Statement, vcCom,      "COM",            false},
    {F::OnEvent,   vcCom,      "ON COM",         false},
    {F::Statement, vcDelete,   "DELETE",         false},
    {F::Statement, vcDskoDl,   "DSKO$",          false},
    {F::Statement, vcDraw,     "DRAW",           false},
    {F::Statement, vcErase,    "ERASE",          true},
    {F::Statement, vcEdit,     "EDIT",           false},
    {F::Statement, vcLoad,     "LOAD",           false},
    {F::Statement, vcLfiles,   "LFILES",         false},
    {F::Statement, vcMerge,    "MERGE",          false},
    {F::Statement, vcNew,      "NEW",            false},
    {F::Statement, vcOut,      "OUT",            false},
    {F::Statement, vcPoke,     "POKE",           false},
    {F::Statement, vcRenum,    "RENUM",          false},
    {F::Statement, vcSave,     "SAVE",           false},
    {F::Statement, vcTron,     "TRON",           false},
    {F::Statement, vcTroff,    "TROFF",          false},
    {F::Statement, vcTerm,     "TERM",           false},
    {F::Statement, vcWait,     "WAIT",           false},
    {F::Statement, vcList,     "LIST",           false},
    {F::Statement, vcSet,      "SET",            false},
    {F::Statement, vcCmd,      "CMD",            false},
    {F::Statement, vcKpload,   "KPLOAD",         false},
    {F::Statement, vcVoice,    "VOICE",          false},
    {F::Statement, vcPen,      "PEN",            false},
    {F::OnEvent,   vcPen,      "ON PEN",         false},
    {F::Statement, vcView,     "VIEW",           true},
    {F::Statement, vcWindow,   "WINDOW",         true},
    {F::Statement, vcUsr,      "DEF USR",        false},
    {F::Statement, vcDefSeg,   "DEF SEG",        false},
    {F::Function,  vcAttrDl,   "ATTR$",          false},
    {F::Function,  vcDskf,     "DSKF",           false},
    {F::Function,  vcDskiDl,   "DSKI$",          false},
    {F::Function,  vcFpos,     "FPOS",           false},
    {F::Function,  vcFre,      "FRE",            false},
    {F::Function,  vcKtype,    "KTYPE",          false},
    {F::Function,  vcMap,      "MAP",            false},
    {F::Function,  vcPeek,     "PEEK",           false},
    {F::Function,  vcPen,      "PEN",            false},
    {F::Function,  vcStatus,   "STATUS",         false},
    {F::Function,  vcUsr,      "USR",            false},
    {F::Function,  vcVarptr,   "VARPTR",         false},
    {F::Function,  vcView,     "VIEW",           false},
    {F::Function,  vcWindow,   "WINDOW",         false},
};
// clang-format on

}  // namespace

namespace idle_statements {

// Hands out the table itself, in the order its rows are written, so callers may keep pointers to
// its rows.
const std::vector<TIdleRow>& Rows()
{
    return ROWS;
}

// Both keys are needed because one code can stand for several rows: vcPen is the PEN statement, ON
// PEN and the PEN function, and vcView is a VIEW statement the setting makes work but a VIEW
// function it does not.
const TIdleRow* Find(TIdleForm form, TVMCodeCmd code)
{
    // A plain scan of the rows returns the first row matching both keys, and nullptr when no row
    // matches.
    for (const TIdleRow& row : ROWS) {
        if (row.Form == form && row.Code == code) return &row;
    }
    return nullptr;
}

}  // namespace idle_statements

std::string idle_note(const std::vector<TIdleUse>& uses, bool oldListings)
{
    // No uses give an empty string, as the other notes do when they have nothing to say.
    if (uses.empty()) return std::string();
    std::vector<std::string> named;
    std::vector<std::string> wouldWork;
    for (const TIdleUse& use : uses) {
        named.push_back(use.Line.empty() ? std::string(use.Row->Name)
                                         : std::string(use.Row->Name) + " (line " + use.Line + ")");
        // Only with the setting off is there anything to suggest; with it on, wouldWork stays
        // empty and the note gets no second clause.
        if (!oldListings && use.Row->WorksWithOldListings) wouldWork.push_back(use.Row->Name);
    }
    std::string note = joined_with_and(named) + (named.size() == 1 ? " does" : " do") + " nothing here";
    // With the setting off and uses of ERR and POKE, this adds ; the old-listings setting makes
    // ERR work, since POKE's row is marked false.
    if (!wouldWork.empty()) note += "; the old-listings setting makes " + joined_with_and(wouldWork) + " work";
    return note;
}
