/*
 * Catch records an error and enters the handler, and Resume leaves it; only after that can another
 * error be caught.
 */
#include "machine/errortrap/ErrorTrap.h"

int32_t TErrorTrap::Catch(int32_t number, const char* key, bool trappable, int32_t line, int32_t statement,
                          int32_t next)
{
    if (!trappable || mHandler == 0 || mInHandler) return 0;
    mInHandler = true;
    mNumber = number;
    mKey = key;
    mLine = line;
    mStatement = statement;
    mNext = next;
    return mHandler;
}

bool TErrorTrap::Resume()
{
    if (!mInHandler) return false;
    mInHandler = false;
    return true;
}
