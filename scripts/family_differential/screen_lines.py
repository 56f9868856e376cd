"""Lines of a screen and of a file: rows joined into the lines PRINT wrote, and the rule
that takes a line of python3-pcbasic's as Kivo's where the two differ only as an entry
allows."""
import re

from .printed_numbers import NUMBER


def rows_of_lines(rows):
    """The screen's rows grouped by the lines printed: a row of all 80 columns goes on in
    the next."""
    lines, group = [], []
    for row in rows:
        group.append(row)
        if len(row) < 80:
            lines.append(group)
            group = []
    return lines + ([group] if group else [])


def logical_lines(rows):
    """The screen's lines as printed."""
    return ["".join(group) for group in rows_of_lines(rows)]


def reached_column_80(row):
    """Whether a row of the screen, its final blanks cut off, was written to its 80th column:
    it is 80 long, or 79 and ends with a number, whose blank filled the 80th."""
    return len(row) == 80 or (len(row) == 79 and row[-1].isdigit())


# A number as PRINT shows it: a blank or a minus, then its digits.
PRINTED_NUMBER = re.compile(r"[ -](?:\d+\.?\d*|\.\d+)(?:[ED][-+]\d\d)?")


def row_cut_by_print(line, following):
    """`line` and the row `following` it as one line, where PRINT may have begun that row
    because of where `line` ended, else None: a number that did not fit in the row with
    its blank goes on the next, and so do a text that did not fit and an item after a comma from column 56 on, the
    row having no whole print zone left (the comma's zone then stands for the row's end).
    A row's end was cut off with its blanks: after a number, that was the number's blank.
    Columns of print zones are counted from the line's start, and a comma's row may follow
    no full row; a pushed number's row counts its zones from its own start, so the blanks
    after that number are made as many more as keep its zones' columns in the line."""
    ends = line + " " if line[-1:].isdigit() else line
    column = len(ends) % 80
    number = PRINTED_NUMBER.match(following)
    if number is not None and column + len(number.group(0)) + 1 > 80:
        rest = following[number.end():]
        return ends + number.group(0) + (" " * (-len(ends) % 14) if rest.startswith("  ") else "") + rest
    # So does a text that did not fit, a row of letters alone ("HELLO WORLD" after " 1000 "
    # at column 72); a row with digits may hold more items ("IN" then " 60").
    if number is None and following[:1] not in ("", " ") and column + len(following) > 80 \
            and not re.search(r"\d|  ", following):
        return ends + following
    return row_cut_by_comma(line, following)


def row_cut_by_comma(line, following):
    """`line` and the row `following` it as one line where a comma from column 56 on may
    have begun that row, else None (see `row_cut_by_print`)."""
    ends = line + " " if line[-1:].isdigit() else line
    if 56 <= len(ends) < 80:
        return ends + " " * (14 - len(ends) % 14) + following
    return None


def row_cut_by_wider_text(line, following, beside):
    """`line` and the row `following` it as one line where a text began that row because it
    did not fit, where on the other side, in the line `beside` it, what stands in its place
    fitted in the row: it is wider here, as a number it holds is (a double's digits read
    back into it); else None. After a comma the text began at the next print zone, whose
    blanks the row leaves out; the line beside shows them there."""
    ends = line + " " if line[-1:].isdigit() else line
    blanks = re.match(" *", beside[len(line):]).end() if beside.startswith(line) else 0
    if blanks and (len(line) + blanks) % 14 == 0:
        ends = beside[:len(line) + blanks]
    column = len(ends) % 80
    if following[:1] not in ("", " ") and column + len(following) > 80 >= column + len(beside[len(ends):]):
        return ends + following
    return None


def row_of_a_text_that_fitted_beside(line, following, beside):
    """`line` and the row `following` it as one line where a text began that row because it
    did not fit after `line`, where the same text stands within one row of the line
    `beside` it on the other side, which came to that row otherwise (a wider number, or a
    field cut at a row's end, took the rows before it there); else None. The text follows
    right after, or after a number's blank where `beside` has a blank before it."""
    ends = line + " " if line[-1:].isdigit() else line
    if following[:1] in ("", " ") or len(ends) % 80 + len(following) <= 80:
        return None
    places = [m.start() for m in re.finditer("(?=%s)" % re.escape(following), beside)]
    fitted = [q for q in places if q % 80 + len(following) <= 80]
    if not fitted:
        return None
    return (ends if beside[fitted[0] - 1:fitted[0]] == " " else line) + following


def row_ended_in_blanks(line, following):
    """`line` and the row `following` it as one line where `line`'s last row was written to
    its end in blanks, which the screen's rows leave out (a text read back that holds a
    wider number's zone of blanks there), else None."""
    return line + " " * (-len(line) % 80) + following if len(line) % 80 else None


def without_wrapped_blank_rows(rows, files):
    """The rows without each empty row that only blanks went on to: the row before it goes
    on in blanks past the row's end in a line of one of the `files` (a text read back that
    ends in a wider number's zone of blanks, printed again), else an empty row stays, as
    an empty line a program printed."""
    texts = [data.decode("latin-1") for data in files.values()]
    kept = []
    for before, row in zip([""] + rows, rows):
        if row or not any(before + " " * (81 - len(before)) in text for text in texts):
            kept.append(row)
    return kept


def without_rows_after_full(pc_rows, kv_rows):
    """python3-pcbasic's rows without each empty row that a row written to its 80th column
    (a wider number's blank may be the 80th) left after it there, where Kivo's row in its
    place ends short of that column (the lines are then compared as they are)."""
    rows, k = list(pc_rows), 0
    while k + 1 < len(rows) and k < len(kv_rows):
        if rows[k + 1] == "" and reached_column_80(rows[k]) and not reached_column_80(kv_rows[k]):
            del rows[k + 1]
        k += 1
    return rows


def aligned_lines(pc_rows, kv_rows, differs, join=row_cut_by_print, join_beside=None, lines_of=logical_lines):
    """Kivo's lines, each joined again from its rows and, where a number of another width
    moved the cut (`row_cut_by_print`, or `join_beside`, which sees python3-pcbasic's line
    too), from the rows after, so that each stands beside the line of python3-pcbasic's
    (`lines_of` its rows) that it prints alike as `differs` allows; None where the two do
    not line up so."""
    ours, theirs = lines_of(pc_rows), logical_lines(kv_rows)
    aligned, k = [], 0
    for line in ours:
        if k == len(theirs):
            return None
        joined = theirs[k]
        k += 1
        while joined != line and not differs(line, joined):
            joined = ((join_beside and join_beside(joined, theirs[k], line)) or join(joined, theirs[k])
                      if k < len(theirs) else None)
            if joined is None:
                return None
            k += 1
        aligned.append(joined)
    return aligned if k == len(theirs) else None


def comma_lines(rows):
    """The screen's lines with each row that a comma may have ended (from column 56 on)
    joined to the row after it (`row_cut_by_comma`)."""
    lines = []
    for line in logical_lines(rows):
        joined = row_cut_by_comma(lines[-1], line) if lines else None
        if joined is None:
            lines.append(line)
        else:
            lines[-1] = joined
    return lines


def alike_comma_lines(pc_rows, kv_rows, differs):
    """Whether both screens, their commas' rows joined on each side, are line for line
    alike as `differs` allows: a wider number moved the zones of every item after it, so
    each side's commas began rows at other items."""
    ours, theirs = comma_lines(pc_rows), comma_lines(kv_rows)
    return len(ours) == len(theirs) and all(a == b or differs(a, b) for a, b in zip(ours, theirs))


def partly_aligned(pc_rows, kv_rows, differs):
    """python3-pcbasic's rows with each line that stands for Kivo's line in its place as
    `differs` allows, maybe joined from two rows a comma from column 56 on split there
    (`row_cut_by_comma`), or standing for two lines of Kivo's where a wider text began a row
    (`row_cut_by_wider_text`), written as Kivo's, and every other line kept as it is, one
    for one against Kivo's, for the other entries to take; None where the two do not have
    as many lines so. Two differences that each move rows (a shorter number kept a comma's
    item in its row here; a K= row another rule takes) then no longer hide each other."""
    ours, theirs = rows_of_lines(pc_rows), rows_of_lines(kv_rows)
    rows, k, j = [], 0, 0
    while j < len(theirs):
        if k == len(ours):
            return None
        group, ours_line = theirs[j], "".join(ours[k])
        line = "".join(group)
        joined = row_cut_by_comma(ours_line, "".join(ours[k + 1])) if k + 1 < len(ours) else None
        wider = row_cut_by_wider_text(line, "".join(theirs[j + 1]), ours_line) if j + 1 < len(theirs) else None
        if ours_line == line or differs(ours_line, line):
            rows, k, j = rows + group, k + 1, j + 1
        elif joined is not None and differs(joined, line):
            rows, k, j = rows + group, k + 2, j + 1
        elif wider is not None and differs(ours_line, wider):
            rows, k, j = rows + group + theirs[j + 1], k + 1, j + 2
        else:
            rows, k, j = rows + ours[k], k + 1, j + 1
    return rows if k == len(ours) else None


def same_but(pc, kv, differs):
    """Both results, with each screen line and each line of a file of python3-pcbasic's that
    differs from Kivo's only as `differs(pc_text, kivo_text)` allows taken as Kivo's."""
    screen = [b if a != b and differs(a, b) else a for a, b in zip(pc[0], kv[0])] + pc[0][len(kv[0]):]
    # A number longer or shorter on one side moves where a long line is cut into rows; a
    # comma's row may so begin on either side.
    if screen != kv[0] and logical_lines(screen) != logical_lines(kv[0]) and (
            aligned_lines(screen, kv[0], differs)
            or aligned_lines(screen, kv[0], differs, join_beside=row_cut_by_wider_text)
            or aligned_lines(screen, kv[0], differs, lines_of=comma_lines)
            or aligned_lines(kv[0], screen, lambda a, b: differs(b, a), row_cut_by_comma)
            or aligned_lines(kv[0], screen, lambda a, b: differs(b, a), row_cut_by_comma,
                             join_beside=row_of_a_text_that_fitted_beside)
            or aligned_lines(screen, kv[0], differs, row_ended_in_blanks)
            or aligned_lines(screen, without_wrapped_blank_rows(*kv[:2]), differs, row_ended_in_blanks)
            or aligned_lines(without_rows_after_full(pc[0], kv[0]), kv[0], differs)
            or alike_comma_lines(screen, kv[0], differs)):
        screen = kv[0]
    elif len(logical_lines(screen)) != len(logical_lines(kv[0])):
        screen = partly_aligned(screen, kv[0], differs) or screen
    files = dict(pc[1])
    for name, data in pc[1].items():
        other = kv[1].get(name)
        if other is None or data == other:
            continue
        ours, theirs = data.decode("latin-1").split("\n"), other.decode("latin-1").split("\n")
        if len(ours) == len(theirs):
            lines = [b if a != b and differs(a, b) else a for a, b in zip(ours, theirs)]
            if len(data) == len(other) and record_padding(lines[-1], theirs[-1]):
                lines[-1] = theirs[-1]
            files[name] = "\n".join(lines).encode("latin-1")
        elif differs(data.decode("latin-1"), other.decode("latin-1")):
            files[name] = other
    return (screen, files), kv


def record_padding(a, b):
    """Whether `a` and `b` are the padding of a record after its last line end, runs of the
    same character: a record keeps its length, so a line of another width before it (a
    number printed wider) leaves the padding as much shorter."""
    return a != b and a != "" and b != "" and set(a) == set(b) and len(set(a)) == 1


def number_pairs(pc, kv):
    """The pairs of numbers, python3-pcbasic's and Kivo's, that stand in the same place of
    the same line of the screens and of the files and differ."""
    lines = list(zip(pc[0], kv[0]))
    for name, data in pc[1].items():
        if name in kv[1]:
            lines += zip(data.decode("latin-1").split("\n"), kv[1][name].decode("latin-1").split("\n"))
    pairs = set()
    for a, b in lines:
        found_a, found_b = NUMBER.findall(a), NUMBER.findall(b)
        if len(found_a) == len(found_b):
            pairs |= {(x, y) for x, y in zip(found_a, found_b) if x != y}
    return pairs
