"""Products of whole constants past a single's 24 bits. Kivo's whole numbers hold 32 bits,
so `CINT(255)*1234567` is 314814585 here; the family reckons it as a single, 314814592
(or stops with Overflow where both factors are whole numbers of its 16 bits), and a double
reckoned on with it shows the difference (`*-2.5D-10` gives -.078703648 there). A program
still open runs through python3-pcbasic once more with each such product written as the
number Kivo reckons, so that the rest of the run is compared as the family would have run
it with 32 bits."""
import re

from .whole_quotients import BOUND_AFTER, BOUND_BEFORE, value, with_each_reckoned, without_subtracting_minus

# A whole factor as Kivo reads one: digits alone, or CINT of a constant.
WHOLE_FACTOR = r"-?(?:CINT\(-?(?:\d+\.?\d*|\.\d+)\)|\d+%?)(?![\w.#!%])"
PRODUCT = re.compile(r"%s(?:\*%s)+" % (WHOLE_FACTOR, WHOLE_FACTOR))
# A factor multiplied or divided before the first one takes it first, from the left; a `\`
# or MOD after takes the product as its operand, which that rule writes.
FACTOR_BEFORE = re.compile(r"[*/]\s*$")
OPERAND_AFTER = re.compile(r"^\s*(?:\\|MOD\b)")
SINGLE_BITS, THIRTY_TWO_BITS = 2 ** 24, 2 ** 31


def first_product(code):
    """The span of the first product of whole constants in `code` (a line with its texts
    masked) whose value a single does not hold and 32 bits do, with that value, or None."""
    for m in PRODUCT.finditer(code):
        text, start = without_subtracting_minus(code, m.group(0), m.start())
        before, after = code[:start], code[m.end():]
        if BOUND_BEFORE.search(before) or FACTOR_BEFORE.search(before):
            continue
        if BOUND_AFTER.search(after) or OPERAND_AFTER.search(after):
            continue
        total = value(text)
        if total is None or not SINGLE_BITS < abs(total) < THIRTY_TWO_BITS:
            continue
        return start, m.end(), int(total)
    return None


def with_whole_products(source):
    """`source` with every product of whole constants past 24 bits and within 32, outside
    its texts, its DATA and its remarks, written as the whole number Kivo reckons."""
    return with_each_reckoned(source, first_product)
