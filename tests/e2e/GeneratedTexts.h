#pragma once
// Random texts of ASCII, half-width kana and kanji for the generated string tables, and
// the run of one generated program in each way a fixture runs (DISK and DOS mode, with
// and without fusion), its results read back from a file it writes line by line.

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/FixtureDrives.h"
#include "tests/e2e/HeadlessProcess.h"

namespace generated_texts {

enum class TKind { Ascii, Kana, Kanji };

struct TChar {
    std::string text;
    TKind kind;
    bool operator==(const TChar&) const = default;
};

using TChars = std::vector<TChar>;

inline const TChars& alphabet()
{
    static const TChars chars = {
        {"a", TKind::Ascii}, {"b", TKind::Ascii},  {"z", TKind::Ascii},  {"ｱ", TKind::Kana},   {"ｲ", TKind::Kana},
        {"ﾇ", TKind::Kana},  {"漢", TKind::Kanji}, {"字", TKind::Kanji}, {"東", TKind::Kanji},
    };
    return chars;
}

inline TChars random_chars(std::mt19937& rng, std::size_t maxLength)
{
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet().size() - 1);
    TChars chars(length(rng));
    for (TChar& c : chars) c = alphabet()[pick(rng)];
    return chars;
}

inline std::string join(const TChars& chars, std::size_t from = 0, std::size_t to = std::string::npos)
{
    std::string text;
    for (std::size_t i = from; i < chars.size() && i < to; ++i) text += chars[i].text;
    return text;
}

// The characters of a text made of the alphabet; false when it holds anything else.
inline bool split(std::string_view text, TChars& chars)
{
    chars.clear();
    while (!text.empty()) {
        bool found = false;
        for (const TChar& c : alphabet()) {
            if (text.substr(0, c.text.size()) == c.text) {
                chars.push_back(c);
                text.remove_prefix(c.text.size());
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    return true;
}

// The measure LEN gives: a kanji 2, another character 1, and in DISK mode 2 more for
// the shift codes into and out of each run of kanji.
inline std::size_t basic_length(const TChars& chars, bool disk)
{
    std::size_t units = 0;
    bool run = false;
    for (const TChar& c : chars) {
        const bool kanji = c.kind == TKind::Kanji;
        if (disk && kanji != run) units += 2;
        run = kanji;
        units += kanji ? 2 : 1;
    }
    return units + (disk && run ? 2 : 0);
}

struct TRunWay {
    const char* mode;
    bool fusion;
    bool Disk() const { return std::string_view(mode) == "disk"; }
    std::string Name() const { return std::string(mode) + (fusion ? "" : " --no-fusion"); }
};

inline const TRunWay RUN_WAYS[] = {{"disk", true}, {"disk", false}, {"dos", true}, {"dos", false}};

// Runs the program, which writes its results to "OUT.TXT" of drive 1, and gives the
// lines of that file.
inline std::vector<std::string> run_for_lines(const std::string& program, const TRunWay& way)
{
    fixture_drives::TFixtureDrives drives;
    const auto list = drives.Root / "table.bas";
    std::ofstream(list, std::ios::binary) << program;
    std::vector<std::string> args = {"--drive", "1=" + drives.Drive(1).string(), "--mode", way.mode};
    if (!way.fusion) args.push_back("--no-fusion");
    args.push_back(list.string());
    const THeadlessOutcome outcome = run_headless_process(args);
    EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    std::ifstream in(drives.Drive(1) / "OUT.TXT", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace generated_texts
