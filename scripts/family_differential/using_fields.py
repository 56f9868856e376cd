"""PRINT USING's exponent fields and zeros, where python3-pcbasic slips."""
import functools
import itertools
import math
import re
import struct

from .doubles import DOUBLE_FUNCTION_CALL, RANDOM_OPEN
from .printed_numbers import NUMBER, as_single, digits, near_numbers
from .screen_lines import number_pairs, reached_column_80, row_cut_by_print, rows_of_lines, same_but


def using_exponent_rounded_up(program, pc, kv):
    """An exponent field of PRINT USING gives a value that rounds up to the next power of
    ten the next exponent (.9999999 in "##.##^^^^" prints 1.00E+00); python3-pcbasic keeps
    the exponent of the value before it was rounded, ten times too small (1.00E-01), and so
    does the number its text reads back as (1 there, 10 here)."""
    if not rounds_up_in_a_field(program):
        return pc, kv
    # The field's text read back as a number (INPUT # of A) is that number on each side,
    # where a result shows the text or the program writes a constant that rounds up so.
    values = {(float(x.replace("D", "E")), float(y.replace("D", "E"))) for x, y in number_pairs(pc, kv)
              if exponent_one_up(x, y, 0, 0)} | constants_rounded_up(program)

    # VAL's double shows its field with a double's letter (1.00D+01 of VAL(STR$(9.999999))).
    valued = "VAL(" in program

    def up_or_read_back(x, y, u, v):
        return (exponent_one_up(x, y, u, v) or ((u, v) in values and "E" not in x + y)
                or (valued and "E" in x and exponent_one_up(x, y.replace("D", "E"), u, v)))
    return same_but(pc, kv, lambda a, b: near_numbers(a, b, up_or_read_back))


# PRINT # USING of a constant, or of a product or quotient of two, as the format's first item.
CONSTANT_TO_A_FILE = re.compile(r'PRINT\s*#\d+\s*,\s*USING\s*"([^"]*)"\s*;\s*(-?(?:\d+\.?\d*|\.\d+))'
                                r'(?:\s*([*/])\s*(\d+\.?\d*|\.\d+))?\s*(?=[;:\r\n]|$)')
# An exponent field: its sign, its digits' places and a sign after it.
EXPONENT_FIELD = re.compile(r"([-+]?)([#.,]*#[#.,]*)\^\^\^\^(-?)")


def constants_rounded_up(program):
    """The pairs, python3-pcbasic's and Kivo's, of the numbers read back from the text of a
    constant the program writes to a file in an exponent field that rounds it up to a
    power of ten (9.999999/10 in "+#.##^^^^": .1 there, 1 here), where it reads numbers
    back by INPUT #."""
    if not re.search(r"\bINPUT\s*#", program):
        return set()
    pairs = set()
    for form, a, operator, b in CONSTANT_TO_A_FILE.findall(program):
        field = EXPONENT_FIELD.search(form)
        if field is None:
            continue
        # Without a sign's place, the field's first digit's place holds the sign.
        places = field.group(2).count("#") - (0 if field.group(1) or field.group(3) else 1)
        value = as_single(float(a))
        if operator:
            other = as_single(float(b))
            value = as_single(value * other if operator == "*" else value / other if other else 0)
        if places <= 0 or value == 0:
            continue
        shown = float("%.*e" % (places - 1, value))
        exponent = math.floor(math.log10(abs(shown)))
        if exponent > math.floor(math.log10(abs(value))):
            pairs.add((math.copysign(float("1e%d" % (exponent - 1)), value), shown))
    return pairs


# A power of ten written as 1D+20, times or over a power of ten written as 0.1#, .01 or 100.
POWER_TIMES_POWER = re.compile(r"(?<![\w.])(1[ED]\+?\d+)\s*([*/])\s*(0?\.0*1#?|10*#?)(?![\w.])")


def rounded_up_to_a_power(program, pc, kv):
    """A value just below a power of ten whose digits round up to it prints that power
    (1D+20-32767/7 is 1D+20); python3-pcbasic keeps the exponent of the value before it was
    rounded, as in an exponent field (1D+19). Taken where Kivo's number is a power of ten
    that the program writes as a constant (1D+20, 1E+10), or multiplies or divides such a
    constant by a power of ten to (1D+20*0.1#), and python3-pcbasic's its tenth. The family's
    56 bits may so round up where IEEE's 53 do not: 1000000--2.5D-10/-4 is 100000 there and
    999999.9999999999 here; taken where Kivo's number lies below such a power, of a whole
    constant too (1000000), within its sixteenth digit, or is that power where the program
    writes a double below a unit (-2.5D-10/10+1000000 is 1000000 in IEEE's 53 bits)."""
    code = code_of(program)
    powers = {float(c.replace("D", "E")) for c in re.findall(r"(?<![\w.])1[ED]\+?\d+", code)}
    wholes = {float(c) for c in re.findall(r"(?<![\w.])(10+)#?(?![\w.])", code)}
    for power, operator, factor in POWER_TIMES_POWER.findall(code):
        steps = len(factor.rstrip("#").split(".")[-1]) if "." in factor else -(len(factor.rstrip("#")) - 1)
        exponent = int(re.split("[ED]", power)[1]) + (-steps if operator == "*" else steps)
        powers.add(float("1E%d" % exponent))
    if not powers and not wholes:
        return pc, kv
    # A double constant below a unit, which the power's 53 bits may not hold beside it.
    tiny = re.search(r"(?<![\w.])[\d.]+D-\d+", code) is not None

    def tenth(x, y, u, v):
        m = re.fullmatch(r"(-?1)([ED])([-+]\d+)", x)
        return m is not None and abs(v) in powers and y == "%s%s%+03d" % (m.group(1), m.group(2), int(m.group(3)) + 1)

    def tenth_of_a_whole(x, y, u, v):
        power = abs(u) * 10
        return (re.fullmatch(r"-?10*", x) is not None and power in powers | wholes and (u < 0) == (v < 0)
                and (0 < power - abs(v) <= power * 1e-15 or (tiny and power == abs(v))))
    return same_but(pc, kv, lambda a, b: near_numbers(a, b, lambda *pair: tenth(*pair) or tenth_of_a_whole(*pair)))


# A PRINT USING format without a point and an item that multiplies or divides two
# constants.
USING_PRODUCT = re.compile(r'USING\s*"[^".]*"\s*;[^:]*?(?<![\w.])((?:\d+\.?\d*|\.\d+))\s*([*/])\s*((?:\d+\.?\d*|\.\d+))(?![\w.])')


def cut_below_one(program, pc, kv):
    """A field without decimals cuts a value below 1 whose first digit falls just past its
    place to 0, on both sides; a product of constants that the family's single reckons one
    place off comes to 1 there (.1*9.999999 is 1 there, .9999999 here: "    1" against
    "    0" in "#,###"). Taken where the program prints such a product in such a field and
    the single after Kivo's below 1 is 1."""
    below_one = False
    for a, op, b in USING_PRODUCT.findall(program):
        x, y = as_single(float(a)), as_single(float(b))
        if op == "/" and y == 0:
            continue
        value = as_single(x * y if op == "*" else x / y)
        if 0 < value < 1:
            bits = struct.unpack("<i", struct.pack("<f", value))[0]
            below_one = below_one or struct.unpack("<f", struct.pack("<i", bits + 1))[0] == 1.0
    if not below_one:
        return pc, kv
    return same_but(pc, kv, lambda a, b: near_numbers(a, b, lambda x, y, u, v: x == "1" and y == "0"))


def code_of(program):
    """The program without its texts in quotes."""
    return re.sub(r'"[^"\r\n]*"?', '""', program)


def rounds_up_in_a_field(program):
    """Whether the program has an exponent field. The value a field shows is printed
    nowhere else, so what is taken is held by the form alone: a mantissa of 1 and zeros on
    both sides, Kivo's exponent one above python3-pcbasic's."""
    return "^^^^" in program


ROUNDED_TO_ONE = re.compile(r"([-+]?(?:1\.0*|\.10*))([ED])([-+]\d+)")


def exponent_one_up(x, y, u, v):
    """python3-pcbasic's 1 of an exponent field, with the exponent one below Kivo's."""
    m = ROUNDED_TO_ONE.fullmatch(x)
    return m is not None and y == "%s%s%+03d" % (m.group(1), m.group(2), int(m.group(3)) + 1)


def zero_in_exponent_field(program, pc, kv):
    """python3-pcbasic prints a single's zero in an exponent field without its digit
    (" E+00" of "#^^^^", " +E+00" of "+#^^^^"), where it prints a double's as 0D+00 and
    every other value with its digits: its own slip. Kivo prints 0E+00, or 0D+00 of VAL."""
    if "^^^^" not in program:
        return pc, kv
    # VAL's zero is a double here (VAL gives a double).
    zero = r"[-+]?0[ED]\+00" if "VAL(" in program else r"[-+]?0E\+00"

    digitless = re.compile(r"(?<![\d.])[-+]?E\+00")

    def without_digit(blank):
        def written(number):
            text = number.group(0)
            return blank + text[:-5] + "E+00" if re.fullmatch(zero, text) else text
        return written

    # Kivo's line is written as python3-pcbasic writes such a zero where that line of
    # python3-pcbasic's shows as many of them, so that the rules after this one see the
    # rest of the line; read back, a zero that begins the line has lost its blank.
    def as_pcbasic(a, b):
        spaced, bare = NUMBER.sub(without_digit(" "), b), NUMBER.sub(without_digit(""), b)
        if bare != b and bare == a:
            return bare
        return spaced if spaced != b and len(digitless.findall(a)) >= len(digitless.findall(spaced)) else b

    def lines(ours, theirs):
        return [as_pcbasic(a, b) for a, b in zip(ours, theirs)] + theirs[len(ours):]
    files = {name: "\n".join(lines(pc[1].get(name, b"").decode("latin-1").split("\n"),
                                   data.decode("latin-1").split("\n"))).encode("latin-1")
             for name, data in kv[1].items()}
    return pc, (lines(pc[0], kv[0]), files)


def signed_zero(program, pc, kv):
    """python3-pcbasic's PRINT USING shows a negated zero with its minus ("-0.0" of -N%
    with N% zero, though a whole number has no minus zero); N88-BASIC's and Kivo's zero has
    no sign, or "+" in a field that shows a sign ("+#.##^^^^" of -A with A zero is +0.00E+00
    here, -0.00E+00 there), an asterisk in a "**" field. Only a field of zeros alone may differ
    so, where the program uses PRINT USING;
    where the minus left the field too narrow, python3-pcbasic's "%" goes with it ("%-0D+00"
    of "#^^^^", 0D+00 here). Such a field read back from a file and cut keeps the minus in
    the piece ("  -" of LEFT$(S$,3) there, "  +" here), and ASC of such a text read back
    whole, the minus first, is 45 there, the code of what begins Kivo's text here (43 of
    "+")."""
    if "USING" not in program:
        return pc, kv
    zero = r"(?:0+\.?0*|\.0+)(?:[ED][-+]\d\d)?(?![\d.])"
    if DIGITLESS_FIELD.search(program):
        # "-E+00" of a zero in "#^^^^", maybe with the next field's digits right after it.
        zero = r"(?:%s|[ED]\+00)" % zero
    minus, overflowed = re.compile(r"(?<![\d.])-(?=%s)" % zero), re.compile(r"%%-(?=%s)" % zero)
    # A field with a "+" shows the sign of every number, a zero's as "+"; a "**" field fills
    # the sign's place with its asterisks ("**-0" there, "***0" here).
    plus = re.search(r'USING\s*"[^"]*\+', program) is not None
    asterisks = re.search(r'USING\s*"[^"]*\*\*', program) is not None
    after_asterisk = re.compile(r"(?<=\*)-(?=%s)" % zero)
    # A zero's minus in its place, maybe right after an exponent.
    in_place = re.compile(r"(?:(?<![\d.])|(?<=[ED][-+]\d\d))-(?=%s)" % zero)
    # Pieces of such a field read back, from the files as python3-pcbasic wrote them.
    cut = signed_pieces(program, pc, in_place)
    whole = signed_texts_read_back(program, pc, in_place)
    pc, kv = same_but(pc, kv, lambda a, b: minus.sub(" ", a) == b or overflowed.sub("", a) == b
                      or (plus and minus.sub("+", a) == b) or (asterisks and after_asterisk.sub("*", a) == b))
    # A line that differs otherwise too (a double's letter after it, which VAL's entry
    # takes) has each such minus written as the sign Kivo's line shows in its place; a field
    # may touch the exponent before it ("7.50E+01-0.00E+00").
    # A field with a minus after it ("##.##-") shows it after the zero ("0.00-").
    trailing = re.compile(r"(?<![\d.])(?:0+\.?0*|\.0+)(-)" if re.search(r'USING\s*"[^"]*[#.]-', program) else r"(?!)")
    signs = " " + ("+" if plus else "") + ("*" if asterisks else "")
    # A whole field's zero that the next item's digits touch (PRINT USING "+###";-A; then
    # WRITE SQR(2): "  -01.414213"): the field's width tells where the zero ends.
    touched = {len(f) for f in TOUCHED_FIELD.findall(program)}
    # A zero of a field with decimals that the next field's digits touch ("-0.00123.46" of
    # "###.##" twice): the field's decimals tell where the zero ends.
    decimals = sorted({len(d) for d in re.findall(r'USING\s*"[^"]*?#\.(#+)', program)})
    touched_zero = re.compile(r"(?<![\d.])-(?=0*\.(?:%s)\d)" % "|".join("0{%d}" % d for d in decimals)) \
        if decimals else re.compile(r"(?!)")

    # ASC of such a text read back that begins with the minus: 45 there, the code of what
    # begins Kivo's text here ("+" in a "+" field, "*" in a "**" field, the zero where INPUT
    # left out the blank).
    coded = "ASC(" in program and any(at == 0 for _, at in whole)
    codes = {str(ord(c)) for c in "0" + signs.strip(" ")}

    def unsigned(a, b):
        # A zero's minus that ended the line, read back, where Kivo's blank was cut off, maybe
        # then written again in quotes ("0.00-" there, "0.00" here).
        if len(a) == len(b) + 1 and any(a[m.end(1):].rstrip("\r") in ("", '"')
                                        and a[:m.start(1)] + a[m.end(1):] == b for m in trailing.finditer(a)):
            return b
        # Such a zero read back whole: Kivo's blank went with the blanks INPUT leaves out.
        read_back_at = [m.start() + at for text, at in whole
                        for m in re.finditer(r"(?=%s(?![\d.]))" % re.escape(text), a)]
        if read_back_at and "".join(c for k, c in enumerate(a) if k not in read_back_at) == b:
            return b
        if len(a) != len(b):
            return a
        places = [m.start() for m in in_place.finditer(a)] + [m.start(1) for m in trailing.finditer(a)]
        places += [m.start() + at for piece, at in cut for m in re.finditer("(?=%s)" % re.escape(piece), a)]
        places += read_back_at
        places += [m.end() - 2 for w in touched for m in re.finditer(r"(?<! ) {%d}-0(?=\d)" % (w - 2), a)]
        places += [m.start() for m in touched_zero.finditer(a)]
        for k in places:
            if b[k] in signs:
                a = a[:k] + b[k] + a[k + 1:]
        for m in MINUS_CODE.finditer(a) if coded else ():
            if b[m.start():m.end()] in codes:
                a = a[:m.start()] + b[m.start():m.end()] + a[m.end():]
        return a
    return in_lines(pc, kv, unsigned)


# The code of a minus printed as a number (ASC("-0")).
MINUS_CODE = re.compile(r"(?<![\d.])45(?![\d.])")


# PRINT USING of a whole field ("+###", "###", "#,###", whose comma is a digit's place too)
# whose statement ends with ";": what is printed next begins right after its last item.
TOUCHED_FIELD = re.compile(r'USING\s*"(\+?#[#,]+)"\s*;[^:\r\n]*;\s*(?=:|\r?$)', re.MULTILINE)
# A PRINT USING field with no place for a digit: a "#" that no "#", ",", point, "*", yen
# sign or "+" comes before, then "^^^^", and no sign after it.
DIGITLESS_FIELD = re.compile(r'(?<![#,.*\\+])#\^\^\^\^(?![-+])')
# python3-pcbasic's text of such a field: "%", the sign, a point and the value's digits.
PCBASIC_DIGITLESS = re.compile(r"%(-?)\.\d+([ED][-+]\d\d)")
# python3-pcbasic's double zero in such a field, with a digit, and negated ("%-0D+00"), maybe
# right after another field's exponent ("%.2E+010D+00").
PCBASIC_DOUBLE_ZERO = re.compile(r"(%-)?(?:(?<=[ED][-+]\d\d)|(?<![\d.]))0(D\+00)")
# A value negated in such a field, the first item or a later one.
NEGATED_IN_FIELD = re.compile(r'USING "#\^\^\^\^";(?:[^:"\r\n]*[;,])?\s*-')
# An exponent that no digit or point comes before: such a field's text as GW-BASIC prints it.
DIGITLESS_EXPONENT = re.compile(r"(?<![\d.])([ED])(?=[-+]\d\d)")


# A cut of a text variable by constants: LEFT$(S$,3), RIGHT$(S$,2), MID$(S$,2,3).
CUT_CALL = re.compile(r"\b(LEFT|RIGHT|MID)\$\([A-Z]\$\s*,\s*(\d+)\s*(?:,\s*(\d+)\s*)?\)")


def signed_texts_read_back(program, pc, signed):
    """Where the program reads a file back by INPUT # into a text, each line of
    python3-pcbasic's files that holds a zero's minus (`signed`), as INPUT reads a line of
    one item, its blanks at either end left out, with the minus's place in it: "  -0" is
    read as "-0", which may then be printed anywhere, right after a digit too ("2-0" there,
    "2+0" here)."""
    if not re.search(r"(?<!LINE )INPUT\s*#\d+\s*,\s*[A-Z]\w*\$", program):
        return set()
    texts = set()
    for data in pc[1].values():
        for line in data.decode("latin-1").replace("\r", "").split("\n"):
            lead = len(line) - len(line.lstrip(" "))
            texts |= {(line.strip(" "), m.start() - lead) for m in signed.finditer(line)}
    return texts


def signed_pieces(program, pc, signed):
    """Where the program reads a file back and cuts a text by constants, each piece such a
    cut makes of a line of python3-pcbasic's files that holds a zero's minus (`signed`),
    with the minus's place in it: LEFT$(S$,3) of "  -0" is "  -" there, "  +" here."""
    if "INPUT #" not in program:
        return set()
    pieces = set()
    for data in pc[1].values():
        for line in data.decode("latin-1").replace("\r", "").split("\n"):
            for m in signed.finditer(line):
                for kind, first, count in CUT_CALL.findall(program):
                    start, end = cut_span(kind, int(first), int(count) if count else None, len(line))
                    if start <= m.start() < end:
                        pieces.add((line[start:end], m.start() - start))
    return pieces


def cut_span(kind, first, count, length):
    """Where LEFT$, RIGHT$ or MID$ with the constants `first` and `count` (None where not
    given) cuts a text of `length` characters: its start and end."""
    if kind == "LEFT":
        return 0, min(first, length)
    if kind == "RIGHT":
        return max(length - first, 0), length
    if first < 1:
        return 0, 0  # MID$(S$,0) is an error: no piece
    start = min(first - 1, length)
    return start, length if count is None else min(start + count, length)


def in_lines(pc, kv, rewrite):
    """python3-pcbasic's results with each line of the screen and of a file that Kivo
    wrote too rewritten as `rewrite(pc_line, kivo_line)` gives it."""
    def lines(ours, theirs):
        return [rewrite(a, b) for a, b in zip(ours, theirs)] + ours[len(theirs):]
    files = dict(pc[1])
    for name, data in pc[1].items():
        if name in kv[1]:
            files[name] = "\n".join(lines(data.decode("latin-1").split("\n"),
                                          kv[1][name].decode("latin-1").split("\n"))).encode("latin-1")
    return (lines(pc[0], kv[0]), files), kv


def exponent_field_without_a_digit(program, pc, kv):
    """A "#^^^^" field has no place for a digit: GW-BASIC prints the sign's place and the
    exponent of the value's first digit (" E+01" of 1, "-E+01" of -1), and so does Kivo;
    python3-pcbasic prints "%" and the value's digits after a point ("%.1E+01",
    "%-.1E+01"), and a double's zero with its digit (0D+00; %-0D+00 negated, where N88-BASIC's
    zero has no sign). Where the program writes such a field, python3-pcbasic's text is written
    as GW-BASIC's, its sign, letter and exponent kept, in a line where Kivo's shows at least
    as many exponents without a digit. Where the program reads a file back as texts (INPUT
    #), such a text has lost its blank, and is so written where Kivo's line is then equal."""
    if not DIGITLESS_FIELD.search(program):
        return pc, kv
    read_back = "INPUT #" in program
    negated = NEGATED_IN_FIELD.search(program) is not None
    # Such a text read back may be cut too; MID$ past GW-BASIC's shorter text gives nothing
    # where it gives the end of python3-pcbasic's.
    texts = digitless_texts(pc) if read_back else {}
    pieces = cut_pieces(program, texts)
    if "MID$(" in program:
        pieces |= {(theirs[i:j], "") for theirs, ours in texts.items() for i in range(len(ours.lstrip(" ")), len(theirs))
                   for j in range(i + 1, len(theirs) + 1)}

    measured = length_measured(program, texts)

    def cut_alike(x, y):
        """`x` and `y` alike, lengths of such a text (`length_measured`), or with a whole cut
        of such a text in the same place: between the item's ends, quotes and commas
        (WRITE's "377","+21" and "377","")."""
        if alike(x, y) or measured(x, y):
            return True
        for p, q in pieces:
            for m in re.finditer(re.escape(p), x):
                before, after = x[:m.start()], x[m.end():]
                if before + q + after == y and before[-1:] in ('', '"', ',') and after[:1] in ('', '"', ','):
                    return True
        return False

    def zero(blank):
        return lambda m: m.group(0) if m.group(1) and not negated else blank + m.group(2)

    def as_gw(a, b):
        def gw(blank):
            return lambda m: (m.group(1) or blank) + m.group(2)
        a_zero, zero_columns = substituted(PCBASIC_DOUBLE_ZERO, zero(" "), a, list(range(len(a))))
        # Read back, the zero's text has lost its blank too.
        bare_zero, bare_zero_columns = substituted(PCBASIC_DOUBLE_ZERO, zero(""), a, list(range(len(a))))
        bare, bare_columns = substituted(PCBASIC_DIGITLESS, gw(""), bare_zero, bare_zero_columns)
        # Its numbers are left to the entries after (a single read back beside it), and so
        # is what a line shows after "K=" (the entry of DEF's types).
        if read_back and bare != a and (bare == b or alike(bare, b) or NUMBER.sub("0", bare) == NUMBER.sub("0", b)
                                        or before_k(bare) == before_k(b) is not None):
            return bare
        # Or read back beside texts the field printed on the same row, which keep theirs.
        if read_back and any(mixed == b for mixed in blank_lost_in_some(a)):
            return b
        # Read back and cut, in print zones that the narrower text left where they were.
        if read_back and bare != a and in_print_zones(bare, bare_columns, b, cut_alike):
            return b
        written, columns = substituted(PCBASIC_DIGITLESS, gw(" "), a_zero, zero_columns)
        if len(DIGITLESS_EXPONENT.findall(b)) < len(DIGITLESS_EXPONENT.findall(written)):
            return a
        if written != a and in_print_zones(written, columns, b):
            return placed(written, b)
        return rezoned(written, columns, b) if written != a else written
    (screen, files), kv = in_lines(pc, kv, as_gw)
    screen = wrapped_lines_rewritten(pc[0], screen, kv[0], as_gw)
    screen = comma_rows_rewritten(pc[0], screen, kv[0], as_gw)
    return (rows_joined_where_they_fit(pc[0], screen, kv[0], as_gw), files), kv


def blank_lost_in_some(line):
    """`line` with each of python3-pcbasic's texts of such fields written as GW-BASIC's, with
    or without its blank, in every mix of the two: a row may show texts the field printed and
    such a text read back as a text, which has lost its blank. Past eight texts, the rest stay
    as they are."""
    found = list(PCBASIC_DIGITLESS.finditer(line))[:8]
    for mix in itertools.product(("", " "), repeat=len(found)):
        out, at = "", 0
        for m, blank in zip(found, mix):
            out += line[at:m.start()] + (m.group(1) or blank) + m.group(2)
            at = m.end()
        yield out + line[at:]


def before_k(line):
    """`line` up to its last "K=", or None where it shows none."""
    return line[:line.rindex("K=") + 2] if "K=" in line else None


def item_begins(line, column):
    """Whether an item of `line` begins at `column`: no blank there, a blank before."""
    return line[column:column + 1] not in ("", " ") and line[column - 1:column] == " "


def rezoned(written, columns, kivo):
    """`written`, a line that a rewrite made narrower, with each comma's blanks after the
    narrower text reckoned again: a run of blanks before an item that began a print zone
    (its column in python3-pcbasic's line a multiple of 14) now reaches the next zone after
    the text before it, where that text no longer ends on a zone's start; the entries after
    compare the items (K's row). After a ";" an item may begin such a column by chance, and a
    number's blank cut off at a row's end may have moved the zone: of the blanks as they
    are, and the zone's, those are taken after which Kivo's line `kivo` has the item."""
    out, at = "", 0
    for m in re.finditer(r"(?<=\S)( +)(?=\S)", written):
        start, end = m.span(1)
        column = columns[end] if end < len(columns) else None
        # A rewritten text that begins with its sign's blank (" E+01" of "%.4E+01") stood
        # where the blanks before it end; its blanks move only to where Kivo's line has it.
        first_new = next((k for k in range(start + 1, end) if columns[k] is None), None)
        sign_rewritten = column is None and first_new is not None and columns[first_new - 1] is not None
        if sign_rewritten:
            end, column = first_new, columns[first_new - 1] + 1
        # A number's sign place, a blank, begins its zone.
        sign = 1 if re.match(r"[\d.]", written[end]) and column is not None and column % 14 == 1 else 0
        out += written[at:start]
        zone = column - sign if column is not None else None
        item = re.match(r" ?\S+", written[end:]).group(0)
        kept = written[start:end]
        if zone is not None and zone % 14 == 0 and zone < 70 and len(out) < zone:
            # The comma's zone after the text before it, or after a number's blank, which a
            # row's end cuts off (" 0 " ended at a zone's start).
            # As many commas as there (more than one where an empty text stood between).
            zoned = [" " * ((cursor // 14 + commas) * 14 + sign - len(out))
                     for cursor, commas in commas_crossed(out, columns[start], zone) if commas > 0 and cursor % 14]
            # Where Kivo's line has the item, or the item with other digits (a last place,
            # which the entries after compare), or else another (K= 0 of K=-1.5) begins.
            at_kivo = ([blanks for blanks in [kept] + zoned if kivo[len(out) + len(blanks):].startswith(item)]
                       or [blanks for blanks in [kept] + zoned
                           if digits_as_zeros(kivo[len(out) + len(blanks):][:len(item)]) == digits_as_zeros(item)]
                       or [blanks for blanks in [kept] + zoned if item_begins(kivo, len(out) + len(blanks))]
                       # Where Kivo's line ends before, nothing tells a zone from chance.
                       or ([kept] if not kivo[len(out):].strip() else []))
            out += at_kivo[0] if at_kivo else zoned[0] if zoned and len(out) % 14 and not sign_rewritten else kept
        else:
            out += kept
        at = end
    return out + written[at:]


def digits_as_zeros(text):
    """`text` with each digit a 0: its form."""
    return re.sub(r"\d", "0", text)


def commas_crossed(out, column, zone):
    """For a run of blanks after `out` that began at python3-pcbasic's `column` and ends at
    the print zone `zone`: Kivo's cursor after `out`, and how many commas took the cursor
    there to that zone, a comma going to the zone after the cursor's, after the text alone
    or after a blank of its own (a number's), the run's first."""
    if column is None:
        return []
    return [(len(out) + blank, (zone - ((column + blank) // 14 + 1) * 14) // 14 + 1) for blank in (0, 1)]


def comma_rows_rewritten(original, written, kivo, rewrite):
    """`written` with each run of rows that commas split (from column 56 on, a comma goes to
    the next row) rewritten as Kivo's run where `rewrite` of python3-pcbasic's rows joined
    gives Kivo's rows joined: a narrower field moved the items after it to earlier print
    zones, so the commas that ended the rows came after other items, and the runs may hold
    other numbers of rows."""
    if len(original) != len(written):
        return written
    rows, k, j = [], 0, 0
    while k < len(written):
        run = rows_alike_joined(original, k, kivo, j, rewrite) if j < len(kivo) and written[k] != kivo[j] else None
        if run is None:
            rows.append(written[k])
            k, j = k + 1, j + 1
        else:
            ours, theirs, line = run
            # The last row takes the rest of the line, whose K may show a wider value.
            kivo_rows = kivo[j:j + theirs]
            rows += [line[at:at + len(row)] for row, at in zip(kivo_rows[:-1], row_starts(kivo_rows))]
            rows.append(line[row_starts(kivo_rows)[-1]:])
            k, j = k + ours, j + theirs
    return rows


def rows_alike_joined(original, k, kivo, j, rewrite):
    """How many rows from python3-pcbasic's row `k` and from Kivo's row `j` make, joined
    where PRINT may have cut them, lines that `rewrite` makes alike (but one row each, and
    but for the letters `alike` leaves to the entry of a double's letter), with the line
    `rewrite` gives, or None."""
    for ours in range(1, 5):
        line = joined_rows(original[k:k + ours]) if k + ours <= len(original) else None
        if line is None:
            return None
        for theirs in range(1 if ours > 1 else 2, 5):
            other = joined_rows(kivo[j:j + theirs]) if j + theirs <= len(kivo) else None
            if other is None:
                break
            written = rewrite(line, other)
            if alike(written, other) or alike_before_k(written, other):
                return ours, theirs, written
    return None


def alike_before_k(a, b):
    """Whether `a` and `b` show "K=" and are alike before their last, but for digits: what K
    shows and the digits before are left to the entries of DEF's types and of numbers."""
    return before_k(a) is not None and before_k(b) is not None and \
        digits_as_zeros(before_k(a)) == digits_as_zeros(before_k(b))


def row_starts(rows):
    """Where each of `rows` begins in the line `joined_rows` makes of them."""
    return [len(joined_rows(rows[:k + 1])) - len(row) for k, row in enumerate(rows)]


def joined_rows(rows):
    """`rows` as the one line they make where PRINT cut each (`row_cut_by_print`, each row
    from its own column 0), or None."""
    line = rows[0]
    for row, following in zip(rows, rows[1:]):
        pair = row_cut_by_print(row, following)
        if pair is None:
            return None
        line += pair[len(row):]
    return line


def wrapped_lines_rewritten(original, written, kivo, rewrite):
    """`written` with each line of python3-pcbasic's that runs past a row rewritten as a
    whole beside Kivo's line of the same place, where the rows alone could not be: a field
    cut at the row's end ("%.1E" and then "+01" in the next row)."""
    ours, theirs = rows_of_lines(original), rows_of_lines(kivo)
    if len(ours) != len(theirs):
        return written
    rows, at = [], 0
    for group, other in zip(ours, theirs):
        line = "".join(group)
        new = rewrite(line, "".join(other)) if len(group) > 1 else line
        if new == line:
            rows += written[at:at + len(group)]
        else:
            rows += [new[k:k + 80] for k in range(0, len(new), 80)] or [""]
        at += len(group)
    return rows + written[at:]


def text_items_taken_on(original, row, following, kivo_row, kivo_next):
    """Whether Kivo's two rows are `row`, a narrower rewrite of python3-pcbasic's row
    `original`, with the start of `following`, the row after it there: a part that did not
    fit after `original` and fits after `row`, then the rest of `following` in the next
    row, which did not fit after it ("...IV|A,B" and "IV" here, "...IV|" and "A,B     IV"
    there, of PRINT F$;"|";G$;H$)."""
    for cut in range(1, len(following)):
        if (len(row) + cut <= 80 < len(original) + cut and len(row) + len(following) > 80
                and kivo_row == (row + following[:cut]).rstrip(" ") and kivo_next == following[cut:]):
            return True
    return False


def rows_joined_where_they_fit(original, written, kivo, rewrite):
    """python3-pcbasic's rows as `written`, where a row that a rewrite made narrower is
    joined to the next one as Kivo's row shows them: an item that did not fit in the rest of
    python3-pcbasic's wider row began the next ("ERROR 3" ends a row of 79 and "IN 60"
    follows), and fits in the narrower row. Where python3-pcbasic's row was full, a line end
    after it left an empty row there, and what followed went on in the next; Kivo's narrower
    row takes it on, and cuts its own row at its own 80th column. A text that `rewrite` makes
    narrower, which did not fit after a row there and began the next, fits after it here.
    Kivo's rows are followed in order, past the empty row its cursor leaves after a row
    written to its 80th column."""
    rows, k, j = [], 0, 0
    while k < len(written):
        row = written[k]
        if j < len(kivo) and kivo[j] == "" and row != "" and j > 0 and reached_column_80(kivo[j - 1]):
            j += 1
        # A text or a field that `rewrite` makes narrower (PRINT of a field's text read back)
        # did not fit after the row there and began the next; here it fits after it, and
        # what follows it may go on in Kivo's next row.
        taken = rest_taken_on(original, written, kivo, k, j, rewrite)
        if taken:
            rows += kivo[j:j + taken]
            k, j = k + 2, j + taken
            continue
        if k + 1 < len(written) and k < len(original) and row != original[k] and j < len(kivo):
            following = written[k + 1]
            item = following.split(" ", 1)[0]
            pushed = len(original[k]) + 1 + len(item) > 80
            if pushed and item and kivo[j] == row + " " + following:
                rows.append(kivo[j])
                k, j = k + 2, j + 1
                continue
            # The item fits, and what follows it runs past Kivo's 80th column into its next row.
            if pushed and item and j + 1 < len(kivo) and len(kivo[j]) > len(row) \
                    and kivo[j].ljust(80) + kivo[j + 1] == row + " " + following:
                rows += kivo[j:j + 2]
                k, j = k + 2, j + 2
                continue
            # Items printed without a blank between (texts joined by ";"): those that did
            # not fit in the wider row began the next there; here the first of them fit.
            if j + 1 < len(kivo) and text_items_taken_on(original[k], row, following, kivo[j], kivo[j + 1]):
                rows += kivo[j:j + 2]
                k, j = k + 2, j + 2
                continue
            if len(original[k]) == 80 and len(row) < 80:
                # python3-pcbasic's full row: a line end after it left an empty row, and
                # what followed began the next; Kivo's narrower row took it on.
                if following == "" and kivo[j] == row and j + 1 < len(kivo) and kivo[j + 1] != "":
                    rows.append(row)
                    k, j = k + 2, j + 1
                    continue
                if j + 1 < len(kivo) and reached_column_80(kivo[j]) and kivo[j].startswith(row) \
                        and kivo[j].ljust(80) + kivo[j + 1] == row + following:
                    rows += kivo[j:j + 2]
                    k, j = k + 2, j + 2
                    continue
        rows.append(row)
        k, j = k + 1, j + 1
    return rows


def rest_taken_on(original, written, kivo, k, j, rewrite):
    """How many of Kivo's rows from `j` hold python3-pcbasic's row `k` as written and, after
    it, its next row as `rewrite` makes it, which did not fit after the row there: one, or
    two where the first reached its 80th column; else 0. A number's blank may end the row
    (after a field it does not)."""
    if k + 1 >= min(len(written), len(original)) or j >= len(kivo):
        return 0
    row = written[k]
    # The number's blank first, in the same order on every run.
    for ends in dict.fromkeys((row + " " if row[-1:].isdigit() else row, row)):
        if not kivo[j].startswith(ends) or len(ends) + len(original[k + 1]) <= 80:
            continue
        rest = kivo[j][len(ends):]
        if rewrite(original[k + 1], rest) == rest:
            return 1
        if j + 1 < len(kivo) and reached_column_80(kivo[j]):
            rest = (kivo[j].ljust(80) + kivo[j + 1])[len(ends):]
            if rewrite(original[k + 1], rest) == rest:
                return 2
    return 0


def alike(x, y):
    """Whether `x` and `y` are the same text but for the letter of a field without a digit,
    E on one side and D on the other: the entry of a double's letter says whether it may."""
    letters = {m.start() for m in DIGITLESS_EXPONENT.finditer(x)}
    return len(x) == len(y) and all(c == d or (k in letters and {c, d} == {"E", "D"})
                                    for k, (c, d) in enumerate(zip(x, y)))


def items(line):
    """The runs of characters other than blanks of `line`, each with its column."""
    return [(m.group(0), m.start()) for m in re.finditer(r"[^ ]+", line)]


def placed(written, b):
    """Kivo's line `b` with each of its items written as `written`'s item of the same
    place: a field's letter stays python3-pcbasic's for the entry of a double's letter."""
    line = b
    for (x, _), (_, column) in zip(items(written), items(b)):
        line = line[:column] + x + line[column + len(x):]
    return line


def substituted(pattern, rewrite, text, columns):
    """`text` with each match of `pattern` written as `rewrite(match)`, and for each
    character of the result the column of python3-pcbasic's line it stood in, where
    `columns` gives those of `text`'s (None for a character a rewrite wrote)."""
    out, out_columns, at = [], [], 0
    for m in pattern.finditer(text):
        shown = rewrite(m)
        out += [text[at:m.start()], shown]
        out_columns += columns[at:m.start()] + [None] * len(shown)
        at = m.end()
    return "".join(out) + text[at:], out_columns + columns[at:]


def in_print_zones(written, columns, b, same=None):
    """Whether Kivo's line `b` holds the items of python3-pcbasic's line as `written` (a
    field without a digit maybe with a double's letter), each after as many blanks as
    `written` has before it or, for an item that no rewrite touched, in a print zone as far
    from where python3-pcbasic's line has it (`columns`) as commas may take it from the
    narrower text before it (`in_zone`)."""
    ours, theirs = items(written), items(b)
    if len(ours) != len(theirs):
        return False

    def rewritten(x, column):
        return None in columns[column:column + len(x)]

    def in_zone(column_b, x, column, end_b):
        """Whether the item `x` stands at `column_b` of Kivo's line as far from where
        python3-pcbasic's line has it as a comma's zone moves: the text before the commas
        ends as much sooner as it is narrower here (`end_b` against python3-pcbasic's end),
        and each comma takes the cursor to the zone after it, so the item stands as many
        zones sooner as that many columns hold, or one more, where the text's end passed a
        zone's start (whatever blanks the text ends in and the item begins with)."""
        if rewritten(x, column):
            return False  # a rewritten text stands where it is written
        shift = columns[len(written[:column].rstrip(" "))] - end_b
        move = columns[column] - column_b
        return move % 14 == 0 and move // 14 in (shift // 14, -(-shift // 14))
    same = same or alike
    # Each item keeps the blanks before it, or stands where commas take it.
    ends, ends_b = ([0] + [at + len(item) for item, at in line] for line in (ours, theirs))
    return all(same(x, y) and (column_b - end_b == column - end or in_zone(column_b, x, column, end_b))
               for (x, column), (y, column_b), end, end_b in zip(ours, theirs, ends, ends_b))


def double_letter_without_a_digit(program, pc, kv):
    """A double in a "#^^^^" field shows its letter D and no digit: " D+00" of a function
    of a double (SQR(D#)) or of VAL, doubles in N88-BASIC, where the family's singles show
    " E+00" (the entries of those functions compare the digits, which such a field has
    none of). Where the program writes such a field and such a function, python3-pcbasic's
    E without a digit is written D where Kivo's line shows that D in the same column."""
    if not DIGITLESS_FIELD.search(program) or not (DOUBLE_FUNCTION_CALL.search(program) or "VAL(" in program):
        return pc, kv

    def as_double(a, b):
        def letter(m):
            return "D" if b[m.start():m.start() + 1] == "D" and DIGITLESS_EXPONENT.match(b, m.start()) else m.group(0)
        return DIGITLESS_EXPONENT.sub(letter, a)
    return in_lines(pc, kv, as_double)


def digitless_texts(pc):
    """python3-pcbasic's texts of fields without a digit that its results show, each with
    GW-BASIC's text of the same field."""
    return {m.group(0): (m.group(1) or " ") + m.group(2)
            for line in pc[0] + [data.decode("latin-1") for data in pc[1].values()]
            for m in PCBASIC_DIGITLESS.finditer(line)}


def text_forms(texts):
    """Each of python3-pcbasic's texts (`digitless_texts`) with each form GW-BASIC's may
    take, read back: with its blank before, or without it."""
    return {(theirs, gw) for theirs, ours in texts.items() for gw in (ours, ours.lstrip(" "))}


# LSET of the text read back joined to a constant or to itself, the whole statement.
JOIN_PART = re.compile(r'"[^"]*"|S\$')
JOINED_INTO_FIELD = re.compile(r'([LR])SET ([A-Z]\$)=((?:"[^"]*"|S\$)\+(?:"[^"]*"|S\$))(?=:|\r?$)', re.MULTILINE)


def field_lengths(program):
    """The lengths of the fields that the program's FIELD statements give."""
    return {int(n) for n in re.findall(r"(\d+) AS [A-Z]\$", program)}


def field_tails(program, name):
    """Where the end of a record of one length the program opens a file with falls inside
    the field `name` of a record of another: the places from the field's start."""
    lengths = {int(length) for _, _, length in RANDOM_OPEN.findall(program) if length}
    ends = {(m * a) % b for a in lengths for b in lengths if a != b for m in range(1, 5)}
    starts = set()
    for fields in re.findall(r"FIELD\s*#\d+\s*,([^:\r\n]*)", program):
        at = 0
        for width, field in re.findall(r"(\d+)\s*AS\s*([A-Z]\$)", fields):
            if field == name:
                starts.add(at)
            at += int(width)
    return {end - start for end in ends for start in starts}


# A PRINT USING format with a "!" field, which shows a text's first character.
FIRST_CHARACTER_FIELD = re.compile(r'USING\s*"[^"]*!')


def cut_pieces(program, texts):
    """The pairs of pieces that the program's cuts may make of such a text read back, the
    family's and GW-BASIC's (see `digitless_text_cut`); a "!" field's first character too."""
    pieces = set()
    for theirs, gw in text_forms(texts):
        if "RIGHT$(" in program:
            pieces |= {(theirs[-n:], gw[-n:]) for n in range(1, len(gw) + 1)}
        if "LEFT$(" in program or "LSET " in program:
            # A field holds as much of each as it is long, padded with blanks.
            pieces |= {(theirs[:n], gw.ljust(n)[:n]) for n in range(1, len(theirs) + 1)}
            if re.search(r"S\$\s*\+", program):
                # Or, where a text follows it (S$+T$), GW-BASIC's shorter one and what
                # follows: ANY_CHARACTER stands for each character of that.
                pieces |= {(theirs[:n], (gw + ANY_CHARACTER * n)[:n]) for n in range(len(gw) + 1, len(theirs) + 1)}
        for side, name, parts in JOINED_INTO_FIELD.findall(program):
            # The text read back joined to a constant or to itself, set into a field
            # of a length the program gives (LSET G$=S$+"X Y" in 10 places): the
            # family's longer text pushes the rest on, or out of the field. RSET sets
            # a shorter text to the right and, as LSET, keeps a longer one's start.
            there, here = ("".join(text if part == "S$" else part[1:-1] for part in JOIN_PART.findall(parts))
                           for text in (theirs, gw))
            pad = str.ljust if side == "L" else str.rjust
            set_in = {(pad(there, w)[:w], pad(here, w)[:w]) for w in field_lengths(program)}
            # A record of another length written after over the start of the one that
            # holds the field leaves the rest of it in the file.
            pieces |= set_in | {(x[k:], y[k:]) for x, y in set_in for k in field_tails(program, name)
                                if 0 < k < len(x)}
        if "RIGHT$(" in program and "LSET " in program:
            # An end set in a shorter field (LSET G$=RIGHT$(S$,5) in 2 places): its start,
            # of an end that may reach past GW-BASIC's shorter text.
            pieces |= {(theirs[-n:][:w], gw[-n:].ljust(w)[:w]) for n in range(1, len(theirs) + 1)
                       for w in range(1, n + 1)}
        if "MID$(" in program or ("LEFT$(" in program and "RIGHT$(" in program):
            # A piece from the same places of both (RIGHT$ of a LEFT$, MID$).
            padded = gw.ljust(len(theirs))
            pieces |= {(theirs[i:j], padded[i:j]) for i in range(len(theirs)) for j in range(i + 1, len(theirs) + 1)}
            if "RSET " in program:
                # Such a piece set to the right of a field (RSET H$=MID$(S$,4,4)).
                pieces |= {(theirs[i:j].rjust(w)[-w:], gw[i:j].rjust(w)[-w:]) for i in range(len(theirs))
                           for j in range(i + 1, len(theirs) + 1) for w in range(1, len(theirs) + 1)}
        if "ASC(" in program:
            pieces.add((str(ord(theirs[0])), str(ord(gw[0]))))
        if FIRST_CHARACTER_FIELD.search(program):
            pieces.add((theirs[:1], gw[:1]))
        if "LEN(" in program:
            pieces |= {(str(len(theirs) - k), str(len(gw) - k)) for k in range(len(gw))}
    return pieces


def length_measured(program, texts):
    """Whether two printed whole numbers are a length of such a text, or the code of its
    first character, maybe reckoned on with (LEN(S$)+ASC("z") is 130 there, 127 here;
    ASC(S$+"X")-255\\2 is -90 of "%" there, -58 of "E" here), on both sides: they differ by
    as much as the family's text is longer, where the program calls LEN, or as its first
    character's code is above GW-BASIC's, where it calls ASC."""
    pairs = text_forms(texts)
    apart = {len(theirs) - len(gw) for theirs, gw in pairs} if "LEN(" in program else set()
    apart |= {ord(theirs[0]) - ord(gw[0]) for theirs, gw in pairs} if "ASC(" in program else set()

    def whole(text):
        return re.fullmatch(r"-?\d+", text) is not None
    return lambda x, y, u=None, v=None: whole(x) and whole(y) and int(x) - int(y) in apart


def reckoned_call(name):
    """A call of the function `name` multiplied or divided (ASC(S$+"X")*1.23456789012345#,
    2/ASC(S$), LEN(S$)/7)."""
    return re.compile(r"[*/]\s*%s\(|%s\((?:[^()]|\([^()]*\))*\)\s*[*/]" % (name, name))


ASC_RECKONED, LEN_RECKONED = reckoned_call("ASC"), reckoned_call("LEN")


def code_reckoned(program, texts):
    """Whether two printed numbers are products or quotients of such a text's first
    character's code (ASC(S$+"X")*1.23456789012345# is 45.67901193456765 of "%", 37, there,
    85.18518441851805 of "E", 69, here), or of its length (LEN(S$)/7 is 1 of "%.2E+01" there,
    .7142857 of " E+01" here), where the program multiplies or divides ASC, or LEN, by
    something, or something by it: Kivo's number is the family's in the ratio of the two
    codes, or lengths, or its inverse, as far as the two print their type's digits."""
    pairs = text_forms(texts)
    codes = {(ord(theirs[0]), ord(gw[0])) for theirs, gw in pairs} if ASC_RECKONED.search(program) else set()
    codes |= {(len(theirs), len(gw)) for theirs, gw in pairs} if LEN_RECKONED.search(program) else set()
    ratios = {a / b for a, b in codes} | {b / a for a, b in codes}

    def precision(text, value):
        """The unit of the last digit of a single's seven, or a double's sixteen."""
        return 10.0 ** (math.floor(math.log10(abs(value))) - (6 if digits(text) <= 7 else 15)) if value else 0.0
    return lambda x, y, u, v: any(abs(v - u / ratio) <= precision(x, u) / ratio + precision(y, v) for ratio in ratios)


# LEFT$ and RIGHT$ of a text variable.
LEFT_CUT, RIGHT_CUT = re.compile(r"LEFT\$\([A-Z]\$\s*,"), re.compile(r"RIGHT\$\([A-Z]\$\s*,")


def uneven_pieces(program, texts):
    """The pairs of pieces that MID$, RIGHT$ and LEFT$ cut of such a text past the end of
    GW-BASIC's shorter one, which are shorter than the family's there (MID$(S$,4,3) of
    " E+07" is "07", of "%.1E+07" "E+0"; RIGHT$(S$,6) of " E+07" is " E+07"; LEFT$(S$,6) of
    "E+01" is "E+01", of "%.2E+01" "%.2E+0"), never the family's whole text (which the
    field's own entry takes), where the program cuts a text variable itself (not S$+S$)."""
    pieces = set()
    for theirs, gw in text_forms(texts):
        if re.search(r"MID\$\([A-Z]\$\s*,", program):
            pieces |= {(theirs[i:j], gw[i:j]) for i in range(1, len(theirs)) for j in range(i + 1, len(theirs) + 1)
                       if j > len(gw)}
        if RIGHT_CUT.search(program):
            pieces |= {(theirs[-n:], gw) for n in range(len(gw) + 1, len(theirs))}
        if LEFT_CUT.search(program):
            pieces |= {(theirs[:n], gw) for n in range(len(gw) + 1, len(theirs))}
    return pieces


def joined_of_pieces(a, b, pieces):
    """Whether `a` and `b` are the same but for pieces of `pieces`, `a`'s where `b` has the
    pair's other, each maybe of another length; after a piece of another length, a run of
    blanks may differ in length where both end at a print zone's start (a comma's), or at
    the column after it, a number's sign's blank being the zone's first."""
    @functools.lru_cache(maxsize=None)
    def rest(i, j, moved):
        if i == len(a) and j == len(b):
            return True
        if i < len(a) and j < len(b) and a[i] == b[j] and rest(i + 1, j + 1, moved):
            return True
        if moved and a[i:i + 1] == " " and b[j:j + 1] == " ":
            end_a, end_b = len(a) - len(a[i:].lstrip(" ")), len(b) - len(b[j:].lstrip(" "))
            # A number after the zone's start begins with its sign's blank there.
            if (end_a - end_b) % 14 == 0 and end_a % 14 in (0, 1) and rest(end_a, end_b, moved):
                return True
        return any(rest(i + len(x), j + len(y), moved or len(x) != len(y))
                   for x, y in pieces if a.startswith(x, i) and b.startswith(y, j))
    return rest(0, 0, False)


# A character of a piece that any character of the line may stand for.
ANY_CHARACTER = "\0"


def piece_at(line, piece, at):
    """Whether `piece` stands in `line` at `at`, ANY_CHARACTER matching any character."""
    return len(line) - at >= len(piece) and all(c == ANY_CHARACTER or c == line[at + k] for k, c in enumerate(piece))


def digitless_text_cut(program, pc, kv):
    """A "#^^^^" field's text read back as a text (INPUT #) carries GW-BASIC's form into
    what is made of it: RIGHT$(S$,5) of " E+05" is " E+05" where python3-pcbasic's
    "%.3E+05" gives "3E+05", LEFT$(S$,2) or a field of 2 that LSET fills is "E+" of "E+01"
    where it is "%." of "%.4E+01", RIGHT$(LEFT$(S$,3),2) or MID$(S$,2,2) is "+0" where it is
    ".2" of "%.2E+01", ASC of "-E+01" is 45 where that of "%-.2E+01" is 37, LEN of
    MID$(" E-04",4) is 2 where that of MID$("%.3E-04",4) is 4. Where the program writes
    such a field, reads a file back and calls RIGHT$, LEFT$ or LSET, ASC or LEN, a line is
    taken whose every difference lies in a piece of python3-pcbasic's line and Kivo's at the
    same place that are such an end of both texts (RIGHT$), such a start (LEFT$, LSET), both
    texts joined to a constant and set into a field of a length the program gives, the
    characters of the same places of both (MID$, or RIGHT$ of LEFT$), maybe set to a field's
    right by RSET, their first characters' codes (ASC) or the lengths of both from the same
    place (LEN), the texts as python3-pcbasic's line shows them; a length reckoned on
    (LEN(S$)+ASC("z") is 130 there, 127 here) may differ by as much as the two texts'
    lengths. Beside such a code or length, another number may differ by a rule of its own
    (a double's sixteenth digit): the code or length is then written as Kivo's and the rest
    left to that rule's entry."""
    if not DIGITLESS_FIELD.search(program) or "INPUT #" not in program:
        return pc, kv
    texts = digitless_texts(pc)
    pieces = cut_pieces(program, texts)
    uneven = uneven_pieces(program, texts)

    def made_of_pieces(a, b):
        if len(a) != len(b):
            return False
        return all(any(a.startswith(x, s) and piece_at(b, y, s)
                       for x, y in pieces for s in range(max(0, i - len(x) + 1), i + 1))
                   for i in range(len(a)) if a[i] != b[i])

    def read_back_again(a, b):
        """A piece that begins the line or a quoted item, read back once more, has lost
        its blank."""
        for x, y in pieces:
            for lead in ("", '"'):
                start, bare = lead + x, lead + y.lstrip(" ")
                if y.startswith(" ") and a.startswith(start) and b.startswith(bare) and \
                        made_of_pieces(a[len(start):], b[len(bare):]):
                    return True
        return made_of_pieces(a, b)
    measured, coded = length_measured(program, texts), code_reckoned(program, texts)
    # Beside an uneven piece, a start or an end of both texts (LEFT$(S$,2), "%." and " E").
    cuts = {pair for theirs, gw in text_forms(texts) for n in range(1, len(theirs))
            for pair in ([(theirs[:n], gw[:n])] if LEFT_CUT.search(program) else [])
            + ([(theirs[-n:], gw[-n:])] if RIGHT_CUT.search(program) else [])}

    def measured_or_coded(x, y, u, v):
        return measured(x, y) or coded(x, y, u, v)

    def measured_as_kivo(a, b):
        """`a` with each number that is such a length or code of Kivo's in its place written
        as Kivo's, for the entries after to take what else the line shows (a double's
        sixteenth digit). Only where both are as wide: a number of another width moves the
        print zones after it, which the field's own entry follows."""
        between = NUMBER.split(a)
        if between != NUMBER.split(b):
            return a
        numbers = [y if x != y and measured_or_coded(x, y, float(x.replace("D", "E")), float(y.replace("D", "E")))
                   else x for x, y in zip(NUMBER.findall(a), NUMBER.findall(b))]
        return "".join(text + number for text, number in zip(between, numbers + [""]))

    # A line may show the whole text beside a piece of it ("0%.3D+00" then "%" of LEFT$ in a
    # field of one place): the whole text, which the field's own entry takes alone, is
    # written as Kivo's in each of its places, and the pieces must then make the rest.
    wholes = text_forms(texts)

    def whole_beside_pieces(a, b):
        for theirs, gw in wholes:
            rest = a.replace(theirs, gw)
            if theirs in a and rest != b and made_of_pieces(rest, b):
                return True
        # Or beside an uneven piece that shows characters of both texts ("%.4E+01" then
        # ".4E+" of MID$(S$,2,4) there, "E+01" then "+01" here), after which a comma's zone
        # may move.
        shown = {(x, y) for x, y in uneven if y}
        apart = a
        for theirs, _ in wholes:
            apart = apart.replace(theirs, "\n")
        return any(x in apart for x, _ in shown) and joined_of_pieces(a, b, shown | wholes)

    def cut_or_measured(a, b):
        return (read_back_again(a, b) or near_numbers(a, b, measured_or_coded)
                or (uneven and joined_of_pieces(a, b, uneven))
                or (uneven and cuts and joined_of_pieces(a, b, uneven | cuts))
                or whole_beside_pieces(a, b))

    def row_ends_in_piece(a, b):
        """A screen's row shows no blanks at its end: it may end in a piece, after the same
        character on both sides, whose blanks at its end are gone on one side (MID$(S$,5)
        set in a field by LSET), or in pieces that are blanks here, whose row shows only
        what comes before them (RSET H$=MID$(S$,6), " 02" there, "   " here)."""
        # A piece set right shows the family's text after blanks (" 02"), and blanks alone
        # where GW-BASIC's shorter text has nothing there.
        if any(x[:1] == " " and a.endswith(x) for x, _ in pieces) and made_of_pieces(a, b.ljust(len(a))):
            return True
        for x, y in pieces:
            if x in texts:
                continue  # a whole text: the field's own entry takes it
            for end_a, end_b in ((x, y.rstrip(" ")), (x.rstrip(" "), y)):
                if (end_a, end_b) == (x, y) or not end_a or not end_b or not (a.endswith(end_a) and b.endswith(end_b)):
                    continue
                body_a, body_b = a[:-len(end_a)], b[:-len(end_b)]
                # The piece stands apart: what comes before it is the same on both sides.
                if body_a[-1:] == body_b[-1:] and made_of_pieces(body_a, body_b):
                    return True
        return False
    (screen, files), kv = same_but(pc, kv, cut_or_measured)
    (screen, files), kv = in_lines((screen, files), kv, measured_as_kivo)
    screen = same_but((screen, {}), (kv[0], {}), row_ends_in_piece)[0][0]
    # The rows of a line that runs past a row may hold a field cut at the row's end, which the
    # field's own entry rewrites with the whole line.
    def wrapped(k):
        return len(pc[0][k]) == 80 or (k > 0 and len(pc[0][k - 1]) == 80)
    screen = [pc[0][k] if k < len(pc[0]) and wrapped(k) else row for k, row in enumerate(screen)]
    return (screen, files), kv


def zero_signed_in_its_place(program, pc, kv):
    """python3-pcbasic's negated zero in a field of one place before the point ("#.#" of -N%
    with N% zero) prints its minus in that place ("-.0"); N88-BASIC's and Kivo's zero has no
    sign and prints its zero there ("0.0"). Where the program uses PRINT USING, a line is
    taken where each such zero of python3-pcbasic's is Kivo's zero with a digit before its
    point. The field may touch another's digits before it ("4.0-.0"), where no field of the
    program shows a minus after its digits ("#.#-"), whose minus would stand there, and the
    next field's digits may touch it ("-.02.0"), both at once too ("0.5-.00.7")."""
    if "USING" not in program:
        return pc, kv
    trailing_minus = re.search(r'USING\s*"[^"]*[#.]-', program) is not None
    before = r"(?<![\d.])" if trailing_minus else r"(?<!\.)"
    signed = re.compile(before + r"-\.(0+)(?![\d.])")
    # Or the next field's digits touch the zero (".0" then "2.0"): the program's fields
    # with one place before the point tell how many zeros it has.
    places = sorted({len(d) for d in re.findall(r'USING\s*"(?:[^"#]*)#\.(#+)', program)})
    touched = re.compile(before + r"-\.(%s)" % "|".join("0{%d}" % d for d in places)) if places else None
    return same_but(pc, kv, lambda a, b: signed.sub(r"0.\1", a) == b
                    or (touched is not None and touched.sub(r"0.\1", a) == b))
