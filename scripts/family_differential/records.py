"""Numbers that PRINT # writes into records, where the two sides write them apart: a
double's sixteen digits there may fill a record that Kivo's fewer leave room in, a last
digit apart may be all that a shorter record written after leaves of a number, a
record's end may cut a double printed in two forms, and VAL's double here may not fit in
a record that the family's single fits in."""
import os
import re
from decimal import Decimal

from .doubles import RANDOM_OPEN, sixteenth_digit
from .listing import line_text
from .printed_numbers import NUMBER, digits
from .stops import files_up_to, first_difference

FIELD_OVERFLOW = re.compile(r"FIELD overflow in (\d+)")


def fills_the_record_there(line, length):
    """Whether the line that PRINT # began a record with (its CR LF too), as Kivo wrote it,
    left room in a record of `length` bytes, where a double of it in the family's sixteen
    digits would fill the record: FIELD overflow comes where the line reaches the record's
    length. Kivo writes a double in as few digits as read back to it; the family's own
    reckoning, in 56 bits, may end in another digit than Kivo's does, so its digits are
    not reckoned here, only counted."""
    for text in NUMBER.findall(line.decode("latin-1")):
        if 7 < digits(text) < 16 and not re.search("[ED]", text) \
                and len(line) < length <= len(line) + 16 - digits(text):
            return True
    return False


def sixteenth_digit_overflows_a_record(program, pc, kv):
    """Where python3-pcbasic's run stopped with FIELD overflow in a line that prints into a
    record file by PRINT #, and Kivo's went on, a line that began one of that file's
    records here holding a double that the family's sixteen digits make long enough to fill
    the record, the screens are compared up to the stop and the files up to where the
    family's run ended."""
    first = first_difference(pc, kv)
    stopped = FIELD_OVERFLOW.fullmatch(pc[0][-1].rstrip()) if pc[0] else None
    if stopped is None or first != len(pc[0]) - 1 or any("FIELD overflow" in row for row in kv[0]):
        return pc, kv
    line = int(stopped.group(1))
    printed_into = set(re.findall(r"\bPRINT\s*#(\d+)\s*,", line_text(program, line)))
    for number, name, length in RANDOM_OPEN.findall(program):
        if number not in printed_into or not length:
            continue
        data, length = kv[1].get(name, b""), int(length)
        for start in range(0, len(data), length):
            end = data.find(b"\r\n", start, start + length)
            if end >= 0 and fills_the_record_there(data[start:end + 2], length):
                return (pc[0][:first], pc[1]), (kv[0][:first], files_up_to(program, line, pc[1], kv[1], after_is_kivo=True))
    return pc, kv


# A handler's message of FIELD overflow (50), in either form the programs print.
FIELD_OVERFLOW_HANDLED = re.compile(r"(?:ERROR 50 IN |ERR 50  )(\d+)")


def sixteenth_digit_fills_a_record_here(program, pc, kv):
    """The other way round: Kivo's double in sixteen digits (.7000000000000001 of 7*0.1#)
    fills a record that the family's shorter one (.7) fits in, and the program's handler
    reports FIELD overflow (50) for the line that printed it. Where each such message of
    Kivo's, which python3-pcbasic's screen lacks, names a line that prints into a record
    file, and each record of that file that differs is the family's with its number
    widened to Kivo's, a sixteenth digit from it, and cut at the record's length, Kivo's
    messages are left out and its records taken."""
    messages = [row for row in kv[0] if FIELD_OVERFLOW_HANDLED.fullmatch(row) and row not in pc[0]]
    lines = {int(FIELD_OVERFLOW_HANDLED.fullmatch(row).group(1)) for row in messages}
    if not lines or not all(re.search(r"\bPRINT\s*#\d+\s*,", line_text(program, line)) for line in lines):
        return pc, kv
    files = dict(pc[1])
    for name in sorted(set(pc[1]) & set(kv[1])):
        printed, _ = record_lengths(program, name)
        theirs, ours = pc[1][name], kv[1][name]
        if theirs != ours and any(widened_and_cut(theirs, ours, length) for length in printed):
            files[name] = ours
    if files == pc[1]:
        return pc, kv
    return (pc[0], files), ([row for row in kv[0] if row not in messages], kv[1])


def widened_and_cut(theirs, ours, length):
    """Whether the record file `ours` is `theirs`, record by record of `length` bytes,
    but that a record may hold a number of its line widened to a double a sixteenth digit
    from it and cut at the record's end, maybe short of that digit (the family's digits
    then, and zeros)."""
    if len(theirs) != len(ours):
        return False
    for start in range(0, len(theirs), length):
        a, b = theirs[start:start + length].decode("latin-1"), ours[start:start + length].decode("latin-1")
        if a == b:
            continue
        number = NUMBER.search(a)
        wide = NUMBER.match(b, number.start()) if number else None
        if wide is None:
            return False
        x, y = number.group(0), wide.group(0)
        u, v = float(x.replace("D", "E")), float(y.replace("D", "E"))
        # The record's end may cut Kivo's digits short of the sixteenth (.700000000000).
        shown = significant_digits(y)
        cut = wide.end() == len(b) and shown == significant_digits(("%.15e" % u).upper())[:len(shown)]
        if not (sixteenth_digit(x, y, u, v) or cut) or b != (a[:number.start()] + y + a[number.end():])[:length]:
            return False
    return True


def fixed_text_too_long(number, length):
    """Whether the number `number` (a text, "1E+10", "-2.5D-10") as a double prints it
    without an exponent (" 10000000000 ", "-.00000000025 ") would not fit in a record of
    `length` bytes."""
    fixed = re.sub(r"^(-?)0\.", r"\1.", format(Decimal(number.replace("D", "E")), "f"))
    if len(re.sub(r"\D", "", fixed)) > 16:
        return False  # a double shows no more digits without an exponent
    return len(fixed if fixed.startswith("-") else " " + fixed) + 3 > length


# VAL of a constant's text: VAL(STR$(1E+10)), VAL(" 1 E 2") (its blanks left out).
VAL_OF_CONSTANT = re.compile(r'VAL\((?:STR\$\(([-\d.ED+]+)#?\)|"([-\d.ED+ ]+)")\)')


def val_double_overflows_a_record(program, pc, kv):
    """VAL gives a double here, a single there: PRINT # of VAL(STR$(1E+10)) writes
    " 10000000000 " here, " 1E+10 " there, and in a record of 11 bytes Kivo's run stops with
    FIELD overflow where the family's goes on. Where that stop is in a line that prints a
    VAL into a record file, and either a record of the family's file begins with a number
    in an exponent's form (the family's run wrote it, and may stop with FIELD overflow of
    its own in another line after), or the family's run did not stop so and the line takes
    VAL of a constant of seven digits or fewer, whose digits without an exponent would not
    fit in the record, the screens are compared up to the stop and the files up to where
    Kivo's run ended."""
    stopped = FIELD_OVERFLOW.fullmatch(kv[0][-1].rstrip()) if kv[0] else None
    if stopped is None:
        return pc, kv
    family_stopped = any("FIELD overflow" in row for row in pc[0])
    line = int(stopped.group(1))
    text = line_text(program, line)
    if "VAL(" not in text:
        return pc, kv
    printed_into = set(re.findall(r"\bPRINT\s*#(\d+)\s*,", text))
    constants = [(a or b).replace(" ", "") for a, b in VAL_OF_CONSTANT.findall(text)]
    constants = [c for c in constants if re.fullmatch(r"-?(?:\d+\.?\d*|\.\d+)(?:[ED][-+]?\d+)?", c) and digits(c) <= 7
                 and not family_stopped]
    for number, name, length in RANDOM_OPEN.findall(program):
        if number not in printed_into or not length:
            continue
        data, length = pc[1].get(name, b""), int(length)
        written = [m.group(1).decode() for start in range(0, len(data), length)
                   for m in [re.match(rb" ?(-?\d(?:\.\d+)?E[-+]\d\d) \r\n", data[start:start + length])] if m]
        if any(fixed_text_too_long(n, length) for n in written + constants):
            first = len(kv[0]) - 1
            return (pc[0][:first], files_up_to(program, line, kv[1], pc[1])), (kv[0][:first], kv[1])
    return pc, kv


def record_lengths(program, name):
    """The record lengths that the program opens the file `name` with: those it prints a
    number into by PRINT # (an item that is no text) before it opens that file number
    again, and the others."""
    printed, others = set(), set()
    for m in RANDOM_OPEN.finditer(program):
        number, opened, length = m.groups()
        if opened != name or not length:
            continue
        rest = program[m.end():]
        again = re.search(r"\bOPEN\b[^:\r\n]*#%s\b" % number, rest)
        statements = re.findall(r"PRINT\s*#%s\s*,([^:\r\n]*)" % number, rest[:again.start()] if again else rest)
        numbers = any('"' not in item and "$" not in item for text in statements for item in re.split("[;,]", text))
        (printed if numbers else others).add(int(length))
    return printed, others - printed


def digit_left_past_a_record(theirs, ours, printed, others):
    """Whether two files differ in one byte alone, a digit by one, that ends a number as
    PRINT # wrote it (" \r\n" follows it), whose run of digits holds the end of a record
    that a record written after over the start of the number kept only its last digits of
    (and may end in a digit itself, RSET F$="2"): the end of a record of one of `others`
    (lengths no number is printed into), or of one of `printed` where the file is too
    short for a record of that length to begin there, so the digit is none of its."""
    if len(theirs) != len(ours):
        return False
    apart = [k for k in range(len(theirs)) if theirs[k] != ours[k]]
    if len(apart) != 1:
        return False
    k = apart[0]
    a, b = theirs[k:k + 1], ours[k:k + 1]
    if not (a.isdigit() and b.isdigit() and abs(a[0] - b[0]) == 1 and theirs[k + 1:k + 4] == b" \r\n"):
        return False
    start = k
    while start > 0 and theirs[start - 1:start].isdigit():
        start -= 1
    ends = range(max(start, 1), k + 1)
    return any(end % length == 0 for length in others for end in ends) \
        or any(end % length == 0 and len(theirs) < end + length for length in printed for end in ends)


def last_digit_past_a_record(program, pc, kv):
    """A number printed into a record, a last place apart (.1428572 there, .1428571 here, of
    A/7; or a double's sixteenth digit), of which a record of another length written after
    over its start left only its last digits ("2" and "1"): too few to tell as a number.
    Taken in a file the program prints numbers into records of: a digit apart by one that
    ends what PRINT # wrote, where its run of digits begins at the end of a record of a
    length the program opens the file with and prints no number into, or of a length it
    prints numbers into where the file ends before such a record could end again."""
    return record_files_taken(program, pc, kv, digit_left_past_a_record)


def record_files_taken(program, pc, kv, apart_so):
    """python3-pcbasic's results with each file that the program prints numbers into records
    of taken as Kivo's where `apart_so(theirs, ours, printed, others)` holds: the two files,
    and the record lengths the program prints numbers into and the others."""
    files = dict(pc[1])
    for name in sorted(set(pc[1]) & set(kv[1])):
        printed, others = record_lengths(program, name)
        if printed and apart_so(pc[1][name], kv[1][name], printed, others):
            files[name] = kv[1][name]
    return (pc[0], files), kv


def significant_digits(text):
    """The digits of a number's text from its first that is not zero, without its
    exponent."""
    return re.sub(r"\D", "", re.sub(r"[ED].*", "", text)).lstrip("0")


def forms_cut_at_record_ends(theirs, ours, lengths):
    """Whether two files differ only in numbers that each end where a record of one of
    `lengths` ends, one in an exponent's form cut before its exponent (3.3333333830), the
    other without one (.03333333383), that show the same digits as far as both go, more
    than a single's seven."""
    a, b = theirs.decode("latin-1"), ours.decode("latin-1")
    if len(a) != len(b) or NUMBER.split(a) != NUMBER.split(b):
        return False
    for x, y in zip(NUMBER.finditer(a), NUMBER.finditer(b)):
        if x.group(0) == y.group(0):
            continue
        if x.end() != y.end() or not any(x.end() % length == 0 for length in lengths):
            return False
        forms = {bool(re.fullmatch(r"-?\d\.\d+", text)) for text in (x.group(0), y.group(0))}
        fixed = [text for text in (x.group(0), y.group(0)) if re.fullmatch(r"-?\.0\d+", text)]
        p, q = significant_digits(x.group(0)), significant_digits(y.group(0))
        shown = min(len(p), len(q))
        if forms != {True, False} or not fixed or shown <= 7 or p[:shown] != q[:shown]:
            return False
    return True


# A number in an exponent's form that a record's end may cut inside its exponent.
CUT_EXPONENT_FORM = re.compile(r"(-?\d\.\d+)([ED](?:[-+]\d{0,2})?)?")


def sixteenth_digits_cut_at_record_ends(theirs, ours, lengths):
    """Whether two files differ only in records of one of `lengths` that each end in a
    double of sixteen digits in an exponent's form, cut at the record's end on one side at
    least, in the same place: with the exponent that the side showing the whole of it
    shows, the two are a sixteenth digit apart."""
    if len(theirs) != len(ours):
        return False
    for length in lengths:
        records = [(theirs[k:k + length].decode("latin-1"), ours[k:k + length].decode("latin-1"))
                   for k in range(0, len(theirs), length)]
        if all(a == b or cut_apart(a, b) for a, b in records):
            return True
    return False


def cut_apart(a, b):
    """Whether records `a` and `b` are the same up to a double in an exponent's form that
    ends each (see `sixteenth_digits_cut_at_record_ends`)."""
    start = len(os.path.commonprefix([a, b]))
    start -= len(re.search(r"[-\d.]*$", a[:start]).group(0))
    x, y = CUT_EXPONENT_FORM.fullmatch(a, start), CUT_EXPONENT_FORM.fullmatch(b, start)
    if x is None or y is None:
        return False
    whole = [e for e in (x.group(2), y.group(2)) if e and len(e) == 4]
    if not whole or any(e and not whole[0].startswith(e) for e in (x.group(2), y.group(2))):
        return False
    full_x, full_y = x.group(1) + whole[0], y.group(1) + whole[0]
    u, v = (float(text.replace("D", "E")) for text in (full_x, full_y))
    return sixteenth_digit(full_x, full_y, u, v)


def sixteenth_digit_cut_at_a_record_end(program, pc, kv):
    """A double of the family's a sixteenth digit from Kivo's (a single constant's last bit
    in it: 2.5E-05*3.14159265358979#), printed into a record too short for either in an
    exponent's form, is cut at the record's end, inside its exponent where it is the longer
    (" 7.853981435566211D-0" there, " 7.85398143556621D-05" here, FIELD overflow on both
    sides). Taken in a file the program prints numbers into records of, where each record
    apart ends in such a pair."""
    return record_files_taken(program, pc, kv,
                              lambda a, b, printed, others: sixteenth_digits_cut_at_record_ends(a, b, printed))


def forms_cut_at_a_record_end(program, pc, kv):
    """A double below .1 prints in an exponent's form there (3.333333383003871D-02 of
    .1*D#) and, where its sixteenth digit is a zero, which Kivo leaves out, in fifteen
    places without one here (.0333333338300387). A record too short for either cuts both
    at its end (" 3.3333333830" there, " .03333333383" here, FIELD overflow on both
    sides). Taken in a file the program prints numbers into records of, where each number
    apart is such a pair, ending where a record of such a length ends."""
    return record_files_taken(program, pc, kv, lambda a, b, printed, others: forms_cut_at_record_ends(a, b, printed))
