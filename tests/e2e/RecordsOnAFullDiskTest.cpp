// A write that a full disk refuses leaves the file with its whole records and nothing of
// the refused one, and the run's end names the file and what it lost: a record of PUT,
// and a line of PRINT # (which a block of lines, written together, takes only in part).
// A limit on the driver's file size stands in for the full disk: records of 30 bytes
// meet it 2 bytes into record 274, which the disk takes only in part.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "tests/TempFolder.h"
#include "tests/e2e/HeadlessProcess.h"

namespace {

namespace fs = std::filesystem;

constexpr long FILE_LIMIT = 8192;
constexpr size_t RECORD = 30;

// Record I holds its letter, I in eight digits, 19 letters, CR and LF.
std::string record(char letter, size_t number)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08zu", number);
    return letter + std::string(digits) + std::string(19, 'a') + "\r\n";
}

struct TFullDiskCase {
    const char* what;
    const char* list;
    const char* file;
    char letter;
    // What the run prints: the bytes lost are the refused record (PUT), or the lines kept
    // to write together less the whole ones the disk took, as many as the timed write-out
    // left in the block (so only the form is fixed).
    const char* out;
};

const TFullDiskCase CASES[] = {
    {"PUT",
     "10 OPEN \"RND.DAT\" AS #1 LEN=30:FIELD #1,30 AS R$\n"
     "20 I=I+1:LSET R$=\"R\"+RIGHT$(\"0000000\"+MID$(STR$(I),2),8)+STRING$(19,\"a\")+CHR$(13)+CHR$(10):"
     "PUT #1,I:GOTO 20\n",
     "RND.DAT", 'R', "Disk I/O error in 20\n30 bytes printed to RND.DAT could not be written\nOk\n"},
    {"PRINT #",
     "10 OPEN \"SEQ.TXT\" FOR OUTPUT AS #1\n"
     "20 I=I+1:PRINT #1,\"L\"+RIGHT$(\"0000000\"+MID$(STR$(I),2),8)+STRING$(19,\"a\"):GOTO 20\n",
     "SEQ.TXT", 'L', "Disk I/O error in 20\n[1-9][0-9]* bytes printed to SEQ.TXT could not be written\nOk\n"},
};

TEST(RecordsOnAFullDisk, KeepTheWholeRecordsAndNameTheFile)
{
    for (const TFullDiskCase& c : CASES) {
        for (const bool fusion : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (fusion ? ", fused" : ", plain"));
            const TTempFolder folder("kivo-records");
            const fs::path list = folder.Path() / "list.bas";
            std::ofstream(list) << c.list;
            std::vector<std::string> args = {"--old-listings", "--drive", "1=" + folder.Path().string(),
                                             "--timeout",      "60",      list.string()};
            if (!fusion) args.insert(args.begin(), "--no-fusion");
            const THeadlessOutcome outcome = run_headless_process_with_file_limit(args, FILE_LIMIT);
            EXPECT_EQ(outcome.status, 1) << outcome.err;
            EXPECT_TRUE(std::regex_match(outcome.out, std::regex(c.out))) << outcome.out;

            std::ifstream in(folder.Path() / c.file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const size_t whole = FILE_LIMIT / RECORD;
            ASSERT_EQ(bytes.size(), whole * RECORD);
            for (size_t number = 1; number <= whole; ++number)
                ASSERT_EQ(bytes.substr((number - 1) * RECORD, RECORD), record(c.letter, number)) << "record " << number;
        }
    }
}

}  // namespace
