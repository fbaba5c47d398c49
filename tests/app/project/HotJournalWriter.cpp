// A writer that is killed inside its transaction: opens the project given as
// its argument, begins a transaction, changes the project's description and
// rewrites every row of the table `Filler` with a cache so small that the
// changed pages reach the file, prints "ready" and waits to be killed.  What
// it leaves behind is what a crash leaves: a hot journal and a file holding
// half a transaction.

#include <sqlite3.h>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 1;
    const char *sql = "PRAGMA cache_size = 2;"
                      "BEGIN;"
                      "UPDATE Project SET Description = 'half written';"
                      "UPDATE Filler SET x = randomblob(1000);";
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        return 1;
    std::puts("ready");
    std::fflush(stdout);
    for (;;)
        pause();
}
