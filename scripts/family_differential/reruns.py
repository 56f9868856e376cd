"""The second runs of python3-pcbasic that a program still open gets: to its first error
where Kivo's run stopped, and as the dialect's own rules would have it run: with the
nearest singles given, with functions of a double in double, with whole quotients of 32
bits, with products of whole constants past 32 bits stopped and those past 24 bits kept
whole, with whole variables that READ reads held in doubles, with products past the
family's range printed as Kivo's doubles hold them."""
import itertools
import re
import struct

from . import runs
from .doubles import DOUBLE_FUNCTION_CALL
from .listing import code
from .past_range_printed import with_past_range_printed
from .printed_numbers import SINGLE_CONSTANT, as_single, digits
from .stops import product_past_32_bits
from .whole_products import with_whole_products
from .whole_quotients import with_whole_quotients
from .whole_quotients_reckoned import with_quotients_reckoned

# The names of the entries that the second runs stand for.
NEAREST_SINGLES = "python3-pcbasic's roots and constants off the nearest single"
DOUBLE_FUNCTIONS = "functions of a double in double"
WHOLE_NUMBERS = "whole numbers of 32 bits"
PRODUCTS_PAST_32_BITS = "whole constants past 32 bits stop"
PAST_THE_FAMILY_RANGE = "a number past the family's range"


FIRST_ERROR_HANDLER = 65000


def to_first_error(source, stopped):
    """`source` with a handler set before its first line that ends the run at its first
    error and says where. Line `stopped` sets that handler again before its statements:
    the program's ON ERROR GOTO 0 would otherwise leave a Division by zero there to
    python3-pcbasic's own handling, which goes on. A product of whole constants past 32
    bits in that line, which stops Kivo's run and not the family's, is made a division by
    zero, so that the run ends where that product is reckoned."""
    lines = source.replace("\r", "").split("\n")
    head = "%d " % stopped
    for k, text in enumerate(lines):
        if not text.startswith(head):
            continue
        product = product_past_32_bits(text)
        if product is not None:
            text = text[:product.start()] + "(1/0)" + text[product.end():]
        lines[k] = "%sON ERROR GOTO %d:%s" % (head, FIRST_ERROR_HANDLER, text[len(head):])
    return with_first_line("ON ERROR GOTO %d" % FIRST_ERROR_HANDLER,
                           "\r\n".join(lines) + '%d PRINT "STOPPED IN";ERL:END\r\n' % FIRST_ERROR_HANDLER)


def with_first_line(statement, source):
    """`source` with line 1, before every line a generated program has, holding
    `statement`."""
    return "1 %s\r\n%s" % (statement, source)


def run_pcbasic_to_first_error(source, stopped):
    """python3-pcbasic's files where its run of `source` met its first error, and the line of
    that error (None where no error ended it): Division by zero and a floating Overflow
    stop Kivo's run at line `stopped`, while python3-pcbasic shows them and goes on, and
    may write a file again after."""
    screen, files = runs.run_pcbasic(to_first_error(source, stopped))
    m = re.search(r"STOPPED IN (\d+)$", screen[-1]) if screen else None
    return files, int(m.group(1)) if m else None


# python3-pcbasic's SQR lies up to two places below the root, and some of its constants
# read a place off the nearest single (see the dialect's numbers in n88_own); a program that
# reckons on with them carries that into what it prints. Such a program runs a second time
# with the nearest singles given: SQR calls a function of the script's own, one step of
# Newton's in double from python3-pcbasic's root, which is then near enough to give the
# nearest single (an argument of 0 divides by 1, not by its root), and each single constant
# with a fraction or an exponent is written as the bytes of its nearest single.
NEAREST_ROOT = "FNQR!"
NEAREST_ROOT_DEF = "DEF %s(X#)=CSNG((SQR(X#)+X#/(SQR(X#)-(SQR(X#)=0)))/2#)" % NEAREST_ROOT


def nearest_single(text):
    """The single nearest the decimal `text` of seven digits or fewer (such a decimal lies
    too far from any point halfway between two singles for the double between to round
    the wrong way)."""
    return as_single(float(text.rstrip("!")))


def microsoft_single(value):
    """CVS of a text of four characters that gives the single `value` (positive) in the
    Microsoft binary format: three bytes of mantissa, the sign in the top bit of the third,
    then the exponent, which is IEEE's plus two; None outside its range."""
    try:
        bits = struct.unpack("<I", struct.pack("<f", value))[0]
    except OverflowError:
        return None  # past a single's range: the constant stays as it is written
    exponent, mantissa = bits >> 23, bits & 0x7FFFFF
    if exponent == 0:
        return "0" if mantissa == 0 else None  # below the format's range
    codes = (mantissa & 0xFF, (mantissa >> 8) & 0xFF, mantissa >> 16, exponent + 2)
    return "CVS(%s)" % "+".join("CHR$(%d)" % c for c in codes)


# python3-pcbasic takes no line longer than this ("Line buffer overflow").
LONGEST_LINE = 255


def with_nearest_singles(source):
    """`source` with the function of the nearest root defined before its first line, each
    SQR( outside its texts calling it, and each single constant outside its texts, its
    DATA and its remarks written as its nearest single, in each line that stays short
    enough for python3-pcbasic so (another keeps its constants, or is left as it is)."""
    def constant(m):
        if digits(m.group(0).rstrip("!")) > 7:
            return m.group(0)
        return microsoft_single(nearest_single(m.group(0))) or m.group(0)

    def rewritten(text, constants):
        parts, ended = text.split('"'), False
        for p in range(0, len(parts), 2):
            if ended:
                break
            code = re.split(r"\bDATA\b|\bREM\b|'", parts[p], maxsplit=1)[0]
            ended = len(code) < len(parts[p])
            code_now = code.replace("SQR(", NEAREST_ROOT + "(")
            if constants:
                code_now = SINGLE_CONSTANT.sub(constant, code_now)
            parts[p] = code_now + parts[p][len(code):]
        return '"'.join(parts)
    lines = source.replace("\r", "").split("\n")
    for k, text in enumerate(lines):
        lines[k] = next((line for line in (rewritten(text, True), rewritten(text, False))
                         if len(line) <= LONGEST_LINE), text)
    return with_first_line(NEAREST_ROOT_DEF, "\r\n".join(lines))


def with_nearest_data(source):
    """`source` with each single constant among its DATA items (seven digits or fewer, with
    a fraction or an exponent) written as the sixteen digits of its nearest single, which
    python3-pcbasic reads as that single, into a single and into a double alike (READ D# of
    3.14159 reads a place off there). An item read into a text then reads otherwise, and
    such a run only stays open."""
    def item(text):
        sign, bare = ("-", text[1:]) if text.startswith("-") else ("", text)
        if not re.fullmatch(SINGLE_CONSTANT.pattern, bare) or digits(bare.rstrip("!")) > 7:
            return text
        return sign + "%.16g" % nearest_single(bare)

    lines = source.replace("\r", "").split("\n")
    for k, text in enumerate(lines):
        m = re.match(r"(\d+ DATA )(.*)$", text)
        if m is not None:
            # The items, a quoted one whole with its commas.
            parts = re.findall(r'"[^"]*"?|[^,]+|(?<![^,])(?=,|$)', m.group(2))
            lines[k] = m.group(1) + ",".join(part if part.startswith('"') else item(part) for part in parts)
    return "\r\n".join(lines)


# What stops python3-pcbasic with Overflow (6) where it stands, as ON ERROR sees it: its
# whole sums do not overflow, its CINT does.
FAMILY_OVERFLOW = "CINT(32768)"


def with_products_stopped(source):
    """`source` with each product of whole constants past 32 bits (`product_past_32_bits`),
    which is Overflow in Kivo's whole numbers, written as what is Overflow in the family's,
    in the same place of its statement: the items before it are printed or written, and a
    handler's RESUME NEXT goes on after the statement, as here, so that what the program
    does after (reads back the file the statement did not write) is compared."""
    lines = source.replace("\r", "").split("\n")
    for k, text in enumerate(lines):
        product = product_past_32_bits(text)
        while product is not None:
            text = text[:product.start()] + FAMILY_OVERFLOW + text[product.end():]
            product = product_past_32_bits(text)
        lines[k] = text
    return "\r\n".join(lines)


def with_whole_reads_held(source):
    """`source` with each whole variable that a READ reads (READ N%) made a double (N#),
    outside its texts, its DATA and its remarks, where the program has no double of that
    name: Kivo's whole numbers hold an item past 16 bits (1234567), where the family's READ
    stops with Overflow, its handler goes on and the next READ reads that item again."""
    names = {name for items in re.findall(r"\bREAD\s+([^:\r\n]*)", code(source))
             for name in re.findall(r"\b([A-Z])%", items)}
    names = {name for name in names if not re.search(r"\b%s#" % name, code(source))}
    lines = source.replace("\r", "").split("\n")
    for k, text in enumerate(lines):
        parts = text.split('"')
        for p in range(0, len(parts), 2):
            code_part, *rest = re.split(r"(\bDATA\b|\bREM\b|')", parts[p], maxsplit=1)
            for name in names:
                code_part = re.sub(r"\b%s%%" % name, name + "#", code_part)
            parts[p] = code_part + "".join(rest)
            if rest:
                break
        lines[k] = '"'.join(parts)
    return "\r\n".join(lines)


def second_runs(source):
    """The second runs of `source`, each (the names of the entries it stands for, the
    program, python3-pcbasic's options), one rule at a time and then together, where the rule
    changes something: products of whole constants past 32 bits stopped
    (`with_products_stopped`), `\\` and MOD of whole constants past 16 bits reckoned in 32 bits
    (`with_whole_quotients`) and `\\` of other operands so (`with_quotients_reckoned`),
    products of whole constants past 24 bits written as Kivo's whole numbers
    (`with_whole_products`), whole variables that READ reads made doubles
    (`with_whole_reads_held`), products past the family's range printed as Kivo prints them
    (`with_past_range_printed`),
    functions of a double in double (python3-pcbasic's --double, GW-BASIC's /D, which gives
    SQR(D#) as N88-BASIC does), and the nearest singles."""
    unchanged = source.replace("\r", "").replace("\n", "\r\n")
    rules = []
    if with_products_stopped(source) != unchanged:
        rules.append((PRODUCTS_PAST_32_BITS, with_products_stopped, ()))
    if with_whole_quotients(source) != unchanged:
        rules.append((WHOLE_NUMBERS, with_whole_quotients, ()))
    if with_quotients_reckoned(source) != unchanged:
        rules.append((WHOLE_NUMBERS, with_quotients_reckoned, ()))
    if with_whole_products(source) != unchanged:
        rules.append((WHOLE_NUMBERS, with_whole_products, ()))
    if with_whole_reads_held(source) != unchanged:
        rules.append((WHOLE_NUMBERS, with_whole_reads_held, ()))
    if with_past_range_printed(source) != unchanged:
        rules.append((PAST_THE_FAMILY_RANGE, with_past_range_printed, ()))
    if DOUBLE_FUNCTION_CALL.search(source):
        rules.append((DOUBLE_FUNCTIONS, lambda text: text, ("--double",)))
    # A program with no root and no single constant would only run again as it was.
    if with_nearest_singles(source) != with_first_line(NEAREST_ROOT_DEF, source):
        rules.append((NEAREST_SINGLES, with_nearest_singles, ()))
    if with_nearest_data(source) != unchanged:
        rules.append((NEAREST_SINGLES, with_nearest_data, ()))
    runs_ = []
    for size in range(1, len(rules) + 1):
        for chosen in itertools.combinations(rules, size):
            program, options = source, ()
            for _, rewrite, more in chosen:
                program, options = rewrite(program), options + more
            runs_.append((list(dict.fromkeys(name for name, _, _ in chosen)), program, options))
    return runs_
