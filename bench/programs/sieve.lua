-- The BYTE sieve of Eratosthenes, 300 passes over 8191 flags
local f = {}
local c
for p = 1, 300 do
  c = 0
  for i = 0, 8190 do f[i] = 1 end
  for i = 0, 8190 do
    if f[i] ~= 0 then
      local pr = i + i + 3
      local k = i + pr
      while k <= 8190 do
        f[k] = 0
        k = k + pr
      end
      c = c + 1
    end
  end
end
print(c, "primes")
