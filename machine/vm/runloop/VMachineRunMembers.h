// The members of TVMachine that the dispatch loop (VMachineRunCodes.h) and its
// blocks use: included inside the class, where it stood. No include guard: it is part
// of the class's body, never a header of its own.
// The work outside the loop is in VMachineFusedWork.cpp.
// Plans the run, after charging the plan and the compiled program to the
// budget; false when a stop request came first (the plan is then not whole, and
// nothing may run).
bool PlanRun();
void RunLoop();
// The loop as the run fixes it before it starts (TLoopMode): whole-number `+ - *`
// checked under the old-listings setting (a result past the range stops with Overflow,
// and so does a single or double result past its type's range) or wrapped round, and
// assignments noted or not for a machine that watches them. Each loop is made for one
// mode, so the common run pays for neither test.
template <bool WholeCheckedHere, bool NotesAccessHere>
struct TLoopMode {
    static constexpr bool WholeChecked = WholeCheckedHere;
    static constexpr bool NotesAccess = NotesAccessHere;
};
template <class Mode>
void RunLoopAs();
template <class Mode>
[[gnu::always_inline]] int32_t LoopAdd(int32_t a, int32_t b)
{
    if constexpr (Mode::WholeChecked) return IntAdd(a, b);
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
template <class Mode>
[[gnu::always_inline]] int32_t LoopSub(int32_t a, int32_t b)
{
    if constexpr (Mode::WholeChecked) return IntSub(a, b);
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
template <class Mode>
[[gnu::always_inline]] int32_t LoopMul(int32_t a, int32_t b)
{
    if constexpr (Mode::WholeChecked) return IntMul(a, b);
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
// A single or double result as Floating checks it, by the loop's mode: past the type's
// range it stops with Overflow under the old-listings setting.
template <class Mode, typename T>
[[gnu::always_inline]] T LoopFloating(T x)
{
    if constexpr (Mode::WholeChecked) {
        if (!std::isfinite(x)) [[unlikely]]
            ThrowOverflow();
    }
    return x;
}
// A number made whole as Rounded makes it, and whether it lies past the range, by the
// rounding of the loop's mode (the old-listings setting rounds a half away from zero).
template <class Mode>
[[gnu::always_inline]] static int32_t LoopRounded(double x)
{
    if constexpr (Mode::WholeChecked) return RoundAway(x);
    return RoundOff(x);
}
template <class Mode>
[[gnu::always_inline]] static bool LoopPastWholeRange(double x)
{
    return PastWholeRangeOf(x, Mode::WholeChecked);
}
template <class Mode>
[[gnu::always_inline]] void LoopNote(TVarInfo* var, long element)
{
    // The mode is chosen from the flag NoteVarAccess tests, which a run never changes.
    if constexpr (Mode::NotesAccess) RegisterVarAccess(0, var, element);
}
// OPTION BASE as the loop's blocks read it: one load from the machine. Only a handler
// changes it (OPTION BASE, a run of another program), and the loop reads it again after
// each, but the functions of numbers, which never change it.
int32_t LoopOptionBase = 0;
// The code the loop last ran through its handler, and the code of the jump or the
// handler after which it found the interrupt word set (null once served): a stop taken
// there names that code's line. Members, not the loop's locals: held in registers, they
// cost the loop's fast paths their own.
const TVMCode* LoopHanded = nullptr;
const TVMCode* LoopLandedFrom = nullptr;
// A stop request met within a statement: the codes run since (the loop runs on to the
// next statement's beginning), and the code it was met at, whose line the stop names.
// Members for the same reason.
uint32_t LoopStopDeferredCodes = 0;
const TVMCode* LoopStopMetAt = nullptr;
// The blocks' work that the loop inlines (VMachineRunBlocks.h) and what it leaves
// out of line (VMachineFusedWork.cpp).
template <class Mode>
[[gnu::always_inline]] inline bool UpdateByConstant(TVarInfo* v, TRunArith op, TRunNumber type,
                                                    TRunConstant::TInPlace constant);
template <class Mode>
[[gnu::always_inline]] inline bool UpdateByVariable(TVarInfo* v, TRunArith op, const TVarInfo* w);
// `kind` is the block's TRunKind (RunKinds.h, which the machine's header does not take in).
template <auto kind>
[[gnu::always_inline]] inline bool BlockElement(const TRunCode& block, const TVarInfo* j,
                                                TRunConstant::TInPlace constant, int32_t optionBase, int32_t& element);
template <class Mode>
[[gnu::always_inline]] inline bool CopyElementInline(TVarInfo* v, const TVarInfo* array, int32_t element);
template <class Mode>
[[gnu::always_inline]] inline bool StoreVarInline(TVarInfo* array, int32_t element, const TVarInfo* v);
template <class Mode>
[[gnu::always_inline]] inline bool StoreWholeInline(TVarInfo* array, int32_t element, int32_t n);
template <class Mode>
[[gnu::always_inline]] inline bool MoveElementInline(TVarInfo* array, int32_t to, const TVarInfo* source, int32_t from);
[[gnu::always_inline]] inline int32_t PlainReturnIndex() const;
template <class Mode>
[[gnu::always_inline]] inline bool AssignTopInline();
[[gnu::always_inline]] inline bool LoadElementOnTopInline(const TVarInfo* v);
template <class Mode>
[[gnu::always_inline]] inline void AppendLiteral(TVarInfo* v, std::string_view tail, bool tailAscii);
[[gnu::always_inline]] inline bool TestForLoop(const TForLoop& loop, int32_t& next) const;
template <class Mode>
[[gnu::always_inline]] inline bool StepFixedForLoop(const TForLoop& loop, bool& goesOn);
// left op c, in place, as the operator's code computes it on the pushed constant.
void ApplyArith(TStackData& left, TRunArith op, TRunNumber type, TRunConstant constant);
// Pushes a variable's text that was left off the stack, to where it would lie.
void PushTextReadLater(const TVarInfo* v, size_t depth);
// Pushes the reference and the text of the variable of an append left off the
// stack, to where they would lie.
void PushAppendLater(TVarInfo* v, size_t depth);
// Pushes the reference rkStoreElementRef left off: the marker, the subscript of
// `element` and the array, at `depth`.
void PushElementRefLater(TVarInfo* array, int32_t element, size_t depth);
// X$ = X$ + ...: the room X$'s text needs for `tailSize` more bytes, checked
// against the budget while the old string is still held; 0 when it has the room.
size_t CheckAppendRoom(const std::string& text, size_t tailSize);
// Appends `tail` to a variable's text, into the room CheckAppendRoom gave, and
// charges what the text comes to hold.
void AppendKept(std::string& text, std::string_view tail, size_t room);
// AppendKept's move to a string of `room`: out of line, so that the functions that
// inline AppendKept (AppendToText, JoinPlainTexts) carry only the append into the room
// a text has.
[[gnu::noinline]] void AppendGrown(std::string& text, std::string_view tail, size_t room);
// X$ = X$ + r for a plain string variable, as rkAppendStore ends it.
void AppendToText(TVarInfo* x, std::string_view tail, bool tailAscii);
// Out of the dispatch loop, so that its registers stay with the common codes.
[[gnu::noinline]] bool AppendChrToText(TVarInfo* x);
// INSTR(X$, Y$), or with `characters` KINSTR(X$, Y$).
[[gnu::noinline]] void PushInstrOfTexts(const TVarInfo* x, const TVarInfo* y, bool characters);
// X$ = A$ + B$ for plain string variables, as rkJoinPlain runs it.
void JoinPlainTexts(TVarInfo* x, const TVarInfo* a, const TVarInfo* b);
// X$ = a join of LEFT$, RIGHT$ and MID$ of plain variables, as rkStoreSpans runs it
// (VMachineStrings.cpp); false, with nothing done, when the codes must run.
[[gnu::noinline]] bool StoreSpans(const TRunCode* block);
[[gnu::always_inline]] inline TStackData& LeftOperand();
// A plain variable's push and store: element 0, which every record with a block holds
// (VarInfo.h), so that only a variable without one takes the element's checks.
[[gnu::always_inline]] inline void PushPlainInline(const TVarInfo* v);
[[gnu::always_inline]] inline void StorePlainInline(TVarInfo* v, TStackData& value);
[[gnu::always_inline]] inline int32_t OneSubscriptElement(const TVarInfo* v, const TStackData& s) const;

public:
// The FOR loops the dispatch loop runs as blocks (machine/runplan/RunPlan.h).
using TForValue = ::TForValue;
using TForOperand = ::TForOperand;
using TForLoop = ::TForLoop;

protected:
// A variable's number, a value or a FOR operand (VMachineElements.h); false when a
// variable holds no number (the codes then run one by one and fail as they fail).
[[gnu::always_inline]] static inline bool ForNumber(const TVarInfo* v, double& out);
// Stores the sum of a FOR variable and its step into the variable, which ForNumber
// has read; what the variable then holds, as a double.
template <class Mode>
[[gnu::always_inline]] static inline double StoreForNumber(TVarInfo* v, double sum);
// A value as its push would leave it on the stack. Out of line, as a FOR starts
// once a loop.
static bool ForValue(const TForValue& value, TStackData& out);
[[gnu::always_inline]] static inline bool ForValueNumber(const TForValue& value, double& out);
[[gnu::always_inline]] inline bool ForOperandValue(const TForOperand& operand, double& out) const;
