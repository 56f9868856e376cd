#pragma once
// TCompiler: turns the text of a whole program list into intermediate code in a
// TMidCode. One object compiles one text. Every generator, of the front end and
// of the statements, is a member and shares the members below.
//
// Token passing: a generator takes its first token as a const reference, reads
// on with Token() and returns by value the first token that it did not consume.
// Every compile error is a TException thrown where it is found and caught only
// in Compile, which shows it through the alert sink and returns false.

#include "foundation/Exception.h"
#include "foundation/MemoryLimit.h"
#include "language/CompileErrorKeys.h"
#include "language/CompilerGeneratorRows.h"
#include "language/DispatchTable.h"
#include "language/FailedLines.h"
#include "language/IdleStatements.h"
#include "language/JoinedKeywords.h"
#include "language/Token.h"
#include "language/TwoWayReadings.h"
#include "language/VMCode.h"
#include "language/VMCodeCmd.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TAlertSink;
class TMidCode;
class TVarInfo;
struct TUserFuncInfo;

class TCompiler {
public:
    // A statement generator: keyword token in, first token after the statement out.
    using TProcGenerator = TToken (TCompiler::*)(const TToken&);
    // A function generator: keyword token in, the call's value type stored through
    // the pointer, first token after the call out.
    using TFuncGenerator = TToken (TCompiler::*)(const TToken&, TTokenKind*);
    // How a generator describes its operands: pairs of expected kind and "optional".
    using TOperandSpec = std::vector<std::pair<TTokenKind, bool>>;

    // The compatibility modes that Compile reports.
    static constexpr int32_t COMPAT_DISK_BASIC = 2;
    static constexpr int32_t COMPAT_DOS_BASIC = 3;

    // A variable reference opens with this marker (vcBPushSpecial with this kind),
    // a value of its own on the machine's value stack, so that no subscript value
    // (-1 included) can be taken for the start of the reference.
    static constexpr TTokenKind VAR_REF_MARKER = tkVar;

    // How deep expressions, skipped groups and blocks may nest before the compile
    // stops with an error instead of exhausting the stack.
    static constexpr int32_t MAX_NEST_DEPTH = 200;

    // What a compiled list may hold at most by default: as much as a run may keep.
    static constexpr size_t DEFAULT_MEMORY_LIMIT = kDefaultMemoryLimit;

    // `compatModePreference` is the user's choice of compatibility mode
    // (0 Auto Detect, 2 DISK-BASIC, 3 DOS-BASIC). Compile errors are shown through
    // `alertSink` when one is given.
    explicit TCompiler(TMidCode* midCode, TAlertSink* alertSink = nullptr, int32_t compatModePreference = 0);
    ~TCompiler();
    TCompiler(const TCompiler&) = delete;
    TCompiler& operator=(const TCompiler&) = delete;

    // ---- Compile driver ---------------------------------------------------
    // Compiles the NUL-terminated text; true when the program holds at least 4
    // codes and no error occurred. Always writes the compatibility mode.
    bool Compile(const char* text, int32_t* compatMode);
    // One reading of the whole text; under the setting the names found to be names
    // may ask for another (CompilerJoinedNames.cpp).
    bool CompilePass(const char* text);
    bool CompileReadingNames(const char* text);
    // A pass, made again while it finds loops a NEXT crosses that it did not know of.
    bool CompilePassPairingLoops(const char* text);
    TToken CompileBlock(const TToken& first);
    TToken CompileLine(const TToken& first, bool afterThenElse);
    // Under the setting, an ELSE that no IF takes, just read: passes over the rest of
    // its line, as the family's ELSE does; gives the token after it.
    TToken PassOverUntakenElse();
    // One statement of a line: the token after it, and whether the line's statements
    // end there (at the line's end, an ELSE, or an IF, which compiles the rest).
    struct TStatementStep {
        TToken Next;
        bool EndsStatements = false;
    };
    TStatementStep CompileStatement(const TToken& first, bool afterThenElse);
    // The full text of the compile error that ended the last Compile, or empty.
    const std::string& LastErrorText() const { return mLastErrorText; }
    // The line the last compile error names, counted from 0 in the text compiled;
    // -1 before an error.
    int32_t LastErrorLine() const { return mLastErrorLine; }
    // What the run's own tables of a program will take, for its number of codes and of
    // those that push a text (TMidCode::TextPushes).
    using TRunTableBytes = std::function<size_t(size_t codes, size_t texts)>;
    // A list whose compiled program would hold more (TMidCode::HeldBytes, with the
    // text being compiled and the run's tables) is a compile error.
    void SetMemoryLimit(size_t bytes, TRunTableBytes runTableBytes = {})
    {
        mMemoryLimit = bytes;
        mRunTableBytes = std::move(runTableBytes);
    }
    // Asked between lines: when it answers true the compile ends, false, without an
    // error (Stopped() tells). A stop of the run (Kill, a time-out) comes this way.
    void SetStopCheck(std::function<bool()> stop) { mStopCheck = std::move(stop); }
    // Whether the last Compile ended at a stop request.
    bool Stopped() const { return mStopped; }
    // The old-listings setting: statements this dialect otherwise accepts and ignores
    // (error trapping, ERR and ERL, files, the printer) compile to what N88-BASIC (86)
    // did, and numbers are read as listings write them. Before Compile, as the compatibility mode.
    void SetOldListings(bool on) { mOldListings = on; }
    bool OldListings() const { return mOldListings; }
    // The statements and functions of the last Compile that do nothing under its
    // setting, each once, in the order of their first use.
    const std::vector<TIdleUse>& IdleUses() const { return mIdleUses; }
    // The formats of PRINT USING written as texts in the program, with the line of each
    // use, in their order (the note before the run names those the old-listings setting
    // reads differently).
    const std::vector<TUsingFormatUse>& UsingFormats() const { return mUsingFormats; }
    // Under the old-listings setting, the lines of the last Compile that did not compile
    // and raise their error when the run reaches them, in the order of the text.
    const std::vector<TFailedLine>& FailedLines() const { return mFailedLines; }
    // Without the old-listings setting, the statements of the last Compile that begin
    // with a name made of a keyword and more (GOTO40, DEFFNX), each name once.
    const std::vector<TJoinedKeywordUse>& JoinedKeywordUses() const { return mJoinedKeywordUses; }
    // The jump operands of the last Compile by where they begin in its text: the
    // targets of GOTO, GOSUB, THEN, ELSE, ON lists, event traps, RETURN, RESTORE,
    // RESUME and RUN as this compile read them (an ON ERROR GOTO or RESUME that does
    // nothing here too). A literal is a line number written in decimal digits alone.
    struct TJumpOperand {
        int64_t Length = 0;
        bool Literal = false;
        std::string Keyword;  // the word it follows: "GOTO", "THEN"
    };
    const std::map<int64_t, TJumpOperand>& JumpOperands() const { return mJumpOperands; }
    // The lines a compile goes on past (FailedLines) without the setting too: a reading
    // for Renumber, not for a run.
    void SetReadEveryLine(bool on) { mReadEveryLine = on; }
    // Under the old-listings setting, the names that begin with a keyword that the last
    // Compile read whole, each once with the line of its first use.
    const std::vector<TJoinedKeywordUse>& WholeNameUses() const { return mWholeNameUses; }
    // Under the old-listings setting: the DEFINT, DEFSNG, DEFDBL and DEFSTR statements
    // that retype a letter a line before them in the text used without a suffix, once
    // each (DefTypeNote.h).
    const std::vector<TJoinedKeywordUse>& RetypingDefs() const { return mRetypingDefs; }
    // Under the old-listings setting, the statements the last Compile read crunched that a
    // spaced reading reads otherwise (a keyword found inside a name), each with its line.
    std::vector<TJoinedKeywordUse> CrunchedReadings() const;
    // Under the old-listings setting, the crunched words the listing's names and the
    // keywords read two ways, with the reading the last Compile took (TwoWayReadings.h).
    std::vector<TTwoWayReading> TwoWayReadings() const;
    // Called as a statement begins with `name`: without the setting, notes a name that
    // begins with a keyword that begins statements, and a syntax error in the statement
    // then names the setting (CompilerErrors.cpp).
    void NoteJoinedKeyword(const TToken& name);
    // A label's name: under the setting too a keyword at its start stays in it.
    TToken LabelNameToken();
    // Whether the name at the read position begins with a keyword (after a number, 1TO3).
    bool KeywordAtReadPosition();
    // Whether two spans of the source read alike but for blanks and letter case.
    bool SameSourceText(int64_t from, int64_t to, int64_t otherFrom, int64_t otherTo) const;
    // Notes a use of the idle statement or function `code` (nothing when it has no row).
    void NoteIdle(TIdleForm form, TVMCodeCmd code);
    // DEF SEG and PEEK read the text screen's memory (CompilerScreenMemory.cpp): each
    // notes itself as idle unless its operand, compiled from `start` on, shows it reads
    // there; a program that sets the screen's segment anywhere reads it with every PEEK.
    void NoteSegment(int32_t start);
    void NotePeek(int32_t start);
    void ForgetPeeksUnderScreenSegment();
    // Notes the statement and passes over its operands; returns the token after them.
    TToken SkipIgnoredStatement(TIdleForm form, TVMCodeCmd code);
    // Numbers of old listings (CompilerOldNumbers.cpp): TokenNum under the setting, the
    // length of a number's exponent at the read position (else 0), and a constant past
    // its type's range.
    TToken TokenNumOldListings();
    // Whether only blanks stand between `position` and the start of its line.
    bool AtLineStart(int64_t position) const;
    int64_t ExponentLength() const;
    // The codes, put before a constant past its type's range, that stop the statement
    // with Overflow when it runs.
    void GenOverflowWhenRun();

    // ---- Code emission ----------------------------------------------------
    bool AddCode(TVMCodeCmd code);
    bool AddCode(TVMCodeCmd code, int32_t value);
    bool AddCode(TVMCodeCmd code, float value);
    bool AddCode(TVMCodeCmd code, double value);
    bool AddCode(TVMCodeCmd code, bool value);
    // The text is copied into the container, which owns it from then on.
    bool AddCode(TVMCodeCmd code, const std::string& text);
    bool AddCode(TVMCodeCmd code, TVarInfo* var);
    void AddStatementBegin();
    // The index that the next appended code gets.
    int32_t NextCodeIndex() const;
    // The variant of a typed operator group for a value type (tkUntyped counts as
    // integer); `base` is the group's integer code.
    static TVMCodeCmd AddOffsetToCode(TVMCodeCmd base, TTokenKind type);

    // ---- Tokenizer --------------------------------------------------------
    // Starts reading `text` from its first byte (Compile does this itself).
    void SetSource(const char* text);
    TToken Token();
    void SkipSpace();
    static bool IsMultiExprEndToken(const TToken& token);
    static bool IsExprEndToken(const TToken& token);

    // ---- Line numbers and labels ------------------------------------------
    TToken ParseLineNum(const TToken& first);
    TToken ParseLabel(const TToken& asterisk);
    TToken GenLabel(const TToken& asterisk);
    static std::string NextInternalLabel();
    void RegistInternalLabel(const std::string& label);

    // ---- Compile errors and token checks ----------------------------------
    TException CompileException(const std::string& message) const;
    // The line (from 0) of the last byte read.
    int32_t LineReadLast() const;
    // Looks the key up, builds the error and throws it.
    [[noreturn]] void RaiseCompileError(const char* key) const;
    // The error found at the word `word` of the text, which its message names (PRNT in
    // PRNT "HI", THN in IF A=1 THN 10).
    [[noreturn]] void RaiseCompileErrorAt(const char* key, const std::string& word) const;
    [[noreturn]] void RaiseUnknownSymbol(char symbol) const;
    // A syntax error that the old-listings setting would accept: the message names
    // `what` and where the setting is turned on.
    [[noreturn]] void RaiseOldListingsOnly(const char* what) const;
    // A syntax error at a statement's keyword met inside a value.
    [[noreturn]] void RaiseStatementKeywordInValue(const TToken& keyword) const;
    TToken CheckComma(const TToken& token);
    TToken CheckEqual(const TToken& token);
    TToken CheckLpar(const TToken& token);
    TToken CheckMinus(const TToken& token);
    TToken CheckRpar(const TToken& token);
    TToken CheckSemiColon(const TToken& token);
    TToken CheckNotMultiExprEnd(const TToken& token);
    TToken CheckNotLpar(const TToken& token);
    TToken CheckNotRpar(const TToken& token);

    // ---- Expressions ------------------------------------------------------
    TToken GenExpr(const TToken& first, bool statementMode, TTokenKind* type);
    // `separator` may be null; it receives 0, tkComma or tkSemiColon. `afterEntry`, when
    // given, adds the codes that follow each entry's value.
    TToken GenMultiExpr(const TToken& first, int32_t* count, TTokenKind* separator,
                        const std::function<void()>& afterEntry = {});
    TTokenKind SelectVarType(TTokenKind gathered, TTokenKind operand, bool keep) const;

    // ---- Variables and default types --------------------------------------
    TTokenKind DistinctVarType(const std::string& text) const;
    TTokenKind UserFuncType(const std::string& fnName) const;
    TVarInfo* FindVarInfo(const std::string& name);
    void GenVar(TToken* token, bool* lvalue, bool* keepType, bool statement, bool referenceWanted,
                TTokenKind* gathered);
    void GenMultiVar(TToken* token, int32_t* count);
    TToken SetDefVarType(TTokenKind type);
    void NoteRetypingDef(TTokenKind type);

    // ---- Operand lists ----------------------------------------------------
    // Compiles an operand list that `pattern` describes, from `first` up to the end
    // of the statement or an unmatched ")", checking the final pattern position
    // against [min, max]. Appends to `tokens` each operand's first token, each
    // matched punctuation or STEP token and a tkOmitted placeholder for each part
    // left out; returns the first token not consumed. With `needSeparators`, two values
    // need a separator between them (a function's arguments: MID$(A$ 2 1) is no call).
    TToken DealToken(const TToken& first, int32_t min, int32_t max, const TOperandSpec& pattern,
                     std::vector<TToken>* tokens, bool needSeparators = false);
    // Whether `kind` matches the pattern entry at *position, or a later one reached
    // by stepping over optional entries; *position ends at the match or where
    // the search gave up.
    bool CheckArg(const TOperandSpec& pattern, int32_t* position, TTokenKind kind) const;
    // A parenthesised argument list after a function keyword: appends the closing
    // ")" entry to `pattern`, reads "(" and the arguments, and leaves in `tokens`
    // only the argument tokens and placeholders; returns the token after ")".
    TToken GenFuncDealToken(const TToken& keyword, int32_t min, int32_t max, TOperandSpec* pattern,
                            std::vector<TToken>* tokens);

    // ---- Calls ------------------------------------------------------------
    // Calls the function generator of the keyword's code.
    TToken GenFunc(const TToken& keyword, TTokenKind* type);
    TToken GenFuncUserFuncCall(const TToken& name, TTokenKind* type);

    // The families of built-in function generators.
    TToken GenFuncMath(const TToken& keyword, TVMCodeCmd code, TTokenKind* type);
    TToken GenFuncOfNumber(TVMCodeCmd code, TTokenKind* argType);
    TToken GenFuncWholePart(const TToken& keyword, TVMCodeCmd code, TTokenKind* type);
    TToken GenFuncSpecifyArgAndRet(const TToken& keyword, TVMCodeCmd code, TTokenKind argType, TTokenKind retType,
                                   TTokenKind* type);
    TToken GenFuncNoArgSpecifyRet(const TToken& keyword, TVMCodeCmd code, TTokenKind retType, TTokenKind* type);
    TToken GenFuncInstrFamily(const TToken& keyword, TVMCodeCmd code, TTokenKind* type);
    TToken GenFuncMidDlFamily(const TToken& keyword, TVMCodeCmd code, TTokenKind* type);
    // An ignored function: its arguments are skipped and `value` stands for it.
    TToken GenFuncIgnored(const TToken& keyword, TTokenKind valueType, TTokenKind* type);
    TToken GenFuncOld(const TToken& keyword, TVMCodeCmd code, TTokenKind argType, TTokenKind oldType,
                      TTokenKind ignoredType, TTokenKind* type);
    // INPUT$, KLEN and MOUSE: a numeric or string first operand, an optional
    // numeric second; the code's flag tells whether the second was written.
    TToken GenFuncOptionalSecond(const TToken& keyword, TTokenKind firstKind, TVMCodeCmd code, TTokenKind retType,
                                 TTokenKind* type);
    // LEFT$, RIGHT$, KEXT$ and STRING$: two required operands.
    TToken GenFuncTwoOperands(const TToken& keyword, TTokenKind firstKind, TTokenKind secondKind, TVMCodeCmd code,
                              TTokenKind retType, TTokenKind* type);

    // Generator tables, indexed by instruction code, built once and shared by
    // every compiler. A code without a row reaches the fallback generator, which
    // reports CE_SYNTAX_ERR.
    static const TDispatchTable<TFuncGenerator>& FuncTable();
    static const TDispatchTable<TProcGenerator>& ProcTable();

    // The function and statement generators of the table rows.
#define KIVO_DECLARE_FUNC_GENERATOR(code, generator) TToken generator(const TToken& keyword, TTokenKind* type);
#define KIVO_DECLARE_PROC_GENERATOR(code, generator) TToken generator(const TToken& keyword);
#define KIVO_DECLARE_NOTHING(code, generator)
    KIVO_FUNC_GENERATOR_ROWS(KIVO_DECLARE_FUNC_GENERATOR)
    KIVO_PROC_GENERATOR_ROWS(KIVO_DECLARE_PROC_GENERATOR, KIVO_DECLARE_NOTHING)
#undef KIVO_DECLARE_FUNC_GENERATOR
#undef KIVO_DECLARE_PROC_GENERATOR
#undef KIVO_DECLARE_NOTHING

    // ---- Statements and blocks --------------------------------------------
    // Records the statement's beginning and calls the statement generator of the
    // keyword's code.
    TToken GenProc(const TToken& keyword);
    TToken GenIf(const TToken& keyword);
    TToken GenFor(const TToken& keyword);
    void StoreOnceAtStart(int32_t headerStart, TTokenKind counterType, std::vector<TVMCode>& limit,
                          std::vector<TVMCode>& step);
    TVarInfo* MarkHeaderRunning(int32_t headerStart);
    void StoreLoopFlag(TVarInfo* flag, int32_t value);
    TToken GenWhile(const TToken& keyword);
    // WEND: the jump back to the WHILE's test, and its exit label after it.
    TToken GenWend(const std::string& topLabel, const std::string& exitLabel);

    // ---- Statement parts shared by the statement generators ----------------
    // The whole operand list after `keyword` by DealToken; the list must end
    // the statement.
    TToken GenProcDealToken(const TToken& keyword, int32_t min, int32_t max, const TOperandSpec& pattern,
                            std::vector<TToken>* tokens);
    // A line or label to jump to: "*" and a name push the name, anything else
    // is an expression that must compile to one value. Returns the token after it.
    TToken GenJumpTarget(const TToken& first);
    // The operand of a jump just compiled: it began at `start`, its first token ended at
    // `firstEnd`, and the token read last, after it, began at mTokenStart.
    void NoteJumpOperand(int64_t start, int64_t firstEnd, const TToken& first);
    // Without the setting, for ON ERROR GOTO and RESUME, which do nothing then: notes a
    // line number that `keyword` and the text at the read position make a jump to, and
    // reads nothing.
    void NoteIgnoredJumpOperand(const char* keyword);
    // Forgets the jump operands read from `position` on, for the text is read again.
    void ForgetJumpOperandsFrom(int64_t position);
    // An operand of an operator as written: its first token, where that began and ended.
    struct TOperandText {
        TToken First;
        int64_t Start = 0;
        int64_t FirstEnd = 0;
    };
    // A comparison of ERL alone with a line number alone, in either order (ERL=100,
    // 100<>ERL): notes the number as a jump operand of ERL, for Renumber. `leftEnd` and
    // `rightEnd` are where the tokens after the two operands began.
    void NoteErlComparison(const TOperandText& left, int64_t leftEnd, const TOperandText& right, int64_t rightEnd);
    TToken GenProcPrintWrite(const TToken& keyword, TVMCodeCmd code);
    TToken GenProcPrintUsing(const TToken& keyword, TVMCodeCmd code = vcPrintUsing);
    void NoteUsingFormat(const TVMCode& pushed);
    // The old-listings forms of the file and printer statements (CompilerStmtOldFiles.cpp).
    TToken GenOldStringOperand(const TToken& first);
    TToken GenOldNumberOperand(const TToken& first);
    TToken GenOldFileNumber(const TToken& first);
    TToken GenProcClockSet(TVMCodeCmd code);
    // A file number as a statement pushes it again before each of its records.
    struct TFileNumber {
        int32_t Constant = 0;
        TVarInfo* Held = nullptr;  // the variable that holds a computed number
    };
    TToken GenOldFileNumberHeld(const TToken& first, TFileNumber* number);
    void PushFileNumber(const TFileNumber& number);
    TToken GenOldStringTarget(const TToken& first);
    TToken GenProcOldKill(const TToken& keyword);
    TToken GenProcOldErase(const TToken& keyword);
    TToken GenProcOldView(const TToken& keyword);
    TToken GenProcOldWindow(const TToken& keyword);
    TToken GenProcOldCommon(const TToken& keyword);
    TToken GenProcOldName(const TToken& keyword);
    TToken GenProcOldOpenLetter();
    TToken GenProcOldOpenRest(TToken token, int32_t mode);
    TToken GenProcOldField(const TToken& keyword);
    TToken GenProcOldSet(TVMCodeCmd code);
    TToken GenProcOldRecord(const TToken& first, TVMCodeCmd code);
    TToken GenProcOldLlist(const TToken& keyword);
    TToken GenProcInputFamily(const TToken& keyword, bool lineInput);
    // LINE INPUT, handed over by the LINE generator with the INPUT token.
    TToken GenProcLineInput(const TToken& keyword);
    TToken GenProcDataComma(const TToken& comma, int64_t* itemStart);
    // DATA under the old-listings setting: each item that is no quoted text is the
    // text up to its comma, colon or line end, as the Microsoft family reads it.
    TToken GenProcDataAsWritten();
    // The statements of IF's THEN or ELSE part, from `first`.
    TToken CompileBranch(const TToken& first);
    // Without the setting, at an apostrophe joined to a DATA item: reads on to the
    // item's end (a comma, a colon, a remark or the line's end) and gives where its text
    // ends, blanks left out.
    int64_t PassOverDataItemText();
    // Without the setting: the token that ended a DATA item, when it is a word the
    // setting reads as the item's text, makes the error name it.
    void NameKeywordInDataItem(const TToken& end);
    // DEF USR, handed over by the DEF generator with the USR token: ignored.
    TToken GenProcDefUsr(const TToken& keyword);
    // The forms of DEF and OPTION, each given the word that selects it.
    TToken GenProcDefSeg(const TToken& seg);
    TToken GenProcUserFuncDef(const TToken& fnName);
    TToken GenProcOptionBase(const TToken& base);
    // COLOR with a value list, and COLOR alone or COLOR = (palette, colour);
    // each given the token after COLOR.
    TToken GenProcColor1(const TToken& first);
    TToken GenProcColor2(const TToken& first);
    // WIDTH for the screen, a device name and a file; given the first operand.
    TToken GenProcWidth1(const TToken& first);
    TToken GenProcWidth2(const TToken& first);
    TToken GenProcWidth3(const TToken& first);
    // Event traps: ON event GOSUB after the event word, the switch tail after
    // the state word, KEY and MOUSE switches.
    TToken GenProcOnIrGeneral(const TToken& event, int32_t mask);
    TToken GenProcSetIrState(const TToken& state, int32_t eventId);
    TToken GenProcSetIrStateKey(const TToken& first);
    TToken GenProcSetIrStateMouse(const TToken& lpar);
    // ON expression GOTO/GOSUB, given the selector's first token.
    TToken GenProcOnGosubGoto(const TToken& first);
    TToken GenProcOnError(const TToken& first);
    // GET@ and PUT@ from the token after the first "("; the file forms of GET
    // and PUT from the token after the keyword.
    TToken GenProcGetAtKernel(const TToken& first);
    TToken GenProcPutAtKernel(const TToken& first);
    TToken GenProcGetKernel(const TToken& first);
    TToken GenProcPutKernel(const TToken& first);
    // CALL MOUSE, given the MOUSE word.
    TToken GenProcCallMouse(const TToken& mouse);
    // PLAY ALLOC, given the token after ALLOC.
    TToken GenProcPlayAlloc(const TToken& first);

    // ---- Skipped constructs -----------------------------------------------
    TToken SkipComment();
    TToken SkipMultiExpr(const TToken& first);
    TToken SkipFuncOption(const TToken& keyword);

    int32_t DosBasicSigns() const
    {
        return DosBasicSignCount;
    }

    // The DATA generator reads its items in DATA mode (numbers are plain items,
    // "&" is a symbol and a name may end in "@").
    void SetDataMode(bool on)
    {
        DataMode = on;
    }
    // The DEF FN generator compiles a body between these two: references to the
    // function's parameters then read the call's arguments.
    void EnterUserFuncBody(TUserFuncInfo* info)
    {
        CurUserFuncInfo = info;
        InUserFuncDef = true;
    }
    void LeaveUserFuncBody()
    {
        InUserFuncDef = false;
    }

private:
    // Counts one level of nesting for as long as it lives; too deep a nesting
    // is a compile error.
    class TNestGuard {
    public:
        explicit TNestGuard(TCompiler* compiler);
        ~TNestGuard();
        TNestGuard(const TNestGuard&) = delete;
        TNestGuard& operator=(const TNestGuard&) = delete;

    private:
        TCompiler* mCompiler;
    };

    TToken GenFuncUnknown(const TToken& keyword, TTokenKind* type);
    TToken GenProcUnknown(const TToken& keyword);
    // The instruction code of a keyword text; 0 for a text that is no keyword.
    TVMCodeCmd KeywordCode(const std::string& text) const;
    bool IsGotoOrGosub(const TToken& token) const;

    // Type tables.
    void InitDefVarTypeTable();
    void InitSelVarTypeTable();
    void InitSufVarTypeTable();

    // Under the setting, in a crunched reading: cuts `name` to the name the listing keeps
    // whole, the keyword it begins with, or the part before the first keyword inside it,
    // and sets `length` to what is read.
    void ReadCrunchedName(std::string& name, int* length);
    // Whether a number written without a name before it ends right before `at`.
    bool AfterANumber(int64_t at) const;
    // Reads the first `whole` characters of `name` as a name the listing keeps, and sets
    // `length` to them; the note names a keyword found after them or begun by them.
    void TakeKeptName(std::string& name, std::size_t whole, int* length);
    // The length of the longest name the listing keeps whole or gives a value that begins
    // `name` and is followed in it by a keyword that follows a value; 0 when none is.
    std::size_t KeptNameBeforeKeyword(const std::string& name) const;
    // A name the listing keeps whole or gives a value.
    bool KeptName(const std::string& name) const;
    // The word of the listing's text the name at `at` is part of, as written (TOPTO3
    // for the P of it) after any keyword read off its front, for an error to name; a
    // THEN or ELSE from `readTo` on, where the reading stopped, ends it.
    std::string WrittenWordAt(int64_t at, int64_t readTo) const;
    // A name that begins with a keyword was read whole.
    void NoteWholeNameUse(const std::string& name);
    // Whether only blanks stand before `at` on its line.
    bool BeginsLine(int64_t at) const;
    // Tokenizer internals.
    unsigned char SrcByte(int64_t offset) const;
    int TokenIdentKernel(std::string& buffer, int offset);
    TToken TokenIdent();
    TToken TokenNum();
    TToken TokenHexOct();
    TToken TokenSharpInt();
    TToken TokenString();
    TToken TokenComment();
    TToken TokenMisc();

    TToken RequireToken(const TToken& token, TTokenKind kind, const char* key);
    // Under the old-listings setting: compiles the line, or, when it does not compile,
    // a line that raises its error (FailedLines); gives the first token after it.
    TToken CompileLineOrItsError(const TToken& first);
    // Under the old-listings setting: compiles the statement, or, when it does not
    // compile, a statement that raises its error in its place, so that the statements
    // before it run and a branch not taken raises nothing (CompilerFaultyStatements.cpp).
    // `inBranch`: the statement stands in a branch of an IF.
    TStatementStep CompileStatementOrItsError(const TToken& first, bool afterThenElse, bool inBranch);
    // From a faulty statement's start, reads on to where the statement after it may
    // begin: a colon, a comment or the line's end, or an ELSE, which ends a branch.
    void SkipFaultyStatement(bool isIf, bool inBranch);

    // Names that begin with a keyword (CompilerJoinedNames.cpp). Under the setting such
    // a name is read as the keyword and what follows, unless the listing uses it as a
    // name: where that reading of a statement fails and the whole name compiles, the
    // name stays whole, in that statement and in every other.
    struct TSplitName {
        std::string Name;
        std::size_t Keyword = 0;  // the keyword's length
        std::size_t At = 0;       // where the keyword begins in the name
        // Split here whether the listing keeps the name whole or not: the statement
        // needs the keyword it begins with (GOTOX after IF).
        bool SplitAnyway = false;
    };
    // A statement that failed, and the name it blames: its error's key, and the name
    // with the keyword found in it (empty when no such name is to blame).
    struct TFaultyStatement {
        const char* Key = nullptr;
        std::string Name;
        std::string Keyword;
        bool KeywordInside = false;  // the name holds the keyword a statement needs
        int64_t FailedAt = -1;       // where the reading failed
        // The word the reading failed at, named where no word above is.
        std::string FailedWord;
    };
    // While a statement reads the part before a keyword it needs (IF's THEN or GOTO,
    // FOR's TO and STEP, ON's GOTO or GOSUB), under the setting: a name that holds one
    // of `words` is read as the text before it, and the keyword is read next
    // (IFA=BTHEN100, FORJ=ATOB). The scope ends with the object.
    class TSoughtKeywords {
    public:
        TSoughtKeywords(TCompiler* compiler, std::vector<std::string_view> words);
        ~TSoughtKeywords();
        TSoughtKeywords(const TSoughtKeywords&) = delete;
        TSoughtKeywords& operator=(const TSoughtKeywords&) = delete;

    private:
        TCompiler* mCompiler;
        std::vector<std::string_view> mOuter;
    };
    // Forgets where names were split or read whole, and the crunched readings, from
    // `position` on.
    void ForgetNamesReadFrom(int64_t position);
    // Notes the statement at `start`, in `line`, just read crunched, where it reads
    // otherwise spaced.
    void NoteCrunchedReading(int64_t start, const std::string& line);
    // Whether `name` begins with a keyword the statement being read needs next.
    bool BeginsWithSoughtKeyword(const std::string& name) const;
    // One way of reading the statement at `start` (crunched or spaced, mCrunched): with
    // the names it fails on read whole, one at a time from the last. A spaced reading of
    // a statement whose crunched one failed (`afterCrunched`) is taken only where it
    // reads no other name as a keyword and more: FORM=1 is an assignment, IFA=1ANDY=1 not.
    bool CompileStatementOneWay(TToken first, bool afterThenElse, int64_t start, bool afterCrunched,
                                TStatementStep* step, TFaultyStatement* fault);
    // Whether the statement from `start` to the read position read a name made whole in
    // it other than `head`, or split a name that begins with a keyword after its start.
    bool JumpsToAValueFrom(int64_t start) const;
    bool ReadKeywordLedNamesAfter(int64_t start, const std::vector<std::string>& madeWhole,
                                  const std::string& head) const;
    // Whether the reading from `start` to the read position read whole a word in which
    // the statement's failed crunched reading found a keyword (VECTORTO, FACTORTO3).
    bool ReadWholeAWordCutInside(int64_t start) const;
    // Compiles the statement that begins at `start`, with its first token `first`,
    // reading whole, one at a time from the last, the names split in it that it fails
    // on. Gives the step, or, where every reading fails, false and the first failure.
    bool CompileStatementReadingNames(TToken first, bool afterThenElse, int64_t start, TStatementStep* step,
                                      TFaultyStatement* fault);
    // Whether the statement at `start` begins with a whole keyword that a sign, a quote
    // or a number follows with no blank (PRINT"A", PRINT-1).
    bool KeywordJoinedToASignAt(int64_t start) const;
    // The word written at `at`, upper case, and whether a keyword begins it.
    std::string UpperWordAt(int64_t at) const;
    bool KeywordBeginsWordAt(int64_t at) const;
    // Whether the statement at `start` is written with no blank outside its quotes.
    bool WrittenWithoutBlanksAt(int64_t start) const;
    // Where a name was split in the statement begun at `start` that its failure at
    // `failedAt` is blamed on: the last before it. Or the split that made the token
    // just read follow a statement without a separator (END X=2 from ENDX=2; PRINT END
    // from PRINT ENDX). -1 for none.
    int64_t SplitBlamedForFailure(int64_t start, int64_t failedAt) const;
    // Whether the name at `at` is the rest of a word a keyword was read off (M of DIMM).
    bool NameEndsAKeywordLedWord(int64_t at) const;
    // Likewise a name that begins with a keyword read whole, for the error to name.
    int64_t WholeNameBeforeFailure(int64_t start, int64_t failedAt) const;
    int64_t SplitRunOnByLastToken() const;
    // Whether a reading of the statement at `start` that failed on the name split at
    // `blamed` would read every word as it did with that name made whole.
    bool ReadsTheSameWithNameWhole(int64_t start, int64_t blamed) const;
    // Without the setting: forgets the joined statements noted whose names the setting
    // reads whole in `text`, so that the note before the run names only those it reads
    // as a keyword and more.
    void KeepJoinedUsesTheSettingSplits(const char* text);
    // After a compile under the setting: whether a name read whole was read split in
    // a statement before it was found to be a name, so that another pass reads it whole.
    bool SplitAWholeName() const;
    // Forgets the compiled program and what the compile found, for another pass.
    void ResetForAnotherPass();
    // Takes back the codes from `index` on, and the lines, labels and functions that
    // began among them.
    void ForgetCodesFrom(int32_t index);
    // Where a compile that may fail began: TakeBack returns to it, with its codes, the
    // failed lines it noted, the loops it opened and the line numbers it read.
    struct TTakeBackMark {
        int32_t codeIndex;
        size_t failedLines;
        size_t openFors;
        size_t openWhiles;
        std::string lineNumText;
        int64_t lineNumPos;
        std::string prevLineNumText;
        int64_t tokenStart;
        size_t varsMade;
        size_t varLines;
    };
    TTakeBackMark MarkForTakeBack() const;
    void TakeBack(const TTakeBackMark& mark);
    void NoteVarLine(const std::string& name)
    {
        if (mVarLines.empty() || mVarLines.back().first != &name || mVarLines.back().second != CurLineNumPos)
            mVarLines.emplace_back(&name, CurLineNumPos);
    }
    // Fills the program's FaultyLineVars from the lines that did not compile.
    void NoteFaultyLineVars();
    // A statement that raises the error `key` names, noted as a failed line; `detail`
    // names what the error is found at (FailedLines.h).
    void GenRunError(const std::string& lineNumText, const char* key, const std::string& detail = std::string());
    // A NEXT or WEND that closes no loop, under the old-listings setting: raises its
    // error when the run reaches it. Gives the token after the statement.
    TToken GenUnpairedLoopEnd(const TToken& keyword);
    // Under the old-listings setting, the names of a NEXT that closes a loop, as the
    // family reads them. Gives the token after the statement and the number of loops it
    // closes; `listed` false where it lists anything else (NEXT "A"-1), which raises a
    // syntax error when the run reaches the NEXT.
    TToken PairedNextNames(int32_t* names, bool* listed);
    // Where a FOR or WHILE statement began, and where its body begins: under the
    // old-listings setting a loop that finds no NEXT or WEND is taken back, with its
    // body, and compiled as a statement that raises the error; the compile goes on
    // with the body as the statements after it.
    struct TLoopStart {
        int32_t CodeIndex;
        size_t FailedLines;
    };
    struct TLoopBody {
        TToken First;
        int64_t FirstStart;  // where First began
        int64_t Position;
        std::string LineNumText;
        int64_t LineNumPos;
        std::string PrevLineNumText;
    };
    // Compiles a loop's body. Under the old-listings setting a statement the loop's
    // head runs on into without a colon that begins with TO or STEP is read as part of
    // the head: where it does not compile, the head fails with it.
    TToken CompileLoopBody(const TLoopBody& body);
    TLoopStart LoopStart() const
    {
        return {NextCodeIndex(), mFailedLines.size()};
    }
    bool KnownUnclosed(const TLoopBody& body) const
    {
        return mUnclosedAt.count(body.Position) != 0 || mWendlessWhileAt.count(body.Position) != 0;
    }
    TLoopBody LoopBody(const TToken& first) const
    {
        return {first, mTokenStart, SrcPos, CurLineNumText, CurLineNumPos, PrevLineNumText};
    }
    TToken UnclosedLoop(const TLoopStart& start, const TLoopBody& body, const char* key);
    void ShowCompileError(const TException& error);
    void AddVarRefMarker();

    // Expression levels, loosest first.
    using TExprLevel = void (TCompiler::*)(TToken*, bool*, bool*, bool, TTokenKind*);
    void GenExpr16(TToken* token, bool* lvalue, bool statement, TTokenKind* gathered);
    void GenExpr15(TToken* token, bool* lvalue, bool statement, TTokenKind* gathered);
    void GenExpr14(TToken* token, bool* lvalue, bool* keepType, bool statement, TTokenKind* gathered);
    void GenExpr13(TToken* token, bool* lvalue, bool* keepType, bool statement, TTokenKind* gathered);
    void GenExpr12(TToken* token, bool* lvalue, bool* keepType, bool statement, TTokenKind* gathered);
    void GenExpr11(TToken* token, bool* lvalue, bool* keepType, bool statement, TTokenKind* gathered);
    void GenExpr10(TToken* token, bool* lvalue, bool* keepType, bool statement, TTokenKind* gathered);
    void GenExpr9(TToken* token, bool* lvalue, bool* keepType, bool statement, TTokenKind* gathered);
    void GenExpr8(TToken* token, bool* lvalue, bool* keepType, bool statement, TTokenKind* gathered);
    void GenExpr7(TToken* token, bool* lvalue, bool* keepType, bool statement, TTokenKind* gathered);
    void GenExpr6(TToken* token, bool* lvalue, bool* keepType, bool statement, TTokenKind* gathered);
    void GenExpr5(TToken* token, bool* lvalue, bool* keepType, bool statement, TTokenKind* gathered);
    void GenExpr4(TToken* token, bool* lvalue, bool* keepType, bool statement, TTokenKind* gathered);
    void GenExpr3(TToken* token, bool* lvalue, bool* keepType, bool statement, TTokenKind* gathered);
    void GenExpr2(TToken* token, bool* lvalue, bool* keepType, bool statement, TTokenKind* gathered);
    void GenExpr1(TToken* token, bool* lvalue, bool statement, TTokenKind* gathered);
    void GenExprNot(TToken* token, bool* lvalue, bool* keepType, bool statement, TTokenKind* gathered,
                    TExprLevel operand, TExprLevel fallback);
    void GenExprPowOperand(TToken* token, bool* lvalue, bool* keepType, bool statement, TTokenKind* gathered);
    void GenExprSign(TToken* token, bool* lvalue, bool* keepType, bool statement, TTokenKind* gathered,
                     TExprLevel operand);

    // One binary level: its operators, what kind of level it is and the level
    // that compiles its operands.
    enum class TLevelKind { Logical, Relational, Arithmetic };
    struct TOperatorRow {
        TTokenKind token;
        TVMCodeCmd group;            // the integer code of the operator's group
        const char* stringErrorKey;  // null when the operator takes strings
        bool atLeastSingle;          // "/" and "^" make the type at least single
    };
    void GenBinaryLevel(TToken* token, bool* lvalue, bool* keepType, bool statement, TTokenKind* gathered,
                        TLevelKind kind, const TOperatorRow* rows, std::size_t rowCount, TExprLevel operand);
    template <std::size_t N>
    void GenBinaryLevel(TToken* token, bool* lvalue, bool* keepType, bool statement, TTokenKind* gathered,
                        TLevelKind kind, const TOperatorRow (&rows)[N], TExprLevel operand)
    {
        GenBinaryLevel(token, lvalue, keepType, statement, gathered, kind, rows, N, operand);
    }

    bool DataMode = false;
    bool InUserFuncDef = false;
    // While FOR compiles its limit and step, a statement keyword after an operand
    // ends the value: it begins the loop's body (FOR I=1 TO 3 PRINT I: NEXT).
    bool StatementEndsValue = false;
    const char* SrcText = nullptr;
    int32_t DosBasicSignCount = 0;
    int64_t SrcPos = 0;
    int64_t mTokenStart = 0;  // where the last token read began
    std::string CurLineNumText;
    int64_t CurLineNumPos = 0;  // where the current line's number was read
    // The number of the line before a line that has none of its own, while that line
    // is the one in error.
    std::string PrevLineNumText;
    TMidCode* MidCode;
    std::array<TTokenKind, 'Z' + 1> DefVarTypeTable{};
    std::array<std::array<TTokenKind, 11>, 11> SelVarTypeTable{};
    std::array<TTokenKind, '%' + 1> SufVarTypeTable{};
    TUserFuncInfo* CurUserFuncInfo = nullptr;

    TAlertSink* mAlertSink;
    int32_t mCompatModePreference;
    bool mOldListings = false;
    std::vector<TIdleUse> mIdleUses;
    bool mScreenSegmentSet = false;  // a DEF SEG to the text screen's memory
    std::vector<TJoinedKeywordUse> mJoinedKeywordUses;
    // The statement being compiled began with a name made of a keyword and more.
    std::string mJoinedStatementName;
    bool mReadingLabel = false;
    std::vector<TUsingFormatUse> mUsingFormats;
    size_t mMemoryLimit = DEFAULT_MEMORY_LIMIT;
    TRunTableBytes mRunTableBytes;
    size_t mSourceBytes = 0;  // the text being compiled, with its closing NUL
    std::function<bool()> mStopCheck;
    bool mStopped = false;
    uint32_t mLinesCompiled = 0;
    int32_t mNestDepth = 0;
    std::string mLastErrorText;
    int32_t mLastErrorLine = -1;
    // The key of the last compile error raised, for the line that stands in for it.
    mutable const char* mRaisedKey = nullptr;
    std::vector<TFailedLine> mFailedLines;
    // Under the old-listings setting, where a faulty line's text goes on after its
    // first token (with its error's key), and where the body of a loop without its
    // end begins: such a line or loop is not compiled again.
    std::map<int64_t, const char*> mFailedAt;
    // The variables the compile made, in order: a reading taken back takes back those
    // it made, so that no list of the program's variables shows them.
    std::vector<std::string> mVarsMade;
    // Each variable a line names (its name's entry), with where the line's number was
    // read; taken back as the variables are.
    std::vector<std::pair<const std::string*, int64_t>> mVarLines;
    // Likewise where a faulty statement begins, with its error's key.
    std::map<int64_t, TFaultyStatement> mFaultyStatementAt;
    // Where the statement a loop's head runs on into begins, while the body compiles; -1: none.
    int64_t mRunOnBodyAt = -1;
    bool mRunOnFailed = false;     // that statement failed: the line does not take its error
    TFaultyStatement mRunOnFault;  // and how, for the head's error to name
    // Where names were read as a keyword and more, and the names read whole for good.
    std::map<int64_t, TSplitName> mSplitNameAt;
    std::map<int64_t, TSplitName> mWholeNameAt;
    // Where the last statement that does nothing here and passes over its operands began.
    int64_t mIgnoredStatementAt = -1;
    std::map<int64_t, TJumpOperand> mJumpOperands;
    bool mReadEveryLine = false;
    // The word the jump operand read next follows.
    std::string mJumpKeyword;
    // Where an ELSE that ended a DATA item was read, without the setting.
    int64_t mDataItemElseAt = -1;
    std::set<std::string> mWholeNames;
    // The names the listing gives a value (ListingNames.h), under the setting, and the
    // first words of statements stored into that begin with a keyword.
    std::set<std::string> mListingNames;
    std::set<std::string> mKeywordLedHeads;
    // The user functions the listing defines, FN included.
    std::set<std::string> mListingFunctions;
    // The names that begin with a keyword read whole in this pass, with the line of
    // their first use (the note before the run names those kept whole).
    std::vector<TJoinedKeywordUse> mWholeNameUses;
    std::vector<TJoinedKeywordUse> mRetypingDefs;
    // The letters a name without a suffix has begun with so far in the text.
    std::array<bool, 'Z' + 1> mLetterUsed{};
    // Where the word began that noted the last of them.
    int64_t mLastWholeNameUseAt = -1;
    // Forgets the uses noted since the first `count`: a reading given up reads no name.
    void ForgetWholeNameUsesFrom(size_t count);
    std::set<std::string> mWholeNamesNoted;
    // The keywords a statement being read needs next (IF's THEN, FOR's TO): in a crunched
    // reading they win over a name the listing keeps whole (FORI=1TOTAL).
    std::vector<std::string_view> mSoughtKeywords;
    // The word the last error raised by RaiseCompileErrorAt was found at, and where.
    mutable std::string mStopWord;
    mutable int64_t mStopWordAt = -1;
    // This reading of a statement is crunched: keywords are found anywhere in names.
    bool mCrunched = false;
    // Where a crunched reading takes a statement's first word as a keyword, even where
    // the listing keeps the name whole (FORM=1TO3), or -1.
    int64_t mKeywordHeadAt = -1;
    // The furthest a name was read under the setting in this pass.
    int64_t mFurthestNameAt = -1;
    // Where a crunched reading found a keyword inside a name (AELSEB), by the name's
    // remaining part.
    std::map<int64_t, TSplitName> mInnerSplitAt;
    // Where the failed crunched reading of the statement being read again spaced found a
    // keyword inside a word.
    std::vector<int64_t> mCutInsideByCrunchedReading;
    // Where the statements read crunched that a spaced reading reads otherwise begin,
    // each with the name a keyword was found in and its line: the note names them.
    std::map<int64_t, TJoinedKeywordUse> mCrunchedReadingAt;
    // Where a crunched word that reads two ways was read, with both readings.
    std::map<int64_t, TTwoWayReading> mTwoWayReadingAt;
    void NoteTwoWayReading(const std::string& word, std::size_t piece);
    // Notes an &H number, its digits from `digits` to the read position, whose last
    // digits begin a keyword that goes on after them (&HFFANDX): a word read two ways.
    void NoteHexDigitsOfAKeyword(int64_t digits);
    // Whether a statement begins at `at`: after a colon or the line's number.
    bool StatementBeginsAt(int64_t at) const;
    // The column of its line `at` stands at, from 1.
    int ColumnOfItsLine(int64_t at) const;
    // Where the word written at `at` ends.
    int64_t WordEndAt(int64_t at) const;
    // The word of the statement from `start` that its reading failed at, the token at
    // `token` being where it failed: the token's word, or the word before it.
    // With `valueEnded`, the token ended a value an operand is missing from, and the
    // word before it is named.
    std::string WordWhereReadingFailed(int64_t start, int64_t token, bool valueEnded = false) const;

    // The code index at each colon between statements and at each ELSE an IF takes, in
    // the text's order, and whether it is an ELSE: after an error in an IF's condition,
    // RESUME NEXT goes on at the first colon after it, or after the IF where an ELSE
    // comes first.
    struct TBranchMark {
        int32_t CodeIndex;
        bool Else;
    };
    std::vector<TBranchMark> mBranchMarks;
    // The settings of the code's line and label maps, in their order, for ForgetCodesFrom.
    std::vector<std::pair<int32_t, int32_t>> mLineNumLog;
    std::vector<std::pair<std::string, int32_t>> mLabelLog;
    std::set<int64_t> mUnclosedAt;
    // The FOR loops whose bodies are being compiled, innermost last, with their counters,
    // and the WHILE loops with where their bodies begin; each with the IF parts
    // (mBranchLines) around it where it began.
    struct TOpenFor {
        TVarInfo* Counter;
        size_t BranchDepth;
    };
    struct TOpenWhile {
        int64_t BodyAt;
        size_t BranchDepth;
    };
    std::vector<TOpenFor> mOpenFors;
    std::vector<TOpenWhile> mOpenWhiles;

    // Under the old-listings setting a NEXT may end a WHILE's body before its WEND (FOR
    // I=1 TO 3:WHILE J<2:J=J+1:NEXT:WEND): the family pairs WHILE and WEND by the text
    // alone, so the WHILE stays open past the NEXT, and the next WEND of the text that
    // no WHILE after it takes closes it. Its codes are those of any WHILE, the jump
    // back and the exit label given at that WEND.
    struct TCrossedWhile {
        std::string TopLabel;
        std::string ExitLabel;
        int64_t BodyAt;
        int32_t CodeIndex;      // where the WHILE's codes begin
        int32_t ClosedAt = -1;  // where its WEND's codes begin, -1 while open
    };
    std::vector<TCrossedWhile> mCrossedWhiles;
    // The crossed WHILE that a WEND met now closes, or null.
    TCrossedWhile* CrossedWhileOfWend();
    TToken GenCrossedWend(TCrossedWhile& crossed);
    // A WHILE just crossed by the NEXT token being handed outward.
    bool mNextCrossedWhile = false;
    // Kept from pass to pass of one compile: the FOR statements (by where their counter
    // begins) whose NEXT crosses a WHILE, which keep a flag of their loop being open,
    // and the crossed WHILEs no WEND closes, which raise WHILE without WEND.
    std::set<int64_t> mCrossedForAt;
    std::set<int64_t> mWendlessWhileAt;
    // A pass found one of those it did not know.
    bool mLoopsToPairAgain = false;

    // Under the old-listings setting, a listing whose NEXT or WEND may act otherwise than
    // the loop its place in the text closes (one inside an IF's part, a NEXT that names
    // another counter, a jump into a loop's body from outside it) runs its loops by
    // records, as the family does (CompilerRunLoops.cpp): each FOR and WHILE is
    // compiled where it stands, each NEXT and WEND where it stands, and the pairs are
    // found in the text once the whole listing is compiled. Kept from pass to pass.
    bool mRunLoops = false;
    // The IF parts being compiled, by the line each stands in: a loop's body compiled
    // inside one may run on over later lines, which stand in no IF's part.
    std::vector<int64_t> mBranchLines;
    // Whether the statement being compiled stands in an IF's part that was begun after
    // the first `outer` of mBranchLines.
    bool InBranchOfThisLine(size_t outer) const
    {
        return mBranchLines.size() > outer && mBranchLines.back() == CurLineNumPos;
    }
    // Where the text of each FOR and WHILE loop the compile paired lies, from its
    // keyword to the end of its NEXT or WEND, to find the jumps into their bodies.
    struct TLoopSpan {
        int64_t From;
        int64_t To;
    };
    std::vector<TLoopSpan> mLoopSpans;
    // The loops' statements as compiled under mRunLoops, in the text's order.
    struct TRunLoopStatement {
        enum class TKind { For, While, Next, Wend } Kind;
        int32_t CodeIndex;                        // its record code (vcLoopEnter, vcLoopCheck)
        TVarInfo* Var;                            // FOR's counter, NEXT's name (null for a bare NEXT)
        std::string BackLabel;                    // FOR's increment or WHILE's test; the label NEXT or WEND jumps to
        std::string ExitLabel;                    // FOR's or WHILE's exit
        int32_t ExitIndex = 0;                    // NEXT's or WEND's code after its jump back, its vcLoopLeave
        int32_t ErrorIndex = 0;                   // FOR's or WHILE's vcLoopError before its header
        std::string SkipLabel = std::string();    // FOR's: where a loop that never runs goes
        int32_t SkipErrorIndex = 0;               // FOR's vcLoopError for that, when its NEXT is no last name
        bool LastName = true;                     // NEXT's: the last name of its statement
        bool Faulty = false;                      // NEXT's: lists no names (a syntax error when run)
        int32_t BodyIndex = 0;                    // FOR's and WHILE's first code of the body
        std::string LineNumText = std::string();  // its line, for the note of a loop paired with nothing
        int64_t LineAt = 0;
    };
    std::vector<TRunLoopStatement> mRunLoopStatements;
    // Whether the listing compiled by loops paired in the text must run them by records.
    bool LoopsMustRunByRecords() const;
    // Notes that the listing runs its loops by records: a pass that compiled them paired
    // stops and the listing is compiled again.
    void RunLoopsByRecords();
    // Thrown by RunLoopsByRecords.
    struct TRunLoopsNeeded {};
    // A FOR's or WHILE's record code; `backLabel` is where its NEXT or WEND goes back to.
    void GenRunLoopEnter(bool isFor, const std::string& backLabel, const std::string& exitLabel, TVarInfo* counter,
                         int32_t errorIndex);
    // The code (vcLoopError) that raises the error of a FOR or WHILE the text pairs with
    // no NEXT or WEND of its own, before its header runs: gives its index, -1 when the
    // loops are paired while compiling.
    int32_t GenRunLoopError(bool isFor);
    // The label a FOR run by records goes to when its range is empty, and the vcLoopError
    // it may go to instead (the FOR's record is the last one noted).
    void NoteRunLoopSkip(const std::string& skipLabel, int32_t errorIndex);
    TToken GenRunLoopEnd(const TToken& keyword);
    void PairRunLoops();
    // A statement a loop's head runs on into without a colon that begins with TO or STEP
    // (`token`): the head read short, which fails with it, as CompileLoopBody has it.
    [[noreturn]] void RaiseRunOnHead(const TToken& token);
    // A loop begun in an IF's part of the line at `lineAt` that ends on a later line:
    // the listing runs its loops by records, or without the setting is refused (`what`).
    void LeaveNoBranchOpen(bool begunInBranch, int64_t lineAt, const char* what);
    // Whether a NEXT's names are the counters of the loops it closes, innermost first:
    // `counter`'s, then those of the FOR loops around it whose bodies are being compiled.
    bool NamesItsCounters(TVarInfo* counter, const std::vector<TVarInfo*>& names) const;
    // The names the last NEXT that PairedNextNames read lists.
    std::vector<TVarInfo*> mNextNames;
};
