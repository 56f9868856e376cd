-- A FOR loop of a double-precision counter up to a variable, five times over: a float, as I# is
local l = 1000000.0
for k = 1, 5 do
  for i = 1.0, l do end
end
print(l + 1.0)
