#!/usr/bin/env python3
"""The loop differential's own parts (scripts/loop-differential): how strictly it compares
python3-pcbasic's screen with Kivo's fused and plain runs, and that its programs hold every
form of loop flow they are meant to.

Usage: loop_oracle_test.py SCRIPT
"""

import importlib.machinery
import os
import random
import re
import sys
import tempfile
import types
import unittest

SCRIPT = sys.argv.pop(1)
# The script has no .py name, so it is loaded from its path into a module of its own.
oracle = types.ModuleType("loop_differential")
oracle.__file__ = SCRIPT
importlib.machinery.SourceFileLoader("loop_differential", SCRIPT).exec_module(oracle)

OPEN = "differs from python3-pcbasic"
SPLIT = "fused and plain runs differ"


class Screens(unittest.TestCase):
    def test_rows_as_each_side_writes_them(self):
        rows = [
            (oracle.kivo_rows, "I IS 3 \r\nOk\r\n", ["I IS 3"]),
            (oracle.kivo_rows, " 1  2\nNEXT without FOR in 20\nOk\n\n", [" 1  2", "NEXT without FOR in 20"]),
            (oracle.kivo_rows, "Ok\nA\n", ["Ok", "A"]),
            (oracle.pcbasic_rows, "X" * 100 + " \r\n", ["X" * 80, "X" * 20]),
            (oracle.pcbasic_rows, "NEXT without FOR in 10\u00a0\r\n", ["NEXT without FOR in 10"]),
            (oracle.pcbasic_rows, " A  B\r\n\r\n C", [" A  B", "", " C"]),
        ]
        for rows_of, text, expected in rows:
            self.assertEqual(rows_of(text), expected, repr(text))

    def test_a_kivo_run_killed_by_a_signal_matches_no_screen(self):
        with tempfile.TemporaryDirectory() as folder:
            kivo = os.path.join(folder, "kivo-headless")
            with open(kivo, "w") as f:
                f.write("#!/bin/sh\nprintf 'A\\nOk\\n'\nkill -SEGV $$\n")
            os.chmod(kivo, 0o755)
            rows = oracle.run_kivo(kivo, "10 PRINT \"A\"\n", True)
        self.assertEqual(rows[0], "A")
        self.assertEqual(oracle.verdict("10 END\n", ["A"], rows, rows), OPEN)


class Verdicts(unittest.TestCase):
    def test_each_row_gets_its_verdict(self):
        # python3-pcbasic's rows, Kivo's fused and plain rows, the verdict.
        rows = [
            ("the same rows", ["I IS 3"], ["I IS 3"], ["I IS 3"], None),
            ("nothing on either side", [], [], [], None),
            ("another number", ["I IS 3"], ["I IS 6"], ["I IS 6"], OPEN),
            ("a blank inside a row", [" 1  2"], [" 1 2"], [" 1 2"], OPEN),
            ("a blank at a row's start", [" 1"], ["1"], ["1"], OPEN),
            ("a row more on Kivo's side", ["A"], ["A", "B"], ["A", "B"], OPEN),
            ("a row less on Kivo's side", ["A", "B"], ["A"], ["A"], OPEN),
            ("another error line", ["NEXT without FOR in 20"], ["NEXT without FOR in 10"],
             ["NEXT without FOR in 10"], OPEN),
            ("another error", ["Syntax error in 10"], ["NEXT without FOR in 10"], ["NEXT without FOR in 10"], OPEN),
            ("the plain run apart", ["A"], ["A"], ["B"], SPLIT),
            ("the fused run apart", ["A"], ["B"], ["A"], SPLIT),
            ("a run that did not end", [oracle.TIMED_OUT], ["A"], ["A"], OPEN),
            ("both runs that did not end on Kivo's side", ["A"], [oracle.TIMED_OUT], [oracle.TIMED_OUT], OPEN),
            ("runs that did not end on both sides", [oracle.TIMED_OUT], [oracle.TIMED_OUT], [oracle.TIMED_OUT],
             OPEN),
        ]
        for name, theirs, fused, plain, expected in rows:
            with self.subTest(name):
                self.assertEqual(oracle.verdict("10 END\n", theirs, fused, plain), expected)


class Programs(unittest.TestCase):
    FORMS = {
        "NEXT in a THEN part": r"THEN NEXT",
        "NEXT in an ELSE part": r"ELSE (PRINT \w+;:)?NEXT",
        "NEXT in both parts": r"THEN NEXT[ \w,]* ELSE NEXT",
        "NEXT of two names": r"NEXT \w,\w",
        "a bare NEXT": r"NEXT(:|$| ELSE|\n)",
        "a jump to a line that begins a loop": None,
        "a jump in a loop's part": r"THEN \d+(:|$)",
        "GOSUB from inside a loop": r"THEN GOSUB",
        "RETURN inside a loop": r"FOR K=1 TO 2:IF K=2 THEN RETURN",
        "WEND in a THEN part": r"THEN WEND",
        "WEND in an ELSE part": r"ELSE WEND",
        "loops of the same counter one inside another": None,
    }

    def test_programs_hold_every_form(self):
        r = random.Random(11)
        programs = [oracle.program(r) for _ in range(300)]
        for name, pattern in self.FORMS.items():
            if pattern is None:
                continue
            self.assertTrue(any(re.search(pattern, p, re.MULTILINE) for p in programs), name)
        # A jump to a line whose statements begin a loop: a FOR entered again by GOTO.
        entered_again = 0
        same_counter = 0
        for p in programs:
            loop_lines = set(re.findall(r"^(\d+) Z=Z\+1:ON [^:]*:FOR", p, re.MULTILINE))
            entered_again += any(t in loop_lines for t in re.findall(r"THEN (\d+)(?::|$)", p, re.MULTILINE))
            same_counter += bool(re.search(r"FOR (\w)=[^\n]*FOR \1=", p))
        self.assertGreater(entered_again, 0)
        self.assertGreater(same_counter, 0)

    def test_every_program_ends_its_loops_and_lines_under_a_guard(self):
        r = random.Random(12)
        for _ in range(200):
            p = oracle.program(r)
            self.assertEqual(p.count("FOR "), len(re.findall(r"FOR [^:\n]*:Z=Z\+1:ON -\(Z>\d+\) GOTO", p))
                             + p.count("FOR K=1 TO 2:IF K=2") + p.count("FOR I=1 TO 2:PRINT \"S\""), p)
            for line in p.splitlines():
                number = int(line.split(" ", 1)[0])
                if number < oracle.SUB_LINE and not line.split(" ", 1)[1].startswith("PRINT \"END\""):
                    self.assertIn("Z=Z+1:ON -(Z>", line)

    def test_a_seed_writes_the_same_programs(self):
        self.assertEqual(oracle.program(random.Random(3)), oracle.program(random.Random(3)))


if __name__ == "__main__":
    unittest.main()
