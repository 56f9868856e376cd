"""A single of the family's reckoned on with a double: where N88-BASIC holds a double, the
family may hold a single, and what the program reckons from it with a double shows that
single's bits in a double's digits."""
import re

from .doubles import DOUBLE_FUNCTION_CALL
from .printed_numbers import as_single, digits, near_numbers
from .screen_lines import same_but


# A double constant of a program: a "#" or a D exponent, or more than seven digits.
DOUBLE_CONSTANT = re.compile(r"(?<![\w.$%!#])(?:(?:\d+\.?\d*|\.\d+)(?:#|D[-+]?\d+)|\d{8,}(?:\.\d*)?|\d*\.\d{8,})")


# A double (a constant, or D# where it holds 1#/3), an operator and a number constant.
# The number may be negated, and a single's (12345678#*-1E-03).
DOUBLE_THEN_CONSTANT = re.compile(r"(D#|%s)([-+*/])(-?(?:\d+\.?\d*|\.\d+)(?:E[-+]?\d+)?)(?![\w.#!%%$])"
                                  % DOUBLE_CONSTANT.pattern)


def double_constants(program):
    """The values of the double constants a program writes outside its texts, and 1#/3, and
    where it READs a double variable, the numbers of its DATA (READ D# of DATA 1234567, and
    of DATA 3.14159 the nearest single, which Kivo's READ gives); and
    such a double joined to a number constant after it, a double the operation after meets
    (3.14159265358979#/7-10/3, D#/2-C!/3 where D# holds 1#/3 alone)."""
    text = re.sub(r'"[^"\r\n]*"?', '""', program.upper())
    values = {float(c.rstrip("#").replace("D", "E")) for c in DOUBLE_CONSTANT.findall(text)}
    third = text.count("D#=") == 1 and "D#=1#/3" in text and not re.search(r"\b(?:READ|INPUT|SWAP|FOR)\b[^:\r\n]*D#", text)
    for operand, operator, number in DOUBLE_THEN_CONSTANT.findall(text):
        if operand == "D#" and not third:
            continue
        d = 1 / 3 if operand == "D#" else float(operand.rstrip("#").replace("D", "E"))
        # A constant of seven digits or fewer is a single.
        n = as_single(float(number)) if digits(number) <= 7 else float(number)
        if operator != "/" or n != 0:
            values.add({"+": d + n, "-": d - n, "*": d * n, "/": d / n if n else 0}[operator])
    if re.search(r"\bREAD [^:]*#", text):
        for items in re.findall(r"\bDATA ([^\r\n]*)", text):
            numbers = [item.strip() for item in items.split(",")
                       if re.fullmatch(r"-?(?:\d+\.?\d*|\.\d+)(?:[ED][-+]?\d+)?", item.strip())]
            values |= {float(item.replace("D", "E")) for item in numbers}
            # An item of seven digits or fewer without D is a single: READ D# reads its nearest.
            values |= {as_single(float(item)) for item in numbers if "D" not in item and digits(item) <= 7}
    return values | ({1 / 3} if "1#/3" in text else set())


def kept_single_joined_to_double(program, pc, kv):
    """N88-BASIC reckons SQR and the other functions of a double in double precision, VAL
    gives a double, and READ gives a double variable the nearest single of a DATA item of
    seven digits; the family keeps a single in each, and a double joined to it shows its
    bits (12345678#*SQR(ABS(D#)) is 7127780.388697386 there, 7127780.51662844 here). Where
    the program has such a source, a pair is taken where python3-pcbasic's double is, to its
    fifteenth digit, one of the program's double constants and Kivo's other operand, that
    operand kept in a single, joined by + - * or / in either order. And where a double and
    a single nearly cancel in a sum (D#/2-C!/3), to the last bits of the larger: the
    family's double of 56 bits then shows in the difference's ninth digit."""
    constants = double_constants(program)
    code = re.sub(r'"[^"\r\n]*"?', '""', program.upper())
    sources = (DOUBLE_FUNCTION_CALL.search(code) is not None or "VAL(" in code
               or re.search(r"\bREAD [^:]*#", code) is not None)

    # Each join, the operand it leaves to Kivo's number, and whether it adds.
    def reckoned(d, v):
        yield lambda q: d + q, v - d, True
        yield lambda q: d - q, d - v, True
        yield lambda q: q - d, v + d, True
        if d != 0:
            yield lambda q: d * q, v / d, False
            yield lambda q: q / d, v * d, False
        if v != 0:
            yield lambda q: d / q, d / v, False

    def close(x, y, u, v):
        # python3-pcbasic's double carries a single's bits, so it is long.
        if digits(x) < 10 or u == v:
            return False
        for d in constants:
            for join, q, adds in reckoned(d, v):
                try:
                    family = join(as_single(q))
                except ZeroDivisionError:
                    continue
                # To fifteen digits, as `sixteenth_digit` compares doubles, or, where a sum's
                # operands nearly cancel, to the last bits of the larger.
                larger = max(abs(d), abs(q))
                cancelled = adds and abs(u) < 2.0 ** -10 * larger and abs(family - u) <= 4e-16 * larger
                if family == family and (cancelled or (sources and "%.14e" % family == "%.14e" % u)):
                    return True
        return False
    return same_but(pc, kv, lambda a, b: near_numbers(a, b, close))
