#pragma once

// The project of the scale benchmarks: 100,000 wells and 10,000 line-sink
// strings of two segments each (20,000 segments) spread over a 100 km square,
// made from a seed as the program makes a project (a new project database,
// then the rows the element commands add).  A third of the strings are
// head-specified streams, a third drains, a third discharge-specified; every
// tenth well is head-specified.  The same seed gives the same file.
//
// `scale_project_build <file> [seed]` writes it for a look through the window;
// the `scale_project` benchmark builds its own copy.

#include "VertexInserter.h"

#include "db/Database.h"
#include "db/NewDatabase.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"

#include <QString>

#include <random>

namespace quarn::bench {

struct ScaleProjectSize
{
    int wells = 100000;
    int strings = 10000;
    int verticesPerString = 3;
};

inline constexpr double kScaleExtent = 100000; // metres, both ways

inline void buildScaleProject(const QString &file, unsigned seed, const ScaleProjectSize &size = {})
{
    createProjectDatabase(file);
    Database db = Database::open(file);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(0, kScaleExtent), step(-400, 400), head(90, 110),
        rate(-500, -50);
    Transaction tx(db);
    VertexInserter addVertex(db);
    SqlQuery well(db, QStringLiteral("INSERT INTO Wells (VID, Label, Head, Radius, HeadSpecified) "
                                     "VALUES (?, ?, ?, 0.25, ?)"));
    for (int w = 0; w < size.wells; ++w) {
        const double x = coordinate(random), y = coordinate(random);
        const bool headSpecified = w % 10 == 0;
        well.bind(1, addVertex(-1, 0, x, y));
        well.bind(2, QStringLiteral("W%1").arg(w + 1));
        well.bind(3, headSpecified ? head(random) : rate(random));
        well.bind(4, headSpecified ? 1 : 0);
        well.run();
    }
    SqlQuery polygon(db, QStringLiteral("INSERT INTO Polygons (Closed) VALUES (0)"));
    SqlQuery string(db, QStringLiteral("INSERT INTO LinesinkStrings (PID, Label, HeadSpecified, Drain, "
                                       "StartingHead, EndingHead, Resistance, Width) "
                                       "VALUES (?, ?, ?, ?, ?, ?, 1, 5)"));
    for (int s = 0; s < size.strings; ++s) {
        polygon.run();
        const qint64 pid = db.lastInsertId();
        const double start = head(random);
        string.bind(1, pid);
        string.bind(2, QStringLiteral("LS%1").arg(s + 1));
        string.bind(3, s % 3 != 2 ? 1 : 0);
        string.bind(4, s % 3 == 1 ? 1 : 0);
        string.bind(5, start);
        string.bind(6, start - 1);
        string.run();
        double x = coordinate(random), y = coordinate(random);
        for (int v = 0; v < size.verticesPerString; ++v) {
            addVertex(pid, v + 1, x, y);
            x += step(random);
            y += step(random);
        }
    }
    tx.commit();
}

} // namespace quarn::bench
