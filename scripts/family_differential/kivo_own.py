"""Differences that are neither N88-BASIC's own nor mended: Kivo's own, known and left
open (KIVO_OWN), each with why."""
import re

from .digitless_rounded import digitless_rounded_up
from .printed_numbers import same_but_zone_blanks
from .screen_lines import logical_lines, reached_column_80, same_but
from .listing import line_text
from .stops import files_up_to


# What PRINT shows after "K=" of each value the programs give K, in each type it is stored
# in; a text into a number, or a number into a text, is a Type mismatch and stores nothing.
# A value or a type not here makes no prediction, and its difference stays open.
K_SHOWN = {("INT", "7.6"): " 8", ("SNG", "2.5"): " 2.5", ("DBL", "1#/3"): " .3333333333333333",
           ("STR", '"TXT"'): "TXT", ("SNG", "-1.5"): "-1.5", ("DBL", "-1.5"): "-1.5", ("INT", "-1.5"): "-2"}
K_MISMATCH = {("STR", "7.6"), ("STR", "2.5"), ("STR", "1#/3"), ("STR", "-1.5"), ("INT", '"TXT"'), ("SNG", '"TXT"'),
              ("DBL", '"TXT"')}
# K unassigned in a type.
K_UNSET = {"INT": " 0", "SNG": " 0", "DBL": " 0", "STR": ""}
# The subroutine that shows K.
K_ROUTINE = 'PRINT "K=";K:RETURN'
# A main line that stores into K and calls the subroutine that shows it, with a DEF first or
# without.
K_CALL = re.compile(r"(?:DEF(INT|SNG|DBL|STR) K:)?K=([^:]+):GOSUB \d+")


def k_shown(program):
    """The pairs of what python3-pcbasic's run and Kivo's show after "K=" at each call, or
    None where a line makes no prediction. Both store each value in the type its line's DEF
    gives (before any DEF, a single; a Type mismatch stores nothing, and RESUME NEXT goes on
    to the call); the family shows K in that type, the one its last DEF run gives, where
    Kivo shows K in the type of the last DEF in the text."""
    lines = [text.split(" ", 1)[1] for text in program.replace("\r", "").split("\n") if " " in text]
    last = re.findall(r"DEF(INT|SNG|DBL|STR) K", program)
    if not last:
        return set()
    shown_type = last[-1]
    values = dict(K_UNSET)
    current = "SNG"
    pairs = set()
    for text in lines:
        m = K_CALL.fullmatch(text)
        if m is None:
            if re.search(r"\bK\b|DEF(INT|SNG|DBL|STR) K", text) and text != K_ROUTINE:
                return None  # K used otherwise: no prediction
            continue
        current = m.group(1) or current
        stored = (current, m.group(2))
        if stored in K_SHOWN:
            values[current] = K_SHOWN[stored]
        elif stored not in K_MISMATCH:
            return None
        pairs.add((values[current], values[shown_type]))
    if falls_into_the_routine(lines):
        # Reached before any call: K unset, a single there.
        pairs.add((K_UNSET["SNG"], K_UNSET[shown_type]))
    return pairs


def falls_into_the_routine(lines):
    """Whether the subroutine that shows K may be reached without a call: the line before
    it in the text ends in a RETURN (or is one), whose error (RETURN without GOSUB, where a
    GOTO went there) a handler's RESUME NEXT goes on after, into the next line."""
    if not any("RESUME NEXT" in text for text in lines):
        return False
    before = [lines[k - 1] for k in range(1, len(lines)) if lines[k] == K_ROUTINE]
    return any(text == "RETURN" or text.endswith(":RETURN") for text in before)


def def_types_in_text_order(program, pc, kv):
    """Kivo gives each variable its type when it compiles, so DEFINT, DEFSNG, DEFDBL and
    DEFSTR take effect in the order of the text, where the family's take effect as they
    run: a subroutine after the last DEF in the text that shows K ("K=" and its value) shows
    it as that DEF has it, however the DEFs ran before the call (the note before the run
    names each such line). A line is taken where what follows "K=" on each side is what
    `k_shown` gives for one call, and what comes before it (printed on the same row, a
    PRINT USING field's say) differs only as the other entries let it."""
    pairs = k_shown(program)
    if not pairs:
        return pc, kv
    # The classifier holds this table: imported here, where both are whole.
    from .classifier import classify

    def shown_k(a, b):
        if "K=" not in a or "K=" not in b:
            return False
        k_a, k_b = a.rindex("K="), b.rindex("K=")
        if (a[k_a + 2:], b[k_b + 2:]) not in pairs:
            return False
        before_a, before_b = a[:k_a], b[:k_b]
        return before_a == before_b or classify(program, ([before_a], {}), ([before_b], {})) is not None
    # A wider value that filled python3-pcbasic's row to its 80th column (its blank maybe
    # the 80th) left an empty row after it there, where Kivo's shorter row ends its line.
    # From the first row on, so that each row joined or left out lines up the rows after it
    # with Kivo's.
    rows = list(pc[0])
    # K's wider value that did not fit in the family's row began the next one there.
    k = 0
    while k + 1 < len(rows) and k < len(kv[0]):
        if rows[k].endswith("K=") and kv[0][k].startswith(rows[k]) and (rows[k + 1], kv[0][k][len(rows[k]):]) in pairs:
            rows[k:k + 2] = [kv[0][k]]
        k += 1
    k = 0
    while k + 1 < len(rows) and k < len(kv[0]):
        if reached_column_80(rows[k]) and not reached_column_80(kv[0][k]) and rows[k + 1] == "" \
                and (k + 1 >= len(kv[0]) or kv[0][k + 1] != "") and shown_k(rows[k], kv[0][k]):
            del rows[k + 1]
        k += 1
    pc, kv = same_but((rows, pc[1]), kv, shown_k)

    # Where what comes before K= differs as the entries after this one may take (a field's
    # "%" that went on from the row before here), K's value alone is taken here.
    def with_kivo_k(a, b):
        if "K=" in a and "K=" in b and (a[a.rindex("K=") + 2:], b[b.rindex("K=") + 2:]) in pairs:
            return a[:a.rindex("K=") + 2] + b[b.rindex("K=") + 2:]
        return a
    return ([with_kivo_k(a, b) for a, b in zip(pc[0], kv[0])] + list(pc[0][len(kv[0]):]), pc[1]), kv


# python3-pcbasic's PRINT USING field that would pass a row's end: the pattern a field at
# a line's start may show (its blanks or a "**" field's asterisks, an overflow's "%", a
# sign, digits maybe grouped by commas, an exponent).
USING_FIELD = re.compile(r"[ *]*%?[-+]?(?:\d[\d,]*\.?\d*|\.\d+)(?:[ED][-+]\d\d)?[-+]?")
# A PRINT USING format with a text field ("&", "!"), whose text python3-pcbasic pushes too.
TEXT_FIELD = re.compile(r'USING\s*"[^"]*[&!]')


def using_field_split(program, pc, kv):
    """Kivo writes a PRINT USING field's characters as they come, as PRINT writes a text,
    so a field that reaches past a row's end is cut there and goes on in the next row;
    python3-pcbasic begins a row with it, as PRINT does with a number. No listing run on a
    PC-98 has shown which the family does. Taken where each of python3-pcbasic's lines but
    such pairs stands as it is in Kivo's, and each pair, a line and the one it pushed, is
    one line of Kivo's: the first (as the other entries let it differ), its blanks cut off
    at the row's end put back, then the field, which began inside the row and did not fit
    in it, as the other entries let it differ; a text field's line may so push the next too
    ("[&]" of a long text, three times). python3-pcbasic pushes a format's run of literal
    characters so too ("X=" of "X=##.# Y" where only its "X" fitted)."""
    if "USING" not in program:
        return pc, kv
    pc = (fields_cut_after_blanks(pc[0], kv[0]), pc[1])
    ours, theirs = logical_lines(pc[0]), logical_lines(kv[0])
    if ours == theirs:
        return pc, kv
    texts = TEXT_FIELD.search(program) is not None
    literals = using_literals(program)
    # The classifier holds this table: imported here, where both are whole.
    from .classifier import classify

    def begins_with(text, pushed):
        """Whether Kivo's `text` begins with python3-pcbasic's pushed line, as it is or as the
        other entries let it differ (VAL's double's letter in an exponent field)."""
        return text.startswith(pushed) or (
            len(text) >= len(pushed) and classify(program, ([pushed], {}), ([text[:len(pushed)]], {})) is not None)
    i = j = 0
    while i < len(ours) and j < len(theirs):
        if ours[i] == theirs[j]:
            i, j = i + 1, j + 1
            continue
        line, joined = ours[i], theirs[j]
        i += 1
        # Each line python3-pcbasic pushed, in turn, goes on Kivo's line.
        while line != joined:
            if i == len(ours):
                return pc, kv
            pushed = ours[i]
            field = USING_FIELD.match(pushed)
            # Kivo's row that a text went on past ends with the blanks the screen cut off;
            # not where the field and the zones after it already stand in its line (a comma
            # after the field cut here pads to a nearer zone than there).
            while len(joined) < len(line) + len(pushed) and j + 1 < len(theirs) and len(joined) % 80 \
                    and not zones_after_field(pushed, joined[len(line):], len(line) % 80, field):
                joined, j = joined + " " * (80 - len(joined) % 80) + theirs[j + 1], j + 1
            rest = joined[len(line):]
            # What stands before may differ as the other entries let it (a last place).
            before = joined.startswith(line)
            blanks = len(rest) - len(rest.lstrip(" ")) if before or begins_with(joined, line) else -1
            while blanks >= 0 and not begins_with(rest[blanks:], pushed) \
                    and not zones_after_field(pushed, rest[blanks:], (len(line) + blanks) % 80, field):
                blanks -= 1  # the pushed line may begin with blanks of its own
            run = max((text for text in literals if pushed.startswith(text)), key=len, default="")
            width = max(len(field.group(0)) if field is not None else 0, len(pushed) if texts else 0, len(run))
            if blanks < 0:
                # Or the whole line, the field put back after the blanks the row's end cut
                # off, differs from Kivo's as the other entries let it (a wider number
                # there moved where Kivo's row ended).
                blanks = next((b for b in range(80 - len(line) % 80)
                               if classify(program, ([line + " " * b + pushed], {}), ([joined], {})) is not None), -1)
            column = (len(line) + blanks) % 80 if blanks >= 0 else 80
            if blanks < 0 or column == 0 or column + width <= 80:
                return pc, kv
            line = line + " " * blanks + pushed if before and rest[blanks:].startswith(pushed) else joined
            i += 1
            # A pushed text that filled its row but for a blank, which the screen cut off,
            # went on in python3-pcbasic's next row, as it goes on in Kivo's line.
            while line != joined and len(pushed) % 80 == 79 and i < len(ours) \
                    and joined.startswith(line + " " + ours[i]):
                pushed = ours[i]
                line, i = line + " " + pushed, i + 1
        j += 1
    if i != len(ours) or j != len(theirs):
        return pc, kv
    return (kv[0], pc[1]), kv


# The characters of a PRINT USING format that make its fields.
FIELD_CHARACTERS = "#.+-*$^,\\&!_"


def using_literals(program):
    """The runs of literal characters of the program's PRINT USING formats ("X=" and " Y"
    of "X=##.# Y")."""
    return {run for text in re.findall(r'USING\s*"([^"]*)"', program)
            for run in re.split("[%s]+" % re.escape(FIELD_CHARACTERS), text) if run}


def fields_cut_after_blanks(rows, kivo):
    """python3-pcbasic's `rows` with each row that a field began, pushed from a row that
    Kivo's shows alike, written as Kivo's next row where Kivo wrote the field's blanks in
    the rest of that row (the screen cut them off at its end, and a number's blank before
    them, where no field of the same format ends the row) and the rest of the field, and
    what followed it, at the next row's start."""
    rows = list(rows)
    for k in range(min(len(rows), len(kivo)) - 1):
        row, pushed = rows[k], rows[k + 1]
        field = USING_FIELD.match(pushed)
        if row != kivo[k] or len(row) >= 80 or field is None:
            continue
        # A number's blank ends the row's text, unless a field as wide as the pushed one,
        # of its shape (padded with blanks, its point in the same place), ends it: the same
        # format's field before, which has none.
        width = len(field.group(0))
        tail = row[-width:]
        after_field = tail[:1] == " " and USING_FIELD.fullmatch(tail) and tail.find(".") == field.group(0).find(".")
        cut = 80 - len(row) - (1 if row[-1:].isdigit() and not after_field else 0)
        if 0 < cut < len(field.group(0)) and pushed[:cut].strip() == "" and kivo[k + 1] == pushed[cut:]:
            rows[k + 1] = kivo[k + 1]
    return rows


def zones_after_field(pushed, kivo, column, field):
    """Whether Kivo's text `kivo`, which begins at `column` of its row, is python3-pcbasic's
    line `pushed` to its end but for the blanks of print zones after the field it begins
    with: there the field began a row, here it went on from `column` into the next row, and
    each side pads a comma to the zones of its own row."""
    if field is None or len(field.group(0)) == 0 or not kivo.startswith(field.group(0)):
        return False
    width = len(field.group(0))
    within_row = (column + width) % 80
    if column + width < 80 or column + len(kivo) >= 160:
        return False  # the field must go on into the next row, the rest stay in it
    return same_but_zone_blanks(pushed[width:], width, kivo[width:], within_row)


# Differences that are neither N88-BASIC's own nor mended: Kivo's own, each with why. A
# difference on no list is open.
# A handler's message of ERR and ERL, in either form the programs print.
HANDLER_MESSAGE = re.compile(r"(ERROR |ERR )(\d+)( IN |  )(\d+)")


def handler_run_without_error(program, pc, kv):
    """A run that RESUME NEXT led on into a handler's own lines, no error pending: there ERR
    gives 0 in python3-pcbasic and the last error's number here (Kivo keeps ERR until the
    next error), and the handler's RESUME is "RESUME without error" (20), which
    python3-pcbasic does not trap (its run stops) and Kivo's handler traps as any other
    error, the run going on. Which the PC-98 does is not known here, so it stays Kivo's.
    Taken where python3-pcbasic shows 0 for ERR with the same ERL where Kivo shows another
    number, then stops at such a RESUME, which Kivo's handler shows as error 20 in the same
    line: the screens up to that row, the files up to where python3-pcbasic's run ended."""
    first = next((k for k, (a, b) in enumerate(zip(pc[0], kv[0])) if a != b), None)
    if first is None or first + 2 != len(pc[0]) or first + 1 >= len(kv[0]):
        return pc, kv
    theirs, ours = HANDLER_MESSAGE.fullmatch(pc[0][first]), HANDLER_MESSAGE.fullmatch(kv[0][first])
    stop = re.fullmatch(r"RESUME without error in (\d+)", pc[0][first + 1])
    if theirs is None or ours is None or stop is None or theirs.group(2) != "0" or ours.group(2) == "0":
        return pc, kv
    if (theirs.group(1), theirs.group(3), theirs.group(4)) != (ours.group(1), ours.group(3), ours.group(4)):
        return pc, kv
    line = int(stop.group(1))
    trapped = HANDLER_MESSAGE.fullmatch(kv[0][first + 1])
    if trapped is None or trapped.group(2) != "20" or int(trapped.group(4)) != line:
        return pc, kv
    if "RESUME" not in line_text(program, line):
        return pc, kv
    return (pc[0][:first], pc[1]), (kv[0][:first], files_up_to(program, line, pc[1], kv[1], after_is_kivo=True))


# Those that read python3-pcbasic's texts as it printed them: the classifier runs them
# before N88-BASIC's own, whose entries write such texts as GW-BASIC's.
KIVO_OWN_FIRST = [
    ("an exponent field without a digit rounded up there", digitless_rounded_up),
]
KIVO_OWN = KIVO_OWN_FIRST + [
    ("DEF types in the order of the text", def_types_in_text_order),
    ("a PRINT USING field cut at a row's end", using_field_split),
    ("a handler run without an error", handler_run_without_error),
]
