#pragma once
// Small programs made of the shapes the run planner fuses (V=V op c, V=V op W,
// A(J op c), A(J op c)=V, A(J op c)=7, V=A(J op c), IF A(J op c) against A(J) or 7,
// FOR/NEXT, appends and reads of texts, IF on a constant), over every operator,
// constant type, variable type and edge value: the table test runs each of them, the
// fuzz target lets its input pick them, and both compare the fused run with the plain
// one.

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fusable {

enum class TShape {
    UpdateByConstant,  // V = V op c
    UpdateByVariable,  // V = V op W
    ElementRead,       // PRINT A(J op c)
    ElementStore,      // A(J op c) = V, A(J + 1) = c
    ElementCopy,       // V = A(J op c), and into variables of the other types
    VariableStore,     // A(J op c) = V, and of variables of the other types
    ForLoop,           // FOR I = V TO V op c STEP c, FOR H = V TO V op c STEP -1, FOR K = c TO V STEP c
    CountedLoop,       // FOR I = V TO c STEP c, I op c in the body
    TextAppend,        // S$ = S$ + ..., then reads of S$ and parts of it joined
    IfCompare,         // IF V op c <compare> n THEN, each comparison
    SteppedLoop,       // FOR I = 0 TO 3.3 STEP c, FOR I = V TO 30 STEP c, and to -30
    CompareAround,     // IF X <compare> c THEN, X one below c, c and one above
    Subroutine,        // GOSUB to R = R + (V op c): RETURN, twice
    ElementCompare,    // IF A(J op c) <compare> A(J), A(J) <compare> A(J - 1), A(J + 1) <compare> c
    CompareSum,        // IF X + 0 <compare> c THEN, X one below c, c and one above
    ConstIntoElement,  // A(J op c) = 7, A(J - 1) = c: the first element the run finds is A(J op c)
    ElementWithConst,  // IF A(J op c) <compare> 7, IF A(J - 1) <> c
    ChangingLoop,      // FOR I = V TO 0 STEP c - I, TO V op I, STEP W that the body changes, an element
    PairLimitLoop,     // FOR I = V TO W op V STEP c, FOR I = 0 TO V op W with a W that the body changes
    IdleLoop,          // FOR I = 0 TO W:NEXT, FOR I = W TO 2:NEXT, up and down, with W of SGN(V) op 2
};

// clang-format off
inline constexpr TShape SHAPES[] = {
    TShape::UpdateByConstant, TShape::UpdateByVariable, TShape::ElementRead,
    TShape::ElementStore,     TShape::ForLoop,          TShape::CountedLoop,
    TShape::TextAppend,       TShape::IfCompare,        TShape::ElementCopy,
    TShape::VariableStore,    TShape::SteppedLoop,      TShape::CompareAround,
    TShape::Subroutine,       TShape::ElementCompare,   TShape::CompareSum,
    TShape::ConstIntoElement, TShape::ElementWithConst, TShape::ChangingLoop,
    TShape::PairLimitLoop,    TShape::IdleLoop,
};
// The shapes that read, store or compare elements, which run again under OPTION BASE 1.
inline constexpr TShape ELEMENT_SHAPES[] = {
    TShape::ElementRead,    TShape::ElementStore,     TShape::ElementCopy, TShape::VariableStore,
    TShape::ElementCompare, TShape::ConstIntoElement, TShape::ElementWithConst,
};
inline constexpr std::string_view COMPARISONS[] = {"=", "<>", "<", "<=", ">", ">="};
inline constexpr std::string_view OPERATORS[] = {"+", "-", "*", "/", "\\", " MOD ", "^"};
// Whole, single and double constants, zero and negative ones; double ones that single
// precision does not hold exactly (a step the loop must not take as a single); whole
// ones across the range, below and above 7 and at the edges of 16 and 32 bits; a step of
// 1, which meets every whole number a fractional limit lies between.
inline constexpr std::string_view CONSTANTS[] = {"3",     "1.5",   "2.5#",   "0",      "-3",          "1.5!",
                                                 "40000", "1.1#",  "0.1#",   "-1.1#",  "0.3",         "8",
                                                 "10",    "255",   "256",    "32767",  "-32768",      "32768",
                                                 "-1",    "65536", "2147483647", "1"};
inline constexpr std::string_view TYPES[] = {"%", "!", "#"};
// Values of V (and of J as a subscript): small, zero, negative, at the edges of the
// whole numbers, huge, and off the array of 11 elements.
// Then the edges of 16 bits and of a single's whole numbers, and a fraction that a
// single does not hold exactly.
inline constexpr std::string_view EDGES[] = {"7",     "0",      "-2",       "10",  "2147483647", "-2147483648",
                                             "1E+38", "2.5",    "32767",    "-32768", "16777217", "0.1"};
// Under OPTION BASE 1, values of J at the base, below it and above it (to the last
// element and past it), and fractions that round to the base and below it; then
// offsets that take J = 1 to the base, below it and above it.
inline constexpr std::string_view EDGES_FROM_ONE[] = {"1", "0", "2", "-1", "10", "11", "1.4", "0.4"};
inline constexpr std::string_view OFFSETS_FROM_ONE[] = {"0", "1", "-1", "2", "-2", "10", "1.5", "0.5#"};
// clang-format on

struct TCase {
    TShape shape;
    std::string_view op;
    std::string_view constant;
    std::string_view type;
    std::string_view edge;
};

inline std::string name_of(TShape shape)
{
    switch (shape) {
    case TShape::UpdateByConstant: return "V=V op c";
    case TShape::UpdateByVariable: return "V=V op W";
    case TShape::ElementRead: return "A(J op c)";
    case TShape::ElementStore: return "A(J op c)=V";
    case TShape::ElementCopy: return "V=A(J op c)";
    case TShape::VariableStore: return "A(J op c)=V of each type";
    case TShape::ForLoop: return "FOR/NEXT";
    case TShape::CountedLoop: return "FOR/NEXT to c";
    case TShape::IfCompare: return "IF V op c";
    case TShape::TextAppend: return "S$=S$+...";
    case TShape::SteppedLoop: return "FOR/NEXT STEP c";
    case TShape::CompareAround: return "IF X cmp c";
    case TShape::Subroutine: return "GOSUB";
    case TShape::ElementCompare: return "IF A(J op c) cmp A(J)";
    case TShape::CompareSum: return "IF X+0 cmp c";
    case TShape::ConstIntoElement: return "A(J op c)=7";
    case TShape::ElementWithConst: return "IF A(J op c) cmp 7";
    case TShape::ChangingLoop: return "FOR/NEXT STEP c-I";
    case TShape::PairLimitLoop: return "FOR/NEXT TO W op V";
    case TShape::IdleLoop: return "FOR/NEXT with no body";
    }
    return "?";
}

// The shape's name as a test's name takes it: its letters and digits.
inline std::string identifier_of(TShape shape)
{
    std::string name;
    for (const char ch : name_of(shape))
        if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
    return name;
}

// The lines of the shape's statement from line `line` on (at most `line` + 9); `n`
// tells apart the variables of the statements that one program holds. `base` is the
// program's OPTION BASE, where its listings of the array start.
inline std::string statement_of(const TCase& c, int n, int line, int base = 0)
{
    const std::string t(c.type);
    const std::string op(c.op);
    const std::string k(c.constant);
    const std::string id = std::to_string(n);
    const std::string v = "V" + id + t;
    const std::string w = "W" + id + t;
    const std::string a = "A" + id + t;
    const std::string j = "J" + id + t;
    const std::string at = std::to_string(line) + " ";
    const std::string next = std::to_string(line + 5) + " ";
    const std::string last = std::to_string(line + 9);
    const std::string listing = ":FOR K=" + std::to_string(base) + " TO 10:PRINT " + a + "(K);:NEXT:PRINT\n";
    switch (c.shape) {
    case TShape::UpdateByConstant: return at + v + "=" + v + op + k + ":" + v + "=" + v + op + k + ":PRINT " + v + "\n";
    case TShape::UpdateByVariable: return at + w + "=" + k + ":" + v + "=" + v + op + w + ":PRINT " + v + "\n";
    case TShape::ElementRead:
        return at + "PRINT " + a + "(" + j + op + k + ");" + a + "(" + j + ");" + a + "(" + j + "+1)\n";
    case TShape::ElementStore:
        return at + a + "(" + j + op + k + ")=" + v + ":" + a + "(" + j + ")=" + v + "*2:" + a + "(" + j + "+1)=" + k +
               listing;
    case TShape::ElementCopy:
        return at + v + "=" + a + "(" + j + op + k + "):" + w + "=" + a + "(" + j + "):X%=" + a + "(" + j +
               "+1):X!=" + a + "(" + j + "):X#=" + a + "(" + j + "-1):PRINT " + v + ";" + w + ";X%;X!;X#\n";
    case TShape::VariableStore:
        return at + "X%=5:X!=2.5:X#=1.25#:" + a + "(" + j + op + k + ")=" + v + ":" + a + "(" + j + ")=X%:" + a + "(" +
               j + "+1)=X!:" + a + "(" + j + "-1)=X#" + listing;
    case TShape::ForLoop: {
        // STEP 0 never ends: the count leaves the loop. Within it, a loop down by 1 to
        // the same limit. Then a loop up to V itself, a limit of the counter's own type.
        const std::string to = std::to_string(line + 6) + " ";
        const std::string shown = std::to_string(line + 8);
        const std::string down = std::to_string(line + 3);
        return at + "N=0:FOR I" + id + t + "=" + v + " TO " + v + op + k + " STEP " + k + ":N=N+1:IF N>30 THEN " +
               last + "\n" + std::to_string(line + 1) + " P=0:FOR H" + id + t + "=" + v + " TO " + v + op + k +
               " STEP -1:P=P+1:IF P>5 THEN " + down + "\n" + std::to_string(line + 2) + " NEXT\n" + down +
               " PRINT P;H" + id + t + ";\n" + next + "NEXT\n" + to + "M=0:FOR K" + id + t + "=" + k + " TO " + v +
               " STEP " + k + ":M=M+1:IF M>30 THEN " + shown + "\n" + std::to_string(line + 7) + " NEXT\n" + shown +
               " PRINT M;K" + id + t + ";\n" + last + " PRINT N;I" + id + t + "\n";
    }
    case TShape::CountedLoop: {
        // The body computes on each value the loop gives I; a second loop steps up to
        // the end of the whole numbers, where a whole-number counter's loop ends.
        const std::string l = "L" + id + t;
        const std::string top = std::to_string(line + 6) + " ";
        const std::string after = std::to_string(line + 8);
        return at + "N=0:X=0:FOR I" + id + t + "=" + v + " TO " + k + " STEP " + k + ":N=N+1:X=X+(I" + id + t + op + k +
               "):IF N>30 THEN " + last + "\n" + next + "NEXT\n" + top + "M=0:FOR " + l +
               "=2147483640 TO 2147483647 STEP " + k + ":M=M+1:IF M>9 THEN " + after + "\n" + std::to_string(line + 7) +
               " NEXT\n" + after + " PRINT M;" + l + "-2147483640\n" + last + " PRINT N;I" + id + t + ";X\n";
    }
    case TShape::IfCompare: {
        // Each comparison of V op c with a whole number, then four of V alone.
        std::string lines;
        for (size_t i = 0; i < std::size(COMPARISONS); ++i) {
            const std::string is(COMPARISONS[i]);
            lines += std::to_string(line + static_cast<int>(i)) + " IF " + v + op + k + is + "3 THEN PRINT \"" + is +
                     "\"; ELSE PRINT \"-\";\n";
        }
        for (size_t i = 0; i < 4; ++i) {
            const std::string is(COMPARISONS[i]);
            lines +=
                std::to_string(line + 6 + static_cast<int>(i)) + " IF " + v + is + "7 THEN PRINT \"v" + is + "\";\n";
        }
        return lines;
    }
    case TShape::SteppedLoop: {
        // Constant limits and steps, which the loop may step without reading them: the
        // count, the last value and the sum of the values (each op c) show every value
        // it took. The limits: a single's, whole ones either way, and a double next to
        // 3 that a single does not hold (taken as a single, it gives one pass more).
        const std::string i = "I" + id + t;
        std::string lines;
        const std::string starts[] = {"0", v, v, "0"};
        const std::string limits[] = {"3.3", "30", "-30", "2.9999999#"};
        for (int l = 0; l < 4; ++l) {
            const std::string here = std::to_string(line + 2 * l) + " ";
            const std::string shown = "PRINT N;" + i + ";S#";
            lines += here + "N=0:S#=0:FOR " + i + "=" + starts[l] + " TO " + limits[l] + " STEP " + k +
                     ":N=N+1:S#=S#+(" + i + op + k + "):IF N>40 THEN " + shown + ":GOTO " +
                     std::to_string(line + 2 * l + 2) + "\n" + std::to_string(line + 2 * l + 1) + " NEXT:" + shown +
                     "\n";
        }
        return lines;
    }
    case TShape::ChangingLoop: {
        // A step that reads the counter, a limit that reads it, a step in a variable the
        // body changes, and an element as the limit and the step: the codes compute them
        // again at every NEXT, after the store, and so must the fused step.
        const std::string i = "I" + id + t;
        const std::string e = a + "(1)";
        const auto guarded = [&](int first, const std::string& loop) {
            return std::to_string(line + first) + " N=0:" + loop + ":N=N+1:IF N>12 THEN " +
                   std::to_string(line + first + 2) + "\n" + std::to_string(line + first + 1) + " NEXT\n" +
                   std::to_string(line + first + 2) + " PRINT N;" + i + ";\n";
        };
        return guarded(0, "FOR " + i + "=" + v + " TO 0 STEP " + k + "-" + i) +
               guarded(3, "W=" + k + ":FOR " + i + "=0 TO " + v + op + i + " STEP W:W=W" + op + "1") +
               guarded(6, e + "=" + k + ":FOR " + i + "=" + v + " TO " + e + "+5 STEP " + e + "/2+1:" + e + "=" + e +
                              op + "2");
    }
    case TShape::PairLimitLoop: {
        // Limits of two variables of the counter's type, which NEXT computes at every
        // pass: W taking c, then a W that each pass lowers by one.
        const std::string i = "I" + id + t;
        const auto guarded = [&](int first, const std::string& loop, const std::string& shown) {
            return std::to_string(line + first) + " N=0:S#=0:" + loop + ":N=N+1:S#=S#+" + i + ":IF N>40 THEN " +
                   std::to_string(line + first + 2) + "\n" + std::to_string(line + first + 1) + " NEXT\n" +
                   std::to_string(line + first + 2) + " PRINT N;" + i + ";S#;" + shown + "\n";
        };
        return guarded(0, w + "=" + k + ":FOR " + i + "=" + v + " TO " + w + op + v + " STEP " + k, w) +
               guarded(3, w + "=30:FOR " + i + "=0 TO " + v + op + w + ":" + w + "=" + w + "-1", w);
    }
    case TShape::IdleLoop: {
        // Loops whose body has no codes, which NEXT goes round by itself, to a constant
        // and to a variable of the counter's type, up and down, on one line and over two:
        // W of a few units either way, so that every loop ends within a few passes. A V of
        // 0 ends it in an error.
        const std::string i = "I" + id + t;
        return at + w + "=(SGN(" + v + ")" + op + "2)+SGN(" + k + "):FOR " + i + "=0 TO " + w + ":NEXT:PRINT " + i +
               ";\n" + std::to_string(line + 1) + " FOR " + i + "=" + w + " TO -2 STEP -1:NEXT:PRINT " + i + ";\n" +
               std::to_string(line + 2) + " FOR " + i + "=" + w + " TO 2:NEXT:PRINT " + i + ";\n" +
               std::to_string(line + 3) + " FOR " + i + "=2 TO " + w + " STEP -1\n" + std::to_string(line + 4) +
               " NEXT:PRINT " + i + ";" + w + ";1/SGN(" + v + ")\n";
    }
    case TShape::CompareAround:
    case TShape::CompareSum: {
        // X takes c - 1, c and c + 1 (as its type holds them) and meets each comparison
        // with c; a whole c and a whole-number X make the comparison a block of its own,
        // which reads X in place, or, for X + 0, takes the sum from the stack.
        const std::string x = "X" + id + t;
        const std::string left = c.shape == TShape::CompareSum ? x + "+0" : x;
        std::string lines = at + "FOR D=-1 TO 1:" + x + "=(" + k + ")+D:PRINT " + x + ";\n";
        for (size_t i = 0; i < std::size(COMPARISONS); ++i) {
            const std::string is(COMPARISONS[i]);
            lines += std::to_string(line + 1 + static_cast<int>(i)) + " IF " + left + is + k + " THEN PRINT \"" + is +
                     "\";\n";
        }
        return lines + std::to_string(line + 7) + " PRINT " + x + op + k + ";:NEXT:PRINT\n";
    }
    case TShape::Subroutine: {
        const std::string sub = std::to_string(line + 5);
        return at + "R=0:GOSUB " + sub + ":GOSUB " + sub + ":PRINT R:GOTO " + last + "\n" + sub + " R=R+(" + v + op +
               k + "):RETURN\n" + last + " PRINT R\n";
    }
    case TShape::ElementCompare: {
        // Each comparison of two elements of one array, of an element with itself, and of
        // an element with the constant; the elements the values line gives, then one
        // equal to its neighbour.
        std::string lines;
        for (size_t i = 0; i < std::size(COMPARISONS); ++i) {
            const std::string is(COMPARISONS[i]);
            lines += std::to_string(line + static_cast<int>(i)) + " IF " + a + "(" + j + op + k + ")" + is + a + "(" +
                     j + ") THEN PRINT \"" + is + "\"; ELSE PRINT \"-\";\n";
        }
        return lines + std::to_string(line + 6) + " " + a + "(" + j + ")=" + a + "(" + j + "-1):IF " + a + "(" + j +
               ")=" + a + "(" + j + "-1) THEN PRINT \"e\";\n" + std::to_string(line + 7) + " IF " + a + "(" + j + ")<" +
               a + "(" + j + ") THEN PRINT \"<\";\n" + std::to_string(line + 8) + " IF " + a + "(" + j + "+1)>=" + k +
               " THEN PRINT \">=\";\n" + std::to_string(line + 9) + " IF " + a + "(" + j + "-1)<>" + k +
               " THEN PRINT \"<>\"\n";
    }
    case TShape::ConstIntoElement:
        // A constant stored, never pushed; its element first of the run's, so that
        // one off the array (below OPTION BASE among them) is met here first.
        return at + a + "(" + j + op + k + ")=7:" + a + "(" + j + "-1)=" + k + listing;
    case TShape::ElementWithConst: {
        // Each comparison of an element with a constant, the element first of the run's.
        std::string lines;
        for (size_t i = 0; i < std::size(COMPARISONS); ++i) {
            const std::string is(COMPARISONS[i]);
            lines += std::to_string(line + static_cast<int>(i)) + " IF " + a + "(" + j + op + k + ")" + is +
                     "7 THEN PRINT \"" + is + "\"; ELSE PRINT \"-\";\n";
        }
        return lines + std::to_string(line + 6) + " IF " + a + "(" + j + "-1)<>" + k + " THEN PRINT \"<>\"\n";
    }
    case TShape::TextAppend:
        return at + "S$=S$+\"ab\":S$=S$+CHR$(" + v + "):S$=S$+MID$(T$," + j + ",1):T$=T$+S$:PRINT LEN(S$)" + op + k +
               ";LEFT$(S$," + j + ");INSTR(T$,S$);INSTR(" + j + ",S$,\"b\"):U$=RIGHT$(T$," + j + ")+MID$(S$," + j +
               ",2)+LEFT$(T$,3):T$=MID$(T$,2)+LEFT$(U$," + j + "):PRINT U$;T$\n";
    }
    return "";
}

// The line that gives the case's variables their values (read, so that a value out
// of a type's range fails as the run's error, not the compile's), from element `base`
// (the program's OPTION BASE) on.
inline std::string values_of(const TCase& c, int n, int line, int base = 0)
{
    const std::string t(c.type);
    const std::string e(c.edge);
    const std::string id = std::to_string(n);
    return std::to_string(line) + " V" + id + t + "=VAL(\"" + e + "\"):J" + id + t + "=VAL(\"" + e + "\"):DIM A" + id +
           t + "(10):FOR K=" + std::to_string(base) + " TO 10:A" + id + t + "(K)=K*3+1:NEXT:T$=\"xy\"\n";
}

// A whole program of one case: its values, its statement and what it left, under
// OPTION BASE `base`.
inline std::string program_of(const TCase& c, int base = 0)
{
    const std::string t(c.type);
    const std::string option = base != 0 ? "5 OPTION BASE " + std::to_string(base) + "\n" : "";
    return option + values_of(c, 1, 10, base) + statement_of(c, 1, 20, base) + "30 PRINT V1" + t + ";J1" + t + ";S$\n";
}

// Each operator with each variable type and edge value (the constants taking turns),
// and each operator with each constant and variable type.
inline std::vector<TCase> cases_of(TShape shape)
{
    std::vector<TCase> cases;
    size_t turn = 0;
    for (const std::string_view op : OPERATORS)
        for (const std::string_view type : TYPES) {
            for (const std::string_view edge : EDGES)
                cases.push_back({shape, op, CONSTANTS[turn++ % std::size(CONSTANTS)], type, edge});
            for (const std::string_view constant : CONSTANTS) cases.push_back({shape, op, constant, type, EDGES[0]});
        }
    return cases;
}

// Under OPTION BASE 1, each operator with each variable type and value of J about the
// base (the offsets taking turns), and each operator with each offset from J = 1.
inline std::vector<TCase> cases_from_one(TShape shape)
{
    std::vector<TCase> cases;
    size_t turn = 0;
    for (const std::string_view op : OPERATORS)
        for (const std::string_view type : TYPES) {
            for (const std::string_view edge : EDGES_FROM_ONE)
                cases.push_back({shape, op, OFFSETS_FROM_ONE[turn++ % std::size(OFFSETS_FROM_ONE)], type, edge});
            for (const std::string_view offset : OFFSETS_FROM_ONE) cases.push_back({shape, op, offset, type, "1"});
        }
    return cases;
}

inline std::string describe(const TCase& c)
{
    return name_of(c.shape) + " op " + std::string(c.op) + " c " + std::string(c.constant) + " type " +
           std::string(c.type) + " edge " + std::string(c.edge);
}

}  // namespace fusable
