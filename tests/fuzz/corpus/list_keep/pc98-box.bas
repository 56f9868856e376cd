10 PRINT "†¢†¤†¦"
20 PRINT "‡@‡A"
30 PRINT "OK"
