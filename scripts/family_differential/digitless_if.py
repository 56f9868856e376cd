"""python3-pcbasic's text of a "#^^^^" field ("%.2E+01", where GW-BASIC and Kivo write
" E+01"; see `exponent_field_without_a_digit`) read back into a text that an IF compares."""
import re

from .using_fields import DIGITLESS_FIELD

# A format of PRINT # USING: what the program writes to a file.
FORMAT_WRITTEN = re.compile(r'\bPRINT\s*#\d+\s*,\s*USING\s*"([^"]*)"')
# The text variables the program reads back by INPUT # or LINE INPUT #.
TEXT_READ = re.compile(r"\bINPUT\s*#\d+\s*,\s*([A-Z]\w*\$)")
# An IF that compares texts and then prints, without ELSE or with an ELSE that only assigns
# a variable (ELSE B=LEN(S$)), whose value the screens then show or not: its condition.
IF_THEN_PRINT = re.compile(r"\bIF\s+([^:]*?)\s+THEN\s+PRINT\b(?:(?![^\r\n]*\bELSE\b)"
                           r"|[^\r\n]*?\bELSE\s+(?:LET\s+)?[A-Z]\w*[$!#%]?\s*=[^:\r\n]*(?=\r?\n|$))")
COMPARISON = re.compile(r"<>|<=|>=|[=<>]")
# How a text begins: a quote, a text variable or a function of texts (LEFT$(, CHR$(...).
TEXT_START = re.compile(r'"|[A-Z]\w*\$')


def compares_text_read_back(program):
    """Whether an IF of the program compares a text read back by INPUT # with another
    text, then prints."""
    names = set(TEXT_READ.findall(program))
    for condition in IF_THEN_PRINT.findall(program):
        sides = COMPARISON.split(condition)
        if len(sides) == 2 and any(re.search(r"\b%s" % re.escape(name), condition) for name in names) \
                and all(TEXT_START.match(side.strip()) for side in sides):
            return True
    return False


def one_run_more(longer, shorter):
    """Whether `longer` is `shorter` with one run of rows more in one place."""
    extra = len(longer) - len(shorter)
    if extra <= 0:
        return False
    first = next((k for k, (a, b) in enumerate(zip(longer, shorter)) if a != b), len(shorter))
    return longer[:first] + longer[first + extra:] == shorter


def digitless_text_decides_an_if(program, pc, kv):
    """Such a text read back may decide a comparison of texts otherwise: "B"<S$ is false
    there, where "%" sorts before "B", and true here, where S$ is "E+01". Where the program
    writes such a field to a file, reads texts back and compares one in an IF that then
    prints (and else at most assigns), the screens are taken as Kivo's where one shows one
    run of rows more than the other, in one place, and they are otherwise equal: the rows
    that IF printed on one side alone. The files stay compared whole."""
    if not any(DIGITLESS_FIELD.search(form) for form in FORMAT_WRITTEN.findall(program)):
        return pc, kv
    if not compares_text_read_back(program):
        return pc, kv
    if one_run_more(pc[0], kv[0]) or one_run_more(kv[0], pc[0]):
        return (kv[0], pc[1]), kv
    return pc, kv
