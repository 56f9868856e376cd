// The string functions LEN, LEFT$, RIGHT$, MID$, INSTR, ASC, CHR$, STR$, VAL, HEX$,
// OCT$, SPACE$, STRING$, the MID$ statement, and the machine's conversions between
// text offsets and the positions BASIC programs count (TextMeasure.h).

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/StringUtils.h"
#include "language/MidCode.h"
#include "language/VarInfo.h"
#include "machine/devices/BasicRsrc.h"
#include "machine/runplan/RunKinds.h"
#include "machine/runplan/RunRooms.h"
#include "machine/text/BasicNumberParse.h"
#include "machine/text/MidReplace.h"
#include "machine/text/TextMeasure.h"
#include "machine/text/TextSearch.h"
#include "machine/vm/KeptText.h"
#include "machine/vm/PrintText.h"
#include "machine/vm/RuntimeErrorKeys.h"
#include "machine/vm/TextPool.h"
#include "machine/vm/VMachine.h"
#include "machine/vm/VMachineElements.h"
#include "machine/vm/runloop/RoomAsked.h"

using namespace text_measure;

namespace {

// A position or count of 0 to 255, as the string functions take them.
bool in_byte_range(int32_t n)
{
    return n >= 0 && n <= 255;
}

std::string digits_of(uint32_t value, uint32_t base)
{
    if (value == 0) return "0";
    static const char DIGITS[] = "0123456789ABCDEF";
    std::string text;
    while (value != 0) {
        text.insert(text.begin(), DIGITS[value % base]);
        value /= base;
    }
    return text;
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The text of a string value. A borrowed one is a constant of the program, which is
// mostly short, as the texts INSTR looks for are: its end is sought here before
// strlen is called.
std::string_view text_of(const TStackData& s)
{
    if (s.owned) return *s.value.ownedText;
    const char* text = s.value.text;
    for (std::size_t k = 0; k < 4; ++k) {
        if (text[k] == '\0') return {text, k};
    }
    return {text, 4 + std::strlen(text + 4)};
}

// A count held in a single-precision number, when it is whole and 0 to 255, as it nearly
// always is: it is then read without rounding.
[[gnu::always_inline]] inline bool whole_count(float f, int32_t& n)
{
    if (!(f >= 0.0f && f <= 255.0f)) return false;
    n = static_cast<int32_t>(f);
    return static_cast<float>(n) == f;
}

// The part of an ASCII text of `size` bytes that LEFT$ or RIGHT$ (count `first`) or
// MID$ (from `first`, `second` bytes) keeps: its first byte and its length. False for a
// count out of range, which the codes take up as ever.
[[gnu::always_inline]] inline bool ascii_span(TCountedSpan function, int32_t first, int32_t second, std::size_t size,
                                              std::size_t& from, std::size_t& length)
{
    if (function == TCountedSpan::Mid) {
        if (first < 1 || first > 255 || !in_byte_range(second)) return false;
        from = static_cast<std::size_t>(first - 1);
        if (from >= size) {
            from = 0;
            length = 0;
        } else {
            length = std::min(static_cast<std::size_t>(second), size - from);
        }
        return true;
    }
    if (!in_byte_range(first)) return false;
    length = std::min(static_cast<std::size_t>(first), size);
    from = function == TCountedSpan::Left ? 0 : size - length;
    return true;
}

}  // namespace

// A number operand as StackInt reads it, a whole count in a single without rounding.
inline int32_t TVMachine::CountOf(const TStackData& s) const
{
    int32_t n;
    if (s.type == sdSingle && whole_count(s.value.f, n)) return n;
    return StackInt(s);
}

// Joins an ASCII part onto the ASCII or other text l, as JoinText joins it, without the
// call when l's own string has room for the part.
inline void TVMachine::JoinAsciiPart(TStackData& l, std::string_view part)
{
    if (l.owned && l.ascii) {
        std::string& joined = *l.value.ownedText;
        if (part.size() <= joined.capacity() - joined.size()) {
            joined.append(part);
            return;
        }
    }
    JoinText(l, part, true);
}

void TVMachine::InitFuncTableStrings(TFuncTable& t)
{
    using M = TVMachine;
    t.Set({
        {vcLen, &M::ExeBasicLen},
        {vcLeftDl, &M::ExeBasicLeftDl},
        {vcRightDl, &M::ExeBasicRightDl},
        {vcMidDlFunc, &M::ExeBasicMidDlFunc},
        {vcMidDlProc, &M::ExeBasicMidDlProc},
        {vcMidDlOwnProc, &M::ExeBasicMidDlOwnProc},
        {vcMidDl, &M::ExeBasicNothing},
        {vcInstr, &M::ExeBasicInstr},
        {vcAsc, &M::ExeBasicAsc},
        {vcChrDl, &M::ExeBasicChrDl},
        {vcStrDl, &M::ExeBasicStrDl},
        {vcVal, &M::ExeBasicVal},
        {vcHexDl, &M::ExeBasicHexDl},
        {vcOctDl, &M::ExeBasicOctDl},
        {vcSpaceDl, &M::ExeBasicSpaceDl},
        {vcStringDl, &M::ExeBasicStringDl},
    });
}

// --- the conversion service ---

bool TVMachine::DiskBasicMode() const
{
    return RuntimeCompatiMode == 2;
}

unsigned long TVMachine::Utf8PosToJisPosKernel(std::string_view text, unsigned long u, unsigned long unit) const
{
    return utf8_pos_to_jis_pos(text, u, unit, DiskBasicMode());
}
unsigned long TVMachine::Utf8PosToJisPos(std::string_view text, unsigned long u) const
{
    return Utf8PosToJisPosKernel(text, u, 2);
}
unsigned long TVMachine::Utf8PosToJisPosK(std::string_view text, unsigned long u) const
{
    return Utf8PosToJisPosKernel(text, u, 1);
}
unsigned long TVMachine::JisPosToUtf8PosKernel(std::string_view text, unsigned long j, unsigned long unit) const
{
    return jis_pos_to_utf8_pos(text, j, unit, DiskBasicMode());
}
unsigned long TVMachine::JisPosToUtf8Pos(std::string_view text, unsigned long j) const
{
    return JisPosToUtf8PosKernel(text, j, 2);
}
unsigned long TVMachine::JisPosToUtf8PosR(std::string_view text, unsigned long j) const
{
    return jis_pos_to_utf8_pos_r(text, j, DiskBasicMode());
}
unsigned long TVMachine::JisLenToUtf8Len(std::string_view text, unsigned long j, unsigned long n) const
{
    return jis_len_to_utf8_len(text, j, n, DiskBasicMode());
}
unsigned long TVMachine::JisLenToUtf8LenK(std::string_view text, unsigned long j, unsigned long n) const
{
    return jis_len_to_utf8_len_k(text, j, n, DiskBasicMode());
}

std::string TVMachine::LeftDl(std::string_view text, long n) const
{
    const std::size_t u = JisPosToUtf8PosKernel(text, static_cast<unsigned long>(n < 0 ? 0 : n), 2);
    return std::string(text.substr(0, u));
}

std::string TVMachine::PopStringArg()
{
    TStackData s = Pop();
    if (s.type != sdString) throw RuntimeException2(RTE_TYPE_MISMATCH);
    return s.TakeText();
}

TStackData& TVMachine::TopStringArg()
{
    TStackData& s = Top();
    if (s.type != sdString) [[unlikely]] {
        ValueStack.pop_back();
        throw RuntimeException2(RTE_TYPE_MISMATCH);
    }
    return s;
}

// --- the spans the one-string functions take ---
// Each gives the bytes of x that the result keeps, so that a function can cut its
// operand on the stack in place, or copy the span out of a variable's text. With
// `ascii` (x is known to be all ASCII) a position is a byte offset in every measure.

TVMachine::TTextSpan TVMachine::LeftSpan(std::string_view x, int32_t n, bool ascii) const
{
    const auto units = static_cast<unsigned long>(n);
    if (ascii) return {0, std::min<std::size_t>(units, x.size())};
    return CutsPc98Bytes(x, {0, JisPosToUtf8PosKernel(x, units, 2)}, 0, units);
}

TVMachine::TTextSpan TVMachine::RightSpan(std::string_view x, int32_t n, bool ascii) const
{
    const auto units = static_cast<unsigned long>(n);
    const std::size_t u = std::min<std::size_t>(ascii ? units : JisPosToUtf8PosR(x, units), x.size());
    if (ascii || !mOldListings) return {x.size() - u, u};
    // The span ends with the text: only its start may fall inside a character.
    const unsigned long total = Utf8PosToJisPos(x, x.size());
    const unsigned long from = total - std::min(total, units);
    if (Utf8PosToJisPos(x, x.size() - u) == from) return {x.size() - u, u};
    return {from, total - from, true};
}

TVMachine::TTextSpan TVMachine::MidSpan(std::string_view x, int32_t m, int32_t n, bool characters, bool ascii) const
{
    const auto from = static_cast<unsigned long>(m - 1);
    const auto count = static_cast<unsigned long>(n);
    if (ascii || ascii_prefix_length(x, from + count) == std::min<std::size_t>(from + count, x.size())) {
        // Plain ASCII up to the span's end: a unit is a byte in every measure.
        if (from >= x.size()) return {0, 0};
        return {from, std::min<std::size_t>(count, x.size() - from)};
    }
    const std::size_t a = JisPosToUtf8PosKernel(x, from, characters ? 1 : 2);
    const std::size_t length = characters ? JisLenToUtf8LenK(x, from, count) : JisLenToUtf8Len(x, from, count);
    const TTextSpan span = a >= x.size() ? TTextSpan{x.size(), 0} : TTextSpan{a, std::min(length, x.size() - a)};
    if (!characters) {
        const TTextSpan cut = CutsPc98Bytes(x, span, from, from + count);
        if (cut.bytesCut) return cut;
    }
    return span.length == 0 ? TTextSpan{0, 0} : span;
}

TVMachine::TTextSpan TVMachine::CutsPc98Bytes(std::string_view x, TTextSpan span, unsigned long from,
                                              unsigned long to) const
{
    if (!mOldListings) return span;
    const std::size_t end = span.from + span.length;
    const unsigned long endUnits = Utf8PosToJisPos(x, end);
    // A count past the text's end ends with the text.
    if (end == x.size()) to = std::min(to, endUnits);
    if (from >= to) return span;
    if (endUnits == to && Utf8PosToJisPos(x, span.from) == from) return span;
    return {from, to - from, true};
}

std::string TVMachine::TextOfBytesCut(std::string_view x, TTextSpan span) const
{
    const std::string bytes = pc98_bytes_of_text(x, Pc98Form());
    // The measure and the bytes agree on every text the machine makes; a text that is not
    // well-formed UTF-8 may count otherwise, and gives what bytes there are.
    return text_of_pc98_bytes(std::string_view(bytes).substr(std::min(span.from, bytes.size()), span.length),
                              Pc98Form());
}

inline int32_t TVMachine::InstrPositionInline(std::string_view x, std::string_view y, int32_t n, bool characters,
                                              bool ascii) const
{
    if (y.empty()) {
        // Old listings find the empty text only inside the text, as the Microsoft family
        // does: INSTR("","") and INSTR(4,"ABC","") are 0.
        if (mOldListings && !characters && n > TextLengthUnits(x, ascii)) return 0;
        return n;
    }
    if (!ascii) return InstrPositionMeasured(x, y, n, characters);
    const auto units = static_cast<unsigned long>(n - 1);
    bool gaveUp = false;
    const std::size_t p = text_search::find_text(x, y, std::min<std::size_t>(units, x.size()),
                                                 [this, &gaveUp] { return gaveUp = StopRequested(); });
    if (gaveUp) GiveUpForStop();
    return p == std::string_view::npos ? 0 : static_cast<int32_t>(p + 1);
}

int32_t TVMachine::InstrPosition(std::string_view x, std::string_view y, int32_t n, bool characters, bool ascii) const
{
    return InstrPositionInline(x, y, n, characters, ascii);
}

// INSTR in a text not known to be ASCII, whose positions are measured.
int32_t TVMachine::InstrPositionMeasured(std::string_view x, std::string_view y, int32_t n, bool characters) const
{
    if (mOldListings && !characters && !DiskBasicMode()) return InstrPositionInPc98Bytes(x, y, n);
    const unsigned long unit = characters ? 1 : 2;
    const auto units = static_cast<unsigned long>(n - 1);
    // The start's byte may lie before the start itself: a start within a full-width
    // character, or on a shift code of DISK-BASIC, stands at the character. A match
    // there is before the start and is passed over, so that P=INSTR(P+1,T$,S$) always
    // moves on.
    std::size_t start = JisPosToUtf8PosKernel(x, units, unit);
    bool gaveUp = false;
    for (;;) {
        // A long search asks for the stop request as it goes; a stopped one ends the run.
        const std::size_t p = text_search::find_text(x, y, start, [this, &gaveUp] { return gaveUp = StopRequested(); });
        if (gaveUp) GiveUpForStop();
        if (p == std::string_view::npos) return 0;
        const auto position = static_cast<int32_t>(Utf8PosToJisPosKernel(x, p, unit) + 1);
        if (position >= n) return position;
        start = p + text_measure::char_step(x, p).bytes;
    }
}

// INSTR in DOS-BASIC mode under the old-listings setting, where a text is its Shift-JIS
// bytes: the search runs over the bytes, so a one-byte code is found inside a kanji too,
// as the PC-98 finds it. DISK-BASIC mode's texts search by character, so that a kanji
// is found inside a run of them, whose bytes have no shift codes of their own.
int32_t TVMachine::InstrPositionInPc98Bytes(std::string_view x, std::string_view y, int32_t n) const
{
    const std::string bytesX = pc98_bytes_of_text(x, Pc98Form());
    const std::string bytesY = pc98_bytes_of_text(y, Pc98Form());
    const auto start = std::min<std::size_t>(static_cast<std::size_t>(n - 1), bytesX.size());
    bool gaveUp = false;
    const std::size_t p =
        text_search::find_text(bytesX, bytesY, start, [this, &gaveUp] { return gaveUp = StopRequested(); });
    if (gaveUp) GiveUpForStop();
    return p == std::string_view::npos ? 0 : static_cast<int32_t>(p + 1);
}

// LEN: the measure of the whole text.
int32_t TVMachine::TextLengthUnits(std::string_view x, bool ascii) const
{
    return static_cast<int32_t>(ascii ? x.size() : Utf8PosToJisPos(x, x.size()));
}

// The string operand on top becomes the span of its text; a part of an ASCII text
// is ASCII too.
void TVMachine::CutTopString(TStackData& x, TTextSpan span)
{
    if (span.bytesCut) [[unlikely]] {
        std::string made = TextOfBytesCut(x.View(), span);
        x.OwnText() = std::move(made);
        return;
    }
    const std::size_t size = x.View().size();
    if (span.from == 0 && span.length == size) return;
    const bool ascii = x.ascii;
    std::string& own = x.OwnText();
    if (span.from != 0) std::memmove(own.data(), own.data() + span.from, span.length);
    own.resize(span.length);
    x.ascii = ascii;
}

// --- handlers ---
// The functions of one string change the string operand where it lies on the stack
// into their result: a text the program works on is not copied again for each call.
// An error drops the operands first, as if they had been popped.

void TVMachine::ExeBasicLen(const TVMCode*)
{
    TStackData& x = TopStringArg();
    x.SetLong(TextLengthUnits(x.View(), x.ascii));
}

void TVMachine::ExeBasicLeftDl(const TVMCode*)
{
    const int32_t n = PopInt();
    TStackData& x = TopStringArg();
    if (!in_byte_range(n)) DropAndThrow(1, RTE_ILL_FUNC_CALL);
    CutTopString(x, LeftSpan(x.View(), n, x.ascii));
}

void TVMachine::ExeBasicRightDl(const TVMCode*)
{
    const int32_t n = PopInt();
    TStackData& x = TopStringArg();
    if (!in_byte_range(n)) DropAndThrow(1, RTE_ILL_FUNC_CALL);
    CutTopString(x, RightSpan(x.View(), n, x.ascii));
}

void TVMachine::DropAndThrow(std::size_t count, const char* key)
{
    for (; count != 0 && !ValueStack.empty(); --count) ValueStack.pop_back();
    throw RuntimeException2(key);
}

// MID$(x$, m[, n]) and KMID$ take n when the flag is set, then m, from the top.
void TVMachine::PopMidCounts(const TVMCode* code, int32_t& m, int32_t& n, std::size_t dropOnError)
{
    n = OperandFlag(code) ? PopInt() : 255;
    m = PopInt();
    if (m < 1 || m > 255 || !in_byte_range(n)) DropAndThrow(dropOnError, RTE_ILL_FUNC_CALL);
}

void TVMachine::PushMid(const TVMCode* code, bool characters)
{
    int32_t m, n;
    n = OperandFlag(code) ? PopInt() : 255;
    m = PopInt();
    TStackData& x = TopStringArg();
    if (m < 1 || m > 255 || !in_byte_range(n)) DropAndThrow(1, RTE_ILL_FUNC_CALL);
    CutTopString(x, MidSpan(x.View(), m, n, characters, x.ascii));
}

// A function of one string whose operand is the text of a plain variable, read in
// place: the dispatch loop leaves such a read off the stack when nothing between it
// and the function can change the variable (VMachineRunCodes.h). The function's
// other operands are on the stack as its handler finds them; the handler's errors,
// with its operands dropped, are raised alike.
void TVMachine::ExeStringFuncOfText(const TVMCode* code, const TVarInfo* v)
{
    switch (code->Cmd) {
    case vcLeftDl: PushSpanOfText<vcLeftDl>(code, v); return;
    case vcRightDl: PushSpanOfText<vcRightDl>(code, v); return;
    case vcMidDlFunc: PushSpanOfText<vcMidDlFunc>(code, v); return;
    case vcInstr:
    case vcKinstr: PushInstrOfText(code, v); return;
    default: throw RuntimeException2(RTE_INTERNAL_ERROR);
    }
}

bool TVMachine::JoinStringFuncOfText(const TVMCode* code, const TVarInfo* v)
{
    switch (code->Cmd) {
    case vcLeftDl: return JoinSpanOfText<vcLeftDl>(code, v);
    case vcRightDl: return JoinSpanOfText<vcRightDl>(code, v);
    case vcMidDlFunc: return JoinSpanOfText<vcMidDlFunc>(code, v);
    default: throw RuntimeException2(RTE_INTERNAL_ERROR);
    }
}

// The part of v's text that LEFT$, RIGHT$ or MID$ (Function) keeps, pushed as a text
// of its own.
template <TVMCodeCmd Function>
void TVMachine::PushSpanOfText(const TVMCode* code, const TVarInfo* v)
{
    const std::string& x = v->StringValues()[0];
    const bool ascii = v->ScalarTextAscii;
    TTextSpan span;
    if (!ascii || !PopAsciiSpan<Function>(code, x.size(), span)) span = PopSpanOfText(code, x, ascii);
    if (span.bytesCut) [[unlikely]]
        PushCopiedString(TextOfBytesCut(x, span), false);
    else
        PushCopiedString(std::string_view(x).substr(span.from, span.length), ascii);
}

// The same part joined onto the string below the function's operands: false, with
// nothing done, when the value there is no string.
template <TVMCodeCmd Function>
bool TVMachine::JoinSpanOfText(const TVMCode* code, const TVarInfo* v)
{
    const std::size_t operands = Function == vcMidDlFunc && OperandFlag(code) ? 2 : 1;
    if (ValueStack.size() <= operands || ValueStack.FromTop(operands).type != sdString) return false;
    const std::string& x = v->StringValues()[0];
    const bool ascii = v->ScalarTextAscii;
    TTextSpan span;
    if (!ascii || !PopAsciiSpan<Function>(code, x.size(), span)) span = PopSpanOfText(code, x, ascii);
    if (span.bytesCut) [[unlikely]] {
        JoinText(ValueStack.back(), TextOfBytesCut(x, span), false);
        return true;
    }
    const std::string_view part = std::string_view(x).substr(span.from, span.length);
    if (ascii)
        JoinAsciiPart(ValueStack.back(), part);
    else
        JoinText(ValueStack.back(), part, false);
    return true;
}

namespace {

// A count read where it lies, as CountOf reads the value its variable would push: the
// constant when there is no variable. False for a single-precision value that is not
// whole or not 0 to 255 (it is rounded, or fails, as ever) and for any other type.
bool count_in_place(const TVarInfo* v, int32_t constant, int32_t& n)
{
    if (v == nullptr) {
        n = constant;
        return true;
    }
    switch (v->BlockKind()) {
    case TVarInfo::TBlockKind::Int: n = v->IntValues()[0]; return true;
    case TVarInfo::TBlockKind::Single: return whole_count(v->SingleValues()[0], n);
    default: return false;
    }
}

// A length hidden from the optimizer. Knowing a part to be at most 255 bytes, GCC
// copies it with `rep movsb`, which is slow to start for the few bytes such parts
// mostly have (a program of them ran a quarter slower for a tenth fewer
// instructions); a length it does not know makes the copy call memcpy.
std::size_t unbounded(std::size_t n)
{
#if defined(__GNUC__)
    __asm__("" : "+r"(n));
#endif
    return n;
}

}  // namespace

bool TVMachine::CountedSpan(const TRunCode* block, bool join)
{
    // rkCountedSpan's and rkCountedSpanJoin's operands and flag mean the same.
    static_assert(std::is_same_v<TOperandsOf<rkCountedSpan>, TOperandsOf<rkCountedSpanJoin>> &&
                  std::is_same_v<TRunHeaderOf<rkCountedSpan>::Flag, TRunHeaderOf<rkCountedSpanJoin>::Flag>);
    const auto operands = operands_of<rkCountedSpan>(block);
    const TVarInfo* v = operands.text;
    int32_t first, second = 255;
    // Room for what the read and the counts' codes would push.
    const size_t room = join ? KIVO_ROOM_ASKED(rkCountedSpanJoin, *block) : KIVO_ROOM_ASKED(rkCountedSpan, *block);
    if (!ValueStack.RoomFor(room) || !holds_text(v) || !v->ScalarTextAscii ||
        !count_in_place(operands.first, operands.firstConstant, first))
        return false;
    const TCountedSpan function = run_flag<rkCountedSpan>(*block);
    if (function == TCountedSpan::Mid && !count_in_place(operands.second, operands.secondConstant, second))
        return false;
    const std::string& x = v->StringValues()[0];
    std::size_t from, length;
    if (!ascii_span(function, first, second, x.size(), from, length)) return false;
    const std::string_view part(x.data() + from, unbounded(length));
    if (!join) {
        PushCopiedString(part, true);
        return true;
    }
    if (ValueStack.empty() || ValueStack.back().type != sdString) return false;
    JoinAsciiPart(ValueStack.back(), part);
    return true;
}

// Each part's bytes are found before X$ changes. X$'s own string takes the joined text
// when its room suits the text as a store wants it, else a new one with a copy's room
// does; a part out of range or not ASCII, or a budget near its end, runs the codes.
bool TVMachine::StoreSpans(const TRunCode* block)
{
    const auto operands = operands_of<rkStoreSpans>(block);
    TVarInfo* x = operands.var;
    const auto count = static_cast<std::size_t>(operands.parts);
    if (!ValueStack.RoomFor(KIVO_ROOM_ASKED(rkStoreSpans, *block)) || !holds_text(x)) return false;
    if (x->OnRecordBuffer) [[unlikely]]
        LeaveRecordBuffer(x, 0);
    const TSpanPart* parts = Plan.spanParts.data() + operands.firstPart;
    std::array<std::string_view, MOST_SPAN_PARTS> views;  // set only as far as `count`
    std::size_t total = 0;
    for (std::size_t p = 0; p < count; ++p) {
        const TCountedSpanOperands& counts = parts[p].counts;
        const TVarInfo* v = counts.text;
        int32_t first, second = 255;
        if (!holds_text(v) || !v->ScalarTextAscii || !count_in_place(counts.first, counts.firstConstant, first) ||
            (parts[p].function == TCountedSpan::Mid && !count_in_place(counts.second, counts.secondConstant, second)))
            return false;
        const std::string& t = v->StringValues()[0];
        std::size_t from, length;
        if (!ascii_span(parts[p].function, first, second, t.size(), from, length)) return false;
        views[p] = {t.data() + from, unbounded(length)};
        total += length;
    }
    // Near the budget's end the codes run, and fail where they fail.
    if (2 * (total + kept_text::Slack(total)) > Memory.Room()) return false;
    std::string& text = x->StringValues()[0];
    NoteVarAccess(0, x, 0);
    if (!kept_text::Suits(text, total)) {
        // A string of the room a store's copy gets, made while X$'s old one, which a
        // part may be cut from, is still held. The old one's room then goes to the
        // pool of the values' strings, as a store that moves a value's string in gives it.
        const std::size_t room = kept_text::CopyRoom(total);
        ChargeText(kept_text::Held(text), kept_text::HeldFor(room));
        std::string made;
        made.reserve(room);
        for (std::size_t p = 0; p < count; ++p) made.append(views[p]);
        text.swap(made);
        std::string* spare = text_pool::Acquire();
        spare->swap(made);
        text_pool::Release(spare);
        x->ScalarTextAscii = true;
        return true;
    }
    // The first part may be cut from X$ itself: it moves to the front before X$ takes
    // its new length, which may be shorter than where the part lay.
    if (parts[0].counts.text == x) std::memmove(text.data(), views[0].data(), views[0].size());
    text.resize(total);
    char* out = text.data();
    if (parts[0].counts.text != x) std::memcpy(out, views[0].data(), views[0].size());
    out += views[0].size();
    for (std::size_t p = 1; p < count; ++p) {
        std::memcpy(out, views[p].data(), views[p].size());
        out += views[p].size();
    }
    x->ScalarTextAscii = true;
    return true;
}

bool TVMachine::CountedInstr(const TRunCode* block)
{
    const auto operands = operands_of<rkCountedInstr>(block);
    const TVarInfo* v = operands.text;
    int32_t n;
    if (!ValueStack.RoomFor(KIVO_ROOM_ASKED(rkCountedInstr, *block)) || !holds_text(v) ||
        !count_in_place(operands.start, operands.startConstant, n) || n < 1)
        return false;
    PushInt(InstrPositionInline(v->StringValues()[0],
                                std::string_view(operands.sought, static_cast<std::size_t>(operands.soughtLength)), n,
                                run_flag<rkCountedInstr>(*block), v->ScalarTextAscii));
    return true;
}

// INSTR or KINSTR of v's text: the text sought is on top, below it the start when the
// code's flag is set.
void TVMachine::PushInstrOfText(const TVMCode* code, const TVarInfo* v)
{
    if (ValueStack.empty()) ThrowStackEmpty();
    if (ValueStack.back().type != sdString) DropAndThrow(1, RTE_TYPE_MISMATCH);
    const std::size_t operands = OperandFlag(code) ? 2 : 1;
    if (ValueStack.size() < operands) ThrowStackEmpty();
    const int32_t n = operands == 2 ? InstrStart(ValueStack.FromTop(1)) : 1;
    if (n < 1) DropAndThrow(operands, RTE_ILL_FUNC_CALL);
    const int32_t found = InstrPositionInline(v->StringValues()[0], text_of(ValueStack.back()), n,
                                              code->Cmd == vcKinstr, v->ScalarTextAscii);
    for (std::size_t k = 0; k < operands; ++k) ValueStack.pop_back();
    PushInt(found);
}

// The span of x, an ASCII text of `size` bytes, that LEFT$, RIGHT$ or MID$ (Function)
// keeps, when its counts on top are numbers in range: they are popped. False, with
// nothing done, for anything else; PopSpanOfText then takes the counts as ever.
template <TVMCodeCmd Function>
bool TVMachine::PopAsciiSpan(const TVMCode* code, std::size_t size, TTextSpan& span)
{
    if (ValueStack.empty()) return false;
    const TStackData& top = ValueStack.back();
    if (!top.IsNumber()) return false;
    const int32_t last = CountOf(top);
    std::size_t operands = 1;
    bool found;
    if constexpr (Function == vcMidDlFunc) {
        // MID$(x$, m[, n]): without the flag the top is m, and n is 255.
        if (OperandFlag(code)) {
            if (ValueStack.size() < 2 || !ValueStack.FromTop(1).IsNumber()) return false;
            operands = 2;
            found = ascii_span(TCountedSpan::Mid, CountOf(ValueStack.FromTop(1)), last, size, span.from, span.length);
        } else {
            found = ascii_span(TCountedSpan::Mid, last, 255, size, span.from, span.length);
        }
    } else {
        (void)code;
        found = ascii_span(Function == vcLeftDl ? TCountedSpan::Left : TCountedSpan::Right, last, 0, size, span.from,
                           span.length);
    }
    if (!found) return false;
    ValueStack.DropPlain(operands);
    return true;
}

// The span of x that LEFT$, RIGHT$ or MID$ (the code) keeps, its counts popped; a
// count out of range is an illegal function call.
TVMachine::TTextSpan TVMachine::PopSpanOfText(const TVMCode* code, std::string_view x, bool ascii)
{
    if (code->Cmd == vcMidDlFunc) {
        int32_t m, n;
        PopMidCounts(code, m, n, 0);
        return MidSpan(x, m, n, false, ascii);
    }
    const int32_t n = PopInt();
    if (!in_byte_range(n)) throw RuntimeException2(RTE_ILL_FUNC_CALL);
    return code->Cmd == vcLeftDl ? LeftSpan(x, n, ascii) : RightSpan(x, n, ascii);
}

// INSTR(,x$,y$) leaves the start out: it is 1 then too.
int32_t TVMachine::InstrStart(const TStackData& given) const
{
    return given.type == sdOmitted ? 1 : CountOf(given);
}

void TVMachine::ExeBasicMidDlFunc(const TVMCode* code)
{
    PushMid(code, false);
}

// The MID$ statement: the new text is written over the variable's text from the
// start position, at most n units and never past its end (MidReplace.h). A start
// beyond the end changes nothing.
void TVMachine::ExeBasicMidDlProc(const TVMCode* code)
{
    MidStatement(code, false);
}

// MID$(A$, m) = A$ under the old-listings setting: the family copies the bytes one by
// one over the text they come from, so that each byte written is read again m - 1
// bytes on ("12345678" from 4 gives "12312312").
void TVMachine::ExeBasicMidDlOwnProc(const TVMCode* code)
{
    MidStatement(code, true);
}

void TVMachine::MidStatement(const TVMCode* code, bool ownText)
{
    const std::string r = PopStringArg();
    const int32_t n = OperandFlag(code) ? PopInt() : 255;
    const int32_t m = PopInt();
    std::vector<int32_t> popped;
    TVarInfo* v = PopVarRef(&popped);
    if (v == nullptr || v->VarType != tkString) throw RuntimeException2(RTE_TYPE_MISMATCH);
    const int32_t element = ElementNumber(v, popped);
    if (m < 1 || m > 255 || !in_byte_range(n)) throw RuntimeException2(RTE_ILL_FUNC_CALL);
    std::string* values = v->StringValues();
    if (values == nullptr) throw RuntimeException2(RTE_INTERNAL_ERROR);
    std::string& t = values[element];
    const std::size_t start = static_cast<std::size_t>(m - 1);
    if (mOldListings && !(is_ascii(t) && is_ascii(r))) {
        // The PC-98's bytes are written over its bytes, whatever characters they make:
        // a list's kanji is its two (or, between shift codes, more) bytes as CHR$'s are.
        std::string bytes = pc98_bytes_of_text(t, Pc98Form());
        const std::string newBytes = ownText ? std::string() : pc98_bytes_of_text(r, Pc98Form());
        const std::size_t count = std::min(static_cast<std::size_t>(n), ownText ? bytes.size() : newBytes.size());
        for (std::size_t i = 0; i < count && start + i < bytes.size(); ++i)
            bytes[start + i] = ownText ? bytes[i] : newBytes[i];
        t = text_of_pc98_bytes(bytes, Pc98Form());
        if (element == 0) v->ScalarTextAscii = is_ascii(t);
    } else if (ownText) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(n) && i < r.size() && start + i < t.size(); ++i)
            t[start + i] = t[i];
    } else {
        mid_replace(t, start, static_cast<std::size_t>(n), r, DiskBasicMode());
        if (element == 0) v->ScalarTextAscii = v->ScalarTextAscii && (is_ascii(r) || is_ascii(t));
    }
    // A field variable's text is its part of the record: the family writes the new bytes
    // into the buffer, where a later PUT finds them, and the variable stays laid on it.
    if (v->OnRecordBuffer) [[unlikely]]
        WriteFieldInPlace(v, element);
}

void TVMachine::PushInstr(const TVMCode* code, bool characters)
{
    // Operands from the top: y$, x$ and, when the flag is set, the start.
    const std::size_t operands = OperandFlag(code) ? 3 : 2;
    for (std::size_t k = 0; k < 2; ++k) {
        if (ValueStack.size() <= k) ThrowStackEmpty();
        if (ValueStack.FromTop(k).type != sdString) DropAndThrow(k + 1, RTE_TYPE_MISMATCH);
    }
    if (ValueStack.size() < operands) ThrowStackEmpty();
    const int32_t n = operands == 3 ? InstrStart(ValueStack.FromTop(2)) : 1;
    if (n < 1) DropAndThrow(operands, RTE_ILL_FUNC_CALL);
    const TStackData& x = ValueStack.FromTop(1);
    const int32_t found = InstrPosition(x.View(), ValueStack.FromTop(0).View(), n, characters, x.ascii);
    for (std::size_t k = 0; k < operands; ++k) ValueStack.pop_back();
    PushInt(found);
}

void TVMachine::ExeBasicInstr(const TVMCode* code)
{
    PushInstr(code, false);
}

void TVMachine::ExeBasicAsc(const TVMCode*)
{
    const std::string x = PopStringArg();
    if (x.empty()) {
        // The Microsoft family has no code to give for the empty text.
        if (mOldListings) throw RuntimeException2(RTE_ILL_FUNC_CALL);
        PushInt(0);
        return;
    }
    // Under the old-listings setting the first byte the PC-98 holds the text in.
    PushInt(mOldListings ? pc98_first_byte(x, Pc98Form()) : static_cast<unsigned char>(x[0]));
}

std::string TVMachine::ChrDl(int32_t n) const
{
    std::string text;
    AppendChrDl(text, n);
    return text;
}

void TVMachine::AppendChrDl(std::string& out, int32_t n) const
{
    // Under the old-listings setting every code is the PC-98's byte.
    if (mOldListings) {
        out += text_of_pc98_code(static_cast<unsigned char>(n));
        return;
    }
    if (n >= 0xA1 && n <= 0xDF) {
        const std::size_t index = static_cast<std::size_t>(n - 0xA1);
        out += index < MidCode->HalfKanaTable.size() ? std::string_view(MidCode->HalfKanaTable[index]) : " ";
        return;
    }
    out += n >= 0 && n <= 126 ? static_cast<char>(n) : ' ';
}

void TVMachine::ExeBasicChrDl(const TVMCode*)
{
    const int32_t n = PopInt();
    if (!in_byte_range(n)) throw RuntimeException2(RTE_ILL_FUNC_CALL);
    // Written straight into the pushed value's string.
    AppendChrDl(PushNewText(n < 0x80), n);
}

void TVMachine::ExeBasicStrDl(const TVMCode*)
{
    // PRINT's text of the number without its trailing blank, written straight into
    // the pushed value's string.
    char digits[64];
    std::size_t length;
    if (mOldListings) {
        length = OldNumberChars(digits, Top());
        Pop();
    } else {
        length = NumberChars(digits, PopDouble());
    }
    std::string& text = PushNewText(true);
    if (length == 0 || digits[0] != '-') text += ' ';
    text.append(digits, length);
}

namespace {

bool val_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

// VAL's text of an &-number as the family reads it: blanks after "&", "&H" or "&O" are
// passed over ("& 17", "&H 1F"), but a blank between "&" and its letter, or one inside
// the digits with more after it ("& H1F", "&H 1 F"), is an Illegal function call.
// Empty for such a text, else the text without those blanks.
std::string old_radix_text(const std::string& x)
{
    std::size_t i = 1;
    while (i < x.size() && val_blank(x[i])) ++i;
    std::string kept = "&";
    if (i < x.size() && (x[i] == 'H' || x[i] == 'h' || x[i] == 'O' || x[i] == 'o')) {
        if (i > 1) return std::string();
        kept += x[i++];
        while (i < x.size() && val_blank(x[i])) ++i;
    }
    std::size_t end = i;
    while (end < x.size() && !val_blank(x[end])) ++end;
    if (std::any_of(x.begin() + static_cast<std::ptrdiff_t>(end), x.end(), [](char c) { return !val_blank(c); }))
        return std::string();
    return kept + x.substr(i, end - i);
}

}  // namespace

void TVMachine::ExeBasicVal(const TVMCode*)
{
    std::string x = trim(PopStringArg());
    if (mOldListings && !x.empty() && x[0] == '&') {
        x = old_radix_text(x);
        if (x.empty()) throw RuntimeException2(RTE_ILL_FUNC_CALL);
    } else if (mOldListings) {
        // The family reads a decimal number's text past blanks, tabs and line feeds
        // anywhere in it: "1 2" is 12.
        std::erase_if(x, val_blank);
    }
    if (!x.empty() && x[0] == '&') {
        uint32_t value = 0;
        if (x.size() > 1 && (x[1] == 'H' || x[1] == 'h')) {
            for (std::size_t i = 2; i < x.size() && hex_digit(x[i]) >= 0; ++i)
                value = value * 16 + static_cast<uint32_t>(hex_digit(x[i]));
        } else if (x.size() > 1) {
            // "&17", "&O17" and any other one character before the digits.
            std::size_t i = x[1] >= '0' && x[1] <= '9' ? 1 : 2;
            for (; i < x.size() && x[i] >= '0' && x[i] <= '9'; ++i) {
                if (x[i] >= '8') throw RuntimeException2(RTE_ILL_FUNC_CALL);
                value = value * 8 + static_cast<uint32_t>(x[i] - '0');
            }
        }
        PushInt(static_cast<int32_t>(value));
        return;
    }
    const TBasicNumber number = parse_basic_number(x);
    // Past a double's range: a floating overflow under the old-listings setting.
    if (number.status == TBasicNumberStatus::Overflow)
        throw RuntimeException2(mOldListings ? RTE_OVERFLOW : RTE_ILL_FUNC_CALL);
    PushDouble(number.value);
}

// HEX$ and OCT$: -32768 to 65535, negative numbers as their 16-bit form.
void TVMachine::PushRadixText(uint32_t base)
{
    int32_t n = PopInt();
    if (n < -32768 || n > 65535) throw RuntimeException2(RTE_ILL_FUNC_CALL);
    if (n < 0) n += 65536;
    PushOwnedString(digits_of(static_cast<uint32_t>(n), base), true);
}

void TVMachine::ExeBasicHexDl(const TVMCode*)
{
    PushRadixText(16);
}

void TVMachine::ExeBasicOctDl(const TVMCode*)
{
    PushRadixText(8);
}

void TVMachine::ExeBasicSpaceDl(const TVMCode*)
{
    const int32_t n = PopInt();
    if (!in_byte_range(n)) throw RuntimeException2(RTE_ILL_FUNC_CALL);
    PushOwnedString(std::string(static_cast<std::size_t>(n), ' '), true);
}

// The fill of STRING$ is one character: a number as CHR$ gives it (so that codes
// 0x80 and above give the same half-width katakana or blank and never a broken
// UTF-8 byte), a text its first character (a multi-byte character whole).
void TVMachine::ExeBasicStringDl(const TVMCode*)
{
    const TStackData c = Pop();
    const int32_t n = PopInt();
    if (!in_byte_range(n)) throw RuntimeException2(RTE_ILL_FUNC_CALL);
    std::string fill;
    if (c.type == sdString) {
        const std::string_view text = c.View();
        if (!text.empty()) fill = std::string(text.substr(0, char_step(text, 0).bytes));
    } else if (c.IsNumber()) {
        const int32_t code = StackInt(c);
        if (!in_byte_range(code)) throw RuntimeException2(RTE_ILL_FUNC_CALL);
        fill = ChrDl(code);
    }
    std::string text;
    text.reserve(fill.size() * static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i) text += fill;
    PushOwnedString(std::move(text));
}
