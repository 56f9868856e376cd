"""python3-pcbasic's text of a "#^^^^" field whose one digit rounded up to the next power of
ten ("%.1E+01" of .9999999), where Kivo's exponent is that of the value's first digit as it
is (" E+00"; see `exponent_field_without_a_digit`)."""
import itertools
import re

from .using_fields import DIGITLESS_FIELD, exponent_field_without_a_digit, in_lines

# python3-pcbasic's text of such a field whose one digit is 1: its sign, letter and exponent.
ROUNDED_TO_ONE = re.compile(r"%(-?)\.1([ED])([-+]\d\d)")
# The most such texts of a line tried in every mix.
MOST_TEXTS = 4


def digitless_rounded_up(program, pc, kv):
    """python3-pcbasic prints a field without a digit's place as it prints a number too wide
    for its field: "%", then the value rounded to one digit and that digit's exponent, so
    .9999999 is "%.1E+01". The field shows no digit, and GW-BASIC's 1 is " E+01": Kivo
    prints the exponent of the value's first digit unrounded (" E+00" of .9999999), where
    python3-pcbasic's rounding to a digit the field has no place for moved its exponent up.
    No listing run on a PC-98 has shown which the family prints: Kivo's own reading, left
    open. Where the program writes such a field, a line that the field's own entry does not
    take is written with some of its texts whose digit is 1 given the exponent one less,
    where that entry then takes the line alone against Kivo's."""
    if not DIGITLESS_FIELD.search(program):
        return pc, kv

    def taken(a, b):
        """Whether the field's entry writes `a` as `b`: Kivo never shows python3-pcbasic's
        text itself."""
        return a != b and exponent_field_without_a_digit(program, ([a], {}), ([b], {}))[0][0] == [b]

    def lowered(a, b):
        found = list(ROUNDED_TO_ONE.finditer(a))[:MOST_TEXTS]
        if not found or a == b or taken(a, b):
            return a
        for size in range(1, len(found) + 1):
            for chosen in itertools.combinations(found, size):
                out, at = "", 0
                for m in chosen:
                    out += a[at:m.start()] + "%%%s.1%s%+03d" % (m.group(1), m.group(2), int(m.group(3)) - 1)
                    at = m.end()
                out += a[at:]
                if taken(out, b):
                    return out
        return a
    return in_lines(pc, kv, lowered)
