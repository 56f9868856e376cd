// The run's own clock: DATE$ and TIME$ read the host's local time moved by what
// DATE$= and TIME$= (old listings) set, so that a listing that sets the clock, as
// PC-8001 and PC-88 listings do at their first line, never changes the host's.

#include <array>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string_view>

#include "hostlink/HostInterfaces.h"
#include "machine/vm/RuntimeErrorKeys.h"
#include "machine/vm/VMachine.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// The three numbers of "nn?nn?nn" with `separator` for ?, each two digits, or nothing
// for another form.
std::optional<std::array<int, 3>> three_pairs(std::string_view text, char separator)
{
    if (text.size() != 8 || text[2] != separator || text[5] != separator) return std::nullopt;
    std::array<int, 3> numbers{};
    for (size_t i = 0; i < 3; ++i) {
        const std::string_view pair = text.substr(i * 3, 2);
        if (pair[0] < '0' || pair[0] > '9' || pair[1] < '0' || pair[1] > '9') return std::nullopt;
        numbers[i] = (pair[0] - '0') * 10 + (pair[1] - '0');
    }
    return numbers;
}

// Seconds since 1970 of a broken-down time read as universal time: the shift is
// counted so, which no change of summer time can move.
int64_t seconds_of(std::tm time)
{
    return static_cast<int64_t>(::timegm(&time));
}

std::tm time_of(int64_t seconds)
{
    const auto at = static_cast<std::time_t>(seconds);
    std::tm time{};
    ::gmtime_r(&at, &time);
    return time;
}

}  // namespace

std::tm TVMachine::RunLocalTime() const
{
    if (mClockShift == 0) return Clock->LocalTime();
    return time_of(seconds_of(Clock->LocalTime()) + mClockShift);
}

// The alarm of ON TIME$ is timed by the host's clock: a time of the run's clock becomes
// the host's time of day it falls at. A text that is no time stays as it is, for the
// alarm to refuse.
std::string TVMachine::HostAlarmTime(const char* runTime) const
{
    int hours = 0, minutes = 0, seconds = 0;
    if (mClockShift == 0 || !parse_on_time_text(runTime, hours, minutes, seconds)) return runTime;
    const int64_t ofDay = hours * 3600 + minutes * 60 + seconds - mClockShift % kSecondsPerDay;
    const int64_t host = (ofDay % kSecondsPerDay + kSecondsPerDay) % kSecondsPerDay;
    char text[40];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(host / 3600), static_cast<int>(host / 60 % 60),
                  static_cast<int>(host % 60));
    return text;
}

// TIME$ = "hh:mm:ss": the run's clock shows that time of day from now on, its date kept.
void TVMachine::ExeBasicTimeSet(const TVMCode*)
{
    const TStackData text = Pop();
    const auto parts = three_pairs(std::string_view(text.CString(), text.TextLength()), ':');
    if (!parts || (*parts)[0] > 23 || (*parts)[1] > 59 || (*parts)[2] > 59) throw RuntimeException2(RTE_ILL_FUNC_CALL);
    const int64_t now = seconds_of(RunLocalTime());
    const int64_t dayStart = now - (now % kSecondsPerDay + kSecondsPerDay) % kSecondsPerDay;
    const int64_t wanted = dayStart + (*parts)[0] * 3600 + (*parts)[1] * 60 + (*parts)[2];
    mClockShift += wanted - now;
}

// DATE$ = "yy/mm/dd": the run's clock shows that date from now on, its time of day kept.
// Years 00 to 79 are 2000 to 2079, 80 to 99 are 1980 to 1999, the years DATE$ gives.
void TVMachine::ExeBasicDateSet(const TVMCode*)
{
    const TStackData text = Pop();
    const auto parts = three_pairs(std::string_view(text.CString(), text.TextLength()), '/');
    if (!parts) throw RuntimeException2(RTE_ILL_FUNC_CALL);
    std::tm date{};
    date.tm_year = (*parts)[0] + ((*parts)[0] < 80 ? 100 : 0);
    date.tm_mon = (*parts)[1] - 1;
    date.tm_mday = (*parts)[2];
    const int64_t midnight = seconds_of(date);
    // A month or day the calendar lacks (13, 31 in April, 29 February of 2023) moves
    // the date on: such a form is refused.
    const std::tm back = time_of(midnight);
    if ((*parts)[1] < 1 || back.tm_mon != date.tm_mon || back.tm_mday != date.tm_mday)
        throw RuntimeException2(RTE_ILL_FUNC_CALL);
    const int64_t now = seconds_of(RunLocalTime());
    const int64_t timeOfDay = (now % kSecondsPerDay + kSecondsPerDay) % kSecondsPerDay;
    mClockShift += midnight + timeOfDay - now;
}
