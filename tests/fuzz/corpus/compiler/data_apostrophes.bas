20 DATA IT'S,TOM''S 'remark
30 READ A$,B$
