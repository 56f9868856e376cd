"""Products past the family's range, printed. Kivo's doubles are IEEE's and hold
ASC("A")*1D+20*1D+20, 6.5D+41; the family's end at 1.7D+38 with Overflow, which the
program's handler may take, and a PRINT # then leaves its line cut where the product
stood, so that what the program reads back from the file differs too. A program still
open runs through python3-pcbasic once more with each PRINT item that is such a product
written as the text Kivo prints of it, so that the rest of the run is compared as the
family would have run it with IEEE's range."""
import re

from .stops import FAMILY_RANGE, IEEE_LARGEST, WHOLE_FACTOR, whole_value
from .whole_quotients import masked

# A double constant (a D exponent or a "#"): a whole factor times it is reckoned in double.
DOUBLE_CONSTANT = r"-?(?:\d+\.?\d*|\.\d+)(?:D[-+]?\d+#?|#)"
# A factor of such a run: a double constant or a whole factor.
FACTOR = r"(?:%s|-?%s)" % (DOUBLE_CONSTANT, WHOLE_FACTOR)
# An item that is a run of factors multiplied and divided from the left, with blanks or the
# item's end around it.
ITEM = re.compile(r"(?<=[;,\s])\s*(?P<run>%s(?:[*/]%s)+)\s*(?=[;,:]|$)" % (FACTOR, FACTOR))
# A PRINT to the screen or to a file, without USING, up to where the item begins.
PRINT_BEFORE = re.compile(r"(?:^\d+\s|:|\bTHEN|\bELSE)\s*PRINT\b(?!.*\bUSING\b)(?:\s*#\s*\d+\s*,)?[^:]*$")
# Kivo prints a double of more than sixteen whole digits with a D exponent.
SIXTEEN_DIGITS = 1e16


def run_value(run):
    """The double Kivo reckons of a run from the left, where a step passes the family's
    range and the end lies past sixteen digits and within IEEE's range, else None. Before
    the first double the run may only multiply whole numbers within 32 bits: `/` of two
    whole numbers gives a single, whose own digits would then be carried."""
    total, passed, double = None, False, False
    for op, factor in re.findall(r"([*/]?)(%s)" % FACTOR, run):
        is_double = re.fullmatch(DOUBLE_CONSTANT, factor) is not None
        double = double or is_double
        x = float(factor.rstrip("#").replace("D", "E")) if is_double else float(whole_value(factor))
        if (op == "/" and (x == 0 or not double)) or (not double and total is not None and abs(total * x) >= 2 ** 31):
            return None
        total = x if total is None else total * x if op == "*" else total / x
        if abs(total) > IEEE_LARGEST["D"]:
            return None
        passed = passed or abs(total) > FAMILY_RANGE
    return total if passed and abs(total) >= SIXTEEN_DIGITS else None


def printed(value):
    """The text PRINT gives of Kivo's double `value` past sixteen digits: its sign's place,
    the fewest digits that read back as the value (sixteen, rounded, where that takes
    more) and a D exponent, then a blank (" 6.5D+41 ", " 1D+60 " of 1D+20*1D+20*1D+20)."""
    mantissa, exponent = repr(abs(value)).split("e")
    if len(mantissa.replace(".", "")) > 16:
        mantissa, exponent = ("%.15e" % abs(value)).split("e")
        mantissa = mantissa.rstrip("0").rstrip(".")
    return "%s%sD%s " % ("-" if value < 0 else " ", mantissa, exponent)


def with_past_range_printed(source):
    """`source` with each PRINT item (not PRINT USING's) that is a product past the family's
    range written as a text of what Kivo prints of it."""
    lines = []
    for text in source.replace("\r", "").split("\n"):
        shown = masked(text)  # its texts, DATA and remarks out of reach
        for m in reversed(list(ITEM.finditer(shown))):
            before = shown[:m.start("run")]
            if not PRINT_BEFORE.search(before) or before.count("(") != before.count(")"):
                continue
            value = run_value(text[m.start("run"):m.end("run")])
            if value is not None:
                text = text[:m.start("run")] + '"%s"' % printed(value) + text[m.end("run"):]
        lines.append(text)
    return "\r\n".join(lines)
