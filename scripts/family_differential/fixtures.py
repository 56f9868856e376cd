"""The fixture table of the end-to-end tests: programs whose results agree, chosen so that
every form shows in a few."""
import concurrent.futures
import os
import re

from .comparison import compare
from .n88_own import no_final_control_z


FORMS = [
    ("PRINT", r"(^\d+ |:| THEN | ELSE )PRINT (?!USING|#)"), ("PRINT zones", r"PRINT [^#\r]*,"), ("PRINT USING", r"PRINT USING"),
    ("WRITE", r"WRITE (?!#)"), ("exponents", r"\d[ED][+-]"), ("doubles", r"#[^,\d]"), ("FOR", r"FOR [IJ]"),
    ("STEP", r"STEP"), ("IF ELSE", r" ELSE "), ("GOSUB", r"(^\d+ |:)GOSUB"), ("ON GOSUB", r"ON \S+ GOSUB"),
    ("ON GOTO", r"ON \S+( MOD 3)? GOTO \d"), ("READ", r"READ"), ("ON ERROR", r"ON ERROR GOTO [1-9]"),
    ("OPEN O", r'OPEN "O"'), ("FOR OUTPUT", r"FOR OUTPUT"), ("FOR APPEND", r'"DATA|"OUT.TXT" FOR APPEND'),
    ("PRINT #", r"PRINT #1,[^U]"), ("PRINT # USING", r"PRINT #1,USING"), ("WRITE #", r"WRITE #1"),
    ("INPUT # text", r"INPUT #2,S\$"), ("INPUT # number", r"INPUT #2,[AD]"), ("INPUT # two", r"INPUT #2,T\$,A"),
    ("LINE INPUT #", r"LINE INPUT #2"),
    # The rules that follow the run.
    ("DEF FN twice", r"DEF FNF"), ("DEF types", r"DEF(INT|SNG|DBL|STR) K"), ("RUN itself", r"RUNS\.TXT"),
    ("ON out of range", r"ON (-1|256|300|N%-9|-N%\*200) "), ("VAL of blanks", r'VAL\("[^"]* [^"]*"\)'),
    ("FIELD twice", r"FIELD #1,\d+ AS F\$:FIELD"), ("PRINT # to a record", r"FIELD #1,\d+ AS F\$:LSET"),
    ("FOR header errors", r"\d+ (Z=0:)?FOR L="),
]
FIXTURES_PER_FORM = 5
MAX_FIXTURES = 40


def write_fixtures(folder, kivo, sources, jobs):
    """Writes NAME.bas, NAME.args, NAME.screen, NAME.files and NAME.status for a table of
    programs whose results agree. The files are python3-pcbasic's (without its Control-Z);
    the screen is the one Kivo showed, which agreed with python3-pcbasic's line for line,
    with the Ok that follows the run."""
    counts = {name: 0 for name, _ in FORMS}
    chosen = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for n, source, pc, kv, seen, _ in pool.map(lambda item: compare(kivo, *item), enumerate(sources)):
            # Only programs whose results agree but for a Control-Z or an error's number:
            # the files expected are python3-pcbasic's.
            if seen is None or len(chosen) >= MAX_FIXTURES:
                continue
            if not set(seen) <= {"no final Control-Z", "error numbers"}:
                continue
            forms = [name for name, pattern in FORMS if re.search(pattern, source, re.M)]
            if not any(counts[name] < FIXTURES_PER_FORM for name in forms):
                continue
            for name in forms:
                counts[name] += 1
            chosen.append((n, source, pc, kv))
    os.makedirs(folder, exist_ok=True)
    for old in os.listdir(folder):
        if old.startswith("family_"):
            os.remove(os.path.join(folder, old))
    for n, source, pc, kv in chosen:
        base = os.path.join(folder, "family_%04d" % n)
        with open(base + ".bas", "w", newline="") as f:
            f.write(source)
        with open(base + ".args", "w") as f:
            f.write("--old-listings\n--pipe\n")
        with open(base + ".screen", "w", newline="") as f:
            f.write(kv[2][2])
        if kv[2][0] != 0:
            with open(base + ".status", "w") as f:
                f.write("%d\n" % kv[2][0])
        files = no_final_control_z(source, pc, kv)[0][1]
        with open(base + ".files", "w", newline="", encoding="latin-1") as f:  # bytes as they are
            f.write("".join('1:%s "%s"\n' % (name, escape_bytes(data)) for name, data in sorted(files.items())))
    print("%d fixtures written to %s" % (len(chosen), folder))
    for name, _ in FORMS:
        print("  %s: %d" % (name, counts[name]))


def escape_bytes(data):
    """The escapes of the fixtures' .files lines."""
    named = {0x0D: "\\r", 0x0A: "\\n", 0x09: "\\t", 0x5C: "\\\\", 0x22: '\\"'}
    return "".join(named.get(b) or ("\\x%02X" % b if b < 0x20 or b == 0x7F else chr(b)) for b in data)
