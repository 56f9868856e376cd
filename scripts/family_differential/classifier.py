"""The verdict on a program's two results: the names of the differences of N88-BASIC's own
and of Kivo's own that they show, or None where a difference stays open."""
import re

from .kivo_own import KIVO_OWN, KIVO_OWN_FIRST
from .n88_own import N88_OWN
from .screen_lines import logical_lines
from .stops import stop_line


# The entries in the order they run.
ENTRIES = KIVO_OWN_FIRST + N88_OWN + KIVO_OWN[len(KIVO_OWN_FIRST):]
# The most passes over the entries; each takes out what the one before let it see.
PASSES = 4

# A C format's conversion (%d, %s, %.1E) where BASIC prints: a fault that may show on both
# sides alike. PRINT USING's "%" before a number too wide for its field is followed by the
# number's digits or sign, or, in an exponent field, by the number with its point first and
# a signed exponent ("#^^^^" of 1 is %.1E+01 in the family), never by a bare precision and
# conversion letter.
C_FORMAT = re.compile(r"%(?:\.\d+[eEfFgG](?![+-]\d)|l{0,2}[diouxs])")


# python3-pcbasic's whole text of an exponent field without a digit ("%.5E+00").
DIGITLESS_TEXT = re.compile(r"%-?\.\d+[ED][-+]\d\d")


def shows_c_format(result):
    # A row of 80 columns goes on in the next: a field may be cut there ("%.1E", "+01").
    texts = logical_lines(result[0]) + [data.decode("latin-1") for data in result[1].values()]
    # Such a field's text read back and cut ("%.5E" of LEFT$) is no C format where the result
    # shows the whole text too.
    whole = {m.group(0) for text in texts for m in DIGITLESS_TEXT.finditer(text)}
    return any(not any(w.startswith(m.group(0)) for w in whole) for text in texts for m in C_FORMAT.finditer(text))


def classify(program, pc, kv):
    """The N88 differences the results show, or None when a difference remains open: one
    that no entry takes out, or a C format shown on either side, however the two agree."""
    pc, kv = pc[:2], kv[:2]
    if shows_c_format(pc) or shows_c_format(kv):
        return None
    seen = []
    # Over again while a pass takes something out: a difference may hide another that comes
    # before it in the list (a stop's row behind a last place behind DEF's K rows).
    for _ in range(PASSES):
        before = (pc, kv)
        for name, take_out in ENTRIES:
            if pc == kv:
                break
            new_pc, new_kv = take_out(program, pc, kv)
            if (new_pc, new_kv) != (pc, kv) and name not in seen:
                seen.append(name)
            pc, kv = new_pc, new_kv
        if (pc, kv) == before:
            break
    return seen if pc == kv else None


def classify_to_first_error(program, pc, kv, first_error):
    """`classify`, with python3-pcbasic's files taken from `first_error` (its files and the
    line of its first error, from `run_pcbasic_to_first_error`) where that error was in the
    line where Kivo's run stopped; None where it was elsewhere."""
    files, line = first_error
    stopped = stop_line(kv[0][-1]) if kv[0] else None
    if stopped is None or line != stopped:
        return None
    return classify(program, (pc[0], files), kv)


def classify_second_run(program, kv, rerun, names):
    """`classify` against python3-pcbasic's results `rerun` of a second run of `program` (see
    `reruns.second_runs`), with `names`, the entries that run stands for, among the
    differences seen; None where they still differ so."""
    seen = classify(program, rerun, kv)
    return None if seen is None else seen + [name for name in names if name not in seen]
