10 REM A FOR loop of a double-precision counter, five times over
20 FOR K=1 TO 5
30 FOR I#=1 TO 1000000#:NEXT I#
40 NEXT K
50 PRINT I#
