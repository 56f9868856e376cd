"""The two runs, Kivo's and python3-pcbasic's. Each run gets a folder of its own; a run's
result is its screen, as rows of 80 columns, and the files it left there."""
import hashlib
import os
import pickle
import subprocess
import tempfile


def run_kivo(kivo, source, fusion=True):
    with tempfile.TemporaryDirectory() as folder:
        drive = os.path.join(folder, "drive1")
        os.mkdir(drive)
        listing = os.path.join(folder, "P.BAS")
        with open(listing, "w", newline="") as f:
            f.write(source)
        args = [kivo, "--old-listings", "--pipe", "--timeout", "20", "--drive", "1=" + drive]
        if not fusion:
            args.append("--no-fusion")
        p = subprocess.run(args + [listing], capture_output=True, timeout=60, stdin=subprocess.DEVNULL)
        out = p.stdout.decode("utf-8", "replace")
        return kivo_screen(out), read_files(drive), (p.returncode, p.stderr.decode("utf-8", "replace"), out)


# A folder where python3-pcbasic's results are kept by program (set by --record): a second
# run of the same programs, after a change to Kivo or to the classifier, takes them from
# there and runs Kivo alone.
RECORD = None


def run_pcbasic(source, options=()):
    """python3-pcbasic's result of `source`, started with the command-line `options` too
    (--double)."""
    if RECORD is None:
        return run_pcbasic_now(source, options)
    # A run with options is kept apart from the plain run of the same program.
    key = " ".join(options) + "\n" + source if options else source
    path = os.path.join(RECORD, hashlib.sha256(key.encode("utf-8")).hexdigest() + ".pickle")
    if os.path.exists(path):
        with open(path, "rb") as f:
            return pickle.load(f)
    result = run_pcbasic_now(source, options)
    os.makedirs(RECORD, exist_ok=True)
    with open(path + ".part", "wb") as f:
        pickle.dump(result, f)
    os.replace(path + ".part", path)
    return result


def run_pcbasic_now(source, options=()):
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "P.BAS"), "w", newline="") as f:
            f.write(source)
        # python3-pcbasic writes its screen only to a terminal: `script` gives it one.
        command = " ".join(["pcbasic P.BAS -n -q --mount=Z:. --current-device=Z"] + list(options))
        p = subprocess.run(["script", "-qc", command, "/dev/null"],
                           cwd=folder, capture_output=True, timeout=120, stdin=subprocess.DEVNULL)
        os.remove(os.path.join(folder, "P.BAS"))
        return pcbasic_screen(p.stdout.decode("utf-8", "replace")), read_files(folder)


def read_files(folder):
    files = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            files[name.upper()] = f.read()
    return files


def screen_lines(text):
    lines = text.replace("\r", "").split("\n")
    lines = [line.rstrip(" ") for line in lines]
    while lines and lines[-1] == "":
        lines.pop()
    return lines


def kivo_screen(text):
    lines = screen_lines(text)
    if lines and lines[-1].endswith("Ok"):  # the prompt after the run; python3-pcbasic quits first
        lines[-1] = lines[-1][:-2].rstrip(" ")
        while lines and not lines[-1]:
            lines.pop()
    return lines


def pcbasic_screen(text):
    """python3-pcbasic's lines as the screen's rows of 80 columns show them: it writes a
    long line as one."""
    # Code 255 of its code page ends the line of an error message; it shows as a blank.
    rows = []
    for line in text.replace("\u00a0", " ").replace("\r", "").split("\n"):
        rows += [line[k:k + 80] for k in range(0, len(line), 80)] or [""]
    return screen_lines("\n".join(rows))
