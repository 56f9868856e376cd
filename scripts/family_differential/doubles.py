"""N88-BASIC's doubles against the family's singles: functions of a double and VAL give a
double in the dialect, and a single's last bit shows in every double reckoned from it."""
import math
import re

from .listing import code
from .printed_numbers import SINGLE_CONSTANT, as_single, digits, last_place, near_numbers, single_bits
from .screen_lines import logical_lines, number_pairs, same_but


DOUBLE_FUNCTION_CALL = re.compile(r"(SQR|SIN|COS|TAN|ATN|LOG|EXP)\((ABS\()?[^()]*#")


def double_function_close(x, y, u, v, exponent_fields=True):
    """A single of python3-pcbasic's against a double of Kivo's, no further apart than the
    single's last place, or, where the program has an exponent field, the same digits with
    a double's exponent letter (PRINT USING's "#^^^^" shows no more digits of a double than
    of a single)."""
    if exponent_fields and "E" in x and x.replace("E", "D") == y:
        return True
    # The single may also show as the double it was read back into (INPUT # of D#).
    single = digits(x) <= 7 or single_bits(u) is not None
    return single and digits(y) > 7 and abs(u - v) <= 5e-7 * max(abs(u), abs(v))


def double_functions(program, pc, kv):
    """N88-BASIC computes SQR, SIN, LOG and the other functions of a double in double
    precision, as its dialect types them; GW-BASIC, and python3-pcbasic with it, in single
    precision unless started with /D: SQR(D#) prints .5773502691896257 here, .5773503 there."""
    if not DOUBLE_FUNCTION_CALL.search(program):
        return pc, kv
    fields = "^^^^" in program
    # The LEN of a text that holds such a number (read back from a file) is longer by as
    # many characters as Kivo's number is wider.
    wider = {len(y) - len(x) for x, y in number_pairs(pc, kv)
             if double_function_close(x, y, float(x.replace("D", "E")), float(y.replace("D", "E")), fields)}
    lengths = wider if "LEN(" in program else set()

    def close(x, y, u, v):
        return double_function_close(x, y, u, v, fields) or (x.isdigit() and y.isdigit() and int(y) - int(x) in lengths)
    return same_but(pc, kv, lambda a, b: near_numbers(a, b, close))


def val_gives_a_double(program, pc, kv):
    """VAL gives a double, as the dialect has it with the setting off too; the family's
    VAL gives a single unless its text holds a double constant (more than seven digits, a
    D exponent or a "#": VAL("0.1")*1# is .1000000014901161 there): PRINT USING
    "##.##^^^^";VAL("X") prints 0.00D+00 here, 0.00E+00 there. Kivo gives each expression
    its type when it compiles, where the family's VAL takes it from the text as it runs."""
    if "VAL(" not in program:
        return pc, kv
    # Only Kivo's side may show D where python3-pcbasic's shows E, its digits maybe cut off
    # at a field's end ("1.23D+" of RSET H$=S$ in six places).
    exponent = re.compile(r"(\d)D([-+])")
    ratios = val_single_ratios(program)
    steps = val_single_steps(program)

    def carried(x, y, u, v):
        """VAL's single kept in a double that is then reckoned on carries the ratio of that
        single to VAL's double (0.1#/7*VAL(STR$(-2.5D-10)) is -3.571428470421673D-12 there,
        where STR$ shows -.00000000025, and -3.571428571428572D-12 here), and a product or
        quotient of it reckoned in single there and kept in a double carries that single's
        difference from the double (ASC("z")+D# after D#=VAL("1 2")/7 is 123.7142857313156
        there, 123.7142857142857 here). Kivo's double shows its sixteen digits without the
        zeros at their end (308.64195 of 12345678#*VAL(STR$(2.5E-05))), so however few it
        shows, the ratio to a part in 10 ** 15 decides."""
        if digits(x) < 15 or v == 0:
            return False
        return (any(abs(u / v - ratio) <= 1e-15 * ratio for ratio in ratios)
                or any("%.14e" % (v - q + as_single(q)) == "%.14e" % u for q in steps))
    added = val_single_added(program)
    def close(x, y, u, v):
        return val_double_against_single(x, y, u, v) or carried(x, y, u, v) or added(x, y, u, v)
    return same_but(pc, kv, lambda a, b: a == exponent.sub(r"\1E\2", b) or near_numbers(a, b, close))


# VAL beside a sum's or a difference's sign (VAL(STR$(3.14159))+12345678#).
VAL_ADDED = re.compile(r'[-+]\s*VAL\(|VAL\((?:"[^"]*"|STR\$\([^()]*\))\)\s*[-+]')


def val_single_added(program):
    """VAL's single of a constant text added to a double carries the single's distance
    from the text's value into the sum (VAL(STR$(3.14159))+12345678# is 12345681.14158988
    there, where the family reads 3.14159 a bit below IEEE's nearest single, and
    12345681.14159 here). Where the program adds VAL or takes it away, two doubles are
    taken that lie as far apart as such a single (IEEE's nearest, or a bit either side of
    it) lies from one of VAL's constants, to a double's sixteenth digit: both print
    sixteen digits, without the zeros at their end."""
    offsets = set()
    if VAL_ADDED.search(program):
        for m in re.finditer(r'VAL\((?:"([^"]*)"|STR\$\(([^()]*)\))\)', program):
            text = (m.group(1) if m.group(1) is not None else m.group(2)).replace(" ", "")
            if not re.fullmatch(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:E[-+]?\d+)?!?", text):
                continue
            value = float(text.rstrip("!"))
            nearest = as_single(value)
            if nearest != 0:
                bit = 2.0 ** (math.frexp(nearest)[1] - 24)
                offsets |= {nearest + k * bit - value for k in (-1, 0, 1)} - {0.0}

    def close(x, y, u, v):
        if digits(x) <= 7:
            return False
        sixteenth = 10.0 ** (math.floor(math.log10(max(abs(u), abs(v)))) - 15)
        return any(abs(u - v - offset) <= sixteenth for offset in offsets)
    return close


# An IF that compares VAL of a text, or of STR$ of a number constant, with a number constant.
VAL_COMPARED = re.compile(r'\bIF\s+VAL\((?:"([^"]*)"|STR\$\(([^()]*)\))\)\s*(<=|>=|<>|=|<|>)\s*'
                          r'\(?(-?(?:\d+\.?\d*|\.\d+)(?:[ED][-+]?\d+)?[#!]?)\)?\s*THEN\b')
COMPARISONS = {"<=": float.__le__, ">=": float.__ge__, "<>": float.__ne__, "=": float.__eq__,
               "<": float.__lt__, ">": float.__gt__}


def is_double_constant(text):
    """Whether a number constant is a double: a "#", a D exponent or more than seven digits."""
    return "#" in text or "D" in text.upper() or digits(text.rstrip("#!")) > 7


def val_decides_an_if(program, pc, kv):
    """VAL's double (above) may decide a comparison otherwise than the family's single:
    IF VAL(STR$(0.1#))>=(.1) holds there, where both are the single .1, and not here, where
    the double .1 is a little less than the single. From that IF the two runs take other
    ways. Where the program has such an IF whose comparison comes out otherwise reckoned
    both ways, the screens are compared up to their first row that differs; the files stay
    compared whole."""
    decided = False
    for text, constant, operator, other in VAL_COMPARED.findall(program):
        # STR$ shows a constant's digits without its mark: VAL of STR$(0.1#) is a single there.
        text = constant.rstrip("#!") if constant else text
        try:
            value = float(text.replace(" ", "").replace("D", "E"))
        except ValueError:
            continue
        family = value if is_double_constant(text) else as_single(value)
        bound = float(other.rstrip("#!").replace("D", "E"))
        bound = bound if is_double_constant(other) else as_single(bound)
        compare = COMPARISONS[operator]
        decided = decided or compare(family, bound) != compare(value, bound)
    if not decided:
        return pc, kv
    first = next((k for k, (a, b) in enumerate(zip(pc[0], kv[0])) if a != b), min(len(pc[0]), len(kv[0])))
    return (pc[0][:first], pc[1]), (kv[0][:first], kv[1])


def val_single_ratios(program):
    """For each VAL of a constant text, or of STR$ of a number constant, the ratio of its
    value's nearest single to that value."""
    ratios = set()
    for m in re.finditer(r'VAL\((?:"([^"]*)"|STR\$\(([^()]*)\))\)', program):
        text = (m.group(1) if m.group(1) is not None else m.group(2)).replace(" ", "")
        if not re.fullmatch(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[ED][-+]?\d+)?[#!]?", text):
            continue
        value = float(text.rstrip("#!").replace("D", "E"))
        if value != 0:
            ratios.add(as_single(value) / value)
    return ratios


def val_single_steps(program):
    """For each VAL of a constant text multiplied or divided by a single constant, the
    exact value of that step of two singles, where a single cannot hold it."""
    steps = set()
    for m in re.finditer(r'VAL\("([^"]*)"\)([*/])(\d+\.?\d*|\.\d+)(?![\w.#!%$^])', program):
        text = m.group(1).replace(" ", "")
        if not re.fullmatch(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:E[-+]?\d+)?!?", text) or digits(m.group(3)) > 7:
            continue
        a, b = as_single(float(text.rstrip("!"))), as_single(float(m.group(3)))
        if m.group(2) == "*" or b != 0:
            q = a * b if m.group(2) == "*" else a / b
            if as_single(q) != q:
                steps.add(q)
    return steps


def val_double_against_single(x, y, u, v):
    """A double of Kivo's against python3-pcbasic's single of VAL's value: the same digits
    with the double's exponent letter, or a double whose seven digits are the single's or
    a single's last place from them (VAL("1 2")/7 prints 1.714286 there,
    1.714285714285714 here), the single maybe read back into a double (124.4141998291016 of
    124.4142 there, 124.4142135381699 here)."""
    if ("D" in y and x == y.replace("D", "E")) or (u == v and x != y and "E" in x and double_form(y)):
        return True  # the same value in a double's form
    if digits(y) <= 7 or (u < 0) != (v < 0):
        return False
    if digits(x) > 7:
        # The single read back into a double (INPUT # of D#) shows its sixteen digits.
        if single_bits(u) is None:
            return False
        u = float("%.7g" % u)
    seven = float("%.7g" % v)
    return seven == u or (seven != 0 and abs(seven - u) <= 1.0001 * 10 ** (math.floor(math.log10(abs(seven))) - 6))


def double_form(y):
    """Whether the printed number `y` shows as only a double does: with a D exponent, or
    without an exponent in more than seven places (-.00000000025, where a single prints
    -2.5E-10)."""
    return "D" in y or ("E" not in y and len(re.sub(r"\D", "", y)) > 7)


def single_shown_as_double(x, y, u, v):
    """Two doubles of fifteen or sixteen digits that are singles of the same sign one bit
    apart: a single's last bit, read (DATA, INPUT #) or reckoned as a single and then kept
    in a double (READ D# of 3.14159 shows 3.141589879989624 there, 3.141590118408203 here)."""
    if digits(x) < 15 or digits(y) < 15:
        return False  # the bits hold the sign
    bits_u, bits_v = single_bits(u), single_bits(v)
    return bits_u is not None and bits_v is not None and abs(bits_u - bits_v) == 1


def single_place_shown_as_double(x, y, u, v):
    """Two doubles of more than seven digits that are singles of the same sign whose
    seven digits are a last place apart: a single printed with its last place (SQR(2)'s
    1.414213 there, 1.414214 here) and read back into a double (INPUT # of D#) shows the
    single the text reads as (1.414212942123413 there, 1.414214015007019 here), its
    sixteen digits without the zeros that end them (-.071428582072258 of -7.142858E-02)."""
    if digits(x) <= 7 or digits(y) <= 7 or (u < 0) != (v < 0):
        return False
    if single_bits(u) is None or single_bits(v) is None:
        return False
    return last_place(("%.7g" % u).upper(), ("%.7g" % v).upper())


def single_carried_into_double(x, y, u, v):
    """Two doubles of fifteen or sixteen digits and the same sign, reckoned from singles
    one bit apart, added to or multiplied by the same double: their difference is the
    single's last bit, a power of two (3.14159-D# is 2.808256546656291 there and
    2.80825678507487 here, 2 ** -22 apart), or their ratio that of two neighbouring singles,
    1 - 1 / M for the 24-bit whole M of the larger (SQR(2)*1#/3, where M is SQR(2)'s).
    A double that is itself a single is left to the rules above; a difference that
    more arithmetic made larger stays open. A double with a fraction may print fewer digits
    where its sixteen end with zeros (102940.47559762)."""
    if min(digits(x), digits(y)) < 15 and not (re.search(r"[.ED]", x) and re.search(r"[.ED]", y)):
        return False
    if digits(x) <= 7 or digits(y) <= 7 or (u < 0) != (v < 0) or u == v:
        return False
    if single_bits(u) is not None or single_bits(v) is not None:
        return False
    apart, larger = abs(u - v), max(abs(u), abs(v))
    # The printed sixteen digits leave the difference a few parts in 10 ** 9 uncertain.
    # A sum may be smaller than the single in it: its bit may stand up to 16 times its last
    # place; a bit far below the sum's last place is no single's.
    power = math.log2(apart)
    if abs(power - round(power)) < 1e-7 and 2.0 ** -30 * larger <= apart <= 2.0 ** -18 * larger:
        return True
    whole = larger / apart
    return 2 ** 23 <= round(whole) < 2 ** 24 and abs(whole - round(whole)) < 0.05


# A double variable multiplied by a whole constant (D#*7, 7*D#).
DOUBLE_TIMES_WHOLE = re.compile(r"\b[A-Z]#\s*\*\s*(\d+)(?![\w.#!%$])|(?<![\w.])(\d+)\s*\*\s*[A-Z]#")


def constant_bits(program):
    """The last bits of the single constants a program writes (3.14159's is 2 ** -22), and
    each of them as many times over as a whole constant multiplies a double variable (D#*7
    of D# read from DATA 3.14159)."""
    code = re.sub(r'"[^"\r\n]*"?', '""', program.upper())
    bits = set()
    for text in (c.rstrip("!") for c in SINGLE_CONSTANT.findall(code)):
        if not re.search(r"[.E]", text):
            continue  # a whole number
        value = abs(as_single(float(text)))
        if 0 < value < 3.4e38 and len(re.sub(r"\D", "", text.split("E")[0]).strip("0")) <= 7:
            bits.add(2.0 ** (math.frexp(value)[1] - 24))
    factors = {int(a or b) for a, b in DOUBLE_TIMES_WHOLE.findall(code)} - {0}
    return bits | {bit * k for bit in bits for k in factors}


def constant_bit_apart(bits):
    """Two doubles of fifteen or sixteen digits and the same sign that differ by the last
    bit of one of `bits`: a single constant the family reads a bit off (3.14159 reads CF 0F
    49 82 there, D0 0F 49 82 here), added to a double, however near the sum came to zero
    (3.14159-3.14159265358979# is -2.773600165983936D-06 there, -2.535181586882373D-06
    here)."""
    def close(x, y, u, v):
        if digits(x) < 15 or digits(y) < 15 or (u < 0) != (v < 0):
            return False
        # Each side is rounded to its last printed digit (12345681.14158988 to 1e-8).
        rounding = (last_digit_unit(x, u) + last_digit_unit(y, v)) / 2
        return any(abs(abs(u - v) - bit) <= max(1e-7 * bit, rounding) for bit in bits)
    return close


def last_digit_unit(text, value):
    """The unit of the last digit that `text`, the printed `value`, shows."""
    if value == 0:
        return 0.0
    return 10.0 ** (math.floor(math.log10(abs(value))) - digits(text) + 1)


def any_last_place(x, y, u, v):
    """A pair that one of the number rules above lets differ."""
    return (last_place(x, y) or single_shown_as_double(x, y, u, v) or single_place_shown_as_double(x, y, u, v)
            or sixteenth_digit(x, y, u, v) or single_carried_into_double(x, y, u, v))


def sixteenth_digit(x, y, u, v):
    """Two doubles of the same sign that agree in their first fifteen digits, whatever form
    each prints in (rounded to fifteen, or cut there: 99999999999987660000.00 of a PRINT
    USING field against 99999999999987650000.00), and differ in value (the same value with E
    and with D is a single against a double), or are the same double in sixteen digits there and in the fewest
    that read back to it here (68.14159265358979 and 68.1415926535898)."""
    double = max(digits(x), digits(y)) > 7 or "D" in x + y
    if double and u == v and digits(x) == 16 and digits(y) < 16 and ("D" in x) == ("D" in y):
        return True
    fifteen = "%.14e" % u == "%.14e" % v or first_fifteen(u) == first_fifteen(v)
    return double and u != v and (u < 0) == (v < 0) and fifteen


def first_fifteen(value):
    """The first fifteen of a double's sixteen digits, not rounded, and its exponent."""
    mantissa, exponent = ("%.15e" % value).split("e")
    return mantissa[:-1], exponent


# A double constant (a "#", a D exponent or eight digits and more) added and taken away
# again, or taken away and added (1#/3-12345678#+12345678#).
DOUBLE_CONSTANT = r"(?:(?:\d+\.?\d*|\.\d+)(?:D[-+]?\d+#?|#)|\d{8,}(?:\.\d*)?)"
ADDED_AND_TAKEN_AWAY = re.compile(r"([-+])\s*(%s)\s*([-+])\s*\2(?![\w.#!%%])" % DOUBLE_CONSTANT)
# Or a double constant added, then a constant taken away that the sum lies near
# (9.999999+0.1#-10).
TAKEN_AWAY_AFTER_A_DOUBLE = re.compile(r"[-+]\s*%s\s*-\s*(\d+\.?\d*|\.\d+)(?![\w.#!%%])" % DOUBLE_CONSTANT)


def constant_added_and_taken_away(program, pc, kv):
    """A double constant added and taken away again keeps a sum near it, and what is left
    after holds the last bits of that sum: 1#/3-12345678#+12345678# is .3333333334885538
    in the family's 56 bits, .333333333954215 in IEEE's 53; so does a sum with a double
    constant that a constant near it is taken away from (9.999999+0.1#-10 is
    9.999904632568368D-02 there, 9.999904632568324D-02 here). Where the program writes such
    a pair of one constant, or such a constant taken away, two doubles of the same sign are
    taken that lie no further apart than one of IEEE's last bits of that constant, and are
    smaller than it by more than six bits."""
    code_text = code(program)
    constants = ({float(m.group(2).rstrip("#").replace("D", "E")) for m in ADDED_AND_TAKEN_AWAY.finditer(code_text)
                  if m.group(1) != m.group(3)}
                 | {float(m.group(1)) for m in TAKEN_AWAY_AFTER_A_DOUBLE.finditer(code_text)}) - {0.0}
    if not constants:
        return pc, kv

    def close(x, y, u, v):
        if digits(x) <= 7 or digits(y) <= 7 or (u < 0) != (v < 0):
            return False
        return any(abs(u - v) <= 2.0 ** (math.frexp(c)[1] - 53) and max(abs(u), abs(v)) * 64 <= c for c in constants)
    return same_but(pc, kv, lambda a, b: near_numbers(a, b, close))


def wider_number_moves_zones(program, pc, kv):
    """A double's sixteenth digit may make it print wider on one side
    (4.687500000000001D-09 here, .0000000046875 there): what follows it on the screen then
    falls in other print zones and rows. Where such a pair shows, the screens' lines, each
    joined again from its rows, may differ in that number and in the blanks after it."""
    ours, theirs = logical_lines(pc[0]), logical_lines(kv[0])
    if ours == theirs or len(ours) != len(theirs):
        return pc, kv
    if all(a == b or near_numbers(a, b, sixteenth_digit) for a, b in zip(ours, theirs)):
        return (kv[0], pc[1]), kv
    return pc, kv


def last_place_carried_into_double(program, pc, kv):
    """A single read back from a text that shows its last place (INPUT # of A from
    -.1428572 there, -.1428571 here) and then multiplied or divided by a double carries the
    two singles' ratio into the double it gives (A*-2.5D-10 is 3.57142984867096D-11 there,
    3.571427613496781D-11 here). Two doubles are taken whose ratio is that of the singles
    of such a pair of printed numbers that the same results show, to the last bits of a
    double."""
    ratios = set()
    for x, y in number_pairs(pc, kv):
        if digits(x) <= 7 and digits(y) <= 7 and last_place(x, y):
            below = as_single(float(y.replace("D", "E")))
            if below != 0:
                ratios.add(as_single(float(x.replace("D", "E"))) / below)
    if not ratios:
        return pc, kv

    def carried(x, y, u, v):
        if digits(x) < 15 or digits(y) < 15 or v == 0 or u == v:
            return False
        # The products round twice, and each prints to sixteen digits.
        return any(abs(u / v - ratio) <= 1e-15 * abs(ratio) for ratio in ratios)
    return same_but(pc, kv, lambda a, b: near_numbers(a, b, carried))


def fraction_constants(program):
    """The sizes of the number constants below 1 the program writes (2.5D-10, .5)."""
    sizes = set()
    for text in re.findall(r"(?<![\w.])(?:\d+\.?\d*|\.\d+)(?:[ED]-?\d+)?(?=[#!]?(?![\w.]))", code(program)):
        value = float(text.replace("D", "E"))
        if 0 < value < 1:
            sizes.add(value)
    return sizes


def whole_part_of_a_wide_double(program, pc, kv):
    """FIX or INT of a double past 2^33 with a small fraction added (FIX(2.5E-05+
    -1234567890123#)): IEEE's 53 bits round the sum to the whole number, whose whole part is
    itself, where the family's 56 bits keep the fraction and the whole part is one nearer
    zero (-1234567890122 there, -1234567890123 here); so too with a narrower double and a
    fraction the program writes that lies between the two last places (12345678# and
    2.5D-10). Taken where the program calls FIX or INT and writes a double constant of that
    whole number, and the two whole numbers are a unit apart."""
    if not re.search(r"\b(?:FIX|INT)\(", program):
        return pc, kv
    constants = {abs(int(float(m))) for m in re.findall(r"(?<![\w.])\d{8,}(?=#)", program)}
    fractions = fraction_constants(program)
    # Or a narrower one whose fraction the program writes lies below IEEE's last place of it
    # and within the family's (12345678#, 2.5D-10).
    wide = {c for c in constants
            if c >= 2 ** 33 or any(2.0 ** (math.frexp(c)[1] - 57) <= f < 2.0 ** (math.frexp(c)[1] - 54)
                                   for f in fractions)}
    if not wide:
        return pc, kv

    def whole_part(x, y, u, v):
        if not (re.fullmatch(r"-?\d+", x) and re.fullmatch(r"-?\d+", y)):
            return False
        return abs(int(x) - int(y)) == 1 and (int(x) < 0) == (int(y) < 0) and abs(int(y)) in wide
    return same_but(pc, kv, lambda a, b: near_numbers(a, b, whole_part))


# A record file the program opens: its number, name and record length, where given.
RANDOM_OPEN = re.compile(r'OPEN\s*"R"\s*,\s*#(\d+)\s*,\s*"([^"]+)"(?:\s*,\s*(\d+))?')


def record_double_tail(program, pc, kv):
    """A double printed into a record that a shorter field then partly wrote over (a second
    FIELD, LSET and PUT) leaves the end of its digits, and the last of them, the sixteenth,
    differs as the double's does (.6666666666666667 there, .6666666666666666 here, of
    D#/0.5). Taken in a file the program opens as a record file and prints a double into
    by PRINT # (an item with a "#" or a D exponent): two runs of digits of the same length,
    more than a single shows, that differ in their last digit alone, by one."""
    doubles = set()
    for number, name, _ in RANDOM_OPEN.findall(program):
        items = re.findall(r"PRINT\s*#%s\s*,([^:\r\n]*)" % number, program)
        if any(re.search(r"#|\dD[-+]?\d", item) for item in items):
            doubles.add(name)

    def tail(x, y, u, v):
        return (re.fullmatch(r"\d{8,}", x) is not None and re.fullmatch(r"\d{8,}", y) is not None and len(x) == len(y)
                and x[:-1] == y[:-1] and abs(int(x[-1]) - int(y[-1])) == 1)
    files = dict(pc[1])
    for name in doubles & set(pc[1]) & set(kv[1]):
        (_, taken), _ = same_but(([], {name: pc[1][name]}), ([], {name: kv[1][name]}),
                                 lambda a, b: near_numbers(a, b, tail))
        files[name] = taken[name]
    return (pc[0], files), kv
