quarn_add_bench(services_format SOURCES ../bench/services_format.cpp LIBS quarn_base)
