#!/usr/bin/env python3
"""The byte differential's own parts (scripts/byte-differential): that its programs hold
every byte and every two-byte code of each family, that it reckons the PC-98's bytes
of a code in each mode, and that it compares a run's files whole, passing over nothing.

Usage: byte_oracle_test.py SCRIPT
"""

import importlib.machinery
import re
import subprocess
import sys
import types
import unittest
import unittest.mock

SCRIPT = sys.argv.pop(1)
oracle = types.ModuleType("byte_differential")
oracle.__file__ = SCRIPT
importlib.machinery.SourceFileLoader("byte_differential", SCRIPT).exec_module(oracle)


def programs(family, mode):
    return list(oracle.PROGRAMS[family](mode))


def case_numbers(expected):
    """The first number of each line of R.TXT."""
    return [int(line.split()[0]) for line in expected["R.TXT"].decode("latin-1").split("\r\n") if line]


class Coverage(unittest.TestCase):
    PAIRS = oracle.shift_jis_pairs()

    def test_there_are_all_the_shift_jis_pairs(self):
        # 60 first bytes (0x81-0x9F, 0xE0-0xFC) by 188 second bytes (0x40-0x7E, 0x80-0xFC).
        self.assertEqual(len(self.PAIRS), 60 * 188)
        self.assertEqual(len(set(self.PAIRS)), len(self.PAIRS))

    def test_every_byte_and_every_pair_is_a_case_of_each_family_in_each_mode(self):
        for mode in oracle.MODES:
            chr_bytes, chr_pairs = programs("chr", mode)
            self.assertEqual(case_numbers(chr_bytes[2]), list(range(256)))
            self.assertEqual(chr_bytes[2]["D.DAT"], bytes(range(256)))
            self.assertEqual(case_numbers(chr_pairs[2]), [a * 256 + b for a, b in self.PAIRS])
            record_bytes, record_pairs = programs("record", mode)
            self.assertEqual(record_bytes[2]["R.DAT"], bytes(range(256)))
            self.assertEqual(record_pairs[2]["R.DAT"], b"".join(bytes(p) for p in self.PAIRS))
            seq_bytes, seq_pairs = programs("seqfile", mode)
            # Every byte written; every byte but the Control-Z read back by INPUT$.
            self.assertEqual(sorted(seq_bytes[2]["F.DAT"] + seq_bytes[2]["Z.DAT"]), list(range(256)))
            self.assertEqual(seq_pairs[2]["P.DAT"], b"".join(bytes(p) + b"\r\n" for p in self.PAIRS))
            (mks,) = programs("mks", mode)
            made = mks[2]["M.DAT"]
            self.assertEqual({made[k] for k in range(0, 1024, 4)}, set(range(256)))
            self.assertEqual({made[k] for k in range(1027, 2048, 4)}, set(range(256)))

    def test_append_mkd_and_mid_cover_every_ending_exponent_and_place(self):
        (append,) = programs("append", "dos")
        files = append[2]
        # Every ending, and the appended record read back after the records before it.
        self.assertEqual(len(oracle.APPEND_ENDINGS), 4)
        self.assertEqual(files["E4.DAT"], b"A,100\r\nB,200\r\n")
        self.assertEqual(files["E3.DAT"], b"A,100B,200\r\n")
        self.assertEqual(oracle.data_items(b"A,1\r\n\x1aB,2\r\n"), [b"A", b"1"])
        for k in range(4):
            self.assertIn(b"B,200\r\n", files["E%d.DAT" % (k + 1)])
        (mkd,) = programs("mkd", "dos")
        made = mkd[2]["M.DAT"]
        doubles, singles = made[:8 * 766], made[8 * 766:]
        self.assertEqual({doubles[k] for k in range(7, len(doubles), 8)}, set(range(1, 256)))
        self.assertEqual({doubles[k] for k in range(0, 8 * 256, 8)}, set(range(256)))
        self.assertEqual({singles[k] for k in range(3, len(singles), 4)}, set(range(1, 256)))
        self.assertEqual(len(singles), 4 * 510)
        for mode in oracle.MODES:
            (mid,) = programs("mid", mode)
            self.assertIn(b"MID$(A$,1)=", mid[1])
            self.assertIn(b"MID$(A$,3,5)=", mid[1])
        # A run of kanji is one shift pair in DISK mode, in the machine and in a JIS list.
        self.assertEqual(oracle.run_bytes("disk", [b"A", b"\x8a\xbf", b"\x8e\x9a", b"B"]), b"A\x1bK4A;z\x1bHB")
        self.assertEqual(oracle.run_bytes("disk", [b"\x8a\xbf"], True), b"\x1b$B4A\x1b(B")
        self.assertEqual(oracle.run_bytes("dos", [b"\xb1", b"\x8a\xbf"]), b"\xb1\x8a\xbf")

    def test_kana_nec_rows_and_shift_jis_lists_cover_every_code(self):
        for mode in oracle.MODES:
            (kana,) = programs("kana", mode)
            self.assertEqual(kana[3], "jis")
            self.assertEqual(kana[2]["D.DAT"][:63], bytes(range(0xA1, 0xE0)))
            for b in range(0x21, 0x60):
                self.assertIn(b'"\x1b(I' + bytes([b]) + b'\x1b(B"', kana[1])
            (nec,) = programs("necrows", mode)
            self.assertEqual(case_numbers(nec[2]), list(range(4 * 94)))
        self.assertEqual(oracle.nec_row_codes()[0], ((0x79, 0x21), (0xED, 0x40)))
        self.assertEqual(oracle.nec_row_codes()[-1], ((0x7C, 0x7E), (0xEE, 0xFC)))
        sjis = programs("sjislist", "disk")
        self.assertEqual([n for p in sjis for n in case_numbers(p[2])], [a * 256 + b for a, b in self.PAIRS])
        self.assertEqual(programs("sjislist", "dos"), [])

    def test_the_pc98_code_of_a_character_is_necs_where_code_page_932_has_ibms(self):
        rows = [("\u7e8a", b"\xed\x40"), ("\uffe2", b"\x81\xca"), ("\u6f22", b"\x8a\xbf"), ("\u2170", b"\xee\xef")]
        for character, code in rows:
            self.assertEqual(oracle.pc98_code_of(character), code, character)

    def test_a_literal_holds_every_byte_a_list_line_can_hold_and_every_code_of_the_mode(self):
        for mode in oracle.MODES:
            literal = programs("literal", mode)
            single = literal[0][1]
            for b in range(256):
                found = re.search(rb'X\$="' + re.escape(bytes([b])) + rb'":PRINT #3,' + str(b).encode() + rb";", single)
                self.assertEqual(found is not None, b not in (0x0A, 0x0D, 0x1A, 0x22), (mode, b))
            numbers = [n for _, _, expected in literal[1:] for n in case_numbers(expected)]
            wanted = [a * 256 + b for a, b in self.PAIRS if mode == "dos" or oracle.jis_of_shift_jis(a, b)]
            self.assertEqual(numbers, wanted)
        self.assertEqual(len([p for p in self.PAIRS if oracle.jis_of_shift_jis(*p)]), 94 * 94)


class Pc98Bytes(unittest.TestCase):
    def test_a_shift_jis_code_has_its_jis_pair(self):
        rows = [
            ((0x81, 0x40), (0x21, 0x21)),  # the full-width blank
            ((0x88, 0x9F), (0x30, 0x21)),
            ((0x8A, 0xBF), (0x34, 0x41)),
            ((0x81, 0x7E), (0x21, 0x5F)),
            ((0x81, 0x80), (0x21, 0x60)),
            ((0x9F, 0xFC), (0x5E, 0x7E)),
            ((0xE0, 0x40), (0x5F, 0x21)),
            ((0xEF, 0xFC), (0x7E, 0x7E)),
            ((0xF0, 0x40), None),
            ((0xFC, 0xFC), None),
        ]
        for sjis, jis in rows:
            self.assertEqual(oracle.jis_of_shift_jis(*sjis), jis, sjis)

    def test_a_literal_code_has_the_modes_bytes(self):
        self.assertEqual(oracle.text_bytes("dos", 0x8A, 0xBF), b"\x8a\xbf")
        self.assertEqual(oracle.text_bytes("disk", 0x8A, 0xBF), b"\x1bK4A\x1bH")

    def test_results_are_written_as_print_writes_numbers(self):
        self.assertEqual(oracle.results([(1, 65, 1), (-2, 0)]), b" 1  65  1 \r\n-2  0 \r\n")


EXPECTED = {"R.TXT": b" 1  65  1 \r\n 2  66  1 \r\n", "D.DAT": b"AB\x81"}


class Comparison(unittest.TestCase):

    def test_only_the_same_files_byte_for_byte_after_a_good_end_pass(self):
        rows = [
            # (status, files, what the findings name)
            (0, dict(EXPECTED), []),
            (1, dict(EXPECTED), ["status 1"]),
            ("hung", dict(EXPECTED), ["status hung"]),
            (0, {"R.TXT": EXPECTED["R.TXT"]}, ["D.DAT: not written"]),
            (0, dict(EXPECTED, **{"X.DAT": b""}), ["X.DAT: written, but no case writes it"]),
            (0, dict(EXPECTED, **{"D.DAT": b"AB\x82"}), ["D.DAT: byte 2", "wanted 81, got 82"]),
            (0, dict(EXPECTED, **{"D.DAT": b"AB"}), ["D.DAT: byte 2", "got the end"]),
            (0, dict(EXPECTED, **{"D.DAT": b"AB\x81\x1a"}), ["D.DAT: byte 3", "wanted the end, got 1a"]),
            (0, dict(EXPECTED, **{"D.DAT": b"\x81BA"}), ["D.DAT: byte 0"]),
            (0, dict(EXPECTED, **{"R.TXT": b" 1  65  1 \r\n 2  66  2 \r\n"}), ["R.TXT: line 2", "wanted ' 2  66  1 \\r\\n'"]),
            (0, dict(EXPECTED, **{"R.TXT": b" 1  65  1 \r\n"}), ["R.TXT: line 2", "got the end"]),
            (0, dict(EXPECTED, **{"R.TXT": b" 1  65  1 \r\n 2  66  1 \r\n 3 \r\n"}), ["R.TXT: line 3"]),
            (0, dict(EXPECTED, **{"R.TXT": b" 1  65  1 \r\n 2  66  1 "}), ["R.TXT: line 2"]),
        ]
        for status, files, named in rows:
            found = oracle.differences(EXPECTED, status, files)
            self.assertEqual(bool(found), bool(named), (status, files, found))
            text = "\n".join(found)
            for words in named:
                self.assertIn(words, text, (status, files))

    def test_python3_pcbasic_is_held_to_the_bytes_but_for_its_own_two_rules(self):
        expected = {"R.TXT": b" 1 \r\n", "D.DAT": b"A", "R.DAT": b"AB"}
        self.assertEqual(oracle.family_files("chr-bytes", expected),
                         {"R.TXT": b" 1 \r\n\x1a", "D.DAT": b"A\x1a", "R.DAT": b"AB"})
        # Its INPUT$ of the line feed, and nothing else: not the LINE INPUT # row of 11.
        (_, _, seq), = [p for p in programs("seqfile", "dos") if p[0] == "seqfile-bytes"]
        family = oracle.family_files("seqfile-bytes", seq)
        want = seq["R.TXT"].splitlines(keepends=True)
        got = family["R.TXT"][:-1].splitlines(keepends=True)
        changed = [(w, g) for w, g in zip(want, got) if w != g]
        self.assertEqual(changed, [(b" 11  10  1 \r\n", b" 11  13  1 \r\n")])
        self.assertIn(b" 11  11  1 \r\n", family["R.TXT"])
        self.assertEqual(family["F.DAT"], seq["F.DAT"] + b"\x1a")

    def test_a_python3_pcbasic_run_that_does_not_end_is_a_difference(self):
        def hang(args, **options):
            raise subprocess.TimeoutExpired(args, options.get("timeout"))

        with unittest.mock.patch.object(oracle.subprocess, "run", hang):
            status, _, files = oracle.run_pcbasic(b"10 END\r\n")
        self.assertIn("status hung", "\n".join(oracle.differences(EXPECTED, status, files)))


if __name__ == "__main__":
    unittest.main()
