"""One program through both sides and the classifier, with the second runs of
python3-pcbasic where its difference is still open."""
from . import reruns, runs
from .classifier import classify, classify_to_first_error, classify_with_nearest_singles
from .stops import stop_line


def compare(kivo, n, source):
    pc = runs.run_pcbasic(source)
    kv = runs.run_kivo(kivo, source)
    seen = classify(source, pc, kv)
    stopped = stop_line(kv[0][-1]) if kv[0] else None
    if seen is None and stopped is not None:
        seen = classify_to_first_error(source, pc, kv, reruns.run_pcbasic_to_first_error(source, stopped))
    nearest = reruns.with_nearest_singles(source)
    # A program with no root and no single constant would only run again as it was.
    if seen is None and nearest != reruns.with_first_line(reruns.NEAREST_ROOT_DEF, source):
        seen = classify_with_nearest_singles(source, kv, runs.run_pcbasic(nearest))
    return n, source, pc, kv, seen
