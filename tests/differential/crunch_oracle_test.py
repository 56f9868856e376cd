#!/usr/bin/env python3
"""The crunch differential's own parts (scripts/crunch-differential): how it crunches a
line, when the note before a run tells a difference, how strictly it compares two runs,
and that its programs hold every form they are meant to.

Usage: crunch_oracle_test.py SCRIPT
"""

import importlib.machinery
import random
import re
import subprocess
import sys
import types
import unittest
import unittest.mock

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


class Told(unittest.TestCase):
    NOTE_E = "Words read two ways: NOTE (line 10) is read as NOTE, not NOT E"

    def test_a_difference_is_told_only_where_the_note_names_the_twins_reading(self):
        rows = [
            # (spaced program, alerts, told)
            ("10 A = 7 - NOT E\n", NOTE_E_NOTE, True),
            ("10 PRINT 1\n20 IF NOT E THEN PRINT 2\n", NOTE_E_NOTE, True),
            ("10 PRINT X MOD E\n", "Words read two ways: MODE (line 10) is read as MODE, not MOD E", True),
            ("10 FOR I = 1 TO TAL\n", "Words read two ways: TOTAL (line 10) is read as TOTAL, not TO TAL", True),
            ("10 C = X OR H\n", "Words read two ways: XOR (line 10) is read as XOR, not X OR", True),
            ("10 PRINT 1 : A = 7 - NOT E\n", "Other note. " + NOTE_E_NOTE + ". Another", True),
            # The twin wrote the reading the run took: the difference is elsewhere.
            ("10 A = 7 - NOTE\n", NOTE_E_NOTE, False),
            # The word stands in a string or a remark only.
            ('10 PRINT "NOT E"\n', NOTE_E_NOTE, False),
            ("10 REM NOT E\n", NOTE_E_NOTE, False),
            ("10 PRINT 1 ' NOT E\n", NOTE_E_NOTE, False),
            # No note, another word, or readings that are not the word parted otherwise.
            ("10 A = 7 - NOT E\n", "", False),
            ("10 A = 7 - NOT E\n", "Keywords are read inside NOTE (line 10) in 1 crunched statement", False),
            ("10 A = 7 - NOT E\n", "Words read two ways: NOTE (line 10) is read as NOT E, not NOT E", False),
            ("10 A = 7 - NOT E\n", "Words read two ways: NOTE (line 10) is read as NOTE, not NOT F", False),
            ("10 A = 7 - NOT E\n", "Words read two ways: MODE (line 10) is read as MODE, not MOD E", False),
            ("10 A = 7 - NOT E\n", "Words read two ways: NOTE (line 10) is read as NOTE, not NOT E.", True),
            # A line that reads a word two ways apart names each place by its column.
            ("10 A = 7 - NOT E\n", "Words read two ways: NOTE (line 10, column 7) is read as NOTE, not NOT E", True),
            # An &H number that takes a keyword's letters, as the family reads it.
            ("10 PRINT &HFF AND X\n", "Words read two ways: &HFFAND (line 10) is read as &HFFA ND, not &HFF AND", True),
            ("10 PRINT &HFF AND X\n", "", False),
        ]
        for spaced, alerts, expected in rows:
            self.assertEqual(oracle.told(spaced, alerts), expected, (spaced, alerts))

    def test_only_a_silent_difference_can_be_told(self):
        spaced = "10 A = 7 - NOT E\n"
        rows = [
            (result(), result(alerts=NOTE_E_NOTE), oracle.EQUAL),
            (result(), result(screen=b" 12\r\n", alerts=NOTE_E_NOTE), oracle.TOLD),
            (result(), result(screen=b" 12\r\n"), oracle.SILENT),
            (result(), result(1, b"Missing operand in 10\r\n", alerts=NOTE_E_NOTE), oracle.STOPPED),
            (result(), result(1, alerts=NOTE_E_NOTE), oracle.UNNAMED_STOP),
            (result(1), result(screen=b" 12\r\n", alerts=NOTE_E_NOTE), oracle.TWIN_FAILED),
        ]
        for twin, run, verdict in rows:
            self.assertEqual(oracle.verdict(spaced, twin, run), verdict, run)
        self.assertNotIn(oracle.TOLD, oracle.FAILING)

    def test_keywords_come_from_the_compilers_rows(self):
        for word in ("AND", "OR", "XOR", "EQV", "IMP", "MOD", "NOT", "THEN", "ELSE", "STEP", "TO", "GOSUB", "PRINT",
                     "MID$", "FN"):
            self.assertIn(word, oracle.KEYWORDS)
        self.assertNotIn("PRINT#", oracle.KEYWORDS)


NOTE_E_NOTE = Told.NOTE_E


def result(status=0, screen=SCREEN, files=None, alerts=""):
    return (status, screen, dict(FILES if files is None else files), alerts)


class Stops(unittest.TestCase):
    def test_a_stop_is_held_to_naming_a_word_of_its_line(self):
        crunched = '10 X=1\n20 IF1THENPRINTFIX(8ANDY)\n30 FORI=1TO3STEP\n'
        rows = [
            # (screen, alerts, named)
            (b"Missing operand in 30\r\nOk\r\n", "Line 30 (Missing operand at STEP) does not compile; it raises", True),
            (b" 1\r\nSyntax error in 20\r\nOk\r\n",
             "Line 20 (Syntax error at 8ANDY, which holds the keyword AND) does not compile; it raises", True),
            (b"Syntax error in 20\r\n", 'Line 10 (Syntax error: ")" expected at X), line 20 (Syntax error at FIX(8) do '
             "not compile", True),
            # A word of another line, a word the line does not hold, or no word at all.
            (b"Missing operand in 30\r\n", "Line 20 (Missing operand at STEP) does not compile; it raises", False),
            (b"Missing operand in 30\r\n", "Line 30 (Missing operand at TO3STEP5) does not compile; it raises", False),
            (b"Missing operand in 30\r\n", "Line 30 (Missing operand) does not compile; it raises", False),
            # A stop that compiled: no word (DEFFNORB read as an array, PRINTFIX read as a
            # name and a jump), unless the note names a word of the line read two ways.
            (b"Undefined line number in 20\r\n", "PRINTFIX (line 20) begins with a keyword and is read as a name",
             False),
            (b"Undefined user function in 20\r\n", "", False),
            (b"Overflow in 20\r\n", "Words read two ways: ANDY (line 20) is read as ANDY, not AND Y", True),
            (b"Overflow in 20\r\n", "Words read two ways: ANDY (line 10) is read as ANDY, not AND Y", True),
            (b"Overflow in 20\r\n", "Words read two ways: NOTE (line 10) is read as NOTE, not NOT E", False),
            (b"Ok\r\n", "Line 30 (Missing operand at STEP) does not compile; it raises", False),
        ]
        for screen, alerts, named in rows:
            self.assertEqual(oracle.stop_names_a_word(crunched, screen, alerts), named, (screen, alerts))

    def test_the_seed_is_drawn_at_run_time_unless_given(self):
        with open(SCRIPT, encoding="utf-8") as f:
            self.assertIn("SystemRandom", f.read())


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
            # A program that takes seconds to start runs out of its time.
            ("a crunched list that never starts", result(), result(3, b""), oracle.OTHER_END),
            ("a compile error", result(), result(2, b""), oracle.STOPPED),
            ("a time-out", result(), result(3), oracle.OTHER_END),
            ("the same output, another status", result(), result(1), oracle.STOPPED),
            ("the twin stopped", result(1), result(1), oracle.TWIN_FAILED),
        ]
        for name, spaced, crunched, verdict in rows:
            self.assertEqual(oracle.compare(spaced, crunched), verdict, name)
        def hang(args, **options):
            raise subprocess.TimeoutExpired(args, options.get("timeout"))

        with unittest.mock.patch.object(oracle.subprocess, "run", hang):
            hung = oracle.run_kivo("kivo-headless", "10 GOTO 10\n")
        self.assertEqual(oracle.compare(result(), hung), oracle.OTHER_END)
        self.assertEqual(oracle.compare(hung, result()), oracle.TWIN_FAILED)
        self.assertIn("exit status hung", oracle.show(hung))
        for verdict in (oracle.SILENT, oracle.TWIN_FAILED, oracle.OTHER_END, oracle.UNNAMED_STOP):
            self.assertIn(verdict, oracle.FAILING)
        self.assertNotIn(oracle.STOPPED, oracle.FAILING)


class Programs(unittest.TestCase):
    def test_the_same_seed_writes_the_same_programs(self):
        first = [oracle.program(random.Random(11))[:2] for _ in range(3)]
        again = [oracle.program(random.Random(11))[:2] for _ in range(3)]
        self.assertEqual(first, again)

    def test_every_draft_is_a_program(self):
        # The draft a seed writes first is the program: none is written again.
        for seed in range(20):
            drafted = oracle.draft(random.Random(seed))[0]
            self.assertEqual(oracle.program(random.Random(seed))[0], drafted, seed)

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
            # Names given no value after every keyword and delimiter, keyword-holding FN
            # names, and numbers written with & before a keyword.
            "a name given no value after a keyword": r"(PRINT|THEN|NOT|AND|OR|XOR|EQV|IMP) [KQUWZ]\b",
            "a name given no value after a text": r'" [KQUWZ]\b',
            "a name given no value after (": r"\( [KQUWZ]\b",
            "a name given no value after -": r"- [KQUWZ]\b",
            "a name given no value after ;": r"; [KQUWZ]\b",
            "a name given no value before an operator": r"\b[KQUWZ] (AND|OR|XOR|EQV|IMP)\b",
            "DEF FN whose name holds a keyword": r"DEF FN(ORB|TOTAL|SCORE) \( X \)",
            "&H before a keyword": r"&H[0-9A-F]*[A-F] (AND|EQV|ELSE)\b",
            "&O before a keyword": r"&O[0-7]+ (AND|OR|XOR|IMP|MOD)\b",
        }
        forms.update({word: r" %s " % word for word in ("AND", "OR", "XOR", "EQV", "IMP", "MOD", "NOT")})
        forms.update({name: r"\b%s\b = -?\d" % name for name in ("SCORE", "NSTEPS", "VECTOR", "TOTAL", "ATHENA",
                                                                   "BAND", "NOTE", "MODE", "ANDY", "XOR1")})
        # The other readings of names that begin with an operator word, or that a shorter
        # name and a keyword join into, as the spaced twins write them.
        forms.update({reading: r"(?<![A-Z0-9])%s(?![A-Z0-9$])" % reading.replace(" ", " ")
                      for reading in ("NOT E", "MOD E", "AND Y", "XOR 1", "B AND")})
        r = random.Random(1)
        programs = [oracle.program(r) for _ in range(400)]
        for name, pattern in forms.items():
            self.assertTrue(any(re.search(pattern, spaced) for spaced, *_ in programs), name)
        for spaced, crunched, _ in programs:
            self.assertNotIn("  ", crunched.split('"')[0])
            self.assertTrue(all(len(line) <= oracle.LONGEST_LINE for line in spaced.split("\n")))


if __name__ == "__main__":
    unittest.main()
