"""Numbers as the two sides print them, and the last place of a single and of a double:
how far apart two printed numbers may lie and still be the same reckoning."""
import functools
import math
import re
import struct
from decimal import Decimal


# The dialect's numbers and screen, and their helpers.
# An exponent has two digits: a number printed next in an exponent field's place follows
# without a blank (%.1E+01500.00 is .1E+01 and 500.00).
NUMBER = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[ED][-+]\d\d)?")
# A number of PRINT USING's "," field, its whole digits grouped by three (411,522.40).
GROUPED_NUMBER = re.compile(r"[-+]?(?:\d{1,3}(?:,\d{3})+(?:\.\d*)?|\d+\.?\d*|\.\d+)(?:[ED][-+]\d\d)?")
NUMBER_FORM = re.compile(r"(?P<mantissa>[-+]?(?:\d+\.?\d*|\.\d+))(?P<exponent>[ED][-+]\d\d)?")


def digits(x):
    """The significant digits a number's text shows."""
    return len(re.sub(r"[^0-9]", "", re.split("[ED]", x)[0]).lstrip("0"))


def numbers_in(text, cut_after=0):
    """The texts between the numbers of `text`, and its numbers, as NUMBER's split and
    findall give them, but for a number of a "," field, which is one, with its commas. A
    field that touches the one before it ("*****75.00411,522.40", two fields of "**#,###.##")
    begins with the first group that the number before seems to hold as decimals: it is cut
    where that number has as many decimals as the grouped one. A field that touches the one
    after it ("411,522.401.0", "###,.##" then "#.#") ends `cut_after` digits before the
    point of the number after it, which its last decimals then begin."""
    spans = [m.span() for m in GROUPED_NUMBER.finditer(text)]
    for k in range(len(spans) - 1):
        (s1, e1), (s2, e2) = spans[k], spans[k + 1]
        first, second = text[s1:e1], text[s2:e2]
        grouped = re.fullmatch(r"(\d{3})(?:,\d{3})*\.(\d+)", second)
        decimals = re.fullmatch(r"[-+]?\d*\.(\d+)", first)
        if s2 != e1 + 1 or text[e1] != "," or grouped is None or decimals is None:
            continue
        cut = len(decimals.group(1)) - len(grouped.group(2))
        if 1 <= cut <= 3:
            spans[k], spans[k + 1] = (s1, e1 - cut), (e1 - cut, e2)
    for k in range(len(spans) - 1) if cut_after else []:
        (s1, e1), (s2, e2) = spans[k], spans[k + 1]
        # Only a number that touches the next: what lies between two others is no digit; and
        # only where the next begins a number so (not ".00.7071067").
        if s2 == e1 and re.fullmatch(r"[-+]?\d{1,3}(?:,\d{3})+\.\d+", text[s1:e1]) \
                and NUMBER.fullmatch(text[e1 - cut_after:e2]):
            spans[k], spans[k + 1] = (s1, e1 - cut_after), (e1 - cut_after, e2)
    parts, found, at = [], [], 0
    for start, end in spans:
        parts.append(text[at:start])
        found.append(text[start:end])
        at = end
    return parts + [text[at:]], found


# A number whose whole digits are grouped by threes, as a "," field prints it.
GROUPED = re.compile(r"[-+]?\d{1,3}(?:,\d{3})+(?:\.\d*)?")
# An exponent, its letter and two digits: a PRINT USING field without a digit (" E+01")
# shows one alone, and a number printed after it may touch its digits (" E+0114.28571").
DIGITLESS_EXPONENT_AHEAD = re.compile(r"([ED][-+]\d\d)")


def numbers_after_digitless_exponents(text):
    """NUMBER's split and findall of `text`, each exponent read as text, so that a number
    that touches one of a field without a digit is read apart."""
    parts, found = [""], []
    for piece in DIGITLESS_EXPONENT_AHEAD.split(text):
        if DIGITLESS_EXPONENT_AHEAD.fullmatch(piece):
            parts[-1] += piece
            continue
        between = NUMBER.split(piece)
        parts[-1] += between[0]
        found += NUMBER.findall(piece)
        parts += between[1:]
    return parts, found


# The same pair of lines is asked of again and again, by each reading of a program's runs.
@functools.lru_cache(maxsize=1 << 16)
def near_numbers(a, b, close=None):
    """Whether two texts differ only in numbers that single precision's last place (or
    `close`) lets differ. Everything else is compared as it is, the blanks too; only the
    blanks after a number whose width differs, and after any number that follows it, may
    differ in count, where what follows them then stands in the same column of a print zone
    on both sides (its column less a multiple of 14), and so may the blanks before the next
    number or the line's end: PRINT pads each item to the next zone, wherever a wider number
    left it. A comma between digits may be WRITE's or a "," field's, and the digits after a
    field without a digit (" E+0114.28571") its exponent's and a number's: either reading
    may hold."""
    readings = [lambda text: (NUMBER.split(text), NUMBER.findall(text))]
    if re.search(r"\d,\d{3}", a + "\n" + b):
        readings.append(numbers_in)
    # Only a grouped number with a point after its decimals may touch a field after it.
    if re.search(r"\d,\d{3}\.\d+\.\d", a + "\n" + b):
        readings += [lambda text, cut=cut: numbers_in(text, cut) for cut in (1, 2, 3)]
    if re.search(r"[ED][-+]\d\d\d", a + "\n" + b):
        readings.append(numbers_after_digitless_exponents)
    return any(near_as_read(a, b, close, reading) for reading in readings)


def near_as_read(a, b, close, reading):
    """`near_numbers` with the numbers found by `reading`."""
    parts_a, found_a = reading(a)
    parts_b, found_b = reading(b)
    if len(found_a) != len(found_b):
        return False
    moved = False
    column_a = column_b = 0
    for k, (p, q) in enumerate(zip(parts_a, parts_b)):
        if k > 0:
            moved = moved or len(found_a[k - 1]) != len(found_b[k - 1])
            column_a, column_b = column_a + len(found_a[k - 1]), column_b + len(found_b[k - 1])
        if p != q and not (moved and same_but_zone_blanks(p, column_a, q, column_b)):
            return False
        column_a, column_b = column_a + len(p), column_b + len(q)
    for x, y in zip(found_a, found_b):
        if x == y:
            continue
        if re.sub(r"\d", "0", x) != re.sub(r"\d", "0", y) and "," in x + y \
                and not (GROUPED.fullmatch(x) and GROUPED.fullmatch(y)):
            return False  # the digits grouped otherwise, not as a wider number groups them
        x, y = x.replace(",", ""), y.replace(",", "")
        u, v = float(x.replace("D", "E")), float(y.replace("D", "E"))
        if not (close(x, y, u, v) if close is not None else last_place(x, y)):
            return False
    return True


def same_but_zone_blanks(a, column_a, b, column_b):
    """Whether `a`, which begins at `column_a`, and `b`, at `column_b`, show the same items
    and differ at most in the blanks before, between and after them (before a line end, if
    they have one), each run of them either as long on both sides or reaching the same
    column of a print zone (its column less a multiple of 14): a comma pads to the next
    zone, after a text too ("----" then "FF80"), at the end of a line too."""
    def runs(text, column):
        """The blank runs and the items between them, each with the column after it."""
        body, end = (text[:-1], "\r") if text.endswith("\r") else (text, "")
        out = []
        for piece in re.split(r"([^ ]+)", body):
            column += len(piece)
            out.append((piece, column))
        return out, end
    (pieces_a, end_a), (pieces_b, end_b) = runs(a, column_a), runs(b, column_b)
    if end_a != end_b or len(pieces_a) != len(pieces_b):
        return False
    for k, ((x, after_x), (y, after_y)) in enumerate(zip(pieces_a, pieces_b)):
        if k % 2 == 1:
            if x != y:
                return False  # an item
        elif len(x) != len(y) and (after_x - after_y) % 14 != 0:
            return False
    return True


def last_place(x, y):
    """Whether two numbers are a single's or a double's last place apart: of the same sign,
    the same form (the same digits before it, the point in the same place, the same
    exponent) and so of the same type, not whole, and a unit apart in their last printed
    digit alone. A single shows six or seven digits there (six where they are cut from its
    text, ".414213" of 1.414213), a double fifteen or sixteen. A single's last place may
    also carry into the digits before it (`single_unit_apart`), or show in another form
    (`singles_a_bit_apart`). No number prints more than sixteen digits: a longer run is a
    whole number and, touching it, a number that begins with its point (75 and
    .6666666666666667, a WRITE after a PRINT USING field), compared apart."""
    if single_unit_apart(x, y) or single_unit_apart_in_forms(x, y) or singles_a_bit_apart(x, y):
        return True
    touching_x, touching_y = touching(x), touching(y)
    if touching_x and touching_y:
        return touching_x[0] == touching_y[0] and last_place(touching_x[1], touching_y[1])
    form_x, form_y = NUMBER_FORM.fullmatch(x), NUMBER_FORM.fullmatch(y)
    if not form_x or not form_y or form_x.group("exponent") != form_y.group("exponent"):
        return False
    m, n = form_x.group("mantissa"), form_y.group("mantissa")
    # A field's zeros past a single's seven digits and its point: no whole number's.
    fraction = "." in m
    if len(m) == len(n) and seven_digits(m) and seven_digits(n):
        m, n = seven_digits(m), seven_digits(n)
    if len(m) != len(n) or m[:-1] != n[:-1] or m == n or not (m[-1].isdigit() and n[-1].isdigit()):
        return False
    if not fraction and not form_x.group("exponent"):
        return False  # whole numbers: a unit apart is no last place
    return digits(m) in (6, 7, 15, 16) and abs(int(m[-1]) - int(n[-1])) == 1


def touching(x):
    """A run of more than sixteen digits with a point and no exponent, as the whole number
    before its point and the number from its point on; None for any other number."""
    if digits(x) <= 16 or not re.fullmatch(r"-?\d+\.\d+", x):
        return None
    point = x.index(".")
    return x[:point], x[point:]


def seven_digits(mantissa):
    """A mantissa cut after its seventh significant digit where one or more zeros alone
    follow it, else None: PRINT USING fills a single's field past its seven digits with
    zeros (411522.30 of 1234567/3 in "###.##"), so its last place is the seventh digit. The
    zeros may run past the point (176366900000.0 of a single in "##.#" that overflowed it),
    where the value is past 32 bits: a whole number's field shows every digit."""
    shown = 0
    for k, c in enumerate(mantissa):
        if c.isdigit() and (shown or c != "0"):
            shown += 1
            if shown == 7:
                rest = mantissa[k + 1:]
                if re.fullmatch(r"0+\.0+", rest) and float(mantissa.lstrip("-")) >= 2 ** 31:
                    return mantissa[:k + 1]
                return mantissa[:k + 1] if re.fullmatch(r"0+", rest) else None
    return None


def singles_a_bit_apart(x, y):
    """Whether two singles (seven digits or fewer) read as singles one bit apart (and so
    of the same sign, which the bits hold), whatever form each prints in: the family's
    quotient -.075000010 prints -7.500001E-02, the nearest single -.075, or where a
    neighbour of one prints as the other shows it (1000000 of 1000000-.05 there, 999999.9
    here)."""
    if digits(x) > 7 or digits(y) > 7 or "D" in x + y:
        return False
    try:
        bits_x = struct.unpack("<i", struct.pack("<f", float(x)))[0]
        bits_y = struct.unpack("<i", struct.pack("<f", float(y)))[0]
    except OverflowError:
        return False  # past a single's range
    if abs(bits_x - bits_y) == 1:
        return True
    # Seven digits may stand for no single nearer than two bits: a neighbour of one side's
    # single may print as the other side shows it (-.0007's neighbour -7.000001E-04).
    if float(x) == float(y) or float(x) == 0 or float(y) == 0:
        return False  # a zero's neighbours are of no sign of their own
    return any(prints_as(bits + step, text) for bits, text in ((bits_x, y), (bits_y, x)) for step in (-1, 1))


def prints_as(bits, text):
    """Whether the single of `bits` rounds to the seven digits or fewer of `text`."""
    if not -2 ** 31 <= bits < 2 ** 31:
        return False
    value = struct.unpack("<f", struct.pack("<i", bits))[0]
    return math.isfinite(value) and float("%.7g" % value) == float(text)


def single_unit_apart(x, y):
    """Whether two singles of the same sign and exponent field are one unit of their
    seventh digit apart where the one that rounds to fewer digits drops its zeros
    (6.25E-10 against 6.249999E-10, .5 against .4999999): the last place across a carry.
    Whole numbers never count, as in `last_place`."""
    form_x, form_y = NUMBER_FORM.fullmatch(x), NUMBER_FORM.fullmatch(y)
    if not form_x or not form_y or form_x.group("exponent") != form_y.group("exponent"):
        return False
    m, n = form_x.group("mantissa"), form_y.group("mantissa")
    if ("." not in m + n and not form_x.group("exponent")) or m.startswith("-") != n.startswith("-"):
        return False
    if sorted((digits(x), digits(y)))[1] != 7 or min(digits(x), digits(y)) == 0:
        return False
    full = Decimal(m if digits(x) == 7 else n)
    unit = Decimal(1).scaleb(full.copy_abs().adjusted() - 6)
    return abs(Decimal(m) - Decimal(n)) == unit


def single_unit_apart_in_forms(x, y):
    """Whether two singles, one printed with an exponent and one without, are one unit of
    the seventh digit apart: the family's 2.976191E-02 and .0297619 here, whose seventh
    digit, a zero, went with the form PRINT chose for six digits."""
    form_x, form_y = NUMBER_FORM.fullmatch(x), NUMBER_FORM.fullmatch(y)
    if not form_x or not form_y or bool(form_x.group("exponent")) == bool(form_y.group("exponent")):
        return False
    if "D" in x + y or x.startswith("-") != y.startswith("-") or max(digits(x), digits(y)) != 7:
        return False
    u, v = Decimal(x), Decimal(y)
    full = u if digits(x) == 7 else v
    return u != 0 and v != 0 and abs(u - v) == Decimal(1).scaleb(full.copy_abs().adjusted() - 6)


def as_single(value):
    """The single nearest `value` (itself where it is beyond a single's range)."""
    try:
        return struct.unpack("<f", struct.pack("<f", value))[0]
    except OverflowError:
        return value


def single_bits(value):
    """The bits of the single nearest `value`, or None where `value` is no single: a single
    kept in a double prints its own value to sixteen digits, and none lies past a single's
    range."""
    try:
        bits = struct.unpack("<i", struct.pack("<f", value))[0]
    except OverflowError:
        return None
    single = struct.unpack("<f", struct.pack("<i", bits))[0]
    return bits if float("%.16g" % single) == value else None


# A single constant of a program: digits with a fraction or an exponent, no type mark after
# but "!".
SINGLE_CONSTANT = re.compile(r"(?<![\w.$%!#])(?:\d+\.\d*|\.\d+|\d+(?=E))(?:E[-+]?\d+)?!?(?![\w.#%$])")
