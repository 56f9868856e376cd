#pragma once
// What ON ERROR GOTO, RESUME, ERR and ERL share while a program runs under the
// old-listings setting: the handler the program named, the error being handled, and
// where RESUME and RESUME NEXT go back to. The machine's handlers keep it here and do
// the jumps; this class decides, and knows nothing of the machine.
//
// An error caught goes to the handler once: an error inside the handler (before its
// RESUME) ends the run, as it does without a handler, and so does ON ERROR GOTO 0
// there, with the error the handler was given.

#include <cstdint>
#include <optional>

class TErrorTrap {
public:
    // ON ERROR GOTO: the code index the handler begins at; 0 turns trapping off.
    void SetHandler(int32_t codeIndex) { mHandler = codeIndex; }
    int32_t Handler() const { return mHandler; }
    bool InHandler() const { return mInHandler; }

    // ERROR n: the number the next error carries instead of its key's number.
    void SetRaisedNumber(int32_t number) { mRaisedNumber = number; }
    // An error of `number` (the raised number when ERROR gave one) and text `key` in
    // `line`, at a statement that began at code `statement`, the next one at code
    // `next`. Returns the
    // code index the handler begins at; 0 when the error is not caught (no handler, the
    // handler itself failed, or the error may not be trapped): the run ends.
    int32_t Catch(int32_t number, const char* key, bool trappable, int32_t line, int32_t statement, int32_t next);
    // Forgets the number ERROR gave, once its error has been dealt with.
    std::optional<int32_t> TakeRaisedNumber()
    {
        const std::optional<int32_t> number = mRaisedNumber;
        mRaisedNumber.reset();
        return number;
    }

    // RESUME leaves the handler; false when there is none to leave ("RESUME without
    // error"). The statement to go back to, and the one after it.
    bool Resume();
    int32_t FailedStatement() const { return mStatement; }
    int32_t NextStatement() const { return mNext; }

    // ERR and ERL: the last error caught; 0 before any.
    int32_t Number() const { return mNumber; }
    int32_t Line() const { return mLine; }
    // The text key of the error being handled (for ON ERROR GOTO 0 in the handler).
    const char* Key() const { return mKey; }

private:
    int32_t mHandler = 0;
    bool mInHandler = false;
    std::optional<int32_t> mRaisedNumber;
    int32_t mNumber = 0;
    const char* mKey = nullptr;
    int32_t mLine = 0;
    int32_t mStatement = 0;
    int32_t mNext = 0;
};
