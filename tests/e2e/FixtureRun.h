#pragma once
// One run of an end-to-end fixture through kivo-headless, with the dispatch loop's
// fast paths or without them (--no-fusion), and everything it leaves behind: the exit
// status, the text screen, the alerts, the graphics page, the MIDI log (of a fixture
// with a NAME.midi, whose clock makes the stamps exact), the files in drives 1 and 2,
// the printer file, and what lies around the drives. A fixture's case runs it both
// ways: the usual run is held against the fixture's files, the plain run against the
// usual one.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/Sanitizers.h"
#include "tests/e2e/FixtureDrives.h"
#include "tests/e2e/FixtureText.h"
#include "tests/e2e/HeadlessProcess.h"

struct TFixtureRun {
    THeadlessOutcome Outcome;
    std::string Page;       // the PNG file's bytes
    bool LogsMidi = false;  // the fixture has a NAME.midi
    bool MidiWritten = false;
    std::string Midi;              // the MIDI log
    std::string Files;             // drives 1 and 2 in the .files form (fixtures that use files)
    std::string Printed;           // the printer file
    bool SurroundingsKept = true;  // nothing around drives 1 and 2 changed
};

// Runs the fixture at `base` (its path without the extension). One that uses files
// (from fixtures/files/) gets drive folders of its own, with its NAME.in put into them.
inline TFixtureRun run_fixture(const std::filesystem::path& base, bool usesFiles, bool fusion)
{
    namespace fs = std::filesystem;
    using fixture_drives::parse_file_line;
    using fixture_drives::TFileLine;
    // The drives' folder also holds the printer folder, so a run never prints into the
    // user's documents.
    fixture_drives::TFixtureDrives drives;
    std::vector<std::string> args;
    std::string text;
    if (usesFiles) {
        if (read_file(base.string() + ".in", text)) {
            for (const std::string& line : lines_of(text)) {
                TFileLine file;
                if (parse_file_line(line, file) && file.Drive >= 1 && file.Drive <= 2)
                    std::ofstream(drives.Drive(file.Drive) / file.Name, std::ios::binary) << file.Content;
                else
                    ADD_FAILURE() << "bad .in line: " << line;
            }
        }
        for (int d = 1; d <= 3; ++d) {
            args.push_back("--drive");
            args.push_back(std::to_string(d) + "=" + drives.Drive(d).string());
        }
    }
    const auto before = drives.Surroundings();
    args.push_back("--printer-folder");
    args.push_back(drives.Printer().string());
    if (read_file(base.string() + ".args", text)) {
        for (const std::string& line : lines_of(text)) args.push_back(line);
    }
    TFixtureRun run;
    run.LogsMidi = fs::exists(base.string() + ".midi");
    const fs::path midi = drives.Root / "log.midi";
    if (run.LogsMidi) {
        args.push_back("--midi-log");
        args.push_back(midi.string());
    }
    const fs::path png = drives.Root / "page.png";
    args.push_back("--page");
    args.push_back(png.string());
    if (!fusion) args.push_back("--no-fusion");
    args.push_back(fixture_list(base).string());

    run.Outcome = run_headless_process(args);
    read_file(png, run.Page);
    if (run.LogsMidi) run.MidiWritten = read_file(midi, run.Midi);
    if (usesFiles) run.Files = drives.Written();
    run.Printed = drives.Printed();
    std::error_code ignored;
    fs::remove(png, ignored);
    fs::remove(midi, ignored);
    run.SurroundingsKept = drives.Surroundings() == before;
    return run;
}

// The plain run is compared in the builds without the thread checker. It runs the same
// threads as the usual run, which the thread checker sees in every fixture, and what
// the comparison checks (the run's results) does not depend on the checker.
inline constexpr bool kComparesPlainRuns = !kThreadChecked;

// The alerts with the temporary drive folders (the driver's own, the files fixtures'),
// which differ from run to run, named alike.
inline std::string without_temporary_folders(const std::string& alerts)
{
    static const std::regex folder("kivo-(headless|e2e-files)-[A-Za-z0-9]{6}");
    return std::regex_replace(alerts, folder, "kivo-headless-TEMP");
}

// The run without the fast paths must show and leave what the usual run did.
inline void expect_plain_leaves_what_fused_leaves(const TFixtureRun& plain, const TFixtureRun& fused)
{
    SCOPED_TRACE("run with --no-fusion");
    EXPECT_EQ(plain.Outcome.status, fused.Outcome.status) << plain.Outcome.err;
    EXPECT_EQ(plain.Outcome.out, fused.Outcome.out);
    EXPECT_EQ(without_temporary_folders(plain.Outcome.err), without_temporary_folders(fused.Outcome.err));
    EXPECT_TRUE(plain.Page == fused.Page) << "the graphics pages differ";
    EXPECT_EQ(plain.Midi, fused.Midi);
    EXPECT_EQ(plain.Files, fused.Files);
    EXPECT_EQ(plain.Printed, fused.Printed);
    EXPECT_EQ(plain.SurroundingsKept, fused.SurroundingsKept);
}
