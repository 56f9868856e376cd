"""Runs that stop on one side and go on on the other: Division by zero and a floating
Overflow stop N88-BASIC's run, a whole number past 16 bits stops the family's, a product
of whole constants past 32 bits stops Kivo's. The screens are then compared up to the stop
and the files up to where the stopped run ended."""
import re

from .listing import code, has_constant_past_32_bits, line_text
from .printed_numbers import NUMBER, as_single, near_numbers
from .read_back import file_line_pairs
from .screen_lines import same_but


def stop_line(line):
    """The line number of an error message that stopped a run ("Overflow in 40"), or None."""
    m = re.fullmatch(r"(?:Overflow|Division by zero) in (\d+)", line)
    return int(m.group(1)) if m else None


def first_open(program, name):
    """The number of the first line that opens the file `name` (a large one when none does)."""
    quoted = '"%s"' % name
    for line in program.replace("\r", "").split("\n"):
        if "OPEN" in line and quoted in line.upper():
            return int(line.split(" ", 1)[0])
    return 1 << 30


def files_up_to(program, line, before, after, after_is_kivo=False):
    """`after`'s files as far as `before`'s go, where `before` is the side whose run ended at
    `line` while `after`'s went on, and a file only `after` has is left out where the
    program opens it only after `line`. Where `after` is Kivo's, a file of Kivo's is cut to
    the length of python3-pcbasic's where it begins with it, else to its lines
    (`as_far_as`), and a file that the program opens for output again after `line` is taken
    as python3-pcbasic's: no run of Kivo's shows what it held at the stop. Where `after` is
    python3-pcbasic's, its files stay whole: a file of Kivo's that ends short of
    python3-pcbasic's may have lost records written before the stop, or a record cut in
    the middle, which no cut here could tell from those written after it; such a program
    stays open, and python3-pcbasic's run to its first error, made for a program left open
    (`reruns.run_pcbasic_to_first_error`), shows what its files held at the stop. On either
    side, so are the records of a random file that the run that went on put after `line`
    (`with_records_put_after`): a run to the first error goes past an error that the
    program's ON ERROR GOTO 0 leaves to the family's own handling. Every other file stays
    as it is, so that a difference in it stays seen."""
    line = first_call(program, line)
    files = {}
    for name, data in after.items():
        ended = before.get(name)
        if ended is None and first_open(program, name) > line:
            continue
        if after_is_kivo and ended is not None and not data.startswith(ended) and opened_anew_after(program, name, line):
            files[name] = ended
            continue
        if ended is not None:
            data = with_records_put_after(program, name, line, data, ended)
        if ended is None or not after_is_kivo:
            files[name] = data
        else:
            files[name] = ended if data.startswith(ended) else as_far_as(data, ended)
    return files


def opened_anew_after(program, name, line):
    """Whether a line after `line` opens the file `name` for output, which empties it."""
    quoted = re.escape('"%s"' % name)
    anew = re.compile(r'OPEN\s*"O"\s*,\s*#?\d+\s*,\s*%s|OPEN\s*%s\s*FOR\s+OUTPUT\b' % (quoted, quoted), re.IGNORECASE)
    for text in program.replace("\r", "").split("\n"):
        number, _, body = text.partition(" ")
        if number.isdigit() and int(number) > line and anew.search(body):
            return True
    return False


def records_put_after(program, name, line):
    """The bytes (start, end) of the random file `name` that PUT writes in the lines after
    `line`, in the text's order: each OPEN "R" of the file gives its number and record
    length (one before `line` too, which the file may still be open with), and each
    PUT #number,record of a constant record after it and after `line` a record."""
    spans, lengths = [], {}
    opened = re.compile(r'OPEN\s*"R"\s*,\s*#?(\d+)\s*,\s*"%s"\s*,\s*(\d+)' % re.escape(name), re.IGNORECASE)
    for text in program.replace("\r", "").split("\n"):
        number, _, body = text.partition(" ")
        if not number.isdigit():
            continue
        for statement in (part.strip() for part in body.split(":")):
            m = opened.match(statement)
            if m is not None:
                lengths[m.group(1)] = int(m.group(2))
                continue
            m = re.fullmatch(r"PUT\s*#?(\d+)\s*,\s*(\d+)", statement)
            if m is not None and m.group(1) in lengths and int(number) > line:
                size = lengths[m.group(1)]
                spans.append(((int(m.group(2)) - 1) * size, int(m.group(2)) * size))
            elif re.match(r"CLOSE\b", statement):
                lengths.clear()
    return spans


def with_records_put_after(program, name, line, data, ended):
    """The file `data` of the run that went on, with the bytes that records PUT after `line`
    wrote over (`records_put_after`) taken from `ended`, what the stopped run's file held:
    the run's end does not show what they held at the stop. Every other byte stays
    compared."""
    mine = bytearray(data)
    for start, end in records_put_after(program, name, line):
        for k in range(start, min(end, len(ended), len(mine))):
            mine[k] = ended[k]
    return bytes(mine)


def first_call(program, line):
    """The first line, in the text's order, that jumps to `line` (GOSUB 1000, ON N GOSUB
    1010,1020) where that comes before it, else `line`: a run that stopped in a subroutine
    had run the lines before its call and none after it."""
    for text in program.replace("\r", "").split("\n"):
        number, _, body = text.partition(" ")
        if number.isdigit() and int(number) >= line:
            break
        if re.search(r"\b(?:GOSUB|GOTO|THEN|ELSE)\s*(?:\d+\s*,\s*)*%d\b" % line, body):
            return int(number)
    return line


def as_far_as(data, ended):
    """`data` cut to as many lines as `ended` has, and as many bytes of the next as `ended`
    ends with: the lines beside each other are then compared by the other rules."""
    lines = ended.split(b"\n")
    mine = data.split(b"\n")
    if len(mine) < len(lines):
        return data
    return b"\n".join(mine[:len(lines) - 1] + [mine[len(lines) - 1][:len(lines[-1])]])


def first_difference(pc, kv):
    return next((k for k, (a, b) in enumerate(zip(pc[0], kv[0])) if a != b), min(len(pc[0]), len(kv[0])))


def whole_numbers_of_32_bits(program, pc, kv):
    """Kivo's whole numbers hold 32 bits; the family's stop at 32767 with Overflow (6),
    and read -32768 and 1000000 as singles: 3000*-32768 prints -9.8304E+07 there, -98304000
    here, and 1-1000000*-128 1.28E+08 there (the single nearest 128000001), 128000001 here. Where
    python3-pcbasic stopped, the screens are compared up to its stop and the files up to
    where its run ended."""
    first = first_difference(pc, kv)
    stop = first
    # The statement that stopped may have printed items before, which begin its row.
    if first == len(pc[0]) - 2 and first < len(kv[0]) and kv[0][first].startswith(pc[0][first]):
        stop = first + 1
    line = stop_line(pc[0][stop]) if stop == len(pc[0]) - 1 else None
    # Or an ON number past 16 bits, out of ON's range here (`on_products`).
    out_of_range = line is not None and line in on_products(program) \
        and kv[0][-1:] == ["Illegal function call in %d" % line]
    if (line is not None and pc[0][stop].startswith("Overflow") and "Overflow" not in "".join(kv[0])
            and (holds_past_16_bits(line_text(program, line)) or out_of_range)):
        return (pc[0][:first], pc[1]), (kv[0][:first], files_up_to(program, line, pc[1], kv[1], after_is_kivo=True))
    overflow = handled_whole_overflow(program, pc[0][first], kv[0][first]) \
        if first < len(pc[0]) and first < len(kv[0]) else None
    if overflow is not None:
        return (pc[0][:first], whole_numbers_after(program, overflow, pc[1], kv[1])), (kv[0][:first], kv[1])
    whole = whole_kept_in_single
    on_lines = on_products(program)

    # The handler's line may follow printed text on its row, which the other entries compare:
    # the message alone is written as Kivo's.
    def on_out_of_range(a, b):
        m = re.search(r"(ERROR 6 IN |ERR 6  )(\d+)$", a)
        if m is not None and int(m.group(2)) in on_lines and b[m.start():] == a[m.start():].replace(" 6 ", " 5 ", 1):
            return a[:m.start()] + b[m.start():]
        return a
    pc = ([on_out_of_range(a, b) for a, b in zip(pc[0], kv[0])] + pc[0][len(kv[0]):], pc[1])
    return same_but(pc, kv, lambda a, b: near_numbers(a, b, whole))


def handled_whole_overflow(program, theirs, ours):
    """The line of python3-pcbasic's handler's message of an Overflow ("ERR 6  140") that
    ends its row `theirs`, where that line stores into a whole variable (READ N%, N%=) and
    Kivo's row `ours` has the same text before it and no error of its own, else None:
    Kivo's whole number held the value, and from there the two runs go on with other
    values. The screens are then compared up to that row, and the files as
    `whole_numbers_after` has them."""
    m = re.search(r"(ERROR 6 IN |ERR 6  )(\d+)$", theirs)
    if m is None or not ours.startswith(theirs[:m.start()]):
        return None
    text = line_text(program, int(m.group(2)))
    # A READ that held the number here reads on: the next item may be none for its
    # variable, Syntax error in a DATA line.
    own = re.search(r"ERR(?:OR)? (\d+)(?: IN |  )(\d+)", ours[m.start():])
    if own is not None and not (own.group(1) == "2" and re.match(r"READ ", text)
                                and line_text(program, int(own.group(2))).startswith("DATA ")):
        return None
    if own is None and re.search(r"ERR(OR)? \d", ours):
        return None
    return int(m.group(2)) if holds_past_16_bits(text) else None


def whole_numbers_after(program, line, theirs, ours):
    """python3-pcbasic's files `theirs`, each line of a file the program first opens after
    `line` (where the whole variable overflowed there and held its value here) taken as
    Kivo's where the two differ only in whole numbers: the variable's other value, written
    or read back and written again. Every other line stays compared."""
    def only_whole_numbers_apart(x, y):
        a, b = x.decode("latin-1"), y.decode("latin-1")
        if NUMBER.sub("#", a) != NUMBER.sub("#", b):
            return False
        return all(p == q or (re.fullmatch(r"-?\d+", p) and re.fullmatch(r"-?\d+", q))
                   for p, q in zip(NUMBER.findall(a), NUMBER.findall(b)))
    files = dict(theirs)
    for name, data in theirs.items():
        other = ours.get(name)
        if other is None or other == data or not line < first_open(program, name) < 1 << 30:
            continue
        a, b = data.split(b"\n"), other.split(b"\n")
        if len(a) == len(b):
            files[name] = b"\n".join(y if only_whole_numbers_apart(x, y) else x for x, y in zip(a, b))
    return files


# CINT of a number constant, whose value decides whether it rounds past 16 bits.
CINT_OF_A_CONSTANT = re.compile(r"\bCINT\(\s*(-?(?:\d+\.?\d*|\.\d+))\s*\)")


def holds_past_16_bits(text):
    """Whether the line `text` stores into a whole variable (READ N%, N%=) or rounds a number
    to a whole one (`\\`, MOD, CINT), where the family's 16 bits overflow, and writes no
    constant past 32 bits, which Kivo's whole numbers would not hold either, in that
    statement or, where it rounds in an item of a list (PRINT 1E+10,-A*1\\3), that item."""
    stores = re.search(r"(?:^|:)(?:READ [^:]*|[A-Z]\w*)%(?:=|,|:|$)", text) is not None
    if stores:
        return not has_constant_past_32_bits(text)
    # CINT of a constant within 16 bits (CINT(-0.5)) rounds nothing past them.
    def within_16_bits(m):
        return "0" if abs(float(m.group(1))) < 32767.5 else m.group(0)
    items = re.split(r"[,;:]", CINT_OF_A_CONSTANT.sub(within_16_bits, code(text)))
    return any(re.search(r"\\|\bMOD\b|\bCINT\(", item) and not has_constant_past_32_bits(item) for item in items)


def whole_kept_in_single(x, y, u, v):
    """python3-pcbasic's single in an exponent form of Kivo's whole number (1.28E+08 of
    128000001), or in a PRINT USING field, which pads the single's seven digits with zeros
    (1073676000.00 of 32767*32767, 1073676289.00 here), or with all the digits of its value
    where it was read back into a double (314814592 of 255*1234567, 314814585 here)."""
    if re.fullmatch(r"-?\d+", x) and re.fullmatch(r"-?\d+", y) and 2 ** 24 < abs(v) < 2 ** 31 and u == as_single(v):
        return True  # the single's own whole value, read back into a double (314814592)
    if abs(v) >= 2 ** 31 or float("%.7g" % as_single(v)) != u:
        return False
    if "E" in x:
        return y.lstrip("-").isdigit()
    field = re.fullmatch(r"-?\d{8,}(\.0*)?", x)
    return field is not None and re.fullmatch(r"-?\d+" + re.escape(field.group(1) or ""), y) is not None


def on_products(program):
    """The lines of ON statements whose number reckons with a whole variable (ON -N%*200,
    ON N%-9, ON ABS(N%) of -32768): it may overflow the family's 16 bits (Overflow, 6) and
    be out of ON's range in Kivo's 32 (Illegal function call, 5)."""
    lines = set()
    for line in program.replace("\r", "").split("\n"):
        number, _, text = line.partition(" ")
        if re.search(r"(?:^|:)ON [^:]*(?:%\s*[-+*]|ABS\([A-Z]\w*%\))[^:]*GO(?:TO|SUB)", text):
            lines.add(int(number))
    return lines


def message_on_a_row_of_its_own(pc_screen, kv_screen, first):
    """python3-pcbasic's screen with a message that goes on after printed text ("-1 -2
    Division by zero", or "  0Division by zero" where a ";" left no blank, maybe past the
    row's end into the next) split in two rows,
    where Kivo's stop shows that message in a row of its own after the same row: the
    message begins a new row in N88-BASIC, as it does here."""
    if first + 1 != len(kv_screen) - 1 or first >= len(pc_screen):
        return pc_screen
    row, stop = pc_screen[first], kv_screen[first + 1]
    message = next((m for m in ("Division by zero", "Overflow") if stop.startswith(m + " in ")), None)
    after = first + 1
    # The message may have gone on past the row's end into the next row.
    if message is not None and len(row) == 80 and after < len(pc_screen) and not row.endswith(message) \
            and (row + pc_screen[after]).endswith(message):
        row, after = row + pc_screen[after], after + 1
    if message is None or not row.endswith(message) or row == message:
        return pc_screen
    return pc_screen[:first] + [row[:-len(message)].rstrip(" "), message] + pc_screen[after:]


def stops_at_division_by_zero(program, pc, kv):
    """Division by zero and a floating overflow stop the run in N88-BASIC; GW-BASIC, and
    python3-pcbasic with it, shows the error's name and goes on with the largest number.
    The screens are compared up to Kivo's stop, the files up to where its run ended."""
    pc = (message_on_a_row_of_its_own(pc[0], kv[0], first_difference(pc, kv)), pc[1])
    first = first_difference(pc, kv)
    if first != len(kv[0]) - 1 or first >= len(pc[0]) or not pc[0][first].endswith(("Division by zero", "Overflow")):
        return pc, kv
    line = stop_line(kv[0][first])
    if line is None or kv[0][first] != "%s in %d" % (pc[0][first], line):
        return pc, kv
    if kv[0][first].startswith("Division") and not re.search(r"[/\\]|\bMOD\b", code(line_text(program, line))):
        return pc, kv  # no division in the line that stopped
    return (pc[0][:first], files_up_to(program, line, kv[1], pc[1])), (kv[0][:first], kv[1])


def stops_past_32_bits(program, pc, kv):
    """A product of two whole constants past 32 bits (32767*1234567) stops Kivo's run with
    Overflow; the family reads a constant past 16 bits as a single and goes on. The screens
    are compared up to Kivo's stop (the row of the statement that stopped as far as Kivo's
    shows it), the files up to where its run ended."""
    first = first_difference(pc, kv)
    m = re.fullmatch(r"Overflow in (\d+)", kv[0][-1]) if kv[0] else None
    if m is None or first < len(kv[0]) - 2:
        return pc, kv
    # The statement may have printed items before the product, which begin its row there.
    if first == len(kv[0]) - 2 and not (first < len(pc[0]) and pc[0][first].startswith(kv[0][first])):
        return pc, kv
    line = int(m.group(1))
    if product_past_32_bits(line_text(program, line)) is None:
        return pc, kv
    screen = kv[0][:-1]
    return (screen, files_up_to(program, line, kv[1], pc[1])), (screen, kv[1])


def handled_product_past_32_bits(program, pc, kv):
    """A product of two whole constants past 32 bits is Overflow (6) here, which the program's
    handler takes, where the family reckons it in singles: Kivo's row then shows what the
    statement printed before the product and the handler's message ("ERROR 6 IN 130") where
    python3-pcbasic's shows the statement's whole output (3.2767E+10). Taken where the
    message's line holds such a product, Kivo's row begins as python3-pcbasic's and the rows
    after are compared as they are."""
    screen = list(kv[0])
    for k, (theirs, ours) in enumerate(zip(pc[0], kv[0])):
        m = re.search(r"(ERROR 6 IN |ERR 6  )(\d+)$", ours)
        if theirs == ours or m is None or not theirs.startswith(ours[:m.start()]):
            continue
        if re.search(r"ERR(OR)? \d", theirs[m.start():]):
            continue  # python3-pcbasic's handler spoke there too
        if product_past_32_bits(line_text(program, int(m.group(2)))) is not None:
            screen[k] = theirs
    return pc, (screen, kv[1])


# A whole factor of Kivo's: a whole constant, maybe in parentheses with its sign, CINT or
# SGN of a constant, FIX or INT of a whole one, or a whole function of texts written out
# (ASC("z"), LEN("AB"), INSTR("A,B",",")).
WHOLE_FACTOR = (r'(?:\d+|\(-?\d+\)|(?:CINT|SGN)\(-?(?:\d+\.?\d*|\.\d+)\)|(?:FIX|INT)\(-?\d+\)'
                r'|ASC\("[^"]+"\)|LEN\("[^"]*"\)|INSTR\("[^"]*","[^"]*"\))')
# Each factor after the first may be negated (1000000*-32768).
WHOLE_PRODUCT = re.compile(r"(?<![\w.*/\\^])%s(?:\*-?%s)+(?![\w.#!%%^(])" % (WHOLE_FACTOR, WHOLE_FACTOR))


def whole_value(factor):
    """The whole number a factor of WHOLE_PRODUCT gives (CINT rounds half away from zero;
    INSTR finds nothing, not even an empty text, in an empty one)."""
    sign, factor = (-1, factor[1:]) if factor.startswith("-") else (1, factor)
    texts = re.findall(r'"([^"]*)"', factor)
    if factor.startswith("ASC("):
        return sign * ord(texts[0][0])
    if factor.startswith("LEN("):
        return sign * len(texts[0])
    if factor.startswith("INSTR("):
        return sign * (texts[0].find(texts[1]) + 1 if texts[0] else 0)
    inner = factor[factor.index("(") + 1:-1] if factor.endswith(")") else factor
    value = float(inner)
    if factor.startswith("SGN("):
        return sign * ((value > 0) - (value < 0))
    return sign * int(value + (0.5 if value >= 0 else -0.5))


def product_past_32_bits(text):
    """The first product of whole constants past 32 bits in `text`, a match, or None: only a
    product that stands first in its term (not 1.5*32767*1234567, reckoned in singles from
    the left) of constants, each maybe in parentheses ((32767)*1234567) or CINT of one
    (CINT(-1.5)*1234567*32767), that no power binds first. The match ends at the factor
    whose product passes 32 bits."""
    for m in WHOLE_PRODUCT.finditer(text):
        factors = re.findall(r"-?%s" % WHOLE_FACTOR, m.group(0))
        product, end = whole_value(factors[0]), m.start() + len(factors[0])
        for factor in factors[1:]:
            product, end = product * whole_value(factor), end + 1 + len(factor)
            if abs(product) > 2 ** 31 - 1:
                return re.compile(re.escape(text[m.start():end])).match(text, m.start())
    return None


# The family's largest single and double, which python3-pcbasic goes on with after a
# floating Overflow.
FAMILY_LARGEST = {"1.701412E+38", "1.701411834604692D+38"}
FAMILY_RANGE = 1.7014118346046923e38
IEEE_LARGEST = {"E": 3.4028235e38, "D": 1.7976931348623157e308}


def past_the_family_range(program, pc, kv):
    """The dialect's singles and doubles are IEEE's, whose range reaches past the family's
    1.7E+38: 1D+20*1D+20 is 1D+40 here, where python3-pcbasic prints "Overflow" on a row of
    its own and goes on with its largest number, 1.701411834604692D+38. Taken where Kivo's
    number of the same type (and, as PRINT places it, sign) lies past the family's largest
    and within IEEE's range; python3-pcbasic's rows that say "Overflow" alone are then left
    out (a message after a row's text split off, `overflow_split_off`), and so are they
    where an IF of the program compares a product of constants past the range, which no
    number shows (IF 1D+20*1D+20=N%). A product past the range divided by a
    constant (1D+20*1D+20/7) is the family's largest so divided there (2.43058833514956D+37),
    Kivo's quotient here. An exponent field shows the family's largest rounded to its places
    ("+1.70D+38" of "+#.##^^^^"), Kivo's number with the same letter."""
    divisors = {float(d.rstrip("#!").replace("D", "E")) for m in DIVIDED_PRODUCT.finditer(code(program))
                if past_the_family_range_in(m.group(1)) for d in [m.group(2)]} - {0.0}

    def divided(x, y, u, v):
        return any("%.14e" % u == "%.14e" % (FAMILY_RANGE / d) and FAMILY_RANGE < abs(v * d) <= IEEE_LARGEST["D"]
                   and (u < 0) == (v < 0) for d in divisors)

    def beyond(x, y, u, v):
        if divided(x, y, u, v):
            return True
        if x.lstrip("-") not in FAMILY_LARGEST:
            if largest_in_a_field(x, u):
                # An exponent field shows the family's largest rounded to its places ("+1.70D+38").
                return x[-4] in y and FAMILY_RANGE < abs(v) <= IEEE_LARGEST[x[-4]] and (u < 0) == (v < 0)
            # A PRINT USING field shows all its digits, the family's largest's as far as its
            # type has them ("%+170141183460469200000000000000000000000"), and Kivo's number
            # past it so too.
            digits_only = re.fullmatch(r"[-+]?\d+(?:\.0*)?", x) and re.fullmatch(r"[-+]?\d+(?:\.0*)?", y)
            largest = any(x.lstrip("-+").startswith(m.replace(".", "")[:-4]) for m in FAMILY_LARGEST)
            return bool(digits_only and largest and len(x.split(".")[0].lstrip("-+")) == 39
                        and FAMILY_RANGE < abs(v) <= IEEE_LARGEST["D"] and (u < 0) == (v < 0))
        # A number so large prints with its type's exponent letter on both sides.
        letter = x[-4]
        return letter in y and abs(u) < abs(v) <= IEEE_LARGEST[letter]
    # An assignment of such a value stops its statement there, which the handler's message
    # shows (RESUME NEXT goes on after it); nothing shows it here, but where the variable is
    # a single, past IEEE's range too (A=1D+20*1D+20), whose message Kivo's screen shows.
    assigned = {row for row in pc[0] for m in [re.fullmatch(r"(?:ERROR 6 IN |ERR 6  )(\d+)", row)]
                if m and row not in kv[0] and any(assigns_past_the_family_range(statement)
                                                  for statement in code(line_text(program, int(m.group(1)))).split(":"))}
    without = ([row for row in overflow_split_off(pc[0]) if row != "Overflow" and row not in assigned], pc[1])
    without = groups_read_back(without, kv)
    joined = handled_rows_joined(program, without[0], kv[0])
    taken, kv = same_but((joined, without[1]), kv, lambda a, b: near_numbers(a, b, beyond) or handled_beyond(a, b))
    # A product past the range that an IF compares (IF 1D+20*1D+20=N%) leaves only the row,
    # where the family's run did not stop at such a product (the entry of RUN's runs).
    conditions = re.findall(r"\bIF\b(.*?)\bTHEN\b", code(program))
    reckoned = any(past_the_family_range_in(condition) for condition in conditions) \
        and not (pc[0] and stop_line(pc[0][-1]) is not None)
    return (taken if taken != without or reckoned or assigned else pc), kv


def overflow_split_off(rows):
    """`rows` with each "Overflow" that python3-pcbasic printed after the text of its row
    (a PRINT USING's first field, "******3.00Overflow") on a row of its own, and the text
    before it joined to the row after, where that line went on after the message."""
    joined, k = [], 0
    while k < len(rows):
        row = rows[k]
        if row.endswith("Overflow") and k + 1 < len(rows):
            joined += ["Overflow", row[:-len("Overflow")] + rows[k + 1]]
            k += 2
        else:
            joined.append(row)
            k += 1
    return joined


def groups_read_back(pc, kv):
    """python3-pcbasic's results `pc` with the rows that INPUT # of a text gave of a grouped
    number's line, one group each ("%170", "141", ..., then "000.00"), written as Kivo's
    rows of its line ("%10", "000", ...), two lines apart in the same place of a file of each
    side: on the screen and, quoted as WRITE # writes them, in the other files; the two may
    hold other counts of groups. The file lines themselves stay compared by the entry."""
    blocks = [([item.strip(" ") for item in a.split(",")], [item.strip(" ") for item in b.split(",")])
              for a, b in file_line_pairs(pc, kv) if "," in a and "," in b]
    screen, files = list(pc[0]), dict(pc[1])
    for theirs, ours in blocks:
        screen = with_block(screen, kv[0], theirs, ours)
        for name, data in files.items():
            if name in kv[1]:
                lines = with_block(data.decode("latin-1").split("\r\n"), kv[1][name].decode("latin-1").split("\r\n"),
                                   ['"%s"' % item for item in theirs], ['"%s"' % item for item in ours])
                files[name] = "\r\n".join(lines).encode("latin-1")
    return screen, files


def with_block(rows, kivo, theirs, ours):
    """`rows` with the run of rows `theirs` written as `ours` where Kivo's `kivo` shows
    `ours` at the same row."""
    for k in range(len(rows)):
        if rows[k:k + len(theirs)] == theirs and kivo[k:k + len(ours)] == ours:
            return rows[:k] + ours + rows[k + len(theirs):]
    return rows


# A handler's message of Overflow (6) that ends a row, in either form the programs print.
OVERFLOW_HANDLED = re.compile(r"(?:ERROR 6 IN |ERR 6  )(\d+)$")


def handled_beyond(theirs, ours):
    """Whether python3-pcbasic's row `theirs` ends in its handler's message of a floating
    Overflow ("ERROR 6 IN 80") where Kivo's row `ours` shows, without an error, a number past
    the family's range and within IEEE's after what the row printed before the message on
    both (the statement's items before the product): RESUME NEXT went on after the
    statement there."""
    m = OVERFLOW_HANDLED.search(theirs)
    if m is None or not ours.startswith(theirs[:m.start()]) or re.search(r"ERR(OR)? \d", ours):
        return False
    return any(past_family_range_value(n) for n in NUMBER.findall(ours[m.start():]))



def handled_rows_joined(program, rows, kivo):
    """python3-pcbasic's `rows` with each row that ends in its handler's message of an
    Overflow of a line reckoning a product past the family's range, and the row after it,
    written as Kivo's row in their place, where that ends with the row after and shows such
    a product before it (`handled_beyond`): the statement ended in a ';', and what the
    program printed next went on in its row here."""
    rows = list(rows)
    if len(rows) != len(kivo) + 1:
        return rows
    for k in range(len(rows) - 1):
        m = OVERFLOW_HANDLED.search(rows[k])
        if m is None or not kivo[k].endswith(rows[k + 1]):
            continue
        if past_the_family_range_in(line_text(program, int(m.group(1)))) \
                and handled_beyond(rows[k], kivo[k][:len(kivo[k]) - len(rows[k + 1])]):
            return rows[:k] + [kivo[k]] + rows[k + 2:]
    return rows


def handled_beyond_cuts_a_line(program, pc, kv):
    """A product past the family's range (1D+20*1D+20*2) in a PRINT # is Overflow (6) there,
    which the program's handler takes: its RESUME NEXT goes on after the statement, which
    had written its items before the product to the file, and the next write goes on in
    that line. Kivo's doubles hold the product, and the statement writes its whole line.
    Where a file of python3-pcbasic's is Kivo's without the rest of one line, from a number
    past the family's range (within IEEE's) on, it is taken, and so are python3-pcbasic's
    rows of such handler's messages of lines that reckon such a product."""
    lines = {int(m.group(2)) for row in pc[0] for m in [re.fullmatch(r"(ERROR 6 IN |ERR 6  )(\d+)", row)]
             if m and re.search(r"\b(?:PRINT|WRITE)\s*#", line_text(program, int(m.group(2))))
             and past_the_family_range_in(line_text(program, int(m.group(2))))}
    if not lines:
        return pc, kv
    files = dict(pc[1])
    for name, data in pc[1].items():
        ours = kv[1].get(name)
        if ours is not None and ours != data and line_rest_cut(ours, data):
            files[name] = ours
    if files == pc[1]:
        return pc, kv
    screen = [row for row in pc[0] if row not in {f % n for n in lines for f in ("ERROR 6 IN %d", "ERR 6  %d")}]
    return (screen, files), kv


# An item of a file's line: blanks, then a number.
ITEM_PAST_RANGE = re.compile(rb" *(%s)" % NUMBER.pattern.encode())


def line_rest_cut(ours, theirs):
    """Whether `theirs` is `ours` without the rest of what one statement wrote, from an
    item that begins with a number past the family's range, to its line end or, where the
    statement ended in a ';', to where the next write went on in that line. The cut begins
    where the two part, or before, where what follows it there begins as the cut did."""
    parted = next((k for k, (a, b) in enumerate(zip(ours, theirs)) if a != b), min(len(ours), len(theirs)))
    line_start = ours.rfind(b"\n", 0, parted) + 1
    for cut in range(parted, line_start - 1, -1):
        m = ITEM_PAST_RANGE.match(ours, cut)
        end = ours.find(b"\r\n", cut)
        if m is None or end < 0 or not past_family_range_value(m.group(1).decode()):
            continue
        if any(ours[:cut] + ours[rest:] == theirs for rest in range(m.end(), end + 3)):
            return True
    return False


def past_family_range_value(text):
    """Whether the printed number `text` lies past the family's range and within IEEE's."""
    try:
        value = abs(float(text.replace("D", "E")))
    except ValueError:
        return False
    return FAMILY_RANGE < value <= IEEE_LARGEST["D"]


# A floating constant of the generator's (1D+20), and a product of two.
FLOATING_CONSTANT = r"(?:\d+\.?\d*|\.\d+)(?:[ED][-+]?\d+)?[#!]?"
FLOATING_PRODUCT = re.compile(r"(?<![\w.^])(%s)\*(%s)(?![\w.^])" % (FLOATING_CONSTANT, FLOATING_CONSTANT))
# Such a product divided by a constant, maybe negated (1D+20*1D+20/7, 1D+20*1D+20/-4).
DIVIDED_PRODUCT = re.compile(r"(?<![\w.^])(%s\*%s)/(-?%s)(?![\w.^])" % ((FLOATING_CONSTANT,) * 3))


# A run of floating constants multiplied and divided from the left (1D+20/2*1D+20).
FLOATING_CHAIN = re.compile(r"(?<![\w.^*/])%s(?:[*/]%s)+(?![\w.^])" % (FLOATING_CONSTANT, FLOATING_CONSTANT))
ASSIGNMENT = re.compile(r"\s*(?:LET\s+)?[A-Z][A-Z0-9]*[%!#]?\s*=")


def assigns_past_the_family_range(statement):
    """Whether `statement` assigns a run of constants multiplied and divided from the left
    that passes the family's range on the way, within IEEE's."""
    if not ASSIGNMENT.match(statement):
        return False
    for m in FLOATING_CHAIN.finditer(statement):
        total = None
        for op, constant in re.findall(r"([*/]?)(%s)" % FLOATING_CONSTANT, m.group(0)):
            x = float(constant.rstrip("#!").replace("D", "E"))
            if op == "/" and x == 0:
                break
            total = x if total is None else total * x if op == "*" else total / x
            if FAMILY_RANGE < abs(total) <= IEEE_LARGEST["D"]:
                return True
    return False


def handled_overflow_in_a_condition(program, pc, kv):
    """An IF whose condition reckons a product past the family's range (IF
    1000000<=1D+20*1D+20 THEN PRINT A;) is Overflow (6) there, which the program's handler
    takes, and its RESUME NEXT goes on after the IF; Kivo's doubles hold the product, and
    the IF runs its branch, whose output the family's run never made. Where
    python3-pcbasic's row ends with such a message of a line whose IF so reckons, it is
    taken with the rest of its row as Kivo's row in its place, which begins as it does:
    that row alone, or that row and the next of python3-pcbasic's, which a branch that
    ended its PRINT in ';' joined (where a run shows more than one such row, the next pass
    over the entries takes the next); the rows after are compared as they are."""
    rows = list(pc[0])
    for k, row in enumerate(pc[0]):
        m = OVERFLOW_HANDLED.search(row)
        if m is None or k >= len(kv[0]) or not kv[0][k].startswith(row[:m.start()]):
            continue
        conditions = re.findall(r"\bIF\b(.*?)\bTHEN\b", code(line_text(program, int(m.group(1)))))
        if not any(past_the_family_range_in(condition) for condition in conditions):
            continue
        ours = kv[0][k]
        if len(pc[0]) == len(kv[0]) and ours != row:
            rows[k] = ours
        elif len(pc[0]) > len(kv[0]) and k + 1 < len(pc[0]) and ours.endswith(pc[0][k + 1]):
            rows[k:k + 2] = [ours, None]
    return ([row for row in rows if row is not None], pc[1]), kv


def largest_in_a_field(text, value):
    """Whether `text`, the `value` an exponent field of PRINT USING shows, is the family's
    largest number rounded to the field's digits."""
    m = re.fullmatch(r"[-+]?(\d*)\.?(\d*)[ED][-+]\d\d", text)
    digits = (m.group(1) + m.group(2)).lstrip("0") if m else ""
    return bool(digits) and abs(value) == float("%.*e" % (len(digits) - 1, FAMILY_RANGE))


def past_the_family_range_in(text):
    """Whether the line `text` reckons a product of two constants past the family's range
    (1D+20*1D+20)."""
    def value(constant):
        return float(constant.rstrip("#!").replace("D", "E"))
    return any(FAMILY_RANGE < abs(value(m.group(1)) * value(m.group(2))) <= IEEE_LARGEST["D"]
               for m in FLOATING_PRODUCT.finditer(code(text)))


def killed_after(program, line):
    """The names of the files that a KILL in a line after `line` removes."""
    names = set()
    for text in program.replace("\r", "").split("\n"):
        number, _, body = text.partition(" ")
        if number.isdigit() and int(number) > line:
            names |= {name.upper() for name in re.findall(r'\bKILL\s*"([^"]+)"', body)}
    return names


def family_stops_after_run(program, pc, kv):
    """python3-pcbasic shows "Overflow" and goes on at a product past its range (1D+20*1D+20)
    until a run that RUN began after ON ERROR was set: there the same product stops it
    ("Overflow in 20"). Kivo's doubles hold the product, and its run goes on. Where the
    program holds RUN and ON ERROR and python3-pcbasic's last row is such a stop, its rows
    before, those that say "Overflow" alone left out, are compared with as many of Kivo's
    (the last one's start: Kivo's run printed on after it), and the files up to where its
    run ended; a file that a KILL after the stop's line removes is then no longer there in
    Kivo's run, and is left out."""
    if not pc[0] or not re.search(r"\bRUN\b", code(program)) or "ON ERROR" not in program:
        return pc, kv
    m = re.fullmatch(r"Overflow in (\d+)", pc[0][-1])
    if m is None or "Overflow" in "".join(kv[0]) or "Overflow" not in pc[0][:-1]:
        return pc, kv
    line = int(m.group(1))
    if not past_the_family_range_in(line_text(program, line)):
        return pc, kv
    rows = [row for row in pc[0][:-1] if row != "Overflow"]
    if len(kv[0]) < len(rows) or rows[:-1] != kv[0][:len(rows) - 1] or not kv[0][len(rows) - 1].startswith(rows[-1]):
        return pc, kv
    killed = killed_after(program, line)
    files = {name: data for name, data in pc[1].items() if name in kv[1] or name.upper() not in killed}
    return (rows, files), (rows, files_up_to(program, line, pc[1], kv[1], after_is_kivo=True))
