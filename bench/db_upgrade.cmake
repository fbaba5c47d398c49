# Upgrading a version-100 project with many elements to version 123; the
# integrity pass and the line-sink check on the result.
quarn_add_bench(db_upgrade SOURCES ../bench/db_upgrade.cpp ../bench/CoreBenchMain.cpp LIBS quarn_db_maintenance)
