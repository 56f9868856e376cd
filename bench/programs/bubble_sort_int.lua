-- Bubble sort of 2000 whole numbers in a mixed order, five times
local a = {}
for r = 1, 5 do
  for i = 1, 2000 do a[i] = (i * 13) % 2000 end
  for i = 1, 1999 do
    for j = 1, 2000 - i do
      if a[j] > a[j + 1] then
        local t = a[j]
        a[j] = a[j + 1]
        a[j + 1] = t
      end
    end
  end
end
print(a[1], a[1000], a[2000])
