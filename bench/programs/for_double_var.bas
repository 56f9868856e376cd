10 REM A FOR loop of a double-precision counter up to a variable, five times over
20 L#=1000000#
30 FOR K=1 TO 5
40 FOR I#=1 TO L#:NEXT I#
50 NEXT K
60 PRINT I#
