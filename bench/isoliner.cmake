# Contouring a 1000 x 1000 grid: reading, tracing, writing.
quarn_add_bench(isoliner_bench SOURCES ../bench/IsolinerBench.cpp LIBS quarn_isoliner)
