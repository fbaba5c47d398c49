#pragma once

// The solve benchmarks' river model (RiverModelLayout.h) as the element
// commands store it in a project: each river one head-specified line-sink
// string with its bed, its vertices in order, the wells on their vertices,
// the reference point as Element > Uniform Flow stores it (no gradient), and
// the aquifer in the Model row.  Written into the open project's connection
// in one transaction; everything else stays as the project has it.

#include "RiverModelLayout.h"
#include "VertexInserter.h"

#include "db/Database.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"

#include <QString>

namespace quarn::bench {

inline void addRiverModel(Database &db, int segments = 2000, int wells = 200)
{
    using Layout = RiverModelLayout;
    const Layout layout(segments);
    Transaction tx(db);
    VertexInserter addVertex(db);
    SqlQuery polygon(db, QStringLiteral("INSERT INTO Polygons (Closed) VALUES (0)"));
    SqlQuery river(db, QStringLiteral("INSERT INTO LinesinkStrings (PID, Label, HeadSpecified, StartingHead, "
                                      "EndingHead, Resistance, Width, Depth) VALUES (?, ?, 1, ?, ?, ?, ?, ?)"));
    for (int r = 0; r < Layout::kRivers; ++r) {
        polygon.run();
        const qint64 pid = db.lastInsertId();
        river.bind(1, pid);
        river.bind(2, QStringLiteral("River%1").arg(r + 1));
        river.bind(3, layout.head(r, 0));
        river.bind(4, layout.head(r, layout.perRiver));
        river.bind(5, Layout::kBedResistance);
        river.bind(6, Layout::kBedWidth);
        river.bind(7, Layout::kBedDepth);
        river.run();
        for (int k = 0; k <= layout.perRiver; ++k)
            addVertex(pid, k + 1, layout.x(r, k), layout.y(r, k));
    }
    SqlQuery well(db, QStringLiteral("INSERT INTO Wells (VID, Label, Head, Radius, HeadSpecified) "
                                     "VALUES (?, ?, ?, ?, ?)"));
    int w = 0;
    for (const Layout::WellSite &site : Layout::wells(wells)) {
        well.bind(1, addVertex(-1, 0, site.x, site.y));
        well.bind(2, QStringLiteral("W%1").arg(++w));
        well.bind(3, site.headSpecified ? Layout::kWellHead : Layout::kWellDischarge);
        well.bind(4, Layout::kWellRadius);
        well.bind(5, site.headSpecified ? 1 : 0);
        well.run();
    }
    addVertex(-10, 0, Layout::kReferenceX, Layout::kReferenceY);
    db.execute(QStringLiteral("UPDATE Model SET AQBase = ?, AQThickness = ?, AQHydCond = ?, AQPorosity = ?, "
                              "UNIFLOWRefX = ?, UNIFLOWRefY = ?, UNIFLOWRefHead = ?, UNIFLOWGradient = 0, "
                              "UNIFLOWOrientation = 0, UNIFLOWCompute = 1"),
               {Layout::kBase, QString::number(Layout::kThickness), Layout::kConductivity, Layout::kPorosity,
                Layout::kReferenceX, Layout::kReferenceY, Layout::kReferenceHead});
    tx.commit();
}

} // namespace quarn::bench
