"""`\\` and MOD of whole numbers past 16 bits. Kivo's whole numbers hold 32 bits, so
`32767*255\\7` is 1193655 here; the family rounds the operands of `\\` and MOD to 16 bits
and stops with Overflow. A program still open runs through python3-pcbasic once more with
each such quotient or remainder of constants written as the number Kivo reckons, so that
the rest of the run is compared as the family would have run it with 32 bits."""
import re
from fractions import Fraction

# A constant as the generator writes it (or CINT of one), with a minus before it where it is a
# sign, and a run of them multiplied and divided: the operand of `\` or MOD, which binds less
# tightly.
CONSTANT = r"-?(?:CINT\(-?(?:\d+\.?\d*|\.\d+)\)|(?:\d+\.?\d*|\.\d+)(?:[ED][-+]?\d+)?[#!%]?)"
CHAIN = r"%s(?:[*/]%s)*" % (CONSTANT, CONSTANT)
OPERATION = re.compile(r"(?P<left>%s)\s*(?P<op>\\|\bMOD\b)\s*(?P<right>%s)" % (CHAIN, CHAIN))
# What may not stand before the left operand (it would bind it otherwise) and after the
# right one: a name's or number's character touching it, a power, another `\` or MOD before
# (which reckons first, from the left), and after it the `\` that a MOD's operand goes on to.
BOUND_BEFORE = re.compile(r"(?:[\w.#!%$]|(?:\^|\\|\bMOD)\s*)$")
BOUND_AFTER = re.compile(r"^(?:[\w.#!%$(]|\s*\^)")
MOD_OPERAND_GOES_ON = re.compile(r"^\s*\\")
# A word of two letters or more is a statement's or an operator's (PRINT -3, TO -3); the
# generator's variables have one letter.
KEYWORD_BEFORE = re.compile(r"(?<!\w)[A-Z]{2,}\s*$")
# What ends a value, so that a minus after it subtracts.
VALUE_BEFORE = re.compile(r"[\w.#!%$)\"]\s*$")
# A result past 2 ** 24 reads as a single there, as Kivo's whole number turns into one
# beside a single (C!-1234567*1000\2); printed alone it shows as a single there, which the
# entry of whole numbers of 32 bits compares.
SIXTEEN_BITS, THIRTY_TWO_BITS = 2 ** 15, 2 ** 31


def value(chain):
    """The exact value of a run of constants multiplied and divided, from the left, or None
    where a step leaves 32 bits or divides by zero."""
    terms = re.findall(r"([*/]?)(%s)" % CONSTANT, chain)
    total = None
    for op, number in terms:
        negated = number.startswith("-")
        number = number.lstrip("-")
        if number.startswith("CINT("):
            inner = Fraction(number[5:-1])
            number = str(int(inner + (Fraction(1, 2) if inner >= 0 else Fraction(-1, 2))))
        x = Fraction(number.rstrip("#!%").replace("D", "E")) * (-1 if negated else 1)
        if op == "/" and x == 0:
            return None
        total = x if total is None else total * x if op == "*" else total / x
        if abs(total) >= THIRTY_TWO_BITS:
            return None
    return total


def operand(chain):
    """The whole number Kivo makes of a run of constants as the operand of `\\` or MOD: its
    value, rounded half away from zero where it has a fraction. None where the value is
    unknown, or where its fraction could round the other way: one that a single or `/`
    reckons, or that lies too near a half for a double's last bits."""
    x = value(chain)
    if x is None or x.denominator == 1:
        return x
    numbers = [c.lstrip("-") for c in re.findall(CONSTANT, chain)]
    if "/" in chain or not all(re.search(r"[#D]", c) or Fraction(c.rstrip("!%")).denominator == 1
                               for c in numbers if not c.startswith("CINT(")):
        return None
    if abs(abs(x) % 1 - Fraction(1, 2)) <= abs(x) / 2 ** 40:
        return None
    whole = int(abs(x) + Fraction(1, 2)) * (1 if x > 0 else -1)
    return whole if -THIRTY_TWO_BITS <= whole < THIRTY_TWO_BITS else None


def reckoned(left, op, right):
    """Kivo's `left \\ right` or `left MOD right` of two whole numbers of 32 bits: the
    quotient cut toward zero, the remainder with the dividend's sign."""
    quotient = abs(left) // abs(right) * (1 if (left < 0) == (right < 0) else -1)
    return quotient if op == "\\" else left - right * quotient


def without_subtracting_minus(code, text, start):
    """`text`, which stands at `start` of `code`, and its start, without its minus where
    that minus subtracts (it comes after a value, not after a word such as PRINT or TO)."""
    before = code[:start]
    if text.startswith("-") and VALUE_BEFORE.search(before) and not KEYWORD_BEFORE.search(before):
        return text[1:], start + 1
    return text, start


def first_operation(code):
    """The span of the first `\\` or MOD of whole constants past 16 bits in `code` (a line
    with its texts masked) and the whole number Kivo reckons for it, or None."""
    for m in OPERATION.finditer(code):
        left_text, start = without_subtracting_minus(code, m.group("left"), m.start("left"))
        before, after = code[:start], code[m.end():]
        if BOUND_BEFORE.search(before) or BOUND_AFTER.search(after):
            continue
        if m.group("op") != "\\" and MOD_OPERAND_GOES_ON.search(after):
            continue
        left, right = operand(left_text), operand(m.group("right"))
        if left is None or right is None or right == 0:
            continue
        if all(-SIXTEEN_BITS <= x < SIXTEEN_BITS for x in (left, right)):
            continue  # the family reckons it alike
        return start, m.end(), reckoned(int(left), m.group("op"), int(right))
    return None


def masked(text):
    """`text` with the characters of its texts in quotes made "x" and all from its DATA,
    REM or "'" on cut off: only its code is reckoned with."""
    out, quoted = [], False
    for c in text:
        out.append("x" if quoted and c != '"' else c)
        quoted = quoted != (c == '"')
    code = "".join(out)
    return re.split(r"\bDATA\b|\bREM\b|'", code, maxsplit=1)[0]


def with_each_reckoned(source, first):
    """`source` with each span that `first` finds in a line with its texts masked (the first
    one, its start, end and whole number, or None) written as that number, in brackets
    where it is negative, one after another."""
    lines = source.replace("\r", "").split("\n")
    for k, text in enumerate(lines):
        while True:
            found = first(masked(text))
            if found is None:
                break
            start, end, result = found
            text = text[:start] + (str(result) if result >= 0 else "(%d)" % result) + text[end:]
        lines[k] = text
    return "\r\n".join(lines)


def with_whole_quotients(source):
    """`source` with every `\\` and MOD of whole constants past 16 bits, outside its texts,
    its DATA and its remarks, written as the whole number Kivo reckons."""
    return with_each_reckoned(source, first_operation)
