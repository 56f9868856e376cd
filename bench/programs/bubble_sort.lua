-- Bubble sort of 2000 numbers given in reverse order
local n = 2000.0
local a = {}
for i = 1, n do a[i] = n - i end
for i = 1, n - 1 do
  for j = 1, n - i do
    if a[j] > a[j + 1] then
      local t = a[j]
      a[j] = a[j + 1]
      a[j + 1] = t
    end
  end
end
print(a[1], a[n])
