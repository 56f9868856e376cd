// Lists run through the session as the editor prepares them: a renumbered program
// runs as before, a numbered list is never numbered again, and a line that is too
// long stops the run before it starts.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>

#include "document/ListCodec.h"
#include "document/ListCodes.h"
#include "document/ListQuestions.h"
#include "foundation/AlertSink.h"
#include "machine/devices/BasicRsrc.h"
#include "machine/devices/ScreenText.h"
#include "session/Renumber.h"
#include "session/RenumberRunOrder.h"
#include "session/RunSession.h"

namespace {

constexpr auto LIMIT = std::chrono::seconds(20);

class ListRun : public ::testing::Test {
protected:
    // The screen after `list` has run from its first line to its end, in a session of
    // its own so that nothing of an earlier run is left on it.
    std::string ScreenOf(const std::string& list, bool oldListings = false)
    {
        TRecordingAlertSink alerts;
        TRunSessionSettings settings;
        settings.OldListings = oldListings;
        TRunSession session(TDeviceHost{}, &alerts, settings);
        std::string error;
        if (!session.Start(error)) return "not started: " + error;
        session.SetList(list);
        if (session.PrepareRun({}) != TRunPrepared::Ready) return "not ready: " + alerts.Last();
        if (!session.RunBasic({})) return "not run: " + alerts.Last();
        const TRunEnd end = session.WaitForRun(std::chrono::steady_clock::now() + LIMIT);
        EXPECT_FALSE(end.TimedOut) << list;
        return shown_screen_text(session.Rsrc());
    }
};

TEST_F(ListRun, RenumberedProgramRunsTheSame)
{
    struct Case {
        const char* name;
        int32_t newLine, oldLine, step;
        std::string list;
    };
    const Case cases[] = {
        {"branches and a subroutine", 1000, 1, 10,
         "10 A=0\n20 IF A THEN 40 ELSE 30\n30 GOSUB 60:A=1:GOTO 20\n40 PRINT \"END\"\n50 END\n60 PRINT \"SUB\":RETURN"},
        {"ON GOTO, ON GOSUB and RESTORE", 100, 1, 10,
         "10 FOR I=1 TO 3:ON I GOSUB 50,60,70:NEXT\n20 RESTORE 90:READ X:PRINT X\n30 ON 2 GOTO 40,80\n"
         "40 PRINT \"NO\":END\n50 PRINT \"A\";:RETURN\n60 PRINT \"B\";:RETURN\n70 PRINT \"C\":RETURN\n"
         "80 PRINT \"YES\":END\n85 DATA 1\n90 DATA 2"},
        {"part of the list from a middle line", 500, 30, 5,
         "10 GOSUB 30:PRINT \"BACK\":GOTO 40\n30 PRINT \"THIRTY\":RETURN\n40 PRINT \"FORTY\""},
    };
    for (const Case& c : cases) {
        const std::string before = ScreenOf(c.list);
        std::string renumbered = c.list;
        const TRenumbered result = Renumber(renumbered, c.newLine, c.oldLine, c.step, false);
        ASSERT_TRUE(result.Done) << c.name << ": " << result.Refusal;
        ASSERT_NE(renumbered, c.list) << c.name;
        EXPECT_EQ(ScreenOf(renumbered), before) << c.name << "\n" << renumbered;
        EXPECT_EQ(before.find("not "), std::string::npos) << c.name << ": " << before;
    }
}

// An old listing's jumps written without blanks, run under the old-listings setting
// before and after renumbering: no old number is left among the new ones, so a jump
// left behind would stop the run with "Undefined line number".
TEST_F(ListRun, RenumberedOldListingRunsTheSame)
{
    const std::string list = "10 A=1:GOSUB90:IFA=1THEN40ELSE50\n"
                             "40 PRINT\"T\";:A=2:GOTO60\n"
                             "50 PRINT\"E\";:GOTO70\n"
                             "60 ONA GOTO10,70\n"
                             "70 RESTORE95:READX:PRINTX;:IFX=7GOTO80ELSE85\n"
                             "80 ONERRORGOTO100:ERROR5\n"
                             "85 END\n"
                             "90 PRINT\"S\";:RETURN\n"
                             "95 DATA 7\n"
                             "100 PRINT\"R\";ERR:RESUME85\n";
    const std::string before = ScreenOf(list, true);
    EXPECT_EQ(before, "ST 7 R 5\nOk\n");
    std::string renumbered = list;
    ASSERT_TRUE(Renumber(renumbered, 1000, 1, 10, false, true).Done);
    EXPECT_EQ(ScreenOf(renumbered, true), before) << renumbered;
}

// Error trapping that asks ERL which line failed, run before and after renumbering to
// 1000 on: no old number is among the new ones, so a number compared with ERL and left
// behind would take the other branch. Under the old-listings setting ERL gives the
// line; without it trapping does nothing, and the run stays the same too.
TEST_F(ListRun, ErlComparedWithALineNumberRunsTheSameAfterRenumber)
{
    struct Case {
        const char* name;
        std::string list;
        std::string shown;  // under the setting
        bool crunched;      // runs under the setting only
    };
    const Case cases[] = {
        {"ERL=n",
         "10 ON ERROR GOTO 100:ERROR 5\n20 END\n100 IF ERL=10 THEN PRINT \"TEN\" ELSE PRINT \"OTHER\"\n"
         "110 RESUME NEXT\n",
         "TEN\nOk\n", false},
        {"ERL=n!",
         "10 ON ERROR GOTO 100:ERROR 5\n20 END\n100 IF ERL=10! THEN PRINT \"TEN\" ELSE PRINT \"OTHER\"\n"
         "110 RESUME NEXT\n",
         "TEN\nOk\n", false},
        {"n=ERL, ERL<>n, ERL<n and ERL>=n",
         "10 ON ERROR GOTO 100\n20 ERROR 5\n30 ERROR 6\n40 END\n"
         "100 PRINT 30=ERL;ERL<>20;ERL<30;ERL>=30\n110 RESUME NEXT\n",
         " 0  0 -1  0\n-1 -1  0 -1\nOk\n", false},
        {"crunched",
         "10 ONERRORGOTO100\n20 ERROR5\n30 END\n100 IFERL=20THENPRINT\"TWENTY\"ELSEPRINT\"OTHER\"\n110 RESUMENEXT\n",
         "TWENTY\nOk\n", true},
    };
    for (const Case& c : cases) {
        for (const bool oldListings : {true, false}) {
            if (c.crunched && !oldListings) continue;
            SCOPED_TRACE(std::string(c.name) + (oldListings ? " under the setting" : " without it"));
            const std::string before = ScreenOf(c.list, oldListings);
            if (oldListings) {
                EXPECT_EQ(before, c.shown);
            } else {
                EXPECT_EQ(before.find("not "), std::string::npos) << before;
            }
            std::string renumbered = c.list;
            ASSERT_TRUE(Renumber(renumbered, 1000, 1, 10, false, oldListings).Done);
            EXPECT_EQ(ScreenOf(renumbered, oldListings), before) << renumbered;
        }
    }
}

// A Control-Z ends the list for the run as for Renumber: what follows it neither runs
// nor is renumbered. Were the line after it read, a jump to 30, the last line of that
// number, would reach it.
TEST_F(ListRun, AControlZEndsTheListForTheRunAndForRenumber)
{
    const std::string list = "10 PRINT 1:GOTO 30\n20 END\n30 PRINT 3:GOTO 20\n\x1a"
                             "30 PRINT 99\n";
    for (const bool oldListings : {false, true}) {
        SCOPED_TRACE(oldListings ? "under the setting" : "without it");
        EXPECT_EQ(ScreenOf(list, oldListings), " 1\n 3\nOk\n");
        std::string renumbered = list;
        ASSERT_TRUE(Renumber(renumbered, 100, 1, 10, false, oldListings).Done);
        EXPECT_EQ(renumbered, "100 PRINT 1:GOTO 120\n110 END\n120 PRINT 3:GOTO 110\n\x1a"
                              "30 PRINT 99\n");
        EXPECT_EQ(ScreenOf(renumbered, oldListings), " 1\n 3\nOk\n");
    }
}

// The editor's text of a list file's bytes, as the list reader makes it: a Control-Z
// the file holds (not the run that closes it) becomes the stand-in of its code.
std::string editor_text(std::string_view bytes)
{
    const TListCodec codec(TListLineEncoder(LIST_ENCODING_SHIFT_JIS), false);
    std::string text;
    for (size_t from = 0;;) {
        const size_t end = std::min(bytes.find('\n', from), bytes.size());
        bool kanji = false;
        text += codec.DecodeLine(bytes.substr(from, end - from), &kanji);
        if (end == bytes.size()) return text;
        text += '\n';
        from = end + 1;
    }
}

// A Control-Z the list file holds is read by the run as nothing, wherever it stands, and
// Renumber reads it so: the lines after it are renumbered with their jumps, and it stays
// where it stood. Renumbered (1000, 7) in both settings, each list runs as before; a jump
// left behind would stop the run with "Undefined line number", one sent to the wrong line
// would print NO.
TEST_F(ListRun, RenumberReadsAControlZAsTheRunDoes)
{
    struct Case {
        const char* name;
        std::string before;  // the list file's bytes
        std::string after;
        bool crunched = false;  // runs under the setting only
    };
    const Case cases[] = {
        {"alone on a line", "10 PRINT\"A\"\n\x1a\n20 GOTO 40\n30 PRINT \"NO\":END\n40 PRINT \"YES\"\n",
         "1000 PRINT\"A\"\n\x1a\n1007 GOTO 1021\n1014 PRINT \"NO\":END\n1021 PRINT \"YES\"\n"},
        {"joined to the next line",
         "10 PRINT\"A\"\n\x1a"
         "20 GOTO 40\n30 PRINT \"NO\":END\n40 PRINT \"YES\"\n",
         "1000 PRINT\"A\"\n\x1a"
         "1007 GOTO 1021\n1014 PRINT \"NO\":END\n1021 PRINT \"YES\"\n"},
        {"at a line's end", "10 PRINT\"A\":GOTO 30\x1a\n20 PRINT \"NO\":END\n30 PRINT \"YES\"\n",
         "1000 PRINT\"A\":GOTO 1014\x1a\n1007 PRINT \"NO\":END\n1014 PRINT \"YES\"\n"},
        {"on the last line", "10 GOTO 30\n20 PRINT \"NO\":END\n30 PRINT \"YES\"\n\x1a\x1a\n",
         "1000 GOTO 1014\n1007 PRINT \"NO\":END\n1014 PRINT \"YES\"\n\x1a\x1a\n"},
        {"within a jump's number",
         "10 GOTO 3\x1a"
         "0\n20 PRINT \"NO\":END\n30 PRINT \"YES\"\n",
         "1000 GOTO 1014\x1a\n1007 PRINT \"NO\":END\n1014 PRINT \"YES\"\n"},
        {"crunched",
         "10 GOTO30\n\x1a"
         "20 PRINT\"NO\":END\n30 IFA=1THEN20ELSEPRINT\"YES\"\n",
         "1000 GOTO1014\n\x1a"
         "1007 PRINT\"NO\":END\n1014 IFA=1THEN1007ELSEPRINT\"YES\"\n",
         true},
    };
    const TListCodec codec(TListLineEncoder(LIST_ENCODING_SHIFT_JIS), false);
    for (const Case& c : cases) {
        for (const bool oldListings : {false, true}) {
            if (c.crunched && !oldListings) continue;
            SCOPED_TRACE(std::string(c.name) + (oldListings ? " under the setting" : " without it"));
            const std::string list = editor_text(c.before);
            ASSERT_NE(list.find(list_code_text(0x1A)), std::string::npos);
            const std::string ran = ScreenOf(codec.ShownText(list), oldListings);
            EXPECT_NE(ran.find("YES"), std::string::npos) << ran;
            EXPECT_EQ(ran.find("NO"), std::string::npos) << ran;
            TScriptedListAsker asker;
            std::string text = list;
            ASSERT_TRUE(renumber_keeping_run(text, 1000, 1, 7, oldListings, asker).Done);
            EXPECT_TRUE(asker.Questions.empty());
            EXPECT_EQ(text, editor_text(c.after));
            EXPECT_EQ(ScreenOf(codec.ShownText(text), oldListings), ran);
        }
    }
}

// Under the setting, keeping the run puts the lines in the order they run, read as the run
// reads them: a line of a Control-Z alone goes with the numbered line before it, and a
// Control-Z joined to a line's number leaves the line numbered, so that a later line of
// the same number replaces it.
TEST_F(ListRun, KeepingTheRunKeepsAControlZLineWithItsLine)
{
    const std::string list = editor_text("10 PRINT \"ONE\"\n\x1a\n\x1a"
                                         "20 PRINT \"OLD\"\n20 PRINT \"NEW\"\n30 IF A=0 THEN A=1:GOTO 20\n");
    const TListCodec codec(TListLineEncoder(LIST_ENCODING_SHIFT_JIS), false);
    TScriptedListAsker asker;
    asker.Answers.push_back(RUN_ORDER_KEEP_THE_RUN);
    std::string text = list;
    ASSERT_TRUE(renumber_keeping_run(text, 100, 1, 10, true, asker).Done);
    EXPECT_EQ(asker.Questions.size(), 1u);
    EXPECT_EQ(text, editor_text("100 PRINT \"ONE\"\n\x1a\n110 PRINT \"NEW\"\n120 IF A=0 THEN A=1:GOTO 110\n"));
    EXPECT_EQ(ScreenOf(codec.ShownText(text), true), ScreenOf(codec.ShownText(list), true));
}

// Lists whose numbers repeat or stand out of order, renumbered (100, 10) with the
// old-listings setting off and on: the run after is the run before, or the user was
// asked and chose. Without the setting both lines of a number run and a jump reaches
// the last; under it the last replaces the others and the lines run by number.
TEST_F(ListRun, RenumberOfRepeatedNumbersKeepsTheRunOrTheUserChooses)
{
    const std::string repeated = "10 PRINT \"ONE\"\n20 PRINT \"OLD\"\n20 PRINT \"NEW\"\n30 IF A=0 THEN A=1:GOTO 20\n";
    const std::string unordered = "10 PRINT \"A\";\n30 PRINT \"C\":END\n20 PRINT \"B\";\n";
    constexpr int32_t NOT_ASKED = -1;
    struct Case {
        const char* name;
        const std::string& list;
        bool oldListings;
        int32_t answer;
        std::string after;  // the list after; empty: as it was
        bool sameRun;
    };
    const Case cases[] = {
        {"setting off", repeated, false, NOT_ASKED,
         "100 PRINT \"ONE\"\n110 PRINT \"OLD\"\n120 PRINT \"NEW\"\n130 IF A=0 THEN A=1:GOTO 120\n", true},
        {"keep the run", repeated, true, RUN_ORDER_KEEP_THE_RUN,
         "100 PRINT \"ONE\"\n110 PRINT \"NEW\"\n120 IF A=0 THEN A=1:GOTO 110\n", true},
        {"keep every line", repeated, true, RUN_ORDER_KEEP_EVERY_LINE,
         "100 PRINT \"ONE\"\n110 PRINT \"OLD\"\n120 PRINT \"NEW\"\n130 IF A=0 THEN A=1:GOTO 120\n", false},
        {"cancel", repeated, true, RUN_ORDER_CANCEL, "", true},
        {"out of order, keep the run", unordered, true, RUN_ORDER_KEEP_THE_RUN,
         "100 PRINT \"A\";\n110 PRINT \"B\";\n120 PRINT \"C\":END\n", true},
        {"out of order, setting off", unordered, false, NOT_ASKED,
         "100 PRINT \"A\";\n110 PRINT \"C\":END\n120 PRINT \"B\";\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TScriptedListAsker asker;
        if (c.answer != NOT_ASKED) asker.Answers.push_back(c.answer);
        std::string text = c.list;
        const TRenumbered result = renumber_keeping_run(text, 100, 1, 10, c.oldListings, asker);
        EXPECT_EQ(asker.Questions.size(), c.answer == NOT_ASKED ? 0u : 1u);
        EXPECT_EQ(result.Done, c.answer != RUN_ORDER_CANCEL);
        EXPECT_EQ(text, c.after.empty() ? c.list : c.after);
        const std::string before = ScreenOf(c.list, c.oldListings);
        EXPECT_EQ(before.find("not "), std::string::npos) << before;
        EXPECT_EQ(ScreenOf(text, c.oldListings) == before, c.sameRun) << before << "\n" << text;
    }
}

// What the question and the notes name: the numbers, the lines replaced and what
// became of them.
TEST(RenumberOfRepeatedNumbers, NamesTheNumbersAndTheLines)
{
    const std::string list = "10 PRINT \"ONE\"\n20 PRINT \"OLD\"\n20 PRINT \"NEW\"\n";
    struct Case {
        bool oldListings;
        int32_t answer;
        std::string note;
    };
    const Case cases[] = {
        {false, -1,
         "Numbers written more than once have one for each line now: 20 as 110 and 120; a jump to one of them goes "
         "to the last of its lines, as before."},
        {true, RUN_ORDER_KEEP_THE_RUN,
         "The lines are in the order they run under the Old Listings setting, without 20 PRINT \"OLD\", which a "
         "later line of the same number replaced (Undo brings them back)."},
        {true, RUN_ORDER_KEEP_EVERY_LINE,
         "Every line is kept where it stood, so the run changed: it now takes in 110 PRINT \"OLD\" too."},
    };
    for (const Case& c : cases) {
        TScriptedListAsker asker;
        if (c.answer >= 0) asker.Answers.push_back(c.answer);
        std::string text = list;
        EXPECT_EQ(renumber_keeping_run(text, 100, 1, 10, c.oldListings, asker).Note, c.note);
        if (c.answer < 0) continue;
        ASSERT_EQ(asker.Questions.size(), 1u);
        const std::string& asked = asker.Questions[0].Text;
        EXPECT_NE(asked.find("Line 20 is written more than once"), std::string::npos) << asked;
        EXPECT_NE(asked.find("leaves out 20 PRINT \"OLD\""), std::string::npos) << asked;
    }
}

// Return answers the run order's question with its default, which keeps every line
// where it stands: leaving lines out is the user's choice.
TEST(RenumberOfRepeatedNumbers, TheQuestionsDefaultKeepsEveryLine)
{
    const std::string list = "10 PRINT \"ONE\"\n20 PRINT \"OLD\"\n20 PRINT \"NEW\"\n";
    TScriptedListAsker asker;  // no answer: Escape, which cancels
    std::string text = list;
    EXPECT_FALSE(renumber_keeping_run(text, 100, 1, 10, true, asker).Done);
    ASSERT_EQ(asker.Questions.size(), 1u);
    EXPECT_EQ(text, list);
    asker.Answers.push_back(asker.Questions[0].DefaultIndex);
    ASSERT_TRUE(renumber_keeping_run(text, 100, 1, 10, true, asker).Done);
    EXPECT_EQ(text, "100 PRINT \"ONE\"\n110 PRINT \"OLD\"\n120 PRINT \"NEW\"\n");
}

TEST_F(ListRun, NumberedListBehindAnEmptyLineKeepsItsNumbers)
{
    EXPECT_EQ(ScreenOf("\n10 GOTO 30\n20 END\n30 PRINT 1"), " 1\nOk\n");
}

TEST_F(ListRun, TooLongLineStopsTheRunBeforeItStarts)
{
    TRecordingAlertSink alerts;
    TRunSession session(TDeviceHost{}, &alerts, TRunSessionSettings{});
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    session.SetList("10 PRINT \"RAN\"\n20 REM " + std::string(500, 'x') + "\n");
    EXPECT_EQ(session.PrepareRun({}), TRunPrepared::CompileFailed);
    EXPECT_NE(alerts.Last().find("Line too long"), std::string::npos) << alerts.Last();
    EXPECT_NE(alerts.Last().find("Line: 20"), std::string::npos) << alerts.Last();
    EXPECT_EQ(session.VMachine(), nullptr);
    EXPECT_FALSE(session.RunBasic({})) << "nothing was compiled, nothing runs";
}

}  // namespace
