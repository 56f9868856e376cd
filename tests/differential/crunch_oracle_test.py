#!/usr/bin/env python3
"""The crunch differential's own parts (scripts/crunch-differential): how it crunches a
line, which drafts it takes for read two ways, how strictly it compares two runs, and
that its programs hold every form they are meant to.

Usage: crunch_oracle_test.py SCRIPT
"""

import importlib.machinery
import random
import re
import sys
import types
import unittest

SCRIPT = sys.argv.pop(1)
# The script has no .py name, so it is loaded from its path into a module of its own.
oracle = types.ModuleType("crunch_differential")
oracle.__file__ = SCRIPT
importlib.machinery.SourceFileLoader("crunch_differential", SCRIPT).exec_module(oracle)

SCREEN = b" 1  2\r\nOK\r\n"
FILES = {"OUT.TXT": b" 3 \r\n"}


class Crunch(unittest.TestCase):
    def test_blanks_go_outside_strings_and_remarks(self):
        rows = [
            ("10 FOR I = 1 TO N STEP 2 : PRINT I ; : NEXT I", "10 FORI=1TONSTEP2:PRINTI;:NEXTI"),
            ('10 PRINT "A  B" ; X', '10 PRINT"A  B";X'),
            ("10 X = 1 : REM A TO B", "10 X=1:REM A TO B"),
            ("10 X = 1 ' A  AND B", "10 X=1' A  AND B"),
            ("10 REM  X = 1", "10 REM  X = 1"),
            ('10 OPEN "O" , # 1 , "A B.TXT" : PRINT # 1 , X', '10 OPEN"O",#1,"A B.TXT":PRINT#1,X'),
            ("10 XREM = 1 : PRINT XREM", "10 XREM=1:PRINTXREM"),
        ]
        for spaced, crunched in rows:
            self.assertEqual(oracle.crunch(spaced), crunched, spaced)


class ReadTwoWays(unittest.TestCase):
    def test_a_draft_the_longest_match_reads_otherwise_is_read_two_ways(self):
        rows = [
            # (statements, names, read two ways)
            ("C = A AND B", {"A", "B", "C"}, False),
            ("FOR I = 1 TO TOTAL STEP 2", {"I", "TOTAL"}, False),
            ("FOR I = 1 TO NSTEPS STEP 2", {"I", "NSTEPS"}, False),
            ("IF SCORE > 3 THEN PRINT ATHENA ELSE X = 1", {"SCORE", "ATHENA", "X"}, False),
            ("Z = X XOR Y EQV SCORE", {"X", "Y", "Z", "SCORE"}, False),
            ("PRINT S$ + T$", {"S$", "T$"}, False),
            ('IF X = 1 THEN PRINT "A B" ELSE PRINT "C"', {"X"}, False),
            # A then ATHENA: the longest name takes ATHENA.
            ("IF A THEN ATHENA = 1", {"A", "ATHENA"}, True),
            # B then AND X: BAND is the longer name.
            ("C = B AND X", {"B", "BAND", "C", "X"}, True),
            # 3EQV could be read as 3E and QV.
            ("X = 3 EQV Y", {"X", "Y"}, True),
            ("IF X THEN Y = 1 ELSE Y = 2", {"X", "Y"}, True),
            # A word no keyword or name begins.
            ("X = FOO", {"X"}, True),
        ]
        for statements, names, apart in rows:
            crunched = oracle.crunch_statements(statements)
            self.assertEqual(oracle.read_apart(statements, crunched, names), apart, statements)

    def test_keywords_come_from_the_compilers_rows(self):
        for word in ("AND", "OR", "XOR", "EQV", "IMP", "MOD", "NOT", "THEN", "ELSE", "STEP", "TO", "GOSUB", "PRINT",
                     "MID$", "FN"):
            self.assertIn(word, oracle.KEYWORDS)
        self.assertNotIn("PRINT#", oracle.KEYWORDS)


def result(status=0, screen=SCREEN, files=None, alerts=""):
    return (status, screen, dict(FILES if files is None else files), alerts)


class Compare(unittest.TestCase):
    def test_screens_and_files_are_compared_whole(self):
        rows = [
            ("the same", result(), result(), oracle.EQUAL),
            ("alerts are not compared", result(), result(alerts="a note"), oracle.EQUAL),
            ("a blank more", result(), result(screen=b" 1   2\r\nOK\r\n"), oracle.SILENT),
            ("a blank at a line's end", result(), result(screen=b" 1  2 \r\nOK\r\n"), oracle.SILENT),
            ("an empty line more", result(), result(screen=SCREEN + b"\r\n"), oracle.SILENT),
            ("nothing shown", result(), result(screen=b""), oracle.SILENT),
            ("a file's blank", result(), result(files={"OUT.TXT": b" 3\r\n"}), oracle.SILENT),
            ("a file missing", result(), result(files={}), oracle.SILENT),
            ("a file more", result(), result(files=dict(FILES, **{"B.TXT": b""})), oracle.SILENT),
            ("a run-time error", result(), result(1, b"Syntax error in 20\r\n"), oracle.STOPPED),
            ("a compile error", result(), result(2, b""), oracle.STOPPED),
            ("a time-out", result(), result(3), oracle.OTHER_END),
            ("the same output, another status", result(), result(1), oracle.STOPPED),
            ("the twin stopped", result(1), result(1), oracle.TWIN_FAILED),
        ]
        for name, spaced, crunched, verdict in rows:
            self.assertEqual(oracle.compare(spaced, crunched), verdict, name)
        for verdict in (oracle.SILENT, oracle.TWIN_FAILED, oracle.OTHER_END):
            self.assertIn(verdict, oracle.FAILING)
        self.assertNotIn(oracle.STOPPED, oracle.FAILING)


class Programs(unittest.TestCase):
    def test_the_same_seed_writes_the_same_programs(self):
        first = [oracle.program(random.Random(11))[:2] for _ in range(3)]
        again = [oracle.program(random.Random(11))[:2] for _ in range(3)]
        self.assertEqual(first, again)

    def test_the_programs_hold_every_form(self):
        forms = {
            "nested IF with ELSE": r"THEN IF .* ELSE ",
            "FOR up with STEP": r"FOR \w+ = .* STEP [1-9]",
            "FOR down": r"FOR \w+ = .* STEP -",
            "WHILE": r"WHILE ",
            "ON GOSUB": r"ON .* GOSUB \d+ , \d+",
            "DEF FN": r"DEF FN\w+ \( X \)",
            "an array": r"DIM \w+ \( 5 \)",
            "READ": r"READ ",
            "a file": r'PRINT # 1 ,',
            "a remark": r"REM |' ",
        }
        forms.update({word: r" %s " % word for word in ("AND", "OR", "XOR", "EQV", "IMP", "MOD", "NOT")})
        forms.update({name: r"\b%s\b = -?\d" % name for name in ("SCORE", "NSTEPS", "VECTOR", "TOTAL", "ATHENA",
                                                                   "BAND")})
        r = random.Random(1)
        programs = [oracle.program(r) for _ in range(150)]
        for name, pattern in forms.items():
            self.assertTrue(any(re.search(pattern, spaced) for spaced, *_ in programs), name)
        for spaced, crunched, _, names in programs:
            self.assertNotIn("  ", crunched.split('"')[0])
            self.assertTrue(all(len(line) <= oracle.LONGEST_LINE for line in spaced.split("\n")))
            for a, b in zip(spaced.split("\n"), crunched.split("\n")):
                if a:
                    self.assertFalse(oracle.read_apart(oracle.split_line(a)[1], oracle.split_line(b)[1], names), b)


if __name__ == "__main__":
    unittest.main()
