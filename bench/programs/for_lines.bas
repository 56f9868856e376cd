10 REM A plain FOR loop over lines, as listings write it
20 FOR I=1 TO 10000000
30 A=A+1
40 NEXT I
50 PRINT A
