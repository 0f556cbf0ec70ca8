-- The loop of interpreter_bench.cpp, for comparison: lua5.4 bench/interpreter.lua
local TURNS, RUNS = 5000, 4000

local function blend(a, b)
    return a * 0.5 + b
end

local function loop()
    local sum = 0.0
    for turn = 0.0, TURNS - 1 do
        sum = blend(sum, turn) * 0.25 + 1
        if sum > 100 then
            sum = sum - 100
        end
    end
    return sum
end

local start, result = os.clock(), 0
for _ = 1, RUNS do
    result = loop()
end
print(string.format("%.1f ns a turn, result %g", (os.clock() - start) * 1e9 / (TURNS * RUNS), result))
