10 REM 􀁁󰂻󐁁􏿿
20 PRINT "漢�"
