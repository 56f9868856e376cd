10 REM X
20 REM …@ý
30 REM í@‡