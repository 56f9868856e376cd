#pragma once
// Short names for the values of the PRINT USING tables: a single, a double, an
// integer, a text.

#include "machine/text/UsingFormat.h"

namespace using_values {

inline TUsingValue S(float v)
{
    return TUsingValue::Of(v, TNumberKind::Single);
}
inline TUsingValue D(double v)
{
    return TUsingValue::Of(v, TNumberKind::Double);
}
inline TUsingValue I(int v)
{
    return TUsingValue::Of(v, TNumberKind::Integer);
}
inline TUsingValue T(const char* text)
{
    return TUsingValue::Of(text);
}

}  // namespace using_values
