10 DATA IT'S,TOM''S 'remark
20 READ A$,B$
