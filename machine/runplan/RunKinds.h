#pragma once
// The run kinds of the dispatch loop, one row a kind. Before a run, every code gets a
// kind (RunPlan.h); the loop jumps on it. A row says how many codes the kind spans,
// what its entry of the plan's targets holds, what it does to the value stack, and the
// codes it stands for, in the order the compiler writes them. The planner matches a
// kind's codes and the loop steps over them by the same width; the run plan's test
// checks every planned kind's codes and stack effect against its row.
//
// Width: the codes the kind spans, which the loop steps over when it is done; SPAN_TO_TARGET
// when the span ends at the code its target names (for a FOR loop: the loop's vcBFJmp);
// SPAN_OF_OPERANDS for an element's block, whose target says whether it holds a constant
// and its operator.
// A kind whose fast path fails runs its first code alone instead. The codes after the
// first keep their own kinds, so a jump that lands on one runs it alone. No block spans
// a code that a jump lands on but rkForStep: it goes on into the test block after it,
// where the FOR's first jump lands.
//
// Stack effect: the entries the kind pops and pushes; OWN for what its code's handler
// does, which depends on the code. "Left" is what its codes would do beyond that: a kind
// that leaves entries off the stack (left > 0: a reference, a text read in place) is
// followed by one that takes them up (left < 0) in place of popping them, and the codes
// between never reach below them. Should the loop leave those codes for the interrupt
// service, it first pushes what was left off where it would lie.
//
// Shapes: "M" is the marker vcBPushSpecial tkVar that opens a variable reference, "V"
// a plain variable, "c" a pushed constant, "op" one of the arithmetic codes but the
// divisions, integer division and MOD, "value" codes that change no variable (pushes,
// plain variables, the arithmetic kinds, the functions of numbers; for element stores
// also LEN of a plain string variable as rkLenOfText reads it and element reads as
// rkLoadElement reads them), "text" pushes, plain variables, LEN of a plain string
// variable, the arithmetic kinds (no function of numbers) and the string functions
// CHR$, STR$, HEX$, OCT$ and SPACE$.

#include <cstddef>
#include <cstdint>

// What a kind's entry of TRunPlan::targets holds.
enum class TRunTarget : uint8_t {
    None,       // nothing: 0
    Jump,       // the code the jump goes to (for vcBFJmp, where the label it expects names; 0 when none)
    ForLoop,    // the loop's index among the plan's FOR loops
    LastCode,   // the block's last code
    Reference,  // the vcBPushVar of the variable's reference, before the store
    AsciiFlag,  // 1 when the block's text is all ASCII, else 0
    Operands,   // what the block found within it, decoded when it was planned (TBlockOperands)
};

// What a kind is when it lies within an operand that a block computes on its own
// (TRunPlanner::OperandStep): the class says what it does there, whatever the kind's
// place in the table.
enum class TRunOperand : uint8_t {
    None,      // no operand: a block that meets it ends before it
    Constant,  // pushes a number constant (a block's constant operand)
    Value,     // pushes a value and changes no variable: a text, a plain variable, LEN
    ConstOp,   // an arithmetic operator that a block computes on a constant: +, -, *
    Operator,  // any other arithmetic operator: /, \, MOD, which can fail
};

constexpr uint8_t SPAN_TO_TARGET = 0;
// An element's block: four codes, six with the constant and operator its target holds.
constexpr uint8_t SPAN_OF_OPERANDS = 255;
constexpr int8_t OWN = -1;

// clang-format off
//    kind                width             target     pops pushes left operand   codes it stands for
#define KIVO_RUN_KINDS(X) \
    X(rkGeneric,          1,                None,      OWN, OWN,   0,   None,     "any code, through its handler") \
    X(rkEnd,              1,                None,      0,   0,     0,   None,     "the entry past the last code: the run ends") \
    X(rkLineBegin,        1,                None,      0,   0,     0,   None,     "vcBLineBegin") \
    X(rkPushInt,          1,                None,      0,   1,     0,   Constant, "vcBPushInt c") \
    X(rkPushSingle,       1,                None,      0,   1,     0,   Constant, "vcBPushFloat c") \
    X(rkPushDouble,       1,                None,      0,   1,     0,   Constant, "vcBPushDouble c") \
    X(rkPushString,       1,                None,      0,   1,     0,   Value,    "vcBPushString literal") \
    X(rkPushVar,          1,                None,      0,   1,     0,   None,     "vcBPushVar X") \
    X(rkPushSpecial,      1,                None,      0,   1,     0,   None,     "vcBPushSpecial kind") \
    X(rkLoadPlainVar,     2,                None,      0,   1,     0,   Value,    "M, vcBLoadArray V: V's value") \
    X(rkPushVarRef,       2,                None,      0,   2,     0,   None,     "M, vcBPushVar V: V's reference") \
    X(rkAssignArray,      1,                None,      OWN, OWN,   0,   None,     "vcBAssignArray") \
    X(rkLoadArray,        1,                None,      OWN, OWN,   0,   None,     "vcBLoadArray X") \
    X(rkJump,             2,                Jump,      0,   0,     0,   None,     "vcBPushString label or vcBPushInt line, vcBJmp") \
    X(rkCall,             2,                Jump,      0,   1,     0,   None,     "vcBPushString label or vcBPushInt line, vcBCall: " \
                                                                                  "pushes the return position") \
    X(rkFJmp,             1,                Jump,      2,   0,     0,   None,     "vcBFJmp: pops the condition and the label") \
    X(rkCmpForFJmp,       2,                None,      4,   0,     0,   None,     "vcBCmpFor, vcBFJmp: label, variable, limit, step") \
    X(rkEqualIntFJmp,     2,                None,      3,   0,     0,   None,     "vcBEqualInt, vcBFJmp: label and two operands") \
    X(rkNoteqIntFJmp,     2,                None,      3,   0,     0,   None,     "vcBNoteqInt, vcBFJmp") \
    X(rkLtIntFJmp,        2,                None,      3,   0,     0,   None,     "vcBLtInt, vcBFJmp") \
    X(rkLeIntFJmp,        2,                None,      3,   0,     0,   None,     "vcBLeInt, vcBFJmp") \
    X(rkGtIntFJmp,        2,                None,      3,   0,     0,   None,     "vcBGtInt, vcBFJmp") \
    X(rkGeIntFJmp,        2,                None,      3,   0,     0,   None,     "vcBGeInt, vcBFJmp") \
    X(rkEqualSingleFJmp,  2,                None,      3,   0,     0,   None,     "vcBEqualFloat, vcBFJmp") \
    X(rkNoteqSingleFJmp,  2,                None,      3,   0,     0,   None,     "vcBNoteqFloat, vcBFJmp") \
    X(rkLtSingleFJmp,     2,                None,      3,   0,     0,   None,     "vcBLtFloat, vcBFJmp") \
    X(rkLeSingleFJmp,     2,                None,      3,   0,     0,   None,     "vcBLeFloat, vcBFJmp") \
    X(rkGtSingleFJmp,     2,                None,      3,   0,     0,   None,     "vcBGtFloat, vcBFJmp") \
    X(rkGeSingleFJmp,     2,                None,      3,   0,     0,   None,     "vcBGeFloat, vcBFJmp") \
    X(rkEqualDoubleFJmp,  2,                None,      3,   0,     0,   None,     "vcBEqualDouble, vcBFJmp") \
    X(rkNoteqDoubleFJmp,  2,                None,      3,   0,     0,   None,     "vcBNoteqDouble, vcBFJmp") \
    X(rkLtDoubleFJmp,     2,                None,      3,   0,     0,   None,     "vcBLtDouble, vcBFJmp") \
    X(rkLeDoubleFJmp,     2,                None,      3,   0,     0,   None,     "vcBLeDouble, vcBFJmp") \
    X(rkGtDoubleFJmp,     2,                None,      3,   0,     0,   None,     "vcBGtDouble, vcBFJmp") \
    X(rkGeDoubleFJmp,     2,                None,      3,   0,     0,   None,     "vcBGeDouble, vcBFJmp") \
    X(rkAddInt,           1,                None,      2,   1,     0,   ConstOp,  "vcBAddInt") \
    X(rkSubInt,           1,                None,      2,   1,     0,   ConstOp,  "vcBSubInt") \
    X(rkMulInt,           1,                None,      2,   1,     0,   ConstOp,  "vcBMulInt") \
    X(rkAddSingle,        1,                None,      2,   1,     0,   ConstOp,  "vcBAddFloat") \
    X(rkSubSingle,        1,                None,      2,   1,     0,   ConstOp,  "vcBSubFloat") \
    X(rkMulSingle,        1,                None,      2,   1,     0,   ConstOp,  "vcBMulFloat") \
    X(rkDivSingle,        1,                None,      2,   1,     0,   Operator, "vcBDivFloat") \
    X(rkAddDouble,        1,                None,      2,   1,     0,   ConstOp,  "vcBAddDouble") \
    X(rkSubDouble,        1,                None,      2,   1,     0,   ConstOp,  "vcBSubDouble") \
    X(rkMulDouble,        1,                None,      2,   1,     0,   ConstOp,  "vcBMulDouble") \
    X(rkDivDouble,        1,                None,      2,   1,     0,   Operator, "vcBDivDouble") \
    X(rkIdivInt,          1,                None,      2,   1,     0,   Operator, "vcBIdivInt, vcBIdivFloat or vcBIdivDouble") \
    X(rkModInt,           1,                None,      2,   1,     0,   Operator, "vcBModInt, vcBModFloat or vcBModDouble") \
    X(rkForStep,          SPAN_TO_TARGET,   ForLoop,   0,   0,     0,   None,     "M, vcBPushVar V, M, vcBLoadArray V, step, vcBAddDouble, " \
                                                                                  "vcBAssignArray, then rkForTest's codes (RunPlanFor.cpp)") \
    X(rkForTest,          SPAN_TO_TARGET,   ForLoop,   0,   0,     0,   None,     "vcBPushString exit, M, vcBLoadArray V, limit, step, " \
                                                                                  "vcBCmpFor, vcBFJmp") \
    X(rkSkipVarRef,       2,                None,      0,   0,     2,   None,     "M, vcBPushVar V of an assignment that rkStorePlain ends") \
    X(rkStorePlain,       1,                Reference, 1,   0,     -2,  None,     "vcBAssignArray after M, vcBPushVar V, value") \
    X(rkReturn,           1,                None,      1,   0,     0,   None,     "vcBRet: pops the return position; one with a target " \
                                                                                  "line, or with entries above the return position, runs " \
                                                                                  "through its handler") \
    X(rkNumberFunction,   1,                None,      OWN, OWN,   0,   None,     "a function of numbers: ABS, ATN, CINT, CSNG, CDBL, COS, " \
                                                                                  "EXP, FIX, INT, LOG, RND, SGN, SIN, SQR, TAN, ^") \
    X(rkReadTextLater,    2,                None,      0,   0,     1,   None,     "M, vcBLoadArray V$, read by the rkStringFunc or " \
                                                                                  "rkStringFuncJoin below") \
    X(rkStringFunc,       1,                None,      OWN, OWN,   -1,  None,     "vcLeftDl, vcRightDl, vcMidDlFunc, vcInstr or vcKinstr " \
                                                                                  "of that text") \
    X(rkStringFuncJoin,   2,                None,      OWN, OWN,   -1,  None,     "vcLeftDl, vcRightDl or vcMidDlFunc of that text, " \
                                                                                  "vcBAddString") \
    X(rkLenOfText,        3,                None,      0,   1,     0,   Value,    "M, vcBLoadArray V$, vcLen: pushes the length") \
    X(rkInstrOfTexts,     5,                None,      0,   1,     0,   None,     "M, vcBLoadArray X$, M, vcBLoadArray Y$, vcInstr or " \
                                                                                  "vcKinstr: pushes the position") \
    X(rkUpdatePlain,      7,                Operands,  0,   0,     0,   None,     "M, vcBPushVar V, M, vcBLoadArray V, c, op, vcBAssignArray") \
    X(rkUpdateByVar,      8,                None,      0,   0,     0,   None,     "M, vcBPushVar V, M, vcBLoadArray V, M, vcBLoadArray W, " \
                                                                                  "vcBAdd/vcBSub (Int or Float), vcBAssignArray") \
    X(rkAppendPlain,      7,                AsciiFlag, 0,   0,     0,   None,     "M, vcBPushVar V$, M, vcBLoadArray V$, vcBPushString " \
                                                                                  "literal, vcBAddString, vcBAssignArray") \
    X(rkJoinPlain,        8,                None,      0,   0,     0,   None,     "M, vcBPushVar X$, M, vcBLoadArray A$, M, vcBLoadArray B$, " \
                                                                                  "vcBAddString, vcBAssignArray") \
    X(rkAppendLater,      4,                None,      0,   0,     3,   None,     "M, vcBPushVar V$, M, vcBLoadArray V$ before text, then " \
                                                                                  "rkAppendStore or rkAppendChr: reference and value") \
    X(rkAppendStore,      2,                None,      1,   0,     -3,  None,     "vcBAddString, vcBAssignArray that end rkAppendLater's: " \
                                                                                  "pops the text") \
    X(rkAppendChr,        3,                None,      1,   0,     -3,  None,     "vcChrDl as the last code of that text, then " \
                                                                                  "rkAppendStore's codes: pops the character code") \
    X(rkLoadElement,      SPAN_OF_OPERANDS, Operands,  0,   1,     0,   None,     "M, M, vcBLoadArray J, [c, op,] vcBLoadArray A (J numeric): " \
                                                                                  "pushes the element's value") \
    X(rkStoreElementRef,  SPAN_OF_OPERANDS, Operands,  0,   0,     3,   None,     "M, M, vcBLoadArray J, [vcBPushInt n, op,] vcBPushVar A " \
                                                                                  "before value, then rkStoreElement: A's reference") \
    X(rkStoreElement,     1,                None,      1,   0,     -3,  None,     "vcBAssignArray that ends rkStoreElementRef's: pops the value")
// clang-format on

enum TRunKind : uint8_t {
#define KIVO_RUN_KIND_ENUM(kind, ...) kind,
    KIVO_RUN_KINDS(KIVO_RUN_KIND_ENUM)
#undef KIVO_RUN_KIND_ENUM
};

struct TRunKindRow {
    const char* name;
    uint8_t width;
    TRunTarget target;
    int8_t pops;
    int8_t pushes;
    int8_t left;
    TRunOperand operand;
    const char* shape;
};

inline constexpr TRunKindRow RUN_KIND_ROWS[] = {
#define KIVO_RUN_KIND_ROW(kind, width, target, pops, pushes, left, operand, shape)                                     \
    {#kind, width, TRunTarget::target, pops, pushes, left, TRunOperand::operand, shape},
    KIVO_RUN_KINDS(KIVO_RUN_KIND_ROW)
#undef KIVO_RUN_KIND_ROW
};

// The codes a kind of fixed width spans: a constant wherever it is read.
template <TRunKind kind>
requires(RUN_KIND_ROWS[kind].width != SPAN_TO_TARGET &&
         RUN_KIND_ROWS[kind].width != SPAN_OF_OPERANDS) inline constexpr size_t WIDTH_OF = RUN_KIND_ROWS[kind].width;

// What a block that computes on a constant and an operator within its span found there
// (rkUpdatePlain, rkLoadElement, rkStoreElementRef), decoded once when it was planned and
// kept as its target: the loop reads these, never the kinds of the codes within a block,
// which are theirs for running alone. Both are said as the kinds those codes have alone;
// rkGeneric is none.
struct TBlockOperands {
    uint8_t constant = rkGeneric;  // rkPushInt, rkPushSingle or rkPushDouble
    uint8_t op = rkGeneric;        // rkAddInt, rkSubInt, ..., rkMulDouble
};
constexpr int32_t pack_operands(TBlockOperands operands)
{
    return static_cast<int32_t>(operands.constant | operands.op << 8);
}
constexpr TBlockOperands unpack_operands(int32_t target)
{
    return {static_cast<uint8_t>(target & 0xFF), static_cast<uint8_t>((target >> 8) & 0xFF)};
}

// The kinds a block may hold within its span besides those its codes have alone (the
// kinds of single codes and pairs, RunPlan.cpp): the stores and ends it falls back to,
// which are the block's own. Any other kind given to a code within a block would run in
// place of what the block expects there when it falls back; the planner refuses it.
struct TBlockOwnKinds {
    TRunKind block;
    TRunKind own[2];  // rkGeneric: none
};
// clang-format off
inline constexpr TBlockOwnKinds BLOCK_OWN_KINDS[] = {
    {rkForStep,     {rkForTest, rkStorePlain}},  // the test it runs into; the increment's store
    {rkUpdatePlain, {rkStorePlain}},             // the assignment it falls back to
    {rkUpdateByVar, {rkStorePlain}},
    {rkAppendChr,   {rkAppendStore}},            // the + and the store after CHR$
};
// clang-format on
