# Creating a new project database (median of repetitions), opening one, adding rows.
quarn_add_bench(db_new SOURCES ../bench/db_new.cpp ../bench/CoreBenchMain.cpp LIBS quarn_db)
