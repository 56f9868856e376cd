#pragma once
// Runs kivo-headless as a separate process and collects what it prints.

#include <functional>
#include <string>
#include <vector>

struct THeadlessOutcome {
    int status = -1;    // the exit status; -1 when the process did not exit normally
    int endSignal = 0;  // the signal that ended the process; 0 when it exited
    std::string out;
    std::string err;
    long peakRssKib = 0;  // the most memory the process held at once (its peak resident set)
};

// limitSeconds above 0: a driver still running after so long is killed, and its
// status is -1.
THeadlessOutcome run_headless_process(const std::vector<std::string>& args, double limitSeconds = 0);
// The same with every file the driver writes limited to `bytes`, which stands in for a
// full disk: a write past the limit is refused, and so is the part of one that crosses it.
THeadlessOutcome run_headless_process_with_file_limit(const std::vector<std::string>& args, long bytes);
// The same with `input` as the driver's standard input (a file, not a terminal).
THeadlessOutcome run_headless_process_with_input(const std::vector<std::string>& args, const std::string& input,
                                                 double limitSeconds = 0);
// Starts the driver and sends it `signal` once `ready` holds (asked every millisecond);
// waits for it to end. A driver that is not ready, or has not ended, within
// limitSeconds is killed, and its status and endSignal are then -1 and 0.
THeadlessOutcome run_headless_process_signalled(const std::vector<std::string>& args,
                                                const std::function<bool()>& ready, int signal, double limitSeconds);
// Writes `program` as a list into a folder of its own and runs it, under the old-listings
// setting or not, fused or plain.
THeadlessOutcome run_headless_list(const std::string& program, bool oldListings, bool fusion);
