// The MID$ statement over texts that hold bytes which start no valid UTF-8 sequence, as
// a program gets them from the data files it reads (LINE INPUT #, INPUT$) and, with the
// old-listings setting, from MKI$. Each such byte is a character of one unit. A write
// that would join it with the written bytes into another character is cut back, so the
// text's length never changes and its characters before the written span stay as they
// were.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/FixtureDrives.h"
#include "tests/e2e/GeneratedTexts.h"
#include "tests/e2e/HeadlessProcess.h"

namespace mid_broken_bytes {

// The data file the program reads: texts with lead bytes alone or with too few
// continuation bytes, and new texts of continuation bytes.
const std::string DATA = "\xE6\xBC"
                         "AB\r\n"
                         "\xBC\xE6\r\n"
                         "\xE6"
                         "AB\r\n"
                         "\x80\x80\r\n"
                         "\xF0\x90"
                         "AB";

// Each line prints the length before the write, the length after it and the text.
// MKI$(-17178) is E6 BC, MKI$(-6468) BC E6.
struct TProgram {
    bool oldListings;
    const char* list;
    std::vector<std::string> lines;
};

const TProgram PROGRAMS[] = {
    {false,
     "10 OPEN \"OUT.TXT\" FOR OUTPUT AS #1:OPEN \"DATA.TXT\" FOR INPUT AS #2\n"
     "20 LINE INPUT #2,T$:LINE INPUT #2,R$:L=LEN(T$):MID$(T$,3)=R$:PRINT #1,L;LEN(T$);T$\n"
     "30 LINE INPUT #2,T$:LINE INPUT #2,R$:L=LEN(T$):MID$(T$,2)=R$:PRINT #1,L;LEN(T$);T$\n"
     "40 T$=INPUT$(4,#2):L=LEN(T$):MID$(T$,3)=R$:PRINT #1,L;LEN(T$);T$\n"
     "50 CLOSE\n",
     // E6 BC BC would be a kanji: nothing is written. Then only the continuation
     // byte that joins no lead is.
     {" 4  4 \xE6\xBC"
      "AB",
      " 3  3 \xE6\x80"
      "B",
      " 4  4 \xF0\x90\x80"
      "B"}},
    {true,
     "10 OPEN \"OUT.TXT\" FOR OUTPUT AS #1\n"
     "20 T$=MKI$(-17178)+\"AB\":L=LEN(T$):MID$(T$,3)=MKI$(-6468):PRINT #1,L;LEN(T$);T$\n"
     "30 CLOSE\n",
     // Under the setting a text is the PC-98's bytes: the span's bytes are written as
     // they are, whatever they would make as UTF-8.
     {" 4  4 \xE6\xBC\xBC\xE6"}},
};

class MidStatementBrokenBytes : public ::testing::TestWithParam<generated_texts::TRunWay> {};

TEST_P(MidStatementBrokenBytes, KeepsTheLengthAndTheCharactersBeforeTheSpan)
{
    const generated_texts::TRunWay way = GetParam();
    for (const TProgram& program : PROGRAMS) {
        SCOPED_TRACE(program.list);
        fixture_drives::TFixtureDrives drives;
        std::ofstream(drives.Drive(1) / "DATA.TXT", std::ios::binary) << DATA;
        const auto list = drives.Root / "mid.bas";
        std::ofstream(list, std::ios::binary) << program.list;
        std::vector<std::string> args = {"--drive", "1=" + drives.Drive(1).string(), "--mode", way.mode};
        if (!way.fusion) args.push_back("--no-fusion");
        if (program.oldListings) args.push_back("--old-listings");
        args.push_back(list.string());
        const THeadlessOutcome outcome = run_headless_process(args);
        ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;

        std::ifstream in(drives.Drive(1) / "OUT.TXT", std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        EXPECT_EQ(lines, program.lines);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, MidStatementBrokenBytes, ::testing::ValuesIn(generated_texts::RUN_WAYS),
                         [](const auto& row) {
                             return std::string(row.param.mode) + (row.param.fusion ? "" : "_NoFusion");
                         });

}  // namespace mid_broken_bytes
