#pragma once
// The benchmarks' projects add their vertices through one prepared
// statement: rows by the tens of thousands, inside the caller's transaction.

#include "db/Database.h"
#include "db/SqlQuery.h"

#include <QString>

namespace quarn::bench {

class VertexInserter
{
public:
    explicit VertexInserter(Database &db)
        : mDb(db), mInsert(db, QStringLiteral("INSERT INTO Vertices (PID, Seq, X, Y) VALUES (?, ?, ?, ?)"))
    {
    }

    // The new vertex's VID.
    qint64 operator()(qint64 pid, qint64 seq, double x, double y)
    {
        mInsert.bind(1, pid);
        mInsert.bind(2, seq);
        mInsert.bind(3, x);
        mInsert.bind(4, y);
        mInsert.run();
        return mDb.lastInsertId();
    }

private:
    Database &mDb;
    SqlQuery mInsert;
};

} // namespace quarn::bench
