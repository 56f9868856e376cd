#pragma once
// Writes a program of the shapes the run planner fuses from random bytes, for the fuzz
// target that runs it with the dispatch loop's fast paths and without them.
//
// The program has arrays (A and B) and scalars (P, Q, the subscripts J) of every number
// type, texts S$, T$, U$ and an array A$, under OPTION BASE 0, 1 or none, and then
// statements from a small grammar: V=V op c and V=V op W, element loads, stores, copies
// and constant stores, IF with each comparison on variables, constants and elements
// (A(J+m) cmp A(J+n), A(J+m) cmp c), loops with nothing in them, FOR loops nested three
// deep over counters of every type (constant and variable limits and steps, up and down,
// steps and limits that read the counter or a variable the body may change, limits of
// two variables of the counter's type, or of a constant and one, added or subtracted,
// limits a single does not hold, and loops that run to the ends of each type's range),
// GOTO and IF..THEN to a line further on or out of a loop, GOSUB/RETURN (the return
// landing on the statement after the GOSUB, a NEXT among them), text appends, joins,
// LEFT$, MID$, INSTR, RND and SQR
// (RANDOMIZE seeds the numbers at the start, so that both runs draw the same), powers,
// PRINT, and the table test's shapes (FusableShapes.h). Constants sit at the edges of
// each type; subscripts fall inside and outside the bounds. Texts hold kana and kanji,
// and now and then the program holds a DOS-BASIC sign, so that it runs in DOS mode,
// where texts are counted in characters rather than in JIS bytes. Now and then an ON
// ERROR GOTO handler counts each error in E% and goes on with RESUME NEXT, the failing
// statement again (RESUME) for the first two, or the last line (RESUME n) after ten:
// under the old-listings setting errors reach it, in the middle of any block. Every
// number printed is first kept in R#(), whole, as the variables compared keep it:
// PRINT shows only some of its digits.
//
// Every program ends by construction: jumps go only to later lines, a subroutine calls
// only later ones, the first statement of every loop body counts in G% and leaves for
// the last line once the count passes GUARD_ITERATIONS, and the error handler goes back
// to a failing statement at most twice. A program that does not end is a finding (the
// runs' budget of assignments, FusedPlainRun.h, or libFuzzer's -timeout).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/machine/runplan/FusableShapes.h"

namespace fused_program {

// The input read as random bytes; zeros once it is used up. Which of an expression's
// choices reads a byte first is the compiler's to order, so an input writes the same
// program in every run of one build, not in every build.
class TRandomBytes {
public:
    TRandomBytes(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
    bool Left() const { return mAt < mSize; }
    uint8_t Byte() { return mAt < mSize ? mData[mAt++] : 0; }
    size_t Below(size_t n) { return Byte() % n; }
    template <typename T, size_t N>
    const T& Pick(const T (&table)[N])
    {
        return table[Below(N)];
    }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mAt = 0;
};

// Loop bodies run at most this many times in all, whatever the loops' bounds.
constexpr int GUARD_ITERATIONS = 40;
constexpr int MAX_DEPTH = 3;
constexpr size_t MAX_LINES = 120;

// clang-format off
inline constexpr std::string_view NUMBER_TYPES[] = {"%", "!", "#"};
// Edges of each type: zero and one of either sign, 7/8, the edges of 8, 16 and 32 bits and
// one past them, the first whole number a single does not hold, a single's largest order,
// doubles a single does not hold exactly, singles past the range (infinite; under the
// old-listings setting such a constant stops its statement with Overflow), and fractions.
// (A list writes no exponent but under the old-listings setting: 1E+38 and 1E-38 are
// written out.)
inline constexpr std::string_view EDGES[] = {
    "0", "1", "-1", "7", "8", "0.875", "255", "256",
    "32767", "32768", "-32768", "-32769", "65536", "2147483647", "-2147483648", "16777217",
    "100000000000000000000000000000000000000!", "-100000000000000000000000000000000000000!",
    "0.1#", "1.1#", "-1.1#", "1.5", "2.5#", "0.5", "3", "10", "1.5!", "-0.25", "7.875#",
    "0.00000000000000000000000000000000000001!", "1000000000000000000000000000000000000000!", "-1000000000000000000000000000000000000000!",
};
// Small constants, which keep loops and subscripts near the arrays.
inline constexpr std::string_view SMALL[] = {"0", "1", "2", "3", "-1", "-2", "0.5", "1.5!", "2.5#", "0.1#", "5", "1"};
inline constexpr std::string_view WHOLE_STEPS[] = {"1", "1", "2", "-1", "-2", "3"};
inline constexpr std::string_view STEPS[] = {"", "1", "-1", "2", "-2", "0.5", "0.1#", "1.1#", "-0.5", "0", "1.5!", "3",
                                             "0.25", "-1.1#", "1#", "1!", "-3", "-1!", "-1#", "-0.25!"};
// Limits that a single does not hold, each next to a value that whole and half steps
// from its start meet: a single's limit taken as a single gives one pass more or less.
struct TUnsingleLimit {
    std::string_view start;
    std::string_view limit;
};
inline constexpr TUnsingleLimit UNSINGLE_LIMITS[] = {
    {"0", "2.9999999#"}, {"0", "3.0000001#"}, {"1", "-2.9999999#"}, {"1", "-3.0000001#"},
    {"0", "0.49999999#"}, {"16777214", "16777217#"}, {"0", "1.0000001#"}, {"2", "-1.0000001#"},
};
inline constexpr std::string_view UP_STEPS[] = {"", "1", "0.5", "0.25", "1.5!", "1#"};
inline constexpr std::string_view DOWN_STEPS[] = {"-1", "-0.5", "-0.25", "-1.5!", "-1#"};
// Loops that end at the ends of each type's range, {start, limit, step}: whole numbers
// past the top and the bottom (where the loop ends rather than holds), singles where a
// step of one no longer changes them, doubles at 2^53, and counters that become
// infinite towards a limit past the singles' range, finite or infinite itself.
struct TEdgeLoop {
    std::string_view start;
    std::string_view limit;
    std::string_view step;
};
inline constexpr TEdgeLoop EDGE_LOOPS[3][8] = {
    {{"2147483640", "2147483647", "3"}, {"&H7FFFFFFD", "&H7FFFFFFF", ""}, {"-2147483640", "-2147483648", "-3"},
     {"&H80000002", "&H80000000", "-1"}, {"2147483645", "3000000000#", "1"}, {"-2147483645", "-3000000000#", "-2"},
     {"2147483645", "1000000000000000000000000000000000000000!", "1"}, {"-2147483645", "-1000000000000000000000000000000000000000!", "-1"}},
    {{"16777210", "16777220", "2"}, {"16777214", "16777216", ""}, {"-16777214", "-16777218", "-1"},
     {"340000000000000000000000000000000000000!", "100000000000000000000000000000000000000!", "-100000000000000000000000000000000000000!"},
     {"2147483640", "2147483647", "3"}, {"-2147483645", "-2147483648", "-1"},
     {"300000000000000000000000000000000000000!", "1000000000000000000000000000000000000000!", "300000000000000000000000000000000000000!"}, {"-300000000000000000000000000000000000000!", "-1000000000000000000000000000000000000000#", "-300000000000000000000000000000000000000!"}},
    {{"9007199254740990#", "9007199254740993#", ""}, {"-9007199254740990#", "-9007199254740993#", "-1"},
     {"2147483640", "2147483647", "3"}, {"-2147483645", "-2147483648", "-1"}, {"2147483645", "2147483647#", "0.5"},
     {"0", "1", "0.1#"}, {"300000000000000000000000000000000000000!", "1000000000000000000000000000000000000000#", "300000000000000000000000000000000000000!"}, {"-300000000000000000000000000000000000000!", "-1000000000000000000000000000000000000000!", "-300000000000000000000000000000000000000!"}},
};
// Offsets of a subscript, whole ones most often (the blocks' own), -1 the most, which
// meets an array's first element from J at the base.
inline constexpr std::string_view OFFSETS[] = {"", "+1", "-1", "+2", "-2", "+0", "+3", "+1", "",
                                               "+0.5", "-1.5", "+1#", "-1", "-1", "-1"};
inline constexpr std::string_view OPERATORS[] = {"+", "-", "*", "/", "\\", " MOD ", "^", "+", "-", "*"};
// Powers: 2 of each type (a single's square runs in the loop), whole and fractional
// ones, negative and large.
inline constexpr std::string_view POWERS[] = {"2", "2", "2!", "2#", "3", "-2", "0.5", "-1.5", "127", "P%", "Q!"};
inline constexpr std::string_view COMPARISONS[] = {"=", "<>", "<", "<=", ">", ">="};
inline constexpr std::string_view TEXTS[] = {"\"\"",      "\"ab\"", "\"xy\"",    "\"b\"",
                                             "\"abcab\"", "\"B\"",  "\"aｱｲb\"", "\"漢字b\""};
// What the arrays hold: values apart, repeated now and then (K\\2, K MOD 3) or the same,
// doubles that a single would take for one (1+K/1000000000#), and an edge at every other
// element.
inline constexpr std::string_view FILLS[] = {"K*3+1", "K MOD 3", "5-K", "K*K", "-K", "K\\2", "3",
                                             "1+K/1000000000#", "(K MOD 2)*"};
// clang-format on

class TProgramWriter {
public:
    explicit TProgramWriter(TRandomBytes& in) : mIn(in) {}

    // The whole program, numbered, one line a row.
    std::string Write()
    {
        Header();
        const size_t subroutines = mIn.Below(3);
        for (size_t s = 0; s < subroutines; ++s) mSubroutines.push_back(NewLabel());
        mEnd = NewLabel();
        const int handler = mIn.Below(2) == 0 ? NewLabel() : -1;
        if (handler >= 0) Emit("ON ERROR GOTO " + Ref(handler));
        Block(0, -1, -1, -1);
        Place(mEnd);
        Emit("PRINT G%;E%;P%;Q!;P#;J%;S$:END");
        if (handler >= 0) {
            Place(handler);
            Emit("E%=E%+1:PRINT \"!\";ERR;ERL;:IF E%>9 THEN RESUME " + Ref(mEnd) + " ELSE IF E%<" +
                 std::string(mIn.Below(2) == 0 ? "3" : "1") + " THEN RESUME ELSE RESUME NEXT");
        }
        for (size_t s = 0; s < mSubroutines.size(); ++s) {
            Place(mSubroutines[s]);
            Block(1, static_cast<int>(s), -1, -1);
            Emit("RETURN");
        }
        return Numbered();
    }

private:
    struct TLine {
        std::string text;
        bool numbered = false;  // the text numbers its own lines (a table shape's)
    };

    // ---- lines and the labels that later lines are known by until they are numbered
    static int NumberOf(size_t index) { return 100 + 10 * static_cast<int>(index); }
    int NewLabel()
    {
        mLabels.push_back(-1);
        return static_cast<int>(mLabels.size()) - 1;
    }
    void Place(int label) { mLabels[static_cast<size_t>(label)] = static_cast<int>(mLines.size()); }
    static std::string Ref(int label) { return "@" + std::to_string(label) + "@"; }
    void Emit(std::string text) { mLines.push_back({std::move(text), false}); }
    bool Full() const { return mLines.size() >= MAX_LINES || !mIn.Left(); }

    std::string Numbered() const
    {
        std::string program = mHeader;
        for (size_t i = 0; i < mLines.size(); ++i) {
            std::string text = mLines[i].text;
            for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at)) {
                const size_t close = text.find('@', at + 1);
                const int label = std::stoi(text.substr(at + 1, close - at - 1));
                const std::string number =
                    std::to_string(NumberOf(static_cast<size_t>(mLabels[static_cast<size_t>(label)])));
                text.replace(at, close - at + 1, number);
                at += number.size();
            }
            program += mLines[i].numbered ? text : std::to_string(NumberOf(i)) + " " + text + "\n";
        }
        return program;
    }

    // ---- the lines before the statements: the option base, the arrays and the values
    void Header()
    {
        const size_t base = mIn.Below(3);  // none, 0 or 1
        mBase = base == 2 ? 1 : 0;
        if (base != 0) mHeader += "10 OPTION BASE " + std::to_string(mBase) + "\n";
        // A DOS-BASIC sign (MOUSE), never run, that the compile counts.
        if (mIn.Below(3) == 0) mHeader += "15 IF G% THEN G%=MOUSE(0)\n";
        std::string dims = "20 DIM R#(15),";
        for (size_t t = 0; t < 4; ++t) {
            mSizeA[t] = 4 + static_cast<int>(mIn.Below(10));
            mSizeB[t] = mSizeA[t] + static_cast<int>(mIn.Below(2));
            const std::string mark = t < 3 ? std::string(NUMBER_TYPES[t]) : "$";
            dims += (t == 0 ? "A" : ",A") + mark + "(" + std::to_string(mSizeA[t]) + ")";
            if (t < 3) dims += ",B" + mark + "(" + std::to_string(mSizeB[t]) + ")";
        }
        mHeader += dims + "\n";
        // Both runs draw the same random numbers from a seed of their own; the first draw
        // sets the number RND(0) repeats, which RANDOMIZE leaves as the run before left it.
        std::string values = "30 RANDOMIZE " + std::to_string(mIn.Byte()) + ":G%=RND(1):G%=0";
        for (size_t t = 0; t < 3; ++t) {
            const std::string mark(NUMBER_TYPES[t]);
            values += ":P" + mark + "=" + Value() + ":Q" + mark + "=" + Value() + ":J" + mark + "=" + Subscript(t);
        }
        mHeader +=
            values + ":S$=" + std::string(mIn.Pick(TEXTS)) + ":T$=\"xyab\":U$=" + std::string(mIn.Pick(TEXTS)) + "\n";
        int line = 40;
        for (size_t t = 0; t < 3; ++t) {
            const std::string mark(NUMBER_TYPES[t]);
            for (const char* array : {"A", "B"}) {
                std::string fill(mIn.Pick(FILLS));
                if (fill.back() == '*') fill += std::string(mIn.Pick(EDGES));
                mHeader += std::to_string(line) + " FOR K=" + std::to_string(mBase) + " TO " +
                           std::to_string(array[0] == 'A' ? mSizeA[t] : mSizeB[t]) + ":" + array + mark +
                           "(K)=" + fill + ":NEXT\n";
                line += 5;
            }
        }
        mHeader += "70 FOR K=" + std::to_string(mBase) + " TO " + std::to_string(mSizeA[3]) +
                   ":A$(K)=MID$(\"abcabxy\",K+1,2):NEXT\n";
    }

    // A value of a scalar: an edge, read at run time now and then, so that one out of
    // its type's range fails as the run's error.
    std::string Value()
    {
        const std::string edge(mIn.Pick(EDGES));
        return mIn.Below(4) == 0 ? "VAL(\"" + edge.substr(0, edge.find_first_of("#!")) + "\")" : edge;
    }
    // A subscript's value: mostly within the arrays, now and then one past either end.
    std::string Subscript(size_t t)
    {
        switch (mIn.Below(32)) {
        case 0: return std::to_string(mBase - 1);
        case 1: return std::to_string(mSizeA[t] + 1);
        case 2: return std::string(mIn.Pick(EDGES));
        case 3:
        case 4: return std::to_string(mSizeA[t]);
        default: return std::to_string(mBase + static_cast<int>(mIn.Below(4) + 1) / 2);
        }
    }

    // ---- names and operands
    static std::string Mark(size_t t) { return std::string(NUMBER_TYPES[t]); }
    size_t AnyType() { return mIn.Below(3); }
    std::string Scalar(size_t t) { return std::string(mIn.Below(2) == 0 ? "P" : "Q") + Mark(t); }
    // The subscript variable: a J, or the counter of a loop the statement lies in.
    std::string Index()
    {
        std::vector<std::string> overArrays;
        for (const TCounter& counter : mCounters)
            if (counter.overArray) overArrays.push_back(counter.name);
        if (!overArrays.empty() && mIn.Below(3) != 0) return overArrays[mIn.Below(overArrays.size())];
        return "J" + Mark(AnyType());
    }
    std::string Element(size_t t) { return Element(t, Index()); }
    std::string Element(size_t t, const std::string& index)
    {
        const std::string array = (t < 3 && mIn.Below(3) == 0 ? "B" : "A") + (t < 3 ? Mark(t) : "$");
        return array + "(" + index + std::string(mIn.Pick(OFFSETS)) + ")";
    }
    std::string Constant() { return std::string(mIn.Below(3) == 0 ? mIn.Pick(SMALL) : mIn.Pick(EDGES)); }
    std::string Operand(size_t t)
    {
        switch (mIn.Below(6)) {
        case 0: return Constant();
        case 1: return Element(t);
        case 2:
            if (!mCounters.empty()) return mCounters[mIn.Below(mCounters.size())].name;
            [[fallthrough]];
        case 3: return Scalar(t);
        default: return NumberFunction(t);
        }
    }
    // RND of any argument (above 0 draws, 0 repeats, below 0 seeds under the old-listings
    // setting), RND alone, and SQR.
    std::string NumberFunction(size_t t)
    {
        switch (mIn.Below(4)) {
        case 0: return "RND";
        case 1: return "RND(" + std::string(mIn.Pick(SMALL)) + ")";
        case 2: return "RND(" + Operand(t) + ")";
        default: return "SQR(" + Operand(t) + ")";
        }
    }
    std::string Operator() { return std::string(mIn.Pick(OPERATORS)); }
    std::string Comparison() { return std::string(mIn.Pick(COMPARISONS)); }

    // ---- statements
    // A statement that fits on a line of its own or after THEN/ELSE.
    std::string Simple(bool inSubroutine)
    {
        const size_t t = AnyType();
        const std::string v = Scalar(t);
        switch (mIn.Below(14)) {
        case 0: return v + "=" + v + Operator() + Constant();
        case 1: return v + "=" + v + Operator() + Scalar(AnyType());
        case 2: return v + "=" + Element(AnyType());
        case 3: return Element(t) + "=" + Operand(AnyType());
        case 4: return Element(t) + "=" + std::string(mIn.Pick(SMALL));
        case 5: {
            // A copy between elements, most often at offsets from one subscript.
            const std::string index = Index();
            return Element(t, index) + "=" +
                   Element(mIn.Below(2) == 0 ? t : AnyType(), mIn.Below(4) == 0 ? Index() : index);
        }
        case 6: return Printed(Operand(t)) + ":" + Printed(Operand(AnyType()));
        case 7: return Text();
        case 8:
            if (inSubroutine && mIn.Below(2) == 0) return "RETURN";
            return v + "=" + Operand(t) + Operator() + Operand(AnyType());
        case 9: return Printed(v + Operator() + Constant());
        case 10: return Printed(Operand(t) + "^" + std::string(mIn.Pick(POWERS)));
        case 11: {
            // A loop with nothing in it, which NEXT goes round by itself, up or down a few
            // passes to a constant or to a variable of the counter's type set just before. A
            // whole counter steps by 1: a half would round back to where it was.
            const std::string counter = "Z" + Mark(t);
            const int from = static_cast<int>(mIn.Below(5)) - 2;
            const int to = static_cast<int>(mIn.Below(5)) - 2;
            const bool half = mIn.Below(2) == 0 && Mark(t) != "%";
            const std::string step = (to < from ? "-" : "") + std::string(half ? "0.5" : "1");
            const bool toVariable = mIn.Below(2) == 0;
            return (toVariable ? v + "=" + std::to_string(to) + ":" : std::string()) + "FOR " + counter + "=" +
                   std::to_string(from) + " TO " + (toVariable ? v : std::to_string(to)) + " STEP " + step +
                   ":NEXT:" + Printed(counter);
        }
        default: return "J" + Mark(t) + "=" + Index() + std::string(mIn.Pick(OFFSETS));
        }
    }

    // `number` printed, kept first in the next element of the ring R#(), whose every bit
    // the variables compared show: a single or a whole number converts to it exactly.
    static std::string Printed(const std::string& number)
    {
        return "R#(N% AND 15)=" + number + ":PRINT R#(N% AND 15);:N%=N%+1";
    }

    std::string Text()
    {
        switch (mIn.Below(12)) {
        case 0: return "S$=S$+" + std::string(mIn.Pick(TEXTS));
        case 1: return "S$=S$+CHR$(65+(" + Index() + " AND 15))";
        case 2: return "S$=S$+MID$(T$," + Index() + ",1)";
        case 3: return "T$=S$+U$";
        case 4: return "U$=LEFT$(S$," + Index() + ")";
        case 5: return "S$=RIGHT$(S$,4)+LEFT$(T$," + std::string(mIn.Pick(SMALL)) + ")";
        case 6: return "PRINT INSTR(S$,T$);INSTR(" + Index() + ",S$,\"b\");LEN(S$);LEFT$(S$,2);";
        case 7: return "U$=MID$(T$," + Index() + "," + std::string(mIn.Pick(SMALL)) + ")";
        case 8: return "A$(" + Index() + std::string(mIn.Pick(OFFSETS)) + ")=S$";
        case 9: return "S$=" + Element(3) + "+S$";
        case 10: return "T$=MID$(S$+T$,2,6)";
        default: return "PRINT INSTR(T$,U$);MID$(S$," + Index() + ");";
        }
    }

    // Two things to compare.
    struct TCompared {
        std::string left;
        std::string right;
    };
    TCompared Compared()
    {
        const size_t t = AnyType();
        switch (mIn.Below(12)) {
        case 0: return {Scalar(t), Constant()};
        case 1: return {Scalar(t) + "+0", Constant()};
        case 2:
        case 3:
        case 4: {
            // Two elements of one array, now and then the same one.
            const std::string array = (mIn.Below(3) == 0 ? "B" : "A") + Mark(t);
            const std::string index = Index();
            const std::string first(mIn.Pick(OFFSETS));
            const std::string second = mIn.Below(3) == 0 ? first : std::string(mIn.Pick(OFFSETS));
            return {array + "(" + index + first + ")", array + "(" + index + second + ")"};
        }
        case 5:
        case 6: return {Element(t), mIn.Below(2) == 0 ? std::string(mIn.Pick(SMALL)) : Constant()};
        case 7: return {Scalar(t), Operand(AnyType())};
        case 8: return {Scalar(t) + Operator() + Constant(), Constant()};
        case 9:
            if (mIn.Below(2) == 0) return {"S$", "T$"};
            return {"LEN(S$)", Constant()};
        case 10: return {Element(t), Element(AnyType())};
        default:
            if (!mCounters.empty()) return {mCounters.back().name, Constant()};
            return {Scalar(t), Scalar(t)};
        }
    }
    std::string Condition()
    {
        const TCompared compared = Compared();
        return compared.left + Comparison() + compared.right;
    }

    // Two things compared each way, a line each, each line printing which way it went.
    void CompareEachWay()
    {
        const TCompared compared = Compared();
        for (const std::string_view comparison : COMPARISONS) {
            const std::string is(comparison);
            Emit("IF " + compared.left + is + compared.right + " THEN PRINT \"" + is + "\"; ELSE PRINT \"-\";");
        }
    }

    // Statements up to the end of the block; `next` is the line of the block's NEXT (or
    // -1), `after` the line past its loop.
    void Block(int depth, int subroutine, int next, int after)
    {
        const size_t statements = 1 + mIn.Below(depth == 0 ? 12 : 4);
        for (size_t s = 0; s < statements && !Full(); ++s) Statement(depth, subroutine, next, after);
    }

    void Statement(int depth, int subroutine, int next, int after)
    {
        const bool inSubroutine = subroutine >= 0;
        switch (mIn.Below(10)) {
        case 0:
        case 1:
            if (depth < MAX_DEPTH) return Loop(depth, subroutine);
            break;
        case 2: {
            // IF .. THEN a line further on: the block's NEXT, past its loop or the end.
            const std::string condition = Condition();
            const int labels[] = {next, after, mEnd};
            int target = labels[mIn.Below(3)];
            if (target < 0) target = mEnd;
            if (mIn.Below(3) == 0)
                return Emit("IF " + condition + " THEN " + Simple(inSubroutine) + ":GOTO " + Ref(target));
            return Emit("IF " + condition + " THEN " + Ref(target));
        }
        case 3:
        case 7: {
            const std::string condition = Condition();
            const std::string then = Simple(inSubroutine);
            if (mIn.Below(2) == 0) return Emit("IF " + condition + " THEN " + then);
            return Emit("IF " + condition + " THEN " + then + " ELSE " + Simple(inSubroutine));
        }
        case 4: {
            // A subroutine further on, now and then with a statement after it on the line,
            // where the return lands.
            const int called = LaterSubroutine(subroutine);
            if (called < 0) break;
            if (mIn.Below(2) == 0) return Emit("GOSUB " + Ref(called));
            return Emit("GOSUB " + Ref(called) + ":" + Simple(inSubroutine));
        }
        case 5:
            if (depth == 0 && !inSubroutine && mBase == 0 && mIn.Below(2) == 0) return TableShape();
            break;
        case 6:
            // A line skipped: GOTO the line after the next.
            if (mIn.Below(2) == 0) {
                const int skip = NewLabel();
                Emit("GOTO " + Ref(skip));
                Emit(Simple(inSubroutine));
                return Place(skip);
            }
            break;
        case 8: return CompareEachWay();
        default: break;
        }
        std::string line = Simple(inSubroutine);
        while (mIn.Left() && mIn.Below(3) == 0) line += ":" + Simple(inSubroutine);
        Emit(line);
    }

    // A subroutine that the code of `subroutine` (-1: the main program) may call: from
    // the main program any, from a subroutine a later one; -1 when there is none.
    int LaterSubroutine(int subroutine)
    {
        const size_t first = static_cast<size_t>(subroutine + 1);
        if (first >= mSubroutines.size()) return -1;
        return mSubroutines[first + mIn.Below(mSubroutines.size() - first)];
    }

    // A loop's step or limit that reads its own counter (computed again at each NEXT,
    // after the store), or a scalar the body may change.
    std::string Changing(const std::string& counter, size_t t)
    {
        switch (mIn.Below(5)) {
        case 0: return std::string(mIn.Pick(SMALL)) + "-" + counter;
        case 1: return counter + Operator() + std::string(mIn.Pick(SMALL));
        case 2: return "(" + counter + ")\\2+1";
        case 3: return Scalar(t);
        default: return Scalar(t) + Operator() + counter;
        }
    }

    // A limit of two variables of the counter's type t added or subtracted, now and then a
    // sort's N-I: the right one an outer loop's counter of that type; or of a constant and
    // one such variable, in either order (a sort's 2000-I, N-1). Half of them are small (a
    // subscript J, a small constant), so that the loop ends before the guard does and a
    // pass more or less shows in the counts.
    std::string PairLimit(size_t t)
    {
        const bool small = mIn.Below(2) == 0;
        const auto variable = [&] { return small ? "J" + Mark(t) : Scalar(t); };
        const auto constant = [&] { return small ? std::string(mIn.Pick(SMALL)) : Constant(); };
        std::string left = variable();
        const std::string sign = mIn.Below(2) == 0 ? "+" : "-";
        std::string right = variable();
        for (const TCounter& outer : mCounters)
            if (outer.name.ends_with(Mark(t)) && mIn.Below(2) == 0) right = outer.name;
        switch (mIn.Below(3)) {
        case 0: left = constant(); break;
        case 1: right = constant(); break;
        default: break;
        }
        return left + sign + right;
    }

    void Loop(int depth, int subroutine)
    {
        const size_t t = AnyType();
        const std::string counter = "C" + std::to_string(depth + 1) + Mark(t);
        std::string start;
        std::string limit;
        // Only the counters of loops over an array are the subscripts of its elements: one
        // from far off would leave every loop at its first element.
        bool overArray = false;
        std::string edgeStep;
        switch (mIn.Below(12)) {
        case 0:
            start = Constant();
            limit = Constant();
            break;
        case 11:
            // A sort's loop: a whole start and step and a limit of a constant and a
            // variable, or of two (N-1, 2000-I, N-I), which NEXT computes itself.
            start = std::to_string(static_cast<int>(mIn.Below(5)) - 1);
            limit = PairLimit(t);
            edgeStep = mIn.Pick(WHOLE_STEPS);
            break;
        case 1:
            start = Operand(t);
            limit = Operand(AnyType());
            break;
        case 2:
            start = std::string(mIn.Pick(SMALL));
            limit = mIn.Below(2) == 0 ? Scalar(AnyType()) : PairLimit(t);
            break;
        case 3:
            start = std::to_string(mSizeA[t]);
            limit = std::string(mIn.Pick(SMALL));
            overArray = true;
            break;
        case 8: {
            const TUnsingleLimit& near = mIn.Pick(UNSINGLE_LIMITS);
            start = near.start;
            limit = near.limit;
            edgeStep = near.limit[0] == '-' ? mIn.Pick(DOWN_STEPS) : mIn.Pick(UP_STEPS);
            if (edgeStep.empty()) edgeStep = "1";
            break;
        }
        case 9: {
            const TEdgeLoop& edge = EDGE_LOOPS[t][mIn.Below(std::size(EDGE_LOOPS[t]))];
            start = edge.start;
            limit = edge.limit;
            edgeStep = edge.step.empty() ? "1" : edge.step;
            break;
        }
        case 10:
            start = std::string(mIn.Pick(SMALL));
            limit = Changing(counter, AnyType());
            break;
        default:
            // Over the array, whose ends the body's subscripts then meet now and then.
            start = std::to_string(mBase + static_cast<int>(mIn.Below(3)));
            limit = std::to_string(mSizeA[t] - 1 - static_cast<int>(mIn.Below(3)));
            overArray = true;
            break;
        }
        std::string step(mIn.Pick(STEPS));
        switch (mIn.Below(8)) {
        case 0:
        case 1: step = Operand(AnyType()); break;
        case 2: step = Changing(counter, AnyType()); break;
        default: break;
        }
        if (!edgeStep.empty()) step = edgeStep;
        const int next = NewLabel();
        const int after = NewLabel();
        Emit("FOR " + counter + "=" + start + " TO " + limit + (step.empty() ? "" : " STEP " + step) +
             ":G%=G%+1:IF G%>" + std::to_string(GUARD_ITERATIONS) + " THEN " + Ref(mEnd));
        mCounters.push_back({counter, overArray});
        Block(depth + 1, subroutine, next, after);
        mCounters.pop_back();
        Place(next);
        std::string close = mIn.Below(2) == 0 ? "NEXT" : "NEXT " + counter;
        // A return that lands on the NEXT.
        if (const int called = LaterSubroutine(subroutine); called >= 0 && mIn.Below(4) == 0)
            close = "GOSUB " + Ref(called) + ":" + close;
        Emit(close);
        Place(after);
    }

    // One of the table test's shapes, with its values' line before it.
    void TableShape()
    {
        const fusable::TCase c{mIn.Pick(fusable::SHAPES), mIn.Pick(fusable::OPERATORS), mIn.Pick(fusable::CONSTANTS),
                               mIn.Pick(fusable::TYPES), mIn.Pick(fusable::EDGES)};
        const int n = ++mTableShapes;
        mLines.push_back({fusable::values_of(c, n, NumberOf(mLines.size())), true});
        mLines.push_back({fusable::statement_of(c, n, NumberOf(mLines.size())), true});
    }

    TRandomBytes& mIn;
    std::string mHeader;
    std::vector<TLine> mLines;
    std::vector<int> mLabels;
    std::vector<int> mSubroutines;
    struct TCounter {
        std::string name;
        bool overArray = false;
    };
    std::vector<TCounter> mCounters;  // of the loops the statement being written lies in
    int mEnd = -1;
    int mBase = 0;
    int mSizeA[4] = {};
    int mSizeB[4] = {};
    int mTableShapes = 0;
};

}  // namespace fused_program
