-- A plain FOR loop over lines; A and I are single-precision numbers in BASIC: floats here
local a = 0.0
for i = 1.0, 10000000.0 do
  a = a + 1.0
end
print(a)
