// Saving one long JIS line: `kivo-list-save-bench` writes JIS lists of one line of
// 20,000, 40,000 and 100,000 characters that change set every two characters (ASCII,
// the 1983 kanji, JIS Roman, the 1978 kanji), in the usual shifts and in NEC's, and
// times what a save does with each: the list saved unchanged, saved with one
// character changed in the middle, and the same line typed into a new list saved as
// JIS. It prints milliseconds and milliseconds per thousand characters, which stay
// level when the time grows with the line.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/ListDocument.h"
#include "document/ListQuestions.h"
#include "document/ListText.h"
#include "listformat/ListEncoding.h"

namespace {

namespace fs = std::filesystem;

struct TShifts {
    const char* Kanji;
    const char* Ascii;
};

// The bytes of the line: "10 '", then two characters in each set by turns.
std::string mixed_line(std::size_t characters, const TShifts& shifts)
{
    std::string line = "10 '";
    std::size_t count = 4;
    for (std::size_t piece = 0; count < characters; ++piece, count += 2) {
        switch (piece % 4) {
        case 0: line += std::string(shifts.Ascii) + "AB"; break;
        case 1: line += std::string(shifts.Kanji) + "\x34\x41\x3B\x7A"; break;  // 漢字
        case 2: line += "\x1B(J\\c"; break;                                     // ¥c
        case 3: line += "\x1B$@\x30\x21\x30\x22"; break;                        // 亜唖, 1978 set
        }
    }
    return line + shifts.Ascii + "\r\n";
}

template <typename Work>
double milliseconds(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Times `save` after `prepare` (the fastest of three) and prints the time.
template <typename Prepare, typename Save>
void report(const std::string& what, std::size_t characters, const TScriptedListAsker& asker, Prepare prepare,
            Save save)
{
    bool saved = false;
    double ms = 0;
    for (int round = 0; round < 3; ++round) {
        prepare();
        const double took = milliseconds([&] { saved = save(); });
        ms = round == 0 ? took : std::min(ms, took);
    }
    std::printf("%-36s %7zu chars %9.1f ms %6.2f ms/1000 chars\n", what.c_str(), characters, ms,
                ms * 1000.0 / static_cast<double>(characters));
    if (!saved)
        std::printf("  NOT SAVED: %s\n", !asker.Errors.empty()      ? asker.Errors[0].c_str()
                                         : !asker.Questions.empty() ? asker.Questions[0].Text.c_str()
                                                                    : "");
}

void time_line(const fs::path& folder, std::size_t characters, const TShifts& shifts, const std::string& name)
{
    const std::string path = (folder / "LONG.BAS").string();
    const std::string bytes = mixed_line(characters, shifts);
    TPlainListText text;
    TScriptedListAsker asker;
    TListDocument document(text, asker);
    // Opens `fileBytes` as the list, then puts `edit` of its text in the editor.
    const auto open = [&](const std::string& fileBytes, auto edit) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << fileBytes;
        document.OpenList(path, LIST_ENCODING_JIS, nullptr);
        document.SetFile(path);
        text.ReplaceAll(edit(text.Text()));
        text.SetModified(true);
    };
    const auto save = [&] { return document.Save(); };

    report(
        name + ", unchanged", characters, asker, [&] { open(bytes, [](std::string t) { return t; }); }, save);
    report(
        name + ", one character changed", characters, asker,
        [&] {
            open(bytes, [](std::string t) {
                t[t.find('A', t.size() / 2)] = 'Z';
                return t;
            });
        },
        save);
    open(bytes, [](std::string t) { return t; });
    const std::string line = text.Text();
    // Added after a line of the list: written by the list's encoder, in its shifts.
    const std::string shortList = std::string("5 '") + shifts.Kanji + "\x34\x41" + shifts.Ascii + "\r\n";
    report(
        name + ", added to a list", characters, asker,
        [&] { open(shortList, [&](std::string t) { return t + line; }); }, save);
    TListSaveFormat jis;
    jis.Encoding = LIST_ENCODING_JIS;
    const std::string newPath = (folder / "NEW.BAS").string();
    report(
        name + ", typed into a new list", characters, asker,
        [&] {
            document.MakeNew();
            text.ReplaceAll(line);
            text.SetModified(true);
            fs::remove(newPath);
        },
        [&] { return document.SaveAs(newPath, jis); });
}

}  // namespace

// Lengths may be given on the command line in place of the three.
int main(int argc, char** argv)
{
    const fs::path folder = fs::temp_directory_path() / ("kivo-list-save-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::vector<std::size_t> lengths = {20000, 40000, 100000};
    if (argc > 1) lengths.clear();
    for (int i = 1; i < argc; ++i) lengths.push_back(std::stoul(argv[i]));
    for (const std::size_t characters : lengths) {
        time_line(folder, characters, {"\x1B$B", "\x1B(B"}, "JIS");
        time_line(folder, characters, {"\x1BK", "\x1BH"}, "NEC's shifts");
    }
    fs::remove_all(folder);
    return 0;
}
