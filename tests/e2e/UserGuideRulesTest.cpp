// The examples of the dialect's rules in the user guide run as the guide says: each row
// of its marked table is a one-line program, the keys typed at its prompt and what the
// screen then shows, a line a box, or the compile error the list stops with. The rows
// are read from docs/user-guide.md itself, so a guide that tells the user something
// else fails here.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/TestPaths.h"
#include "tests/e2e/FixtureDrives.h"
#include "tests/e2e/HeadlessProcess.h"

namespace {

constexpr char MARK[] = "<!-- rules-examples";

struct TExample {
    std::string rule;
    std::string program;
    std::string typed;
    std::vector<std::string> shows;
};

std::string trimmed(const std::string& text)
{
    const std::size_t from = text.find_first_not_of(' ');
    if (from == std::string::npos) return "";
    return text.substr(from, text.find_last_not_of(' ') - from + 1);
}

// The text of a table cell: a code span gives its inside, blanks kept.
std::string cell_text(const std::string& cell)
{
    const std::string text = trimmed(cell);
    if (text.size() >= 2 && text.front() == '`' && text.back() == '`') return text.substr(1, text.size() - 2);
    return text;
}

std::vector<std::string> cells_of(const std::string& row)
{
    std::vector<std::string> cells;
    std::size_t from = row.find('|') + 1;
    for (std::size_t bar; (bar = row.find('|', from)) != std::string::npos; from = bar + 1)
        cells.push_back(row.substr(from, bar - from));
    return cells;
}

// The rows of the marked table, or none when the guide has no such table.
std::vector<TExample> examples_in_guide()
{
    std::ifstream guide(test_paths::InSource("docs/user-guide.md"), std::ios::binary);
    std::vector<TExample> examples;
    std::string line;
    while (std::getline(guide, line) && line.rfind(MARK, 0) != 0) {}
    std::getline(guide, line);  // the header
    std::getline(guide, line);  // the rule under it
    while (std::getline(guide, line) && line.rfind('|', 0) == 0) {
        const std::vector<std::string> cells = cells_of(line);
        EXPECT_EQ(cells.size(), 4u) << line;
        if (cells.size() != 4) continue;
        TExample example{trimmed(cells[0]), cell_text(cells[1]), cell_text(cells[2]), {}};
        std::string shows = cells[3];
        for (std::size_t br; (br = shows.find("<br>")) != std::string::npos; shows.erase(0, br + 4))
            example.shows.push_back(cell_text(shows.substr(0, br)));
        example.shows.push_back(cell_text(shows));
        examples.push_back(example);
    }
    return examples;
}

// What the run left on the screen, a line an entry, without the closing "Ok"; or the
// compile error it stopped with.
std::vector<std::string> shown(const THeadlessOutcome& outcome)
{
    if (outcome.status == 2) {
        // The alert: "Compile Error", a blank line, the message.
        std::istringstream alert(outcome.err.substr(outcome.err.find("Compile Error")));
        std::string title, blank, message;
        std::getline(alert, title);
        std::getline(alert, blank);
        std::getline(alert, message);
        return {"Compile error: " + message};
    }
    std::vector<std::string> lines;
    std::istringstream screen(outcome.out);
    for (std::string line; std::getline(screen, line);) lines.push_back(line);
    if (!lines.empty() && lines.back() == "Ok") lines.pop_back();
    return lines;
}

TEST(UserGuideRules, EachExampleShowsWhatTheGuideSays)
{
    const std::vector<TExample> examples = examples_in_guide();
    ASSERT_GE(examples.size(), 20u) << "the marked table of docs/user-guide.md was not found whole";
    for (const TExample& example : examples) {
        SCOPED_TRACE(example.rule + "\n    10 " + example.program);
        fixture_drives::TFixtureDrives drives;
        const auto list = drives.Root / "example.bas";
        std::ofstream(list, std::ios::binary) << "10 " << example.program << "\n";
        std::vector<std::string> args = {"--drive", "1=" + drives.Drive(1).string(), "--timeout", "20"};
        if (!example.typed.empty()) args.insert(args.end(), {"--keys", example.typed + "\\n"});
        args.push_back(list.string());
        const THeadlessOutcome outcome = run_headless_process(args);
        EXPECT_EQ(shown(outcome), example.shows) << outcome.err;
    }
}

}  // namespace
