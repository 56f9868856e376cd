#!/usr/bin/env python3
"""How a group of cases runs when a case crashes.

Registers the cases of tests/grouping/CrashProbe.cpp as the build registers every
program's (cmake/KivoTestGroups.cmake, in groups run by tests/run-test-group) and runs
each group's command as ctest would.

Usage: crashed_group_test.py CMAKE SOURCE_DIR PROBE PYTHON
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

CMAKE, SOURCE_DIR, PROBE, PYTHON = sys.argv[1:5]
ADD_TEST = re.compile(r"^add_test\((.*)\)$", re.MULTILINE)
BRACKETED = re.compile(r"\[==\[(.*?)\]==\]")


def registered_probe(group_size, labels="", unthreaded=""):
    """The CTest file registering the probe's cases in groups of at most `group_size`, with
    `labels` and the suites `unthreaded` ("|" between names)."""
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "groups.cmake")
        subprocess.run(
            [
                CMAKE,
                f"-DPROGRAM={PROBE}",
                f"-DOUT={out}",
                f"-DGROUP_SIZE={group_size}",
                f"-DRUNNER={PYTHON}|{SOURCE_DIR}/tests/run-test-group",
                f"-DLABELS={labels}",
                "-DENVIRONMENT=",
                f"-DUNTHREADED={unthreaded}",
                "-P",
                f"{SOURCE_DIR}/cmake/KivoTestGroups.cmake",
            ],
            check=True,
        )
        with open(out, encoding="utf-8") as f:
            return f.read()


def groups_of_probe(group_size):
    """Group name -> its command, as registered with groups of at most `group_size` cases."""
    groups = {}
    for arguments in ADD_TEST.findall(registered_probe(group_size)):
        name, *command = BRACKETED.findall(arguments)
        groups[name] = command
    return groups


def run_group(command, **environment):
    """(exit status, output) of a group's command."""
    result = subprocess.run(
        command,
        stdout=subprocess.PIPE,
        stderr=subprocess.STDOUT,
        env=dict(os.environ, **environment),
        timeout=120,
    )
    return result.returncode, result.stdout.decode("utf-8", "replace")


# Every suite of the probe in one group.
PACKED = "CrashProbe+CrashProbeAllPass+CrashProbeSetUp+Each/CrashProbeParams"


def summary(output):
    """The lines of the runner's closing summary."""
    _, found, rest = output.partition("This group's cases that did not pass, in every process:\n")
    return rest.splitlines() if found else []


class CrashedGroup(unittest.TestCase):
    def test_a_crashed_case_is_named_and_the_cases_after_it_run(self):
        status, output = run_group(groups_of_probe(6)["CrashProbe"])
        self.assertEqual(status, 1, output)
        for case in ("FailsBeforeTheCrash", "PassesBeforeTheCrash", "Crashes", "CrashesToo", "PassesAfterTheCrash",
                     "FailsAfterTheCrash"):
            self.assertEqual(output.count(f"[ RUN      ] CrashProbe.{case}\n"), 1, case + "\n" + output)
        self.assertIn("[ CRASHED  ] CrashProbe.Crashes (killed by SIGABRT)", output)
        self.assertIn("[       OK ] CrashProbe.PassesAfterTheCrash", output)
        self.assertEqual(
            summary(output),
            [
                "[  FAILED  ] CrashProbe.FailsBeforeTheCrash",
                "[  FAILED  ] CrashProbe.FailsAfterTheCrash",
                "[ CRASHED  ] CrashProbe.Crashes (killed by SIGABRT)",
                "[ CRASHED  ] CrashProbe.CrashesToo (killed by SIGABRT)",
            ],
        )

    def test_each_share_of_a_suite_reports_its_own_cases(self):
        groups = groups_of_probe(2)
        self.assertEqual(
            [name for name in groups if name.startswith("CrashProbe#")],
            ["CrashProbe#1", "CrashProbe#2", "CrashProbe#3"],
        )
        status, output = run_group(groups["CrashProbe#2"])
        self.assertEqual(status, 1, output)
        self.assertEqual(
            summary(output),
            [
                "[ CRASHED  ] CrashProbe.Crashes (killed by SIGABRT)",
                "[ CRASHED  ] CrashProbe.CrashesToo (killed by SIGABRT)",
            ],
        )
        self.assertNotIn("CrashProbe.PassesAfterTheCrash", output)
        status, output = run_group(groups["CrashProbe#3"])
        self.assertEqual(status, 1, output)
        self.assertEqual(summary(output), ["[  FAILED  ] CrashProbe.FailsAfterTheCrash"])
        self.assertNotIn("CRASHED", output)

    def test_a_parameterised_case_that_crashes_is_named_with_its_parameter(self):
        status, output = run_group(groups_of_probe(4)["Each/CrashProbeParams"])
        self.assertEqual(status, 1, output)
        self.assertIn("[       OK ] Each/CrashProbeParams.CrashesOnTwo/3", output)
        self.assertEqual(
            summary(output),
            [
                "[  FAILED  ] Each/CrashProbeParams.CrashesOnTwo/2",
                "[ CRASHED  ] Each/CrashProbeParams.CrashesOnTwo/1 (killed by SIGABRT)",
            ],
        )

    def test_small_suites_share_a_group_that_reports_each_suites_cases(self):
        groups = groups_of_probe(20)
        self.assertEqual(list(groups), [PACKED])
        status, output = run_group(groups[PACKED])
        self.assertEqual(status, 1, output)
        self.assertIn("[       OK ] CrashProbeAllPass.Two", output)
        self.assertEqual(
            summary(output),
            [
                "[  FAILED  ] CrashProbe.FailsBeforeTheCrash",
                "[  FAILED  ] CrashProbe.FailsAfterTheCrash",
                "[  FAILED  ] Each/CrashProbeParams.CrashesOnTwo/2",
                "[ CRASHED  ] CrashProbe.Crashes (killed by SIGABRT)",
                "[ CRASHED  ] CrashProbe.CrashesToo (killed by SIGABRT)",
                "[ CRASHED  ] Each/CrashProbeParams.CrashesOnTwo/1 (killed by SIGABRT)",
            ],
        )

    def test_an_unthreaded_suite_runs_alone_without_the_threaded_label(self):
        text = registered_probe(20, labels="threaded|debugger", unthreaded="CrashProbeAllPass|Each/CrashProbeParams")
        labels = dict(re.findall(r"set_tests_properties\(\[==\[(.*?)\]==\] .*?LABELS \[==\[(.*?)\]==\]", text))
        self.assertEqual(
            labels,
            {
                "CrashProbe": "threaded;debugger",
                "CrashProbeAllPass": "debugger",
                "CrashProbeSetUp": "threaded;debugger",
                "Each/CrashProbeParams": "debugger",
            },
        )

    def test_a_group_that_passes_says_nothing_more(self):
        status, output = run_group(groups_of_probe(2)["CrashProbeAllPass"])
        self.assertEqual(status, 0, output)
        self.assertEqual(summary(output), [])
        self.assertNotIn("CRASHED", output)

    def test_a_crash_outside_any_case_fails_the_group_once(self):
        status, output = run_group(groups_of_probe(2)["CrashProbeAllPass"], CRASH_PROBE_AT_EXIT="1")
        self.assertEqual(status, 1, output)
        self.assertEqual(output.count("[ RUN      ] CrashProbeAllPass.One\n"), 1, output)
        self.assertEqual(summary(output), ["[  ENDED   ] the process, outside any case (killed by SIGABRT)"])

    def test_a_crash_in_a_later_suites_set_up_names_its_cases_and_runs_the_rest(self):
        status, output = run_group(groups_of_probe(20)[PACKED], CRASH_PROBE_IN_SET_UP="always")
        self.assertEqual(status, 1, output)
        self.assertIn("[ CRASHED  ] the process, outside any case, in suite CrashProbeSetUp (killed by SIGABRT)", output)
        self.assertIn("[ NOT RUN  ] CrashProbeSetUp.One\n[ NOT RUN  ] CrashProbeSetUp.Two\n", output)
        # The suites before it ran once, the one after it ran too.
        self.assertEqual(output.count("[       OK ] CrashProbeAllPass.Two"), 1, output)
        self.assertIn("[       OK ] Each/CrashProbeParams.CrashesOnTwo/3", output)
        ended = "[  ENDED   ] the process, outside any case (in suite CrashProbeSetUp, killed by SIGABRT)"
        self.assertEqual(
            summary(output),
            [
                "[  FAILED  ] CrashProbe.FailsBeforeTheCrash",
                "[  FAILED  ] CrashProbe.FailsAfterTheCrash",
                "[  FAILED  ] Each/CrashProbeParams.CrashesOnTwo/2",
                "[ CRASHED  ] CrashProbe.Crashes (killed by SIGABRT)",
                "[ CRASHED  ] CrashProbe.CrashesToo (killed by SIGABRT)",
                "[ CRASHED  ] Each/CrashProbeParams.CrashesOnTwo/1 (killed by SIGABRT)",
                ended,
                ended,
                "[ NOT RUN  ] CrashProbeSetUp.One",
                "[ NOT RUN  ] CrashProbeSetUp.Two",
            ],
        )

    def test_a_suite_whose_set_up_crashed_once_runs_its_cases_again(self):
        with tempfile.TemporaryDirectory() as folder:
            marker = os.path.join(folder, "crashed")
            status, output = run_group(groups_of_probe(2)["CrashProbeSetUp"], CRASH_PROBE_IN_SET_UP=marker)
        self.assertEqual(status, 1, output)
        self.assertIn("[       OK ] CrashProbeSetUp.One", output)
        self.assertIn("[       OK ] CrashProbeSetUp.Two", output)
        self.assertEqual(
            summary(output),
            ["[  ENDED   ] the process, outside any case (in suite CrashProbeSetUp, killed by SIGABRT)"],
        )


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
