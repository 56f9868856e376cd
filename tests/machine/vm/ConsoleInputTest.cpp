// Console input run on the machine thread with keys queued as the run window queues
// them: INPUT and its retries, LINE INPUT, KINPUT, the WAIT forms, the line editor,
// INKEY$, INPUT$ and KEY.

#include <atomic>
#include <chrono>
#include <thread>

#include "machine/vm/RuntimeErrorKeys.h"
#include "tests/machine/vm/ProgramFixture.h"

namespace {

// Platform key codes as the run window delivers them.
constexpr char RETURN[] = "\x0A";
constexpr char LEFT[] = "\x1C";
constexpr char UP[] = "\x1E";
constexpr char BACKSPACE[] = "\x08";
constexpr char PAGE_UP[] = "\x0B";

// Fixture for input tests that run a whole program on this thread while a second thread types.
// Keys gathered by Type are used only by the next RunTyping, which clears them afterwards.
class ConsoleInput : public ProgramFixture {
protected:
    // Keys to type while the next run goes on, one character a key ("\n" is Return).
    void Type(const std::string& text) { mKeys += text; }
    // Runs the program while a second thread types the keys, each when the key
    // buffer has room, as a user at the run window would.
    long RunTyping(TProgram& p)
    {
        // The typist loop checks this flag, so it stops once the program has ended. Without it,
        // keys that are never read would keep the loop waiting on a full buffer, and join would
        // hang.
        std::atomic<bool> done{false};
        std::thread typist([&] {
            for (std::size_t i = 0; i < mKeys.size() && !done;) {
                // While the buffer is full, the loop sleeps and `continue` checks the loop
                // condition again. A run that has finished therefore also ends this wait.
                if (rsrc.KeyBuffer.Size() >= TKeyBuffer::CAPACITY) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    continue;
                }
                // A byte below 0x80 is pushed as a one-byte key. Any other lead byte is pushed
                // with the next two bytes as one three-byte key, as the full-width and kana
                // characters in these tests are.
                const std::size_t n = static_cast<unsigned char>(mKeys[i]) < 0x80 ? 1 : 3;
                rsrc.PushToKeyBuf(mKeys.c_str() + i, static_cast<long>(n));
                i += n;
            }
        });
        // Blocks until the program ends. Only then is `done` set and the typist joined.
        const long result = p.Run();
        done = true;
        typist.join();
        // Cleared so that a later RunTyping in the same test starts with no leftover keys.
        mKeys.clear();
        return result;
    }
    std::string mKeys;
    // Emits an INPUT statement: print the "? " prompt, update the screen, push a reference to each
    // variable in order, then vcInput with the variable count as its operand.
    static void Input(TProgram& p, std::initializer_list<TVarInfo*> vars)
    {
        p.code.Text("? ").PrintItem().Op(vcBUpdateScreen);
        for (TVarInfo* v : vars) p.Ref(v);
        p.code.Add(MakeCode(vcInput, static_cast<int32_t>(vars.size())));
    }
    // Gives the text shown on one row, from its first to its last column inclusive. With 80
    // columns, row 1 covers indexes 80 to 159.
    std::string Row(int row) const
    {
        return rsrc.DisplayedTxt(static_cast<short>(row * rsrc.TxtCols),
                                 static_cast<short>((row + 1) * rsrc.TxtCols - 1));
    }
    // Clears text rows 0 to 25, so Row sees only what this test's program put on the screen.
    void SetUp() override
    {
        ProgramFixture::SetUp();
        rsrc.ClearTxtBuf(0, 25);
    }
};

TEST_F(ConsoleInput, InputAssignsEachItemInItsVariablesType)
{
    TProgram p(rsrc);
    TVarInfo* a = p.Var("A!", tkSingle);
    TVarInfo* b = p.Var("B%", tkInt);
    TVarInfo* c = p.Var("C$", tkString);
    TVarInfo* d = p.Var("D#", tkDouble);
    p.code.Line(10);
    Input(p, {a, b, c, d});
    // One line gives four items. 1.5 goes to the single, 7.9 becomes 7 in the integer, " x " keeps
    // its blanks in the text, and &HFF gives 255 in the double.
    Type("1.5,7.9, x ,&HFF\n");
    ASSERT_EQ(RunTyping(p), 0) << p.error;
    EXPECT_EQ(a->SingleValues()[0], 1.5f);
    EXPECT_EQ(b->IntValues()[0], 7);
    EXPECT_EQ(c->StringValues()[0], " x ");
    EXPECT_EQ(d->DoubleValues()[0], 255);
    EXPECT_EQ(Row(0).substr(0, 20), "? 1.5,7.9, x ,&HFF  ");
    EXPECT_EQ(Row(1).substr(0, 3), "Ok ") << "the input ends with a new line";
    // After the input ends, the cursor is hidden again and the value stack is empty.
    EXPECT_EQ(rsrc.CsrShown, 0);
    EXPECT_EQ(p.stackDepth, 0u);
}

TEST_F(ConsoleInput, AWrongNumberOfItemsAsksAgain)
{
    TProgram p(rsrc);
    TVarInfo* a = p.Var("A!", tkSingle);
    TVarInfo* b = p.Var("B!", tkSingle);
    p.code.Line(10);
    Input(p, {a, b});
    // "1" gives one item for two variables, so "?Redo from start" is shown and the prompt comes
    // again. "3," then gives two items, the second of them empty.
    Type("1\n3,\n");
    ASSERT_EQ(RunTyping(p), 0) << p.error;
    EXPECT_EQ(Row(0).substr(0, 4), "? 1 ");
    EXPECT_EQ(Row(1).substr(0, 17), "?Redo from start ");
    EXPECT_EQ(Row(2).substr(0, 5), "? 3, ");
    EXPECT_EQ(a->SingleValues()[0], 3.0f);
    EXPECT_EQ(b->SingleValues()[0], 0.0f) << "the empty item after the last comma";
}

TEST_F(ConsoleInput, CommasSplitTheLineUnlessItIsReadWhole)
{
    TProgram p(rsrc);
    TVarInfo* a = p.Var("A$", tkString);
    TVarInfo* b = p.Var("B$", tkString);
    p.code.Line(10);
    Input(p, {a});
    p.code.Line(20);
    p.Ref(b).code.Op(vcLineInput);
    Type("a,b\n\"q\"\na,b\n");
    ASSERT_EQ(RunTyping(p), 0) << p.error;
    EXPECT_EQ(Row(1).substr(0, 16), "?Redo from start");
    EXPECT_EQ(a->StringValues()[0], "\"q\"") << "quotes are part of the item";
    EXPECT_EQ(b->StringValues()[0], "a,b");
}

TEST_F(ConsoleInput, ItemsThatAreNoNumbersGiveZeroAndBadOctalIsAnError)
{
    {
        TProgram p(rsrc);
        TVarInfo* a = p.Var("A!", tkSingle);
        p.code.Line(10);
        Input(p, {a});
        // A statement after INPUT, so the run goes on past the item "abc" that was read as zero.
        p.AssignInt(p.Var("Z%", tkInt), {}, 5);
        Type("abc\n");
        ASSERT_EQ(RunTyping(p), 0) << p.error;
        EXPECT_EQ(a->SingleValues()[0], 0.0f);
    }
    {
        TProgram p(rsrc);
        TVarInfo* a = p.Var("A!", tkSingle);
        p.code.Line(10);
        Input(p, {a});
        // 9 is not an octal digit, so the run ends with an illegal function call.
        Type("&O19\n");
        EXPECT_NE(RunTyping(p), 0);
        EXPECT_TRUE(p.EndedWith(RTE_ILL_FUNC_CALL)) << p.error;
    }
}

TEST_F(ConsoleInput, TheLineIsWhatTheScreenShows)
{
    // The cursor moved back over the prompt: the prompt becomes part of the line.
    TProgram p(rsrc);
    TVarInfo* a = p.Var("A$", tkString);
    TVarInfo* b = p.Var("B$", tkString);
    p.code.Line(10);
    p.code.Text("AB").PrintItem();
    p.Ref(a).code.Op(vcLineInput);
    p.code.Line(20);
    p.Ref(b).code.Op(vcLineInput);
    // After "ABx", three LEFT keys put the cursor back at column 0. Return then reads the row from
    // there, so A$ is "ABx", prompt text included.
    Type("x");
    Type(LEFT);
    Type(LEFT);
    Type(LEFT);
    Type(RETURN);
    // abc, Backspace, d: "abd".
    Type("abc");
    Type(BACKSPACE);
    Type("d\n");
    ASSERT_EQ(RunTyping(p), 0) << p.error;
    EXPECT_EQ(a->StringValues()[0], "ABx");
    EXPECT_EQ(b->StringValues()[0], "abd");
}

// Ctrl with a letter reaches the line as its control code, which the line has no use
// for: the line is the letters typed, the cursor where they put it.
TEST_F(ConsoleInput, ControlCodesWithoutAnEditingUseLeaveTheLineAsTyped)
{
    TProgram p(rsrc);
    TVarInfo* a = p.Var("A$", tkString);
    p.code.Line(10);
    p.Ref(a).code.Op(vcLineInput);
    // These keys go straight into the buffer before the run. Only the Return comes from the typist
    // thread, after them.
    rsrc.PushToKeyBuf("a", 1);
    for (const char code : {0x11, 0x17, 0x01}) rsrc.PushCodeToKeyBuf(code);
    rsrc.PushToKeyBuf("b", 1);
    for (const char code : {0x0C, 0x1A, 0x1B}) rsrc.PushCodeToKeyBuf(code);
    rsrc.PushToKeyBuf("c", 1);
    Type(RETURN);
    ASSERT_EQ(RunTyping(p), 0) << p.error;
    EXPECT_EQ(a->StringValues()[0], "abc");
}

TEST_F(ConsoleInput, MovingUpStartsTheLineAfreshThere)
{
    TProgram p(rsrc);
    TVarInfo* a = p.Var("A$", tkString);
    p.code.Line(10);
    // "old" and the new line put the cursor on row 1. After "zz", UP moves it to row 0, column 2,
    // where N overwrites the d. The line read starts there, so A$ is "N" and the row shows "olN".
    p.code.Text("old").PrintItem().PrintEnd();
    p.Ref(a).code.Op(vcLineInput);
    Type("zz");
    Type(UP);
    Type("N\n");
    ASSERT_EQ(RunTyping(p), 0) << p.error;
    EXPECT_EQ(a->StringValues()[0], "N");
    EXPECT_EQ(Row(0).substr(0, 4), "olN ") << ScreenLines(rsrc);
}

TEST_F(ConsoleInput, InputWaitWithoutKeysSkipsTheRestOfTheLine)
{
    TProgram p(rsrc);
    TVarInfo* a = p.Var("A%", tkInt);
    TVarInfo* b = p.Var("B%", tkInt);
    p.AssignInt(a, {}, 9);
    p.code.Line(10);
    p.code.Int(1);  // a tenth of a second per key
    p.Ref(a).code.Add(MakeCode(vcInputWait, int32_t{1}));
    p.AssignInt(b, {}, 1);  // skipped
    p.code.Line(20);
    p.code.Text("next").PrintItem().PrintEnd();
    ASSERT_EQ(RunTyping(p), 0) << p.error;
    EXPECT_EQ(a->IntValues()[0], 9) << "nothing is assigned";
    EXPECT_EQ(b->IntValues()[0], 0);
    EXPECT_EQ(Row(1).substr(0, 4), "next") << ScreenLines(rsrc);
    EXPECT_EQ(p.stackDepth, 0u);
}

TEST_F(ConsoleInput, InputWaitAndLineInputWaitTakeKeysThatCome)
{
    TProgram p(rsrc);
    TVarInfo* a = p.Var("A%", tkInt);
    TVarInfo* s = p.Var("S$", tkString);
    p.code.Line(10);
    // 30 tenths, that is three seconds a key, leaves the typist thread time to deliver each line.
    p.code.Int(30);
    p.Ref(a).code.Add(MakeCode(vcInputWait, int32_t{1}));
    p.code.Int(30);
    p.Ref(s).code.Op(vcLineInputWait);
    // The comma in "x,y" does not split the line for LINE INPUT WAIT.
    Type("42\nx,y\n");
    ASSERT_EQ(RunTyping(p), 0) << p.error;
    EXPECT_EQ(a->IntValues()[0], 42);
    EXPECT_EQ(s->StringValues()[0], "x,y");
}

TEST_F(ConsoleInput, KinputMakesTheTextFullWidth)
{
    TProgram p(rsrc);
    TVarInfo* a = p.Var("A$", tkString);
    p.code.Line(10);
    p.code.Text("P").PrintItem();  // leaves the cursor on an odd column
    p.Ref(a).code.Op(vcKinput);
    // The half-width kana, the letter, the blank and the digit are stored in A$ as their
    // full-width forms. The row still shows them as typed, after the full-width prompt.
    Type("ｱB 1\n");
    ASSERT_EQ(RunTyping(p), 0) << p.error;  // DISK-BASIC mode: the prompt "？　" is shown
    EXPECT_EQ(a->StringValues()[0], "アＢ　１");
    EXPECT_EQ(Row(0).substr(0, 15), "P ？　ｱB 1 ");
}

TEST_F(ConsoleInput, KeySetsAFunctionKeyString)
{
    {
        TProgram p(rsrc);
        p.code.Line(10);
        // Key 1 gets the empty text. Key 10 keeps its multibyte character and carriage return as
        // given.
        p.code.Int(1).Text("").Op(vcKey);
        p.code.Int(10).Text("list 漢\r").Op(vcKey);
        ASSERT_EQ(RunTyping(p), 0) << p.error;
        EXPECT_EQ(rsrc.FuncKeyStr(1), "");
        EXPECT_EQ(rsrc.FuncKeyStr(10), "list 漢\r");
    }
    // The key numbers 0 and 11 are each refused with an illegal function call.
    for (const int32_t n : {0, 11}) {
        TProgram p(rsrc);
        p.code.Line(10);
        p.code.Int(n).Text("x").Op(vcKey);
        EXPECT_NE(RunTyping(p), 0);
        EXPECT_TRUE(p.EndedWith(RTE_ILL_FUNC_CALL)) << n << ": " << p.error;
    }
}

// Runs single codes on a TTestMachine over an empty finished program, with no program thread. Call
// clears the value stack, pushes each argument as an integer, runs the code and expects exactly
// one result left.
class KeyFunctions : public ProgramFixture {
protected:
    KeyFunctions() : machine("Virtual Machine", &mid, &rsrc, nullptr, nullptr, nullptr) { TCodeBuilder(mid).Finish(); }
    std::string Call(TVMCode code, std::initializer_list<int32_t> args)
    {
        machine.ValueStack.clear();
        for (const int32_t a : args) machine.PushInt(a);
        machine.Run(code);
        EXPECT_EQ(machine.ValueStack.size(), 1u);
        const TStackData r = machine.Pop();
        // A result that is not text becomes a marker string, so the mismatch shows in the failing
        // expectation.
        return r.CString() != nullptr ? r.CString() : "<not a text>";
    }
    TMidCode mid;
    TTestMachine machine;
};

TEST_F(KeyFunctions, InkeyGivesTheNextKeyOrNothingAtOnce)
{
    // With an empty buffer, INKEY$ returns the empty text at once instead of waiting.
    EXPECT_EQ(Call(MakeCode(vcInkeyDl), {}), "");
    rsrc.PushToKeyBuf(PAGE_UP, 1);
    rsrc.PushToKeyBuf("漢", 3);
    // Each call takes one key. The three-byte character comes back whole, and the buffer is then
    // empty again.
    EXPECT_EQ(Call(MakeCode(vcInkeyDl), {}), "\xF9");
    EXPECT_EQ(Call(MakeCode(vcInkeyDl), {}), "漢");
    EXPECT_EQ(Call(MakeCode(vcInkeyDl), {}), "");
    // A control code typed with Ctrl is not read as the key of the same platform code.
    rsrc.PushCodeToKeyBuf(0x01);
    EXPECT_EQ(Call(MakeCode(vcInkeyDl), {}), "\x01");
}

TEST_F(KeyFunctions, InputDlCountsLongKeysTwice)
{
    rsrc.PushToKeyBuf("漢", 3);
    rsrc.PushToKeyBuf("a", 1);
    rsrc.PushToKeyBuf("b", 1);
    // The character counts 2 toward the 3 and "a" counts 1, so two keys are taken and "b" stays
    // queued.
    EXPECT_EQ(Call(MakeCode(vcInputDl, false), {3}), "漢a");
    EXPECT_EQ(rsrc.KeyBuffer.Size(), 1u) << "the third key stays queued";
    EXPECT_EQ(rsrc.CsrShown, 0);
    // Counts of zero or below give the empty text and take no key. The count 1 then takes the "b".
    EXPECT_EQ(Call(MakeCode(vcInputDl, false), {0}), "");
    EXPECT_EQ(Call(MakeCode(vcInputDl, false), {-2}), "");
    EXPECT_EQ(Call(MakeCode(vcInputDl, false), {1}), "b");
}

// A Kill or Quit during an input ends the machine even when no line feed gets into
// the key buffer.
TEST_F(ConsoleInput, TerminateEndsAWaitingInput)
{
    // The program is built by hand: push the variable marker and A$, then vcInput for one
    // variable. It then runs on the machine's own thread through SetStartPos and Resume.
    TMidCode mid;
    TCodeBuilder code(mid);
    TVarInfo& a = mid.VarInfoMap["A$"];
    a.VarName = "A$";
    a.CreateDefaultNonArray(tkString);
    code.Line(10);
    code.Add(MakeCode(vcBPushSpecial, static_cast<int32_t>(tkVar))).Add(MakeCode(vcBPushVar, &a));
    code.Add(MakeCode(vcInput, int32_t{1}));
    code.Finish();
    TVMachine machine("Virtual Machine", &mid, &rsrc, nullptr, nullptr, nullptr);
    ASSERT_TRUE(machine.SetStartPos(TRunRequest{}));
    machine.Resume();
    rsrc.PushToKeyBuf("t", 1);  // no Return: the input goes on waiting
    // Waits up to two seconds for the machine thread to take the "t". Terminate then comes while
    // INPUT is waiting, not before it starts.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (rsrc.KeyBuffer.Size() != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    machine.Terminate();
    int32_t exitValue = -1;
    machine.Wait(&exitValue);
    EXPECT_TRUE(machine.IsTerminated());
    EXPECT_EQ(a.StringValues()[0], "") << "INPUT assigns nothing when told to stop";
}

}  // namespace
