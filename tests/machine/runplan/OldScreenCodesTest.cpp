// The codes below 32 in printed text under the old-listings setting, as the PC-98 acts
// on them: BEL, BS, HT, LF, HOME (0x0B) and CLS (0x0C) besides the default dialect's
// CR and cursor moves. Every code runs in the same program, fused and plain: a row of
// ten letters, then "KL", the code and "MN" on the next row.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/Locale.h"
#include "tests/machine/runplan/BothRunsExpect.h"

namespace {

class OldScreenCodes : public ::testing::Test {
protected:
    void SetUp() override { platform::use_key_identity_catalogue(true); }
    void TearDown() override { platform::use_key_identity_catalogue(false); }
};

std::string program_with_code(int code)
{
    return "10 PRINT \"ABCDEFGHIJ\":PRINT \"KL\";CHR$(" + std::to_string(code) + ");\"MN\"\n";
}

// Any code not listed, NUL too, moves one column right and writes nothing, as without
// the setting.
const char* const MOVES_RIGHT = "ABCDEFGHIJ\nKL MN\nOk\n";

TEST_F(OldScreenCodes, EachCodeBelow32ActsAsOnThePc98)
{
    const std::map<int, std::string> acting = {
        {0x07, "ABCDEFGHIJ\nKLMN\nOk\n"},        // bell: no mark, no move
        {0x08, "ABCDEFGHIJ\nKMN\nOk\n"},         // back over the L, which goes
        {0x09, "ABCDEFGHIJ\nKL      MN\nOk\n"},  // to the next tab stop, column 8
        {0x0A, "ABCDEFGHIJ\nKL\nMN\nOk\n"},      // a line end
        {0x0B, "MNCDEFGHIJ\nOk\n"},              // home; Ok is printed over KL
        {0x0C, "MN\nOk\n"},                      // the screen cleared, then home
        {0x0D, "ABCDEFGHIJ\nKL\nMN\nOk\n"},      // a line end
        {0x1D, "ABCDEFGHIJ\nKMN\nOk\n"},         // one column left
        {0x1E, "ABMNEFGHIJ\nOk\n"},              // one row up
        {0x1F, "ABCDEFGHIJ\nKL\n  MN\nOk\n"},    // one row down
    };
    for (int code = 0; code < 32; ++code) {
        const auto found = acting.find(code);
        const std::string screen = found != acting.end() ? found->second : MOVES_RIGHT;
        expect_both_runs(program_with_code(code), true, screen, "");
    }
}

// Without the setting the codes the PC-98 adds move one column right, as the default
// dialect has them.
TEST_F(OldScreenCodes, WithoutTheSettingTheyMoveRight)
{
    for (const int code : {0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C})
        expect_both_runs(program_with_code(code), false, MOVES_RIGHT, "");
}

}  // namespace
