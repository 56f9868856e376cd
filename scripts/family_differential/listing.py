"""A program's text as the entries read it: its lines by number, and their code with the
texts in quotes emptied, so that a word inside a text is never taken for a statement."""
import re


def line_text(program, number):
    """The text of line `number` after its number, or "" where the program has no such line."""
    for text in program.replace("\r", "").split("\n"):
        head, _, body = text.partition(" ")
        if head == str(number):
            return body
    return ""


def code(text):
    """`text` with every text in quotes emptied ("" where "A/B" was)."""
    return re.sub(r'"[^"\r\n]*"?', '""', text)


# Sequential output: OPEN "O", OPEN ... FOR OUTPUT and FOR APPEND.
SEQUENTIAL_OUTPUT = re.compile(r'OPEN\s*(?:"[OA]"\s*,\s*#?\d+\s*,\s*"([^"]+)"|"([^"]+)"\s*FOR\s+(?:OUTPUT|APPEND))')


def sequential_outputs(program):
    """The names of the files the program opens for sequential output, in capitals."""
    return {(a or b).upper() for a, b in SEQUENTIAL_OUTPUT.findall(program.upper())}


# A constant past what a whole number of 32 bits holds (1E+10, 3000000000).
def has_constant_past_32_bits(text):
    for number in re.findall(r"(?<![\w.$%!#])(?:\d+\.?\d*|\.\d+)(?:[ED][-+]?\d+)?", code(text)):
        if abs(float(number.replace("D", "E"))) >= 2 ** 31:
            return True
    return False
