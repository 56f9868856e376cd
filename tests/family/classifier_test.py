#!/usr/bin/env python3
"""The family differential's classifier (scripts/family_differential), on results written
out: python3-pcbasic's, Kivo's and the verdict expected, either the names of the
differences of N88-BASIC's own and of Kivo's own that the two show, or None for a
difference left open. Needs no python3-pcbasic and no kivo-headless.

Usage: classifier_test.py SOURCE_DIR
"""

import os
import sys
import unittest

SOURCE_DIR = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
# No bytecode cache beside the sources: the tree holds what git tracks.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(SOURCE_DIR, "scripts"))

from family_differential import classifier, reruns, whole_products, whole_quotients, whole_quotients_reckoned  # noqa: E402

CONTROL_Z = "no final Control-Z"
DRAW_LEFT = "a draw left in the run counter's file"
LAST_PLACE = "single precision's last place"
SINGLE_BIT = "a single's last bit shown as a double"
WHOLE = "whole numbers of 32 bits"
DIVISION = "Division by zero stops"
DEF_TYPES = "DEF types in the order of the text"
ERROR_NUMBERS = "error numbers"
READ_LINE = "the line of READ's Syntax error"
SIXTEENTH = "a double's sixteenth digit"
DOUBLE_FUNCTIONS = "functions of a double in double"
SINGLE_PLACE = "a single's last place shown as a double"
SEVERAL = "last places of several kinds on one line"
FULL_ROW = "the line end after a full row"
CONSTANT_BIT = "a single constant's last bit in a double"
KEPT_SINGLE = "a single of the family's reckoned on with a double"
VAL_IF = "VAL's double decides an IF otherwise"
PAST_32 = "whole constants past 32 bits stop"
CUT = "a single's digits cut from its text"
ROUNDED_UP = "an exponent field rounded up"
CARRIED = "a single's last bits carried into a double"
ZERO_FIELD = "zero in an exponent field"
DIGITLESS = "an exponent field without a digit's place"
DIGITLESS_UP = "an exponent field without a digit rounded up there"
DOUBLE_LETTER = "a double's letter in an exponent field without a digit"
DIGITLESS_CUT = "an exponent field without a digit read back and cut"
DIGITLESS_LINE_CUT = "a line with an exponent field without a digit read back and cut"
DIGITLESS_IF = "a field's text without a digit decides an IF otherwise"
SIGNED_ZERO = "a zero python3-pcbasic signs"
ZERO_IN_PLACE = "a zero python3-pcbasic signs in its place"
STOPS_AFTER_RUN = "a number past the family's range stops a run RUN began"
VAL_DOUBLE = "VAL gives a double"
VAL_JOINED = "VAL's double with digits after it"
USING_CUT = "a PRINT USING field cut at a row's end"
WIDER = "a wider number moves the print zones"
NEAREST = "python3-pcbasic's roots and constants off the nearest single"
JOINED = "a single's text with digits after it"
AFTER_TEXT = "a single's digits right after a text's number"
CARRIED_PLACE = "a single's last place carried into a double"
WIDE_WHOLE = "the whole part of a double past 33 bits"
NO_ERROR = "a handler run without an error"
PAST_32_HANDLED = "whole constants past 32 bits stop a handler's way"
RANGE = "a number past the family's range"
READ_BACK = "a single read back a bit off and reckoned on"
WRITTEN_APART = "a reckoning on a single written a last place apart"
WRITTEN_APART_CUT = "a single written a last place apart, read back and cut below one"
SHORT_READ_BACK = "a double written short there read back as a single"
RECORD_TAIL = "a double's sixteenth digit left in a record"
RECORD_FILLED = "a double's sixteenth digit fills a record"
RECORD_CUT_TAIL = "a number's last digit left past a shorter record"
RECORD_FORMS = "a double's two forms cut at a record's end"
RECORD_SIXTEENTH_CUT = "a double's sixteenth digit cut at a record's end"
ADDED_AND_TAKEN = "a double constant added and taken away"
VAL_FILLS = "VAL's double fills a record"
RECORD_FILLED_HERE_NAME = "a double's sixteenth digit fills a record here"
NUMBER_CUT = "a number read back and cut"
POWER = "a number rounded up to a power of ten"
FIELD_CUT = "a field's cut across a single's last place"
LINE_LENGTH = "the length of a line read back that differs"
BEYOND_CUT = "a handled number past the family's range cuts a file's line"
IF_BEYOND_NAME = "a handled Overflow in an IF's condition past the family's range"
READ_AFTER_WIDER = "a text read back after a number that moved the print zones"

PLAIN = "10 PRINT 1\r\n"
RECORD_PRODUCT = ('10 OPEN "R",#1,"REC.DAT",22:FIELD #1,22 AS F$:LSET F$=STRING$(22,".")\r\n'
                  '20 PRINT #1,N%*1234567:PUT #1,1:CLOSE #1\r\n')
# python3-pcbasic stops at line 20; Kivo's whole numbers go on. OUT.TXT is opened before the
# stop, LATE.TXT after it.
OVERFLOW = ('10 OPEN "O",#1,"OUT.TXT":PRINT #1,VAL("1 2"):CLOSE\r\n20 N%=32767:N%=N%+1\r\n'
            '30 OPEN "O",#1,"LATE.TXT":PRINT #1,N%:CLOSE\r\n')
OUT_AGAIN = '40 OPEN "O",#1,"OUT.TXT":PRINT #1,3:CLOSE\r\n'
DIVIDE = '10 OPEN "O",#1,"OUT.TXT":PRINT #1,1\r\n20 PRINT 1/0:PRINT #1,2:CLOSE\r\n'
# python3-pcbasic stops at line 20; Kivo's run goes on and puts a record of REC.DAT again.
RECORD_AGAIN = ('10 OPEN "R",#1,"REC.DAT",4:FIELD #1,4 AS F$:LSET F$="AB":PUT #1,1:CLOSE #1\r\n'
                '20 N%=32767:N%=N%+1\r\n'
                '30 OPEN "R",#1,"REC.DAT",2:FIELD #1,2 AS F$:LSET F$="XY":PUT #1,2:CLOSE #1\r\n')
SUB_DIVIDE = ('10 OPEN "O",#1,"EARLY.TXT":PRINT #1,1:CLOSE\r\n20 GOSUB 1000\r\n'
              '30 OPEN "O",#1,"LATE.TXT":PRINT #1,1:CLOSE\r\n40 END\r\n1000 PRINT 1/0:RETURN\r\n')
PAST_32_BITS = '10 OPEN "O",#1,"OUT.TXT":PRINT #1,1:PRINT "A"\r\n20 PRINT 32767*1234567:PRINT #1,2:CLOSE\r\n'
# Records written before the stop line, which a file of Kivo's may lose.
LOST_BEFORE_DIVISION = '10 OPEN "O",#1,"OUT.TXT":PRINT #1,"A":PRINT #1,"B":PRINT #1,"C"\r\n20 PRINT 1/0:CLOSE\r\n'
LOST_BEFORE_PAST_32 = ('10 OPEN "O",#1,"OUT.TXT":PRINT #1,"A":PRINT #1,"B":PRINT #1,"C":PRINT "A"\r\n'
                       '20 PRINT 32767*1234567:CLOSE\r\n')
SQR_DOUBLE = '10 OPEN "O",#1,"OUT.TXT":PRINT #1,USING "#^^^^";SQR(ABS(D#)):CLOSE\r\n'
USING_ZERO = '10 PRINT USING "#^^^^";0;9.999999:PRINT USING "X=##.#";-N%\r\n'
USING_VAL_ZERO = '10 PRINT USING "##.##^^^^";ASC(S$+"X");-N%;VAL("Q;R")\r\n'
COMMA_ROWS_THREE = ("-1             1            ***           %.1E+01%.7E+00-1",
                    "-1 -2         -2 -3         -3 -4         -4 -5         -5 -6", "-6")
COMMA_ROWS_TWO = ("-1             1            ***            E+01 E+00-1  -1 -2",
                  "-2 -3         -3 -4         -4 -5         -5 -6         -6")
# RUN begins the run again once; the second run KILLs the file the first one wrote.
DRAW_KEPT = ('10 OPEN "RUNS.TXT" FOR APPEND AS #3:CLOSE #3:OPEN "I",#3,"RUNS.TXT":R=0\r\n'
             '20 IF EOF(3) THEN 30 ELSE INPUT #3,V:R=R+1:GOTO 20\r\n30 CLOSE #3:W=INT(RND(1)*30000)\r\n'
             '40 IF R=0 THEN OPEN "RUNS.TXT" FOR APPEND AS #3:PRINT #3,W:CLOSE #3:RUN ELSE PRINT "RUN";R;W=V:KILL "RUNS.TXT"\r\n')
AGAIN_AFTER_RUN = ('10 IF B<>1D+20*1D+20 THEN PRINT "A"\r\n20 ON ERROR GOTO 100:PRINT -2;\r\n'
                   '30 OPEN "RUNS.TXT" FOR APPEND AS #3:CLOSE #3:OPEN "I",#3,"RUNS.TXT":R=0\r\n'
                   '40 IF EOF(3) THEN 50 ELSE INPUT #3,V:R=R+1:GOTO 40\r\n'
                   '50 IF R=0 THEN OPEN "RUNS.TXT" FOR APPEND AS #3:PRINT #3,5:CLOSE #3:RUN ELSE KILL "RUNS.TXT"\r\n'
                   '60 OPEN "O",#1,"OUT.TXT":PRINT #1,1:CLOSE:END\r\n100 RESUME NEXT\r\n')
AGAIN_PC = (["Overflow", "A", "-2", "Overflow in 10"], {"RUNS.TXT": b" 5 \r\n"})
AGAIN_KV = (["A", "-2  A", "-2"], {"OUT.TXT": b" 1 \r\n"})
READ_DATA_DOUBLE = "10 READ D#:PRINT D#+-3/10\r\n20 DATA 3.14159\r\n"
SINGLE_STEP_AFTER = "10 D#=1#/3:C!=.5:PRINT D#+C!+1E+10/3\r\n"
PUSHED_ROW = " 0             0  .3333333333333333       %.1D+08%.1D+21 E+00-3 -2.5 -2 -1.5 -1"
PUSHED_ROW_TAKEN = " 0             0  .3333333333333333        D+08 D+21 E+00-3 -2.5 -2 -1.5 -1 -.5"
# Fields without a digit that fill a row there, so that the last began the next; here it
# fits, and the items after it run past the row's end.
FIELDS_ROW_THERE = " 0.00E+00 0.00E+00-3.28E+04%.3D+00%.3E+01 0.00E+00 0.00E+00-3.28E+04%.3D+00"
FIELDS_ROW_HERE = " 0.00E+00 0.00E+00-3.28E+04 D+00 E+01 0.00E+00 0.00E+00-3.28E+04 D+00 E+01RUN 1"
# The same, VAL's double zero shown with its letter D here.
USING_VAL_COMMAS = '10 PRINT USING "#^^^^";1;VAL("A,B");\r\n20 FOR I=2 TO 7:PRINT I,I;:NEXT I\r\n'
VAL_COMMA_ROWS_THERE = ("%.1E+01 E+00 2               2  3          3  4          4  5", " 5  6          6  7          7")
VAL_COMMA_ROWS_HERE = (" E+01 D+00 2   2  3          3  4          4  5          5  6", " 6  7          7")
COMMA_ROWS = ("%-.1E+03%.7E+02-3           -3 -4         -4 -5         -5 -6", "-6 -7         -7")
TRAILING_MINUS = '10 PRINT USING "##.##-";-D#;1;:PRINT SQR(2)\r\n'
USING_STARS = '10 OPEN "O",#1,"OUT.TXT":PRINT #1,USING "**##";-D#:CLOSE:PRINT USING "**##";-D#\r\n'
USING_FILE = '10 OPEN "O",#1,"OUT.TXT":PRINT #1,USING "#^^^^";-128:CLOSE\r\n'
# "B"<S$ is false of "%.2E+01", python3-pcbasic's text of the field, and true of "E+01".
DIGITLESS_IF_PROGRAM = ('10 OPEN "O",#1,"D.TXT":PRINT #1,USING "#^^^^";1.5:CLOSE\r\n'
                        '20 OPEN "I",#2,"D.TXT":INPUT #2,S$:PRINT S$\r\n30 IF "B"<S$ THEN PRINT 65\r\n40 PRINT "PAST"\r\n')
DIGITLESS_IF_THERE = (["%.2E+01", "PAST"], {"D.TXT": b"%.2E+01\r\n"})
DIGITLESS_IF_HERE = (["E+01", " 65", "PAST"], {"D.TXT": b" E+01\r\n"})
# A "+" field's zero read back whole and printed right after a digit.
PLUS_ZERO_BACK = ('10 OPEN "O",#1,"D.TXT":PRINT #1,USING "+###";-D#:CLOSE\r\n'
                  '20 OPEN "I",#2,"D.TXT":INPUT #2,S$:PRINT HEX$(2);S$;:WRITE S$\r\n')
PLUS_ZERO_THERE = (['2-0"-0"'], {"D.TXT": b"  -0\r\n"})
# A zero's minus in a field without "+": Kivo's blank is left out as INPUT reads it back.
MINUS_ZERO_BACK = PLUS_ZERO_BACK.replace("+###", "###")
MINUS_ZERO_THERE = (['2-0"-0"'], {"D.TXT": b" -0\r\n"})
MINUS_ZERO_HERE = (['20"0"'], {"D.TXT": b"  0\r\n"})
PLUS_ZERO_HERE = (['2+0"+0"'], {"D.TXT": b"  +0\r\n"})
# Two fields without a digit's place, then texts joined by ";" at the row's end: the rows
# there (the fields' texts wider) and here.
FIELDS_THEN_TEXTS = '10 PRINT STRING$(60,"X");:PRINT USING "#^^^^";1;2;:PRINT "|";G$;H$\r\n'
FIELDS_THERE = "%.1E+01%.2E+01|"
FIELDS_HERE = " E+01 E+01|"
# A cut of a text constant, "3", printed right before a single.
CUT_THEN_SINGLE = '10 PRINT SQR(2);MID$("123",3,3);:WRITE 1000000/3\r\n'
# The family's 56 bits round this up to 1000000 in sixteen digits, and python3-pcbasic
# keeps the exponent from before (100000); IEEE's 53 bits stay below.
WHOLE_POWER = "10 PRINT 1000000--2.5D-10/-4\r\n"
# VAL's double in a text: 2.4 there fits after 70 columns, 2.399999998509884 here begins
# the next row.
TEXT_AFTER_MOVED_FIELD = ('10 PRINT -32768,(12.5E3),STRING$(2,45);VAL(" -4 5")/7,\r\n'
                          '20 PRINT USING "+#.##^^^^";1#/3;1234567+0;VAL("-4.5");\r\n30 PRINT "HELLO 3.14159265358979  0 "\r\n')
MOVED_FIELD_THERE = "-32768         12500        ---6.428571   -1.00D+00+1.23E+06-4.50E+00"
MOVED_FIELD_HERE = "-32768         12500        ---6.428571428571429        -1.00D+00+1.23E+06-4.50D"
VAL_TEXT_PUSHED = '10 S$=MID$(STR$(VAL("2 .5")-.1),2):PRINT STRING$(70,"X");S$;0\r\n'
# A "," field that touches the field after it: 411,522.40 then 1.0.
GROUPED_THEN_FIELD = '10 PRINT USING "###,.##";1234567/3;:PRINT USING "#.#";1\r\n'
USING_READ_BACK = USING_FILE + '20 OPEN "I",#2,"OUT.TXT":INPUT #2,S$:PRINT S$\r\n'
USING_LSET_BACK = USING_READ_BACK + ('30 OPEN "R",#1,"REC.DAT",8:FIELD #1,8 AS F$:FIELD #1,3 AS G$,5 AS H$\r\n'
                                     '40 LSET G$=S$+S$:RSET H$=LEFT$(S$,2):PRINT F$;"|";G$;H$:PUT #1,1:CLOSE\r\n')
USING_RIGHT_LSET_BACK = USING_READ_BACK + ('30 OPEN "R",#1,"REC.DAT",10:FIELD #1,10 AS F$:FIELD #1,2 AS G$,8 AS H$\r\n'
                                           '40 LSET G$=RIGHT$(S$,5):RSET H$="2":PRINT F$;"|";G$;H$:PUT #1,1:CLOSE\r\n')
USING_MID_BACK = USING_READ_BACK + '30 T$=LEFT$(MID$(S$,1,3),4):PRINT "*";RIGHT$(T$,2),-2.5D-10\r\n'
# A line that holds such a field's text between other items, a comma's zone after it, read
# back whole and cut inside the text.
USING_LINE_MID = ('10 OPEN "O",#1,"OUT.TXT":PRINT #1,"123";:PRINT #1,USING "#^^^^";1;:PRINT #1,"2",-12:CLOSE\r\n'
                  '20 OPEN "I",#2,"OUT.TXT":INPUT #2,S$:CLOSE:PRINT MID$(S$,5)\r\n')


def line_mid(line, cut):
    return ([cut], {"OUT.TXT": line})


USING_LINE_BACK = ('10 OPEN "O",#1,"OUT.TXT":PRINT #1,USING "#^^^^";SQR(2):CLOSE\r\n'
                   '20 OPEN "I",#2,"OUT.TXT":LINE INPUT #2,S$:PRINT S$\r\n')
USING_BACK_BEFORE_K = ('10 OPEN "O",#1,"OUT.TXT":PRINT #1,USING "#^^^^";SQR(2):CLOSE\r\n'
                       '20 OPEN "I",#2,"OUT.TXT":INPUT #2,S$:PRINT S$\r\n30 PRINT "A";S$;\r\n35 K=-1.5:GOSUB 100\r\n'
                       '40 DEFSTR K:K="TXT":GOSUB 100\r\n50 END\r\n100 PRINT "K=";K:RETURN\r\n')
USING_LEFT_BESIDE = ('10 OPEN "O",#1,"OUT.TXT":PRINT #1,USING "#^^^^";SQR(2):CLOSE\r\n'
                     '20 OPEN "I",#2,"OUT.TXT":LINE INPUT #2,S$:PRINT S$\r\n30 WRITE SPACE$(2),MID$(S$,6,1),LEFT$(S$,2),"*"\r\n')
USING_RSET_END = USING_READ_BACK + ('30 OPEN "R",#1,"REC.DAT",7:FIELD #1,7 AS F$:FIELD #1,4 AS G$,3 AS H$\r\n'
                                    '40 LSET G$="A,B":RSET H$=MID$(S$,6):PRINT F$;"|";G$;H$\r\n')
USING_RSET_BACK = USING_READ_BACK + ('30 OPEN "R",#1,"REC.DAT",8:FIELD #1,8 AS F$:FIELD #1,3 AS G$,5 AS H$\r\n'
                                     '40 LSET G$="-4.":RSET H$=MID$(S$,4,4):PRINT 2.5,F$;"|";G$;H$\r\n')
USING_MID_ZONE = USING_READ_BACK + '30 T$="A,B":PRINT 12345678#,S$;T$,2;:WRITE MID$(S$,6)\r\n'
USING_MID_BESIDE = USING_READ_BACK + '30 PRINT "X";:PRINT USING "[&]";S$;MID$(S$,2,4);:PRINT 0,0\r\n'
USING_ZERO_BACK = ('10 OPEN "O",#1,"OUT.TXT":PRINT #1,USING "#^^^^";FIX(1#/3):CLOSE\r\n'
                   '20 OPEN "I",#2,"OUT.TXT":INPUT #2,S$:PRINT S$\r\n')
USING_JOINED_BACK = USING_READ_BACK + '30 T$="Y"+S$+"A,B":FIELD #1,8 AS G$:LSET G$=T$:PRINT G$\r\n'
USING_ASC_LESS = USING_READ_BACK + '30 PRINT ASC(S$+"X")-255\\2\r\n'
USING_RSET_JOINED = USING_READ_BACK + ('30 OPEN "R",#1,"REC.DAT",12:FIELD #1,9 AS H$,3 AS G$\r\n'
                                       '40 RSET H$=S$+"LONGER TEXT HERE"\r\n50 RSET G$=S$+"X":PRINT H$;G$\r\n')
# Such a text joined and set into a record of 12, whose start a record of 15 wrote over.
USING_RECORD_OVER = USING_READ_BACK + ('30 OPEN "R",#1,"REC.DAT",12:FIELD #1,6 AS G$,6 AS H$\r\n'
                                       '40 LSET G$=S$+"LONGER":PUT #1,2:CLOSE #1\r\n'
                                       '50 OPEN "R",#1,"REC.DAT",15:FIELD #1,15 AS F$:LSET F$=STRING$(15,"."):PUT #1,1\r\n')


def record_over(tail, read_back):
    return ([read_back], {"REC.DAT": b"." * 15 + tail + b" " * 6})


USING_LSET_END = ('10 OPEN "O",#1,"D.TXT":PRINT #1,USING "#^^^^";-2:CLOSE\r\n'
                  '20 OPEN "I",#2,"D.TXT":INPUT #2,S$:PRINT S$\r\n'
                  '30 OPEN "R",#1,"REC.DAT",7:FIELD #1,7 AS F$:FIELD #1,5 AS G$,2 AS H$\r\n'
                  '40 LSET G$=MID$(S$,5):PRINT ASC(S$);"|";G$\r\n')
SIGNED_CUT = ('10 OPEN "O",#1,"OUT.TXT":PRINT #1,USING "+###";-A:CLOSE\r\n'
              '20 OPEN "I",#2,"OUT.TXT":LINE INPUT #2,S$:PRINT LEFT$(S$,3);"|";MID$(S$,2,2)\r\n')
USING_PAST_END = ('10 OPEN "O",#1,"D.TXT":PRINT #1,USING "#^^^^";1000000:CLOSE\r\n'
                  '20 OPEN "I",#2,"D.TXT":LINE INPUT #2,S$:PRINT S$\r\n30 PRINT MID$(S$,4,3);RIGHT$(S$,6)\r\n')
USING_LEFT_PAST_END = ('10 OPEN "O",#1,"D.TXT":PRINT #1,USING "#^^^^";2:CLOSE\r\n'
                       '20 OPEN "I",#2,"D.TXT":INPUT #2,S$:PRINT S$:CLOSE\r\n'
                       '30 OPEN "O",#1,"E.TXT":WRITE #1,LEFT$(S$,6):PRINT LEFT$(S$,6):CLOSE\r\n')
USING_JOINED_FIELD = ('10 OPEN "O",#1,"D.TXT":PRINT #1,USING "#^^^^";25:CLOSE\r\n'
                      '20 OPEN "I",#2,"D.TXT":LINE INPUT #2,S$:PRINT S$:CLOSE\r\n'
                      '30 OPEN "R",#1,"REC.DAT",11:FIELD #1,11 AS F$:FIELD #1,10 AS G$,1 AS H$\r\n'
                      '40 LSET G$=S$+"X Y":RSET H$="AB":PRINT F$;"|";G$;H$\r\n')
ECHOED = '20 OPEN "O",#3,"E.TXT":WRITE #3,S$:CLOSE\r\n'
ONE_CHARACTER_CUTS = '10 INPUT #2,S$:PRINT S$:PRINT USING "!-!";LEFT$("AB",4);MID$(S$,2);RIGHT$(S$,6)\r\n'
# VAL's double .2000000029802322 here, the family's single .2: the zones after it move.
TEXT_AFTER_WIDER = ('10 OPEN "O",#1,"D.TXT":PRINT #1,VAL("HELLO")+N%/10;0,-32768:CLOSE\r\n'
                    '20 OPEN "I",#2,"D.TXT":INPUT #2,A,T$:PRINT T$\r\n')
TEXT_AFTER_WIDER_THERE = {"D.TXT": b" .2  0        -32768 \r\n\x1a"}
TEXT_AFTER_WIDER_HERE = {"D.TXT": b" .2000000029802322  0       -32768 \r\n"}
# A line read back whose wider number's zone of blanks ends a row here: the row shows
# without them.
BLANKS_THERE = " " * 56 + ".1" + " " * 12 + '"-7.125",-8.333333333333333D-02,1'
BLANKS_HERE = " " * 56 + ".1000000047497451" + " " * 11 + '"-7.125",-8.333333333333333D-02,1'
# .1*D# is 3.333333383003871D-02 there, .0333333338300387 here: 13 bytes cut both.
RECORD_FORMS_PROGRAM = '10 OPEN "R",#1,"REC.DAT",13:FIELD #1,13 AS F$\r\n20 PRINT #1,.1*D#:PUT #1,1:CLOSE\r\n'
ADDED_AND_TAKEN_AWAY = "10 PRINT 1#/3-12345678#+12345678#\r\n"
TAKEN_AWAY_AFTER_DOUBLE = "10 PRINT 9.999999+0.1#-10\r\n"
# VAL's double 10000000000 does not fit in 11 bytes here; the family's single 1E+10 does.
VAL_RECORD = ('10 OPEN "R",#1,"REC.DAT",11:FIELD #1,11 AS F$:LSET F$=STRING$(11,".")\r\n'
              '20 PRINT #1,VAL(STR$(1E+10))\r\n30 PUT #1,1:CLOSE #1:PRINT "AFTER"\r\n')
VAL_RECORD_THERE = (["AFTER"], {"REC.DAT": b" 1E+10 \r\n.."})
VAL_RECORD_HERE = (["FIELD overflow in 20"], {"REC.DAT": b""})
# A whole field's zero, and the next item's digits right after it.
ZERO_TOUCHED = '10 A=0:PRINT USING "+###";16;-A;:WRITE SQR(2)\r\n'
# A field without a digit's place of a zero, 1, a value that rounds up to 1 and 75.
DIGITLESS_VALUES = '10 PRINT USING "#^^^^";0;1;.9999999;75\r\n'
PLUS_ZERO_CODE = ('10 D#=0:OPEN "O",#1,"OUT.TXT":PRINT #1,USING "+#.##^^^^";-D#:CLOSE\r\n'
                  '20 OPEN "I",#2,"OUT.TXT":INPUT #2,S$:WRITE ASC(S$+"X"),S$\r\n')
# VAL's double -.00000000025 here, the family's -2.5E-10, read back and cut.
VAL_READ_CUT = ('10 OPEN "O",#1,"D.TXT":WRITE #1,VAL(STR$(-2.5D-10)),3:CLOSE\r\n'
                '20 OPEN "I",#2,"D.TXT":LINE INPUT #2,S$:PRINT LEFT$(S$+T$,2)\r\n')
ROUNDED_READ_CUT = ('10 OPEN "O",#1,"D.TXT":PRINT #1,USING "+#.##^^^^";9.999999:CLOSE\r\n'
                    '20 OPEN "I",#2,"D.TXT":LINE INPUT #2,S$:PRINT RIGHT$(S$,1)\r\n')
VAL_READ_CUT_ECHOED = (VAL_READ_CUT.replace("LEFT$(S$+T$,2)", "MID$(S$+T$,3)")
                       + '30 OPEN "O",#1,"D.TXT":CLOSE:OPEN "O",#3,"E.TXT":WRITE #3,S$:CLOSE\r\n')
VAL_READ_CUT_THERE = (["-2"], {"D.TXT": b"-2.5E-10,3\r\n\x1a"})
VAL_READ_CUT_HERE = (["-."], {"D.TXT": b"-.00000000025,3\r\n"})
# VAL's double in an exponent field: +0.00D+00 here, +0.00E+00 there, a letter cut from it.
VAL_LETTER_CUT = ('10 OPEN "O",#1,"D.TXT":PRINT #1,USING "+#.##^^^^";VAL("Q;R"):CLOSE\r\n'
                  '20 OPEN "I",#2,"D.TXT":INPUT #2,T$:PRINT MID$(T$,6,1)\r\n')
# Kivo stops at line 20; python3-pcbasic goes on and puts record 1 after it.
DIVIDE_RECORD = ('10 OPEN "R",#1,"REC.DAT",4:FIELD #1,4 AS F$:LSET F$="AB":PUT #1,2:CLOSE #1\r\n20 PRINT 1/0\r\n'
                 '30 OPEN "R",#1,"REC.DAT",4:FIELD #1,4 AS F$:LSET F$="XY":PUT #1,1:CLOSE #1\r\n')
# K's double fills the row to its end there, twice: each leaves an empty row after it.
K_FULL_TWICE = ('5 PRINT STRING$(59,"A");\r\n10 DEFDBL K:K=1#/3:GOSUB 100\r\n20 DEFSTR K:K="TXT":GOSUB 100\r\n'
                '25 PRINT STRING$(59,"A");\r\n30 DEFDBL K:K=1#/3:GOSUB 100\r\n40 DEFSTR K:K="TXT":GOSUB 100\r\n'
                '50 END\r\n100 PRINT "K=";K:RETURN\r\n')
# .1*D# in a double's two forms, read back after a number and cut.
FORMS_READ_CUT = ('10 OPEN "O",#1,"D.TXT":PRINT #1,0;.1*D#;0:CLOSE\r\n'
                  '20 OPEN "I",#2,"D.TXT":INPUT #2,A,T$:PRINT LEFT$(T$,3)\r\n')
# A comma after a full row: the next row's second zone here, its start there; what that row
# prints then reaches the row's end 14 columns sooner here.
PRINT_COMMA_PROGRAM = "10 PRINT 1,\r\n"
COMMA_SHIFT_THERE = (" 3             3  2          2  1          1  0          0  3  2 -1234567890123", "RUN")
COMMA_SHIFT_HERE = (" " * 14 + " 3             3  2          2  1          1  0", " 0  3  2 -1234567890123     RUN")
# The whole text read back, and its first character in a field of one place, on one line.
WHOLE_BESIDE_PIECE = ('10 OPEN "O",#1,"D.TXT":PRINT #1,USING "#^^^^";1#/3:CLOSE\r\n'
                      '20 OPEN "I",#2,"D.TXT":LINE INPUT #2,S$:PRINT OCT$(0)+S$;\r\n'
                      '30 OPEN "R",#1,"REC.DAT",11:FIELD #1,11 AS F$:FIELD #1,1 AS G$,10 AS H$\r\n'
                      '40 LSET G$=LEFT$(S$,3):RSET H$=CHR$(108):PRINT F$;"|";G$;H$\r\n')
# A grouped number past the family's range, read back a group at a time by INPUT #.
GROUPS_BACK = ('10 OPEN "O",#1,"D.TXT":PRINT #1,USING "###,.##";1D+20*1D+20:CLOSE\r\n'
               '20 OPEN "I",#2,"D.TXT"\r\n30 IF EOF(2) THEN END ELSE INPUT #2,S$:PRINT S$:GOTO 30\r\n')
GROUPS_THERE = "%170,141,183,460,469,200,000,000,000,000,000,000,000.00"
GROUPS_HERE = "%10,000,000,000,000,000,000,000,000,000,000,000,000,000.00"
# LEN of a cut of VAL's double read back after a number: 6 of "-.1230000010430813", 5 of "-.123".
LEN_OF_CUT = ('10 OPEN "O",#1,"D.TXT":PRINT #1,-2.5D-10,(-1E-03)*VAL("123"):CLOSE\r\n'
              '20 OPEN "I",#2,"D.TXT":INPUT #2,A,T$:PRINT LEN(LEFT$(T$,6))\r\n')
LEN_OF_CUT_THERE = {"D.TXT": b"-.00000000025               -.123 \r\n\x1a"}
LEN_OF_CUT_HERE = {"D.TXT": b"-.00000000025               -.1230000010430813 \r\n"}
# The same, where the blanks that end the line went on past the row's end here and so
# onto a row of their own, which shows empty; the file the line was read from holds them.
WRAPPED_THERE = " .1" + " " * 12 + "A" * 46 + " " * 9
WRAPPED_HERE = " .1000000047497451" + " " * 11 + "A" * 46 + " " * 9
WRAPPED_FILE_THERE = {"T.TXT": WRAPPED_THERE.encode() + b"\r\n"}
WRAPPED_FILE_HERE = {"T.TXT": WRAPPED_HERE.encode() + b"\r\n"}
# A single's last place whose blank filled the row's 80th column there: a line end then
# left an empty row, before the empty line the program printed.
LAST_PLACE_ROW = '10 PRINT STRING$(66,"X");ASC("K")*-1E-03:PRINT:PRINT 0\r\n'
FULL_ROW_THERE = "X" * 66 + "-7.500001E-02"
# A field's text read back as a line and printed after a row, which it did not fit there.
USING_LINE_AFTER_ROW = ('10 OPEN "O",#1,"OUT.TXT":PRINT #1,-128;1000,:PRINT #1,USING "#^^^^";-2:CLOSE\r\n'
                        '20 PRINT STRING$(60,"X");:OPEN "I",#2,"OUT.TXT":LINE INPUT #2,S$:PRINT S$\r\n')
LINE_AFTER_ROW_THERE = {"OUT.TXT": b"-128  1000    %-.2E+01\r\n\x1a"}
LINE_AFTER_ROW_HERE = {"OUT.TXT": b"-128  1000    -E+01\r\n"}
# Such a text read back, printed beside its measured length, which moves the zones after.
USING_MEASURED_BESIDE = USING_FILE.replace("-128", "-2") + (
    '20 OPEN "I",#2,"OUT.TXT":INPUT #2,T$:CLOSE:OPEN "O",#1,"D.TXT"\r\n'
    '30 PRINT #1,LEN(T$+"A,B"),-D#,T$;STR$(0\\7),:CLOSE\r\n')
MEASURED_THERE = {"OUT.TXT": b"%.2E+01\r\n", "D.TXT": b" 10           -.3333333333333333          %.2E+01 0     "}
MEASURED_HERE = {"OUT.TXT": b" E+01\r\n", "D.TXT": b" 7            -.3333333333333333          E+01 0        "}
# VAL's double read back and cut, then a comma's zone after the piece.
VAL_CUT_ZONE = ('10 OPEN "O",#1,"D.TXT":PRINT #1,.1+VAL(" SP");1:CLOSE\r\n'
                '20 OPEN "I",#2,"D.TXT":INPUT #2,S$:PRINT "Q;R";MID$(S$,2),2\r\n')
VAL_CUT_ZONE_THERE = {"D.TXT": b" .1  1 \r\n"}
VAL_CUT_ZONE_HERE = {"D.TXT": b" .1000000014901161  1 \r\n"}
USING_CUT_BACK = USING_READ_BACK + '30 PRINT RIGHT$(S$+S$,5):PRINT ASC(S$)\r\n'
# Exponent fields each with a place for a digit.
DIGIT_FIELDS = '10 PRINT USING "##^^^^";1:PRINT USING "+#^^^^";1:PRINT USING "#^^^^-";1:PRINT USING ".#^^^^";1\r\n'
VAL_SQR = '10 PRINT SQR(2),:PRINT USING "#^^^^";VAL("7");.9999999\r\n'
ON_PRODUCT = '90 ON -N%*200 GOSUB 1020:PRINT "PAST"\r\n100 N%=N%*200\r\n'
# An assignment past the family's range that its handler takes there.
ASSIGNED_PAST_RANGE = ('10 ON ERROR GOTO 100\r\n20 D#=1D+20/2*1D+20:PRINT "A"\r\n30 END\r\n'
                       '100 PRINT "ERROR";ERR;"IN";ERL:RESUME NEXT\r\n')
# The family's largest, and Kivo's product past it, in exponent fields.
RANGE_IN_FIELDS = '10 PRINT USING "+#.##^^^^";1D+20*1D+20\r\n20 PRINT USING "##.##^^^^";-1D+20*1D+20\r\n'
PAST_RANGE = '10 OPEN "O",#1,"OUT.TXT":WRITE #1,1D+20*1D+20:CLOSE:PRINT 1D+20*-1D+20\r\n'
READ_BACK_SINGLE = ('10 OPEN "O",#1,"OUT.TXT":WRITE #1,-0.25+3.14159:CLOSE\r\n'
                    '20 OPEN "I",#2,"OUT.TXT":INPUT #2,A:PRINT A-2\r\n')
# A field of 39 digits: "%+", sixteen digits and zeros.
WIDE_FIELD = b"%%+%s" + b"0" * 23
USING_AFTER_ROW = '10 FOR I=-3 TO 2 STEP 0.5:PRINT I;:NEXT I:PRINT USING "#,###";SQR(ABS(D#)):PRINT .5\r\n'
ROW_77 = " 1             1  4          4 -3 -2.5 -2 -1.5 -1 -.5  0  .5  1  1.5  2  1 -1"
# 255/7/2 is written a last place apart (18.21429 there), then read back and halved.
READ_BACK_HALVED = ('10 OPEN "O",#1,"OUT.TXT":PRINT #1,255/7/2:CLOSE:D#=1#/3\r\n'
                    '20 OPEN "I",#2,"OUT.TXT":INPUT #2,A:PRINT D#-A/2\r\n')
HALVED_THERE = {"OUT.TXT": b" 18.21429 \r\n"}
# STR$ of VAL's double, then OCT$'s digits: one run of digits.
VAL_THEN_OCT = '10 PRINT SPACE$(2);STR$(VAL(STR$(-2.5D-10)));OCT$(0)\r\n'
# STR$ of .5 before a ';', then a single written on at once: one run of digits.
TEXT_THEN_SINGLE = '10 C!=.5:OPEN "O",#1,"D.TXT":PRINT #1,STR$(C!);\r\n20 WRITE #1,1234567/3:CLOSE\r\n'

# -1/3 written a last place apart, read back and times -3: 1 there, just below it here.
THIRD_CUT = ('10 OPEN "O",#1,"OUT.TXT":PRINT #1,-1/3:CLOSE:READ D#\r\n'
             '20 OPEN "I",#2,"OUT.TXT":INPUT #2,A:PRINT USING "+###";D#*A\r\n30 DATA -3\r\n')
THIRD_THERE = {"OUT.TXT": b"-.3333334 \r\n"}
THIRD_HERE = {"OUT.TXT": b"-.3333333 \r\n"}
HALVED_HERE = {"OUT.TXT": b" 18.21428 \r\n"}
# 7*0.1# is .7 in the family's 56 bits, written short and read back as a single there.
READ_BACK_SHORT = ('10 OPEN "O",#1,"OUT.TXT":PRINT #1,7*0.1#:CLOSE\r\n'
                   '20 OPEN "I",#2,"OUT.TXT":INPUT #2,D#:PRINT D#\r\n')
SHORT_THERE = {"OUT.TXT": b" .7 \r\n"}
SHORT_HERE = {"OUT.TXT": b" .7000000000000001 \r\n"}
READ_BACK_PRINTED = ('10 OPEN "O",#1,"D.TXT":WRITE #1,2.5E-05/3:CLOSE\r\n'
                     '20 OPEN "I",#2,"D.TXT":INPUT #2,A:PRINT A\r\n')
VAL_QUOTIENT = '10 D#=VAL("1 2")/7:PRINT ASC("z")+D#\r\n'
READ_BACK_LINE = ('10 OPEN "O",#1,"D.TXT":PRINT #1,VAL(STR$(-2.5D-10));1:CLOSE\r\n'
                  '20 OPEN "I",#2,"D.TXT":LINE INPUT #2,S$:PRINT LEN(S$);LEN(T$)\r\n')
READ_BACK_ECHOED = ('10 OPEN "O",#1,"D.TXT":PRINT #1,VAL(" 1 E 2")*SQR(2):CLOSE\r\n'
                    '20 OPEN "I",#2,"D.TXT":LINE INPUT #2,S$:CLOSE:OPEN "O",#3,"E.TXT":WRITE #3,S$:CLOSE\r\n'
                    '30 OPEN "O",#1,"D.TXT":CLOSE:PRINT 1/3;LEN(S$)\r\n')
READ_BACK_ITEM = ('10 OPEN "O",#1,"D.TXT":PRINT #1,-32768*1.23456789012345#-32767;2:CLOSE\r\n'
                  '20 OPEN "I",#2,"D.TXT":INPUT #2,S$:PRINT USING "##.##";LEN(S$)\r\n')
# A line of 21 bytes fills the record there: " 123.1226679484049 " and CR LF.
RECORD_FILLED_PROGRAM = ('10 D#=1#/3:OPEN "R",#1,"REC.DAT",21:FIELD #1,21 AS F$:LSET F$=STRING$(21,".")\r\n'
                         '20 PRINT #1,123.456-D#\r\n30 PUT #1,1:CLOSE #1\r\n40 PRINT "PAST"\r\n')
RECORD_FILLED_HERE_PROGRAM = ('10 ON ERROR GOTO 100:OPEN "R",#1,"REC.DAT",18:FIELD #1,18 AS F$:LSET F$=STRING$(18,".")\r\n'
                              '20 PRINT #1,7*0.1#\r\n30 PUT #1,1:CLOSE #1:PRINT "AFTER":END\r\n'
                              '100 PRINT "ERROR";ERR;"IN";ERL:RESUME NEXT\r\n')
RECORD_FILLED_THERE = (["FIELD overflow in 20"], {"REC.DAT": b""})
RECORD_FILLED_HERE = (["PAST"], {"REC.DAT": b" 123.122667948405 \r\n."})
# A record of 16 bytes written over the start of one of 22, which held .1763668414462071.
RECORD_CUT = ('10 OPEN "R",#1,"REC.DAT",22:FIELD #1,22 AS F$:LSET F$=STRING$(22,".")\r\n'
              '20 PRINT #1,1.23456789012345#/7:PUT #1,1:CLOSE #1\r\n'
              '30 OPEN "R",#1,"REC.DAT",16:FIELD #1,16 AS F$:LSET F$="2":PUT #1,1:CLOSE #1\r\n')


RECORD_PRODUCT = '10 OPEN "R",#1,"REC.DAT",21:FIELD #1,21 AS F$\r\n20 PRINT #1,2.5E-05*3.14159265358979#'


def record(data):
    return ([], {"REC.DAT": data})


def record_cut(tail):
    return ([], {"REC.DAT": b"2" + b" " * 15 + tail})


RECORD_DOUBLE = '10 OPEN "R",#1,"REC.DAT",23:FIELD #1,23 AS F$\r\n20 PRINT #1,D#/0.5:PUT #1,1:CLOSE #1\r\n'
CUT_PRODUCT = '10 PRINT USING "#,###";.1*9.999999\r\n'
PI_LESS_PI = '10 WRITE 3.14159-3.14159265358979#\r\n'
PI_PLUS_WIDE = '10 READ D#:WRITE D#+12345678#\r\n20 DATA 3.14159\r\n'
DOUBLE_FIRST = '10 PRINT 0.1#+1000/7\r\n'
FIELD_AFTER_ZONE = '10 PRINT USING "#^^^^";SQR(16);:PRINT 32767,:PRINT USING "#^^^^";SQR(16)\r\n'
TEXT_PUSHED = '10 PRINT -3*-2.5D-10;STRING$(47,"X");"HELLO WORLD"\r\n'
# A text that fits after a comma's zone there and not here, where the double in it is wider.
ZONE_TEXT_THERE, ZONE_TEXT_HERE = "-.00000000075 " + "X" * 51, "-7.500000000000001D-10 " + "X" * 51
VAL_IF_PROGRAM = '10 IF VAL(STR$(0.1#))>=(.1) THEN PRINT 1\r\n20 PRINT 2\r\n'
SQR_JOINED = '10 D#=1#/3:C!=1/3:PRINT 12345678#*SQR(ABS(D#))\r\n'
HALF_THIRD = '10 A=1:B=-2:C!=.5:D#=1#/3\r\n20 PRINT D#/2-C!/3\r\n'
VAL_SEVENTH = '10 PRINT STRING$(42,"X");VAL("1 E 2")/7;"A,B",0\r\n'
VAL_PUSHED = '10 PRINT STRING$(67,"X");1E+10*VAL("123"),"Y"\r\n'
VAL_SUM = '10 PRINT VAL(STR$(3.14159))+12345678#;SQR(2)\r\n'
VAL_COMMAS = '10 PRINT VAL(STR$(-128))/3,0;-18,:FOR J%=-2 TO 1:PRINT J%,J%;:NEXT\r\n'
VAL_OF_STR = '10 INPUT #1,X#:PRINT X#*VAL(STR$(-2.5D-10))\r\n'
SQR_LENGTH = '10 S$=STR$(SQR(ABS(D#))):PRINT S$:PRINT LEN(S$)\r\n'
# An Overflow of a whole variable that a handler takes: python3-pcbasic's 16 bits overflow,
# Kivo's 32 hold the value.
# A whole number past 16 bits in an exponent field's place: Kivo's 32 bits hold 1073676289.
USING_WHOLE = '10 PRINT USING "**#,###.##";32767*32767\r\n'
# STR$ of a single, then the digits of OCT$ right after it.
PRINT_BEYOND = ('10 ON ERROR GOTO 100\r\n20 PRINT USING "##.##-";1D+20*1D+20;SQR(2);\r\n30 PRINT "X"\r\n'
                '100 PRINT "ERROR";ERR;"IN";ERL:RESUME NEXT\r\n')
IF_BEYOND = ('10 ON ERROR GOTO 100\r\n20 IF 1D+20*1D+20<>7 THEN PRINT -32764\r\n30 PRINT "X"\r\n'
             '100 PRINT "ERROR";ERR;"IN";ERL:RESUME NEXT\r\n')
HANDLED_BEYOND = ('10 ON ERROR GOTO 100:OPEN "O",#1,"OUT.TXT"\r\n20 PRINT #1,1.5,1D+20*1D+20*2;7\r\n'
                  '30 WRITE #1,2:CLOSE:END\r\n100 PRINT "ERROR";ERR;"IN";ERL:RESUME NEXT\r\n')
USING_THEN_OCT = '10 PRINT USING "###.##";1000000/3;\r\n20 PRINT OCT$(2);10\r\n'
OCT_THEN_SINGLE = "10 PRINT OCT$(10);:WRITE 1000000/3\r\n"
STR_OCT = "10 B=-D#:PRINT B:PRINT STR$(-B);OCT$(1)\r\n"
# An exponent field written to a file and read back as a number.
USING_NUMBER_BACK = USING_FILE + '20 OPEN "I",#2,"OUT.TXT":INPUT #2,A:PRINT A\r\n'
# A constant that its field rounds up, read back from a file written over since.
ROUNDED_BACK = ('10 OPEN "O",#1,"D.TXT":PRINT #1,USING "+#.##^^^^";9.999999/10:CLOSE\r\n'
                '20 OPEN "I",#2,"D.TXT":INPUT #2,A:PRINT A:CLOSE:OPEN "O",#1,"D.TXT":CLOSE\r\n')
# A "+" field, which shows every number's sign.
USING_PLUS = '10 PRINT USING "+#.##^^^^";-A\r\n'
# A double reckoned from a single read back.
READ_TIMES_DOUBLE = ('10 OPEN "O",#1,"D.TXT":PRINT #1,-3/7/3:CLOSE\r\n'
                     '20 OPEN "I",#1,"D.TXT":INPUT #1,A:CLOSE:PRINT A:PRINT A*-2.5D-10\r\n')
WIDE_FIX = "10 PRINT FIX(2.5E-05+-1234567890123#)\r\n"
# RESUME NEXT in line 1060 leads on into the handler of line 1080.
INTO_HANDLER = ('10 ON ERROR GOTO 1080\r\n20 GOTO 1060\r\n1060 RETURN\r\n'
                '1080 PRINT "ERROR";ERR;"IN";ERL:RESUME NEXT\r\n1090 RETURN\r\n')
PRODUCT_HANDLED = '10 ON ERROR GOTO 100\r\n130 PRINT 1;32767*1000000:PRINT "AFTER":END\r\n100 PRINT "ERROR";ERR;"IN";ERL:RESUME NEXT\r\n'
COMMA_AFTER_FULL_ROW = '10 PRINT STRING$(76,"A");12,1.5\r\n'
COMMA_AFTER_SPACES = '10 PRINT STRING$(75,"A");STR$(12)+SPACE$(2),1.5\r\n'
FOUND_AFTER = '10 PRINT 1000000-C!/10:PRINT INSTR(S$+"LONGER","L")\r\n'
USING_TEXTS = '10 PRINT USING "[&]";S$;S$;S$\r\n'
LONG_TEXT = " 85.5  1       1 -12.8 -.3333333333333333" + " " * 15 + "O" + " " * 15
ZONES_ROW = "-3            -3 -2         -2 -1         -1  0          0 "
FIELD_ROW = "***0***0%100000000000000000000 1           1  3          3 ***0***0"
READ_DOUBLE = "10 READ D#:PRINT D#-.1*9.999999\r\n20 DATA 1234567\r\n"
READ_WHOLE = ('10 ON ERROR GOTO 100\r\n20 READ N%:PRINT N%\r\n30 PRINT N%*N%\r\n40 END\r\n'
              '100 PRINT "ERR";ERR;ERL:RESUME NEXT\r\n110 DATA 1000000\r\n')
# A product past the family's range beside a CINT that rounds nothing past 16 bits.
RANGE_BESIDE_CINT = ('10 ON ERROR GOTO 100\r\n20 PRINT 1D+20*1D+20;CINT(-0.5)\r\n30 PRINT "A"\r\n40 END\r\n'
                     '100 PRINT "ERR";ERR;ERL:RESUME NEXT\r\n')
# A file opened after READ_WHOLE's Overflow, written with the whole variable.
WHOLE_WRITTEN = '50 OPEN "O",#1,"OUT.TXT":WRITE #1,-N%,"A":CLOSE\r\n'
READ_ON = ('10 ON ERROR GOTO 100\r\n20 READ N%,S$,N%:PRINT N%\r\n40 END\r\n'
           '100 PRINT "ERR";ERR;ERL:RESUME NEXT\r\n110 DATA 1000000,"",X\r\n')
USING_LITERAL_RUN = '10 PRINT STRING$(71,"A");:PRINT USING "X=##.# Y";1;72\r\n'
USING_ROW_PLACE = '10 PRINT 1/7;STRING$(64,"A");:PRINT USING "YX=##.# Y";2.5\r\n'
VAL_FIELD_PUSHED = ('10 PRINT 1.5,:PRINT VAL(STR$(1#/3)),72;123.456/3*VAL("1 2");\r\n'
                    '20 FOR J%=3 TO 8:PRINT J%;:NEXT J%:PRINT SPACE$(1);:PRINT USING "**#,###.##";9.999999\r\n')
VAL_FIELD_THERE = " 1.5           .3333333333333333           72  493.824  3  4  5  6  7  8"
VAL_FIELD_HERE = " 1.5           .3333333333333333           72  493.8240051269531  3  4  5  6  7"
USING_ZONED_CUT = '10 PRINT STRING$(70,"A");:PRINT USING "#.#";12345678#;:PRINT -1,-1\r\n20 PRINT -3\r\n'
USING_ROW = '10 PRINT STRING$(74,"A");:PRINT USING "YX=##.# Y";2.5\r\n'
# A field with a point ends the row at column 79; the next is pushed to the next row.
USING_POINT_ROW = '10 PRINT STRING$(72,"A");:PRINT USING "###,.##";0;-.5\r\n'
# Each DEF's K shown by a subroutine after the last DEF: the family shows 8 and 2.5, Kivo the
# single K (DEFSNG is the last in the text), 0 and 2.5.
K_SHOWN = "10 DEFINT K:K=7.6:GOSUB 100\r\n20 DEFSNG K:K=2.5:GOSUB 100\r\n30 END\r\n100 PRINT \"K=\";K:RETURN\r\n"
K_AFTER_FIELDS = ('5 PRINT USING "#^^^^";1;2;3;4;:PRINT -2,\r\n10 DEFSTR K:K="TXT":GOSUB 100\r\n'
                  '20 DEFSNG K:K=2.5:GOSUB 100\r\n30 END\r\n100 PRINT "K=";K:RETURN\r\n')
K_AFTER_TWO_ZONES = ('5 PRINT USING "#^^^^";1;2;300;:PRINT 12500,MID$("A",5),SQR(2),\r\n6 PRINT 0;0;"Q;R";\r\n'
                     + K_SHOWN)
FIELD_SPACES = '10 PRINT USING "#^^^^";1;:PRINT "ABC";SPACE$(22);"X"\r\n'
FIELD_TEXT_ZONES = '10 PRINT USING "#^^^^";1;:PRINT "ABCDEF",MID$("A",5),MID$("A",5),MID$("A",5),"X"\r\n'
TWO_ZONES_THERE = "%.1E+01%.2E+01%.3E+03 12500" + " " * 30 + "1.414213"
TWO_ZONES_HERE = " E+01 E+01 E+03 12500" + " " * 22 + "1.414214"
K_EMPTY_AFTER_FIELDS = ('5 PRINT USING "#^^^^";ASC("HELLO");(-32768);LEN("123");:PRINT 3;\r\n'
                        '10 DEFSNG K:K=2.5:GOSUB 100\r\n20 DEFSTR K:K="TXT":GOSUB 100\r\n30 END\r\n'
                        '100 PRINT "K=";K:RETURN\r\n')
# A field that does not fit in the row's last column, before K's first call.
K_AFTER_CUT = '5 PRINT STRING$(79,"*");:PRINT USING "**#,###.##";-1234567890123#;\r\n' + K_SHOWN
# A single's last place that moves a comma's item to the next row there, before K's rows:
# each difference moves the rows the other's rule compares.
K_AFTER_COMMA = '5 PRINT ASC("HELLO")*(-1E-03);STRING$(45,"X");1,0\r\n' + K_SHOWN
COMMA_PUSHED_THERE = ["-7.200001E-02 " + "X" * 45 + " 1", " 0"]
COMMA_KEPT_HERE = "-.072 " + "X" * 45 + " 1    0"
K_FALLEN_INTO = ('5 ON ERROR GOTO 200:GOTO 99\r\n10 DEFINT K:K=7.6:GOSUB 100\r\n20 DEFSTR K:K="TXT":GOSUB 100\r\n'
                 '30 END\r\n99 PRINT "NEVER":RETURN\r\n100 PRINT "K=";K:RETURN\r\n200 PRINT "ERR":RESUME NEXT\r\n')
K_THIRD = "10 DEFDBL K:K=1#/3:GOSUB 100\r\n20 DEFINT K:K=7.6:GOSUB 100\r\n30 END\r\n100 PRINT \"K=\";K:RETURN\r\n"
# A file written, which python3-pcbasic ends with a Control-Z.
PRINTS_TO_FILE = '10 OPEN "O",#1,"OUT.TXT":PRINT #1,1:CLOSE\r\n'
# File statements in lines 80 and 90, an ERROR statement in line 100.
FILE_ERRORS = ('80 OPEN "I",#1,"A.TXT":OPEN "I",#1,"A.TXT"\r\n90 CLOSE:PRINT #1,1\r\n'
               '100 ERROR 55\r\n')
# DATA lines 1060 and 1070.
READS = "10 READ A,B,C\r\n20 END\r\n1050 PRINT 1\r\n1060 DATA 1\r\n1070 DATA X\r\n1080 DATA Y\r\n"


def rows_of(line):
    """A line as the screen's rows of 80 columns, each without its final blanks."""
    return ([line[k:k + 80].rstrip(" ") for k in range(0, len(line), 80)], {})


def screen(*lines):
    return (list(lines), {})


def rows(line):
    """A line of the screen as its rows of 80 columns."""
    return [line[k:k + 80] for k in range(0, len(line), 80)]


# A double printed wider on Kivo's side moves the next item a zone on, past the row's end.
WIDE = "X" * 60 + " 4.687500000000001D-09" + " " * 9 + "5"


# (what the row shows, the program, python3-pcbasic's result, Kivo's, the verdict)
ROWS = [
    ("equal results", PLAIN, screen(" 1"), screen(" 1"), []),
    ("a file's print zone moved by a blank", PLAIN,
     ([], {"OUT.TXT": b" 1             2 \r\n\x1a"}), ([], {"OUT.TXT": b" 1            2 \r\n"}), None),
    ("a number's leading blank missing", PLAIN, screen(" 5  6"), screen("5  6"), None),
    ("blanks inside a text", PLAIN, screen("A B"), screen("A  B"), None),
    ("a blank less after a number of the same width", PLAIN, screen(" 1  2"), screen(" 1 2"), None),
    ("the blanks after a number printed wider move the next zone", PLAIN,
     screen("-9.8304E+07   5"), screen("-98304000     5"), [WHOLE]),
    ("blanks after a number of the same width, beside a wider one", PLAIN,
     screen("-9.8304E+07   5  6"), screen("-98304000     5 6"), None),
    ("blanks after a later number that reach the same zone", SQR_DOUBLE,
     screen(".5773503  .3333333333333333               3.3D-02"),
     screen(".5773502691896257  .3333333333333333      3.3D-02"), [DOUBLE_FUNCTIONS]),
    ("blanks after a later number that reach the next zone", SQR_DOUBLE,
     screen("-3  7          .5773503      .5"), screen("-3  7          .5773502691896257           .5"),
     [DOUBLE_FUNCTIONS]),
    ("blanks after a later number that end in another column", SQR_DOUBLE,
     screen(".5773503  .3333333333333333               3.3D-02"),
     screen(".5773502691896257  .3333333333333333     3.3D-02"), None),
    ("a comma's blanks that end a line moved by a wider number", SQR_DOUBLE,
     ([], {"OUT.TXT": b" .5773503  6 FF             \x1a"}), ([], {"OUT.TXT": b" .5773502691896257  6 FF    "}),
     [CONTROL_Z, DOUBLE_FUNCTIONS]),
    ("a comma's blanks that end a line in another column", SQR_DOUBLE,
     ([], {"OUT.TXT": b" .5773503  6 FF             \x1a"}), ([], {"OUT.TXT": b" .5773502691896257  6 FF   "}),
     None),
    ("blanks that end a line a zone further where no number moved", PLAIN,
     ([], {"OUT.TXT": b" 1  FF" + b" " * 17 + b"\r\n"}), ([], {"OUT.TXT": b" 1  FF   \r\n"}), None),
    # Stops: python3-pcbasic's Overflow ends its run; Kivo's files are compared up to there.
    ("a comma's blanks before a number, moved by a wider one", VAL_SEVENTH, screen(" 14.28571 A,B  0"),
     screen(" 14.28571428571429 A,B       0"), [VAL_DOUBLE]),
    ("VAL's single carried into a double", VAL_OF_STR, screen("-3.571428470421673D-12"),
     screen("-3.571428571428572D-12"), [VAL_DOUBLE]),
    ("a double apart by another ratio than VAL's single", VAL_OF_STR, screen("-3.571428470421673D-12"),
     screen("-3.571428471428572D-12"), None),
    ("VAL's single carried where VAL reads another constant", VAL_OF_STR.replace("2.5D-10", "2.5D-11"),
     screen("-3.571428470421673D-12"), screen("-3.571428571428572D-12"), None),
    ("VAL's single carried into a double shown without its zeros", VAL_OF_STR.replace("X#*VAL(STR$(-2.5D-10))", "12345678#*VAL(STR$(2.5E-05))"),
     screen(" 308.6419422030485"), screen(" 308.64195"), [VAL_DOUBLE]),
    ("VAL's single carried, a double a digit off", VAL_OF_STR.replace("X#*VAL(STR$(-2.5D-10))", "12345678#*VAL(STR$(2.5E-05))"),
     screen(" 308.6419422030485"), screen(" 308.64196"), None),
    ("VAL's single carried against a single's seven digits", VAL_OF_STR.replace("X#*VAL(STR$(-2.5D-10))", "12345678#*VAL(STR$(2.5E-05))"),
     screen(" 308.6419422030485"), screen(" 308.6419"), None),
    ("VAL's quotient in single carried into a double", VAL_QUOTIENT, screen(" 123.7142857313156"),
     screen(" 123.7142857142857"), [VAL_DOUBLE]),
    ("a double apart by another step than VAL's quotient", VAL_QUOTIENT, screen(" 123.7142857413156"),
     screen(" 123.7142857142857"), None),
    ("VAL's quotient carried where VAL is multiplied", VAL_QUOTIENT.replace("/7", "*7"), screen(" 123.7142857313156"),
     screen(" 123.7142857142857"), None),
    ("a comma's zone after a text, moved by a wider number", VAL_SEVENTH, screen(" .2142857 ----              FF80 0"),
     screen(" .2142857142857143 ----     FF80 0"), [VAL_DOUBLE]),
    ("a comma's zone after a text, in another column", VAL_SEVENTH, screen(" .2142857 ----              FF80 0"),
     screen(" .2142857142857143 ----" + " " * 12 + "FF80 0"), None),
    ("a comma's blanks before a number that end in another column", VAL_SEVENTH, screen(" 14.28571 A,B  0"),
     screen(" 14.28571428571429 A,B      0"), None),
    ("a comma after the last whole zone, which begins a row", VAL_SEVENTH, screen("X" * 42 + " 14.28571 A,B  0"),
     screen("X" * 42 + " 14.28571428571429 A,B", " 0"), [VAL_DOUBLE]),
    ("a row begun before the last whole zone", VAL_SEVENTH, screen("X" * 30 + " 14.28571 A,B" + " " * 13 + " 0"),
     screen("X" * 30 + " 14.28571428571429 A,B", " 0"), None),
    ("the length of a text that holds a double of a function", SQR_LENGTH, screen(" .5773503", " 9"),
     screen(" .5773502691896257", " 18"), [DOUBLE_FUNCTIONS]),
    ("a length longer by other than the number's width", SQR_LENGTH, screen(" .5773503", " 9"),
     screen(" .5773502691896257", " 17"), None),
    ("a whole number as far apart where no length is taken", SQR_DOUBLE, screen(" .5773503", " 9"),
     screen(" .5773502691896257", " 18"), None),
    ("a number that Kivo's wider one pushed to the next row", SQR_DOUBLE,
     screen("A" * 50 + " .5773503 ERR 11  130"), screen("A" * 50 + " .5773502691896257 ERR 11", " 130"),
     [DOUBLE_FUNCTIONS]),
    ("a pushed number with a zone's blanks after it", SQR_DOUBLE,
     screen(("A" * 50 + " .5773503 ERR 11  130").ljust(76) + "X"),
     screen("A" * 50 + " .5773502691896257 ERR 11", " 130".ljust(14) + "X"), None),
    ("a number on the next row that would have fitted", SQR_DOUBLE,
     screen("A" * 40 + " .5773503 ERR 11  130"), screen("A" * 40 + " .5773502691896257 ERR 11", " 130"), None),
    # A wider number there leaves its comma past column 56: the next item begins a row.
    ("a comma's row that a wider number began there", PLAIN, screen(" 999999.6666666667           0  1          1.073676E+09", "-4.5 FF 1.414213  2"),
     screen(" 999999.6666666666           0  1          1073676289   -4.5 FF 1.414214  2"), [SEVERAL]),
    ("a comma's row that a wider number began there, off a zone here", PLAIN, screen(" 999999.6666666667           0  1          1.073676E+09", "-4.5 FF 1.414213  2"),
     screen(" 999999.6666666666           0  1          1073676289    -4.5 FF 1.414214  2"), None),
    # VAL's wider double moves every zone after it: each side's commas end rows at other items.
    ("commas' rows that a wider number moved on both sides", VAL_COMMAS,
     screen("-42.66667      0 -18        -2            -2 -1         -1  0", " 0  1          1 -2.5  0 -64 ---"),
     screen("-42.66666666666666           0 -18        -2            -2 -1", "-1  0          0  1          1 -2.5  0 -64 ---"),
     [VAL_DOUBLE]),
    ("commas' rows moved on both sides, an item otherwise", VAL_COMMAS,
     screen("-42.66667      0 -18        -2            -2 -1         -1  0", " 0  1          1 -2.5  0 -64 ---"),
     screen("-42.66666666666666           0 -18        -2            -2 -1", "-1  0          0  1          1 -2.5  0 -65 ---"),
     None),
    ("VAL's single, read a bit below, added to a double", VAL_SUM, screen(" 12345681.14158988"),
     screen(" 12345681.14159"), [VAL_DOUBLE]),
    ("VAL's single added to a double, beside a single's last place", VAL_SUM, screen(" 12345681.14158988  1.414213"),
     screen(" 12345681.14159  1.414214"), [SEVERAL]),
    ("a sum further from VAL's double than its single lies", VAL_SUM, screen(" 12345681.14158888"),
     screen(" 12345681.14159"), None),
    ("a sum as far apart where VAL is not added", VAL_SUM.replace("))+12345678#", "));12345678#+1"),
     screen(" 12345681.14158988"), screen(" 12345681.14159"), None),
    ("VAL's single added to a double of the other sign", VAL_SUM, screen("-12345681.14158988"),
     screen(" 12345681.14159"), None),
    ("a comma's row there, VAL's wider double pushed to the next here", VAL_PUSHED,
     screen("X" * 67 + " 1.23E+12", "Y"), screen("X" * 67, " 1230000000000" + " " * 14 + "Y"), [VAL_DOUBLE]),
    ("a comma's row there, the pushed double's comma a column off here", VAL_PUSHED,
     screen("X" * 67 + " 1.23E+12", "Y"), screen("X" * 67, " 1230000000000" + " " * 13 + "Y"), None),
    ("a row there begun off a zone, a pushed double's comma here", VAL_PUSHED,
     screen("X" * 67 + " 1.23E+12", " Y"), screen("X" * 67, " 1230000000000" + " " * 14 + "Y"), None),
    ("a number python3-pcbasic pushed where Kivo's row goes on", PLAIN,
     screen("A" * 77, " 2.5 Y"), screen("A" * 77 + " 2.", "5 Y"), None),
    ("a handled Overflow of a whole variable", READ_WHOLE, screen("ERR 6  20", " 0", " 0"),
     screen(" 1000000", " 1000000000000"), [WHOLE]),
    ("a handled Overflow where Kivo's READ reads on to a text", READ_ON, screen("ERR 6  20", " 0"),
     screen("ERR 2  110", " 1000000"), [WHOLE]),
    ("a handled Overflow where Kivo's READ stops otherwise", READ_ON, screen("ERR 6  20", " 0"),
     screen("ERR 5  110", " 1000000"), None),
    ("a handled Overflow where Kivo's Syntax error is in no DATA line", READ_ON, screen("ERR 6  20", " 0"),
     screen("ERR 2  20", " 1000000"), None),
    ("a handled Overflow in no READ, Kivo's Syntax error in a DATA line", READ_ON.replace("READ N%,S$,N%", "N%=1E+06"),
     screen("ERR 6  20", " 0"), screen("ERR 2  110", " 1000000"), None),
    ("a handled Overflow where no whole variable is stored", READ_WHOLE, screen(" 1000000", "ERR 6  30"),
     screen(" 1000000", " 1000000000000"), None),
    ("a handled Overflow where the line writes a constant past 32 bits", READ_WHOLE.replace("READ N%", "N%=1E+10"),
     screen("ERR 6  20", " 0", " 0"), screen(" 1000000", " 1000000000000"), None),
    ("a handled Overflow of a whole variable, a file differing", READ_WHOLE,
     (["ERR 6  20", " 0"], {"OUT.TXT": b" 1 \r\n"}), ([" 1000000"], {"OUT.TXT": b" 2 \r\n"}), None),
    ("a handled Overflow of a whole variable, written to a file opened after", READ_WHOLE + WHOLE_WRITTEN,
     (["ERR 6  20", " 0"], {"OUT.TXT": b"-0 ,\"A\"\r\n"}), ([" 1000000"], {"OUT.TXT": b"-1000000 ,\"A\"\r\n"}), [WHOLE]),
    ("a handled Overflow of a whole variable, a fraction differing in the file", READ_WHOLE + WHOLE_WRITTEN,
     (["ERR 6  20", " 0"], {"OUT.TXT": b"-0.5 ,\"A\"\r\n"}), ([" 1000000"], {"OUT.TXT": b"-1.5 ,\"A\"\r\n"}), None),
    ("a handled Overflow of a whole variable, a text differing in the file", READ_WHOLE + WHOLE_WRITTEN,
     (["ERR 6  20", " 0"], {"OUT.TXT": b"-0 ,\"A\"\r\n"}), ([" 1000000"], {"OUT.TXT": b"-1000000 ,\"B\"\r\n"}), None),
    ("a handled Overflow of a whole variable, a file opened before", WHOLE_WRITTEN.replace("50 ", "5 ") + READ_WHOLE,
     (["ERR 6  20", " 0"], {"OUT.TXT": b"-0 ,\"A\"\r\n"}), ([" 1000000"], {"OUT.TXT": b"-1000000 ,\"A\"\r\n"}), None),
    ("a handled Overflow of a whole variable, the text before it differing", READ_WHOLE,
     screen("A ERR 6  20", " 0"), screen("B 1000000"), None),
    ("a handled Overflow past the range beside CINT of a small constant", RANGE_BESIDE_CINT, screen("ERR 6  20", "A"),
     screen(" 1D+40 -1", "A"), [RANGE]),
    ("the same, a row after it differing", RANGE_BESIDE_CINT, screen("ERR 6  20", "B"), screen(" 1D+40 -1", "A"), None),
    ("the same where CINT's constant passes 16 bits", RANGE_BESIDE_CINT.replace("CINT(-0.5)", "CINT(40000.5)"),
     screen("ERR 6  20", "A"), screen(" 1D+40  40001", "A"), [WHOLE]),
    ("a file that differs before python3-pcbasic's stop", OVERFLOW,
     (["Overflow in 20"], {"OUT.TXT": b" 12 \r\n\x1a"}),
     ([], {"OUT.TXT": b" 1 \r\n", "LATE.TXT": b" 32768 \r\n"}), None),
    ("files that agree up to python3-pcbasic's stop", OVERFLOW,
     (["Overflow in 20"], {"OUT.TXT": b" 12 \r\n\x1a"}),
     ([], {"OUT.TXT": b" 12 \r\n", "LATE.TXT": b" 32768 \r\n"}), [CONTROL_Z, WHOLE]),
    ("python3-pcbasic's stop where a constant past 32 bits is stored", OVERFLOW.replace("N%=N%+1", "N%=1E+10"),
     (["Overflow in 20"], {"OUT.TXT": b" 12 \r\n\x1a"}),
     ([], {"OUT.TXT": b" 12 \r\n", "LATE.TXT": b" 32768 \r\n"}), None),
    ("python3-pcbasic's stop in a line that divides whole numbers", OVERFLOW.replace("N%=32767:N%=N%+1", "A=4E+04:B=A\\3"),
     (["Overflow in 20"], {"OUT.TXT": b" 12 \r\n\x1a"}),
     ([], {"OUT.TXT": b" 12 \r\n", "LATE.TXT": b" 32768 \r\n"}), [CONTROL_Z, WHOLE]),
    ("python3-pcbasic's stop in a line whose division is in a text", OVERFLOW.replace("N%=32767:N%=N%+1", 'A=4E+04:B$="A\\3"'),
     (["Overflow in 20"], {"OUT.TXT": b" 12 \r\n\x1a"}),
     ([], {"OUT.TXT": b" 12 \r\n", "LATE.TXT": b" 32768 \r\n"}), None),
    ("python3-pcbasic's stop in a line that stores no whole variable", OVERFLOW.replace("N%=32767:N%=N%+1", "A=32767:A=A*2"),
     (["Overflow in 20"], {"OUT.TXT": b" 12 \r\n\x1a"}),
     ([], {"OUT.TXT": b" 12 \r\n", "LATE.TXT": b" 32768 \r\n"}), None),
    ("python3-pcbasic's stop after items the statement printed", OVERFLOW.replace("N%=32767:N%=N%+1", "A=4E+04:PRINT 1E+10,-A*1\\3"),
     ([" 1E+10", "Overflow in 20"], {}), ([" 1E+10        -13333"], {}), [WHOLE]),
    ("python3-pcbasic's stop in an item that rounds a constant past 32 bits",
     OVERFLOW.replace("N%=32767:N%=N%+1", "A=4E+04:PRINT 1E+10,-A*1E+10\\3"),
     ([" 1E+10", "Overflow in 20"], {}), ([" 1E+10        -13333"], {}), None),
    ("python3-pcbasic's stop after items Kivo printed otherwise", OVERFLOW.replace("N%=32767:N%=N%+1", "A=4E+04:PRINT 1E+10,-A*1\\3"),
     ([" 1E+11", "Overflow in 20"], {}), ([" 1E+10        -13333"], {}), None),
    # Kivo's run, which went on, wrote OUT.TXT anew after the family's stop.
    ("a file Kivo opened for output again after python3-pcbasic's stop", OVERFLOW + OUT_AGAIN,
     (["Overflow in 20"], {"OUT.TXT": b" 12 \r\n\x1a"}), ([], {"OUT.TXT": b" 3 \r\n", "LATE.TXT": b" 32768 \r\n"}),
     [CONTROL_Z, WHOLE]),
    ("a file that differs, not opened again after python3-pcbasic's stop", OVERFLOW,
     (["Overflow in 20"], {"OUT.TXT": b" 12 \r\n\x1a"}), ([], {"OUT.TXT": b" 3 \r\n", "LATE.TXT": b" 32768 \r\n"}),
     None),
    ("a file that differs, opened to append after python3-pcbasic's stop",
     OVERFLOW + OUT_AGAIN.replace('"O",#1,"OUT.TXT"', '"OUT.TXT" FOR APPEND AS #1'),
     (["Overflow in 20"], {"OUT.TXT": b" 12 \r\n\x1a"}), ([], {"OUT.TXT": b" 3 \r\n", "LATE.TXT": b" 32768 \r\n"}),
     None),
    ("a record Kivo put again after python3-pcbasic's stop", RECORD_AGAIN,
     (["Overflow in 20"], {"REC.DAT": b"AB  "}), ([], {"REC.DAT": b"ABXY"}), [WHOLE]),
    ("a record put after the stop into a file opened before it",
     '10 OPEN "R",#1,"REC.DAT",4:FIELD #1,4 AS F$:LSET F$="AB":PUT #1,1\r\n20 N%=32767:N%=N%+1\r\n'
     '30 LSET F$="XY":PUT #1,1:CLOSE #1\r\n',
     (["Overflow in 20"], {"REC.DAT": b"AB  "}), ([], {"REC.DAT": b"XY  "}), [WHOLE]),
    ("a byte apart outside the record put again after the stop", RECORD_AGAIN,
     (["Overflow in 20"], {"REC.DAT": b"AB  "}), ([], {"REC.DAT": b"AQXY"}), None),
    ("a record put again after the stop elsewhere in the file", RECORD_AGAIN.replace("PUT #1,2", "PUT #1,3"),
     (["Overflow in 20"], {"REC.DAT": b"AB  "}), ([], {"REC.DAT": b"ABXY"}), None),
    ("a record put into another file after the file was closed",
     RECORD_AGAIN.replace('LSET F$="XY":PUT #1,2', 'CLOSE #1:OPEN "R",#1,"OTHER.DAT",2:PUT #1,2'),
     (["Overflow in 20"], {"REC.DAT": b"AB  "}), ([], {"REC.DAT": b"ABXY"}), None),
    ("a record put again into another file number than the one opened", RECORD_AGAIN.replace("PUT #1,2", "PUT #2,2"),
     (["Overflow in 20"], {"REC.DAT": b"AB  "}), ([], {"REC.DAT": b"ABXY"}), None),
    ("a file only Kivo wrote, opened before python3-pcbasic's stop", OVERFLOW,
     (["Overflow in 20"], {}), ([], {"OUT.TXT": b" 12 \r\n"}), None),
    ("a file python3-pcbasic wrote and Kivo did not", OVERFLOW,
     (["Overflow in 20"], {"OUT.TXT": b" 12 \r\n\x1a"}), ([], {}), None),
    ("an overflow that does not end python3-pcbasic's run", OVERFLOW,
     (["Overflow in 20", " 1"], {}), ([" 1"], {}), None),
    # Kivo stops at a division by zero; python3-pcbasic goes on.
    ("a record python3-pcbasic put after Kivo's stop", DIVIDE_RECORD,
     (["Division by zero", " 1.701412E+38"], {"REC.DAT": b"XY  AB  "}),
     (["Division by zero in 20"], {"REC.DAT": b"\x00\x00\x00\x00AB  "}), [DIVISION]),
    ("a record put after Kivo's stop, another record apart", DIVIDE_RECORD,
     (["Division by zero", " 1.701412E+38"], {"REC.DAT": b"XY  AB  "}),
     (["Division by zero in 20"], {"REC.DAT": b"\x00\x00\x00\x00AQ  "}), None),
    ("a file that agrees up to Kivo's stop", DIVIDE,
     (["Division by zero", " 1.701412E+38"], {"OUT.TXT": b" 1 \r\n 2 \r\n\x1a"}),
     (["Division by zero in 20"], {"OUT.TXT": b" 1 \r\n"}), None),
    # Kivo's files that end short of python3-pcbasic's at a stop stay open: the run to the
    # first error, made for a program left open, shows what python3-pcbasic's held there.
    ("a record lost before Kivo's Division by zero", LOST_BEFORE_DIVISION,
     (["Division by zero", " 1.701412E+38"], {"OUT.TXT": b"A\r\nB\r\nC\r\n\x1a"}),
     (["Division by zero in 20"], {"OUT.TXT": b"A\r\n"}), None),
    ("a record cut in the middle before Kivo's Division by zero", DIVIDE,
     (["Division by zero", " 1.701412E+38"], {"OUT.TXT": b" 123 \r\n 456 \r\n\x1a"}),
     (["Division by zero in 20"], {"OUT.TXT": b" 123 \r\n 4"}), None),
    ("a record lost before Kivo's stop at a product past 32 bits", LOST_BEFORE_PAST_32,
     (["A", " 1"], {"OUT.TXT": b"A\r\nB\r\nC\r\n\x1a"}), (["A", "Overflow in 20"], {"OUT.TXT": b"A\r\n"}),
     None),
    # As the run to the first error gives them, the files agree.
    ("a file as python3-pcbasic's run to its first error left it, at a Division by zero", DIVIDE,
     (["Division by zero", " 1.701412E+38"], {"OUT.TXT": b" 1 \r\n\x1a"}),
     (["Division by zero in 20"], {"OUT.TXT": b" 1 \r\n"}), [CONTROL_Z, DIVISION]),
    ("a file as python3-pcbasic's run to its first error left it, at a product past 32 bits", PAST_32_BITS,
     (["A", " 1"], {"OUT.TXT": b" 1 \r\n\x1a"}), (["A", "Overflow in 20"], {"OUT.TXT": b" 1 \r\n"}),
     [CONTROL_Z, PAST_32]),
    ("Kivo's Division by zero in a line that divides nothing", DIVIDE.replace("PRINT 1/0", "PRINT 1*0"),
     (["Division by zero", " 1.701412E+38"], {"OUT.TXT": b" 1 \r\n 2 \r\n\x1a"}),
     (["Division by zero in 20"], {"OUT.TXT": b" 1 \r\n"}), None),
    ("a file that differs before Kivo's stop", DIVIDE,
     (["Division by zero", " 1.701412E+38"], {"OUT.TXT": b" 1 \r\n 2 \r\n\x1a"}),
     (["Division by zero in 20"], {"OUT.TXT": b" 7 \r\n"}), None),
    ("a file whose lines go on after Kivo's stop", DIVIDE,
     (["Division by zero", " 1.701412E+38"], {"OUT.TXT": b" 1.414213 \r\n 2 \r\n\x1a"}),
     (["Division by zero in 20"], {"OUT.TXT": b" 1.414214 \r\n"}), None),
    ("a file whose lines go on after Kivo's stop and differ before it", DIVIDE,
     (["Division by zero", " 1.701412E+38"], {"OUT.TXT": b" 1.414213 \r\n 2 \r\n\x1a"}),
     (["Division by zero in 20"], {"OUT.TXT": b" 1.5 \r\n"}), None),
    ("python3-pcbasic's message after printed text", DIVIDE,
     (["-1 -2 1.414213 Division by zero", " 1.701412E+38"], {}), (["-1 -2 1.414214", "Division by zero in 20"], {}),
     [DIVISION, LAST_PLACE]),
    ("python3-pcbasic's message right after a number", DIVIDE,
     (["  2  2  0Division by zero", " 1.701412E+38"], {}), (["  2  2  0", "Division by zero in 20"], {}), [DIVISION]),
    ("python3-pcbasic's message gone on past its row's end", DIVIDE,
     (["A" * 65 + "Division by zer", "o", " 1.701412E+38"], {}), (["A" * 65, "Division by zero in 20"], {}), [DIVISION]),
    ("a message past the row's end that goes on otherwise", DIVIDE,
     (["A" * 65 + "Division by zer", "x", " 1.701412E+38"], {}), (["A" * 65, "Division by zero in 20"], {}), None),
    ("a message that ends a full row, another after it", DIVIDE,
     (["A" * 64 + "Division by zero", "Division by zero", " 1.701412E+38"], {}),
     (["A" * 64, "Division by zero in 20"], {}), [DIVISION]),
    ("a message that ends a row short of its end, then more", DIVIDE,
     (["A" * 64 + "Division by zer", "o", " 1.701412E+38"], {}), (["A" * 64, "Division by zero in 20"], {}), None),
    ("a message right after a number that differs", DIVIDE,
     (["  2  2  1Division by zero", " 1.701412E+38"], {}), (["  2  2  0", "Division by zero in 20"], {}), None),
    ("a stop behind a last place behind K's rows", K_SHOWN.replace("30 END", "30 PRINT -3/7;1/0"),
     (["K= 8", "K= 2.5", "-.4285715 Division by zero", " 1.701412E+38"], {}),
     (["K= 0", "K= 2.5", "-.4285714", "Division by zero in 30"], {}), [DEF_TYPES, DIVISION, LAST_PLACE]),
    ("a message after printed text that differs", DIVIDE,
     (["-1 -2 1.5 Division by zero", " 1.701412E+38"], {}), (["-1 -2 1.414214", "Division by zero in 20"], {}), None),
    ("a file opened after the call of the subroutine Kivo stopped in", SUB_DIVIDE,
     (["Division by zero", " 1.701412E+38"], {"LATE.TXT": b" 1 \r\n\x1a"}), (["Division by zero in 1000"], {}),
     [CONTROL_Z, DIVISION]),
    ("a file opened before the call of the subroutine Kivo stopped in", SUB_DIVIDE,
     (["Division by zero", " 1.701412E+38"], {"EARLY.TXT": b" 1 \r\n\x1a"}), (["Division by zero in 1000"], {}),
     None),
    ("a product of whole constants past 32 bits stops Kivo", PAST_32_BITS,
     (["A", " 1"], {"OUT.TXT": b" 1 \r\n 2 \r\n\x1a"}), (["A", "Overflow in 20"], {"OUT.TXT": b" 1 \r\n"}),
     None),
    ("a product past 32 bits that stops Kivo after the items before it", PAST_32_BITS.replace("PRINT 32767", "WRITE 1,32767"),
     (["A", "1,3.2767E+10"], {"OUT.TXT": b" 1 \r\n 2 \r\n\x1a"}), (["A", "1,", "Overflow in 20"], {"OUT.TXT": b" 1 \r\n"}),
     None),
    ("a product past 32 bits that stops Kivo after other items", PAST_32_BITS.replace("PRINT 32767", "WRITE 1,32767"),
     (["A", "1,3.2767E+10"], {}), (["A", "2,", "Overflow in 20"], {}), None),
    ("a product of three whole factors past 32 bits, CINT among them", PAST_32_BITS.replace("32767*", "CINT(-1.5)*32767*"),
     (["A", " 1"], {"OUT.TXT": b" 1 \r\n 2 \r\n\x1a"}), (["A", "Overflow in 20"], {"OUT.TXT": b" 1 \r\n"}),
     None),
    ("a product past 32 bits of a negated factor", PAST_32_BITS.replace("32767*1234567", "1000000*-32768"),
     (["A", " 1"], {"OUT.TXT": b" 1 \r\n 2 \r\n\x1a"}), (["A", "Overflow in 20"], {"OUT.TXT": b" 1 \r\n"}),
     None),
    ("a product past 32 bits of whole functions of texts", PAST_32_BITS.replace("32767*", 'INSTR("A,B",",")*ASC("z")*LEN("AB")*32767*'),
     (["A", " 1"], {"OUT.TXT": b" 1 \r\n 2 \r\n\x1a"}), (["A", "Overflow in 20"], {"OUT.TXT": b" 1 \r\n"}),
     None),
    ("a product past 32 bits of signed factors in parentheses", PAST_32_BITS.replace("32767*1234567", "(-32768)*(1000000)"),
     (["A", " 1"], {"OUT.TXT": b" 1 \r\n 2 \r\n\x1a"}), (["A", "Overflow in 20"], {"OUT.TXT": b" 1 \r\n"}),
     None),
    ("Kivo's Overflow at a product of signed factors in parentheses within 32 bits",
     PAST_32_BITS.replace("32767*1234567", "(-32768)*(1000)"), (["A", " 1"], {}), (["A", "Overflow in 20"], {}), None),
    ("a product past 32 bits of FIX, INT and SGN of constants", PAST_32_BITS.replace("32767*1234567", "FIX(32767)*INT(-2)*SGN(-2.5)*1234567"),
     (["A", " 1"], {"OUT.TXT": b" 1 \r\n 2 \r\n\x1a"}), (["A", "Overflow in 20"], {"OUT.TXT": b" 1 \r\n"}),
     None),
    ("Kivo's Overflow at a product of FIX of a fraction", PAST_32_BITS.replace("32767*1234567", "FIX(32767.5)*1234567"),
     (["A", " 1"], {}), (["A", "Overflow in 20"], {}), None),
    ("Kivo's Overflow at a product of SGN of zero", PAST_32_BITS.replace("32767*", "SGN(0)*32767*"),
     (["A", " 1"], {}), (["A", "Overflow in 20"], {}), None),
    ("Kivo's Overflow at a product of INSTR in an empty text", PAST_32_BITS.replace("32767*", 'INSTR("","")*32767*'),
     (["A", " 1"], {}), (["A", "Overflow in 20"], {}), None),
    ("Kivo's Overflow at a product of whole functions within 32 bits", PAST_32_BITS.replace("32767*1234567", 'ASC("A")*LEN("AB")*32767'),
     (["A", " 1"], {}), (["A", "Overflow in 20"], {}), None),
    ("Kivo's Overflow at a product of INSTR of a variable", PAST_32_BITS.replace("32767*", 'INSTR(S$,"")*32767*'),
     (["A", " 1"], {}), (["A", "Overflow in 20"], {}), None),
    ("Kivo's Overflow at a product of a negated factor within 32 bits", PAST_32_BITS.replace("32767*1234567", "1000*-32768"),
     (["A", " 1"], {}), (["A", "Overflow in 20"], {}), None),
    ("Kivo's Overflow at a product of three factors within 32 bits", PAST_32_BITS.replace("32767*1234567", "CINT(-1.5)*3*5"),
     (["A", " 1"], {}), (["A", "Overflow in 20"], {}), None),
    ("Kivo's Overflow at a product reckoned in singles", PAST_32_BITS.replace("32767*", "1.5*32767*"),
     (["A", " 1"], {"OUT.TXT": b" 1 \r\n 2 \r\n\x1a"}), (["A", "Overflow in 20"], {"OUT.TXT": b" 1 \r\n"}), None),
    ("Kivo's Overflow at a product of a power", PAST_32_BITS.replace("32767*", "2^32767*"),
     (["A", " 1"], {}), (["A", "Overflow in 20"], {}), None),
    ("a product of whole constants in parentheses", PAST_32_BITS.replace("32767*", "(32767)*"),
     (["A", " 1"], {"OUT.TXT": b" 1 \r\n 2 \r\n\x1a"}), (["A", "Overflow in 20"], {"OUT.TXT": b" 1 \r\n"}),
     None),
    ("Kivo's Overflow at a power in parentheses", PAST_32_BITS.replace("32767*", "2^(32767)*"),
     (["A", " 1"], {}), (["A", "Overflow in 20"], {}), None),
    ("a product past 32 bits that a handler takes", PRODUCT_HANDLED, screen(" 1  3.2767E+10", "AFTER"),
     screen(" 1 ERROR 6 IN 130", "AFTER"), [PAST_32_HANDLED]),
    ("a handled Overflow in a line without such a product", PRODUCT_HANDLED.replace("1000000", "10"),
     screen(" 1  327670", "AFTER"), screen(" 1 ERROR 6 IN 130", "AFTER"), None),
    ("a handled Overflow after other text than python3-pcbasic's", PRODUCT_HANDLED, screen(" 1  3.2767E+10", "AFTER"),
     screen(" 2 ERROR 6 IN 130", "AFTER"), None),
    ("a handled Overflow where python3-pcbasic's handler spoke too", PRODUCT_HANDLED, screen(" 1 ERROR 5 IN 130"),
     screen(" 1 ERROR 6 IN 130"), None),
    ("Kivo's Overflow where no product passes 32 bits", PAST_32_BITS.replace("1234567", "12345"),
     (["A", " 1"], {}), (["A", "Overflow in 20"], {}), None),
    ("Kivo's Overflow at another line than the product's", PAST_32_BITS,
     (["A", " 1"], {}), (["A", "Overflow in 10"], {}), None),
    ("a line after Kivo's stop", DIVIDE,
     (["Division by zero", " 1.701412E+38"], {}), (["Division by zero in 20", " 5"], {}), None),
    # Kivo's cursor leaves a row of 80 columns at once, the family's at the next character.
    ("an empty row after a full row on Kivo's screen", PLAIN, screen("A" * 80, "B"), screen("A" * 80, "", "B"),
     [FULL_ROW]),
    ("an empty row after a full row on both screens", PLAIN, screen("A" * 80, "", "B"), screen("A" * 80, "", "B"), []),
    ("an empty row after a row short of 80 columns", PLAIN, screen("A" * 79, "B"), screen("A" * 79, "", "B"), None),
    ("an empty row after a row whose number's blank fills the 80th column", PLAIN, screen("A" * 76 + " 12", "B"),
     screen("A" * 76 + " 12", "", "B"), [FULL_ROW]),
    ("an empty row after a row of 79 that ends with a letter", PLAIN, screen("A" * 79, "B"),
     screen("A" * 79, "", "B"), None),
    ("a comma's zone after a full row", COMMA_AFTER_FULL_ROW, screen("A" * 76 + " 12", " 1.5"),
     screen("A" * 76 + " 12", "               1.5"), [FULL_ROW]),
    ("a comma's zone after a full row where python3-pcbasic's row begins with blanks", COMMA_AFTER_FULL_ROW,
     screen("A" * 76 + " 12", "   1.5"), screen("A" * 76 + " 12", "                 1.5"), None),
    ("a comma's zone after a row short of 80 columns", COMMA_AFTER_FULL_ROW, screen("A" * 75 + " 12", " 1.5"),
     screen("A" * 75 + " 12", "               1.5"), None),
    ("a comma's zone after a row that SPACE$ filled", COMMA_AFTER_SPACES, screen("A" * 75 + " 12", " 1.5"),
     screen("A" * 75 + " 12", "               1.5"), [FULL_ROW]),
    ("a comma's zone after a row that SPACE$ could not fill", COMMA_AFTER_SPACES, screen("A" * 73 + " 12", " 1.5"),
     screen("A" * 73 + " 12", "               1.5"), None),
    ("a comma's zone after a row that a text's blanks filled", COMMA_AFTER_SPACES.replace('STR$(12)+SPACE$(2)', '"12   "'),
     screen("A" * 75 + "12", " 1.5"), screen("A" * 75 + "12", "               1.5"), [FULL_ROW]),
    ("a zone's blanks after a full row where no PRINT has a comma", PLAIN, screen("A" * 76 + " 12", " 1.5"),
     screen("A" * 76 + " 12", "               1.5"), None),
    # A text field's own blanks go on from a full row here: no comma's zone.
    ("a text's own blanks after a full row, pushed there", '10 PRINT STRING$(70,"A");:PRINT USING "&";"B"+SPACE$(24)+"C",\r\n',
     screen("A" * 70, "B" + " " * 24 + "C"), screen("A" * 70 + "B", " " * 15 + "C"), [USING_CUT]),
    ("a comma after a full row and the rows it moved", PRINT_COMMA_PROGRAM,
     screen("A" * 65 + "-1234567890123", *COMMA_SHIFT_THERE), screen("A" * 65 + "-1234567890123", *COMMA_SHIFT_HERE),
     [FULL_ROW]),
    ("a comma after a full row and the rows it moved, an item apart", PRINT_COMMA_PROGRAM,
     screen("A" * 65 + "-1234567890123", *COMMA_SHIFT_THERE),
     screen("A" * 65 + "-1234567890123", COMMA_SHIFT_HERE[0], COMMA_SHIFT_HERE[1].replace("123 ", "124 ")), None),
    ("rows moved by a comma after a row that was not full", PRINT_COMMA_PROGRAM,
     screen("A" * 60 + "-1234567890123", *COMMA_SHIFT_THERE), screen("A" * 60 + "-1234567890123", *COMMA_SHIFT_HERE),
     None),
    ("an empty row after a full row on both, before K", K_SHOWN, screen("A" * 80, "", "K= 8"),
     screen("A" * 80, "", "K= 0"), [DEF_TYPES]),
    # The last place: two numbers of one type, sign and form, apart in their last digit.
    ("a single's last digit", PLAIN, screen(" .3333334"), screen(" .3333333"), [LAST_PLACE]),
    ("a single's last digit in an exponent form", PLAIN, screen("-1.234567E+10"), screen("-1.234568E+10"),
     [LAST_PLACE]),
    ("a double's last digit", PLAIN, screen(" 1.234567890123457"), screen(" 1.234567890123456"), [LAST_PLACE]),
    ("a whole number touching a double's last place", PLAIN, screen("75.6666666666666667"),
     screen("75.6666666666666666"), [LAST_PLACE]),
    ("a whole number touching a double, the whole numbers differing", PLAIN, screen("75.6666666666666667"),
     screen("76.6666666666666666"), None),
    ("a whole number touching a double two places apart", PLAIN, screen("75.6666666666666667"),
     screen("75.6666666666666655"), None),
    # PRINT USING fills a single's field past its seven digits with zeros.
    ("a single's seventh digit before a field's zeros", PLAIN, screen("%411522.40"), screen("%411522.30"),
     [LAST_PLACE]),
    ("a field's eighth digit", PLAIN, screen("%411522.41"), screen("%411522.31"), None),
    ("a single's seventh digit in a grouped field after another", PLAIN, screen("*****75.00411,522.40"),
     screen("*****75.00411,522.30"), [LAST_PLACE]),
    ("a grouped field's digit before its seventh", PLAIN, screen("*****75.00411,522.40"), screen("*****75.00411,512.40"),
     None),
    ("a grouped field's commas elsewhere", PLAIN, screen(" 411,522.40"), screen(" 4115,22.30"), None),
    ("a whole single's seventh digit before a field's point", PLAIN, screen("4115224.00"), screen("4115225.00"),
     None),
    ("a single's seventh digit before zeros past the point, past 32 bits", PLAIN, screen("X=%176366900000.0 Y"),
     screen("X=%176366800000.0 Y"), [LAST_PLACE]),
    ("a seventh digit before zeros past the point, within 32 bits", PLAIN, screen("1763669000.0"),
     screen("1763668000.0"), None),
    ("zeros in another count", PLAIN, screen("%411522.40 "), screen("%411522.300"), None),
    ("zero's sign", PLAIN, screen("-0.00E+00"), screen(" 0.00E+00"), None),
    ("zero's sign in a field that shows it", PLAIN, screen("-0.00E+00"), screen("+0.00E+00"), None),
    ("a last digit and the sign", PLAIN, screen("-1.234567E+10"), screen("+1.234568E+10"), None),
    ("a single against a double", PLAIN, screen(" .3333333"), screen(" .3333333333333333"), None),
    ("whole numbers a unit apart", PLAIN, screen(" 1000000"), screen(" 1000001"), None),
    ("two last digits", PLAIN, screen(" .3333344"), screen(" .3333333"), None),
    ("a last digit three units apart", PLAIN, screen(" .3333336"), screen(" .3333333"), None),
    ("a double's fifteenth digit two units apart", PLAIN, screen(" 1.23456789012348"), screen(" 1.23456789012346"), None),
    ("an exponent a unit apart", PLAIN, screen(" 1.234567E+10"), screen(" 1.234567E+11"), None),
    ("a last digit and an exponent", PLAIN, screen(" 1.234567E+10"), screen(" 1.234568E+11"), None),
    ("a short number's last digit", PLAIN, screen(" 2.5"), screen(" 2.6"), None),
    # A single's last place may carry: the side that rounds up drops its zeros.
    ("a last place carried into the digits before it", PLAIN, screen(" 6.25E-10  .5"),
     screen(" 6.249999E-10  .4999999"), [LAST_PLACE]),
    ("a carry two units apart", PLAIN, screen(" .5"), screen(" .4999998"), None),
    ("a carry across the sign", PLAIN, screen("-.5"), screen(" .4999999"), None),
    ("a carry into another exponent", PLAIN, screen(" 1E-09"), screen(" 9.999999E-10"), [LAST_PLACE]),
    ("a carry into another exponent two bits off", PLAIN, screen(" 1E-09"), screen(" 9.999997E-10"), None),
    ("neighbouring singles in two forms", PLAIN, screen("-7.500001E-02"), screen("-.075"), [LAST_PLACE]),
    ("a single whose neighbour prints as the other side's", PLAIN, screen("-7.000001E-04  0"),
     screen("-.0007  0"), [LAST_PLACE]),
    ("a signed zero beside another number, no single's neighbours", PLAIN, screen("-0  5"), screen(" 2  5"), None),
    ("the largest single beside the next", PLAIN, screen(" 3.402823E+38"), screen(" 3.402822E+38"), [LAST_PLACE]),
    ("a single two places from the other side's", PLAIN, screen("-7.000002E-04  0"), screen("-.0007  0"), None),
    ("neighbouring singles of two signs", PLAIN, screen("-7.500001E-02"), screen(" .075"), None),
    ("a double beside its neighbouring single", PLAIN, screen("-7.500001D-02"), screen("-.075"), None),
    ("a whole number beside its neighbouring single", PLAIN, screen(" 1000000"), screen(" 999999.9"), [LAST_PLACE]),
    ("a whole number beside a single further off", PLAIN, screen(" 1000000"), screen(" 999999.7"), None),
    ("a place found after a number a single's last place made wider", FOUND_AFTER, screen(" 1000000", " 30"),
     screen(" 999999.9", " 31"), [LAST_PLACE]),
    ("a place found further on than the number's width", FOUND_AFTER, screen(" 1000000", " 30"),
     screen(" 999999.9", " 32"), None),
    ("a place apart by the number's width where nothing is found or measured", PLAIN, screen(" 1000000", " 30"),
     screen(" 999999.9", " 31"), None),
    ("a whole number kept in a single", PLAIN, screen(" 1.28E+08"), screen(" 128000001"), [WHOLE]),
    ("an assignment past the family's range on the way, handled there", ASSIGNED_PAST_RANGE,
     screen("ERROR 6 IN 20", "A"), screen("A"), [RANGE]),
    ("an assignment past both ranges handled on both sides, a last place after", ASSIGNED_PAST_RANGE,
     screen("ERROR 6 IN 20", "A 1.414213"), screen("ERROR 6 IN 20", "A 1.414214"), [LAST_PLACE]),
    ("an assignment within the family's range, handled there", ASSIGNED_PAST_RANGE.replace("*1D+20", "*1D+10"),
     screen("ERROR 6 IN 20", "A"), screen("A"), None),
    ("a product past the family's range printed, handled there", ASSIGNED_PAST_RANGE.replace("D#=", "PRINT "),
     screen("ERROR 6 IN 20", "A"), screen("A"), None),
    ("an assignment past the family's range, another line handled there", ASSIGNED_PAST_RANGE,
     screen("ERROR 6 IN 30", "A"), screen("A"), None),
    ("a double past the family's range", PAST_RANGE, (["Overflow", "Overflow", "-1.701411834604692D+38"],
     {"OUT.TXT": b"1.701411834604692D+38\r\n"}), (["-1D+40"], {"OUT.TXT": b"1D+40\r\n"}), [RANGE]),
    ("a double past the family's range, divided", '10 PRINT 1D+20*1D+20/7\r\n',
     screen("Overflow", " 2.43058833514956D+37"), screen(" 1.428571428571429D+39"), [RANGE]),
    ("a double past the family's range, divided by a negated constant", '10 PRINT 1D+20*1D+20/-4\r\n',
     screen("Overflow", "-4.253529586511731D+37"), screen("-2.5D+39"), [RANGE]),
    ("a double past the family's range, divided by a constant of the other sign", '10 PRINT 1D+20*1D+20/4\r\n',
     screen("Overflow", "-4.253529586511731D+37"), screen("-2.5D+39"), None),
    ("a double past the family's range, divided by another", '10 PRINT 1D+20*1D+20/6\r\n',
     screen("Overflow", " 2.43058833514956D+37"), screen(" 1.666666666666667D+39"), None),
    ("a quotient within the family's range", '10 PRINT 1D+20*1D+20/7\r\n',
     screen("Overflow", " 2.43058833514956D+37"), screen(" 1.428571428571429D+37"), None),
    ("exponent fields past the family's range", RANGE_IN_FIELDS, screen("Overflow", "+1.70D+38", "Overflow", "-1.70D+38"),
     screen("+1.00D+40", "-1.00D+40"), [RANGE]),
    ("an exponent field past the family's range, another value there", RANGE_IN_FIELDS,
     screen("Overflow", "+1.71D+38", "Overflow", "-1.70D+38"), screen("+1.00D+40", "-1.00D+40"), None),
    ("an exponent field past the family's range, another sign here", RANGE_IN_FIELDS,
     screen("Overflow", "+1.70D+38", "Overflow", "-1.70D+38"), screen("+1.00D+40", "+1.00D+40"), None),
    ("an exponent field of the family's largest single, a double here", RANGE_IN_FIELDS,
     screen("Overflow", "+1.70E+38", "Overflow", "-1.70D+38"), screen("+2.50D+38", "-1.00D+40"), None),
    ("an exponent field of the family's largest, Kivo's within the range", RANGE_IN_FIELDS,
     screen("Overflow", "+1.70D+38", "Overflow", "-1.70D+38"), screen("+1.00D+38", "-1.00D+40"), None),
    ("a grouped field past the family's range", '10 PRINT USING "#,###";1D+20*1D+20\r\n',
     screen("Overflow", "%170,141,183,460,469,200,000,000,000,000,000,000,000"),
     screen("%10,000,000,000,000,000,000,000,000,000,000,000,000,000"), [RANGE]),
    ("a grouped field past the family's range, Kivo's within it", '10 PRINT USING "#,###";1D+20*1D+20\r\n',
     screen("Overflow", "%170,141,183,460,469,200,000,000,000,000,000,000,000"),
     screen("%1,000,000,000,000,000,000,000,000,000,000,000,000"), None),
    ("a field past the family's range after a field's text on its row", '10 PRINT USING "**#,###.##";3;1D+20*1D+20\r\n',
     screen("******3.00Overflow", "%170,141,183,460,469,200,000,000,000,000,000,000,000.00"),
     screen("******3.00%10,000,000,000,000,000,000,000,000,000,000,000,000,000.00"), [RANGE]),
    ("a field past the family's range after a field's text otherwise", '10 PRINT USING "**#,###.##";3;1D+20*1D+20\r\n',
     screen("******4.00Overflow", "%170,141,183,460,469,200,000,000,000,000,000,000,000.00"),
     screen("******3.00%10,000,000,000,000,000,000,000,000,000,000,000,000,000.00"), None),
    ("a field past the family's range on a row after a field's text", '10 PRINT USING "**#,###.##";3;1D+20*1D+20\r\n',
     screen("******3.00Overflow", "%170,141,183,460,469,200,000,000,000,000,000,000,000.00"),
     screen("******3.00", "%10,000,000,000,000,000,000,000,000,000,000,000,000,000.00"), None),
    ("a single past the family's range", PAST_RANGE, screen("Overflow", " 1.701412E+38"), screen(" 2E+38"), [RANGE]),
    ("a double past the family's range that its handler took", PAST_RANGE, screen("ERROR 6 IN 80", " 10"),
     screen('1D+40,"LONGER TEXT HERE"', " 10"), [RANGE]),
    ("a double past the family's range its handler took after the row's items", PAST_RANGE,
     screen(" .3333333333333333          ERR 6  80"), screen(" .3333333333333333           1D+50 -3  0"), [RANGE]),
    ("a handled Overflow after other items than Kivo's row shows", PAST_RANGE,
     screen(" .3333333333333333          ERR 6  80"), screen(" .3333333333333334           1D+50 -3  0"), None),
    ("a handled Overflow after items, Kivo's number past them within the range", PAST_RANGE,
     screen(" 1D+50         ERR 6  80"), screen(" 1D+50          1D+20"), None),
    ("a handled Overflow where Kivo's number is within the family's range", PAST_RANGE, screen("ERROR 6 IN 80", " 10"),
     screen('1D+30,"LONGER TEXT HERE"', " 10"), None),
    ("a handled error of another number beside a double past the family's range", PAST_RANGE,
     screen("ERROR 5 IN 80", " 10"), screen('1D+40,"LONGER TEXT HERE"', " 10"), None),
    ("a double within the family's range", PAST_RANGE, screen("Overflow", "-1.701411834604692D+38"), screen("-1D+30"),
     None),
    ("each side's draw left in the run counter's file", DRAW_KEPT, ([], {"RUNS.TXT": b" 3640 \r\n\x1a"}),
     ([], {"RUNS.TXT": b" 24441 \r\n"}), [CONTROL_Z, DRAW_LEFT]),
    ("a draw past the range RND's draws reach", DRAW_KEPT, ([], {"RUNS.TXT": b" 3640 \r\n\x1a"}),
     ([], {"RUNS.TXT": b" 30000 \r\n"}), None),
    ("two draws left in the run counter's file", DRAW_KEPT, ([], {"RUNS.TXT": b" 3640 \r\n\x1a"}),
     ([], {"RUNS.TXT": b" 24441 \r\n 5 \r\n"}), None),
    ("a number left in a file of that name where no draw is kept", DRAW_KEPT.replace("RND(1)*30000", "A*30000"),
     ([], {"RUNS.TXT": b" 3640 \r\n\x1a"}), ([], {"RUNS.TXT": b" 24441 \r\n"}), None),
    ("the family's stop after RUN at a number past its range", AGAIN_AFTER_RUN, AGAIN_PC, AGAIN_KV, [STOPS_AFTER_RUN]),
    ("the family's stop after RUN where no ON ERROR was set", AGAIN_AFTER_RUN.replace("ON ERROR GOTO 100:", ""),
     AGAIN_PC, AGAIN_KV, None),
    ("the family's stop after RUN at a number within its range", AGAIN_AFTER_RUN.replace("1D+20*1D+20", "1D+10*1D+10"),
     AGAIN_PC, AGAIN_KV, None),
    ("the family's stop after RUN, Kivo's rows before it otherwise", AGAIN_AFTER_RUN, AGAIN_PC,
     (["A", "-3  A", "-2"], {"OUT.TXT": b" 1 \r\n"}), None),
    ("the family's stop after RUN, a file the program does not KILL", AGAIN_AFTER_RUN.replace('KILL "RUNS.TXT"', "END"),
     AGAIN_PC, AGAIN_KV, None),
    ("a double past the family's range of the other sign", PAST_RANGE, screen("Overflow", "-1.701411834604692D+38"),
     screen(" 1D+40"), None),
    ("a double past the family's range that Kivo stops on", PAST_RANGE, screen("Overflow", "-1.701411834604692D+38"),
     screen("-1D+40", "Overflow in 10"), None),
    # A field shows every digit: the family's largest as far as a double has them.
    ("the family's largest in a field's digits", PAST_RANGE, (["Overflow"], {"OUT.TXT": WIDE_FIELD % b"1701411834604692" + b"\r\n"}),
     ([], {"OUT.TXT": b"%+1" + b"0" * 40 + b"\r\n"}), [RANGE]),
    ("a field's digits within the family's range", PAST_RANGE, (["Overflow"], {"OUT.TXT": WIDE_FIELD % b"1701411834604692" + b"\r\n"}),
     ([], {"OUT.TXT": b"%+1" + b"0" * 37 + b"\r\n"}), None),
    ("a field's digits of another number than the family's largest", PAST_RANGE,
     (["Overflow"], {"OUT.TXT": WIDE_FIELD % b"1601411834604692" + b"\r\n"}), ([], {"OUT.TXT": b"%+1" + b"0" * 40 + b"\r\n"}), None),
    ("a family's Overflow where an IF compares a product past its range", '10 IF 1D+20*1D+20=N% THEN PRINT 1\r\n20 PRINT 5\r\n',
     screen("Overflow", " 5"), screen(" 5"), [RANGE]),
    ("a family's Overflow where an IF compares a product within its range", '10 IF 1D+10*1D+10=N% THEN PRINT 1\r\n20 PRINT 5\r\n',
     screen("Overflow", " 5"), screen(" 5"), None),
    ("a family's Overflow where the product past its range is printed", '10 PRINT 1D+20*1D+20;:IF N%=0 THEN PRINT 5\r\n',
     screen("Overflow", " 5"), screen(" 5"), None),
    ("a grouped number past the family's range read back a group at a time", GROUPS_BACK,
     (["Overflow"] + GROUPS_THERE.split(","), {"D.TXT": GROUPS_THERE.encode() + b"\r\n\x1a"}),
     (GROUPS_HERE.split(","), {"D.TXT": GROUPS_HERE.encode() + b"\r\n"}), [CONTROL_Z, RANGE]),
    ("a grouped number read back a group at a time, a group apart", GROUPS_BACK,
     (["Overflow"] + GROUPS_THERE.split(","), {"D.TXT": GROUPS_THERE.encode() + b"\r\n\x1a"}),
     (GROUPS_HERE.replace(",000,0", ",001,0", 1).split(","), {"D.TXT": GROUPS_HERE.encode() + b"\r\n"}), None),
    ("a family's Overflow with no number past its range", PAST_RANGE, screen("Overflow", " 5"), screen(" 5"), None),
    ("a single past the family's range printed as a double", PAST_RANGE, screen("Overflow", " 1.701412E+38"),
     screen(" 2D+38"), None),
    ("a handled Overflow past the family's range, its file line cut", HANDLED_BEYOND,
     (["ERROR 6 IN 20"], {"OUT.TXT": b" 1.5          2\r\n"}), ([], {"OUT.TXT": b" 1.5           2D+40  7 \r\n2\r\n"}),
     [BEYOND_CUT]),
    ("a handled Overflow past the family's range cuts what a ';' left open", HANDLED_BEYOND.replace(";7", ";"),
     (["ERROR 6 IN 20"], {"OUT.TXT": b" 1.5          2\r\n"}), ([], {"OUT.TXT": b" 1.5           2D+40 2\r\n"}),
     [BEYOND_CUT]),
    ("a handled Overflow, a line's middle cut otherwise", HANDLED_BEYOND.replace(";7", ";"),
     (["ERROR 6 IN 20"], {"OUT.TXT": b" 1.5          2\r\n"}), ([], {"OUT.TXT": b" 1.5           2D+40 3\r\n"}),
     None),
    ("a handled Overflow, the end of Kivo's number left there", HANDLED_BEYOND.replace(";7", ";"),
     (["ERROR 6 IN 20"], {"OUT.TXT": b" 1.5          40 2\r\n"}), ([], {"OUT.TXT": b" 1.5           2D+40 2\r\n"}),
     None),
    ("a handled Overflow of a PRINT that ended in ';', the next row joined here", PRINT_BEYOND,
     screen("ERROR 6 IN 20", "X"), screen("%1" + "0" * 40 + ".00  1.41 X"), [RANGE]),
    ("a handled Overflow of a PRINT that ended in ';', another row after", PRINT_BEYOND,
     screen("ERROR 6 IN 20", "X"), screen("%1" + "0" * 40 + ".00  1.41 Y"), None),
    ("a handled Overflow of a PRINT within the family's range, the next row joined", PRINT_BEYOND.replace("1D+20*1D+20", "1D+10*1D+10"),
     screen("ERROR 6 IN 20", "X"), screen("%1" + "0" * 40 + ".00  1.41 X"), None),
    ("a handled Overflow joined to the next row, no number past the range here", PRINT_BEYOND,
     screen("ERROR 6 IN 20", "X"), screen("%100.00  1.41 X"), None),
    ("a handled Overflow in an IF's condition, the branch's row here", IF_BEYOND,
     screen("ERROR 6 IN 20", "X"), screen("-32764", "X"), [IF_BEYOND_NAME]),
    ("a handled Overflow in an IF's condition, the branch's text joined to the next row", IF_BEYOND,
     screen("A ERROR 6 IN 20", "X"), screen("A  1 --X"), [IF_BEYOND_NAME]),
    ("the same in two runs, each branch's text joined to the next row", IF_BEYOND,
     screen("A ERROR 6 IN 20", "X", "A ERROR 6 IN 20", "Y"), screen("A  1 --X", "A  1 --Y"), [IF_BEYOND_NAME]),
    ("the same in two runs, another row after the second", IF_BEYOND,
     screen("A ERROR 6 IN 20", "X", "A ERROR 6 IN 20", "Y"), screen("A  1 --X", "A  1 --Y", "Z"), None),
    ("the same in two runs, a row after the first otherwise", IF_BEYOND,
     screen("A ERROR 6 IN 20", "X", "A ERROR 6 IN 20", "Y"), screen("A  1 --X", "B", "A  1 --Y"), None),
    ("a handled Overflow in an IF's condition within the family's range", IF_BEYOND.replace("1D+20*1D+20", "1D+10*1D+10"),
     screen("ERROR 6 IN 20", "X"), screen("-32764", "X"), None),
    ("a handled Overflow in an IF's condition, a row after it otherwise", IF_BEYOND,
     screen("ERROR 6 IN 20", "X"), screen("-32764", "Y"), None),
    ("a handled Overflow in an IF's condition, Kivo's row begun otherwise", IF_BEYOND,
     screen("A ERROR 6 IN 20", "X"), screen("B -32764", "X"), None),
    ("a handled Overflow of another line than the IF's", IF_BEYOND,
     screen("ERROR 6 IN 30", "X"), screen("-32764", "X"), None),
    ("a handled Overflow in an IF's condition, a branch's text before another row", IF_BEYOND,
     screen("A ERROR 6 IN 20", "X"), screen("A  1 --Y"), None),
    ("a handled Overflow, Kivo's cut number within the family's range", HANDLED_BEYOND,
     (["ERROR 6 IN 20"], {"OUT.TXT": b" 1.5          2\r\n"}), ([], {"OUT.TXT": b" 1.5           2D+30  7 \r\n2\r\n"}),
     None),
    ("a handled Overflow, the family's line other before the cut", HANDLED_BEYOND,
     (["ERROR 6 IN 20"], {"OUT.TXT": b" 1.6          2\r\n"}), ([], {"OUT.TXT": b" 1.5           2D+40  7 \r\n2\r\n"}),
     None),
    ("a handled Overflow, the family's line other after the cut", HANDLED_BEYOND,
     (["ERROR 6 IN 20"], {"OUT.TXT": b" 1.5          3\r\n"}), ([], {"OUT.TXT": b" 1.5           2D+40  7 \r\n2\r\n"}),
     None),
    ("a double's sixteenth digit fills a record there", RECORD_FILLED_PROGRAM, RECORD_FILLED_THERE,
     RECORD_FILLED_HERE, [RECORD_FILLED]),
    ("a double's sixteenth digit fills a record here, its handler told", RECORD_FILLED_HERE_PROGRAM,
     (["AFTER"], {"REC.DAT": b" .7 \r\n............"}), (["ERROR 50 IN 20", "AFTER"], {"REC.DAT": b" .7000000000000001"}),
     [RECORD_FILLED_HERE_NAME]),
    ("a record filled here by another number than the family's", RECORD_FILLED_HERE_PROGRAM,
     (["AFTER"], {"REC.DAT": b" .7 \r\n............"}), (["ERROR 50 IN 20", "AFTER"], {"REC.DAT": b" .8000000000000001"}),
     None),
    ("a record filled here, cut elsewhere than at its end", RECORD_FILLED_HERE_PROGRAM,
     (["AFTER"], {"REC.DAT": b" .7 \r\n............"}), (["ERROR 50 IN 20", "AFTER"], {"REC.DAT": b" .700000000000000 "}),
     None),
    ("a record filled here where the handler names a line that prints into none", RECORD_FILLED_HERE_PROGRAM,
     (["AFTER"], {"REC.DAT": b" .7 \r\n............"}), (["ERROR 50 IN 30", "AFTER"], {"REC.DAT": b" .7000000000000001"}),
     None),
    ("a record filled here, the family's record otherwise before the number", RECORD_FILLED_HERE_PROGRAM,
     (["AFTER"], {"REC.DAT": b" .7 \r\n............"}), (["ERROR 50 IN 20", "AFTER"], {"REC.DAT": b"-.7000000000000001"}),
     None),
    ("a record filled here, Kivo's double cut before its sixteenth digit", RECORD_FILLED_HERE_PROGRAM.replace("18", "14"),
     (["AFTER"], {"REC.DAT": b" .7 \r\n........"}), (["ERROR 50 IN 20", "AFTER"], {"REC.DAT": b" .700000000000"}),
     [RECORD_FILLED_HERE_NAME]),
    ("a record filled here, Kivo's cut double of other digits", RECORD_FILLED_HERE_PROGRAM.replace("18", "14"),
     (["AFTER"], {"REC.DAT": b" .7 \r\n........"}), (["ERROR 50 IN 20", "AFTER"], {"REC.DAT": b" .700000000001"}),
     None),
    ("a record a sixteenth digit apart, no wider here", RECORD_FILLED_HERE_PROGRAM,
     (["AFTER"], {"REC.DAT": b" .7000000000000002"}), (["ERROR 50 IN 20", "AFTER"], {"REC.DAT": b" .7000000000000001"}),
     None),
    ("a record with room for the double's sixteen digits", RECORD_FILLED_PROGRAM.replace("21", "22"),
     RECORD_FILLED_THERE, (["PAST"], {"REC.DAT": b" 123.122667948405 \r\n.."}), None),
    ("a single that fills no record there", RECORD_FILLED_PROGRAM, RECORD_FILLED_THERE,
     (["PAST"], {"REC.DAT": b" 123.1227 \r\n........."}), None),
    ("FIELD overflow in a line that prints into no record", RECORD_FILLED_PROGRAM,
     (["FIELD overflow in 30"], {"REC.DAT": b""}), RECORD_FILLED_HERE, None),
    ("FIELD overflow after a row that differs", RECORD_FILLED_PROGRAM,
     (["X", "FIELD overflow in 20"], {"REC.DAT": b""}), (["Y", "PAST"], RECORD_FILLED_HERE[1]), None),
    ("a handled Overflow in a line without the product", HANDLED_BEYOND,
     (["ERROR 6 IN 30"], {"OUT.TXT": b" 1.5          2\r\n"}), ([], {"OUT.TXT": b" 1.5           2D+40  7 \r\n2\r\n"}),
     None),
    ("a handled Overflow where no file was cut", HANDLED_BEYOND,
     (["ERROR 6 IN 20"], {"OUT.TXT": b" 1.5           2D+40  7 \r\n2\r\n"}),
     ([], {"OUT.TXT": b" 1.5           2D+40  7 \r\n2\r\n"}), None),
    ("a single read back a bit off and reckoned on", READ_BACK_SINGLE, ([" .8915899"], {"OUT.TXT": b"2.89159\r\n"}),
     ([" .8915901"], {"OUT.TXT": b"2.89159\r\n"}), [READ_BACK]),
    ("a single a bit off where one side's digits could show it alike", READ_BACK_SINGLE,
     ([" .7"], {"OUT.TXT": b"2.89159\r\n"}), ([" .74"], {"OUT.TXT": b"2.89159\r\n"}), None),
    ("a double written short there, read back as a single", READ_BACK_SHORT,
     ([" .6999999880790711"], SHORT_THERE), ([" .7000000000000001"], SHORT_HERE), [SHORT_READ_BACK, SIXTEENTH]),
    ("a double written short there, read back as a single, its D here", READ_BACK_SHORT,
     (["-7.50000006544127D-10"], {"OUT.TXT": b"-.00000000075 \r\n"}),
     (["-7.500000000000001D-10"], {"OUT.TXT": b"-7.500000000000001D-10 \r\n"}), [SHORT_READ_BACK, SIXTEENTH]),
    ("a double written with its D on both sides, read back apart", READ_BACK_SHORT,
     (["-7.50000006544127D-10"], {"OUT.TXT": b"-7.5D-10 \r\n"}),
     (["-7.500000000000001D-10"], {"OUT.TXT": b"-7.500000000000001D-10 \r\n"}), None),
    ("a double written short there, read back and reckoned on", READ_BACK_SHORT.replace("PRINT D#", "PRINT D#*2"),
     ([" 1.399999976158142"], SHORT_THERE), ([" 1.4"], SHORT_HERE), None),
    ("a double read back as a single where the files are alike", READ_BACK_SHORT,
     ([" .6999999880790711"], SHORT_THERE), ([" .7"], SHORT_THERE), None),
    ("a double read back as another single", READ_BACK_SHORT,
     ([" .7000000476837158"], SHORT_THERE), ([" .7000000000000001"], SHORT_HERE), None),
    ("a double written short there where only texts are read", READ_BACK_SHORT.replace("#2,D#:PRINT D#", "#2,S$:PRINT .7#"),
     ([" .6999999880790711"], SHORT_THERE), ([" .7000000000000001"], SHORT_HERE), None),
    ("a single read back two bits off", READ_BACK_SINGLE, ([" .8915897"], {"OUT.TXT": b"2.89159\r\n"}),
     ([" .8915901"], {"OUT.TXT": b"2.89159\r\n"}), None),
    ("a single read back a bit off where only texts are read", READ_BACK_SINGLE.replace("#2,A:PRINT A-2", "#2,S$"),
     ([" .8915899"], {"OUT.TXT": b"2.89159\r\n"}), ([" .8915901"], {"OUT.TXT": b"2.89159\r\n"}), None),
    ("a single a bit off where the file holds a whole number", READ_BACK_SINGLE, ([" .8915899"], {"OUT.TXT": b"3\r\n"}),
     ([" .8915901"], {"OUT.TXT": b"3\r\n"}), None),
    # Written a last place off there, then read back and printed a bit further off.
    ("a single printed as read back, two bits off", READ_BACK_PRINTED, ([" 8.333335E-06"], {"D.TXT": b"8.333334E-06\r\n"}),
     ([" 8.333333E-06"], {"D.TXT": b"8.333333E-06\r\n"}), [LAST_PLACE, READ_BACK]),
    ("a single printed as read back, three bits off", READ_BACK_PRINTED,
     ([" 8.333336E-06"], {"D.TXT": b"8.333334E-06\r\n"}), ([" 8.333333E-06"], {"D.TXT": b"8.333333E-06\r\n"}), None),
    ("a single printed as read back, a bit from the text written there", READ_BACK_PRINTED,
     (["-83.5858"], {"D.TXT": b"-83.58579\r\n"}), (["-83.58578"], {"D.TXT": b"-83.58578\r\n"}), [LAST_PLACE, READ_BACK]),
    ("a single printed as read back, two bits from the text written there", READ_BACK_PRINTED,
     (["-83.58581"], {"D.TXT": b"-83.58579\r\n"}), (["-83.58578"], {"D.TXT": b"-83.58578\r\n"}), None),
    ("a single two bits off that no file shows here", READ_BACK_PRINTED,
     ([" 8.333335E-06"], {"D.TXT": b"8.333333E-06\r\n"}), ([" 8.333333E-06"], {"D.TXT": b"8.333332E-06\r\n"}), None),
    ("a double reckoned from a single written a last place apart", READ_BACK_HALVED,
     (["-8.773811976114909"], HALVED_THERE), (["-8.77380625406901"], HALVED_HERE), [WRITTEN_APART, LAST_PLACE]),
    ("a single written apart, times a number of the DATA, at 1 there and below it here", THIRD_CUT,
     (["  +1"], THIRD_THERE), (["  +0"], THIRD_HERE), [WRITTEN_APART_CUT, LAST_PLACE]),
    ("the same beside a double written with its D", THIRD_CUT, (["  +1"], {"OUT.TXT": b"-.3333334  1D+20 \r\n"}),
     (["  +0"], {"OUT.TXT": b"-.3333333  1D+20 \r\n"}), [WRITTEN_APART_CUT, LAST_PLACE]),
    ("the same, 1 here and 0 there", THIRD_CUT, (["  +0"], THIRD_THERE), (["  +1"], THIRD_HERE), None),
    ("the same, the 0 with another sign", THIRD_CUT, (["  +1"], THIRD_THERE), (["  -0"], THIRD_HERE), None),
    ("the same where no number of the program brings either to 1", THIRD_CUT.replace("DATA -3", "DATA -2").replace("-1/3", "-2/6").replace("#2", "#3"),
     (["  +1"], THIRD_THERE), (["  +0"], THIRD_HERE), None),
    ("the same where the files hold the same text", THIRD_CUT, (["  +1"], THIRD_HERE), (["  +0"], THIRD_HERE), None),
    ("the same in a field with decimals", THIRD_CUT.replace('"+###"', '"+#.#"'),
     (["  +1"], THIRD_THERE), (["  +0"], THIRD_HERE), None),
    ("the same where the program reads back only texts", THIRD_CUT.replace("INPUT #2,A:", "LINE INPUT #2,A$:A=VAL(A$):"),
     (["  +1"], THIRD_THERE), (["  +0"], THIRD_HERE), None),
    ("a double apart by three times the written singles'", READ_BACK_HALVED,
     (["-8.773811976114909"], HALVED_THERE), (["-8.773777643839518"], HALVED_HERE), None),
    ("a single's last place where one side prints an exponent", '10 PRINT -2.5/7*-0.25/3\r\n',
     screen(" 2.976191E-02"), screen(" .0297619"), [LAST_PLACE]),
    ("a single two places apart where one side prints an exponent", '10 PRINT -2.5/7*-0.25/3\r\n',
     screen(" 2.976192E-02"), screen(" .0297619"), None),
    ("a double's sixteenth digit where the files are alike", READ_BACK_HALVED,
     (["-8.773806254069011"], HALVED_HERE), (["-8.77380625406901"], HALVED_HERE), [WIDER]),
    ("a double apart by half of it where the files are alike", READ_BACK_HALVED,
     (["-8.773811976114909"], HALVED_HERE), (["-8.77380625406901"], HALVED_HERE), None),
    ("a double apart by half of it where only texts are read", READ_BACK_HALVED.replace("#2,A:PRINT D#-A/2", "#2,S$:PRINT D#-9.1071/2"),
     (["-8.773811976114909"], HALVED_THERE), (["-8.77380625406901"], HALVED_HERE), None),
    ("a single apart by half of the written singles'", READ_BACK_HALVED,
     (["-8.773812"], HALVED_THERE), (["-8.773806"], HALVED_HERE), None),
    ("the length of a line read back that differs", READ_BACK_LINE, ([" 12  0"], {"D.TXT": b"-2.5E-10  1 \r\n"}),
     ([" 17  0"], {"D.TXT": b"-.00000000025  1 \r\n"}), [LINE_LENGTH, VAL_DOUBLE]),
    ("the length of a text read back, beside a single's last place", READ_BACK_ECHOED,
     ([" .3333334  10"], {"E.TXT": b'" 141.4213 "\r\n\x1a'}), ([" .3333333  19"], {"E.TXT": b'" 141.4213538169861 "\r\n'}),
     [CONTROL_Z, LINE_LENGTH, VAL_DOUBLE]),
    ("the length of a text read back, beside a number further off", READ_BACK_ECHOED,
     ([" .3333336  10"], {"E.TXT": b'" 141.4213 "\r\n\x1a'}), ([" .3333333  19"], {"E.TXT": b'" 141.4213538169861 "\r\n'}),
     None),
    ("a length apart by a quoted line's of more than one item", READ_BACK_ECHOED,
     ([" .3333334  14"], {"E.TXT": b'" 141.4213 ","X"\r\n\x1a'}), ([" .3333333  23"], {"E.TXT": b'" 141.4213538169861 ","X"\r\n'}),
     None),
    ("a length apart by other than the line's", READ_BACK_LINE, ([" 13  0"], {"D.TXT": b"-2.5E-10  1 \r\n"}),
     ([" 17  0"], {"D.TXT": b"-.00000000025  1 \r\n"}), None),
    ("a length apart by the line's, of a text not read back", READ_BACK_LINE, ([" 17  0"], {"D.TXT": b"-2.5E-10  1 \r\n"}),
     ([" 17  5"], {"D.TXT": b"-.00000000025  1 \r\n"}), None),
    ("a length apart by the line's, read back by INPUT #", READ_BACK_LINE.replace("LINE INPUT", "INPUT"),
     ([" 12  0"], {"D.TXT": b"-2.5E-10  1 \r\n"}), ([" 17  0"], {"D.TXT": b"-.00000000025  1 \r\n"}), None),
    # INPUT # reads a line without commas whole, without its blanks at either end.
    ("the length of a line INPUT # read whole", READ_BACK_ITEM, (["21.00"], {"D.TXT": b"-73221.32062356521  2 \r\n"}),
     (["20.00"], {"D.TXT": b"-73221.3206235652  2 \r\n"}), [LINE_LENGTH, SIXTEENTH]),
    ("the length of a line INPUT # read whole, with its blanks", READ_BACK_ITEM,
     (["22.00"], {"D.TXT": b"-73221.32062356521  2 \r\n"}), (["21.00"], {"D.TXT": b"-73221.3206235652  2 \r\n"}), None),
    ("the length of a line INPUT # reads only in part", READ_BACK_ITEM,
     (["21.00"], {"D.TXT": b"-73221.32062356521 ,2 \r\n"}), (["20.00"], {"D.TXT": b"-73221.3206235652 ,2 \r\n"}), None),
    ("a length apart where the lines are alike", READ_BACK_LINE, ([" 12  0"], {"D.TXT": b"-2.5E-10  1 \r\n"}),
     ([" 17  0"], {"D.TXT": b"-2.5E-10  1 \r\n"}), None),
    ("a length apart by the line's, the line's difference left open", READ_BACK_LINE, ([" 12  0"], {"D.TXT": b"-2.5E-10  1 \r\n"}),
     ([" 15  0"], {"D.TXT": b"-2.5E-10  1  1 \r\n"}), None),
    ("a double's last digit left in a record", RECORD_DOUBLE, ([], {"REC.DAT": b"Q;R      066666667 \r\n.."}), ([], {"REC.DAT": b"Q;R      066666666 \r\n.."}), [RECORD_TAIL]),
    ("VAL's whole double too long for a record here", VAL_RECORD, VAL_RECORD_THERE, VAL_RECORD_HERE, None),
    ("VAL's whole double, a record one byte too short", VAL_RECORD.replace(",11:", ",14:"), VAL_RECORD_THERE,
     VAL_RECORD_HERE, None),
    ("VAL's whole double too long, the family's record written over after",
     VAL_RECORD + '40 OPEN "R",#1,"REC.DAT",11:FIELD #1,11 AS F$:LSET F$="AB":PUT #1,1:CLOSE #1\r\n',
     (["AFTER"], {"REC.DAT": b"AB         "}), VAL_RECORD_HERE, None),
    ("VAL's whole double, a record long enough for it", VAL_RECORD.replace(",11:", ",15:"), VAL_RECORD_THERE,
     VAL_RECORD_HERE, None),
    ("a whole double too long where no VAL is printed", VAL_RECORD.replace("VAL(STR$(1E+10))", "1E+10"),
     VAL_RECORD_THERE, VAL_RECORD_HERE, None),
    ("VAL's double of a fraction too long for a record here", VAL_RECORD, (["AFTER"], {"REC.DAT": b" 1.5E-10 \r\n"}),
     VAL_RECORD_HERE, None),
    ("VAL's double of a fraction, a record long enough for it", VAL_RECORD.replace(",11:", ",16:").replace("1E+10", "1.5E-10"),
     (["AFTER"], {"REC.DAT": b" 1.5E-10 \r\n"}), VAL_RECORD_HERE, None),
    ("VAL's whole double too long here, the family's own FIELD overflow after",
     VAL_RECORD + "40 PRINT #1,1,2\r\n", (["AFTER", "FIELD overflow in 40"], VAL_RECORD_THERE[1]), VAL_RECORD_HERE,
     None),
    ("VAL's whole double, the family's FIELD overflow after and no record of it",
     VAL_RECORD + "40 PRINT #1,1,2\r\n", (["AFTER", "FIELD overflow in 40"], {"REC.DAT": b""}), VAL_RECORD_HERE, None),
    ("VAL's whole double, Kivo's stop in another line", VAL_RECORD, VAL_RECORD_THERE,
     (["FIELD overflow in 30"], {"REC.DAT": b""}), None),
    ("VAL's whole double, a row apart before the stop", VAL_RECORD, (["X", "AFTER"], VAL_RECORD_THERE[1]),
     (["Y", "FIELD overflow in 20"], {"REC.DAT": b""}), None),
    ("a double's two forms cut at a record's end", RECORD_FORMS_PROGRAM, ([], {"REC.DAT": b" 3.3333333830"}),
     ([], {"REC.DAT": b" .03333333383"}), [RECORD_FORMS]),
    # The family's sixteenth digit pushes its exponent past the record's end.
    ("a double's sixteenth digit cut at a record's end", RECORD_PRODUCT, record(b" 7.853981435566211D-0"),
     record(b" 7.85398143556621D-05"), [RECORD_SIXTEENTH_CUT]),
    ("a double cut at a record's end, a fifteenth digit apart", RECORD_PRODUCT, record(b" 7.853981435566211D-0"),
     record(b" 7.85398143556631D-05"), None),
    ("a double apart before other text in a record", RECORD_PRODUCT.replace("21", "23"),
     record(b" 7.853981435566211D-05X"), record(b" 7.85398143556621D-05YZ"), None),
    ("a double cut at a record's end, another exponent letter", RECORD_PRODUCT, record(b" 7.853981435566211E-0"),
     record(b" 7.85398143556621D-05"), None),
    ("a double cut at a record's end, a record of a text", RECORD_PRODUCT.replace("PRINT #1,", "LSET F$=STR$(") + ")",
     record(b" 7.853981435566211D-0"), record(b" 7.85398143556621D-05"), None),
    ("two forms cut at a record's end, a digit apart", RECORD_FORMS_PROGRAM, ([], {"REC.DAT": b" 3.3333333830"}),
     ([], {"REC.DAT": b" .03333333393"}), None),
    ("two forms cut where no record ends", RECORD_FORMS_PROGRAM.replace(",13:", ",20:"),
     ([], {"REC.DAT": b" 3.3333333830"}), ([], {"REC.DAT": b" .03333333383"}), None),
    ("two forms cut in a record no number is printed into", RECORD_FORMS_PROGRAM.replace("PRINT #1,.1*D#", "LSET F$=STR$(.1*D#)"),
     ([], {"REC.DAT": b" 3.3333333830"}), ([], {"REC.DAT": b" .03333333383"}), None),
    ("two cuts without an exponent, ten times apart", RECORD_FORMS_PROGRAM, ([], {"REC.DAT": b" .33333333830"}),
     ([], {"REC.DAT": b" .03333333383"}), None),
    ("two cuts in the same form", RECORD_FORMS_PROGRAM, ([], {"REC.DAT": b" 3.3333333830"}),
     ([], {"REC.DAT": b" 3.3333333831"}), None),
    ("two forms cut, a single's digits", RECORD_FORMS_PROGRAM.replace(",13:", ",9:"), ([], {"REC.DAT": b" 3.333333"}),
     ([], {"REC.DAT": b" .0333333"}), None),
    ("a double's last digits left past a shorter record", RECORD_CUT, record_cut(b"71 \r\n."), record_cut(b"72 \r\n."),
     [RECORD_CUT_TAIL]),
    ("a single's last digits left past a shorter record", RECORD_CUT.replace("1.23456789012345#", "1.234567"),
     record_cut(b"71 \r\n."), record_cut(b"72 \r\n."), [RECORD_CUT_TAIL]),
    ("last digits left past a shorter record that ends in a digit", RECORD_CUT.replace('LSET F$="2"', 'RSET F$="2"'),
     ([], {"REC.DAT": b" " * 15 + b"271 \r\n."}), ([], {"REC.DAT": b" " * 15 + b"272 \r\n."}), [RECORD_CUT_TAIL]),
    ("a last digit apart in a shorter record that ends in digits", RECORD_CUT.replace('LSET F$="2"', 'RSET F$="2"'),
     ([], {"REC.DAT": b" " * 15 + b"2 \r\n."}), ([], {"REC.DAT": b" " * 15 + b"3 \r\n."}), None),
    ("last digits apart at the file's start, where no record ends", RECORD_CUT,
     ([], {"REC.DAT": b"71 \r\n."}), ([], {"REC.DAT": b"72 \r\n."}), None),
    ("last digits two apart past a shorter record", RECORD_CUT, record_cut(b"71 \r\n."), record_cut(b"73 \r\n."), None),
    ("last digits past a record of another length", RECORD_CUT.replace("16", "15"), record_cut(b"71 \r\n."),
     record_cut(b"72 \r\n."), None),
    ("a text's last digits past a shorter record", RECORD_CUT.replace("1.23456789012345#/7", '".1763668414462071"'),
     record_cut(b"71 \r\n."), record_cut(b"72 \r\n."), None),
    ("last digits past a shorter record that a number is printed into", RECORD_CUT.replace('LSET F$="2"', "PRINT #1,2"),
     record_cut(b"71 \r\n."), record_cut(b"72 \r\n."), [RECORD_CUT_TAIL]),
    ("a last digit where a record a number is printed into may begin", RECORD_CUT.replace('LSET F$="2"', "PRINT #1,2"),
     record_cut(b"71 \r\n." + b"." * 10), record_cut(b"72 \r\n." + b"." * 10), None),
    ("last digits that end no line past a shorter record", RECORD_CUT, record_cut(b"71A\r\n."), record_cut(b"72A\r\n."),
     None),
    ("last digits past a shorter record, its padding apart too", RECORD_CUT, record_cut(b"71 \r\n."),
     record_cut(b"72 \r\n,"), None),
    ("a single's last digit left in a record", RECORD_DOUBLE.replace("D#", "C!"), ([], {"REC.DAT": b"Q;R      066666667 \r\n.."}), ([], {"REC.DAT": b"Q;R      066666666 \r\n.."}), None),
    ("a last digit two apart left in a record", RECORD_DOUBLE, ([], {"REC.DAT": b"Q;R      066666668 \r\n.."}), ([], {"REC.DAT": b"Q;R      066666666 \r\n.."}), None),
    ("a single's run of digits left in a record", RECORD_DOUBLE, ([], {"REC.DAT": b"Q;R      0666667 \r\n.."}), ([], {"REC.DAT": b"Q;R      0666666 \r\n.."}), None),
    ("a double's last digit in a file of lines", RECORD_DOUBLE.replace('"R"', '"O"'), ([], {"REC.DAT": b"Q;R      066666667 \r\n.."}), ([], {"REC.DAT": b"Q;R      066666666 \r\n.."}), None),
    ("a whole number kept in a single, read back whole", PLAIN, screen(" 314814592"), screen(" 314814585"), [WHOLE]),
    ("a whole number a single apart, read back whole", PLAIN, screen(" 314814624"), screen(" 314814585"), None),
    ("a whole number in a field without decimals kept in a single", PLAIN, screen(" 1073676000"),
     screen(" 1073676289"), [WHOLE]),
    ("a record's padding after a whole number kept in a single", RECORD_PRODUCT,
     ([], {"REC.DAT": b"-1.580246E+08 \r\n......"}), ([], {"REC.DAT": b"-158024576 \r\n........."}), [WHOLE]),
    ("a record's padding that leaves another length", RECORD_PRODUCT,
     ([], {"REC.DAT": b"-1.580246E+08 \r\n......"}), ([], {"REC.DAT": b"-158024576 \r\n........"}), None),
    ("a record's padding of another character", RECORD_PRODUCT,
     ([], {"REC.DAT": b"-1.580246E+08 \r\n......"}), ([], {"REC.DAT": b"-158024576 \r\n.....  .."}), None),
    ("a record's padding after another number", RECORD_PRODUCT,
     ([], {"REC.DAT": b"-1.580246E+08 \r\n......"}), ([], {"REC.DAT": b"-158124576 \r\n........."}), None),
    ("a whole number no single holds so", PLAIN, screen(" 1.28E+08"), screen(" 128000100"), None),
    ("a whole number kept in a single in a field", USING_WHOLE, screen("1,073,676,000.00"),
     screen("1,073,676,289.00"), [WHOLE]),
    ("a whole number in a field that no single holds so", USING_WHOLE, screen("1,073,677,000.00"),
     screen("1,073,676,289.00"), None),
    ("a whole number in a field with other decimals", USING_WHOLE, screen("1,073,676,000.00"),
     screen("1,073,676,289.5"), None),
    ("a whole number past 32 bits kept in a single", PLAIN, screen(" 3E+09"), screen(" 3000000000"), None),
    # A single's last bit kept in a double prints sixteen digits that differ further on.
    ("a single's last bit shown as a double", PLAIN, screen(" 3.141589879989624"), screen(" 3.141590118408203"),
     [SINGLE_BIT]),
    ("two bits of a single shown as a double", PLAIN, screen(" 3.141589641571045"), screen(" 3.141590118408203"),
     None),
    ("a double that is no single", PLAIN, screen(" 3.141589879989625"), screen(" 3.141590118408203"), None),
    ("a single's last bit shown as a double with the other sign", PLAIN, screen(" 3.141589879989624"),
     screen(" -3.141590118408203"), None),
    # A double's sixteenth digit, in whatever form each side prints it.
    ("a double's sixteenth digit in a file", PRINTS_TO_FILE, ([], {"OUT.TXT": b" 72  .00000000075 \r\n\x1a"}),
     ([], {"OUT.TXT": b" 72  7.500000000000001D-10 \r\n"}), [CONTROL_Z, SIXTEENTH]),
    ("a wider double that moves the next zone past the row", PLAIN, screen("X" * 60 + " .0000000046875  5"),
     (rows(WIDE), {}), [WIDER]),
    ("a wider double apart in its fifteenth digit", PLAIN, screen("X" * 60 + " .0000000046875  5"),
     (rows(WIDE.replace("000000001D", "000000011D")), {}), None),
    ("a wider double whose next item ends in another zone", PLAIN, screen("X" * 60 + " .0000000046875  5"),
     (rows(WIDE.replace(" 5", "5")), {}), None),
    ("a Control-Z python3-pcbasic ends a random file with", PRINTS_TO_FILE.replace('"O",#1,"OUT.TXT"', '"R",#1,"OUT.TXT"'),
     ([], {"OUT.TXT": b"AB\x1a"}), ([], {"OUT.TXT": b"AB"}), None),
    ("a Control-Z of a file the program does not open", PLAIN, ([], {"OUT.TXT": b"AB\x1a"}), ([], {"OUT.TXT": b"AB"}),
     None),
    ("a double's fifteenth digit", PLAIN, screen(" .00000000075"), screen(" 7.500000000000011D-10"), None),
    ("a double's sixteenth digit in a field padded with zeros", PRINTS_TO_FILE,
     ([], {"OUT.TXT": b"%99999999999987660000.00\r\n\x1a"}), ([], {"OUT.TXT": b"%99999999999987650000.00\r\n"}),
     [CONTROL_Z, SIXTEENTH]),
    ("a double's fifteenth digit in a field padded with zeros", PLAIN, screen("%99999999999987760000.00"),
     screen("%99999999999987650000.00"), None),
    ("a double in sixteen digits and in the fewest that read back", PRINTS_TO_FILE,
     ([], {"OUT.TXT": b"68.14159265358979\r\n\x1a"}), ([], {"OUT.TXT": b"68.1415926535898\r\n"}),
     [CONTROL_Z, SIXTEENTH]),
    ("a double in sixteen digits and a shorter one of another value", PLAIN, screen(" 68.14159265358979"),
     screen(" 68.1415926535897"), None),
    ("a single against a double of the same value", PLAIN, screen(" .0714285671710968"), screen(" .07142857"), None),
    ("a single's sixteenth digit", PLAIN, screen(" .75"), screen(" .7500002"), None),
    # A function of a double is a double: an exponent field shows it with D.
    ("a double function's exponent letter", SQR_DOUBLE, ([], {"OUT.TXT": b"%.6E+00\r\n\x1a"}),
     ([], {"OUT.TXT": b"%.6D+00\r\n"}), [CONTROL_Z, DOUBLE_FUNCTIONS]),
    ("a double function's single read back as a double", SQR_DOUBLE, screen(" .5773503184318543"),
     screen(" .5773502691896257"), [DOUBLE_FUNCTIONS]),
    ("a double read back that is no single", SQR_DOUBLE, screen(" .5773503184318544"), screen(" .5773502691896257"),
     None),
    ("an exponent letter where no function of a double is", PLAIN, screen("%.6E+00"), screen("%.6D+00"), None),
    ("another digit beside the exponent letter", SQR_DOUBLE, screen("%.6E+00"), screen("%.7D+00"), None),
    ("a double function's exponent letter where no exponent field is written", "10 PRINT SQR(ABS(D#))\r\n",
     screen(" 5.773503E-01"), screen(" 5.773503D-01"), None),
    # A single's last place, read back into a double, shows as the single each text reads as.
    ("a single's last place read back, then multiplied by a double", READ_TIMES_DOUBLE,
     screen("-.1428572", " 3.57142984867096D-11"), screen("-.1428571", " 3.571427613496781D-11"),
     [CARRIED_PLACE, LAST_PLACE]),
    ("a double further apart than the singles it is reckoned from", READ_TIMES_DOUBLE,
     screen("-.1428572", " 3.57142984867096D-11"), screen("-.1428571", " 3.571427613496791D-11"), None),
    ("doubles apart as singles are where no single shows its last place", READ_TIMES_DOUBLE,
     screen(" 3.57142984867096D-11"), screen(" 3.571427613496781D-11"), None),
    ("the whole part of a double past 33 bits", WIDE_FIX, screen("-1234567890122"), screen("-1234567890123"),
     [WIDE_WHOLE]),
    ("the whole part of a double past 33 bits two apart", WIDE_FIX, screen("-1234567890121"),
     screen("-1234567890123"), None),
    ("a whole number a unit apart that no constant of the program writes", WIDE_FIX, screen("-1234567890124"),
     screen("-1234567890125"), None),
    ("the whole part of a narrower double, a fraction between the last places", WIDE_FIX.replace("2.5E-05+-1234567890123#", "-2.5D-10+12345678#"),
     screen(" 12345677"), screen(" 12345678"), [WIDE_WHOLE]),
    ("the whole part of a narrower double, a fraction within IEEE's last place", WIDE_FIX.replace("2.5E-05+-1234567890123#", "-2.5D-08+12345678#"),
     screen(" 12345677"), screen(" 12345678"), None),
    ("the whole part of a narrower double, a fraction below the family's last place", WIDE_FIX.replace("2.5E-05+-1234567890123#", "-2.5D-11+12345678#"),
     screen(" 12345677"), screen(" 12345678"), None),
    ("the whole part of a wide double where no FIX or INT is called", WIDE_FIX.replace("FIX", "ABS"),
     screen("-1234567890122"), screen("-1234567890123"), None),
    ("a single's last place shown as a double", PLAIN, screen(" 1.414212942123413"), screen(" 1.414214015007019"),
     [SINGLE_PLACE]),
    ("a single's last place shown as a double without its last zeros", PLAIN, screen("-.071428582072258"),
     screen("-.0714285671710968"), [SINGLE_PLACE]),
    ("doubles of fourteen digits that are no singles", PLAIN, screen("-.071428582072257"),
     screen("-.0714285671710968"), None),
    ("two places of a single shown as a double", PLAIN, screen(" 1.414212942123413"), screen(" 1.414215029525757"),
     None),
    ("a single's last place shown as a double of the other sign", PLAIN, screen(" 1.414212942123413"),
     screen("-1.414214015007019"), None),
    ("a double that is no single beside a single's last place", PLAIN, screen(" 1.414212942123413"),
     screen(" 1.414214015007018"), None),
    # Doubles reckoned from singles a bit apart: a power of two, or neighbouring singles' ratio.
    ("a single's bit added to a double", PLAIN, screen(" 2.808256546656291"), screen(" 2.80825678507487"),
     [CARRIED]),
    ("a single's bit multiplied into a double", PLAIN, screen(" 17459423.49376631"), screen(" 17459424.96548581"),
     [CARRIED]),
    ("a single's bit multiplied into a double printed short", PLAIN, screen(" 102940.47559762"),
     screen(" 102940.4834098816"), [CARRIED]),
    ("whole doubles of nine digits a unit apart", PLAIN, screen(" 102940475"), screen(" 102940476"), None),
    ("doubles a whole unit apart", PLAIN, screen(" 1234567890123.456"), screen(" 1234567890124.456"), None),
    ("a single's bit far below a sum's last place", PLAIN, screen(" 1.414213562373095"), screen(" 1.414213562374005"),
     None),
    ("a single's bit above what a sum may lose", PLAIN, screen(" 1.234567890123456"), screen(" 1.234575519517987"),
     None),
    ("doubles apart by no single's bit", PLAIN, screen(" 2.808256546656291"), screen(" 2.808256746656291"), None),
    ("doubles further apart than a single's bits", PLAIN, screen(" 2.808256546656291"), screen(" 2.808257546656291"),
     None),
    ("a single's bit into doubles of either sign", PLAIN, screen(" 2.808256546656291"), screen("-2.80825678507487"),
     None),
    # A single constant read a bit off, added to a double that nearly cancels it.
    # 1#/3-12345678#+12345678#: the sum's last bits in 56 bits there, in 53 here.
    ("a double constant added and taken away", ADDED_AND_TAKEN_AWAY, screen(" .3333333334885538"),
     screen(" .333333333954215"), [ADDED_AND_TAKEN]),
    ("a constant added and taken away, further apart than its last bit", ADDED_AND_TAKEN_AWAY,
     screen(" .3333333334885538"), screen(" .333333336954215"), None),
    ("a double constant added twice", ADDED_AND_TAKEN_AWAY.replace("-12345678#", "+12345678#"),
     screen(" .3333333334885538"), screen(" .333333333954215"), None),
    ("a double constant taken away from another", ADDED_AND_TAKEN_AWAY.replace("+12345678#", "+12345677#"),
     screen(" .3333333334885538"), screen(" .333333333954215"), None),
    ("a constant added and taken away, a number a twentieth of it", ADDED_AND_TAKEN_AWAY,
     screen(" 617283.9174427689"), screen(" 617283.9174427675"), None),
    ("a constant taken away from a sum with a double constant", TAKEN_AWAY_AFTER_DOUBLE,
     screen(" 9.999904632568368D-02"), screen(" 9.999904632568324D-02"), [ADDED_AND_TAKEN]),
    ("a constant taken away from such a sum, further apart than its last bit", TAKEN_AWAY_AFTER_DOUBLE,
     screen(" 9.999904632568368D-02"), screen(" 9.999904632568124D-02"), None),
    ("a constant taken away from a sum without a double constant", TAKEN_AWAY_AFTER_DOUBLE.replace("0.1#", "0.1"),
     screen(" 9.999904632568368D-02"), screen(" 9.999904632568324D-02"), None),
    ("a single constant's bit in a double", PI_LESS_PI, screen("-2.773600165983936D-06"),
     screen("-2.535181586882373D-06"), [CONSTANT_BIT]),
    ("a single constant's bit in a wide double", PI_PLUS_WIDE, screen("12345681.14158988"),
     screen("12345681.14159012"), [CONSTANT_BIT]),
    ("a constant's bit times the whole factor of a double", PI_PLUS_WIDE.replace("D#+12345678#", "D#*7"),
     screen("21.99112915992737"), screen("21.99113082885742"), [CONSTANT_BIT]),
    ("a constant's bit times a factor the program does not write", PI_PLUS_WIDE.replace("D#+12345678#", "D#*6"),
     screen("21.99112915992737"), screen("21.99113082885742"), None),
    ("a wide double apart by more than its rounding", PI_PLUS_WIDE, screen("12345681.14158988"),
     screen("12345681.14159008"), None),
    ("two of a constant's bits in a double", PI_LESS_PI, screen("-2.773600165983936D-06"),
     screen("-2.296763007780810D-06"), None),
    ("a constant's bit where the program writes no such constant", PLAIN, screen("-2.773600165983936D-06"),
     screen("-2.535181586882373D-06"), None),
    ("a constant's bit where the constant stands in a text", PI_LESS_PI.replace("3.14159-", '"3.14159"+STR$('),
     screen("-2.773600165983936D-06"), screen("-2.535181586882373D-06"), None),
    # An operation reckons in its own operands' types on both sides: a single reckoned as a
    # double after a double (1E+10/3 after D#+C!, 1000/7 after 0.1#) is open.
    # READ D# of DATA 3.14159 reads its nearest single; the second run's DATA gives it there.
    ("a single constant after a double read from DATA", READ_DATA_DOUBLE, screen(" 2.841590106487274"),
     screen(" 2.841590118408203"), [KEPT_SINGLE]),
    ("a single constant after a double read from DATA, the double's own digits", READ_DATA_DOUBLE,
     screen(" 2.841589988079071"), screen(" 2.841590118408203"), None),
    ("a quotient of single constants after a double", SINGLE_STEP_AFTER, screen(" 3333333248.833333"),
     screen(" 3333333334.166667"), None),
    ("a quotient of single constants after a double, a digit off", SINGLE_STEP_AFTER, screen(" 3333333248.833343"),
     screen(" 3333333334.166667"), None),
    ("a quotient of single constants that no double comes before", SINGLE_STEP_AFTER.replace("D#+C!+", "C!+"),
     screen(" 3333333248.833333"), screen(" 3333333334.166667"), None),
    ("a double off by what no quotient of the program gives", SINGLE_STEP_AFTER.replace("1E+10/3", "1E+10/4"),
     screen(" 3333333248.833333"), screen(" 3333333334.166667"), None),
    ("a quotient after a double", DOUBLE_FIRST, screen(" 142.9571472167969"), screen(" 142.9571428571429"),
     None),
    ("a quotient after a double, kept in no single", DOUBLE_FIRST, screen(" 142.9571472167979"),
     screen(" 142.9571428571429"), None),
    ("a quotient after a double the program does not write", PLAIN, screen(" 142.9571472167969"),
     screen(" 142.9571428571429"), None),
    ("a quotient after a double written in a text", '10 PRINT "0.1#"+STR$(1000/7)\r\n', screen(" 142.9571472167969"),
     screen(" 142.9571428571429"), None),
    ("a sum after 1#/3 that Kivo prints short", DOUBLE_FIRST.replace("0.1#+1000/7", "1#/3+-0.25/3"),
     screen(" .2499999975164731"), screen(" .25"), None),
    ("a short sum after 1#/3 kept in no single", DOUBLE_FIRST.replace("0.1#+1000/7", "1#/3+-0.25/3"),
     screen(" .2499999975164735"), screen(" .25"), None),
    ("a difference after 1#/3", DOUBLE_FIRST.replace("0.1#+", "1#/3-"), screen("-142.5238138834635"),
     screen("-142.5238095238095"), None),
    ("a quotient after D# halved", HALF_THIRD, screen("-4.96705373012607D-09"), screen("-4.967053740534411D-09"),
     [KEPT_SINGLE]),
    ("a quotient after D# halved, reckoned in double", HALF_THIRD, screen("-4.96705373012607D-09"), screen(" 0"), None),
    ("a double's function joined to a double", SQR_JOINED, screen(" 7127780.388697386"), screen(" 7127780.51662844"),
     [KEPT_SINGLE]),
    ("a single's function joined to a double", SQR_JOINED.replace("SQR(ABS(D#))", "SQR(ABS(C!))"),
     screen(" 7127780.388697386"), screen(" 7127780.51662844"), None),
    # .1 there, where VAL's single is the single .1; less than the single .1 here.
    # A wider double leaves no room in its row for the text after it: the text begins the next.
    ("a text a wider double pushed to the next row", TEXT_PUSHED, screen(" .00000000075 " + "X" * 47 + "HELLO WORLD"),
     screen(" 7.500000000000001D-10 " + "X" * 47, "HELLO WORLD"), [SIXTEENTH]),
    ("a text on the next row that fitted in the row", TEXT_PUSHED.replace("47", "44"),
     screen(" .00000000075 " + "X" * 44 + "HELLO WORLD"), screen(" 7.500000000000001D-10 " + "X" * 44, "HELLO WORLD"),
     None),
    # After a comma the text begins at the next zone, whose blanks Kivo's row leaves out.
    ("a text a wider double pushed to the next row from a comma's zone", PLAIN,
     screen(" 0" + " " * 12 + ZONE_TEXT_THERE), screen(" 0", ZONE_TEXT_HERE), [SIXTEENTH]),
    ("the same from a column that is no zone's", PLAIN, screen(" 0" + " " * 11 + ZONE_TEXT_THERE),
     screen(" 0", ZONE_TEXT_HERE), None),
    ("the same with a file error's number after it", FILE_ERRORS, screen(" 0" + " " * 12 + ZONE_TEXT_THERE, "ERR 62  90"),
     screen(" 0", ZONE_TEXT_HERE, "ERR 55  90"), [SIXTEENTH, ERROR_NUMBERS]),
    ("the same where the text would have fitted", FILE_ERRORS, screen(" 0" + " " * 12 + ZONE_TEXT_THERE, "ERR 62  90"),
     screen(" 0", ZONE_TEXT_THERE, "ERR 55  90"), None),
    ("VAL's double deciding an IF", VAL_IF_PROGRAM, screen(" 1", " 2"), screen(" 2"), [VAL_IF]),
    ("VAL's double deciding an IF where the files differ", VAL_IF_PROGRAM, ([" 1", " 2"], {"A.TXT": b"1\r\n"}),
     ([" 2"], {"A.TXT": b"2\r\n"}), None),
    ("an IF that VAL's double decides alike", VAL_IF_PROGRAM.replace("0.1#", "0.5#").replace("(.1)", "(.5)"),
     screen(" 1", " 2"), screen(" 2"), None),
    ("an IF that compares VAL with a double", VAL_IF_PROGRAM.replace("(.1)", "(.1#)"), screen(" 1", " 2"),
     screen(" 2"), None),
    ("an IF that compares VAL of a text", '10 IF VAL("0.1")>=(.1) THEN PRINT 1\r\n20 PRINT 2\r\n', screen(" 1", " 2"),
     screen(" 2"), [VAL_IF]),
    ("VAL's double joined to a double", '10 PRINT -2.5D-10+9.999999*VAL("1 2 3")\r\n', screen(" 1229.999877929438"),
     screen(" 1229.999882697809"), [KEPT_SINGLE]),
    ("a whole number's product joined to a double", '10 PRINT -2.5D-10+9.999999*123\r\n', screen(" 1229.999877929438"),
     screen(" 1229.999882697809"), None),
    ("a double's function joined to another double", SQR_JOINED, screen(" 7127781.388697386"),
     screen(" 7127780.51662844"), None),
    ("a sign's place after D# halved, another number", HALF_THIRD, screen("-4.96705373012607D-09"), screen(" 1"), None),
    ("a quotient after D# halved, D# read too", HALF_THIRD + '30 INPUT #2,D#\r\n', screen("-4.96705373012607D-09"),
     screen(" 0"), None),
    ("a quotient after a double constant divided", DOUBLE_FIRST.replace("0.1#+1000/7", "3.14159265358979#/7-10/3"),
     screen("-2.884534303347647"), screen("-2.884534382820506"), None),
    ("a quotient after a double constant, another divisor", DOUBLE_FIRST.replace("0.1#+1000/7", "3.14159265358979#/6-10/3"),
     screen("-2.884534303347647"), screen("-2.884534382820506"), None),
    ("a quotient after a double times a negated single constant",
     DOUBLE_FIRST.replace("0.1#+1000/7", "12345678#*-1E-03-1.5/10"), screen("-12345.8285863942"),
     screen("-12345.82858638824"), None),
    ("a quotient after a double times another single constant",
     DOUBLE_FIRST.replace("0.1#+1000/7", "12345678#*-1E-02-1.5/10"), screen("-12345.8285863942"),
     screen("-12345.82858638824"), None),
    ("a product after a double READ from DATA", READ_DOUBLE, screen(" 1234566.00000006"),
     screen(" 1234566.000000081"), [KEPT_SINGLE]),
    ("a product after a double whose DATA only a single READs", READ_DOUBLE.replace("READ D#", "READ A"),
     screen(" 1234566.00000006"), screen(" 1234566.000000081"), None),
    # python3-pcbasic's zero: no digit in a single's exponent field, a minus after negation.
    ("zero in exponent fields", USING_ZERO, screen(" E+00  E+00 +E+00"), screen("0E+00 0E+00+0E+00"),
     [ZERO_FIELD]),
    ("a zero's digit where no exponent field is written", PLAIN, screen(" E+00"), screen("0E+00"), None),
    ("a double's zero in an exponent field", USING_ZERO, screen(" E+00"), screen("0D+00"), None),
    ("VAL's zero in an exponent field", VAL_SQR, screen(" E+00"), screen("0D+00"), [ZERO_FIELD]),
    ("zero in an exponent field beside a rounded-up exponent", USING_ZERO, screen("%.1E+01 E+00"),
     screen("%.1E+020E+00"), [ZERO_FIELD, SEVERAL]),
    ("zero in an exponent field read back", USING_ZERO, (["E+00"], {"ECHO.TXT": b'"E+00"\r\n'}),
     (["0E+00"], {"ECHO.TXT": b'"0E+00"\r\n'}), [ZERO_FIELD]),
    ("another digit in an exponent field read back", USING_ZERO, screen("E+00"), screen("1E+00"), None),
    ("VAL's zero that both print with its digit", VAL_SQR, screen("0D+00 X=-0.0"), screen("0D+00 X= 0.0"),
     [SIGNED_ZERO]),
    ("another digit in an exponent field", USING_ZERO, screen(" E+00"), screen("1E+00"), None),
    ("a zero python3-pcbasic signs in a field that shows signs", USING_PLUS, screen("-0.00E+00"), screen("+0.00E+00"),
     [SIGNED_ZERO]),
    ("a zero signed with a plus where no field shows signs", USING_ZERO, screen("-0.00E+00"), screen("+0.00E+00"),
     None),
    ("a signed zero in a field", USING_ZERO, screen("X=-0.0 -0"), screen("X= 0.0  0"), [SIGNED_ZERO]),
    ("a signed zero in an exponent field", USING_ZERO, screen("-0.00E+00"), screen(" 0.00E+00"), [SIGNED_ZERO]),
    ("a signed zero too wide for its field", USING_ZERO, screen("%-0D+00"), screen("0D+00"), [SIGNED_ZERO]),
    ("a number too wide for its field that is no zero", USING_ZERO, screen("%-1D+00"), screen("1D+00"), None),
    ("a signed number that is no zero", USING_ZERO, screen("X=-0.1"), screen("X= 0.1"), None),
    ("a signed zero in an asterisk field", USING_STARS, (["**-0"], {"OUT.TXT": b"**-0\r\n"}),
     (["***0"], {"OUT.TXT": b"***0\r\n"}), [SIGNED_ZERO]),
    ("a signed zero touching an exponent, VAL's letter after", USING_VAL_ZERO, screen(" 7.50E+01-0.00E+00 0.00E+00"),
     screen(" 7.50E+01 0.00E+00 0.00D+00"), [SIGNED_ZERO, VAL_DOUBLE]),
    ("a signed zero touching an exponent, another number after", USING_VAL_ZERO, screen(" 7.50E+01-0.00E+00 0.00E+00"),
     screen(" 7.50E+01 0.00E+00 1.00D+00"), None),
    ("a signed number touching an exponent", USING_VAL_ZERO, screen(" 7.50E+01-1.00E+00 0.00E+00"),
     screen(" 7.50E+01 1.00E+00 0.00D+00"), None),
    ("a zero's trailing minus beside a last place", TRAILING_MINUS, screen(" 0.00- 1.00  1.414213"),
     screen(" 0.00  1.00  1.414214"), [SIGNED_ZERO, SEVERAL]),
    ("a zero's trailing minus that ends a line read back", TRAILING_MINUS, ([" 0.00-"], {"OUT.TXT": b" 0.00-\r\n"}),
     ([" 0.00"], {"OUT.TXT": b" 0.00 \r\n"}), [SIGNED_ZERO]),
    ("a zero's trailing minus read back and written in quotes", TRAILING_MINUS,
     ([" 0.00-"], {"ECHO.TXT": b'"0.00-"\r\n'}), ([" 0.00"], {"ECHO.TXT": b'"0.00"\r\n'}), [SIGNED_ZERO]),
    ("a number's trailing minus read back and written in quotes", TRAILING_MINUS,
     ([" 0.00-"], {"ECHO.TXT": b'"1.00-"\r\n'}), ([" 0.00"], {"ECHO.TXT": b'"1.00"\r\n'}), None),
    ("a zero's trailing minus before a quote and more", TRAILING_MINUS,
     ([" 0.00-"], {"ECHO.TXT": b'"0.00-",1\r\n'}), ([" 0.00"], {"ECHO.TXT": b'"0.00",1\r\n'}), None),
    ("a number's trailing minus that ends a line read back", TRAILING_MINUS, screen(" 1.00-"), screen(" 1.00"), None),
    ("a number's trailing minus", TRAILING_MINUS, screen(" 1.00- 1.00  1.414213"), screen(" 1.00  1.00  1.414214"),
     None),
    ("a zero's trailing minus where no field has one", TRAILING_MINUS.replace("##.##-", "##.##"),
     screen(" 0.00- 1.00  1.414213"), screen(" 0.00  1.00  1.414214"), None),
    ("a signed zero in a field without a digit", '10 PRINT USING "#^^^^";-C!\r\n', screen("-E+00"), screen(" E+00"),
     [SIGNED_ZERO]),
    ("a signed zero without a digit where every field has one", '10 PRINT USING "##^^^^";-C!\r\n', screen("-E+00"),
     screen(" E+00"), None),
    ("a signed number in an asterisk field", USING_STARS, screen("**-1"), screen("***1"), None),
    ("a signed zero with an asterisk where no asterisk field is", USING_ZERO, screen("**-0"), screen("***0"), None),
    ("a zero signed in its place", USING_ZERO, (["-.0"], {"OUT.TXT": b"-.00\r\n"}), (["0.0"], {"OUT.TXT": b"0.00\r\n"}),
     [ZERO_IN_PLACE]),
    ("a number signed in the zero's place", USING_ZERO, screen("-.1"), screen("0.1"), None),
    ("a zero signed in its place, the next field's digits touching it", '10 PRINT USING "#.#";-A;2\r\n',
     screen("-.02.0"), screen("0.02.0"), [ZERO_IN_PLACE]),
    ("a number signed in the zero's place, the next field's digits touching it", '10 PRINT USING "#.#";-A;2\r\n',
     screen("-.12.0"), screen("0.12.0"), None),
    ("a zero signed before the next field's digits", '10 PRINT USING "###.##";0;-A;123.456\r\n',
     screen("  0.00 -0.00123.46"), screen("  0.00  0.00123.46"), [SIGNED_ZERO]),
    ("a number of more decimals signed before other digits", '10 PRINT USING "#.###";-A/1000\r\n',
     screen(" -0.001"), screen("  0.001"), None),
    ("a zero signed in its place after another field", USING_ZERO, screen("4.0-.0"), screen("4.00.0"), [ZERO_IN_PLACE]),
    ("a zero signed in its place between two fields' digits", '10 PRINT USING "#.#";C!;-A;.7\r\n',
     screen("0.5-.00.7"), screen("0.50.00.7"), [ZERO_IN_PLACE]),
    ("a number signed in its place between two fields' digits", '10 PRINT USING "#.#";C!;-A;.7\r\n',
     screen("0.5-.10.7"), screen("0.50.10.7"), None),
    ("a zero between two fields where a field has a trailing minus", TRAILING_MINUS + '20 PRINT USING "#.#";.7\r\n',
     screen("0.5-.00.7"), screen("0.50.00.7"), None),
    ("a zero after another field where a field has a trailing minus", TRAILING_MINUS, screen("4.0-.0"),
     screen("4.00.0"), None),
    ("a zero signed in its place, another count of decimals", USING_ZERO, screen("-.00"), screen("0.0"), None),
    ("a zero signed in its place where no field is written", PLAIN, screen("-.0"), screen("0.0"), None),
    ("a signed zero where no field is written", PLAIN, screen("X=-0.0"), screen("X= 0.0"), None),
    ("a signed zero that the next item's digits touch", ZERO_TOUCHED, screen(" +16  -01.414213"),
     screen(" +16  +01.414214"), [SIGNED_ZERO, SEVERAL]),
    ("a signed zero touched, a field one wider", ZERO_TOUCHED.replace('"+###"', '"+####"'),
     screen(" +16  -01.414213"), screen(" +16  +01.414214"), None),
    ("a signed zero touched, the statement not ending with ';'", ZERO_TOUCHED.replace("-A;:", "-A:"),
     screen(" +16  -01.414213"), screen(" +16  +01.414214"), None),
    ("a signed zero of a grouped field that a text's digits touch", '10 A=0:PRINT USING "#,###";16;-A;:PRINT OCT$(-3)\r\n',
     screen("   16   -0177775"), screen("   16    0177775"), [SIGNED_ZERO]),
    ("a signed zero of a grouped field touched, a field one narrower", '10 A=0:PRINT USING "#,##";16;-A;:PRINT OCT$(-3)\r\n',
     screen("   16   -0177775"), screen("   16    0177775"), None),
    # ASC of a signed zero's text read back: the code of its minus there, of the "+" here.
    ("the code of a signed zero's text read back", PLUS_ZERO_CODE, (['45,"-0.00D+00"'], {"OUT.TXT": b"-0.00D+00\r\n"}),
     (['43,"+0.00D+00"'], {"OUT.TXT": b"+0.00D+00\r\n"}), [SIGNED_ZERO]),
    ("the code of a signed zero's text read back, another code here", PLUS_ZERO_CODE,
     (['45,"-0.00D+00"'], {"OUT.TXT": b"-0.00D+00\r\n"}), (['44,"+0.00D+00"'], {"OUT.TXT": b"+0.00D+00\r\n"}), None),
    ("the code of a signed zero's text read back where ASC is not called", PLUS_ZERO_CODE.replace("ASC(", "LEN("),
     (['45,"-0.00D+00"'], {"OUT.TXT": b"-0.00D+00\r\n"}), (['43,"+0.00D+00"'], {"OUT.TXT": b"+0.00D+00\r\n"}), None),
    ("the code of a text read back whose minus is not its first", PLUS_ZERO_CODE,
     (['45,"A-0.00D+00"'], {"OUT.TXT": b"A-0.00D+00\r\n"}), (['43,"A+0.00D+00"'], {"OUT.TXT": b"A+0.00D+00\r\n"}), None),
    ("a minus before digits touched, that are not a zero's", ZERO_TOUCHED, screen(" +16  -11.414213"),
     screen(" +16  +11.414214"), None),
    ("a zero signed by Kivo", USING_ZERO, screen("X= 0.0"), screen("X=-0.0"), None),
    ("a single's last place carried and read back as a double", PLAIN, screen(" 6.249999962015806D-10"),
     screen(" 6.249998851792782D-10"), [SINGLE_PLACE]),
    ("digits cut from a double a single's bit was carried into", PLAIN,
     screen(" .4714044729868571", "14044729868571"), screen(" .4714045127232869", "14045127232869"),
     [CUT, CARRIED]),
    ("a single's text with a digit after it", STR_OCT, screen("-.3333334", " .33333341"),
     screen("-.3333333", " .33333331"), [JOINED, LAST_PLACE]),
    ("a single's text with another digit after it on each side", STR_OCT, screen("-.3333334", " .33333341"),
     screen("-.3333333", " .33333332"), None),
    ("a single's text right after a digit", PLAIN, screen("411522.4", " 2411522.4"), screen("411522.3", " 2411522.3"),
     [JOINED, LAST_PLACE]),
    ("a single's text right after another digit on each side", PLAIN, screen("411522.4", " 2411522.4"),
     screen("411522.3", " 3411522.3"), None),
    ("digits after a single's text where the single is shown nowhere", STR_OCT.replace("OCT$(1)", "OCT$(N%)"),
     screen(" .33333341"), screen(" .33333331"), None),
    # OCT$ of a constant right after STR$ tells where the single's text ends.
    ("a single's text shown only joined to OCT$ of a constant", STR_OCT, screen(" .33333341"),
     screen(" .33333331"), [JOINED]),
    ("a single's text joined to OCT$ of a constant, apart by more", STR_OCT, screen(" .33333351"),
     screen(" .33333331"), None),
    ("a single's text begun by OCT$ of a constant", OCT_THEN_SINGLE, screen("12333333.4"), screen("12333333.3"),
     [JOINED]),
    ("a number beginning with OCT$'s digit that is no run", '10 PRINT OCT$(1);FIX(1E+10)+VAL("")\r\n',
     screen(" 2  1E+10"), screen(" 2  10000000000"), [VAL_DOUBLE]),
    ("a single's text begun by OCT$ of another value", OCT_THEN_SINGLE.replace("OCT$(10)", "OCT$(N%)"),
     screen("12333333.4"), screen("12333333.3"), None),
    ("a single's text begun by other digits than OCT$ of the constant", OCT_THEN_SINGLE, screen("13333333.4"),
     screen("13333333.3"), None),
    ("a single's digits right after a text's number, in a file", TEXT_THEN_SINGLE, ([], {"D.TXT": b" .5411522.4\r\n"}),
     ([], {"D.TXT": b" .5411522.3\r\n"}), [AFTER_TEXT]),
    ("the same on the screen", '10 C!=.5:PRINT STR$(C!);:WRITE 1234567/3\r\n', screen(" .5411522.4"),
     screen(" .5411522.3"), [AFTER_TEXT]),
    ("the same after a negative number's text", TEXT_THEN_SINGLE.replace("C!=.5", "C!=-.5"),
     ([], {"D.TXT": b"-.5411522.4\r\n"}), ([], {"D.TXT": b"-.5411522.3\r\n"}), [AFTER_TEXT]),
    ("the same after another text's number", TEXT_THEN_SINGLE, ([], {"D.TXT": b" .6411522.4\r\n"}),
     ([], {"D.TXT": b" .5411522.3\r\n"}), None),
    ("the same where the single went to the screen", '10 C!=.5:PRINT #1,STR$(C!);:WRITE 1234567/3\r\n',
     screen(" .5411522.4"), screen(" .5411522.3"), None),
    ("the same where the text went to the screen", '10 C!=.5:PRINT STR$(C!);:WRITE #1,1234567/3\r\n',
     screen(" .5411522.4"), screen(" .5411522.3"), None),
    ("the same in another file", TEXT_THEN_SINGLE.replace("WRITE #1", "WRITE #2"), ([], {"D.TXT": b" .5411522.4\r\n"}),
     ([], {"D.TXT": b" .5411522.3\r\n"}), None),
    ("the same after a number", TEXT_THEN_SINGLE.replace("STR$(C!)", "C!"), ([], {"D.TXT": b" .5411522.4\r\n"}),
     ([], {"D.TXT": b" .5411522.3\r\n"}), None),
    ("the same after a comma", TEXT_THEN_SINGLE.replace("STR$(C!);", "STR$(C!),"), ([], {"D.TXT": b" .5411522.4\r\n"}),
     ([], {"D.TXT": b" .5411522.3\r\n"}), None),
    ("the same two places apart", TEXT_THEN_SINGLE, ([], {"D.TXT": b" .5411522.5\r\n"}),
     ([], {"D.TXT": b" .5411522.3\r\n"}), None),
    ("the same where no point follows the text's number", TEXT_THEN_SINGLE, ([], {"D.TXT": b" .51234567890123456\r\n"}),
     ([], {"D.TXT": b" .51234567890123457\r\n"}), None),
    ("the same where a letter's digit comes first", TEXT_THEN_SINGLE, ([], {"D.TXT": b"X5411522.4\r\n"}),
     ([], {"D.TXT": b"X5411522.3\r\n"}), None),
    ("STR$ of VAL's double with OCT$'s digits after it", VAL_THEN_OCT, screen("  -2.5E-100"),
     screen("  -.000000000250"), [VAL_JOINED]),
    ("the same with two digits after it", VAL_THEN_OCT.replace("OCT$(0)", "OCT$(8)"), screen("  -2.5E-1010"),
     screen("  -.0000000002510"), [VAL_JOINED]),
    ("the same beside another number", VAL_THEN_OCT.replace("PRINT", "PRINT 7;"), screen(" 7   -2.5E-100"),
     screen(" 7   -.000000000250"), [VAL_JOINED]),
    ("the same of STR$ without VAL", VAL_THEN_OCT.replace("VAL(STR$(-2.5D-10))", "-2.5D-10"), screen("  -2.5E-100"),
     screen("  -.000000000250"), None),
    ("the same after a comma", VAL_THEN_OCT.replace(";OCT$", ",OCT$"), screen("  -2.5E-100"),
     screen("  -.000000000250"), None),
    ("the same with another value here", VAL_THEN_OCT, screen("  -2.5E-100"), screen("  -.000000000350"), None),
    ("the same with other digits after it here", VAL_THEN_OCT, screen("  -2.5E-100"), screen("  -.000000000251"),
     None),
    ("the same beside a number that differs", VAL_THEN_OCT.replace("PRINT", "PRINT 7;"), screen(" 7   -2.5E-100"),
     screen(" 8   -.000000000250"), None),
    # A PRINT that ended in ';' leaves the next PRINT's OCT$ right after its field.
    ("a field's single joined to OCT$ first in the next PRINT", USING_THEN_OCT, screen("%333333.402  10"),
     screen("%333333.302  10"), [JOINED]),
    ("the same PRINTs on one line", USING_THEN_OCT.replace("\r\n20 ", ":"), screen("%333333.402  10"),
     screen("%333333.302  10"), [JOINED]),
    ("OCT$ first in a PRINT after one to a file", USING_THEN_OCT.replace("PRINT USING", "PRINT #1,USING"),
     screen("%333333.402  10"), screen("%333333.302  10"), None),
    ("OCT$ first in a PRINT after one that ended in a comma", USING_THEN_OCT.replace("3;", "3,"),
     screen("%333333.402  10"), screen("%333333.302  10"), None),
    ("a single's text joined to other digits than OCT$ of the constant", STR_OCT, screen(" .33333347"),
     screen(" .33333337"), None),
    ("a single's text joined to a cut of OCT$ of a constant", STR_OCT.replace("OCT$(1)", "MID$(OCT$(255),3)"),
     screen(" .33333347"), screen(" .33333337"), [JOINED]),
    ("a single's text joined to a cut of OCT$ that gives other digits", STR_OCT.replace("OCT$(1)", "MID$(OCT$(255),2)"),
     screen(" .33333347"), screen(" .33333337"), None),
    ("a single's text joined to a cut of OCT$ where it starts", STR_OCT.replace("OCT$(1)", "MID$(OCT$(255),N%+1)"),
     screen(" .33333347"), screen(" .33333337"), None),
    ("a single's text joined to an uncut OCT$ where a cut's digit stands",
     STR_OCT.replace("OCT$(1)", "OCT$(255)"), screen(" .33333347"), screen(" .33333337"), None),
    ("a single's end with its exponent joined to digits", PLAIN, screen("1.000124E+10", " 10 -2.51.000124E+10"),
     screen("1.000123E+10", " 10 -2.51.000123E+10"), [CUT, LAST_PLACE]),
    ("a single's end with another exponent joined to digits", PLAIN, screen("1.000124E+10", " 10 -2.51.000124E+10"),
     screen("1.000123E+10", " 10 -2.51.000123E+11"), None),
    # A field of one character takes the first of each cut (RIGHT$(S$,6) begins "4").
    ("a single's last digit taken by a field of one character", ONE_CHARACTER_CUTS,
     screen("-3  333333.4  100", "A-34-"), screen("-3  333333.3  100", "A-33-"), [CUT, LAST_PLACE]),
    ("a single's last digit taken by a field of one character, the text echoed", ONE_CHARACTER_CUTS + ECHOED,
     (["-3  333333.4  100", "A-34-"], {"E.TXT": b'"-3  333333.4  100"\r\n\x1a'}),
     (["-3  333333.3  100", "A-33-"], {"E.TXT": b'"-3  333333.3  100"\r\n'}), [CONTROL_Z, CUT, LAST_PLACE]),
    ("a field of one character, another digit", ONE_CHARACTER_CUTS,
     screen("-3  333333.4  100", "A-35-"), screen("-3  333333.3  100", "A-33-"), None),
    ("a field of one character, the digits apart the other way", ONE_CHARACTER_CUTS,
     screen("-3  333333.4  100", "A-43-"), screen("-3  333333.3  100", "A-34-"), None),
    ("fields of one character of texts not cut", ONE_CHARACTER_CUTS.replace("MID$(S$,2);RIGHT$(S$,6)", "S$;T$"),
     screen("-3  333333.4  100", "A-34-"), screen("-3  333333.3  100", "A-33-"), None),
    ("a field of the whole text cut", ONE_CHARACTER_CUTS.replace('"!-!"', '"&-&"'),
     screen("-3  333333.4  100", "A-34-"), screen("-3  333333.3  100", "A-33-"), None),
    ("digits cut from a single a place further", PLAIN, screen(" 1.414213", "213"), screen(" 1.414214", "215"), None),
    ("a double's end cut from its text", PLAIN, screen(" 4.555806072550361", ".555806072550361"),
     screen(" 4.55580619175965", ".55580619175965"), [CARRIED]),
    ("a double's end cut from another place of each", PLAIN, screen(" 4.555806072550361", ".555806072550361"),
     screen(" 4.55580619175965", "55580619175965"), None),
    ("an exponent field of one digit rounded up", USING_ZERO, screen("%.1E+01"), screen("%.1E+02"), [ROUNDED_UP]),
    ("VAL's double in an exponent field rounded up", '10 PRINT USING "##.##^^^^";VAL(STR$(9.999999))\r\n',
     screen(" 1.00E+00"), screen(" 1.00D+01"), [ROUNDED_UP]),
    ("a double's letter in a field rounded up where no VAL is", '10 PRINT USING "##.##^^^^";9.999999\r\n',
     screen(" 1.00E+00"), screen(" 1.00D+01"), None),
    ("an exponent field rounded up with a field after it", USING_ZERO, screen("%.1E+01500.00"),
     screen("%.1E+02500.00"), [ROUNDED_UP]),
    ("an exponent field rounded up, read back as a number", USING_NUMBER_BACK,
     ([" 1.00E+00", " 1"], {"OUT.TXT": b" 1.00E+00\r\n"}), ([" 1.00E+01", " 10"], {"OUT.TXT": b" 1.00E+01\r\n"}),
     [ROUNDED_UP]),
    ("a number read back that is not the field's", USING_NUMBER_BACK,
     ([" 1.00E+00", " 2"], {"OUT.TXT": b" 1.00E+00\r\n"}), ([" 1.00E+01", " 10"], {"OUT.TXT": b" 1.00E+01\r\n"}),
     None),
    ("a number ten times another where no field rounded up", USING_NUMBER_BACK, screen(" 1"), screen(" 10"), None),
    ("a constant a field rounded up, read back from a file written over", ROUNDED_BACK, screen(" .1"), screen(" 1"),
     [ROUNDED_UP]),
    ("the same, ten times there", ROUNDED_BACK, screen(" 1"), screen(" .1"), None),
    ("the same of a negative constant", ROUNDED_BACK.replace(";9.9", ";-9.9"), screen("-.1"), screen("-1"), [ROUNDED_UP]),
    ("the same of a product", ROUNDED_BACK.replace("/10", "*.1"), screen(" .1"), screen(" 1"), [ROUNDED_UP]),
    ("the same in a field whose first place holds the sign", ROUNDED_BACK.replace('"+#.##^^^^"', '"#.######^^^^"'),
     screen(" .1"), screen(" 1"), [ROUNDED_UP]),
    ("the same of a constant its field keeps below the power", ROUNDED_BACK.replace("9.999999/", "9.99/"),
     screen(" .1"), screen(" 1"), None),
    ("the same of a power of ten no field rounded", ROUNDED_BACK.replace("9.999999/", "1/"), screen(" .01"), screen(" .1"),
     None),
    ("the same in a field of more places", ROUNDED_BACK.replace('"+#.##^^^^"', '"+#.######^^^^"'),
     screen(" .1"), screen(" 1"), None),
    ("the same of a constant over zero", ROUNDED_BACK.replace("/10", "/0"), screen(" .1"), screen(" 1"), None),
    ("the same printed on the screen", ROUNDED_BACK.replace("PRINT #1,USING", "PRINT USING"),
     screen(" .1"), screen(" 1"), None),
    ("the same where nothing is read back", ROUNDED_BACK.replace('OPEN "I",#2,"D.TXT":INPUT #2,A:', "A=1:"),
     screen(" .1"), screen(" 1"), None),
    ("a double rounded up to a power the program writes", '10 PRINT 1D+20-32767/7\r\n', screen(" 1D+19"),
     screen(" 1D+20"), [POWER]),
    ("a double rounded up to a power the program does not write", '10 PRINT 1D+21-32767/7\r\n', screen(" 1D+19"),
     screen(" 1D+20"), None),
    ("a power of ten two below", '10 PRINT 1D+20-32767/7\r\n', screen(" 1D+18"), screen(" 1D+20"), None),
    ("a double rounded up to a power the program reckons", '10 PRINT 1D+20*0.1#-255\r\n', screen(" 1D+18"),
     screen(" 1D+19"), [POWER]),
    ("a double rounded up to a power the program divides to", '10 PRINT 1D+20/100-255\r\n', screen(" 1D+17"),
     screen(" 1D+18"), [POWER]),
    ("a power the program reckons with another factor", '10 PRINT 1D+20*0.2#-255\r\n', screen(" 1D+18"),
     screen(" 1D+19"), None),
    ("a power the program reckons to another", '10 PRINT 1D+20*0.01#-255\r\n', screen(" 1D+18"),
     screen(" 1D+19"), None),
    ("a product that comes to 1 there, cut to 0 here", CUT_PRODUCT, screen("    1"), screen("    0"), [FIELD_CUT]),
    ("a product that comes to 2 there", CUT_PRODUCT, screen("    2"), screen("    0"), None),
    ("a product well below 1 cut to 0 here", CUT_PRODUCT.replace("9.999999", "9.99"), screen("    1"), screen("    0"),
     None),
    ("a product below 1 in a field with decimals", CUT_PRODUCT.replace("#,###", "#.##"), screen("    1"),
     screen("    0"), None),
    ("a field's text without a digit read back decides an IF", DIGITLESS_IF_PROGRAM, DIGITLESS_IF_THERE,
     DIGITLESS_IF_HERE, [DIGITLESS, DIGITLESS_IF]),
    ("an IF decided otherwise where no such field is written", DIGITLESS_IF_PROGRAM.replace('USING "#^^^^";', ""),
     (["1.5", "PAST"], {"D.TXT": b" 1.5 \r\n"}), (["1.5", " 65", "PAST"], {"D.TXT": b" 1.5 \r\n"}), None),
    ("an IF of a number decided otherwise", DIGITLESS_IF_PROGRAM.replace('"B"<S$', "LEN(S$)>4"),
     DIGITLESS_IF_THERE, DIGITLESS_IF_HERE, None),
    ("an IF of a text not read back decided otherwise", DIGITLESS_IF_PROGRAM.replace('"B"<S$', '"B"<T$'),
     DIGITLESS_IF_THERE, DIGITLESS_IF_HERE, None),
    ("an IF whose ELSE assigns, decided otherwise", DIGITLESS_IF_PROGRAM.replace("PRINT 65", "PRINT 65 ELSE X=1"),
     DIGITLESS_IF_THERE, DIGITLESS_IF_HERE, [DIGITLESS, DIGITLESS_IF]),
    ("an IF whose ELSE prints, decided otherwise", DIGITLESS_IF_PROGRAM.replace("PRINT 65", "PRINT 65 ELSE PRINT 66"),
     DIGITLESS_IF_THERE, DIGITLESS_IF_HERE, None),
    ("an IF whose ELSE assigns and goes on, decided otherwise",
     DIGITLESS_IF_PROGRAM.replace("PRINT 65", "PRINT 65 ELSE X=1:GOTO 10"), DIGITLESS_IF_THERE, DIGITLESS_IF_HERE, None),
    ("an IF whose ELSE goes to a line, decided otherwise", DIGITLESS_IF_PROGRAM.replace("PRINT 65", "PRINT 65 ELSE 10"),
     DIGITLESS_IF_THERE, DIGITLESS_IF_HERE, None),
    ("rows more in two places after such a field's IF", DIGITLESS_IF_PROGRAM, DIGITLESS_IF_THERE,
     (DIGITLESS_IF_HERE[0] + [" 65"], DIGITLESS_IF_HERE[1]), None),
    ("a signed zero read back whole, printed after a digit", PLUS_ZERO_BACK, PLUS_ZERO_THERE, PLUS_ZERO_HERE,
     [SIGNED_ZERO]),
    ("a signed zero read back by LINE INPUT, printed after a digit", PLUS_ZERO_BACK.replace("INPUT", "LINE INPUT"),
     PLUS_ZERO_THERE, PLUS_ZERO_HERE, None),
    ("a signed zero read back into a number", PLUS_ZERO_BACK.replace("S$", "A"), PLUS_ZERO_THERE, PLUS_ZERO_HERE, None),
    ("a read-back zero's sign before more digits", PLUS_ZERO_BACK, (["2-05"], PLUS_ZERO_THERE[1]),
     (["2+05"], PLUS_ZERO_HERE[1]), None),
    ("a zero's minus read back whole, its blank left out here", MINUS_ZERO_BACK, MINUS_ZERO_THERE, MINUS_ZERO_HERE,
     [SIGNED_ZERO]),
    ("a zero's minus read back by LINE INPUT, its blank left out here", MINUS_ZERO_BACK.replace("INPUT", "LINE INPUT"),
     MINUS_ZERO_THERE, MINUS_ZERO_HERE, None),
    ("a minus before more digits left out here", MINUS_ZERO_BACK, (["2-05"], MINUS_ZERO_THERE[1]),
     (["205"], MINUS_ZERO_HERE[1]), None),
    ("texts after fields without a digit taken on in the narrower row", FIELDS_THEN_TEXTS,
     screen("X" * 60 + FIELDS_THERE, "A,B     IV"), screen("X" * 60 + FIELDS_HERE + "A,B", "IV"), [DIGITLESS]),
    ("texts taken on in the narrower row, the rest other", FIELDS_THEN_TEXTS,
     screen("X" * 60 + FIELDS_THERE, "A,B     IV"), screen("X" * 60 + FIELDS_HERE + "A,B", "IX"), None),
    ("texts taken on that fit in the wider row too", FIELDS_THEN_TEXTS,
     screen("X" * 56 + FIELDS_THERE, "A,B     IVIVIVIV"), screen("X" * 56 + FIELDS_HERE + "A,B", "IVIVIVIV"), None),
    ("texts cut in the narrower row where all of them fit", FIELDS_THEN_TEXTS,
     screen("X" * 60 + FIELDS_THERE, "ABCDEFGHI"), screen("X" * 60 + FIELDS_HERE + "ABCDEF", "GHI"), None),
    ("a single after a constant's cut, beside a last place", CUT_THEN_SINGLE, screen(" 1.414213 3333333.4"),
     screen(" 1.414214 3333333.3"), [JOINED]),
    ("a single after a cut that is no digit", CUT_THEN_SINGLE.replace('"123",3,3', '"1A3",2,1'),
     screen(" 1.414213 3333333.4"), screen(" 1.414214 3333333.3"), None),
    ("a run after a constant's cut further apart", CUT_THEN_SINGLE, screen(" 1.414213 3333334.4"),
     screen(" 1.414214 3333333.3"), None),
    ("a single after a constant's cut, beside a number further apart", CUT_THEN_SINGLE, screen(" 1.414219 3333333.4"),
     screen(" 1.414214 3333333.3"), None),
    ("a whole power's tenth there, just below the power here", WHOLE_POWER, screen(" 100000"),
     screen(" 999999.9999999999"), [POWER]),
    # The difference a double of the family's holds below the power is past IEEE's 53 bits.
    ("a whole power's tenth there, the power itself here", WHOLE_POWER.replace("/-4", "/10"), screen(" 100000"),
     screen(" 1000000"), [POWER]),
    ("a whole power's tenth there, the power here, no double below it", "10 PRINT 1000000-1/3\r\n",
     screen(" 100000"), screen(" 1000000"), None),
    ("a whole power's tenth there, further below the power here", WHOLE_POWER, screen(" 100000"),
     screen(" 999999.999999"), None),
    ("a tenth of a power the program does not write", WHOLE_POWER.replace("1000000", "2000000"), screen(" 100000"),
     screen(" 999999.9999999999"), None),
    ("a whole power's tenth there of the other sign", WHOLE_POWER, screen("A-100000"),
     screen("A999999.9999999999"), None),
    # A text python3-pcbasic pushed to the next row after a field that Kivo's wider number
    # before it took on to the next row, where the text then fitted.
    ("a text pushed there, fitted here after a field a wider number moved on", TEXT_AFTER_MOVED_FIELD,
     screen(MOVED_FIELD_THERE, "HELLO 3.14159265358979  0"), screen(MOVED_FIELD_HERE, "+00HELLO 3.14159265358979  0"),
     [VAL_DOUBLE]),
    ("a text pushed there, across a row's end here", '10 PRINT STRING$(60,"X");VAL("1 2")/7;"HELLO WORLD 12"\r\n',
     screen("X" * 60 + " 1.714286", "HELLO WORLD 12"), screen("X" * 60 + " 1.714285714285714 H", "ELLO WORLD 12"), None),
    ("a text pushed there, another here", TEXT_AFTER_MOVED_FIELD,
     screen(MOVED_FIELD_THERE, "HELLO 3.14159265358979  0"), screen(MOVED_FIELD_HERE, "+00HELLO 3.14159265358979  1"),
     None),
    ("a text holding a wider number pushed to the next row", VAL_TEXT_PUSHED, screen("X" * 70 + "2.4 0"),
     screen("X" * 70, "2.399999998509884 0"), [VAL_DOUBLE]),
    ("a text holding a wider number pushed though it fitted", VAL_TEXT_PUSHED, screen("X" * 60 + "2.4 0"),
     screen("X" * 60, "2.399999998509884 0"), None),
    ("a text holding a wider number pushed where it did not fit there either", VAL_TEXT_PUSHED,
     screen("X" * 70 + "2.4 0" + "Z" * 5, "Z" * 5), screen("X" * 70, "2.399999998509884 0" + "Z" * 10), None),
    ("a text pushed after a row that differs", VAL_TEXT_PUSHED, screen("Y" + "X" * 69 + "2.4 0"),
     screen("X" * 70, "2.399999998509884 0"), None),
    ("a grouped single's last place touching the field after it", GROUPED_THEN_FIELD, screen("%411,522.401.0"),
     screen("%411,522.301.0"), [LAST_PLACE]),
    ("a grouped single touching a field after it that differs", GROUPED_THEN_FIELD, screen("%411,522.401.0"),
     screen("%411,522.301.1"), None),
    ("a grouped single two places apart touching the field after it", GROUPED_THEN_FIELD, screen("%411,522.401.0"),
     screen("%411,522.201.0"), None),
    # Cut three before the point, the number after would begin with the grouped one's point.
    ("a grouped field and a single touching it after", GROUPED_THEN_FIELD, screen("%-1,234,567,890,123.00.7071067"),
     screen("%-1,234,567,890,123.00.7071068"), [LAST_PLACE]),
    ("a grouped number's last decimal apart, nothing after it", GROUPED_THEN_FIELD, screen("%411,522.401"),
     screen("%411,522.301"), None),
    ("an exponent two up", USING_ZERO, screen("%.1E+01"), screen("%.1E+03"), None),
    ("an exponent one up of a mantissa that is no 1", USING_ZERO, screen("%.2E+01"), screen("%.2E+02"), None),
    ("an exponent one down", USING_ZERO, screen("%.1E+01"), screen("%.1E+00"), None),
    ("an exponent one up where no exponent field is written", PLAIN, screen("%.1E+01"), screen("%.1E+02"), None),
    # A "#^^^^" field: GW-BASIC's sign place and exponent, python3-pcbasic's "%" and digits.
    ("exponent fields without a digit", USING_ZERO, screen("%.1E+01%-.2E+01%.5E-03 X= 1.5", "%.1D+21"),
     screen(" E+01-E+01 E-03 X= 1.5", " D+21"), [DIGITLESS]),
    ("an exponent field without a digit in a file", USING_FILE, ([], {"OUT.TXT": b"%-.1E+03\r\n\x1a"}),
     ([], {"OUT.TXT": b"-E+03\r\n"}), [CONTROL_Z, DIGITLESS]),
    ("an exponent field without a digit and a last place", USING_ZERO, screen("%.1E+01 1.414213"),
     screen(" E+01 1.414214"), [DIGITLESS, LAST_PLACE]),
    ("a field without a digit read back", USING_READ_BACK,
     (["%.1E+01-4.375", "-1 %.1E+03 1"], {"ECHO.TXT": b'"%.1E+01",-4.375\r\n'}),
     (["E+01-4.375", "-1 E+03 1"], {"ECHO.TXT": b'"E+01",-4.375\r\n'}), [DIGITLESS]),
    ("a double zero without a digit read back", USING_ZERO_BACK, (["0D+00"], {"OUT.TXT": b"0D+00\r\n"}),
     (["D+00"], {"OUT.TXT": b" D+00\r\n"}), [DIGITLESS]),
    ("a double zero without a digit read back as another exponent", USING_ZERO_BACK,
     (["0D+00"], {"OUT.TXT": b"0D+00\r\n"}), (["D+01"], {"OUT.TXT": b" D+00\r\n"}), None),
    ("a field without a digit read back, joined to a text and set into a field", USING_JOINED_BACK,
     screen("%-.1E+03", "Y%-.1E+0"), screen("-E+03", "Y-E+03A,"), [DIGITLESS_CUT, DIGITLESS]),
    ("the rest of such a text in a record written over", USING_RECORD_OVER, record_over(b"1E+", "%-.1E+03"), record_over(b"03L", "-E+03"),
     [DIGITLESS_CUT, DIGITLESS]),
    ("the rest of such a text from another place", USING_RECORD_OVER, record_over(b"1E+", "%-.1E+03"), record_over(b"+03", "-E+03"), None),
    ("the rest of such a text where every record is as long", USING_RECORD_OVER.replace(",15:", ",12:"),
     record_over(b"1E+", "%-.1E+03"), record_over(b"03L", "-E+03"), None),
    # ASC of such a text read back, reckoned on: the difference of the two first codes.
    ("ASC of such a text read back, less a constant", USING_ASC_LESS, screen("%-.1E+03", "-90"),
     screen("-E+03", "-82"), [DIGITLESS_CUT, DIGITLESS]),
    ("ASC of such a text read back, less a constant, another difference", USING_ASC_LESS,
     screen("%-.1E+03", "-90"), screen("-E+03", "-81"), None),
    ("the codes' difference where the program calls no ASC", USING_ASC_LESS.replace("ASC(S$+\"X\")", "VAL(S$)"),
     screen("%-.1E+03", "-90"), screen("-E+03", "-82"), None),
    # RSET keeps the start of a longer text as LSET does, and sets a shorter one right.
    ("a field without a digit read back, joined and set by RSET", USING_RSET_JOINED, screen("%-.1E+03", "%-.1E+03L"),
     screen("-E+03", "-E+03LONG"), [DIGITLESS_CUT, DIGITLESS]),
    ("such a text joined and set right in a wider field", USING_RSET_JOINED.replace("9 AS H$,3", "3 AS H$,12"),
     screen("%-.1E+03", "%-.   %-.1E+03X"), screen("-E+03", "-E+      -E+03X"), [DIGITLESS_CUT, DIGITLESS]),
    ("such a text joined and set left in a wider field by RSET", USING_RSET_JOINED.replace("9 AS H$,3", "3 AS H$,12"),
     screen("%-.1E+03", "%-.   %-.1E+03X"), screen("-E+03", "-E+-E+03X      "), None),
    ("a field without a digit read back, joined, another exponent", USING_JOINED_BACK, screen("%-.1E+03", "Y%-.1E+0"),
     screen("-E+03", "Y-E+04A,"), None),
    ("a field without a digit read back and set into a field, no text after it",
     USING_JOINED_BACK.replace('S$+"A,B"', 'S$'), screen("%-.1E+03", "Y%-.1E+0"), screen("-E+03", "Y-E+03A,"), None),
    # The field's own texts keep their blank on the row where the text read back follows.
    ("fields without a digit beside such a text read back", USING_READ_BACK, screen("%.3E+01%-.5E+00%.5E+00"),
     screen(" E+01-E+00E+00"), [DIGITLESS]),
    ("fields beside such a text read back, another exponent", USING_READ_BACK, screen("%.3E+01%-.5E+00%.5E+00"),
     screen(" E+01-E+00E+01"), None),
    ("fields beside such a text where no file is read back", USING_ZERO, screen("%.3E+01%-.5E+00%.5E+00"),
     screen(" E+01-E+00E+00"), None),
    ("a field without a digit that lost its blank where no file is read back", USING_ZERO, screen("%.1E+01"),
     screen("E+01"), None),
    ("a field without a digit read back beside a last place", USING_READ_BACK, screen("%.1E+01 1.414213"),
     screen("E+01 1.414214"), [DIGITLESS, LAST_PLACE]),
    ("a field without a digit read back beside a number apart", USING_READ_BACK, screen("%.1E+01 1.414213"),
     screen("E+01 1.514213"), None),
    ("a field without a digit read back beside a last place, a text other", USING_READ_BACK, screen("%.1E+01 1.414213"),
     screen("E+01 1.414214X"), None),
    # Read back, printed before a comma's zone, and cut past GW-BASIC's shorter text by MID$.
    ("a field without a digit read back, zoned and cut", USING_MID_ZONE, screen(' 12345678' + ' ' * 5 + '%-.1E+03A,B' + ' ' * 3 + ' 2 ' + '"+03"'),
     screen(' 12345678' + ' ' * 5 + '-E+03A,B' + ' ' * 6 + ' 2 ' + '""'), [DIGITLESS]),
    ("a field without a digit read back beside an uneven piece of it, zoned", USING_MID_BESIDE,
     screen("%.4E+01", "X[%.4E+01][.4E+] 0" + " " * 10 + " 0"), screen("E+01", "X[E+01][+01] 0" + " " * 14 + " 0"),
     [DIGITLESS_CUT, DIGITLESS]),
    ("a field without a digit read back beside an uneven piece, zoned a column off", USING_MID_BESIDE,
     screen("%.4E+01", "X[%.4E+01][.4E+] 0" + " " * 10 + " 0"), screen("E+01", "X[E+01][+01] 0" + " " * 13 + " 0"),
     None),
    ("a field without a digit read back beside a piece of it cut otherwise", USING_MID_BESIDE,
     screen("%.4E+01", "X[%.4E+01][.4E+] 0" + " " * 10 + " 0"), screen("E+01", "X[E+01][+0] 0" + " " * 15 + " 0"),
     None),
    ("a field without a digit read back, zoned and cut otherwise", USING_MID_ZONE, screen(' 12345678' + ' ' * 5 + '%-.1E+03A,B' + ' ' * 3 + ' 2 ' + '"+03"'),
     screen(' 12345678' + ' ' * 5 + '-E+03A,B' + ' ' * 6 + ' 2 ' + '"+0"'), None),
    ("a field without a digit read back, zoned, cut where no MID$ is", USING_MID_ZONE.replace("MID$(S$,6)", "S$"),
     screen(' 12345678' + ' ' * 5 + '%-.1E+03A,B' + ' ' * 3 + ' 2 ' + '"+03"'), screen(' 12345678' + ' ' * 5 + '-E+03A,B' + ' ' * 6 + ' 2 ' + '""'), None),
    # RIGHT$ of 5 there reaches into the digits; here it is the whole text; LSET keeps 2.
    ("an end of a field without a digit set in a shorter field", USING_RIGHT_LSET_BACK,
     (["%.3E+01", "3E       2|3E       2"], {"REC.DAT": b"3E       2"}),
     (["E+01", "E+       2|E+       2"], {"REC.DAT": b"E+       2"}), [DIGITLESS_CUT, DIGITLESS]),
    ("an end of a field without a digit set in a shorter field, another start", USING_RIGHT_LSET_BACK,
     (["%.3E+01", "3E       2|3E       2"], {"REC.DAT": b"3E       2"}),
     (["E+01", "+0       2|+0       2"], {"REC.DAT": b"+0       2"}), None),
    ("a field without a digit read back, cut, a zone off", USING_MID_ZONE, screen(' 12345678' + ' ' * 5 + '%-.1E+03A,B' + ' ' * 3 + ' 2 ' + '"+03"'),
     screen(' 12345678' + ' ' * 5 + '-E+03A,B' + ' ' * 7 + ' 2 ' + '""'), None),
    ("a field without a digit before a print zone", USING_ZERO, screen("%.1D+01 2      2  3"),
     screen(" D+01 2        2  3"), [DIGITLESS]),
    ("a field without a digit before an earlier print zone", USING_ZERO,
     screen("%.1E+01%-.1E+01 1234567  3.14159265358979                .5"),
     screen(" E+01-E+01 1234567  3.14159265358979       .5"), [DIGITLESS]),
    # The narrower fields moved the commas' zones: another item ended the row.
    ("fields without a digit before zones across rows", USING_ZERO, screen(*COMMA_ROWS),
     screen("-E+03 E+02-3  -3 -4         -4 -5         -5 -6         -6 -7", "-7"), [DIGITLESS]),
    ("fields without a digit before zones across rows, another item", USING_ZERO, screen(*COMMA_ROWS),
     screen("-E+03 E+02-3  -3 -4         -4 -5         -5 -6         -6 -7", "-8"), None),
    ("fields without a digit before zones across rows, off a zone", USING_ZERO, screen(*COMMA_ROWS),
     screen("-E+03 E+02-3  -3 -4         -4 -5         -5 -6          -6 -7", "-7"), None),
    ("a number's zone after narrower fields, a signed zero among them", USING_ZERO,
     screen("%.3E+05-E+00%.4E+01-3        123"), screen(" E+05 E+00 E+01-3            123"), [DIGITLESS, SIGNED_ZERO]),
    ("a signed zero without a digit, the next field's digits after it", USING_ZERO, screen("-E+003.00"),
     screen(" E+003.00"), [SIGNED_ZERO]),
    ("the same after another field's exponent", USING_ZERO, screen(" D+21-E+003.00"), screen(" D+21 E+003.00"),
     [SIGNED_ZERO]),
    ("the same of another exponent", USING_ZERO, screen("-E+013.00"), screen(" E+013.00"), None),
    ("a number after narrower fields, off its zone", USING_ZERO,
     screen("%.3E+05-E+00%.4E+01-3        123"), screen(" E+05 E+00 E+01-3             123"), None),
    # After ";", "-.3333334" and its blanks end at column 28 by chance: no comma's zone.
    ("a number that a ';' put at a zone's column, after narrower fields", USING_ZERO,
     screen("%.4E+01%.3E-04LLO-.3333334  .3333333333333333"), screen(" E+01 E-04LLO-.3333333  .3333333333333333"),
     [DIGITLESS, LAST_PLACE]),
    ("a number that a ';' put at a zone's column, off by one", USING_ZERO,
     screen("%.4E+01%.3E-04LLO-.3333334  .3333333333333333"), screen(" E+01 E-04LLO-.3333333   .3333333333333333"),
     None),
    # Narrower, the row takes "-.5" too, and Kivo's next row begins at the blank after it.
    ("an item the narrower row takes, the rest past its 80th column", USING_ZERO,
     screen(PUSHED_ROW, "-.5  0  .5  1  1.5  2"), screen(PUSHED_ROW_TAKEN, " 0  .5  1  1.5  2"), [DIGITLESS]),
    ("an item the narrower row takes, another item after it", USING_ZERO,
     screen(PUSHED_ROW, "-.5  0  .5  1  1.5  2"), screen(PUSHED_ROW_TAKEN, " 0  .5  1  1.5  3"), None),
    # Three rows there, two here: the commas that began rows came after other items.
    ("fields without a digit before zones across rows, one row fewer", USING_ZERO, screen(*COMMA_ROWS_THREE),
     screen(*COMMA_ROWS_TWO), [DIGITLESS]),
    ("fields without a digit before zones across rows, one row fewer, another item", USING_ZERO,
     screen(*COMMA_ROWS_THREE), screen(COMMA_ROWS_TWO[0], COMMA_ROWS_TWO[1].replace("-6", "-7")), None),
    ("a field without a digit that fits in the row here, what follows past its end", USING_ZERO,
     screen(FIELDS_ROW_THERE, "%.3E+01RUN 1 -1"), screen(FIELDS_ROW_HERE, "-1"), [DIGITLESS]),
    ("a field without a digit that fits in the row here, another item past its end", USING_ZERO,
     screen(FIELDS_ROW_THERE, "%.3E+01RUN 1 -1"), screen(FIELDS_ROW_HERE, "-2"), None),
    ("a field without a digit that fits here, the row short of its end", USING_ZERO,
     screen(FIELDS_ROW_THERE, "%.3E+01RUN 1 -1"), screen(FIELDS_ROW_HERE[:-2], "1 -1"), None),
    ("fields without a digit before zones across rows, VAL's letter among them", USING_VAL_COMMAS,
     screen(*VAL_COMMA_ROWS_THERE), screen(*VAL_COMMA_ROWS_HERE), [DIGITLESS, DOUBLE_LETTER]),
    ("fields without a digit before zones across rows, a D where no double was printed", USING_ZERO,
     screen(*VAL_COMMA_ROWS_THERE), screen(*VAL_COMMA_ROWS_HERE), None),
    ("fields without a digit before zones across rows, VAL's letter and another item", USING_VAL_COMMAS,
     screen(*VAL_COMMA_ROWS_THERE), screen(VAL_COMMA_ROWS_HERE[0], VAL_COMMA_ROWS_HERE[1].replace("7", "8")), None),
    ("a field's text read back that fits after a row here", USING_LINE_AFTER_ROW,
     (["X" * 60, "-128  1000    %-.2E+01"], LINE_AFTER_ROW_THERE),
     (["X" * 60 + "-128  1000    -E+01"], LINE_AFTER_ROW_HERE), [CONTROL_Z, DIGITLESS]),
    ("a field's text read back after a row here, another exponent", USING_LINE_AFTER_ROW,
     (["X" * 60, "-128  1000    %-.2E+01"], LINE_AFTER_ROW_THERE),
     (["X" * 60 + "-128  1000    -E+02"], LINE_AFTER_ROW_HERE), None),
    ("a field's text read back after another row here", USING_LINE_AFTER_ROW,
     (["X" * 60, "-128  1000    %-.2E+01"], LINE_AFTER_ROW_THERE),
     (["Y" * 60 + "-128  1000    -E+01"], LINE_AFTER_ROW_HERE), None),
    ("a field's text read back after a row here, where it fitted there too", USING_LINE_AFTER_ROW,
     (["X" * 55, "-128  1000    %-.2E+01"], LINE_AFTER_ROW_THERE),
     (["X" * 55 + "-128  1000    -E+01"], LINE_AFTER_ROW_HERE), None),
    ("a field's text read back beside its measured length", USING_MEASURED_BESIDE,
     ([], MEASURED_THERE), ([], MEASURED_HERE), [DIGITLESS]),
    ("a field's text read back beside a length apart otherwise", USING_MEASURED_BESIDE,
     ([], MEASURED_THERE), ([], dict(MEASURED_HERE, **{"D.TXT": MEASURED_HERE["D.TXT"].replace(b" 7 ", b" 6 ")})), None),
    ("a double zero right after another field's exponent", USING_ZERO, screen("%.2E+01%.2E+010D+00"),
     screen(" E+01 E+01 D+00"), [DIGITLESS]),
    ("a number that ends in zero before a double's exponent", USING_ZERO, screen("10D+00"), screen("1 D+00"), None),
    ("a single's zero without a digit before a comma's zone, Kivo's with a double's letter", VAL_SQR,
     screen(" E+00%-.2E+01 E+00 1000000  AB"), screen(" E+00-E+01 D+00 1000000     AB"), [DIGITLESS, DOUBLE_LETTER]),
    ("a field's double letter before a comma's zone where no double is reckoned", USING_ZERO,
     screen(" E+00%-.2E+01 E+00 1000000  AB"), screen(" E+00-E+01 D+00 1000000     AB"), None),
    ("a field's other letter before a comma's zone", VAL_SQR,
     screen(" E+00%-.2E+01 E+00 1000000  AB"), screen(" E+00-E+01 F+00 1000000     AB"), None),
    ("a field without a digit read back, Kivo's with a double's letter", VAL_SQR.replace("10 ", "10 OPEN \"I\",#2,\"X\":INPUT #2,S$:", 1),
     screen('"%.1E+03",0'), screen('"D+03",0'), [DIGITLESS, DOUBLE_LETTER]),
    ("a field without a digit read back, with another letter", VAL_SQR.replace("10 ", "10 OPEN \"I\",#2,\"X\":INPUT #2,S$:", 1),
     screen('"%.1E+03",0'), screen('"F+03",0'), None),
    ("a field without a digit cut at a row's end", USING_CUT_BACK, screen("X" * 76 + "%.1E", "+01"),
     screen("X" * 76 + " E+0", "1"), [DIGITLESS]),
    ("a field without a digit cut at a row's end, also written to a file", USING_MID_BACK,
     (["X" * 76 + "%.1E", "+01"], {"OUT.TXT": b"%.1E+01\r\n"}), (["X" * 76 + " E+0", "1"], {"OUT.TXT": b" E+01\r\n"}),
     [DIGITLESS]),
    ("a C format shown on both sides, cut at a row's end", USING_CUT_BACK, screen("X" * 76 + "%.1E", "X"),
     screen("X" * 76 + "%.1E", "X"), None),
    ("a field without a digit cut at a row's end, another exponent", USING_CUT_BACK, screen("X" * 76 + "%.1E", "+01"),
     screen("X" * 76 + " E+0", "2"), None),
    ("fields without a digit touching each other, then a comma's zone", USING_ZERO,
     screen("%.5E+00%.1E+01%.7E+02 .5    6.999975,100"), screen(" E+00 E+01 E+02 .5          6.999975,100"),
     [DIGITLESS]),
    ("fields without a digit touching each other, then another column", USING_ZERO,
     screen("%.5E+00%.1E+01%.7E+02 .5    6.999975,100"), screen(" E+00 E+01 E+02 .5         6.999975,100"), None),
    ("a field without a digit before a later print zone", USING_ZERO, screen("%.1D+01 2      2  3"),
     screen(" D+01 2                      2  3"), None),
    ("a field without a digit before a print zone in another column", USING_ZERO, screen("%.1D+01 2      2  3"),
     screen(" D+01 2       2  3"), None),
    ("a field without a digit before a print zone and another item", USING_ZERO, screen("%.1D+01 2      2  3"),
     screen(" D+01 2        3  3"), None),
    ("a double's zero in a field without a digit", USING_ZERO, screen("0D+00 X= 0.0"), screen(" D+00 X= 0.0"),
     [DIGITLESS]),
    ("a negated double zero in a field without a digit", '10 PRINT USING "#^^^^";-D#\r\n', screen("%-0D+00"),
     screen(" D+00"), [DIGITLESS]),
    ("a negated double zero after another field's exponent", '10 PRINT USING "#^^^^";10;-D#\r\n',
     screen("%.1E+02%-0D+00"), screen(" E+02 D+00"), [DIGITLESS]),
    ("a negated double zero where a value after the field is negated", '10 PRINT USING "#^^^^";10;D#:PRINT 1;-1\r\n',
     screen("%.1E+02%-0D+00"), screen(" E+02 D+00"), None),
    ("a negated double zero where no value is negated in the field", USING_ZERO, screen("%-0D+00"), screen(" D+00"),
     None),
    ("a double's zero with its digit beside another digit", USING_ZERO, screen("10D+00"), screen("1 D+00"), None),
    ("another exponent in a field without a digit", USING_ZERO, screen("%.1E+01"), screen(" E+02"), None),
    ("another sign in a field without a digit", USING_ZERO, screen("%.1E+01"), screen("-E+01"), None),
    ("another letter in a field without a digit", USING_ZERO, screen("%.1E+01"), screen(" D+01"), None),
    ("a digit shown in a field without a digit's place", USING_ZERO, screen("%.1E+01"), screen("1E+01"), None),
    ("another number beside a field without a digit", USING_ZERO, screen("%.1E+01 X= 1.5"),
     screen(" E+01 X= 2.5"), None),
    ("a field without a digit where each field has a digit's place", DIGIT_FIELDS, screen("%.1E+01"),
     screen(" E+01"), None),
    ("a field without a digit where no field is written", PLAIN, screen("%.1E+01"), screen(" E+01"), None),
    # python3-pcbasic rounds the value to the one digit the field has no place for.
    ("a field without a digit whose digit rounded up there", DIGITLESS_VALUES, screen(" E+00%.1E+01%.1E+01%.8E+02"),
     screen(" E+00 E+01 E+00 E+02"), [DIGITLESS_UP, DIGITLESS]),
    ("the same written to a file", DIGITLESS_VALUES.replace("PRINT USING", 'OPEN "O",#1,"F":PRINT #1,USING'),
     ([], {"F": b"%.1E+01\r\n"}), ([], {"F": b" E+00\r\n"}), [DIGITLESS_UP, DIGITLESS]),
    ("the same two exponents apart", DIGITLESS_VALUES, screen(" E+00%.1E+01%.1E+01%.8E+02"),
     screen(" E+00 E+01 E-01 E+02"), None),
    ("the same where the digit there is not 1", DIGITLESS_VALUES, screen(" E+00%.1E+01%.2E+01%.8E+02"),
     screen(" E+00 E+01 E+00 E+02"), None),
    ("the same where no field has no digit's place", DIGITLESS_VALUES.replace('"#^^^^"', '"#.#^^^^"'),
     screen(" E+00%.1E+01%.1E+01%.8E+02"), screen(" E+00 E+01 E+00 E+02"), None),
    # Such a field's text read back, cut by RIGHT$ or coded by ASC.
    ("a field without a digit read back and cut", USING_CUT_BACK, (["%.3E+05", "3E+05          0"], {}),
     ([" E+05", " E+05          0"], {}), [DIGITLESS_CUT, DIGITLESS]),
    ("a field without a digit read back and coded", USING_CUT_BACK, (["%-.2E+01", " 72  37", " 69"], {}),
     (["-E+01", " 72  45", " 32"], {}), None),
    ("a field without a digit read back and coded, its code", USING_CUT_BACK, (["%-.2E+01", " 72  37"], {}),
     (["-E+01", " 72  45"], {}), [DIGITLESS_CUT, DIGITLESS]),
    ("a field without a digit read back and measured", USING_CUT_BACK + '40 PRINT 3;LEN(MID$(S$,4))\r\n',
     (["%.3E-04", " 3  4"], {}), ([" E-04", " 3  2"], {}), [DIGITLESS_CUT, DIGITLESS]),
    # Beside such a code, a double of its own differs in its sixteenth digit.
    ("a field without a digit read back and coded beside a double's last place", USING_CUT_BACK + '40 PRINT ASC(S$+"X");D#/.5\r\n',
     screen("%.3E+01", " 37  .6666666666666667"), screen("E+01", " 69  .6666666666666666"), [DIGITLESS_CUT, DIGITLESS, LAST_PLACE]),
    ("the same, the double further off", USING_CUT_BACK + '40 PRINT ASC(S$+"X");D#/.5\r\n',
     screen("%.3E+01", " 37  .6666666666666667"), screen("E+01", " 69  .6666666666666656"), None),
    ("the same, the code otherwise", USING_CUT_BACK + '40 PRINT ASC(S$+"X");D#/.5\r\n',
     screen("%.3E+01", " 37  .6666666666666667"), screen("E+01", " 70  .6666666666666666"), None),
    ("a field without a digit read back, its length reckoned on", USING_CUT_BACK + '40 PRINT LEN(S$)+ASC("z")\r\n',
     screen("%-.5E+00", " 130"), screen("-E+00", " 127"), [DIGITLESS_CUT, DIGITLESS]),
    ("a field without a digit read back, a length reckoned otherwise", USING_CUT_BACK + '40 PRINT LEN(S$)+ASC("z")\r\n',
     screen("%-.5E+00", " 130"), screen("-E+00", " 128"), None),
    ("a field without a digit read back, its code reckoned on", USING_CUT_BACK + '40 PRINT ASC(S$+"X")*1.23456789012345#\r\n',
     screen("%.3E+01", " 45.67901193456765"), screen("E+01", " 85.18518441851805"), [DIGITLESS_CUT, DIGITLESS]),
    ("a field without a digit read back, a code reckoned otherwise", USING_CUT_BACK + '40 PRINT ASC(S$+"X")*1.23456789012345#\r\n',
     screen("%.3E+01", " 45.67901193456865"), screen("E+01", " 85.18518441851805"), None),
    ("a field without a digit read back, a code divided by", USING_CUT_BACK + '40 PRINT 1.23456789012345#/ASC(S$+"X")\r\n',
     screen("%.3E+01", " .03336669973306621"), screen("E+01", " .01789228826265869"), [DIGITLESS_CUT, DIGITLESS]),
    ("a code's ratio where ASC is not reckoned on", USING_CUT_BACK + '40 PRINT ASC(S$+"X"),X#\r\n',
     screen("%.3E+01", " 37            45.67901193456765"), screen("E+01", " 69            85.18518441851805"), None),
    ("a field without a digit read back, a code added to", USING_CUT_BACK + '40 PRINT ASC(S$+"X")+1.23456789012345#\r\n',
     screen("%.3E+01", " 38.23456789012345"), screen("E+01", " 70.23456789012345"), None),
    ("a field without a digit read back and measured otherwise", USING_CUT_BACK + '40 PRINT 3;LEN(MID$(S$,4))\r\n',
     (["%.3E-04", " 3  4"], {}), ([" E-04", " 3  3"], {}), None),
    ("a field without a digit read back where LEN is not called", USING_CUT_BACK, (["%.3E-04", " 3  4"], {}),
     ([" E-04", " 3  2"], {}), None),
    ("a field without a digit read back, cut from the same places", USING_MID_BACK,
     screen("%.2E+01", "*.2           -.00000000025"), screen("E+01", "*+0           -.00000000025"),
     [DIGITLESS_CUT, DIGITLESS]),
    ("a field without a digit read back, cut from other places", USING_MID_BACK,
     screen("%.2E+01", "*.2           -.00000000025"), screen("E+01", "*01           -.00000000025"), None),
    ("a row a field without a digit made narrower, the next row's item joined", USING_ZERO,
     screen("X" * 66 + " %-.4E+00ERROR 3", "IN 60", "AFTER"), screen("X" * 66 + " -E+00ERROR 3 IN 60", "AFTER"),
     [DIGITLESS]),
    ("a full row a field made narrower, the empty row after it gone", USING_ZERO,
     screen(ZONES_ROW + "%.3D+00%.1E+02%.3D+00", "", "-9"), screen(ZONES_ROW + " D+00 E+02 D+00", "-9"), [DIGITLESS]),
    ("a full row a field made narrower, the empty row gone, another row after", USING_ZERO,
     screen(ZONES_ROW + "%.3D+00%.1E+02%.3D+00", "", "-9"), screen(ZONES_ROW + " D+00 E+02 D+00", "-8"), None),
    ("a full row a field made narrower, what followed taken on", USING_ZERO,
     screen(ZONES_ROW + "%.3D+00%.1E+02%.3D+00", "RUN 1 -1"), screen(ZONES_ROW + " D+00 E+02 D+00RUN 1", "-1"),
     [DIGITLESS]),
    ("a full row a field made narrower, something else taken on", USING_ZERO,
     screen(ZONES_ROW + "%.3D+00%.1E+02%.3D+00", "RUN 1 -1"), screen(ZONES_ROW + " D+00 E+02 D+00RUN 2", "-1"),
     None),
    # A comma's zone after a narrower field, before another such field.
    ("a field in the zone that a narrower field before it moved", FIELD_AFTER_ZONE, screen("%.4E+01 32767 %.4E+01"),
     screen(" E+01 32767    E+01"), [DIGITLESS]),
    ("a field a zone further than a narrower field before it leaves it", FIELD_AFTER_ZONE,
     screen("%.4E+01 32767 %.4E+01"), screen(" E+01 32767" + " " * 17 + " E+01"), None),
    ("a row a field made narrower, the next row's item fitting in the wider row too", USING_ZERO,
     screen("X" * 60 + " %-.4E+00ERROR 3", "IN 60", "AFTER"), screen("X" * 60 + " -E+00ERROR 3 IN 60", "AFTER"),
     None),
    ("a row a field made narrower, another item joined", USING_ZERO,
     screen("X" * 66 + " %-.4E+00ERROR 3", "IN 60", "AFTER"), screen("X" * 66 + " -E+00ERROR 3 IN 70", "AFTER"),
     None),
    ("a field without a digit read back and its start set into a record", USING_LSET_BACK,
     (["%.4E+01", "%.4   %.|%.4   %."], {"REC.DAT": b"%.4   %."}),
     (["E+01", "E+0   E+|E+0   E+"], {"REC.DAT": b"E+0   E+"}), [DIGITLESS_CUT, DIGITLESS]),
    ("a field without a digit read back, its start where LEFT$ and LSET are not called", USING_CUT_BACK,
     (["%.4E+01", "%.4   %."], {}), (["E+01", "E+0   E+"], {}), None),
    ("a field without a digit read back and another start set", USING_LSET_BACK,
     (["%.4E+01", "%.4   %.|%.4   %."], {}), (["E+01", "E+1   E+|E+1   E+"], {}), None),
    ("a field without a digit read back, a piece set right", USING_RSET_BACK,
     screen("%-.5E+00", " 2.5          -4. 5E+0|-4. 5E+0"), screen("-E+00", " 2.5          -4.   00|-4.   00"),
     [DIGITLESS_CUT]),
    ("a field's text read back without its blank before K's row", USING_BACK_BEFORE_K,
     screen("%.1E+01", "A%.1E+01K=-1.5", "K=TXT"), screen("E+01", "AE+01K=", "K=TXT"), [DIGITLESS, DEF_TYPES]),
    ("a field's text read back before K's row, another exponent", USING_BACK_BEFORE_K,
     screen("%.1E+01", "A%.1E+01K=-1.5", "K=TXT"), screen("E+01", "AE+02K=", "K=TXT"), None),
    ("a length of a field's text read back, divided", USING_LINE_BACK + '30 PRINT LEN(S$)/7\r\n',
     screen("%.1E+01", " 1"), screen(" E+01", " .7142857"), [DIGITLESS_CUT, DIGITLESS]),
    ("a length of a field's text read back, divided, further off", USING_LINE_BACK + '30 PRINT LEN(S$)/7\r\n',
     screen("%.1E+01", " 1"), screen(" E+01", " .7142867"), None),
    ("a length's ratio where LEN is not reckoned on", USING_LINE_BACK + '30 PRINT LEN(S$)+1/7\r\n',
     screen("%.1E+01", " 1"), screen(" E+01", " .7142857"), None),
    ("the first character of a field's text read back in a \"!\" field", USING_READ_BACK + '30 PRINT USING "!";S$;\r\n',
     screen("%.1E+01", "%"), screen("E+01", "E"), [DIGITLESS_CUT, DIGITLESS]),
    ("another character in a \"!\" field", USING_READ_BACK + '30 PRINT USING "!";S$;\r\n',
     screen("%.1E+01", "%"), screen("E+01", "+"), None),
    ("a first character apart where no \"!\" field is", USING_READ_BACK + '30 PRINT USING "&";S$;\r\n',
     screen("%.1E+01", "%"), screen("E+01", "E"), None),
    ("a start of a field's text read back beside an uneven piece", USING_LEFT_BESIDE,
     screen("%.1E+01", '"  ","0","%.","*"'), screen(" E+01", '"  ",""," E","*"'), [DIGITLESS_CUT]),
    ("a start of a field's text beside an uneven piece, another start here", USING_LEFT_BESIDE,
     screen("%.1E+01", '"  ","0","%.","*"'), screen(" E+01", '"  ",""," F","*"'), None),
    ("a piece set right that is blanks here ends a row", USING_RSET_END,
     screen("%.1E+02", "A,B  02|A,B  02"), screen(" E+02", "A,B    |A,B"), [DIGITLESS_CUT, DIGITLESS]),
    ("a piece set right that is blanks here, a row cut short of it", USING_RSET_END,
     screen("%.1E+02", "A,B  02|A,B  02"), screen(" E+02", "A,B    |A,"), None),
    ("a piece set right that is blanks here, an item after it", USING_RSET_END,
     screen("%.1E+02", "A,B  02|A,B  02X"), screen(" E+02", "A,B    |A,B"), None),
    ("a field without a digit read back, a piece set right from elsewhere", USING_RSET_BACK,
     screen("%-.5E+00", " 2.5          -4. 5E+0|-4. 5E+0"), screen("-E+00", " 2.5          -4.   -E|-4.   -E"), None),
    ("a field without a digit read back and cut elsewhere", USING_CUT_BACK, (["%.3E+05", "3E+05          0"], {}),
     ([" E+05", " E+06          0"], {}), None),
    ("a field without a digit read back and cut at another place", USING_CUT_BACK,
     (["%.3E+05", "3E+05          0"], {}), ([" E+05", "  E+05         0"], {}), None),
    ("a field without a digit read back, cut and read back", USING_CUT_BACK,
     (["%.3E+05", "3E+05          0"], {"ECHO.TXT": b'"3E+05          0"\r\n'}),
     ([" E+05", "E+05          0"], {"ECHO.TXT": b'"E+05          0"\r\n'}), [DIGITLESS_CUT, DIGITLESS]),
    ("a piece of a field without a digit read back against another text", USING_CUT_BACK,
     (["%.3E+05", "3E+05 0"], {}), ([" E+05", "ABCD 0"], {}), None),
    # A negated zero's field read back and cut keeps its minus there.
    ("a zero's minus in pieces of its field read back", SIGNED_CUT,
     (["  -| -"], {"OUT.TXT": b"  -0\r\n\x1a"}), (["  +| +"], {"OUT.TXT": b"  +0\r\n"}), [CONTROL_Z, SIGNED_ZERO]),
    ("a zero's minus in pieces of its field, another sign here", SIGNED_CUT,
     (["  -| -"], {"OUT.TXT": b"  -0\r\n\x1a"}), (["  +| *"], {"OUT.TXT": b"  +0\r\n"}), None),
    ("a zero's minus in the start of its field read back", SIGNED_CUT.replace(';"|";MID$(S$,2,2)', ';"|"'),
     (["  -|"], {"OUT.TXT": b"  -0\r\n\x1a"}), (["  +|"], {"OUT.TXT": b"  +0\r\n"}), [CONTROL_Z, SIGNED_ZERO]),
    ("a minus after a start of the field without it", SIGNED_CUT.replace('LEFT$(S$,3);"|";MID$(S$,2,2)', 'LEFT$(S$,2);"-|"'),
     (["  -|"], {"OUT.TXT": b"  -0\r\n\x1a"}), (["  +|"], {"OUT.TXT": b"  +0\r\n"}), None),
    ("a minus of a text of the program's own, cut", SIGNED_CUT.replace("LINE INPUT #2,S$", 'S$="  -0"'),
     (["  -| -"], {"OUT.TXT": b"  -0\r\n\x1a"}), (["  +| +"], {"OUT.TXT": b"  +0\r\n"}), None),
    ("a minus where a cut of MID$ from 0 makes no piece", SIGNED_CUT.replace(",2,2)", ",0,2)"),
     (["  -| -"], {"OUT.TXT": b"  -0\r\n\x1a"}), (["  +| +"], {"OUT.TXT": b"  +0\r\n"}), None),
    ("a minus of a number read back and cut", SIGNED_CUT,
     (["  -| -"], {"OUT.TXT": b"  -1\r\n\x1a"}), (["  +| +"], {"OUT.TXT": b"  -1\r\n"}), None),
    # A piece set in a field ends the row: the screen shows no blanks after it.
    ("a piece of a field without a digit ending a row", USING_LSET_END, screen("%-.2E+01", " 37 |E+01"),
     screen("-E+01", " 45 |1"), [DIGITLESS_CUT, DIGITLESS]),
    ("a piece ending a row, another character", USING_LSET_END, screen("%-.2E+01", " 37 |E+01"),
     screen("-E+01", " 45 |2"), None),
    ("a piece ending a row after another character on each side", USING_LSET_END, screen("%-.2E+01", " 37 |E+01"),
     screen("-E+01", " 45 !1"), None),
    # MID$ and RIGHT$ past the end of GW-BASIC's shorter text give shorter pieces.
    ("pieces past the end of a field without a digit read back", USING_PAST_END, screen("%.1E+07", "E+0.1E+07"),
     screen(" E+07", "07 E+07"), [DIGITLESS_CUT, DIGITLESS]),
    ("pieces past the end, other digits", USING_PAST_END, screen("%.1E+07", "E+0.1E+07"),
     screen(" E+07", "08 E+07"), None),
    ("pieces past the end, in the other order", USING_PAST_END, screen("%.1E+07", "E+0.1E+07"),
     screen(" E+07", " E+0707"), None),
    ("a start past the end of a field without a digit, read back again", USING_LEFT_PAST_END,
     (["%.2E+01", "%.2E+0"], {"E.TXT": b'"%.2E+0"\r\n'}), (["E+01", "E+01"], {"E.TXT": b'"E+01"\r\n'}),
     [DIGITLESS_CUT, DIGITLESS]),
    ("a start past the end, another exponent", USING_LEFT_PAST_END,
     (["%.2E+01", "%.2E+0"], {"E.TXT": b'"%.2E+0"\r\n'}), (["E+01", "E+02"], {"E.TXT": b'"E+02"\r\n'}), None),
    ("a start past the end, LEFT$ of a text joined to itself", USING_LEFT_PAST_END.replace("LEFT$(S$,", "LEFT$(S$+S$,"),
     (["%.2E+01", "%.2E+0"], {"E.TXT": b'"%.2E+0"\r\n'}), (["E+01", "E+01"], {"E.TXT": b'"E+01"\r\n'}), None),
    # Joined to a constant and set into a longer field, the family's text pushes it on.
    ("a field without a digit read back, joined and set into a longer field", USING_JOINED_FIELD,
     screen("%.3E+01", "%.3E+01X YA|%.3E+01X YA"), screen(" E+01", " E+01X Y  A| E+01X Y  A"),
     [DIGITLESS_CUT, DIGITLESS]),
    ("joined and set into a longer field, another constant after it", USING_JOINED_FIELD,
     screen("%.3E+01", "%.3E+01X YA|%.3E+01X YA"), screen(" E+01", " E+01X Z  A| E+01X Z  A"), None),
    ("joined and set into a field of a length the program does not give",
     USING_JOINED_FIELD.replace("10 AS G$,1 AS H$", "9 AS G$,2 AS H$"),
     screen("%.3E+01", "%.3E+01X YA|%.3E+01X YA"), screen(" E+01", " E+01X Y  A| E+01X Y  A"), None),
    ("another variable joined and set into a longer field", USING_JOINED_FIELD.replace('S$+"X Y"', 'T$+"X Y"'),
     screen("%.3E+01", "%.3E+01X YA|%.3E+01X YA"), screen(" E+01", " E+01X Y  A| E+01X Y  A"), None),
    ("joined to a variable and set into a longer field", USING_JOINED_FIELD.replace('S$+"X Y"', "S$+T$"),
     screen("%.3E+01", "%.3E+01X YA|%.3E+01X YA"), screen(" E+01", " E+01X Y  A| E+01X Y  A"), None),
    ("a field without a digit read back whole beside a piece of it", WHOLE_BESIDE_PIECE,
     screen("0%.3D+00%         l|%         l"), screen("0 D+00          l|          l"), [DIGITLESS_CUT]),
    ("a field without a digit read back whole twice beside a piece of it", WHOLE_BESIDE_PIECE,
     screen('"%.3D+00%.3D+00","%.3D+"'), screen('" D+00 D+00"," D+00"'), [DIGITLESS_CUT]),
    ("a whole text beside a piece of it, the piece otherwise", WHOLE_BESIDE_PIECE,
     screen("0%.3D+00%         l|%         l"), screen("0 D+00-         l|-         l"), None),
    ("a whole text beside a piece of it, the whole text otherwise", WHOLE_BESIDE_PIECE,
     screen("0%.3D+00%         l|%         l"), screen("0 D+01          l|          l"), None),
    ("pieces past the end, MID$ of a text joined to itself", USING_PAST_END.replace("MID$(S$,", "MID$(S$+S$,"),
     screen("%.1E+07", "E+0.1E+07"), screen(" E+07", "07 E+07"), None),
    ("pieces past the end, RIGHT$ of a text joined to itself", USING_PAST_END.replace("RIGHT$(S$,", "RIGHT$(S$+S$,"),
     screen("%.1E+07", "E+0.1E+07"), screen(" E+07", "07 E+07"), None),
    ("a piece of a field without a digit that lost its blank inside a line", USING_CUT_BACK,
     (["%.3E+05", "X3E+05"], {}), ([" E+05", "XE+05"], {}), None),
    ("a field without a digit read back and cut beside another difference", USING_CUT_BACK,
     (["%.3E+05", "3E+05 7"], {}), ([" E+05", " E+05 8"], {}), None),
    ("a field without a digit cut where no file is read back", USING_ZERO + '20 PRINT RIGHT$(S$,5);ASC(S$)\r\n',
     (["%.3E+05", "3E+05"], {}), ([" E+05", " E+05"], {}), None),
    ("a field without a digit read back where RIGHT$ and ASC are not called", USING_READ_BACK,
     (["%.3E+05", "3E+05          0"], {}), ([" E+05", " E+05          0"], {}), None),
    # The letter of a double of N88-BASIC's in such a field.
    ("a double function's letter in a field without a digit", SQR_DOUBLE, ([], {"OUT.TXT": b"%.6E+00\r\n\x1a"}),
     ([], {"OUT.TXT": b" D+00\r\n"}), [CONTROL_Z, DIGITLESS, DOUBLE_LETTER]),
    ("VAL's letter in a field without a digit", VAL_SQR, screen(" E+00 1.4"), screen(" D+00 1.4"), [DOUBLE_LETTER]),
    ("a double's letter without a digit where no double is reckoned", USING_ZERO, screen(" E+00"), screen(" D+00"),
     None),
    ("a double's letter in another column", VAL_SQR, screen(" E+00  "), screen("  D+00 "), None),
    ("a double's letter where the field has a digit's place", SQR_DOUBLE.replace('"#^^^^"', '"##^^^^"'),
     screen(" E+00"), screen(" D+00"), None),
    # Numbers that differ each by a rule of its own on one line.
    ("a last place and a last bit on one line", PLAIN, screen(" 1.414213  3.141589879989624"),
     screen(" 1.414214  3.141590118408203"), [SEVERAL]),
    ("a last place and a double function's digits on one line", SQR_DOUBLE, screen(" 1.414213  .5773503"),
     screen(" 1.414214  .5773502691896257"), [SEVERAL]),
    ("a last place and a double's digits where no function of a double is", PLAIN, screen(" 1.414213  .5773503"),
     screen(" 1.414214  .5773502691896257"), None),
    ("VAL's double against the single of its seven digits", VAL_SQR, screen(" 1.714286  121.5858"),
     screen(" 1.714285714285714  121.5857864618301"), [VAL_DOUBLE]),
    ("VAL's double in a double's form", VAL_SQR, screen('"",32,-2.5E-10,0'), screen('"",32,-.00000000025,0'),
     [VAL_DOUBLE]),
    ("VAL's double in a double's form, another value", VAL_SQR, screen('-2.5E-10'), screen('-.00000000026'), None),
    ("VAL's single read back into a double", VAL_SQR, screen(" 124.4141998291016"), screen(" 124.4142135381699"),
     [VAL_DOUBLE]),
    ("a double read back that is no single beside VAL's double", VAL_SQR, screen(" 124.4141998291017"),
     screen(" 124.4142135381699"), None),
    ("VAL's double against a single two places off", VAL_SQR, screen(" 1.714288"), screen(" 1.714285714285714"),
     None),
    ("a row ended in blanks after VAL's double", VAL_SQR, screen(BLANKS_THERE[:80], BLANKS_THERE[80:]),
     screen(BLANKS_HERE[:80].rstrip(), BLANKS_HERE[80:]), [VAL_DOUBLE]),
    ("a row ended in blanks, one fewer on the next row", VAL_SQR, screen(BLANKS_THERE[:80], BLANKS_THERE[80:]),
     screen(BLANKS_HERE[:80].rstrip(), BLANKS_HERE[81:]), None),
    ("VAL's double read back and cut", VAL_READ_CUT, VAL_READ_CUT_THERE, VAL_READ_CUT_HERE,
     [CONTROL_Z, NUMBER_CUT, VAL_DOUBLE]),
    ("VAL's double read back and cut, another piece", VAL_READ_CUT, VAL_READ_CUT_THERE,
     (["-0"], VAL_READ_CUT_HERE[1]), None),
    ("VAL's double read back, a join cut from its middle", VAL_READ_CUT.replace("LEFT$(S$+T$,2)", "MID$(S$+T$,3)"),
     ([".5E-10,3A,B"], VAL_READ_CUT_THERE[1]), (["00000000025,3A,B"], VAL_READ_CUT_HERE[1]),
     [CONTROL_Z, NUMBER_CUT, VAL_DOUBLE]),
    ("VAL's double read back, a join cut from another place", VAL_READ_CUT.replace("LEFT$(S$+T$,2)", "MID$(S$+T$,3)"),
     ([".5E-10,3A,B"], VAL_READ_CUT_THERE[1]), (["000000025,3A,B"], VAL_READ_CUT_HERE[1]), None),
    ("VAL's double read back, a join cut for a count", VAL_READ_CUT.replace("LEFT$(S$+T$,2)", "MID$(S$+T$,3,20)"),
     ([".5E-10,3A,B"], VAL_READ_CUT_THERE[1]), (["00000000025,3A,B"], VAL_READ_CUT_HERE[1]), None),
    ("VAL's double read back, cut, the file it came from written over", VAL_READ_CUT_ECHOED,
     ([".5E-10,3A,B"], {"E.TXT": b'"-2.5E-10,3"\r\n\x1a'}), (["00000000025,3A,B"], {"E.TXT": b'"-.00000000025,3"\r\n'}),
     [CONTROL_Z, NUMBER_CUT, VAL_DOUBLE]),
    ("a read back text cut where its quoted line holds more than one item", VAL_READ_CUT_ECHOED,
     (['.5E-10,3","XA,B'], {"E.TXT": b'"-2.5E-10,3","X"\r\n\x1a'}), (['00000000025,3","XA,B'], {"E.TXT": b'"-.00000000025,3","X"\r\n'}),
     None),
    ("an exponent field rounded up there, read back and cut", ROUNDED_READ_CUT, (["0"], {"D.TXT": b"+1.00E+00\r\n\x1a"}),
     (["1"], {"D.TXT": b"+1.00E+01\r\n"}), [CONTROL_Z, NUMBER_CUT, ROUNDED_UP]),
    ("an exponent field rounded up there, cut to another digit", ROUNDED_READ_CUT, (["0"], {"D.TXT": b"+1.00E+00\r\n\x1a"}),
     (["2"], {"D.TXT": b"+1.00E+01\r\n"}), None),
    ("an exponent two up, read back and cut", ROUNDED_READ_CUT, (["0"], {"D.TXT": b"+1.00E+00\r\n\x1a"}),
     (["2"], {"D.TXT": b"+1.00E+02\r\n"}), None),
    ("VAL's double read back and cut to another length", VAL_READ_CUT.replace("+T$,2)", "+T$,3)"),
     VAL_READ_CUT_THERE, VAL_READ_CUT_HERE, None),
    ("a double read back and cut where no VAL is", VAL_READ_CUT.replace("VAL(STR$(-2.5D-10))", "-2.5E-10"),
     VAL_READ_CUT_THERE, VAL_READ_CUT_HERE, None),
    ("VAL's double read back and cut, written after another item", VAL_READ_CUT,
     (["-2"], {"D.TXT": b"3,-2.5E-10\r\n\x1a"}), (["-."], {"D.TXT": b"3,-.00000000025\r\n"}), None),
    ("a double's two forms read back after a number and cut", FORMS_READ_CUT,
     (["3.3"], {"D.TXT": b" 0  3.333333383003871D-02  0 \r\n\x1a"}),
     ([".03"], {"D.TXT": b" 0  .0333333338300387  0 \r\n"}), [CONTROL_Z, NUMBER_CUT, SIXTEENTH]),
    ("a double's two forms read back and cut, the numbers further apart", FORMS_READ_CUT,
     (["3.3"], {"D.TXT": b" 0  3.333333383003871D-02  0 \r\n\x1a"}),
     ([".03"], {"D.TXT": b" 0  .0333333348300387  0 \r\n"}), None),
    ("LEN of a cut of VAL's double read back", LEN_OF_CUT, ([" 5"], LEN_OF_CUT_THERE), ([" 6"], LEN_OF_CUT_HERE),
     [CONTROL_Z, NUMBER_CUT, VAL_DOUBLE]),
    ("LEN of a cut of VAL's double read back, another length", LEN_OF_CUT, ([" 5"], LEN_OF_CUT_THERE),
     ([" 7"], LEN_OF_CUT_HERE), None),
    ("a length apart where no cut is measured", LEN_OF_CUT.replace("LEN(LEFT$(T$,6))", "LEN(T$)-1:X$=LEFT$(T$,6)"),
     ([" 5"], LEN_OF_CUT_THERE), ([" 6"], LEN_OF_CUT_HERE), None),
    ("VAL's exponent letter read back and cut", VAL_LETTER_CUT, (["E"], {"D.TXT": b"+0.00E+00\r\n\x1a"}),
     (["D"], {"D.TXT": b"+0.00D+00\r\n"}), [CONTROL_Z, NUMBER_CUT, VAL_DOUBLE]),
    ("a letter read back and cut from lines VAL's rule does not take", VAL_LETTER_CUT,
     (["E"], {"D.TXT": b"+0.00E+00\r\n\x1a"}), (["F"], {"D.TXT": b"+0.00F+00\r\n"}), None),
    ("VAL's exponent read back to a comma and cut from its end", VAL_LETTER_CUT.replace("MID$(T$,6,1)", "RIGHT$(T$,4)"),
     (["E+00"], {"D.TXT": b"+0.00E+00,7\r\n\x1a"}), (["D+00"], {"D.TXT": b"+0.00D+00,7\r\n"}),
     [CONTROL_Z, NUMBER_CUT, VAL_DOUBLE]),
    ("VAL's exponent letter, another place cut", VAL_LETTER_CUT.replace("MID$(T$,6,1)", "MID$(T$,5,1)"),
     (["E"], {"D.TXT": b"+0.00E+00\r\n\x1a"}), (["D"], {"D.TXT": b"+0.00D+00\r\n"}), None),
    ("a line's blanks wrapped onto a row of their own after VAL's double", VAL_SQR,
     ([WRAPPED_THERE.rstrip(), "OK"], WRAPPED_FILE_THERE), ([WRAPPED_HERE.rstrip(), "", "OK"], WRAPPED_FILE_HERE),
     [VAL_DOUBLE]),
    ("an empty row after VAL's double whose file line's blanks end at the row's end", VAL_SQR,
     ([WRAPPED_THERE.rstrip(), "OK"], {"T.TXT": WRAPPED_THERE.rstrip().encode() + b"     \r\n"}),
     ([WRAPPED_HERE.rstrip(), "", "OK"], {"T.TXT": WRAPPED_HERE.rstrip().encode() + b"     \r\n"}), None),
    ("a row of Kivo's own after a line whose blanks went past the row's end", VAL_SQR,
     ([WRAPPED_THERE.rstrip(), "OK"], WRAPPED_FILE_THERE), ([WRAPPED_HERE.rstrip(), "B", "OK"], WRAPPED_FILE_HERE),
     None),
    ("an empty row after VAL's double where python3-pcbasic shows none", VAL_SQR,
     ([WRAPPED_THERE.rstrip(), "OK"], WRAPPED_FILE_THERE), ([WRAPPED_HERE.rstrip(), "", "", "OK"], WRAPPED_FILE_HERE),
     None),
    ("an empty row after a row a wider last place filled there", LAST_PLACE_ROW,
     screen(FULL_ROW_THERE, "", "", " 0"), screen("X" * 66 + "-.075", "", " 0"), [LAST_PLACE]),
    ("an empty row after a full row there, Kivo's full too", LAST_PLACE_ROW,
     screen(FULL_ROW_THERE, "", "", " 0"), screen("X" * 66 + "-7.500002E-02", "", " 0"), None),
    ("an empty row after a row short of the 80th column there", LAST_PLACE_ROW,
     screen(FULL_ROW_THERE[1:], "", "", " 0"), screen("X" * 65 + "-.075", "", " 0"), None),
    ("VAL's exponent letter cut at a field's end", VAL_SQR, (["|1.23E+|"], {"R.DAT": b" 1.23E+"}),
     (["|1.23D+|"], {"R.DAT": b" 1.23D+"}), [VAL_DOUBLE]),
    ("VAL's exponent letter cut, another sign", VAL_SQR, (["|1.23E+|"], {}), (["|1.23D-|"], {}), None),
    ("VAL's double touching a field's exponent without a digit", VAL_SQR, screen(" D-01 E+03 E+0114.28571"),
     screen(" D-01 E+03 E+0114.28571428571429"), [VAL_DOUBLE]),
    ("another number touching a field's exponent without a digit", VAL_SQR, screen(" D-01 E+03 E+0114.38571"),
     screen(" D-01 E+03 E+0114.28571428571429"), None),
    ("a piece of VAL's double read back, a comma's zone after it", VAL_CUT_ZONE,
     (["Q;R1  1" + " " * 7 + " 2"], VAL_CUT_ZONE_THERE), (["Q;R1000000014901161  1" + " " * 6 + " 2"], VAL_CUT_ZONE_HERE),
     [NUMBER_CUT, VAL_DOUBLE]),
    ("a piece of VAL's double read back, blanks after it short of a zone", VAL_CUT_ZONE,
     (["Q;R1  1" + " " * 7 + " 2"], VAL_CUT_ZONE_THERE), (["Q;R1000000014901161  1" + " " * 5 + " 2"], VAL_CUT_ZONE_HERE),
     None),
    ("a piece of VAL's double read back, blanks after it a zone apart past a zone's start", VAL_CUT_ZONE,
     (["Q;R1  1" + " " * 10 + "X"], VAL_CUT_ZONE_THERE), (["Q;R1000000014901161  1" + " " * 9 + "X"], VAL_CUT_ZONE_HERE),
     None),
    ("blanks short of a zone where no piece moved them", VAL_CUT_ZONE,
     (["Q;R1  1" + " " * 7 + " 2"], VAL_CUT_ZONE_THERE), (["Q;R1  1" + " " * 21 + " 2"], VAL_CUT_ZONE_HERE), None),
    ("VAL's exponent letter E on Kivo's side", VAL_SQR, screen("0.00D+00"), screen("0.00E+00"), None),
    ("VAL's value in a single's form on Kivo's side", VAL_SQR, screen("-.00000000025"), screen("-2.5E-10"), None),
    ("a last place and VAL's exponent letter on one line", VAL_SQR, screen(" 1.414213     %.7E+01"),
     screen(" 1.414214     %.7D+01"), [SEVERAL]),
    ("a last place and an exponent letter where VAL is not called", SQR_DOUBLE.replace("SQR(ABS(D#))", "7#"),
     screen(" 1.414213     %.7E+01"), screen(" 1.414214     %.7D+01"), None),
    ("an exponent field rounded up and VAL's double on one line", VAL_SQR, screen(" 1.00E-01-1.00D+09 0.00E+00"),
     screen(" 1.00E-01-1.00D+10 0.00D+00"), [SEVERAL]),
    ("a last place and a whole number kept in a single on one line", PLAIN, screen(" 1.414213,1.234567E+07"),
     screen(" 1.414214,12345670"), [SEVERAL]),
    ("a last place and a constant's bit in a double on one line", PI_LESS_PI,
     screen(" 7.142858E-02 -2.773600165983936D-06"), screen(" 7.142857E-02 -2.535181586882373D-06"), [SEVERAL]),
    ("a last place and a bit of a constant the program does not write", PLAIN,
     screen(" 7.142858E-02 -2.773600165983936D-06"), screen(" 7.142857E-02 -2.535181586882373D-06"), None),
    ("a text read back after a wider number", TEXT_AFTER_WIDER, (["0        -32768"], TEXT_AFTER_WIDER_THERE),
     (["0       -32768"], TEXT_AFTER_WIDER_HERE), [CONTROL_Z, READ_AFTER_WIDER, VAL_DOUBLE]),
    ("a text read back after a wider number, up to a comma", TEXT_AFTER_WIDER,
     (["0        -32768"], {"D.TXT": b" .2  0        -32768 ,Z\r\n\x1a"}),
     (["0       -32768"], {"D.TXT": b" .2000000029802322  0       -32768 ,Z\r\n"}), [CONTROL_Z, READ_AFTER_WIDER, VAL_DOUBLE]),
    ("a text read back after a wider number, otherwise", TEXT_AFTER_WIDER, (["0        -32768"], TEXT_AFTER_WIDER_THERE),
     (["0       -32767"], TEXT_AFTER_WIDER_HERE), None),
    ("a text read back whole, not after a number", TEXT_AFTER_WIDER.replace("INPUT #2,A,T$", "LINE INPUT #2,T$"),
     (["0        -32768"], TEXT_AFTER_WIDER_THERE), (["0       -32768"], TEXT_AFTER_WIDER_HERE), None),
    ("a text read back alone, no number with it", TEXT_AFTER_WIDER.replace("INPUT #2,A,T$", "INPUT #2,T$"),
     (["0        -32768"], TEXT_AFTER_WIDER_THERE), (["0       -32768"], TEXT_AFTER_WIDER_HERE), None),
    # The file's own line is no piece of itself: a number apart there stays open.
    ("a file's line whose text after a number differs, read back", TEXT_AFTER_WIDER,
     (["5 X"], {"D.TXT": b" 0  5 X\r\n\x1a"}), (["7 X"], {"D.TXT": b" 0  7 X\r\n"}), None),
    ("a text read back after a number apart by more than a rule", TEXT_AFTER_WIDER,
     (["0        -32768"], TEXT_AFTER_WIDER_THERE),
     (["0       -32768"], {"D.TXT": b" .3000000029802322  0       -32768 \r\n"}), None),
    ("a last place and a unit on one line", PLAIN, screen(" 1.414213  1000000"), screen(" 1.414214  1000001"), None),
    # A C format leaking shows however both sides agree.
    ("a C format on both screens", PLAIN, screen("%.1E"), screen("%.1E"), None),
    ("a C format before a number", PLAIN, screen("%.1E 5"), screen("%.1E 5"), None),
    ("a digitless field's text read back and cut where the whole text shows", USING_MID_BACK,
     screen("%.5E+00", '"%.5E","X1"'), screen("E+00", '"E+0","X1"'), [DIGITLESS_CUT, DIGITLESS]),
    ("a line holding a digitless field's text read back and cut inside it", USING_LINE_MID,
     line_mid(b"123%.1E+012   -12 \r\n\x1a", ".1E+012   -12"), line_mid(b"123 E+012     -12 \r\n", "E+012     -12"),
     [CONTROL_Z, DIGITLESS_LINE_CUT, DIGITLESS]),
    ("a line's piece with another digit", USING_LINE_MID, line_mid(b"123%.1E+012   -12 \r\n\x1a", ".1E+012   -12"),
     line_mid(b"123 E+012     -12 \r\n", "E+012     -13"), None),
    ("a line's piece with a blank too many", USING_LINE_MID, line_mid(b"123%.1E+012   -12 \r\n\x1a", ".1E+012   -12"),
     line_mid(b"123 E+012     -12 \r\n", "E+012      -12"), None),
    # Read whole, the line keeps its blanks at either end: the cut counts the first.
    ("such a line read whole and cut", USING_LINE_MID.replace("INPUT", "LINE INPUT"),
     line_mid(b" 5 %.1E+012   -12 \r\n\x1a", ".1E+012   -12 |"), line_mid(b" 5  E+012     -12 \r\n", "E+012     -12 |"),
     [CONTROL_Z, DIGITLESS_LINE_CUT, DIGITLESS]),
    ("a piece of a line with a last place beside such a text", USING_LINE_MID,
     line_mid(b"AB%.1E+01 -.3333333 \r\n\x1a", "1E+01 -.3333333"), line_mid(b"AB E+01 -.3333334 \r\n", "+01 -.3333334"),
     None),
    ("a C format beside another field's whole text", USING_MID_BACK, screen("%.5E+00", '"%.4E","X1"'),
     screen("E+00", '"%.4E","X1"'), None),
    # Equal sides: only the C format's check may leave them open.
    ("a field's whole text and its cut on both screens", USING_MID_BACK, screen("%.5E+00", "%.5E"),
     screen("%.5E+00", "%.5E"), []),
    ("a C format no field's whole text begins with, on both screens", USING_MID_BACK, screen("%.5E+00", "%.4E"),
     screen("%.5E+00", "%.4E"), None),
    ("a C format in both files", PLAIN, ([], {"OUT.TXT": b"%d\r\n"}), ([], {"OUT.TXT": b"%d\r\n"}), None),
    ("a field's overflow sign", PLAIN, screen("%123.00"), screen("%123.00"), []),
    ("an exponent field's overflow sign", PLAIN, screen("%.1E+01"), screen("%.1E+01"), []),
    # Kivo cuts a PRINT USING field at the row's end; python3-pcbasic begins a row with it.
    # The row ends with a number's blank at column 78: the field's first two blanks fill
    # the row here, and the screen cuts them off with its end.
    ("a field whose part in the row was blanks alone", USING_AFTER_ROW, screen(ROW_77, "    0", " .5"),
     screen(ROW_77, "  0", " .5"), [USING_CUT]),
    ("a field whose part in the row was blanks alone, one blank more here", USING_AFTER_ROW,
     screen(ROW_77, "    0", " .5"), screen(ROW_77, "   0", " .5"), None),
    ("a field whose part in the row was blanks alone, another digit", USING_AFTER_ROW, screen(ROW_77, "    0", " .5"),
     screen(ROW_77, "  1", " .5"), None),
    # A field of the same format ends the row, with no blank after it.
    ("a field whose part in the row was blanks alone, after a field", USING_ROW,
     screen("A" * 73 + "    1", "    2"), screen("A" * 73 + "    1", "  2"), [USING_CUT]),
    ("blanks alone in the row after a field, one blank more here", USING_ROW,
     screen("A" * 73 + "    1", "    2"), screen("A" * 73 + "    1", "   2"), None),
    ("a field with a point whose part in the row was a blank, after a field", USING_POINT_ROW,
     screen("A" * 72 + "   0.00", "  -0.50"), screen("A" * 72 + "   0.00", " -0.50"), [USING_CUT]),
    ("the same, one blank fewer here", USING_POINT_ROW, screen("A" * 72 + "   0.00", "  -0.50"),
     screen("A" * 72 + "   0.00", "-0.50"), None),
    ("a field's part in the row a blank after a number of the field's shape", '10 PRINT STRING$(73,"A");-12.5;:PRINT USING "###.#";-.5\r\n',
     screen("A" * 73 + "-12.5", " -0.5"), screen("A" * 73 + "-12.5", "-0.5"), [USING_CUT]),
    ("the same after a field with its point elsewhere", USING_POINT_ROW, screen("A" * 72 + "  0.000", "  -0.50"),
     screen("A" * 72 + "  0.000", " -0.50"), None),
    ("a field that passed the row's end", USING_ROW, screen("A" * 74 + "YX=", " 2.5 Y"),
     screen("A" * 74 + "YX= 2.", "5 Y"), [USING_CUT]),
    ("a field that passed the end of a row with a last place", USING_ROW_PLACE,
     screen(" .1428572 " + "A" * 64 + "YX=", " 2.5 Y"), screen(" .1428571 " + "A" * 64 + "YX= 2.", "5 Y"), [USING_CUT]),
    ("a field that passed the end of a row with a number further off", USING_ROW_PLACE,
     screen(" .1428579 " + "A" * 64 + "YX=", " 2.5 Y"), screen(" .1428571 " + "A" * 64 + "YX= 2.", "5 Y"), None),
    ("a field cut otherwise at the end of a row with a last place", USING_ROW_PLACE,
     screen(" .1428572 " + "A" * 64 + "YX=", " 2.5 Y"), screen(" .1428571 " + "A" * 64 + "YX= 2.", "6 Y"), None),
    ("a field pushed there, where VAL's wider double moved Kivo's row's end", VAL_FIELD_PUSHED,
     screen(VAL_FIELD_THERE, "*****10.00"), screen(VAL_FIELD_HERE, " 8  *****10.00"), [USING_CUT]),
    ("a field pushed there, another field here after VAL's wider double", VAL_FIELD_PUSHED,
     screen(VAL_FIELD_THERE, "*****10.00"), screen(VAL_FIELD_HERE, " 8  *****10.01"), None),
    ("a field pushed there that fitted in its row, VAL's wider double here", VAL_FIELD_PUSHED,
     screen(" 493.824 " + "A" * 49, "*****10.00"), screen(" 493.8240051269531 " + "A" * 49 + " *****10.00"), None),
    ("a field cut at a row's end, a comma's nearer zone after it here, then a row", USING_ZONED_CUT,
     screen("A" * 70, "%12345678.0-1" + " " * 15 + "-1", "-3"), screen("A" * 70 + "%12345678.", "0-1" + " " * 11 + "-1", "-3"),
     [USING_CUT]),
    ("a field cut at a row's end, a comma's zone after it off a zone here", USING_ZONED_CUT,
     screen("A" * 70, "%12345678.0-1" + " " * 15 + "-1", "-3"), screen("A" * 70 + "%12345678.", "0-1" + " " * 10 + "-1", "-3"),
     None),
    ("VAL's double in a field that passed the row's end", '10 PRINT STRING$(74,"A");:PRINT USING "+#.##^^^^";VAL("1 2")\r\n',
     screen("A" * 74, "+1.20E+01"), screen("A" * 74 + "+1.20D", "+01"), [USING_CUT]),
    ("VAL's double in a field that passed the row's end, another value", '10 PRINT STRING$(74,"A");:PRINT USING "+#.##^^^^";VAL("1 2")\r\n',
     screen("A" * 74, "+1.20E+01"), screen("A" * 74 + "+1.30D", "+01"), None),
    ("an asterisk field that passed the row's end", USING_ROW, screen("A" * 70 + "**-45.00", "******0.00"),
     screen("A" * 70 + "**-45.00**", "****0.00"), [USING_CUT]),
    ("an asterisk field cut otherwise", USING_ROW, screen("A" * 70 + "**-45.00", "******0.00"),
     screen("A" * 70 + "**-45.00**", "***0.00"), None),
    ("a grouped field that passed the row's end", USING_ROW, screen("A" * 66, "%100,000,000,000,000,000,000.00  -4.50"),
     screen("A" * 66 + "%100,000,000,000", ",000,000,000.00  -4.50"), [USING_CUT]),
    ("a format's literal run that passed the row's end", USING_LITERAL_RUN, screen("A" * 71 + "X= 1.0 Y", "X=72.0 Y"),
     screen("A" * 71 + "X= 1.0 YX", "=72.0 Y"), [USING_CUT]),
    ("a format's literal run cut, another field after it", USING_LITERAL_RUN, screen("A" * 71 + "X= 1.0 Y", "X=72.0 Y"),
     screen("A" * 71 + "X= 1.0 YX", "=73.0 Y"), None),
    ("a format's literal run pushed where it fitted in the row", USING_LITERAL_RUN.replace("71", "70"),
     screen("A" * 70 + "X= 1.0 Y", "X=72.0 Y"), screen("A" * 70 + "X= 1.0 YX=", "72.0 Y"), None),
    ("a field pushed where it fitted in the row", USING_ROW, screen("A" * 70 + "YX=", " 2.5 Y"),
     screen("A" * 70 + "YX= 2.5 Y"), None),
    ("a text pushed to the next row", USING_ROW, screen("A" * 77, "XYZ"), screen("A" * 77 + "XYZ"), None),
    ("a field cut where the program has no PRINT USING", PLAIN, screen("A" * 74 + "YX=", " 2.5 Y"),
     screen("A" * 74 + "YX= 2.", "5 Y"), None),
    ("a text field pushed twice to the next row", USING_TEXTS, screen("[" + LONG_TEXT + "][", LONG_TEXT + "][", LONG_TEXT + "]"),
     rows_of("[" + LONG_TEXT + "][" + LONG_TEXT + "][" + LONG_TEXT + "]"), [USING_CUT]),
    # The pushed text filled its row but for a blank there, which the screen cut off.
    ("a pushed text going on past a row's blank end", '10 PRINT "AB";:PRINT USING "&";STRING$(79,"X")+"  YZ"\r\n',
     screen("AB", "X" * 79, " YZ"), screen("AB" + "X" * 78, "X  YZ"), [USING_CUT]),
    ("a pushed text going on past a row's blank end, another end", '10 PRINT "AB";:PRINT USING "&";STRING$(79,"X")+"  YZ"\r\n',
     screen("AB", "X" * 79, " YZ"), screen("AB" + "X" * 78, "X  YQ"), None),
    ("a pushed text that ended its line, then a blank and more on Kivo's", '10 PRINT STRING$(70,"A");:PRINT USING "&";STRING$(40,"X")\r\n',
     screen("A" * 70, "X" * 40, "YZ"), screen("A" * 70 + "X" * 10, "X" * 30 + " YZ"), None),
    ("a text field pushed where no format has a text field", USING_ROW, screen("[" + LONG_TEXT + "][", LONG_TEXT + "]"),
     rows_of("[" + LONG_TEXT + "][" + LONG_TEXT + "]"), None),
    ("a text field pushed, another text on Kivo's row", USING_TEXTS, screen("[" + LONG_TEXT + "][", LONG_TEXT + "]"),
     rows_of("[" + LONG_TEXT + "][" + LONG_TEXT.replace("O", "Q") + "]"), None),
    ("a field cut at a row's end, the zones after it in its own row", USING_ROW,
     screen(FIELD_ROW, "%100000000000000000000 1     1  3          3 RUN 1 -1"),
     screen(FIELD_ROW + "%100000000000", "000000000 1    1  3          3 RUN 1 -1"), [USING_CUT]),
    ("a field cut at a row's end, a zone after it elsewhere", USING_ROW,
     screen(FIELD_ROW, "%100000000000000000000 1     1  3          3 RUN 1 -1"),
     screen(FIELD_ROW + "%100000000000", "000000000 1      1  3          3 RUN 1 -1"), None),
    ("a field cut at a row's end, another item after it", USING_ROW,
     screen(FIELD_ROW, "%100000000000000000000 1     1  3          3 RUN 1 -1"),
     screen(FIELD_ROW + "%100000000000", "000000000 1    2  3          3 RUN 1 -1"), None),
    ("a cut field whose row goes on otherwise", USING_ROW, screen("A" * 74 + "YX=", " 2.5 Y"),
     screen("A" * 74 + "YX= 2.", "5 Z"), None),
    ("a field cut and another line differing", USING_ROW, screen("A" * 74 + "YX=", " 2.5 Y", "B"),
     screen("A" * 74 + "YX= 2.", "5 Y", "C"), None),
    # Kivo's DEF types follow the text: only what a line shows after "K=" may differ.
    ("K shown as the last DEF in the text has it", K_SHOWN, screen("K= 8", "K= 2.5"), screen("K= 0", "K= 2.5"),
     [DEF_TYPES]),
    ("K's rows after a comma's item that a last place pushed to the next row there", K_AFTER_COMMA,
     screen(*COMMA_PUSHED_THERE, "K= 8", "K= 2.5"), screen(COMMA_KEPT_HERE, "K= 0", "K= 2.5"), [LAST_PLACE, DEF_TYPES]),
    ("K's rows after a pushed comma's item, one shown otherwise", K_AFTER_COMMA,
     screen(*COMMA_PUSHED_THERE, "K= 8", "K= 2.5"), screen(COMMA_KEPT_HERE, "K= 3", "K= 2.5"), None),
    ("K's rows after a pushed comma's item that differs", K_AFTER_COMMA,
     screen(*COMMA_PUSHED_THERE, "K= 8", "K= 2.5"), screen(COMMA_KEPT_HERE[:-1] + "1", "K= 0", "K= 2.5"), None),
    ("K's rows after a pushed comma's item and a line of Kivo's own", K_AFTER_COMMA,
     screen(*COMMA_PUSHED_THERE, "K= 8", "K= 2.5"), screen(COMMA_KEPT_HERE, "B", "K= 0", "K= 2.5"), None),
    ("K's rows after a pushed comma's item, a line missing here", K_AFTER_COMMA,
     screen(*COMMA_PUSHED_THERE, "B", "K= 8", "K= 2.5"), screen(COMMA_KEPT_HERE, "K= 0", "K= 2.5"), None),
    ("K's rows after a pushed comma's item, a line missing at the end here", K_AFTER_COMMA,
     screen(*COMMA_PUSHED_THERE, "K= 8", "K= 2.5", "B"), screen(COMMA_KEPT_HERE, "K= 0", "K= 2.5"), None),
    ("K's wider value filling the family's row", K_THIRD, screen("X" * 60 + "K= .3333333333333333", "", "K= 8"),
     screen("X" * 60 + "K= 0", "K= 8"), [DEF_TYPES]),
    ("K's wider value whose blank fills the family's row", K_THIRD,
     screen("X" * 59 + "K= .3333333333333333", "", "K= 8"), screen("X" * 59 + "K= 0", "K= 8"), [DEF_TYPES]),
    ("K's wider value that began the family's next row", K_THIRD, screen("X" * 63 + "K=", " .3333333333333333", "K= 8"),
     screen("X" * 63 + "K= 0", "K= 8"), [DEF_TYPES]),
    ("K's value on the next row where Kivo's is another", K_THIRD, screen("X" * 63 + "K=", " .3333333333333333", "K= 8"),
     screen("X" * 63 + "K= 1", "K= 8"), None),
    ("K's wider value short of the family's full row", K_THIRD, screen("X" * 58 + "K= .3333333333333333", "", "K= 8"),
     screen("X" * 58 + "K= 0", "K= 8"), None),
    ("K in the zone that narrower fields before it moved", K_AFTER_FIELDS,
     screen("%.1E+01%.2E+01%.3E+01%.4E+01-2" + " " * 12 + "K=TXT", "K= 2.5"),
     screen(" E+01 E+01 E+01 E+01-2" + " " * 6 + "K= 0", "K= 2.5"), [DIGITLESS, DEF_TYPES]),
    ("K a zone further than narrower fields before it leave it", K_AFTER_FIELDS,
     screen("%.1E+01%.2E+01%.3E+01%.4E+01-2" + " " * 12 + "K=TXT", "K= 2.5"),
     screen(" E+01 E+01 E+01 E+01-2" + " " * 20 + "K= 0", "K= 2.5"), None),
    # Narrower, " 0 " ends at column 29 here, its blank cut at the row's end: K's zone is 42.
    ("K's zone after a number that narrower fields brought to a zone's start", K_AFTER_FIELDS,
     screen("%.3E+01%-.1D+13%.4E+01FFFD# 2  1  0" + " " * 7 + "K=TXT", "K= 2.5"),
     screen(" E+01-D+13 E+01FFFD# 2  1  0" + " " * 14 + "K= 0", "K= 2.5"), [DIGITLESS, DEF_TYPES]),
    ("K a zone past that number's", K_AFTER_FIELDS,
     screen("%.3E+01%-.1D+13%.4E+01FFFD# 2  1  0" + " " * 7 + "K=TXT", "K= 2.5"),
     screen(" E+01-D+13 E+01FFFD# 2  1  0" + " " * 28 + "K= 0", "K= 2.5"), None),
    # K's value began a zone's column by chance; Kivo's line ends before it.
    # Two commas after narrower fields (an empty text between), a last place after them, and
    # the family's comma from column 56 on begins a row that K's line ends.
    # A field two columns narrower moves a comma's zone a zone sooner at most.
    ("zones after a narrower field and a text", FIELD_TEXT_ZONES, screen("%.1E+01ABCDEF" + " " * 43 + "X"),
     screen(" E+01ABCDEF" + " " * 45 + "X"), [DIGITLESS]),
    ("two zones sooner after a field two columns narrower", FIELD_TEXT_ZONES,
     screen("%.1E+01ABCDEF" + " " * 43 + "X"), screen(" E+01ABCDEF" + " " * 17 + "X"), None),
    # Blanks a program printed keep their number; an item a zone's start only here moved.
    ("a field without a digit before blanks of SPACE$", FIELD_SPACES, screen("%.1E+01ABC" + " " * 22 + "X"),
     screen(" E+01ABC" + " " * 22 + "X"), [DIGITLESS]),
    ("a field without a digit before blanks of SPACE$, the item at a zone's start", FIELD_SPACES,
     screen("%.1E+01ABC" + " " * 22 + "X"), screen(" E+01ABC" + " " * 20 + "X"), None),
    ("two zones after narrower fields, a comma's row joined before K", K_AFTER_TWO_ZONES,
     screen(TWO_ZONES_THERE, " 0  0 Q;RK= 8", "K= 2.5"), screen(TWO_ZONES_HERE + "      0  0 Q;RK= 0", "K= 2.5"),
     [DIGITLESS, DEF_TYPES]),
    ("two zones after narrower fields, the number a zone on", K_AFTER_TWO_ZONES,
     screen(TWO_ZONES_THERE, " 0  0 Q;RK= 8", "K= 2.5"),
     screen(TWO_ZONES_HERE.replace("1.414214", " " * 14 + "1.414214") + "0  0 Q;RK= 0", "K= 2.5"), None),
    ("two zones after narrower fields, another text before K", K_AFTER_TWO_ZONES,
     screen(TWO_ZONES_THERE, " 0  0 Q;RK= 8", "K= 2.5"), screen(TWO_ZONES_HERE + "      0  0 Q;SK= 0", "K= 2.5"),
     None),
    ("two zones after narrower fields, K another", K_AFTER_TWO_ZONES,
     screen(TWO_ZONES_THERE, " 0  0 Q;RK= 8", "K= 2.5"), screen(TWO_ZONES_HERE + "      0  0 Q;RK= 1", "K= 2.5"),
     None),
    ("K's value after narrower fields where Kivo's shows none", K_EMPTY_AFTER_FIELDS,
     screen("%.7E+02%-.3E+05%.3E+01 3 K= 2.5", "K=TXT"), screen(" E+02-E+05 E+01 3 K=", "K=TXT"),
     [DIGITLESS, DEF_TYPES]),
    ("K's value after narrower fields where Kivo's shows another", K_EMPTY_AFTER_FIELDS,
     screen("%.7E+02%-.3E+05%.3E+01 3 K= 2.5", "K=TXT"), screen(" E+02-E+05 E+01 3 K= 1", "K=TXT"), None),
    ("K's value filling the row twice, each with an empty row after it", K_FULL_TWICE,
     screen("A" * 59 + "K= .3333333333333333", "", "K=TXT", "A" * 59 + "K= .3333333333333333", "", "K=TXT"),
     screen("A" * 59 + "K=", "K=TXT", "A" * 59 + "K=", "K=TXT"), [DEF_TYPES]),
    ("K's value filling the row twice, Kivo's second row otherwise", K_FULL_TWICE,
     screen("A" * 59 + "K= .3333333333333333", "", "K=TXT", "A" * 59 + "K= .3333333333333333", "", "K=TXT"),
     screen("A" * 59 + "K=", "K=TXT", "A" * 58 + "K=", "K=TXT"), None),
    ("K after a field that went on from a full row", K_AFTER_CUT, screen("*" * 79, "%-1,234,567,890,123.00K= 8", "K= 2.5"),
     screen("*" * 79 + "%", "-1,234,567,890,123.00K= 0", "K= 2.5"), [DEF_TYPES, USING_CUT]),
    ("K after a cut field, with another value than any call gives", K_AFTER_CUT,
     screen("*" * 79, "%-1,234,567,890,123.00K= 8", "K= 2.5"), screen("*" * 79 + "%", "-1,234,567,890,123.00K= 1", "K= 2.5"),
     None),
    ("K after a cut field whose digits differ", K_AFTER_CUT, screen("*" * 79, "%-1,234,567,890,123.00K= 8", "K= 2.5"),
     screen("*" * 79 + "%", "-1,234,567,890,124.00K= 0", "K= 2.5"), None),
    ("K shown before any call, reached past a RETURN's error", K_FALLEN_INTO, screen("NEVER", "ERR", "K= 0"),
     screen("NEVER", "ERR", "K="), [DEF_TYPES]),
    ("K shown unset, reached past a line of a RETURN alone", K_FALLEN_INTO.replace('"NEVER":RETURN', '"NEVER"\r\n98 RETURN'),
     screen("NEVER", "ERR", "K= 0"), screen("NEVER", "ERR", "K="), [DEF_TYPES]),
    ("K shown unset past a line that ends in another word", K_FALLEN_INTO.replace('"NEVER":RETURN', '"NEVER"\r\n98 XRETURN'),
     screen("NEVER", "ERR", "K= 0"), screen("NEVER", "ERR", "K="), None),
    ("K shown unset where no RETURN's error leads into its line", K_FALLEN_INTO.replace('"NEVER":RETURN', '"NEVER":END'),
     screen("NEVER", "ERR", "K= 0"), screen("NEVER", "ERR", "K="), None),
    ("K shown unset where no handler goes on after an error", K_FALLEN_INTO.replace("RESUME NEXT", "RESUME 30"),
     screen("NEVER", "ERR", "K= 0"), screen("NEVER", "ERR", "K="), None),
    ("K shown with another value than any call gives", K_SHOWN, screen("K= 2.5"), screen("K= 3.5"), None),
    ("K shown with the value of another call", K_SHOWN, screen("K= 8"), screen("K= 2.5"), None),
    ("K shown by the family with a value it never had", K_SHOWN, screen("K= 7", "K= 2.5"),
     screen("K= 0", "K= 2.5"), None),
    ("K shown as a text where the last DEF is DEFSNG", K_SHOWN, screen("K= 8"), screen("K=TXT"), None),
    ("K shown where the program stores another value in it", K_SHOWN.replace("K=2.5", "K=3.5"),
     screen("K= 3.5"), screen("K= 2.5"), None),
    ("a difference before K is shown", K_SHOWN, screen(" 1 K= 8"), screen(" 2 K= 0"), None),
    ("K shown where no DEF type is written", PLAIN, screen("K= 8"), screen("K= 0"), None),
    ("K shown after a single's last place", K_SHOWN, screen(" 1.414213 K= 8"), screen(" 1.414214 K= 0"),
     [DEF_TYPES]),
    ("K shown after a whole number a unit apart", K_SHOWN, screen(" 1000000 K= 8"), screen(" 1000001 K= 0"), None),
    ("K shown after VAL's double in an exponent field", K_SHOWN + '40 PRINT USING "##.##^^^^";VAL(" -4 5");\r\n',
     screen("-4.50E+01K= 8"), screen("-4.50D+01K= 0"), [DEF_TYPES]),
    ("a handler run without an error", INTO_HANDLER,
     (["ERROR 3 IN 1060", "ERROR 0 IN 1060", "RESUME without error in 1080"], {}),
     (["ERROR 3 IN 1060", "ERROR 3 IN 1060", "ERROR 20 IN 1080", "ERROR 3 IN 1090"], {}), [NO_ERROR]),
    ("a handler's ERR of another line", INTO_HANDLER,
     (["ERROR 3 IN 1060", "ERROR 0 IN 1060", "RESUME without error in 1080"], {}),
     (["ERROR 3 IN 1060", "ERROR 3 IN 20", "ERROR 20 IN 1080", "ERROR 3 IN 1090"], {}), None),
    ("a handler run without an error, Kivo's RESUME not trapped", INTO_HANDLER,
     (["ERROR 3 IN 1060", "ERROR 0 IN 1060", "RESUME without error in 1080"], {}),
     (["ERROR 3 IN 1060", "ERROR 3 IN 1060", "RESUME without error in 1080"], {}), None),
    ("a handler run without an error, Kivo's error at its RESUME another", INTO_HANDLER,
     (["ERROR 3 IN 1060", "ERROR 0 IN 1060", "RESUME without error in 1080"], {}),
     (["ERROR 3 IN 1060", "ERROR 3 IN 1060", "ERROR 5 IN 1080", "ERROR 3 IN 1090"], {}), None),
    ("a handler run without an error, its RESUME in a line without one", INTO_HANDLER,
     (["ERROR 3 IN 1060", "ERROR 0 IN 1060", "RESUME without error in 1090"], {}),
     (["ERROR 3 IN 1060", "ERROR 3 IN 1060", "ERROR 20 IN 1090"], {}), None),
    ("K shown after an exponent letter where VAL is not called", K_SHOWN, screen("-4.50E+01K= 8"),
     screen("-4.50D+01K= 0"), None),
    # A handler shows ERR and ERL as "ERROR 53 IN 80" or as "ERR 53  80".
    ("a file error's number whose line begins the next row", FILE_ERRORS, screen("X" * 68 + " ERROR 52 IN", "90"),
     screen("X" * 68 + " ERROR 62 IN", "90"), [ERROR_NUMBERS]),
    ("a file error's number that began the next row", FILE_ERRORS, screen("X" * 74 + "ERROR", " 52 IN 90"),
     screen("X" * 74 + "ERROR", " 62 IN 90"), [ERROR_NUMBERS]),
    ("a file error's number that began the next row in the short form", FILE_ERRORS, screen("X" * 77 + "ERR", " 52  90"),
     screen("X" * 77 + "ERR", " 62  90"), [ERROR_NUMBERS]),
    ("a number that began the next row after no ERROR", FILE_ERRORS, screen("X" * 74 + "ERRAN", " 52 IN 90"),
     screen("X" * 74 + "ERRAN", " 62 IN 90"), None),
    ("a number that began the next row, its line another", FILE_ERRORS, screen("X" * 74 + "ERROR", " 52 IN 90"),
     screen("X" * 74 + "ERROR", " 62 IN 80"), None),
    ("a file error's number without its line, inside a row", FILE_ERRORS, screen("ERROR 52 IN X", "90"),
     screen("ERROR 62 IN X", "90"), None),
    ("a file error's number at a row's end whose line is another", FILE_ERRORS, screen("X" * 68 + " ERROR 52 IN", "90"),
     screen("X" * 68 + " ERROR 62 IN", "100"), None),
    ("a file error's number in either form", FILE_ERRORS, screen("ERROR 55 IN 80", "ERR 55  90"),
     screen("ERROR 54 IN 80", "ERR 54  90"), [ERROR_NUMBERS]),
    ("Input past end's number, which is the number of another file error of the family's", FILE_ERRORS,
     screen("ERR 62  90"), screen("ERR 55  90"), [ERROR_NUMBERS]),
    ("a file error's number renumbered once where a second pass is needed", OVERFLOW + FILE_ERRORS,
     (["ERR 62  90", " 1.414213", "Overflow in 20"], {}), (["ERR 55  90", " 1.414214"], {}),
     [ERROR_NUMBERS, LAST_PLACE, WHOLE]),
    ("a file error's number that is not the dialect's of it", FILE_ERRORS, screen("ERR 62  90"),
     screen("ERR 54  90"), None),
    ("another error's number", FILE_ERRORS, screen("ERR 5  90"), screen("ERR 6  90"), None),
    ("a file error's number raised by ERROR", FILE_ERRORS, screen("ERROR 55 IN 100"), screen("ERROR 54 IN 100"), None),
    ("a file error's number where no line works on a file", PLAIN, screen("ERR 55  10"), screen("ERR 54  10"), None),
    ("an ON number less a constant that overflows 16 bits", '190 ON N%-9 GOSUB 1070:PRINT "PAST"\r\n',
     screen("ERROR 6 IN 190"), screen("ERROR 5 IN 190"), [WHOLE]),
    ("an ON number of a single less a constant", '190 ON A-9 GOSUB 1070:PRINT "PAST"\r\n',
     screen("ERROR 6 IN 190"), screen("ERROR 5 IN 190"), None),
    ("an ON number that overflows 16 bits", ON_PRODUCT, screen("ERROR 6 IN 90", "ERR 6  90"),
     screen("ERROR 5 IN 90", "ERR 5  90"), [WHOLE]),
    ("an ON number that overflows 16 bits, after printed text", ON_PRODUCT, screen(" SP  1  ERROR 6 IN 90"),
     screen(" SP  1  ERROR 5 IN 90"), [WHOLE]),
    ("an ON number's error after printed text that differs", ON_PRODUCT, screen(" SP  1  ERROR 6 IN 90"),
     screen(" SP  2  ERROR 5 IN 90"), None),
    ("an ON number's error after a field another entry takes", '5 PRINT USING "+#.##^^^^";1000000-0.1#;\r\n' + ON_PRODUCT,
     screen("+1.00D+05ERROR 6 IN 90"), screen("+1.00D+06ERROR 5 IN 90"), [WHOLE, ROUNDED_UP]),
    ("an ON number's error after a field no entry takes", '5 PRINT USING "+#.##^^^^";1000000-0.1#;\r\n' + ON_PRODUCT,
     screen("+1.00D+05ERROR 6 IN 90"), screen("+2.00D+06ERROR 5 IN 90"), None),
    ("an ON number of ABS of a whole variable that overflows 16 bits", '60 ON ABS(N%) GOSUB 1020\r\n',
     screen("X", "Overflow in 60"), screen("X", "Illegal function call in 60"), [WHOLE]),
    ("an ON number of ABS of a single", '60 ON ABS(A) GOSUB 1020\r\n',
     screen("X", "Overflow in 60"), screen("X", "Illegal function call in 60"), None),
    ("an ON number's Overflow where Kivo stops otherwise", '60 ON ABS(N%) GOSUB 1020\r\n',
     screen("X", "Overflow in 60"), screen("X", "Type mismatch in 60"), None),
    ("an ON number's Overflow where Kivo stops in another line", '60 ON ABS(N%) GOSUB 1020\r\n70 X=1\r\n',
     screen("X", "Overflow in 60"), screen("X", "Illegal function call in 70"), None),
    ("an overflow at another line than ON's", ON_PRODUCT, screen("ERROR 6 IN 100"), screen("ERROR 5 IN 100"), None),
    ("an overflow where ON has no product", PLAIN.replace("PRINT 1", "ON N% GOTO 10"), screen("ERROR 6 IN 10"),
     screen("ERROR 5 IN 10"), None),
    ("an error's line", PLAIN, screen("ERR 55  90"), screen("ERR 54  100"), None),
    ("READ's Syntax error in either form", READS, screen("ERROR 2 IN 1060", "ERR 2  1060"),
     screen("ERROR 2 IN 1070", "ERR 2  1070"), [READ_LINE]),
    ("READ's Syntax error before the first DATA line", READS, screen("Syntax error in 65535"),
     screen("Syntax error in 1060"), [READ_LINE]),
    ("READ's Syntax error after a double's last digit", READS, screen("-17636684144.61429          ERR 2  1060"),
     screen("-17636684144.61428          ERR 2  1070"), [READ_LINE, LAST_PLACE]),
    ("READ's Syntax error after a double apart in its fifteenth digit", READS,
     screen("-17636684144.61439          ERR 2  1060"), screen("-17636684144.61428          ERR 2  1070"), None),
    ("another error's line", READS, screen("ERR 5  1060"), screen("ERR 5  1070"), None),
    ("READ's Syntax error two DATA lines before", READS, screen("ERR 2  1060"), screen("ERR 2  1080"), None),
    ("READ's Syntax error in a line after", READS, screen("ERR 2  1070"), screen("ERR 2  1060"), None),
    ("READ's Syntax error in a line that holds no DATA", READS, screen("ERR 2  1060"), screen("ERR 2  1050"),
     None),
    ("READ's Syntax error at 65535 where DATA lines lie before", READS, screen("ERR 2  65535"),
     screen("ERR 2  1070"), None),
]


# A file written again after Kivo's stop, and python3-pcbasic's files where its run met its
# first error: (what the row shows, python3-pcbasic's files then, the line of that error,
# the verdict).
REWRITTEN = ('10 OPEN "O",#1,"OUT.TXT":PRINT #1,1:CLOSE\r\n20 PRINT 1/0\r\n'
             '30 OPEN "O",#1,"OUT.TXT":PRINT #1,2:CLOSE\r\n')
REWRITTEN_PC = (["Division by zero"], {"OUT.TXT": b" 2 \r\n\x1a"})
REWRITTEN_KV = (["Division by zero in 20"], {"OUT.TXT": b" 1 \r\n"})
FIRST_ERROR_ROWS = [
    ("the files at the first error, in the line of Kivo's stop", {"OUT.TXT": b" 1 \r\n\x1a"}, 20,
     [CONTROL_Z, DIVISION]),
    ("the first error in another line", {"OUT.TXT": b" 1 \r\n\x1a"}, 30, None),
    ("no error that ended the run", {"OUT.TXT": b" 1 \r\n\x1a"}, None, None),
    ("the files at the first error differing", {"OUT.TXT": b" 3 \r\n\x1a"}, 20, None),
]


class ClassifierTable(unittest.TestCase):
    def assert_lines_rewritten(self, rewrite, rows, first_lines=""):
        """Each row's line, as line 10 of a program, through `rewrite`: the rewritten line
        after `first_lines`, or the program unchanged where the row's rewrite is None."""
        for line, rewritten in rows:
            with self.subTest(line):
                source = "10 %s\r\n" % line
                expected = source if rewritten is None else "%s10 %s\r\n" % (first_lines, rewritten)
                self.assertEqual(rewrite(source), expected)

    def test_each_row_gets_its_verdict(self):
        for what, program, pc, kv, verdict in ROWS:
            with self.subTest(what):
                self.assertEqual(classifier.classify(program, pc, kv), verdict)

    def test_a_file_written_again_after_the_stop_is_compared_at_the_first_error(self):
        self.assertIsNone(classifier.classify(REWRITTEN, REWRITTEN_PC, REWRITTEN_KV))
        for what, files, line, verdict in FIRST_ERROR_ROWS:
            with self.subTest(what):
                self.assertEqual(
                    classifier.classify_to_first_error(REWRITTEN, REWRITTEN_PC, REWRITTEN_KV, (files, line)), verdict)

    def test_the_run_to_the_first_error_ends_where_kivo_stopped(self):
        program = "10 PRINT 2*3\r\n20 PRINT 32767*1234567:PRINT 32767*1234567\r\n30 PRINT 32767*1234567\r\n"
        self.assertEqual(reruns.to_first_error(program, 20),
                         "1 ON ERROR GOTO 65000\r\n10 PRINT 2*3\r\n20 ON ERROR GOTO 65000:PRINT (1/0):PRINT 32767*1234567\r\n"
                         '30 PRINT 32767*1234567\r\n65000 PRINT "STOPPED IN";ERL:END\r\n')

    def test_the_second_run_prints_products_past_the_family_range_as_kivo_does(self):
        self.assert_lines_rewritten(reruns.with_past_range_printed, [
            ('PRINT #1,B;ASC("A")*1D+20*1D+20;CINT(-0.5)', 'PRINT #1,B;" 6.5D+41 ";CINT(-0.5)'),
            ("PRINT 1D+20*1D+20,-1D+20*1D+20/7", 'PRINT " 1D+40 ","-1.428571428571429D+39 "'),
            ('IF A THEN PRINT 1D+20*1D+20*1D+20:PRINT "1D+20*1D+20"', 'IF A THEN PRINT " 1D+60 ":PRINT "1D+20*1D+20"'),
            ("PRINT -3*1.5D+30*1.7D+20", 'PRINT "-7.649999999999999D+50 "'),
            # Not PRINT's items, not past the range, not doubles, or not reckoned as doubles.
            ('PRINT USING "#";1D+20*1D+20', None),
            ("WRITE #1,1D+20*1D+20", None),
            ("X=1D+20*1D+20", None),
            ('PRINT MID$("AB",1D+20*1D+20,1)', None),
            ("PRINT 1E+20*1E+20", None),
            ("PRINT 7/2*1D+20*1D+20", None),
            ("PRINT 1D+20*1D-20;1D+20*1D+10;1D+20*1D+20/0;1D+20*1D+20/1D+30;1D+200*1D+200", None),
            ("PRINT 65536*65536*1D+20*1D+20", None),
            ("REM :PRINT 1D+20*1D+20", None),
            ("PRINT 1D+20*1D+20 ELSE 1", None),
        ])

    def test_the_second_run_gives_the_nearest_singles(self):
        program = ('10 PRINT 3.14159*1234567;SQR(2);"SQR(2) 3.5";.5;0.1#;12345678.5:A=2.5E-3\r\n'
                   "20 DATA 1.5:REM SQR(2)\r\n30 PRINT 1.5:REM 2.5\r\n")
        self.assertEqual(reruns.with_nearest_singles(program),
                         "1 DEF FNQR!(X#)=CSNG((SQR(X#)+X#/(SQR(X#)-(SQR(X#)=0)))/2#)\r\n"
                         "10 PRINT CVS(CHR$(208)+CHR$(15)+CHR$(73)+CHR$(130))*1234567;FNQR!(2);"
                         '"SQR(2) 3.5";CVS(CHR$(0)+CHR$(0)+CHR$(0)+CHR$(128));0.1#;12345678.5:'
                         "A=CVS(CHR$(10)+CHR$(215)+CHR$(35)+CHR$(120))\r\n"
                         "20 DATA 1.5:REM SQR(2)\r\n30 PRINT CVS(CHR$(0)+CHR$(0)+CHR$(64)+CHR$(129)):REM 2.5\r\n")
        # A line too long for python3-pcbasic with its constants so written keeps them.
        long_line = "10 PRINT " + ";".join(["1.5"] * 40) + ";SQR(2)\r\n"
        self.assertEqual(reruns.with_nearest_singles(long_line),
                         reruns.with_first_line(reruns.NEAREST_ROOT_DEF, long_line.replace("SQR(", "FNQR!(")))
        # Constants past a single's range, or below it, stay as they are written.
        self.assertEqual(reruns.with_nearest_singles("10 PRINT 1E+39;1E-45\r\n"),
                         reruns.with_first_line(reruns.NEAREST_ROOT_DEF, "10 PRINT 1E+39;1E-45\r\n"))

    def test_single_constants_of_data_are_written_as_their_nearest_singles(self):
        for data, rewritten in [
            ('3.14159,"A,B",12AB,-1E-03,7,,""', '3.141590118408203,"A,B",12AB,-0.001000000047497451,7,,""'),
            # Doubles, whole numbers and texts stay as they are written.
            ("1.23456789D-5,1.5D+3,255,12345678,3.141592653", None),
        ]:
            with self.subTest(data):
                source = "10 READ D#\r\n1000 DATA %s\r\n" % data
                expected = source if rewritten is None else "10 READ D#\r\n1000 DATA %s\r\n" % rewritten
                self.assertEqual(reruns.with_nearest_data(source), expected)

    def test_a_difference_of_roots_and_constants_is_taken_where_the_second_run_agrees(self):
        program = PRINTS_TO_FILE + "20 PRINT 1000000*SQR(2)\r\n"
        pc, kv = screen(" 1414213"), screen(" 1414214")
        self.assertIsNone(classifier.classify(program, pc, kv))
        for what, rerun, verdict in [
            ("the second run equal", screen(" 1414214"), [NEAREST]),
            ("the second run differing by N88-BASIC's own", ([" 1414214"], {"OUT.TXT": b"1\r\n\x1a"}),
             [CONTROL_Z, NEAREST]),
            ("the second run differing still", screen(" 1414215"), None),
        ]:
            with self.subTest(what):
                kivo = (kv[0], {"OUT.TXT": b"1\r\n"}) if len(rerun[1]) else kv
                self.assertEqual(classifier.classify_second_run(program, kivo, rerun, [NEAREST]), verdict)

    def test_quotients_past_16_bits_are_written_as_kivo_reckons_them(self):
        self.assert_lines_rewritten(whole_quotients.with_whole_quotients, [
            ("PRINT #1,SQR(2),32767*255\\7", "PRINT #1,SQR(2),1193655"),
            ("PRINT 2\\2*12345678#;1\\2*-32768", "PRINT 0;0"),
            ("PRINT -C!,-128\\-4*12345678#/2", "PRINT -C!,0"),
            ("X=-40000\\3:Y=1-40000\\3:Z=A-40000\\3", "X=(-13333):Y=1-13333:Z=A-13333"),
            ("PRINT 65536 MOD -7;-65536 MOD 7;40000\\3\\2", "PRINT 2;(-2);13333\\2"),
            ("IF 40000\\3 MOD 7 THEN PRINT 7 MOD 100000*3", "IF 13333 MOD 7 THEN PRINT 7"),
            ('PRINT "40000\\3";40000\\3:DATA 40000\\3', 'PRINT "40000\\3";13333:DATA 40000\\3'),
            # The family reckons these alike, or Kivo does not reckon them in 32 bits.
            ("PRINT #1,CINT(255)*255\\-4;CINT(-1.5)*40000\\3", "PRINT #1,(-16256);(-26666)"),
            ("PRINT -32768\\3;32767 MOD 7", None),
            ("PRINT A1*40000\\3;2^40000\\3;40000\\3^2;40000\\A", None),
            ("PRINT 100000 MOD 7\\2", None),
            ("PRINT 1E+10\\3;40000.5\\2;40000\\0;32767*1234567\\7", None),
            ("PRINT 2147483647\\1;C!-1234567*1000\\2", "PRINT 2147483647;C!-617283500"),
            # An operand's fraction that doubles alone make is rounded half away from zero;
            # one a single or `/` makes, or a half, is not.
            ("PRINT #1,1234567*1.23456789012345#*10\\2 ;ABS(-A)", "PRINT #1,7620784 ;ABS(-A)"),
            ("PRINT 100000.25#\\3;-1234567*1.23D0\\2;CINT(7)*99999.7#\\1", "PRINT 33333;(-759258);699998"),
            ("PRINT 1234567*1.23\\2;123456.7\\1;100000#/3\\1;40000.5#\\2;-1234567*1.5#\\2", None),
        ])

    def test_products_past_a_singles_bits_are_written_as_kivo_reckons_them(self):
        self.assert_lines_rewritten(whole_products.with_whole_products, [
            ("PRINT #1,CINT(255)*1234567*-2.5D-10;SQR(16)", "PRINT #1,314814585*-2.5D-10;SQR(16)"),
            # A minus after a value subtracts; one after "=" is the factor's sign.
            ("X=-255*1234567:Y=1-255*1234567:Z=CINT(-1.5)*40000*500", "X=(-314814585):Y=1-314814585:Z=(-40000000)"),
            ('PRINT "255*1234567";255*1234567:DATA 255*1234567', 'PRINT "255*1234567";314814585:DATA 255*1234567'),
            # A single holds these, or 32 bits do not (the rule of products stopped).
            ("PRINT 255*255;1234*5678;-4096*4096;32767*1234567", None),
            # A factor before, a power or a name binds first; a `\` after is the other rule's.
            ("PRINT C!*255*1234567;A/255*1234567;2^255*1234567;255*1234567^2;255*1234567\\7", None),
            # A fraction, or a single's or double's letter: no whole number here either.
            ("PRINT 255*1234567.5;255*1234567#;255.5*1234567;255*1234567!", None),
        ])

    def test_whole_variables_that_read_reads_are_held_in_doubles(self):
        self.assert_lines_rewritten(reruns.with_whole_reads_held, [
            ('READ N%:PRINT N%;"N%":DATA 1234567,N%', 'READ N#:PRINT N#;"N%":DATA 1234567,N%'),
            ("READ A,N%:IF N%>2 THEN PRINT J%:REM N%", "READ A,N#:IF N#>2 THEN PRINT J%:REM N%"),
            ('READ N%:DATA "A",N%', 'READ N#:DATA "A",N%'),
            # A double of that name stands in the program, or no READ reads the variable.
            ("READ N%:PRINT N#", None),
            ("PRINT N%:INPUT #1,N%", None),
        ])

    def test_products_past_32_bits_are_written_as_the_familys_overflow(self):
        self.assert_lines_rewritten(reruns.with_products_stopped, [
            ("PRINT #1,A;1234567*-32768/10,CINT(3.14159)", "PRINT #1,A;CINT(32768)/10,CINT(3.14159)"),
            ("PRINT 32767*1000;65536*65536:X=(32767)*1234567", "PRINT 32767*1000;CINT(32768):X=CINT(32768)"),
            # The product stops at the factor that passes 32 bits, and what is left goes on.
            ("PRINT 2*1234567*1000*1000", "PRINT CINT(32768)*1000"),
            # Reckoned in singles from the left, or under a power: no stop here either.
            ("PRINT 1.5*32767*1234567;2^32767*1234567", None),
        ])

    def test_quotients_of_other_operands_call_the_function_that_reckons_them(self):
        q = whole_quotients_reckoned.QUOTIENT_FUNCTION
        self.assert_lines_rewritten(whole_quotients_reckoned.with_quotients_reckoned, [
            ('PRINT #1,A;ASC(S$+"X")*1000\\7;B', 'PRINT #1,A;%s(ASC(S$+"X")*1000,7);B' % q),
            # A minus after a value subtracts; one after "=" is the operand's sign.
            ("X=5-A*1000\\7:Y=-B\\N%", "X=5-%s(A*1000,7):Y=%s(-B,N%%)" % (q, q)),
            # `\` reckons from the left; a power binds its operand first.
            ("PRINT A\\2\\3;A^2\\3", "PRINT %s(%s(A,2),3);%s(A^2,3)" % (q, q, q)),
            ("PRINT A\\(B+1)*C", "PRINT %s(A,(B+1)*C)" % q),
            # Constants are the other rule's; a text, a draw and a remark stay as they are.
            ('PRINT 40000\\3;"A\\2";RND(1)*9\\2:REM A\\2', None),
        ], whole_quotients_reckoned.QUOTIENT_DEF + "\r\n")

    def test_each_rule_runs_alone_and_then_with_the_others(self):
        program = "10 PRINT SQR(ABS(D#));40000\\3;1.5\r\n"
        runs = reruns.second_runs(program)
        self.assertEqual([names for names, _, _ in runs],
                         [[WHOLE], [DOUBLE_FUNCTIONS], [NEAREST], [WHOLE, DOUBLE_FUNCTIONS], [WHOLE, NEAREST],
                          [DOUBLE_FUNCTIONS, NEAREST], [WHOLE, DOUBLE_FUNCTIONS, NEAREST]])
        names, text, options = runs[-1]
        self.assertEqual(options, ("--double",))
        self.assertIn("FNQR!(ABS(D#));13333;CVS(", text)
        self.assertEqual(reruns.second_runs("10 PRINT 1\r\n"), [])
        self.assertEqual([names for names, _, _ in reruns.second_runs("10 PRINT SQR(2)\r\n")], [[NEAREST]])
        self.assertEqual([names for names, _, _ in reruns.second_runs("10 PRINT 32767*1234567\r\n")], [[PAST_32]])
        self.assertEqual([names for names, _, _ in reruns.second_runs("10 PRINT 255*1234567*2.5D-10\r\n")], [[WHOLE]])
        self.assertEqual([names for names, _, _ in reruns.second_runs("10 READ N%:DATA 1234567\r\n")], [[WHOLE]])

    def test_a_quotient_past_16_bits_is_taken_where_the_second_run_agrees(self):
        program = "10 ON ERROR GOTO 100\r\n20 PRINT 32767*255\\7\r\n30 END\r\n100 PRINT ERR:RESUME NEXT\r\n"
        self.assertIsNone(classifier.classify(program, screen(" 6"), screen(" 1193655")))
        for what, rerun, verdict in [
            ("the second run equal", screen(" 1193655"), [WHOLE]),
            ("the second run differing still", screen(" 1193656"), None),
        ]:
            with self.subTest(what):
                self.assertEqual(classifier.classify_second_run(program, screen(" 1193655"), rerun, [WHOLE]), verdict)


if __name__ == "__main__":
    unittest.main()
