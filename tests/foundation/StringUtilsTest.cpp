/*
 * Checks the path and text helpers from StringUtils against tables of inputs and expected results,
 * one test per helper. check_each runs any one-argument helper over a list of PathCase rows, so
 * each test only supplies its rows and a call. Helpers with extra arguments are wrapped in a
 * lambda, or get a local case struct and loop of their own.
 */
#include "foundation/StringUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// One input path and the text the helper under test must return for it.
struct PathCase {
    std::string path;
    std::string expected;
};

// The failure message names the function and quotes the input, so the failing row can be found
// among many.
void check_each(const char* function, const std::vector<PathCase>& cases,
                const std::function<std::string(const std::string&)>& call)
{
    for (const PathCase& c : cases) EXPECT_EQ(call(c.path), c.expected) << function << "(\"" << c.path << "\")";
}

TEST(StringUtilsTest, AddExtAppendsOnlyWhenTheNameHasNoDot)
{
    // A dot anywhere in the name part, even leading or trailing, counts as an extension, but a dot
    // in a folder does not ("dir.d/tune" gains ".bas"); an empty path or one ending in "/" still
    // gains it.
    check_each("add_ext",
               {
                   {"tune", "tune.bas"},
                   {"tune.txt", "tune.txt"},
                   {"tune.bas", "tune.bas"},
                   {"dir.d/tune", "dir.d/tune.bas"},
                   {"tune.", "tune."},
                   {".profile", ".profile"},
                   {"", ".bas"},
                   {"/a/b/", "/a/b/.bas"},
               },
               [](const std::string& path) { return add_ext(path, "bas"); });
}

TEST(StringUtilsTest, ReextReplacesTheExtensionOfTheNamePart)
{
    // Only the last dot of the name part is replaced ("b.c.d" becomes "b.c.bas"), and a trailing
    // dot counts as an empty extension.
    check_each("reext",
               {
                   {"a/b.txt", "a/b.bas"},
                   {"a/b.", "a/b.bas"},
                   {"a.d/b", "a.d/b.bas"},
                   {"b.c.d", "b.c.bas"},
                   {"b", "b.bas"},
               },
               [](const std::string& path) { return reext(path, "bas"); });
}

TEST(StringUtilsTest, ExtractFileExtTakesTheTextAfterTheLastDotOfTheWholePath)
{
    // Here the last dot of the whole path is searched, so a dot in a folder yields text with a
    // slash in it: "a.d/b" gives "d/b".
    check_each("extract_file_ext",
               {
                   {"a/b.txt", "txt"},
                   {"a/b", ""},
                   {"a/b.", ""},
                   {"a.d/b", "d/b"},
                   {"a/b.c.d", "d"},
                   {"", ""},
               },
               extract_file_ext);
}

// n counts characters kept past the last slash: 1 on "/a/b/c" keeps the slash, 0 drops it. A path
// without a slash gives "", 9 keeps the whole path and -9 empties it.
TEST(StringUtilsTest, ExtractFileFolderPathKernelKeepsNCharactersPastTheLastSlash)
{
    struct Case {
        std::string path;
        int n;
        std::string expected;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"/a/b/c", 1, "/a/b/"}, {"/a/b/c", 0, "/a/b"}, {"c", 0, ""},    {"c", 1, ""},
        {"c", 5, ""},           {"/c", 1, "/"},        {"/c", 0, ""},   {"/a/b/", 1, "/a/b/"},
        {"/a/b/c", 9, "/a/b/c"}, {"/a/b/c", -9, ""},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(extract_file_folder_path_kernel(c.path, c.n), c.expected) << "\"" << c.path << "\" with n = " << c.n;
}

TEST(StringUtilsTest, ExtractFileNameTakesTheLastComponent)
{
    check_each("extract_file_name",
               {
                   {"/a/b/c", "c"},
                   {"/a/b/", ""},
                   {"c", "c"},
                   {"", ""},
                   {"/a.d/c.bas", "c.bas"},
               },
               extract_file_name);
}

TEST(StringUtilsTest, ExtractFileBodyDropsTheLastExtensionOfTheName)
{
    // A name that is only an extension, ".rc", has an empty body, and a trailing dot is dropped.
    check_each("extract_file_body",
               {
                   {"/a/b.c.d", "b.c"},
                   {"/a.x/b", "b"},
                   {"/a/.rc", ""},
                   {"b", "b"},
                   {"b.", "b"},
                   {"/a/", ""},
               },
               extract_file_body);
}

TEST(StringUtilsTest, RelativePathClimbsFromTheFolderOfTheBase)
{
    struct Case {
        std::string base;
        std::string target;
        std::string expected;
    };
    // "/a/bc/d" to "/a/bx/e" gives "../bx/e", so only whole folders count as shared, not the
    // common byte "b". Each folder of the base past the shared ones adds one "../": "x/y/base" to
    // "target" climbs two.
    const std::vector<Case> cases = {
        {"/a/b/c.bas", "/a/b/d/e.txt", "./d/e.txt"},
        {"/a/b/c.bas", "/a/x/e.txt", "../x/e.txt"},
        {"/a/bc/d", "/a/bx/e", "../bx/e"},
        {"/a/b/c.bas", "/a/b/c.bas", "./c.bas"},
        // Paths that differ in their first byte.
        {"base", "target/x", "./target/x"},
        {"x/y/base", "target", "../../target"},
        // A base that ends in "/" is that folder itself.
        {"/a/b/", "/a/b/c/d", "./c/d"},
        // Nothing is folded.
        {"/a/./b", "/a/../c", "../../c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(relative_path(c.base, c.target), c.expected) << "from \"" << c.base << "\" to \"" << c.target << "\"";
}

TEST(StringUtilsTest, TrimRemovesOnlySpacesAndTabsAtBothEnds)
{
    // Stripping stops at the first character other than space or tab, so CR, LF and vertical tab
    // stay, with the spaces inside them.
    check_each("trim",
               {
                   {"", ""},
                   {" \t \t", ""},
                   {"  12 34\t", "12 34"},
                   {"abc", "abc"},
                   {"abc\r\n", "abc\r\n"},
                   {" \r abc \n ", "\r abc \n"},
                   {"\vx\v", "\vx\v"},
               },
               trim);
}

// Each from left to right, none overlapping the one before, and what a replacement
// forms with its neighbours is not looked at again.
TEST(StringUtilsTest, ReplacedEveryReplacesEachOccurrenceOnce)
{
    struct Case {
        std::string text, from, to, result;
    };
    // Traced: "aaa" matches "aa" at 0 and resumes at 2, giving "ba". Removing "ab" from "aabb"
    // leaves "ab", which is not matched again. An empty search text leaves the text unchanged.
    const Case cases[] = {
        {"", "ab", "x", ""},
        {"abab", "ab", "", ""},
        {"aabb", "ab", "", "ab"},
        {"aaa", "aa", "b", "ba"},
        {"ESC(BESC$B", "(BESC$", "", "ESCB"},
        {"xyz", "", "-", "xyz"},
        {"a.b.c", ".", "::", "a::b::c"},
    };
    for (const Case& c : cases) EXPECT_EQ(replaced_every(c.text, c.from, c.to), c.result) << c.text;
}

}  // namespace
