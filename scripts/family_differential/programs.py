"""The random programs: numbered lines of the core N88-BASIC shares with the rest of the
Microsoft family, each built by a generator that adds statements to the main part and,
for GOSUB, ON and ON ERROR, lines after the END. The same random source writes the same
programs."""


NUMVARS = ["A", "B", "C!", "D#", "N%"]
TEXTVARS = ["S$", "T$"]
INT_LITERALS = ["0", "1", "2", "7", "-3", "10", "255", "-128", "1000", "32767", "-32768"]
SINGLE_LITERALS = ["1.5", "-0.25", "3.14159", "123.456", ".1", "-7.125", "1E+10", "2.5E-05",
                   "-1E-03", "1000000", "1234567", "9.999999", "0.5", "-2.5", "12.5E3"]
DOUBLE_LITERALS = ["1.23456789012345#", "1D+20", "-2.5D-10", "12345678#", "0.1#", "3.14159265358979#",
                   "-1234567890123#", "1#/3"]
# Numbers with blanks inside, which VAL passes over.
BLANKED_NUMBERS = ['"1 2 3"', '" -4 5"', '"1 2"', '"2 .5"', '" 1 E 2"']
TEXT_LITERALS = ['"AB"', '"HELLO"', '"A,B"', '" SP"', '"X Y"', '""', '"123"', '"-4.5"', '"Q;R"', '"LONGER TEXT HERE"']
# No "$" and no "\\": N88-BASIC's currency sign is the yen sign, and its text field is "&  &".
USING_NUMBER_FORMATS = ['"###.##"', '"+#.##^^^^"', '"**#,###.##"', '"#,###"', '"##.##-"', '"###"', '"#.#"',
                        '"##.##^^^^"', '"+###"', '"X=##.# Y"', '"**##"', '"###,.##"', '"#^^^^"']
USING_TEXT_FORMATS = ['"!"', '"&"', '"[&]"', '"!-!"']
FILE_NAMES = ["DATA1.TXT", "DATA2.TXT", "OUT.TXT"]


def number(r, depth=0):
    forms = [lambda: r.choice(INT_LITERALS), lambda: r.choice(SINGLE_LITERALS), lambda: r.choice(DOUBLE_LITERALS),
             lambda: r.choice(NUMVARS)]
    if depth < 2:
        forms += [
            lambda: "%s%s%s" % (number(r, depth + 1), r.choice(["+", "-", "*"]), number(r, depth + 1)),
            lambda: "%s/%s" % (number(r, depth + 1), r.choice(["2", "3", "7", "-4", "10", "0.5"])),
            lambda: "(%s)" % number(r, depth + 1),
            lambda: "-%s" % r.choice(NUMVARS),
            lambda: "%s(%s)" % (r.choice(["INT", "FIX", "ABS", "SGN"]), number(r, depth + 1)),
            lambda: "CINT(%s)" % r.choice(["1.5", "-0.25", "3.14159", "123.456", ".1", "-7.125", "-1.5", "2.5", "-0.5"]
                                          + INT_LITERALS[:8]),
            lambda: "SQR(%s)" % r.choice(["2", "16", "0.25", "ABS(%s)" % r.choice(NUMVARS)]),
            lambda: "LEN(%s)" % text(r, depth + 1),
            lambda: "VAL(%s)" % r.choice(TEXT_LITERALS + BLANKED_NUMBERS + ["STR$(%s)" % number(r, depth + 1)]),
            lambda: "ASC(%s)" % r.choice(['"A"', '"HELLO"', '"z"', "S$+\"X\""]),
            lambda: "INSTR(%s,%s)" % (text(r, depth + 1), r.choice(['"A"', '"L"', '","', '""'])),
            lambda: "%s\\%s" % (r.choice(INT_LITERALS[:9]), r.choice(["2", "3", "-4", "7"])),
            # No negative left of MOD: python3-pcbasic gives -8 MOD 2 as -2, where the
            # family gives 0. In brackets, so that a product before it does not become
            # its left side ((-3)*7 MOD 3 is -21 MOD 3).
            lambda: "(%s MOD %s)" % (r.choice(["0", "1", "2", "7", "10", "255", "1000"]), r.choice(["2", "3", "7", "10"])),
        ]
    return r.choice(forms)()


def text(r, depth=0):
    forms = [lambda: r.choice(TEXT_LITERALS), lambda: r.choice(TEXTVARS)]
    if depth < 2:
        forms += [
            lambda: "%s+%s" % (text(r, depth + 1), text(r, depth + 1)),
            lambda: "LEFT$(%s,%d)" % (text(r, depth + 1), r.randint(0, 6)),
            lambda: "RIGHT$(%s,%d)" % (text(r, depth + 1), r.randint(0, 6)),
            lambda: "MID$(%s,%d,%d)" % (text(r, depth + 1), r.randint(1, 6), r.randint(0, 4)),
            lambda: "MID$(%s,%d)" % (text(r, depth + 1), r.randint(1, 6)),
            lambda: "CHR$(%d)" % r.randint(33, 126),
            lambda: "STR$(%s)" % number(r, depth + 1),
            lambda: "STRING$(%d,%s)" % (r.randint(0, 5), r.choice(['"*"', "45", '"AB"'])),
            lambda: "SPACE$(%d)" % r.randint(0, 4),
            lambda: "HEX$(%s)" % r.choice(INT_LITERALS),
            lambda: "OCT$(%s)" % r.choice(INT_LITERALS[:8]),
        ]
    return r.choice(forms)()


def condition(r):
    if r.random() < 0.3:
        return "%s%s%s" % (text(r, 1), r.choice(["=", "<>", "<", ">"]), text(r, 1))
    c = "%s%s%s" % (number(r, 1), r.choice(["=", "<>", "<", ">", "<=", ">="]), number(r, 1))
    if r.random() < 0.3:
        c += " %s %s%s%s" % (r.choice(["AND", "OR"]), r.choice(NUMVARS), r.choice(["<", ">"]), r.choice(INT_LITERALS[:6]))
    return c


def print_items(r, count):
    items = []
    for _ in range(count):
        items.append(number(r) if r.random() < 0.6 else text(r))
    out = items[0]
    for item in items[1:]:
        out += r.choice([";", ",", ";", " ;"]) + item
    return out + r.choice(["", "", "", ";", ","])


def assignment(r):
    if r.random() < 0.35:
        return "%s=%s" % (r.choice(TEXTVARS), text(r))
    var = r.choice(NUMVARS)
    if var == "N%":  # a whole number the 16-bit integers of the family also hold
        return "N%%=%s" % r.choice(INT_LITERALS[:8] + SINGLE_LITERALS[:8] + ["N%+1", "N%\\2", "-N%", "LEN(S$)"])
    return "%s=%s" % (var, number(r))


def print_statement(r):
    return "PRINT " + print_items(r, r.randint(1, 4))


def using_statement(r):
    if r.random() < 0.7:
        fmt = r.choice(USING_NUMBER_FORMATS)
        items = ";".join(number(r, 1) for _ in range(r.randint(1, 3)))
    else:
        fmt = r.choice(USING_TEXT_FORMATS)
        items = ";".join(text(r, 1) for _ in range(r.randint(1, 3)))
    return "PRINT USING %s;%s%s" % (fmt, items, r.choice(["", ";"]))


def write_statement(r):
    return "WRITE " + ",".join(number(r, 1) if r.random() < 0.6 else text(r, 1) for _ in range(r.randint(1, 4)))


class Program:
    """A program under construction: the main lines, and the lines after its END."""

    def __init__(self):
        self.main = []
        self.tail = []
        self.next_tail = 1000
        self.holds_text = {}  # file name: whether a text was written into it

    def tail_line(self, body):
        number = self.next_tail
        self.next_tail += 10
        self.tail.append((number, body))
        return number

    def text(self):
        lines = [(10 * (k + 1), body) for k, body in enumerate(self.main)]
        lines.append((10 * (len(self.main) + 1), "END"))
        return "".join("%d %s\r\n" % line for line in lines + self.tail)


def add_simple(r, p):
    p.main.append(r.choice([assignment, assignment, print_statement, using_statement, write_statement])(r))


def add_for(r, p):
    # Every loop runs at least once: python3-pcbasic leaves the counter of a loop that
    # runs no pass one step past its start, which the family's machines do not share.
    var = r.choice(["I", "J%"])
    step = r.choice([1, 1, 2, -1, 0.5, -1.5, 3])
    start = r.randint(-3, 3)
    limit = start + (1 if step > 0 else -1) * r.randint(0, 5)
    step_text = "" if step == 1 and r.random() < 0.7 else " STEP %s" % step
    body = r.choice(["PRINT %s;" % var, "A=A+%s" % var, "S$=S$+STR$(%s)" % var, "PRINT %s,%s;" % (var, var)])
    p.main.append("FOR %s=%d TO %d%s:%s:NEXT %s" % (var, start, limit, step_text, body, var))
    if r.random() < 0.5:
        p.main.append("PRINT:PRINT %s" % var)


def add_if(r, p):
    then = r.choice([print_statement, assignment])(r)
    if r.random() < 0.5:
        p.main.append("IF %s THEN %s ELSE %s" % (condition(r), then, r.choice([print_statement, assignment])(r)))
    else:
        p.main.append("IF %s THEN %s" % (condition(r), then))


def add_gosub(r, p):
    first = p.tail_line(print_statement(r))
    p.tail_line("RETURN")
    p.main.append("GOSUB %d" % first)


def add_on(r, p):
    targets = [p.tail_line("PRINT \"ON%d\";%s:RETURN" % (k, r.choice(NUMVARS))) for k in range(3)]
    selector = r.choice(["1", "2", "3", "ABS(N%)", "LEN(S$)", "0", "4", "2.5", "1.5"])
    p.main.append("ON %s GOSUB %s" % (selector, ",".join(map(str, targets))))
    if r.random() < 0.4:
        here = 10 * (len(p.main) + 2)
        p.main.append("ON %s GOTO %d,%d" % (r.choice(["1", "2", "ABS(N%) MOD 3"]), here, here))


def data_item(r, kind):
    if kind == "N%":
        return r.choice(INT_LITERALS[:8] + ["-0", "+7", "&H1F", "2.5", "-1.5"])
    if kind != "S$":
        return r.choice(INT_LITERALS + SINGLE_LITERALS + ["1.5D+3", "-0", "+7", "&H1F", "1.23456789D-5"])
    return r.choice(["ABC", "HELLO WORLD", '"A,B"', '" LEAD"', "X1", '""', "12AB", '"Q"', "TRAIL  ", "3.5"])


def add_data(r, p):
    names = [r.choice(["A", "D#", "N%", "S$", "T$"]) for _ in range(r.randint(1, 4))]
    items = [data_item(r, "S$" if name.endswith("$") else name) for name in names]
    if r.random() < 0.2:
        items.append(data_item(r, "A"))  # one more than the READ takes: harmless
    p.tail_line("DATA " + ",".join(items))
    p.main.append("READ %s:PRINT %s" % (",".join(names), ";".join(names)))


def add_error(r, p):
    handler = p.tail_line("PRINT \"ERROR\";ERR;\"IN\";ERL:RESUME NEXT")
    p.main.append("ON ERROR GOTO %d" % handler)
    fault = r.choice(["ERROR %d" % r.choice([5, 6, 9, 11, 13, 200]), "A=1/0", "S$=MID$(S$,0)",
                      "READ A:READ A:READ A:READ A:READ A:READ A", "RETURN", "X=ASC(\"\")",
                      "OPEN \"NONE.TXT\" FOR INPUT AS #3", "PRINT #4,1", "DIM Q(3):Q(5)=1"])
    p.main.append("%s:PRINT \"AFTER\"" % fault)
    if r.random() < 0.3:
        p.main.append("ON ERROR GOTO 0")


def file_value(r):
    return number(r, 1) if r.random() < 0.6 else text(r, 1)


def add_file(r, p):
    # A file read back into numbers holds numbers only: a quoted text read into a number
    # is no case the family and N88-BASIC are known to agree on.
    numbers_only = r.random() < 0.5
    name = r.choice(FILE_NAMES)
    if r.random() < 0.3:
        p.main.append('OPEN "O",#1,"%s"' % name)
        p.holds_text[name] = False
    else:
        mode = r.choice(["OUTPUT", "OUTPUT", "APPEND"])
        p.main.append('OPEN "%s" FOR %s AS #1' % (name, mode))
        if mode == "OUTPUT":
            p.holds_text[name] = False
    for _ in range(r.randint(1, 4)):
        if r.random() < 0.6:
            if numbers_only:
                items = [number(r) for _ in range(r.randint(1, 4))]
                p.main.append("PRINT #1," + "".join(item + r.choice([";", ",", " ;"]) for item in items)[:-1])
            else:
                p.main.append("PRINT #1," + print_items(r, r.randint(1, 4)))
        elif r.random() < 0.7:
            value = (lambda: number(r, 1)) if numbers_only else (lambda: file_value(r))
            p.main.append("WRITE #1," + ",".join(value() for _ in range(r.randint(1, 4))))
        else:
            formats = [f for f in USING_NUMBER_FORMATS if not numbers_only or "X" not in f]
            p.main.append("PRINT #1,USING %s;%s" % (r.choice(formats), number(r, 1)))
    if not numbers_only:
        p.holds_text[name] = True
    p.main.append("CLOSE #1")
    if r.random() < 0.8:
        add_read_back(r, p, name)


def add_read_back(r, p, name):
    """Reads the file back item by item or line by line, and writes what it read."""
    p.main.append('OPEN "I",#2,"%s":OPEN "ECHO.TXT" FOR APPEND AS #3' % name)
    ways = ["INPUT #2,S$", "LINE INPUT #2,S$"]
    if not p.holds_text.get(name, False):
        ways += ["INPUT #2,A", "INPUT #2,D#", "INPUT #2,T$,A"]
    way = r.choice(ways)
    loop = 10 * (len(p.main) + 1)
    shown = ",".join(v.strip() for v in way.split(",")[1:])
    p.main.append("IF EOF(2) THEN %d ELSE %s:WRITE #3,%s:PRINT %s:GOTO %d" % (loop + 10, way, shown, shown.replace(",", ";"), loop))
    p.main.append("CLOSE")


def add_def_twice(r, p):
    """A function defined again: each call takes the DEF that ran last."""
    bodies = ["X+1", "X*2", "X-3", "X/2", "-X", "X*X"]
    first, second = r.sample(bodies, 2)
    p.main.append("DEF FNF(X)=%s:PRINT FNF(%s);" % (first, r.choice(INT_LITERALS[:7])))
    p.main.append("DEF FNF(X)=%s:PRINT FNF(%s)" % (second, r.choice(INT_LITERALS[:7])))


# The letter K is left to the DEF types: no other form names it.
DEF_TYPES = [("DEFINT K", "K=7.6"), ("DEFSNG K", "K=2.5"), ("DEFDBL K", "K=1#/3"), ("DEFSTR K", 'K="TXT"')]


def add_def_types(r, p):
    """DEF types after a use of their letter, each followed by a subroutine that shows K:
    its PRINT lies after every DEF in the text, and runs after some of them only."""
    show = p.tail_line('PRINT "K=";K:RETURN')
    if r.random() < 0.5:
        p.main.append("K=-1.5:GOSUB %d" % show)
    for statement, assignment in r.sample(DEF_TYPES, r.randint(2, 3)):
        p.main.append("%s:%s:GOSUB %d" % (statement, assignment, show))


def add_run_again(r, p):
    """The program RUNs itself once, with a count of its runs and its first draw in a file:
    RND starts its sequence again on RUN. The values RND draws are no family's own, so the
    second run prints only whether it drew the same."""
    if any("RUNS.TXT" in line for line in p.main):
        return
    here = 10 * (len(p.main) + 1)
    p.main.append('OPEN "RUNS.TXT" FOR APPEND AS #3:CLOSE #3:OPEN "I",#3,"RUNS.TXT":R=0')
    p.main.append("IF EOF(3) THEN %d ELSE INPUT #3,V:R=R+1:GOTO %d" % (here + 20, here + 10))
    p.main.append("CLOSE #3:W=INT(RND(1)*30000)")
    p.main.append('IF R=0 THEN OPEN "RUNS.TXT" FOR APPEND AS #3:PRINT #3,W:CLOSE #3:RUN ELSE PRINT "RUN";R;W=V:KILL "RUNS.TXT"')


def add_on_out_of_range(r, p):
    """ON with a selector below 0 or above 255: Illegal function call, shown by ON ERROR."""
    handler = p.tail_line('PRINT "ERROR";ERR;"IN";ERL:RESUME NEXT')
    target = p.tail_line('PRINT "NEVER":RETURN')
    p.main.append("ON ERROR GOTO %d" % handler)
    p.main.append("ON %s %s %d:PRINT \"PAST\"" % (r.choice(["-1", "256", "300", "N%-9", "-N%*200"]),
                                                   r.choice(["GOTO", "GOSUB"]), target))


def add_field(r, p):
    """Two FIELD statements on one buffer share its bytes."""
    size = r.randint(6, 12)
    cut = r.randint(1, size - 1)
    p.main.append('OPEN "R",#1,"REC.DAT",%d:FIELD #1,%d AS F$:FIELD #1,%d AS G$,%d AS H$' % (size, size, cut, size - cut))
    p.main.append("LSET G$=%s:RSET H$=%s:PRINT F$;\"|\";G$;H$" % (text(r, 1), text(r, 1)))
    p.main.append("PUT #1,%d:CLOSE #1" % r.randint(1, 2))


def add_print_to_random(r, p):
    """PRINT # to a file opened for random access writes into the record's buffer, over the
    dots the buffer holds; the record shows it (its line end is no text for the screen)."""
    size = r.randint(8, 24)
    p.main.append('OPEN "R",#1,"REC.DAT",%d:FIELD #1,%d AS F$:LSET F$=STRING$(%d,".")' % (size, size, size))
    p.main.append("PRINT #1,%s" % r.choice([text(r, 1), number(r, 1), '"AB";1;"C"', "1,2"]))
    p.main.append("PUT #1,1:CLOSE #1")


def add_for_error(r, p):
    """An error in a FOR header under ON ERROR ... RESUME NEXT: the loop is never entered,
    the lines after it run once, and its NEXT is a NEXT without FOR."""
    handler = p.tail_line('PRINT "ERR";ERR;ERL:RESUME NEXT')
    p.main.append("ON ERROR GOTO %d" % handler)
    header = r.choice(["Z=0:FOR L=1 TO 2 STEP 1/Z", "Z=0:FOR L=1/Z TO 2", "FOR L=1 TO SQR(-1)",
                       "FOR L=1 TO ASC(\"\")", "FOR L=LOG(0) TO 2", "FOR L=1 TO 3 STEP SQR(-4)"])
    p.main.append(header)
    p.main.append("PRINT L;")
    p.main.append("NEXT L")
    p.main.append('PRINT "DONE"')


ADDERS = [add_simple] * 6 + [add_for, add_for, add_if, add_if, add_gosub, add_on, add_data, add_data, add_error, add_file,
                             add_file, add_def_twice, add_def_types, add_run_again, add_on_out_of_range, add_field,
                             add_print_to_random, add_for_error]


def program(r):
    p = Program()
    p.main.append('A=1:B=-2:C!=.5:D#=1#/3:N%=2:S$="KIVO":T$="A,B"')
    for _ in range(r.randint(4, 12)):
        r.choice(ADDERS)(r, p)
    return p.text()
