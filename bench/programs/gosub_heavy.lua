-- Many subroutine calls; C and I are single-precision numbers in BASIC: floats here
local c = 0.0
local function inc() c = c + 1.0 end
for i = 1.0, 10000000.0 do inc() end
print(c)
