"""N88-BASIC's own differences that show where a program reads back what it wrote: a number
the two sides write apart reads back apart, and so does all that is reckoned from it."""
import math
import re
import struct

from .doubles import any_last_place, last_digit_unit, sixteenth_digit, val_double_against_single
from .listing import code
from .printed_numbers import NUMBER, digits, near_numbers
from .screen_lines import same_but
from .using_fields import (CUT_CALL, DIGITLESS_FIELD, PCBASIC_DIGITLESS, cut_span, exponent_one_up, joined_of_pieces,
                           rounds_up_in_a_field)


def numbers_read_back(program):
    """The number variables the program reads by INPUT #."""
    return {item.strip() for items in re.findall(r"\bINPUT\s*#\d+\s*,([^:\r\n]*)", program)
            for item in items.split(",") if re.fullmatch(r"[A-Z]\w*[!#%]?", item.strip())}


def reads_numbers_back(program):
    """Whether the program reads a number variable by INPUT #."""
    return bool(numbers_read_back(program))


def single_bits_apart(u, v):
    """How many singles lie from `u`'s nearest single to `v`'s, of the same sign, or None
    (of other signs, or past a single's range)."""
    try:
        a, b = (struct.unpack("<i", struct.pack("<f", value))[0] for value in (u, v))
    except OverflowError:
        return None
    return abs(a - b) if (u < 0) == (v < 0) else None


def single_of(text):
    """The number `text` shows, as a single reads it back (past a single's range, infinite)."""
    try:
        return struct.unpack("<f", struct.pack("<f", float(text)))[0]
    except OverflowError:
        return math.copysign(math.inf, float(text))


def written_pairs(pc, kv):
    """The pairs of number texts, python3-pcbasic's and Kivo's, that the two sides' files of
    the same name hold in the same places (in files that hold as many numbers)."""
    for name in pc[1].keys() & kv[1].keys():
        theirs, ours = (NUMBER.findall(side[1][name].decode("latin-1")) for side in (pc, kv))
        if len(theirs) == len(ours):
            yield from zip(theirs, ours)


def written_singles_apart(pc, kv):
    """The differences of the singles that the two sides' files hold as texts in the same
    places (18.21429 there, 18.21428 here), as a single reads them back. Texts further
    apart than a last place leave their file open whatever this takes."""
    return {abs(single_of(x) - single_of(y)) for x, y in written_pairs(pc, kv)
            if "D" not in x + y and digits(x) <= 7 and digits(y) <= 7} - {0.0, math.inf}


def written_apart_reckoned(program, pc, kv):
    """Where the two files hold a single written a last place apart (18.21429 there, 18.21428
    here), the number read back from it differs by the singles of those texts, and a
    reckoning on it by that, or by that times or over a constant the program multiplies or
    divides by (D#-A/2 of it differs by half), where the reckoning shows a double's digits
    (a single's are the last place's entry's). Before that entry, which takes the written
    texts alike."""
    names = numbers_read_back(program)
    if not names:
        return pc, kv
    read_apart = written_singles_apart(pc, kv)
    # Constants that a variable read back is multiplied or divided by (A/2, 3*A).
    name = "(?:%s)(?![\\w$!#%%])" % "|".join(re.escape(n) for n in names)
    number = r"(\d+\.?\d*)(?![\d.E#!%])"
    found = re.findall(r"\b%s\s*[*/]\s*%s|(?<![\w.])%s\s*\*\s*%s" % (name, number, number, name), code(program))
    constants = {float(after or before) for after, before in found} - {0.0}
    factors = {1.0} | constants | {1 / c for c in constants}

    def reckoned(x, y, u, v):
        if digits(x) <= 7 or digits(y) <= 7:
            return False
        rounding = (last_digit_unit(x, u) + last_digit_unit(y, v)) / 2
        return any(abs(abs(u - v) - apart * f) <= rounding for apart in read_apart for f in factors)
    return same_but(pc, kv, lambda a, b: near_numbers(a, b, reckoned))


# A PRINT USING format whose fields have no decimals ("+###", "#,###").
FORMAT_WITHOUT_DECIMALS = re.compile(r'USING\s*"[^".^]*#[^".^]*"')
# A number the program holds, in its code or its DATA (not a file's number).
PROGRAM_NUMBER = re.compile(r"(?<![\w.#])(\d+\.?\d*|\.\d+)(?![\w.])")


def written_apart_cut_below_one(program, pc, kv):
    """A single written a last place apart and read back (-.3333334 there, -.3333333 here),
    times a number the program holds (-3 of its DATA), comes to 1 on one side and just
    below it on the other, and a field without decimals shows a value below 1 as 0 on both
    sides ("+1" there, "+0" here in "+###"). Taken where the program reads a number back
    and prints with such a format, and the texts of a pair the files hold in the same place
    (a last place apart, or that file stays open), read as singles and times such a number,
    lie on either side of 1 as the 1 and the 0 do."""
    if not (reads_numbers_back(program) and FORMAT_WITHOUT_DECIMALS.search(program)):
        return pc, kv
    numbers = {float(n) for n in PROGRAM_NUMBER.findall(code(program))} - {0.0}
    # Whether the side at 1 or more is python3-pcbasic's, for each such pair and number.
    theirs_at_one = set()
    for x, y in written_pairs(pc, kv):
        u, v = single_of(x.replace("D", "E")), single_of(y.replace("D", "E"))
        for n in numbers:
            there, here = abs(u * n), abs(v * n)
            if (there >= 1) != (here >= 1):
                theirs_at_one.add(there >= 1)

    def cut(x, y, u, v):
        (sign, x), (other, y) = (re.fullmatch(r"([-+]?)(.*)", t).groups() for t in (x, y))
        return sign == other and {x, y} == {"0", "1"} and (x == "1") in theirs_at_one
    return same_but(pc, kv, lambda a, b: near_numbers(a, b, cut))


def single_read_back_reckoned(program, pc, kv):
    """A single read back from a file (INPUT # of A from 2.89159) reads a bit off there, as
    the family's constants do, and a reckoning after it that keeps fewer places before the
    point shows that bit in more of its digits (A-2 is .8915899 there, .8915901 here).
    Where the program reads numbers back, two numbers are taken whose difference is the
    last bit of a single with a fraction that a file of the same results shows, as far as
    each side's last printed digit leaves it. A single printed as it was read back from a
    file is taken where Kivo's shows the file's text and the family's lies a bit from that
    text or from one a last place from it: the family's printing moved its last place as it
    wrote the file, and its reading moves it again (2.5E-05/3 written as 8.333334E-06 and
    printed 8.333335E-06 there, 8.333333E-06 here; -83.58579 printed -83.5858 there where
    Kivo's -83.58578, three bits from it, is a last place from the text)."""
    if not reads_numbers_back(program):
        return pc, kv
    bits, texts = set(), set()
    for data in pc[1].values():
        for text in NUMBER.findall(data.decode("latin-1")):
            value = abs(float(text.replace("D", "E")))
            if re.search(r"[.E]", text) and digits(text) <= 7 and 0 < value < 1e38:
                bits.add(2.0 ** (math.frexp(value)[1] - 24))
                texts.add(text)

    def reckoned(x, y, u, v):
        rounding = (last_digit_unit(x, u) + last_digit_unit(y, v)) / 2
        # Digits that could show the pair a bit apart as well as alike (.7 there) tell nothing.
        if any(abs(abs(u - v) - bit) <= rounding < bit for bit in bits):
            return True
        if not (digits(x) <= 7 and y in texts and single_bits_apart(u, v)):
            return False
        # Written there as Kivo's text or one in its last place apart, read a bit off.
        unit = last_digit_unit(y, v)
        return any(single_bits_apart(u, written) in (0, 1) for written in (v - unit, v, v + unit))
    return same_but(pc, kv, lambda a, b: near_numbers(a, b, reckoned))


def read_back_line_length(program, pc, kv):
    """LEN of a line that LINE INPUT # read back from a file whose line differs on the two
    sides (a number written -.00000000025 here and -2.5E-10 there, a comma's zone moved with
    it), or that INPUT # read whole as one text (a line without commas or quotes, its blanks
    at either end left out); or the text of a line of one quoted item, which WRITE # wrote
    of a text read back, its file maybe written over since. The line is compared where it
    shows, in the file and on the screen, by the entries after this; this takes its length:
    whole numbers printed as the lengths of a line that differs, of a file that the program
    reads that way into a text it measures, maybe beside a single's last place on the
    same line (LEN(S$) after a single of its own)."""
    reads = {(bool(line), name) for line, name in re.findall(r"(LINE )?INPUT\s*#\d+,([A-Z]\$)(?![\w$,])", code(program))
             if "LEN(%s)" % name in code(program)}
    if not reads:
        return pc, kv
    lengths = set()
    for name in pc[1].keys() & kv[1].keys():
        ours, theirs = (side[1][name].rstrip(b"\x1a").split(b"\r\n") for side in (pc, kv))
        if len(ours) != len(theirs):
            continue
        for whole_line in {line for line, _ in reads}:
            lengths |= {(len(a), len(b)) if whole_line else (len(a.strip(b" ")), len(b.strip(b" ")))
                        for a, b in zip(ours, theirs) if whole_line or not re.search(rb'[,"]', a + b)}
        lengths |= {(len(a) - 2, len(b) - 2) for a, b in zip(ours, theirs)
                    if re.fullmatch(rb'"[^"]*"', a) and re.fullmatch(rb'"[^"]*"', b)}

    # Printed as a whole number, or in a field ("33.00" of PRINT USING "##.##").
    def length(x, y, u, v):
        return (u, v) in lengths

    def length_or_place(x, y, u, v):
        return length(x, y, u, v) or any_last_place(x, y, u, v)
    return same_but(pc, kv, lambda a, b: near_numbers(a, b, length)
                    or (near_numbers(a, b, length_or_place) and not near_numbers(a, b, any_last_place)))


def file_line_pairs(pc, kv):
    """The pairs of lines, python3-pcbasic's and Kivo's, that differ in the same place of
    files of the same name that hold as many lines."""
    for name in pc[1].keys() & kv[1].keys():
        theirs, ours = (side[1][name].rstrip(b"\x1a").decode("latin-1").split("\r\n") for side in (pc, kv))
        if len(theirs) == len(ours):
            yield from ((a, b) for a, b in zip(theirs, ours) if a != b)


def same_but_pieces(pc, kv, pieces_of_lines, left=lambda a, b: False):
    """Both results, with each line that is the same on both sides but for pieces taken as
    Kivo's: pairs, python3-pcbasic's and Kivo's, that `pieces_of_lines` gives for the pairs
    of file lines they were read from; never by pieces read from that line itself, which
    would take any difference there, nor where `left(a, b)` leaves the line to others."""
    pieces_of_lines = {line: {(x, y) for x, y in pieces if x != y} for line, pieces in pieces_of_lines.items()}

    def differs(a, b):
        if left(a, b):
            return False
        line = (a.rstrip("\r"), b.rstrip("\r"))
        pieces = set().union(*(pieces for other, pieces in pieces_of_lines.items() if other != line))
        return bool(pieces) and joined_of_pieces(a, b, pieces)
    if not any(pieces_of_lines.values()):
        return pc, kv
    return same_but(pc, kv, differs)


def text_after(line, number):
    """What INPUT # reads into a text after the number `number` (a match in `line`): the
    rest of its item, without the blanks at either end."""
    return line[number.end():].split(",")[0].strip(" ")


# The items of an INPUT #.
INPUT_ITEMS = re.compile(r"\bINPUT\s*#\d+\s*,([^:\r\n]*)")


def reads_text_and_number(items):
    """Whether the items of an INPUT # hold a text variable and a number variable: read
    over again, the text is read after the number."""
    names = [item.strip() for item in items.split(",")]
    return any(n.endswith("$") for n in names) and any(re.fullmatch(r"[A-Z]\w*[!#%]?", n) for n in names)


def text_read_after_a_wider_number(program, pc, kv):
    """A number that prints wider on one side (VAL's double .2000000029802322 here, the
    family's single .2 there) moves the print zones of what follows it in a file's line, and
    INPUT # of a text after reading that number takes the rest of the line with its blanks
    ("0       -32768 -64" here, "0        -32768 -64" there). Where an INPUT # of the
    program reads a text and a number, two lines are taken that are the same but for such
    texts, read after the same number of two file lines in the same place. The file lines
    themselves stay compared by the entries after this one, so a file apart otherwise
    keeps the program open."""
    if not any(reads_text_and_number(items) for items in INPUT_ITEMS.findall(code(program))):
        return pc, kv
    pieces = {(a, b): {(text_after(a, m), text_after(b, n)) for m, n in zip(NUMBER.finditer(a), NUMBER.finditer(b))
                       if text_after(a, m) and text_after(b, n)} for a, b in file_line_pairs(pc, kv)}
    return same_but_pieces(pc, kv, pieces)


def texts_read_back(line):
    """The texts that a read of the file's line `line` into a text may give: the line whole
    (LINE INPUT #), its first item (INPUT #, up to a comma, without its blanks), the item
    after each number (INPUT # of a text after reading that number), and the text that a
    line of one quoted item holds (WRITE # of a text read back, which the file it was read
    from may no longer hold)."""
    quoted = [line[1:-1]] if re.fullmatch(r'"[^"]*"', line) else []
    return [line, line.lstrip(" ").split(",")[0]] + [text_after(line, m) for m in NUMBER.finditer(line)] + quoted


def number_read_back_and_cut(program, pc, kv):
    """A number that prints otherwise on the two sides (VAL's double -.00000000025 here, the
    family's single -2.5E-10; +0.00D+00 and +0.00E+00 in an exponent field; .1*D# in a
    double's two forms, .0333333338300387 here, 3.333333383003871D-02 there) that begins a
    text read back gives other pieces when the text is cut ("-." and "-2" of LEFT$(S$+T$,2);
    "D" and "E" of MID$(T$,6,1); ".03" and "3.3" of LEFT$(T$,3); "0" and "1" of RIGHT$(S$,1)
    of an exponent field the family rounded up, "+1.00E+00" there). Where the program cuts
    texts, two lines are taken that are the same but for such pieces of two texts read back
    from lines of a file in the same place (`texts_read_back`), that begin with numbers and
    are alike but for numbers a number rule lets differ, cut as LEFT$ of a text and joins,
    MID$ of a join to its end, and LEFT$, RIGHT$ and MID$ of a text variable, cut them;
    and LEN of such a cut, where the program measures one, prints the two pieces'
    lengths. Before the number rules, which take the file's lines alike."""
    lefts = [("LEFT", int(n), None) for n in re.findall(r"\bLEFT\$\([^()]*,\s*(\d+)\s*\)", code(program))]
    # MID$ of a join to its end (MID$(S$+T$,5)) cuts the text read back as it cuts that text.
    mids = [("MID", int(n), None) for n in re.findall(r"\bMID\$\([A-Z]\$\s*\+[^(),]*,\s*(\d+)\s*\)", code(program))]
    cuts = lefts + mids + [(kind, int(first), int(count) if count else None)
                    for kind, first, count in CUT_CALL.findall(code(program))]
    if not cuts:
        return pc, kv
    valued = "VAL(" in program
    rounded_up = rounds_up_in_a_field(program)

    def close(x, y, u, v):
        return (any_last_place(x, y, u, v) or (valued and val_double_against_single(x, y, u, v))
                or (rounded_up and exponent_one_up(x, y, u, v)))

    def cut_pieces(a, b):
        pieces = set()
        for x, y in zip(texts_read_back(a), texts_read_back(b)):
            if x == y or NUMBER.match(x.lstrip(" ")) is None or NUMBER.match(y.lstrip(" ")) is None \
                    or not near_numbers(x, y, close):
                continue
            for kind, first, count in cuts:
                (i, j), (k, m) = (cut_span(kind, first, count, len(text)) for text in (x, y))
                pieces.add((x[i:j], y[k:m]))
        return pieces
    pieces_of_lines = {(a, b): cut_pieces(a, b) for a, b in file_line_pairs(pc, kv)}
    # A line that a number rule takes as it is (the text read back printed whole, its
    # single's last place apart) is left to that rule: its numbers may tell the entries
    # after what they take (a single's digit cut from its text elsewhere).
    pc, kv = same_but_pieces(pc, kv, pieces_of_lines, lambda a, b: near_numbers(a, b, close))
    # LEN of such a cut (LEN(LEFT$(T$,6)) is 5 of "-.123" there, 6 of "-.1230000010430813"
    # here) shows the two pieces' lengths.
    if not re.search(r"\bLEN\((?:LEFT|RIGHT|MID)\$\(", code(program)):
        return pc, kv
    lengths = {(len(p), len(q)) for pieces in pieces_of_lines.values() for p, q in pieces if len(p) != len(q)}
    return same_but(pc, kv, lambda a, b: near_numbers(a, b, lambda x, y, u, v: (u, v) in lengths))


def digitless_line_read_back_and_cut(program, pc, kv):
    """A file's line that holds a "#^^^^" field's text among other items (PRINT #1,"123";
    S$;OCT$(2), with S$ "%.1E+01" there and " E+01" here) holds it in GW-BASIC's form here,
    and a comma's zone after it takes up the difference in blanks ("123%.1E+012   -12"
    there, "123 E+012     -12" here). Read back whole into a text and cut by constants
    (MID$(S$,5)), it gives pieces that begin or end inside the field's text and carry the
    zone's blanks (".1E+012   -12" there, "E+012     -12" here). Where the program writes
    such a field, two lines are taken that are the same but for such pieces, cut by the
    program's cuts of a text variable from the line, or its first item, of two file lines
    in the same place that differ only by the field's text and the blanks between items.
    The file lines themselves are left to the field's own entry."""
    cuts = [(kind, int(first), int(count) if count else None) for kind, first, count in CUT_CALL.findall(code(program))]
    if not DIGITLESS_FIELD.search(program) or "INPUT #" not in program or not cuts:
        return pc, kv

    def gw_form(line):
        """`line` with the family's texts of such fields as GW-BASIC's, each blank run one."""
        return re.sub(" +", " ", PCBASIC_DIGITLESS.sub(lambda m: (m.group(1) or " ") + m.group(2), line))

    def cut_pieces(a, b):
        if gw_form(a) != re.sub(" +", " ", b):
            return set()
        pieces = set()
        # The line whole (LINE INPUT #), or its first item without its blanks (INPUT #).
        for x, y in ((a, b), (a.split(",")[0].strip(" "), b.split(",")[0].strip(" "))):
            for kind, first, count in cuts:
                (i, j), (k, m) = (cut_span(kind, first, count, len(text)) for text in (x, y))
                pieces.add((x[i:j], y[k:m]))
        return pieces
    return same_but_pieces(pc, kv, {(a, b): cut_pieces(a, b) for a, b in file_line_pairs(pc, kv)})


def double_written_short_read_back(program, pc, kv):
    """A double that the family's 56 bits hold where IEEE's 53 miss it is written in a few
    digits there and in sixteen here (7*0.1# is .7 there, .7000000000000001 here). INPUT #
    reads a text of seven digits or fewer as a single, even into a double, so the two read
    it back apart: .6999999880790711 there, .7000000000000001 here; Kivo's may show its
    exponent letter D (-7.500000000000001D-10 where -.00000000075). Where the program reads
    numbers back, a pair is taken that shows those two readings, printed as doubles, of
    texts the files hold in the same place, the family's short and Kivo's a sixteenth
    digit from it. Before the sixteenth digit's entry, which takes the written texts alike."""
    if not reads_numbers_back(program):
        return pc, kv
    readings = {(single_of(x), float(y.replace("D", "E"))) for x, y in written_pairs(pc, kv)
                if "D" not in x and digits(x) <= 7 < digits(y)
                and sixteenth_digit(x, y, float(x), float(y.replace("D", "E")))}

    def read(x, y, u, v):
        return digits(x) > 7 and any(abs(u - there) <= last_digit_unit(x, u) and abs(v - here) <= last_digit_unit(y, v)
                                     for there, here in readings)
    return same_but(pc, kv, lambda a, b: near_numbers(a, b, read))
