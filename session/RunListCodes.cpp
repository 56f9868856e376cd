#include "session/RunListCodes.h"

#include <utility>

#include "document/ListOrigin.h"

TListFileRead read_list_codes_for_run(const std::string& path, int32_t encoding, const TListPrepLimits& limits)
{
    TRawListLines raw;
    TListFileRead read = read_list_file(path, encoding, false, limits, &raw);
    if (!read.Loaded) return read;
    const TListOrigin origin = TListOrigin::FromRead(raw, read.List, false);
    if (!origin.Empty()) {
        limits.Charge(read.List.Text.size());
        read.List.Text = origin.Text();
    }
    return read;
}
