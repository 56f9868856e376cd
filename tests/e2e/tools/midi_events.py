#!/usr/bin/python3
# Reads a Standard MIDI File with mido, a packaged MIDI reader, and prints its format
# and then its notes and program changes one a line, in the form of kivo-headless's
# MIDI log: "<microseconds> note-on <channel> <note> <velocity>",
# "<microseconds> note-off ...", "<microseconds> program <channel> <program>".
# Exit status 2 when mido is missing, 1 when the file does not load.
import sys

try:
    import mido
except ImportError:
    sys.exit(2)

try:
    song = mido.MidiFile(sys.argv[1])
except Exception as error:  # the reader's own complaint about the file
    print(error, file=sys.stderr)
    sys.exit(1)

print("format", song.type, "tracks", len(song.tracks))
seconds = 0.0
for message in song:  # times in seconds, by the file's tempo map
    seconds += message.time
    micros = round(seconds * 1e6)
    if message.type == "note_on" and message.velocity > 0:
        print(micros, "note-on", message.channel, message.note, message.velocity)
    elif message.type in ("note_on", "note_off"):
        print(micros, "note-off", message.channel, message.note, message.velocity)
    elif message.type == "program_change":
        print(micros, "program", message.channel, message.program)
