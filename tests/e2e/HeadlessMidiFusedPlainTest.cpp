// Music on the simulated clock is stamped alike with the dispatch loop's fast paths and
// without them (--no-fusion), run after run: players in the published style that ask for
// a name or a key before they play (typed at the run's first moment, which must be in
// the key buffer before the first line runs, whichever thread starts first), a player
// driven by ON PLAY, and one that computes between its PLAYs. Each program runs a few
// times each way, since a key that comes late comes late only now and then.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/TempFolder.h"
#include "tests/e2e/HeadlessProcess.h"

namespace {

namespace fs = std::filesystem;

constexpr int RUNS_EACH_WAY = 2;

struct TPlayer {
    const char* name;
    const char* keys;  // typed with --keys, or nullptr
    const char* list;
};

const TPlayer PLAYERS[] = {
    {"asks for a name", "DAPHNIS\\r",
     "10 INPUT N$\n20 READ M$:IF M$=\"END\" THEN END\n30 PLAY M$:GOTO 20\n"
     "40 DATA T150O4L8,CDEFGAB>C,<BAGFEDC4,L16CCGGAAG8,FFEEDDC8,END\n"},
    {"waits for a key", "Q", "10 K$=INPUT$(1)\n20 FOR I=1 TO 6:PLAY \"T180O4L16CDEFGFED\",\"O3L8CEG\":NEXT\n"},
    {"looks for a key", "Q", "10 IF INKEY$=\"\" THEN PLAY \"R64\":GOTO 10\n20 PLAY \"T120O5L32CDEFGAB>C\"\n"},
    {"plays on ON PLAY", nullptr,
     "10 ON PLAY(1,2) GOSUB 100:PLAY ON\n20 PLAY \"MBT200O4L16CDEFG\"\n30 SLEEP 10:IF N<5 THEN 30\n"
     "40 PLAY OFF:END\n100 N=N+1:PLAY \"MBO5L16CDE\":RETURN\n"},
    {"computes between PLAYs", nullptr,
     "10 FOR I=1 TO 8\n20 S=0:FOR J=1 TO 500:S=S+J:NEXT\n30 PLAY \"T160L16O4\"+CHR$(65+I MOD 7)+\"R16\"\n40 NEXT\n"},
};

std::string logged_text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(HeadlessMidiFusedPlain, EveryRunOfAPlayerStampsTheSameLog)
{
    TTempFolder folder{"kivo-e2e-midi-fused-plain"};
    const fs::path list = folder.Path() / "player.bas";
    const fs::path log = folder.Path() / "player.log";
    for (const TPlayer& player : PLAYERS) {
        SCOPED_TRACE(player.name);
        std::ofstream(list) << player.list;
        std::string first;
        for (int run = 0; run < 2 * RUNS_EACH_WAY; ++run) {
            const bool fused = run % 2 == 0;
            // A run that wrote no log must not be compared through the one before it.
            fs::remove(log);
            std::vector<std::string> args{"--clock", "simulated", "--midi-log", log.string()};
            if (player.keys != nullptr) args.insert(args.end(), {"--keys", player.keys});
            if (!fused) args.emplace_back("--no-fusion");
            args.push_back(list.string());
            const THeadlessOutcome outcome = run_headless_process(args, 60);
            ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
            const std::string logged = logged_text(log);
            if (run == 0) {
                ASSERT_NE(logged.find("note-on"), std::string::npos) << logged;
                first = logged;
            } else {
                // The first run that differs decides: the runs after it would only wait.
                ASSERT_EQ(logged, first) << (fused ? "fused" : "plain") << " run " << run / 2 + 1;
            }
        }
    }
}

}  // namespace
