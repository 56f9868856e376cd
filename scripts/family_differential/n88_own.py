"""N88-BASIC's own differences from the family (N88_OWN), each with why. Each entry takes
the program and both results, python3-pcbasic's and Kivo's, and gives them back with that
difference taken out; a program whose results are then equal differs only by the
differences that changed something."""
import re

from .digitless_if import digitless_text_decides_an_if
from .doubles import (any_last_place, constant_added_and_taken_away, constant_bit_apart, constant_bits,
                      double_function_close, double_functions, last_place_carried_into_double, record_double_tail,
                      whole_part_of_a_wide_double, DOUBLE_FUNCTION_CALL, single_carried_into_double,
                      single_place_shown_as_double, single_shown_as_double, sixteenth_digit, val_decides_an_if,
                      val_double_against_single, val_gives_a_double, val_single_added, wider_number_moves_zones)
from .listing import code, line_text, sequential_outputs
from .printed_numbers import NUMBER, last_place, near_numbers
from .read_back import (digitless_line_read_back_and_cut, double_written_short_read_back, number_read_back_and_cut,
                        read_back_line_length, single_read_back_reckoned, text_read_after_a_wider_number,
                        written_apart_cut_below_one, written_apart_reckoned)
from .records import (forms_cut_at_a_record_end, last_digit_past_a_record, sixteenth_digit_cut_at_a_record_end,
                      sixteenth_digit_fills_a_record_here, sixteenth_digit_overflows_a_record,
                      val_double_overflows_a_record)
from .screen_lines import number_pairs, reached_column_80, same_but
from .single_kept import kept_single_joined_to_double
from .stops import (family_stops_after_run, handled_beyond_cuts_a_line, handled_overflow_in_a_condition,
                    handled_product_past_32_bits, past_the_family_range, stops_at_division_by_zero, stops_past_32_bits,
                    whole_kept_in_single, whole_numbers_of_32_bits)
from .using_fields import (cut_below_one, cut_span, digitless_text_cut, double_letter_without_a_digit,
                           exponent_field_without_a_digit, exponent_one_up, in_lines, rounded_up_to_a_power,
                           rounds_up_in_a_field, signed_zero, using_exponent_rounded_up, zero_in_exponent_field,
                           zero_signed_in_its_place)


def no_final_control_z(program, pc, kv):
    """N88-BASIC ends a sequential file at its last byte; python3-pcbasic adds a Control-Z.
    Taken from a file the program opens for sequential output only, where Kivo's file does
    not end with one too."""
    sequential = sequential_outputs(program)

    def ended(name, data):
        return (name in sequential and data.endswith(b"\x1a")
                and not kv[1].get(name, b"").endswith(b"\x1a"))
    files = {name: data[:-1] if ended(name, data) else data for name, data in pc[1].items()}
    return (pc[0], files), kv


# The line that keeps a run's first draw for the run that RUN begins after it.
DRAW_KEPT = re.compile(r'W=INT\(RND\(1\)\*30000\)(?:.|\n)*PRINT #3,W')


def draw_left_in_runs_file(program, pc, kv):
    """N88-BASIC's RND draws from a sequence of its own. The program keeps its first run's
    draw in RUNS.TXT for the run RUN begins, which KILLs the file; a second run that stops
    before that leaves the file, each side with its own draw. Taken where the program
    keeps such a draw and both files hold one whole number below 30000 alone."""
    ours, theirs = pc[1].get("RUNS.TXT"), kv[1].get("RUNS.TXT")
    if ours is None or theirs is None or ours == theirs or not DRAW_KEPT.search(program):
        return pc, kv
    draws = [re.fullmatch(rb" (\d+) \r\n", data) for data in (ours, theirs)]
    if not all(m is not None and int(m.group(1)) < 30000 for m in draws):
        return pc, kv
    return (pc[0], dict(pc[1], **{"RUNS.TXT": theirs})), kv


# The family's numbers of the errors that N88-BASIC numbers otherwise: its file errors.
# Bad file mode has no number of N88-BASIC's own; Kivo gives it 90.
N88_ERROR_NUMBERS = {52: 62, 54: 90, 55: 54, 62: 55, 64: 56}


# A handler's message of ERR and ERL ("ERROR 53 IN 80" or "ERR 53  80"), its line maybe in
# the next row.
MESSAGE = re.compile(r"(?:ERROR (?P<number>\d+) IN(?: (?P<line>\d+))?|ERR (?P<number2>\d+)(?:  (?P<line2>\d+))?)")
# The rest of such a message whose number began a row: " 52 IN 110", " 52  110".
PUSHED_MESSAGE = re.compile(r" (?P<number>\d+)(?: IN (?P<line>\d+)|  (?P<line2>\d+))")
# A statement that works on a file, and so may raise a file error.
FILE_STATEMENT = re.compile(r"\b(?:OPEN|CLOSE|FIELD|GET|PUT|KILL|NAME|PRINT\s*#|WRITE\s*#|INPUT\s*#|EOF|LOF|LOC)\b")
# The ERROR statement, which raises the error it names (not ON ERROR, nor RESUME's).
ERROR_STATEMENT = re.compile(r"(?:^|:|\bTHEN|\bELSE)\s*ERROR\s")


def error_numbers(program, pc, kv):
    """N88-BASIC numbers its file errors otherwise than the family (ERR shows them, in a
    handler's "ERROR 53 IN 80" or "ERR 53  80"). Taken where the line of the error works on
    a file and raises no error by ERROR: ERROR 55 is 55 on both sides."""
    def file_error_line(number):
        text = code(line_text(program, number))
        return FILE_STATEMENT.search(text) is not None and ERROR_STATEMENT.search(text) is None

    def messages(rows, k):
        """The messages of row k: the number's span, the number and the line, which may
        begin the next row where the message ends its row ("ERROR 52 IN", then "90")."""
        found = []
        for m in MESSAGE.finditer(rows[k]):
            form = "number" if m.group("number") is not None else "number2"
            line = m.group("line") or m.group("line2")
            if line is None:
                following = re.match(r"\s*(\d+)", rows[k + 1]) if k + 1 < len(rows) else None
                if m.end() != len(rows[k]) or following is None:
                    continue
                line = following.group(1)
            found.append((m.span(form), int(m.group(form)), int(line)))
        # A number that did not fit after the word ending the row before begins this one
        # ("ERROR", then " 52 IN 110").
        pushed = PUSHED_MESSAGE.match(rows[k]) if k > 0 else None
        if pushed is not None and rows[k - 1].endswith("ERROR" if pushed.group("line") else "ERR"):
            form = "line" if pushed.group("line") else "line2"
            found.insert(0, (pushed.span("number"), int(pushed.group("number")), int(pushed.group(form))))
        return found

    # Each message renumbered only where Kivo's row shows the dialect's number in its place:
    # the entries run twice, and 62 becomes 55, which would become 54 the second time.
    screen = list(pc[0])
    for k in range(min(len(pc[0]), len(kv[0]))):
        theirs, ours = messages(pc[0], k), messages(kv[0], k)
        if len(theirs) != len(ours):
            continue
        for ((start, end), number, line), (_, kivo_number, kivo_line) in reversed(list(zip(theirs, ours))):
            if N88_ERROR_NUMBERS.get(number) == kivo_number and line == kivo_line and file_error_line(line):
                screen[k] = screen[k][:start] + str(kivo_number) + screen[k][end:]
    return (screen, pc[1]), kv


def read_error_line(program, pc, kv):
    """A READ of a number from an item that is none stops with Syntax error in the DATA
    line of that item, as the N88-BASIC and GW-BASIC manuals say; python3-pcbasic names
    the DATA line of the item read before it (65535 before any). Taken where Kivo names a
    DATA line and python3-pcbasic the DATA line before it in the text, or 65535 where there
    is none: the item before the first of a line lies in the line before."""
    data_lines = [int(text.split(" ", 1)[0]) for text in program.replace("\r", "").split("\n")
                  if re.match(r"\d+ DATA ", text)]
    before = dict(zip(data_lines, [65535] + data_lines))
    pattern = re.compile(r"(Syntax error in |ERROR 2 IN |ERR 2  )(\d+)")

    # Each such line of python3-pcbasic's is written as Kivo's names it, so that the rules
    # after this one see the rest of its line (a double's last digit before it).
    def named_as_kivo(a, b):
        ours, theirs = pattern.findall(a), pattern.findall(b)
        if not ours or len(ours) != len(theirs):
            return a
        if not all(x == y or before.get(int(y[1])) == int(x[1]) for x, y in zip(ours, theirs)):
            return a
        names = iter(theirs)
        return pattern.sub(lambda m: m.group(1) + next(names)[1], a)
    return in_lines(pc, kv, named_as_kivo)


# A comma between two items of PRINT.
PRINT_COMMA = re.compile(r"\bPRINT\b[^:]*,")


def full_row_line_end(program, pc, kv):
    """A line end after a row's 80th column leaves an empty row: Kivo's cursor goes to the
    next row at once; the family's waits at the 80th column for the next character. Such
    an empty row of Kivo's is left out where python3-pcbasic's screen has none there (a
    comma after the 80th column leaves one on both); a number's blank in the 80th column
    counts (the screen's rows are kept without their final blanks). A comma printed then
    goes to the second zone of the next row here, where the family's cursor goes to the next
    row's start: the zone's blanks before such an item of Kivo's are left out where
    python3-pcbasic's row begins with it, and where what that row printed then reached the
    row's end sooner here, the rows that show the same items stand for python3-pcbasic's."""
    blanks = trailing_blanks(program)
    screen = []
    k = 0
    while k < len(kv[0]):
        row = kv[0][k]
        theirs = pc[0][len(screen)] if len(screen) < len(pc[0]) else None
        after_full_row = k > 0 and reached_column_80(kv[0][k - 1])
        k += 1
        if row == "" and after_full_row and theirs != "":
            continue
        # A comma there goes to the next row's second zone here, to its first there. The
        # row before may end in blanks the screen cut off (SPACE$ after a number).
        zone = " " * 14
        maybe_full = after_full_row or (k > 1 and len(kv[0][k - 2]) >= 80 - blanks)
        if maybe_full and row.startswith(zone) and row[14:].strip() and not row[14:].startswith("  ") \
                and theirs is not None and PRINT_COMMA.search(program) and same_first_item(theirs, row[14:]):
            row = row[14:]
            # What the row printed after the zone then reached the row's end 14 columns
            # sooner here, and went on in the rows after otherwise: the same items, row
            # for row as many, stand for python3-pcbasic's rows.
            shifted = shifted_rows(pc[0][len(screen):], [row] + kv[0][k:])
            if shifted:
                screen += pc[0][len(screen):len(screen) + shifted]
                k += shifted - 1
                continue
        screen.append(row)
    return pc, (screen, kv[1])


def same_first_item(theirs, ours):
    """Whether two rows begin with items of one shape (digits may differ: a last place),
    as a comma's item that begins python3-pcbasic's row does Kivo's, where a text's own
    blanks that went on from a full row do not."""
    first = [re.sub(r"\d", "0", row.split()[0]) if row.split() else "" for row in (theirs, ours)]
    return first[0] == first[1]


def shifted_rows(theirs, ours):
    """How many rows, two or three, begin both `theirs` and `ours` that differ and show the
    same items in the same order, however the blanks between them and the rows' ends fall;
    else 0."""
    for count in (2, 3):
        if theirs[:count] != ours[:count] and len(theirs) >= count and len(ours) >= count \
                and " ".join(theirs[:count]).split() == " ".join(ours[:count]).split():
            return count
    return 0


def trailing_blanks(program):
    """The most blanks a line of the program may print at an item's end: a number's blank,
    and those of each SPACE$ and each text that ends with blanks on that line."""
    most = 0
    for line in program.replace("\r", "").split("\n"):
        spaces = sum(int(n) for n in re.findall(r"SPACE\$\((\d+)\)", line))
        texts = sum(len(t) - len(t.rstrip(" ")) for t in re.findall(r'"([^"]*)"', line))
        most = max(most, spaces + texts)
    return most + 1


# PRINT USING with a field of one character ("!") among the items of which is a cut of a
# text variable.
ONE_CHARACTER_OF_A_CUT = re.compile(r'USING\s*"[^"]*![^"]*"\s*;[^:\r\n]*\b(?:LEFT|RIGHT|MID)\$\([A-Z]\$')


def cut_single_digits(program, pc, kv):
    """A single's digits cut from its printed text (RIGHT$ of a line read back, MID$ of
    STR$) carry the last place with them: "213" of 1.414213 is "214" of 1.414214, and so do
    those of a double it was carried into. A run of digits may so differ where the same
    program shows the number they were cut from: the same places of both numbers, or, where
    the cut reaches their ends, each number's end from the same place (".555806072550361" of
    4.555806072550361 is ".55580619175965" of 4.55580619175965), and so may the digits that
    fields of one character took from cuts of such a text, each the same or the two digits
    where such a pair differs."""
    def apart(x, y):
        return any_last_place(x, y, float(x.replace("D", "E")), float(y.replace("D", "E")))
    singles = [(x, y) for x, y in number_pairs(pc, kv) if apart(x, y)]
    if not singles:
        return pc, kv
    # The digits where such a pair differs, which a field of one character ("!") may take
    # from a cut of the text (RIGHT$(S$,6) of "-3  333333.4  100" begins "4").
    last_digits = {(p[i], q[i]) for p, q in singles if len(p) == len(q) for i in range(len(p))
                   if p[i] != q[i]} if ONE_CHARACTER_OF_A_CUT.search(program) else set()

    def one_character_taken(x, y):
        bare_x, bare_y = x.lstrip("-+"), y.lstrip("-+")
        return (x[:len(x) - len(bare_x)] == y[:len(y) - len(bare_y)] and bare_x.isdigit() and bare_y.isdigit()
                and len(bare_x) == len(bare_y) and all(a == b or (a, b) in last_digits for a, b in zip(bare_x, bare_y)))

    def cut(x, y, u, v):
        if apart(x, y) or one_character_taken(x, y):
            return True
        # Digits, maybe with the exponent they end with (".000124E+10" of "2.5" joined to
        # 1.000124E+10).
        cut_form = r"(?:\d+|\.?\d+)(?:[ED][-+]\d\d)?"
        if not re.fullmatch(cut_form, x) or not re.fullmatch(cut_form, y):
            return False
        for p, q in singles:
            for k in range(1, len(p)):
                if len(x) == len(y) and p[k:k + len(x)] == x and q[k:k + len(y)] == y:
                    return True
                if p[k:] == x and q[k:] == y:
                    return True
        return False
    # Only the lines that need it: the others are the number rules' alone.
    return same_but(pc, kv, lambda a, b: not near_numbers(a, b, lambda x, y, u, v: apart(x, y))
                    and near_numbers(a, b, cut))


# OCT$ or HEX$ of a constant printed right after STR$ (STR$(-A);OCT$(7), STR$ of calls two
# deep too: STR$(VAL(STR$(-2.5D-10)));OCT$(0)), maybe cut by constants
# (STR$(A/3);MID$(OCT$(255),3)), or before a ';'. The first group is STR$'s argument.
JOINED_AFTER_STR = re.compile(r"STR\$\(((?:[^()]|\((?:[^()]|\([^()]*\))*\))*)\)\s*;\s*"
                              r"(?:(LEFT|RIGHT|MID)\$\()?(OCT|HEX)\$\((\d+)\)(?(2)\s*,\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))")
# The same first in a PRINT right after a PRINT to the screen that ended in ';'
# (PRINT USING "###.##";X; then PRINT OCT$(2)).
JOINED_AFTER_PRINT = re.compile(r"\bPRINT\b(?!\s*#)[^:\r\n]*;\s*(?::|\r?\n\d+\s)\s*PRINT\s*(?:(LEFT|RIGHT|MID)\$\()?"
                                r"(OCT|HEX)\$\((\d+)\)(?(1)\s*,\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))")
JOINED_BEFORE = re.compile(r"(OCT|HEX)\$\((\d+)\)\s*;")
# A cut of a text constant printed before a ';': MID$("123",3,3);
CUT_BEFORE = re.compile(r'\b(LEFT|RIGHT|MID)\$\("([^"]*)"\s*,\s*(\d+)\s*(?:,\s*(\d+)\s*)?\)\s*;')


def constant_digits(pattern, program):
    """The texts of the OCT$ and HEX$ of constants that `pattern` finds, that are digits alone."""
    return {text for kind, n in pattern.findall(program)
            for text in [format(int(n), "o" if kind == "OCT" else "X")] if text.isdigit()}


def digits_after_str(program, of_val=False):
    """The texts printed right after STR$ or after a PRINT that ended in ';', that
    `JOINED_AFTER_STR` and `JOINED_AFTER_PRINT` find, that are digits alone: "7" of
    MID$(OCT$(255),3). With `of_val`, only those right after STR$ of a VAL call."""
    found = [m[1:] for m in JOINED_AFTER_STR.findall(program) if not of_val or "VAL(" in m[0]]
    texts = set()
    for cut, kind, n, first, count in found + ([] if of_val else JOINED_AFTER_PRINT.findall(program)):
        text = format(int(n), "o" if kind == "OCT" else "X")
        if cut:
            start, end = cut_span(cut, int(first), int(count) if count else None, len(text))
            text = text[start:end]
        if text.isdigit():
            texts.add(text)
    return texts


def cut_constant_texts(program):
    """The texts of the cuts of text constants printed before a ';' (`CUT_BEFORE`): "3" of
    MID$("123",3,3)."""
    texts = set()
    for kind, text, first, count in CUT_BEFORE.findall(program):
        start, end = cut_span(kind, int(first), int(count) if count else None, len(text))
        texts.add(text[start:end])
    return texts


def single_text_joined(program, pc, kv):
    """A single's text with digits printed right after it (STR$(-B);OCT$(1) prints
    .33333341 there, .33333331 here, of .3333334 and .3333333) carries its last place into
    the run of digits it begins, and so does one printed right after digits (2411522.4 of
    " 2" and 411522.4). Such a run may so differ where the same program shows the two
    numbers apart a last place: each run begins or ends with one of them, without its sign,
    and the digits after or before are the same on both sides."""
    def apart(x, y):
        return any_last_place(x, y, float(x.replace("D", "E")), float(y.replace("D", "E")))
    singles = {(x.lstrip("-"), y.lstrip("-")) for x, y in number_pairs(pc, kv) if apart(x, y)}
    # Where the program prints OCT$ or HEX$ of a constant right after STR$, its digits end
    # the run whatever the single shows (STR$(-A);OCT$(7) of .3333334 and .3333333); where
    # it prints one before a ';', they may begin it (OCT$(10); then 333333.4), and so may a
    # cut of a text constant (MID$("123",3,3); then 333333.4).
    suffixes, prefixes = digits_after_str(program), constant_digits(JOINED_BEFORE, program)
    prefixes |= cut_constant_texts(program)
    if not singles and not suffixes and not prefixes:
        return pc, kv

    def numbers(x, y):
        # What is left of a run without such digits (1E+10 without OCT$(1)'s "1" is none).
        return NUMBER.fullmatch(x) is not None and NUMBER.fullmatch(y) is not None

    def joined(x, y, u, v):
        after = any(x.startswith(p) and y.startswith(q) and len(x) > len(p) and x[len(p):] == y[len(q):]
                    and x[len(p):].isdigit() for p, q in singles)
        # Or printed right after digits (" 2" of STR$, then 411522.4): the run ends with it.
        before = any(x.endswith(p) and y.endswith(q) and len(x) > len(p) and x[:-len(p)] == y[:-len(q)]
                     and x[:-len(p)].lstrip("-").isdigit() for p, q in singles)
        ended = any(x.endswith(t) and y.endswith(t) and numbers(x[:-len(t)], y[:-len(t)])
                    and apart(x[:-len(t)], y[:-len(t)]) for t in suffixes)
        begun = any(x.startswith(t) and y.startswith(t) and numbers(x[len(t):], y[len(t):])
                    and apart(x[len(t):], y[len(t):]) for t in prefixes)
        return after or before or ended or begun
    # A line may show such a run beside a number apart by itself (SQR(2), then "3" and
    # 333333.4 written on: 1.414213 3333333.4 there).
    return same_but(pc, kv, lambda a, b: not near_numbers(a, b, lambda x, y, u, v: apart(x, y))
                    and near_numbers(a, b, lambda x, y, u, v: joined(x, y, u, v) or apart(x, y)))


def val_double_joined(program, pc, kv):
    """STR$ of VAL's double with OCT$ or HEX$ digits printed right after it makes one run of
    them (STR$(VAL(STR$(-2.5D-10)));OCT$(0) prints -.000000000250 here, where the family's
    single gives -2.5E-100): VAL gives a double, whose digits then run on into the others.
    Taken where the program prints such digits right after STR$ of a VAL call, and each
    run split before them is VAL's double against the single, the rest of the row equal
    as `near_numbers` has it."""
    suffixes = digits_after_str(program, of_val=True)
    if not suffixes:
        return pc, kv

    def places(text, suffix):
        return [k for k in range(1, len(text)) if text.startswith(suffix, k)]

    def joined(a, b):
        return any(near_numbers(a[:k] + " " + a[k:], b[:j] + " " + b[j:], val_double_against_single)
                   for t in suffixes for k in places(a, t) for j in places(b, t))
    return same_but(pc, kv, joined)


# A PRINT whose last item is a text and that ends in ';', then a PRINT or WRITE to the same
# place (PRINT #1,T$+STR$(C!); then WRITE #1,1234567/3): the two may print one run of digits.
TEXT_THEN_PRINT = re.compile(r'\bPRINT\s*(?:#(\d+)\s*,|(?!\s*#))(?:[^:\r\n]*[;,])?[^:;,\r\n]*[$"][^:;,\r\n]*;'
                             r'\s*(?::|\r?\n\d+\s)\s*(?:PRINT|WRITE)(?(1)\s*#\1\s*,|(?!\s*#))')
# The text STR$ gives of a number (" .5", "-2") that ends a line's piece, and a number with
# a point that begins the rest.
NUMBER_ENDS = re.compile(r"[ -](?:\d+\.?\d*|\.\d+)$")
SINGLE_BEGINS = re.compile(r"\d*\.\d")


def single_after_a_text(program, pc, kv):
    """A text that ends in a number's text as STR$ gives it, after a blank or a minus (" .5"
    of STR$(C!)), printed right before a single (411522.4 there, 411522.3 here) makes one
    run of them (".5411522.4"), whose end then differs by the single's last place. Taken
    where the program prints a text before a ';' and then a PRINT or WRITE to the same
    place, and the run, split where such a number ends and a number with a point begins,
    differs by last places alone."""
    if not TEXT_THEN_PRINT.search(program):
        return pc, kv

    def joined(a, b):
        for k in range(1, min(len(a), len(b))):
            if NUMBER_ENDS.search(a[:k]) and SINGLE_BEGINS.match(a, k):
                if near_numbers(a[:k] + " " + a[k:], b[:k] + " " + b[k:], any_last_place):
                    return True
        return False
    return same_but(pc, kv, joined)


def single_last_place(program, pc, kv):
    """Numbers a single's last place apart (`near_numbers`). A text that holds such a number
    (read back from a file) is as much longer as the number is wider, and so is a place found
    in it or after it: where the program calls LEN or INSTR, two whole numbers apart by that
    width are taken too (INSTR(S$+"LONGER","L") is 30 there, 31 here, S$ holding 1000000 there
    and 999999.9 here)."""
    wider = {len(y) - len(x) for x, y in number_pairs(pc, kv) if last_place(x, y)} - {0}
    lengths = wider if re.search(r"\b(?:LEN|INSTR)\(", program) else set()

    def close(x, y, u, v):
        return last_place(x, y) or (x.isdigit() and y.isdigit() and int(y) - int(x) in lengths)
    return same_but(pc, kv, lambda a, b: near_numbers(a, b, close))


def several_kinds(program, pc, kv):
    """Lines whose numbers each differ by one of the number rules (a whole number kept in a
    single, a single constant's last bit in a double, and a function of a double's, VAL's (a
    sum with it too) and an exponent field's where the program has them), not all by the
    same."""
    constant_bit = constant_bit_apart(constant_bits(program))
    doubled = DOUBLE_FUNCTION_CALL.search(program) is not None
    valued = "VAL(" in program
    val_added = val_single_added(program)
    exponents = "^^^^" in program
    rounded_up = rounds_up_in_a_field(program)

    def close(x, y, u, v):
        return (any_last_place(x, y, u, v) or whole_kept_in_single(x, y, u, v) or constant_bit(x, y, u, v)
                or (doubled and double_function_close(x, y, u, v, exponents))
                or (valued and val_double_against_single(x, y, u, v)) or val_added(x, y, u, v)
                or (rounded_up and exponent_one_up(x, y, u, v)))
    return same_but(pc, kv, lambda a, b: near_numbers(a, b, close))


# Not generated, so never seen here, but N88-BASIC's own too: TAB, LOCATE and POS count
# columns from 0; PRINT USING's currency sign is the yen sign ("\\") and its text field
# "&  &", where the family has "$$" and "\\  \\".
#
# The Control-Z first: the entries that compare files up to a stop take one file as the
# start of the other.
N88_OWN = [
    ("no final Control-Z", no_final_control_z),
    ("a draw left in the run counter's file", draw_left_in_runs_file),
    # Before the entries that take the lines it measures.
    ("the length of a line read back that differs", read_back_line_length),
    ("a text read back after a number that moved the print zones", text_read_after_a_wider_number),
    ("a number read back and cut", number_read_back_and_cut),
    ("Division by zero stops", stops_at_division_by_zero),
    ("whole constants past 32 bits stop", stops_past_32_bits),
    ("whole constants past 32 bits stop a handler's way", handled_product_past_32_bits),
    ("error numbers", error_numbers),
    ("whole numbers of 32 bits", whole_numbers_of_32_bits),
    ("a number past the family's range", past_the_family_range),
    ("a number past the family's range stops a run RUN began", family_stops_after_run),
    ("a handled number past the family's range cuts a file's line", handled_beyond_cuts_a_line),
    ("a handled Overflow in an IF's condition past the family's range", handled_overflow_in_a_condition),
    ("functions of a double in double", double_functions),
    ("an exponent field rounded up", using_exponent_rounded_up),
    ("a number rounded up to a power of ten", rounded_up_to_a_power),
    ("a field's cut across a single's last place", cut_below_one),
    # Before the next, which writes python3-pcbasic's texts that this one reads as GW-BASIC's.
    ("an exponent field without a digit read back and cut", digitless_text_cut),
    ("a line with an exponent field without a digit read back and cut", digitless_line_read_back_and_cut),
    ("an exponent field without a digit's place", exponent_field_without_a_digit),
    ("a field's text without a digit decides an IF otherwise", digitless_text_decides_an_if),
    ("a double's letter in an exponent field without a digit", double_letter_without_a_digit),
    ("the line of READ's Syntax error", read_error_line),
    # The cursor stands on a cell of the screen: after a row's 80th column it is on the
    # next row's first, where the family's waits at the 80th for the next character.
    ("the line end after a full row", full_row_line_end),
    # The dialect keeps singles and doubles as IEEE 754 binary numbers, as it keeps whole
    # numbers in 32 bits: each step is rounded to the nearest, a single prints its seven
    # digits rounded from its value, and VAL gives a double. python3-pcbasic keeps them in
    # the Microsoft binary format and reckons its own way, and so its last place differs.
    # scripts/family-number-probe asks it for thousands of values and counts those that
    # follow the nearest rule found; none is followed by every value:
    # - printing: the value scaled exactly to seven digits, kept to a single's 24 bits, then
    #   rounded (1/3, AB AA 2A 7F on both, prints .3333334 there, .3333333 here; 1/7
    #   .1428572 against .1428571): 4,996 of 5,000 random singles follow it, 4,665 of 5,000
    #   whose 24-bit rounding lies within 3% of a tie, and the misses follow no one order of
    #   exactly rounded steps (neighbours in a binade flip in turn).
    # - SQR: never above the root and up to two places below (SQR(2) is F2 04 35 81 there,
    #   F3 04 35 81 here); 1,240 of 5,000 are the nearest single.
    # - constants: the digits as a whole number, a step for each power of ten, each product
    #   cut to 32 bits, come nearest (3.14159 reads CF 0F 49 82 there, D0 0F 49 82 here):
    #   4,982 of 5,000, where 4,945 are the nearest single.
    # - + - * /: 4,818, 4,834, 4,722 and 4,952 of 5,000 are the nearest single; the rest one
    #   place off.
    # - a double's sixteenth digit: the family's 56 bits against IEEE's 53.
    ("a single's digits cut from its text", cut_single_digits),
    ("a single's text with digits after it", single_text_joined),
    ("a single's digits right after a text's number", single_after_a_text),
    # Before the last place itself, which takes the pair of singles it reckons from.
    ("a single's last place carried into a double", last_place_carried_into_double),
    ("a reckoning on a single written a last place apart", written_apart_reckoned),
    ("a single written a last place apart, read back and cut below one", written_apart_cut_below_one),
    ("single precision's last place", single_last_place),
    ("a single read back a bit off and reckoned on", single_read_back_reckoned),
    ("a single's last bit shown as a double",
     lambda program, pc, kv: same_but(pc, kv, lambda a, b: near_numbers(a, b, single_shown_as_double))),
    ("a wider number moves the print zones", wider_number_moves_zones),
    ("a double written short there read back as a single", double_written_short_read_back),
    ("a double's sixteenth digit",
     lambda program, pc, kv: same_but(pc, kv, lambda a, b: near_numbers(a, b, sixteenth_digit))),
    ("a double constant added and taken away", constant_added_and_taken_away),
    ("a double's sixteenth digit left in a record", record_double_tail),
    ("a double's sixteenth digit fills a record", sixteenth_digit_overflows_a_record),
    ("a double's sixteenth digit fills a record here", sixteenth_digit_fills_a_record_here),
    ("a number's last digit left past a shorter record", last_digit_past_a_record),
    ("a double's two forms cut at a record's end", forms_cut_at_a_record_end),
    ("a double's sixteenth digit cut at a record's end", sixteenth_digit_cut_at_a_record_end),
    ("a single's last place shown as a double",
     lambda program, pc, kv: same_but(pc, kv, lambda a, b: near_numbers(a, b, single_place_shown_as_double))),
    ("a single's last bits carried into a double",
     lambda program, pc, kv: same_but(pc, kv, lambda a, b: near_numbers(a, b, single_carried_into_double))),
    ("the whole part of a double past 33 bits", whole_part_of_a_wide_double),
    ("a single constant's last bit in a double",
     lambda program, pc, kv: same_but(pc, kv, lambda a, b: near_numbers(a, b, constant_bit_apart(constant_bits(program))))),
    ("zero in an exponent field", zero_in_exponent_field),
    ("a zero python3-pcbasic signs", signed_zero),
    ("a zero python3-pcbasic signs in its place", zero_signed_in_its_place),
    ("VAL's double fills a record", val_double_overflows_a_record),
    ("VAL gives a double", val_gives_a_double),
    ("VAL's double with digits after it", val_double_joined),
    ("VAL's double decides an IF otherwise", val_decides_an_if),
    ("a single of the family's reckoned on with a double", kept_single_joined_to_double),
    # After the entries of one kind: a line may show numbers of several of them.
    ("last places of several kinds on one line", several_kinds),
]
