// The members of TVMachine for text measures and the string functions
// (VMachineStrings.cpp). Included inside the class, where they stood. No include guard:
// it is part of the class's body, never a header of its own.
// Positions as BASIC counts them: unit 2 the byte measure, unit 1 the character
// measure; shift codes counted in DISK-BASIC mode (RuntimeCompatiMode 2).
bool DiskBasicMode() const;
// The form of the PC-98's bytes of a text under the old-listings setting: Shift-JIS in
// DOS-BASIC mode, with ESC K and ESC H around kanji in DISK-BASIC mode.
TPc98Form Pc98Form() const
{
    return DiskBasicMode() ? TPc98Form::DiskJis : TPc98Form::ShiftJis;
}
// What PRINT, WRITE and PRINT USING show of `text` under the old-listings setting.
std::string Pc98Shown(const std::string& text) const;
unsigned long Utf8PosToJisPosKernel(std::string_view text, unsigned long u, unsigned long unit) const;
unsigned long Utf8PosToJisPos(std::string_view text, unsigned long u) const;
unsigned long Utf8PosToJisPosK(std::string_view text, unsigned long u) const;
unsigned long JisPosToUtf8PosKernel(std::string_view text, unsigned long j, unsigned long unit) const;
unsigned long JisPosToUtf8Pos(std::string_view text, unsigned long j) const;
unsigned long JisPosToUtf8PosR(std::string_view text, unsigned long j) const;
unsigned long JisLenToUtf8Len(std::string_view text, unsigned long j, unsigned long n) const;
unsigned long JisLenToUtf8LenK(std::string_view text, unsigned long j, unsigned long n) const;
std::string LeftDl(std::string_view text, long n) const;
// CHR$ of 0 to 255.
std::string ChrDl(int32_t n) const;
void AppendChrDl(std::string& out, int32_t n) const;
// The text of a popped string operand; a value of another type is a type mismatch.
std::string PopStringArg();
// The string operand on top, to read or to change into the result; a value of
// another type is dropped and is a type mismatch.
TStackData& TopStringArg();
// Drops `count` operands from the top, then throws the run-time error `key`.
[[noreturn]] void DropAndThrow(std::size_t count, const char* key);
// The counts of MID$ and KMID$, popped; out of range drops `dropOnError` more
// operands and is an illegal function call.
void PopMidCounts(const TVMCode* code, int32_t& m, int32_t& n, std::size_t dropOnError);
// The bytes of a text that a function's result keeps. Under the old-listings setting a
// count may end inside a kanji or a DISK-BASIC shift code, where the result keeps the
// PC-98 bytes the count reaches: `bytesCut` is then set and `from` and `length` count
// those bytes, not the text's (TextOfBytesCut makes the result).
struct TTextSpan {
    std::size_t from, length;
    bool bytesCut = false;
};
// The span of the PC-98 bytes from unit `from` to unit `to` of x, when the old-listings
// setting holds and either end falls inside a character; otherwise `span` as it is.
TTextSpan CutsPc98Bytes(std::string_view x, TTextSpan span, unsigned long from, unsigned long to) const;
// The text of a span whose `bytesCut` is set.
std::string TextOfBytesCut(std::string_view x, TTextSpan span) const;
// `ascii`: every byte of x is known to be ASCII.
TTextSpan LeftSpan(std::string_view x, int32_t n, bool ascii) const;
TTextSpan RightSpan(std::string_view x, int32_t n, bool ascii) const;
TTextSpan MidSpan(std::string_view x, int32_t m, int32_t n, bool characters, bool ascii) const;
int32_t InstrPosition(std::string_view x, std::string_view y, int32_t n, bool characters, bool ascii) const;
// The same, inlined into the string functions' handlers (VMachineStrings.cpp only).
[[gnu::always_inline]] inline int32_t InstrPositionInline(std::string_view x, std::string_view y, int32_t n,
                                                          bool characters, bool ascii) const;
[[gnu::noinline]] int32_t InstrPositionMeasured(std::string_view x, std::string_view y, int32_t n,
                                                bool characters) const;
[[gnu::noinline]] int32_t InstrPositionInPc98Bytes(std::string_view x, std::string_view y, int32_t n) const;
int32_t TextLengthUnits(std::string_view x, bool ascii) const;
bool OldPrintStartsLine(int column, bool comma, std::string_view text) const;
// WRITE's line of an old listing, gathered item by item and printed at the statement's
// end, or where an error stops the statement (what it had gathered).
void PrintOldWriteLine();
int32_t InstrStart(const TStackData& given) const;
void CutTopString(TStackData& x, TTextSpan span);
// LEFT$, RIGHT$, MID$, INSTR or KINSTR (the code) of the text of v, a plain string
// variable, which is not on the stack; the function's other operands are.
void ExeStringFuncOfText(const TVMCode* code, const TVarInfo* v);
// The same for LEFT$, RIGHT$ or MID$ followed by the + that joins the result onto
// the string below the function's operands: the result is appended there instead
// of being pushed. False, with nothing done, when the value below is no string.
bool JoinStringFuncOfText(const TVMCode* code, const TVarInfo* v);
// LEFT$, RIGHT$ or MID$ of an ASCII text with its counts read in place, pushed or
// joined onto the string below (rkCountedSpan, rkCountedSpanJoin); and INSTR or
// KINSTR from a start read in place (rkCountedInstr). False, with nothing done, when
// a count or the value below is not what the fast way takes: the codes then run.
[[gnu::noinline]] bool CountedSpan(const TRunCode* block, bool join);
[[gnu::noinline]] bool CountedInstr(const TRunCode* block);
TTextSpan PopSpanOfText(const TVMCode* code, std::string_view x, bool ascii);
// LEFT$, RIGHT$ and MID$ of a plain variable's text, each of the three its own
// code, and INSTR: out of line, so that the two functions above pass straight on.
template <TVMCodeCmd Function>
[[gnu::noinline]] void PushSpanOfText(const TVMCode* code, const TVarInfo* v);
template <TVMCodeCmd Function>
[[gnu::noinline]] bool JoinSpanOfText(const TVMCode* code, const TVarInfo* v);
template <TVMCodeCmd Function>
[[gnu::always_inline]] inline bool PopAsciiSpan(const TVMCode* code, std::size_t size, TTextSpan& span);
[[gnu::noinline]] void PushInstrOfText(const TVMCode* code, const TVarInfo* v);
[[gnu::always_inline]] inline int32_t CountOf(const TStackData& s) const;
[[gnu::always_inline]] inline void JoinAsciiPart(TStackData& l, std::string_view part);
// MID$ and INSTR counting bytes, or with `characters` KMID$ and KINSTR.
void PushMid(const TVMCode* code, bool characters);
void PushInstr(const TVMCode* code, bool characters);
void PushRadixText(uint32_t base);
static void InitFuncTableStrings(TFuncTable& table);
void ExeBasicLen(const TVMCode* code);
void ExeBasicLeftDl(const TVMCode* code);
void ExeBasicRightDl(const TVMCode* code);
void ExeBasicMidDlFunc(const TVMCode* code);
void ExeBasicMidDlProc(const TVMCode* code);
void ExeBasicMidDlOwnProc(const TVMCode* code);
void MidStatement(const TVMCode* code, bool ownText);
void ExeBasicInstr(const TVMCode* code);
void ExeBasicAsc(const TVMCode* code);
void ExeBasicChrDl(const TVMCode* code);
void ExeBasicStrDl(const TVMCode* code);
void ExeBasicVal(const TVMCode* code);
void ExeBasicHexDl(const TVMCode* code);
void ExeBasicOctDl(const TVMCode* code);
void ExeBasicSpaceDl(const TVMCode* code);
void ExeBasicStringDl(const TVMCode* code);
