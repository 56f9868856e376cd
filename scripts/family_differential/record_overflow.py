"""A double printed into a record in sixteen digits there and in fewer here (see
`sixteenth_digit`) may fill the record there alone: FIELD overflow stops the family's run."""
import re

from .listing import line_text
from .printed_numbers import NUMBER, digits
from .stops import files_up_to, first_difference

# A file opened for records, with its number, name and record length.
RANDOM_OPEN_SIZED = re.compile(r'OPEN\s*"R"\s*,\s*#(\d+)\s*,\s*"([^"]+)"\s*,\s*(\d+)')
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
    for number, name, length in RANDOM_OPEN_SIZED.findall(program):
        data, length = kv[1].get(name, b""), int(length)
        if number not in printed_into:
            continue
        for start in range(0, len(data), length):
            end = data.find(b"\r\n", start, start + length)
            if end >= 0 and fills_the_record_there(data[start:end + 2], length):
                return (pc[0][:first], pc[1]), (kv[0][:first], files_up_to(program, line, pc[1], kv[1], after_is_kivo=True))
    return pc, kv
