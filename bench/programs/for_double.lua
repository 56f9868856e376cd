-- A FOR loop of a double-precision counter, five times over: a float, as I# is
for k = 1, 5 do
  for i = 1.0, 1000000.0 do end
end
print(1000001.0)
