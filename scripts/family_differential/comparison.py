"""One program through both sides and the classifier, with the second runs of
python3-pcbasic where its difference is still open."""
import traceback

from . import reruns, runs
from .classifier import classify, classify_second_run, classify_to_first_error
from .stops import stop_line


def compare(kivo, n, source):
    """The program's number, its text, both results, the differences seen (None where one
    stays open) and the classifier's fault, where it failed on them (the program then
    stays open, and the other programs are still compared)."""
    pc = runs.run_pcbasic(source)
    kv = runs.run_kivo(kivo, source)
    try:
        return n, source, pc, kv, verdict(source, pc, kv), ""
    except Exception:  # noqa: BLE001 - any fault of the classifier's is shown with its program
        return n, source, pc, kv, None, traceback.format_exc()


def verdict(source, pc, kv):
    seen = classify(source, pc, kv)
    stopped = stop_line(kv[0][-1]) if kv[0] else None
    if seen is None and stopped is not None:
        seen = classify_to_first_error(source, pc, kv, reruns.run_pcbasic_to_first_error(source, stopped))
    for names, program, options in reruns.second_runs(source) if seen is None else []:
        seen = classify_second_run(source, kv, runs.run_pcbasic(program, options), names)
        if seen is not None:
            break
    return seen
