-- Ahl's simple benchmark, 1000 rounds; the BASIC program's numbers are single-precision:
-- floats here
local sqrt, random, abs = math.sqrt, math.random, math.abs
local s, r = 0.0, 0.0
for k = 1.0, 1000.0 do
  for n = 1.0, 100.0 do
    local a = n
    for i = 1.0, 10.0 do a = sqrt(a); r = r + random() end
    for i = 1.0, 10.0 do a = a ^ 2; r = r + random() end
    s = s + a
  end
end
print(abs(1010000.0 - s / 5.0))
print(abs(1000000.0 - r))
