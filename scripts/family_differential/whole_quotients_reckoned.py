"""`\\` of whole numbers past 16 bits where an operand is no constant (ASC(S$)*1000\\7):
Kivo's whole numbers hold 32 bits, the family rounds each operand to 16 and stops with
Overflow. `with_whole_quotients` writes a quotient of constants as Kivo's number; this
writes each other quotient as a call of a function defined before the program's lines,
which reckons it as Kivo does (each operand rounded half away from zero, the quotient cut
toward zero) in doubles, where 32 bits are exact."""
import re

from .whole_quotients import CONSTANT, masked, without_subtracting_minus

# The function, on line 2: line 1 may hold another second run's definition, and a generated
# program begins at line 10. Its arguments are read once, as the operands are.
QUOTIENT_FUNCTION = "FNQ32#"
QUOTIENT_DEF = "2 DEF %s(L#,R#)=FIX(FIX(L#+SGN(L#)/2)/FIX(R#+SGN(R#)/2))" % QUOTIENT_FUNCTION

# A factor: a constant, or a name, a call of a function or FN, or an expression in
# parentheses (two levels deep), each maybe with a sign; a run of them joined by "*", "/"
# and "^", which bind more tightly than `\`.
NESTED = r'\((?:[^()"]|"[^"]*"|\((?:[^()"]|"[^"]*")*\))*\)'
OTHER_FACTOR = r"-?(?:[A-Z][A-Z0-9]*[$%%!#]?%s|[A-Z][A-Z0-9]*[%%!#]?|%s)" % (NESTED, NESTED)
FACTOR = r"(?:%s|%s)" % (CONSTANT, OTHER_FACTOR)
CHAIN = r"%s(?:[*/^]%s)*" % (FACTOR, FACTOR)
QUOTIENT = re.compile(r"(?P<left>%s)\\(?P<right>%s)" % (CHAIN, CHAIN))
ONLY_CONSTANTS = re.compile(r"(?:%s)(?:[*/](?:%s))*" % (CONSTANT, CONSTANT))
# What may not touch an operand: a name's or number's character, or a power before it.
BOUND_BEFORE = re.compile(r"(?:[\w.#!%$]|\^)$")
BOUND_AFTER = re.compile(r"^[\w.#!%$(]")
# Operands read more than once would draw again, or read another key.
DRAWS = re.compile(r"\bRND\b|\bINPUT\$|\bINKEY\$")
# python3-pcbasic takes no line longer than this ("Line buffer overflow").
LONGEST_LINE = 255


def first_quotient(code):
    """The span of the first `\\` in `code` (a line with its texts masked) whose operands are
    not all constants, with its two operands' texts, or None."""
    for m in QUOTIENT.finditer(code):
        left, start = without_subtracting_minus(code, m.group("left"), m.start("left"))
        if BOUND_BEFORE.search(code[:start]) or BOUND_AFTER.search(code[m.end():]):
            continue
        right = m.group("right")
        if all(ONLY_CONSTANTS.fullmatch(x) for x in (left, right)) or DRAWS.search(left + right):
            continue
        return start, m.end(), left, right
    return None


def with_quotients_reckoned(source):
    """`source` with each `\\` outside its texts, its DATA and its remarks whose operands are
    not all constants written as a call of the function of line 2, in each line that stays
    short enough for python3-pcbasic so (another is left as it is)."""
    lines = source.replace("\r", "").split("\n")
    changed = False
    for k, text in enumerate(lines):
        new = text
        while True:
            found = first_quotient(masked(new))
            if found is None:
                break
            start, end, left, right = found
            new = new[:start] + "%s(%s,%s)" % (QUOTIENT_FUNCTION, new[start:start + len(left)],
                                               new[end - len(right):end]) + new[end:]
        if new != text and len(new) <= LONGEST_LINE:
            lines[k], changed = new, True
    return QUOTIENT_DEF + "\r\n" + "\r\n".join(lines) if changed else "\r\n".join(lines)
