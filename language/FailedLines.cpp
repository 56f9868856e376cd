#include "language/FailedLines.h"

#include <algorithm>
#include <cstring>

#include "foundation/StringUtils.h"
#include "language/CompileErrorKeys.h"
#include "platform/Locale.h"

namespace {

struct TRunErrorRow {
    const char* Key;
    int32_t Number;
    const char* Name;
};

// The errors of the Microsoft family's numbers: 1 NEXT without FOR, 5 Illegal function
// call, 13 Type mismatch, and GW-BASIC's 22 Missing operand (A=1+) and 26, 29 and 30
// for the loops. Every other
// compile error of a line is the family's Syntax error (2).
// clang-format off
constexpr TRunErrorRow RUN_ERROR_ROWS[] = {
    {CE_NEXT_WITHOUT_FOR,      1,  "NEXT without FOR"},
    {CE_MISSING_OPERAND,       22, "Missing operand"},
    {CE_ILL_FUNC_CALL,         5,  "Illegal function call"},
    {CE_TYPE_MISMATCH_ARG,     13, "Type mismatch"},
    {CE_TYPE_MISMATCH_ASSIGN,  13, "Type mismatch"},
    {CE_TYPE_MISMATCH_CALC,    13, "Type mismatch"},
    {CE_CANNOT_HAT_STRING,     13, "Type mismatch"},
    {CE_CANNOT_LOGIC_STRING,   13, "Type mismatch"},
    {CE_CANNOT_MUL_DIV_STRING, 13, "Type mismatch"},
    {CE_CANNOT_NEGA_STRING,    13, "Type mismatch"},
    {CE_CANNOT_SUB_STRING,     13, "Type mismatch"},
    {CE_FOR_WITHOUT_NEXT,      26, "FOR without NEXT"},
    {CE_WHILE_WITHOUT_WEND,    29, "WHILE without WEND"},
    {CE_WEND_WITHOUT_WHILE,    30, "WEND without WHILE"},
    {CE_LIST_TOO_LARGE,        0,  ""},
    {CE_NESTING_TOO_DEEP,      0,  ""},
};
// clang-format on

constexpr TRunErrorRow SYNTAX_ERROR = {CE_SYNTAX_ERR, 2, "Syntax error"};

// How many lines the note names; the others are counted.
constexpr size_t NAMED_AT_MOST = 8;

const TRunErrorRow& row_of(const char* compileErrorKey)
{
    if (compileErrorKey == nullptr) return SYNTAX_ERROR;
    for (const TRunErrorRow& row : RUN_ERROR_ROWS) {
        if (std::strcmp(row.Key, compileErrorKey) == 0) return row;
    }
    return SYNTAX_ERROR;
}

// The syntax errors whose note also gives the sign that was missing, or the operand
// one too many.
constexpr const char* SIGN_EXPECTED_KEYS[] = {
    CE_NO_RPAR, CE_NO_LPAR, CE_NO_COMMA, CE_NO_EQUAL, CE_NO_MINUS, CE_NO_SEMI_COLON, CE_TOO_MANY_OPERAND,
};

// The error as the note names it: a missing sign, which the family calls a Syntax
// error, keeps the compile's words (Syntax error: ")" expected).
std::string error_named(const char* compileErrorKey)
{
    const std::string name = row_of(compileErrorKey).Name;
    if (compileErrorKey == nullptr) return name;
    for (const char* key : SIGN_EXPECTED_KEYS) {
        if (std::strcmp(key, compileErrorKey) == 0) return name + ": " + platform::get_string(key);
    }
    return name;
}

}  // namespace

namespace failed_lines {

int32_t RunErrorNumber(const char* compileErrorKey)
{
    return row_of(compileErrorKey).Number;
}

std::string ErrorText(const TFailedLine& line)
{
    return error_named(line.Key) + (line.Detail.empty() ? "" : " at " + line.Detail);
}

std::string Note(const std::vector<TFailedLine>& lines)
{
    if (lines.empty()) return std::string();
    // A line with more than one faulty statement is named once, with each of its errors.
    struct TNamedLine {
        std::string Line;
        std::vector<std::string> Errors;
    };
    std::vector<TNamedLine> grouped;
    for (const TFailedLine& line : lines) {
        const std::string error = ErrorText(line);
        if (grouped.empty() || grouped.back().Line != line.Line) grouped.push_back({line.Line, {}});
        std::vector<std::string>& errors = grouped.back().Errors;
        if (std::find(errors.begin(), errors.end(), error) == errors.end()) errors.push_back(error);
    }
    std::vector<std::string> named;
    for (size_t i = 0; i < grouped.size() && i < NAMED_AT_MOST; ++i) {
        const TNamedLine& line = grouped[i];
        std::string errors;
        for (const std::string& error : line.Errors) errors += (errors.empty() ? "" : ", ") + error;
        named.push_back(line.Line.empty() ? errors
                                          : (named.empty() ? "Line " : "line ") + line.Line + " (" + errors + ")");
    }
    if (grouped.size() > NAMED_AT_MOST) named.push_back(std::to_string(grouped.size() - NAMED_AT_MOST) + " more lines");
    return joined_with_and(named) +
           (grouped.size() == 1 ? " does not compile; it raises" : " do not compile; each raises") +
           " its error when the run reaches it";
}

}  // namespace failed_lines
