"""The differential's run over a table of programs and its report: each open difference
with the program and both results, then the figures."""
import concurrent.futures
import os

from .reruns import NEAREST_SINGLES
from .comparison import compare
from .kivo_own import KIVO_OWN
from .n88_own import N88_OWN


def show(result):
    out = "  screen:\n" + "".join("    |%s\n" % line for line in result[0])
    for name, data in result[1].items():
        out += "  %s: %r\n" % (name, data)
    if len(result) > 2 and (result[2][0] != 0 or result[2][1]):
        out += "  exit status %d; alerts: %s\n" % (result[2][0], result[2][1].strip())
    return out


def run_and_report(kivo, sources, seed, jobs, keep):
    """Compares every program of `sources`, prints the open ones and the figures, and gives
    the exit status: 1 when a difference is open."""
    counts = {}
    equal = 0
    kivo_own = 0
    opened = []
    kivo_names = {name for name, _ in KIVO_OWN}
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for n, source, pc, kv, seen, fault in pool.map(lambda item: compare(kivo, *item), enumerate(sources)):
            if seen is None:
                opened.append(n)
                print("program %d: open difference\n%s python3-pcbasic:\n%s kivo:\n%s" % (n, source, show(pc), show(kv)))
                if fault:
                    print(" the classifier failed on it:\n%s" % fault)
                if keep:
                    os.makedirs(keep, exist_ok=True)
                    with open(os.path.join(keep, "p%d.bas" % n), "w", newline="") as f:
                        f.write(source)
                continue
            if not seen:
                equal += 1
            elif kivo_names & set(seen):
                kivo_own += 1
            for name in seen:
                counts[name] = counts.get(name, 0) + 1
    print("%d programs (seed %d): %d equal, %d differ only by N88-BASIC's own, %d by Kivo's own too, %d open"
          % (len(sources), seed, equal, len(sources) - equal - kivo_own - len(opened), kivo_own, len(opened)))
    print("N88-BASIC's own (programs that show each):")
    for name in [name for name, _ in N88_OWN] + [NEAREST_SINGLES]:
        print("  %s: %d" % (name, counts.get(name, 0)))
    print("Kivo's own, left open (programs that show each):")
    for name, _ in KIVO_OWN:
        print("  %s: %d" % (name, counts.get(name, 0)))
    return 1 if opened else 0
