// Numeric functions and conversions: ABS, ATN, COS, EXP, LOG, SIN, SQR, TAN, FIX,
// INT, SGN, CINT, CSNG, CDBL, RND and RANDOMIZE.

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "machine/devices/BasicRsrc.h"
#include "machine/text/LeadingNumbers.h"
#include "machine/vm/RandomNumbers.h"
#include "machine/vm/VMachine.h"

namespace {

// The value truncated (or rounded down) as a 32-bit integer; NaN gives 0 and values
// beyond the range give its nearest end.
int32_t to_int32(double x)
{
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (x <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(x);
}

// FIX and INT in place: `part` of the number on top. They give a whole number, held at
// the ends of the range; under the old-listings setting (`keepType`) they keep their
// argument's type, as the PC-98 keeps it, so that INT of a double past the range is
// that double's whole part. False for a value that is no number, which the caller drops.
template <typename TPart>
bool set_whole_part(TStackData& x, bool keepType, TPart part)
{
    switch (x.type) {
    case sdSingle:
        if (keepType)
            x.SetSingle(static_cast<float>(part(x.value.f)));
        else
            x.SetLong(to_int32(part(x.value.f)));
        break;
    case sdDouble:
        if (keepType)
            x.SetDouble(part(x.value.d));
        else
            x.SetLong(to_int32(part(x.value.d)));
        break;
    case sdLong: break;  // a whole number is its own whole part
    default: return false;
    }
    return true;
}

}  // namespace

TRandomNumbers gRandomNumbers;

void TVMachine::InitFuncTableNumeric(TFuncTable& t)
{
    using M = TVMachine;
    t.Set({
        {vcAbs, &M::ExeBasicAbs},
        {vcAtn, &M::ExeBasicAtn},
        {vcCint, &M::ExeBasicCint},
        {vcCsng, &M::ExeBasicCsng},
        {vcCdbl, &M::ExeBasicCdbl},
        {vcCos, &M::ExeBasicCos},
        {vcExp, &M::ExeBasicExp},
        {vcFix, &M::ExeBasicFix},
        {vcInt, &M::ExeBasicInt},
        {vcLog, &M::ExeBasicLog},
        {vcRnd, &M::ExeBasicRnd},
        {vcSgn, &M::ExeBasicSgn},
        {vcSqr, &M::ExeBasicSqr},
        {vcSin, &M::ExeBasicSin},
        {vcTan, &M::ExeBasicTan},
        {vcRandomize, &M::ExeBasicRandomize},
    });
}

// The argument's own type chooses the precision: an integer or a single gives a
// single, a double a double. Any other entry is left alone and nothing is pushed.
// The result takes the argument's place on the stack.
void TVMachine::MathByTypeTag(double (*fn)(double))
{
    TStackData& x = Top();
    switch (x.type) {
    case sdLong: x.SetSingle(static_cast<float>(fn(static_cast<float>(x.value.l)))); break;
    case sdSingle: x.SetSingle(static_cast<float>(fn(x.value.f))); break;
    case sdDouble: x.SetDouble(fn(x.value.d)); break;
    default: break;
    }
}

// The number on top, a single or double, checked as Floating checks it.
void TVMachine::FloatingTop()
{
    const TStackData& x = Top();
    if (x.type == sdSingle) Floating(x.value.f);
    if (x.type == sdDouble) Floating(x.value.d);
}

void TVMachine::ExeBasicAbs(const TVMCode*)
{
    MathByTypeTag([](double x) { return std::fabs(x); });
}
void TVMachine::ExeBasicAtn(const TVMCode*)
{
    MathByTypeTag([](double x) { return std::atan(x); });
}
void TVMachine::ExeBasicCos(const TVMCode*)
{
    MathByTypeTag([](double x) { return std::cos(x); });
}
void TVMachine::ExeBasicExp(const TVMCode*)
{
    MathByTypeTag([](double x) { return std::exp(x); });
    FloatingTop();
}
void TVMachine::ExeBasicLog(const TVMCode*)
{
    if (mOldListings && StackDouble(Top()) <= 0) ThrowIllegalFunctionCall();
    MathByTypeTag([](double x) { return std::log(x); });
}
void TVMachine::ExeBasicSin(const TVMCode*)
{
    MathByTypeTag([](double x) { return std::sin(x); });
}
void TVMachine::ExeBasicSqr(const TVMCode*)
{
    if (mOldListings && StackDouble(Top()) < 0) ThrowIllegalFunctionCall();
    MathByTypeTag([](double x) { return std::sqrt(x); });
}
void TVMachine::ExeBasicTan(const TVMCode*)
{
    MathByTypeTag([](double x) { return std::tan(x); });
}

void TVMachine::ExeBasicFix(const TVMCode*)
{
    if (!set_whole_part(Top(), mOldListings, [](double x) { return std::trunc(x); })) Pop();
}

void TVMachine::ExeBasicInt(const TVMCode*)
{
    if (!set_whole_part(Top(), mOldListings, [](double x) { return std::floor(x); })) Pop();
}

void TVMachine::ExeBasicSgn(const TVMCode*)
{
    const double x = PopDouble();
    PushInt(x > 0 ? 1 : x == 0 ? 0 : -1);
}

void TVMachine::ExeBasicCint(const TVMCode*)
{
    // Rounded as a store rounds: past the range, Overflow under the old-listings setting.
    const int32_t whole = StoredInt(Top());
    ValueStack.pop_back();
    PushInt(whole);
}
void TVMachine::ExeBasicCsng(const TVMCode*)
{
    const float x = StoredFloat(Top());
    Pop();
    PushFloat(x);
}
void TVMachine::ExeBasicCdbl(const TVMCode*)
{
    PushDouble(PopDouble());
}

void TVMachine::ExeBasicRnd(const TVMCode*)
{
    // The number drawn takes the argument's place on the stack.
    TStackData& x = Top();
    const double argument = StackDouble(x);
    if (argument < 0 && mOldListings) {
        // As in the Microsoft family, a negative argument starts the sequence again from
        // the number itself, so that a listing's RND(-n) gives the same numbers every run.
        x.SetSingle(gRandomNumbers.DrawFirst(std::bit_cast<uint32_t>(static_cast<float>(argument))));
        return;
    }
    x.SetSingle(argument > 0 ? gRandomNumbers.Draw() : gRandomNumbers.Last());
}

void TVMachine::ExeBasicRandomize(const TVMCode* code)
{
    int32_t seed = 0;
    if (OperandFlag(code)) {
        seed = PopInt();
    } else {
        Rsrc->Print("Random number seed (-32768 to 32767)? ");
        Rsrc->UpdateScreen();
        std::vector<std::string> items;
        InputFromUser(&items, true, nullptr);
        // A run being stopped leaves the generator as it was.
        if (StopRequested()) return;
        seed = leading_decimal_integer(items.empty() ? std::string() : items.front());
    }
    // Under the old-listings setting, as in the Microsoft family, the seed also sets the
    // number RND(0) gives: one of the seed's, not the last one drawn before.
    if (mOldListings)
        gRandomNumbers.SeedAndShowFirst(seed);
    else
        gRandomNumbers.Seed(seed);
}
