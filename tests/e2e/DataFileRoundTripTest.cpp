// Data files give back what they were given, and texts hold every byte. Numbers and
// texts written by PRINT # (with ";" and ",") and WRITE # are read back by INPUT # and
// LINE INPUT # and compared, in the program, with what was written; texts with zero
// bytes go through the string functions, the binary number forms, PRINT #, INPUT$ and
// random files. Each table runs as one program through the headless driver, with the
// old-listings setting and without it, with the fast paths and without them.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/TempFolder.h"
#include "tests/e2e/HeadlessProcess.h"

namespace {

enum class TSettings { Both, OldListingsOnly, SettingOffOnly };

struct TRoundTrip {
    const char* values;  // the values, assigned before they are written
    const char* write;   // the statements that write them to the file
    const char* read;    // the statements that read them back
    const char* equal;   // what was read compared with what was written, ";" between
    TSettings settings = TSettings::Both;
};

// Under the setting, values that print as they are held: a number PRINT writes with
// fewer digits than it holds reads back as another number in every Microsoft BASIC, and
// a double written with seven digits or fewer reads back as a single, as the family
// reads it. Without it the screen shows six digits, but a file gets every digit a
// number needs to read back as itself.
// clang-format off
const TRoundTrip ROUND_TRIPS[] = {
    {"A=10:B=20:C=30", "PRINT #1,A;B;C", "INPUT #1,A1,B1,C1", "A1=A;B1=B;C1=C"},
    {"A=-4:B=5.5", "PRINT #1,A;B", "INPUT #1,A1,B1", "A1=A;B1=B"},
    {"", "FOR I=1 TO 3:PRINT #1,I,I*10:NEXT",
     "K=0:FOR I=1 TO 3:INPUT #1,A1,B1:K=K+(A1=I)+(B1=I*10):NEXT", "K=-6"},
    {"I%=-32000:S!=3.5:N=-0.125:D#=-1024.5#:E=10^20:F=-1/10^10", "PRINT #1,I%;S!;N;D#;E;F",
     "INPUT #1,I1%,S1!,N1,D1#,E1,F1", "I1%=I%;S1!=S!;N1=N;D1#=D#;E1=E;F1=F"},
    {"I%=-32000:S!=3.5:N=-0.125:D#=-1024.5#:E=10^20:F=-1/10^10", "PRINT #1,I%,S!,N,D#,E,F",
     "INPUT #1,I1%,S1!,N1,D1#,E1,F1", "I1%=I%;S1!=S!;N1=N;D1#=D#;E1=E;F1=F"},
    {"I%=-32000:S!=3.5:N=-0.125:D#=-1024.5#:E=10^20:F=-1/10^10", "WRITE #1,I%,S!,N,D#,E,F",
     "INPUT #1,I1%,S1!,N1,D1#,E1,F1", "I1%=I%;S1!=S!;N1=N;D1#=D#;E1=E;F1=F"},
    {"N=7", "PRINT #1,N:PRINT #1,\"TAIL\"", "INPUT #1,N1:LINE INPUT #1,T1$", "N1=N;T1$=\"TAIL\""},
    {"N=10:T$=\"X\"", "PRINT #1,N;\",\";T$;\",\";-N", "INPUT #1,N1,T1$,M1", "N1=N;T1$=T$;M1=-N"},
    {"T$=\"ALPHA\":U$=\"BETA\"", "PRINT #1,T$;\",\";U$", "INPUT #1,T1$,U1$", "T1$=T$;U1$=U$"},
    {"T$=\"ALPHA\":U$=\"BETA\"", "PRINT #1,T$:PRINT #1,U$", "INPUT #1,T1$:LINE INPUT #1,U1$", "T1$=T$;U1$=U$"},
    {"T$=\"NEW YORK\":U$=\"A,B;C\"", "WRITE #1,T$,U$", "INPUT #1,T1$,U1$", "T1$=T$;U1$=U$"},
    {"T$=\"A, B; C\"", "PRINT #1,T$", "LINE INPUT #1,T1$", "T1$=T$"},
    {"T$=\"Q\"+CHR$(0)+\"R\"", "PRINT #1,T$:WRITE #1,T$,T$", "LINE INPUT #1,T1$:INPUT #1,U1$,V1$",
     "T1$=T$;U1$=T$;V1$=T$"},
    {"D#=123456789#:G#=1234567.891#:H#=-2.5D-30:S!=1E+20", "PRINT #1,D#;G#;H#;S!:WRITE #1,D#,G#,H#,S!",
     "INPUT #1,D1#,G1#,H1#,S1!,D2#,G2#,H2#,S2!", "D1#=D#;G1#=G#;H1#=H#;S1!=S!;D2#=D#;G2#=G#;H2#=H#;S2!=S!",
     TSettings::OldListingsOnly},
    {"I%=1234567:D#=123456789#:S!=1/3:T#=1#/3:W#=2^40:F=-1/100000000#", "PRINT #1,I%;D#;S!;T#;W#;F:WRITE #1,I%,D#,S!,T#,W#,F",
     "INPUT #1,I1%,D1#,S1!,T1#,W1#,F1,I2%,D2#,S2!,T2#,W2#,F2",
     "I1%=I%;D1#=D#;S1!=S!;T1#=T#;W1#=W#;F1=F;I2%=I%;D2#=D#;S2!=S!;T2#=T#;W2#=W#;F2=F", TSettings::SettingOffOnly},
};
// clang-format on

struct TTextCase {
    const char* statement;  // prints one line
    const char* shown;      // the line
    TSettings settings = TSettings::Both;
};

// Z$ is "A", a zero byte, "B", a zero byte and "C". MKI$ and the others, FIELD, GET and
// PUT do nothing without the setting.
// clang-format off
const TTextCase ZERO_BYTE_TEXTS[] = {
    {"PRINT LEN(CHR$(0));LEN(STRING$(3,0));LEN(STRING$(2,CHR$(0)+\"A\"));LEN(CHR$(0)+\"X\")", " 1  3  2  2"},
    {"PRINT LEN(Z$);ASC(MID$(Z$,4));MID$(Z$,3,1);LEN(MID$(Z$,2,3));LEN(LEFT$(Z$,2));RIGHT$(Z$,1)", " 5  0 B 3  2 C"},
    {"PRINT INSTR(Z$,\"C\");INSTR(3,Z$,CHR$(0));INSTR(Z$,CHR$(0)+\"C\");ASC(CHR$(0)+\"X\")", " 5  4  4  0"},
    {"PRINT CHR$(0)<CHR$(1);\"A\"+CHR$(0)>\"A\";CHR$(0)+\"B\"<\"A\";Z$=\"A\"+CHR$(0)+\"B\"+CHR$(0)+\"D\"", "-1 -1 -1  0"},
    {"PRINT STRING$(2,0)=CHR$(0)+CHR$(0);Z$=\"A\"+CHR$(0)+\"B\"+CHR$(0)+\"C\";Z$+\"\"=Z$", "-1 -1 -1"},
    {"PRINT \"[\";CHR$(0);\"X]\";POS(0)", "[ X] 4"},
    {"OPEN \"I\" FOR OUTPUT AS #1:PRINT #1,Z$;:CLOSE:OPEN \"I\" FOR INPUT AS #1:PRINT INPUT$(5,#1)=Z$:CLOSE", "-1"},
    {"PRINT LEN(MKI$(256));ASC(MKI$(256));CVI(MKI$(256));CVI(CHR$(0)+CHR$(1));LEN(MKS$(0));CVS(STRING$(4,0))",
     " 2  0  256  256  4  0", TSettings::OldListingsOnly},
    {"PRINT CVS(MKS$(1));CVD(MKD$(-2.5));CVI(MKI$(1));MKI$(0)=STRING$(2,0)", " 1 -2.5  1 -1", TSettings::OldListingsOnly},
    {"OPEN \"I\" FOR OUTPUT AS #1:PRINT #1,MKI$(256);:CLOSE:OPEN \"I\" FOR INPUT AS #1:PRINT CVI(INPUT$(2,#1)):CLOSE",
     " 256", TSettings::OldListingsOnly},
    {"OPEN \"R\" AS #2 LEN=14:FIELD #2,2 AS F1$,4 AS F2$,8 AS F3$:LSET F1$=MKI$(256):LSET F2$=MKS$(0):"
     "LSET F3$=MKD$(-2.5):PUT #2,1:LSET F1$=CHR$(0):PUT #2,2:CLOSE:OPEN \"R\" AS #2 LEN=14:"
     "FIELD #2,2 AS F1$,4 AS F2$,8 AS F3$:GET #2,1:PRINT CVI(F1$);CVS(F2$);CVD(F3$);:GET #2,2:"
     "PRINT LEN(F1$);ASC(F1$):CLOSE", " 256  0 -2.5  2  0", TSettings::OldListingsOnly},
};
// clang-format on

// What PRINT # writes of texts with zero bytes, byte for byte: file P of the program.
const char ZERO_BYTES_WRITTEN[] = "PRINT #1,\"A\";CHR$(0);\"B\":PRINT #1,CHR$(0)";
const char ZERO_BYTES_IN_FILE[] = "A\0B\r\n\0\r\n";
const char BINARY_NUMBERS_WRITTEN[] = "PRINT #1,MKI$(256):PRINT #1,MKS$(1):PRINT #1,MKI$(1)";
const char BINARY_NUMBERS_IN_FILE[] = "\0\x01\r\n\0\0\0\x81\r\n\x01\0\r\n";

std::vector<std::string> trimmed_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool row_applies(TSettings settings, bool oldListings)
{
    return settings == TSettings::Both || (settings == TSettings::OldListingsOnly) == oldListings;
}

struct TRoundTripRun {
    std::vector<std::string> shown;
    std::string out;  // the whole screen, for a failure's message
    std::string fileP;
};

// Runs `program` through the driver, with the fast paths or without them, and keeps
// what it shows and its file P.
TRoundTripRun run_round_trip(const std::string& program, bool oldListings, bool fusion)
{
    TTempFolder folder("kivo-round-trip");
    const std::string list = (folder.Path() / "T.BAS").string();
    std::ofstream(list, std::ios::binary) << program;
    std::vector<std::string> args = {"--pipe", "--drive", "1=" + folder.Path().string()};
    if (oldListings) args.push_back("--old-listings");
    if (!fusion) args.push_back("--no-fusion");
    args.push_back(list);
    const THeadlessOutcome outcome = run_headless_process(args);
    EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    std::ifstream file(folder.Path() / "P", std::ios::binary);
    return {trimmed_lines(outcome.out), outcome.out, std::string(std::istreambuf_iterator<char>(file), {})};
}

// "-1" for each comparison of `equal`.
std::string all_equal_flags(const std::string& equal)
{
    std::string line = "-1";
    for (const char c : equal) {
        if (c == ';') line += " -1";
    }
    return line;
}

TEST(DataFileRoundTrip, WhatPrintAndWriteWroteReadsBackEqual)
{
    for (const bool oldListings : {false, true}) {
        std::vector<const TRoundTrip*> rows;
        for (const TRoundTrip& row : ROUND_TRIPS) {
            if (row_applies(row.settings, oldListings)) rows.push_back(&row);
        }
        // A line a row: it writes its file, reads it back, shows whether each value
        // came back equal and whether every byte was read (EOF).
        std::string program;
        int line = 0;
        for (const TRoundTrip* row : rows) {
            const std::string values = *row->values == '\0' ? "" : std::string(row->values) + ":";
            program += std::to_string(line += 10) + " OPEN \"D\" FOR OUTPUT AS #1:" + values + row->write +
                       ":CLOSE:OPEN \"D\" FOR INPUT AS #1:" + row->read + ":PRINT " + row->equal + ";EOF(1):CLOSE\n";
        }

        for (const bool fusion : {true, false}) {
            SCOPED_TRACE(std::string(oldListings ? "old listings" : "setting off") + (fusion ? "" : ", no fusion"));
            const TRoundTripRun run = run_round_trip(program, oldListings, fusion);
            ASSERT_GE(run.shown.size(), rows.size()) << program << run.out;
            for (size_t k = 0; k < rows.size(); ++k)
                EXPECT_EQ(run.shown[k], all_equal_flags(rows[k]->equal) + " -1")
                    << rows[k]->write << " / " << rows[k]->read;
        }
    }
}

TEST(DataFileRoundTrip, TextsHoldTheirZeroBytes)
{
    for (const bool oldListings : {false, true}) {
        std::vector<const TTextCase*> rows;
        for (const TTextCase& row : ZERO_BYTE_TEXTS) {
            if (row_applies(row.settings, oldListings)) rows.push_back(&row);
        }
        std::string program = "10 Z$=\"A\"+CHR$(0)+\"B\"+CHR$(0)+\"C\"\n";
        int line = 10;
        for (const TTextCase* row : rows) program += std::to_string(line += 10) + " " + row->statement + "\n";
        program += std::to_string(line += 10) + " OPEN \"P\" FOR OUTPUT AS #1:" + ZERO_BYTES_WRITTEN;
        if (oldListings) program += std::string(":") + BINARY_NUMBERS_WRITTEN;
        program += ":CLOSE\n";

        for (const bool fusion : {true, false}) {
            SCOPED_TRACE(std::string(oldListings ? "old listings" : "setting off") + (fusion ? "" : ", no fusion"));
            const TRoundTripRun run = run_round_trip(program, oldListings, fusion);
            ASSERT_GE(run.shown.size(), rows.size()) << program << run.out;
            for (size_t k = 0; k < rows.size(); ++k) EXPECT_EQ(run.shown[k], rows[k]->shown) << rows[k]->statement;
            std::string written(ZERO_BYTES_IN_FILE, sizeof ZERO_BYTES_IN_FILE - 1);
            if (oldListings) written.append(BINARY_NUMBERS_IN_FILE, sizeof BINARY_NUMBERS_IN_FILE - 1);
            EXPECT_EQ(run.fileP, written);
        }
    }
}

}  // namespace
