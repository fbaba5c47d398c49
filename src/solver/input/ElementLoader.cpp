/*
 * Turns the element tables of the project database into the plain records of a ModelElements, and
 * finds the extent of the Vertices table. Both loaders of a ModelElements first read the owned
 * vertices into one hash keyed by PID, then hand it to the loaders of strings and polygons, which
 * copy out their own group. loadModelElements fills the element lists for full use, while
 * loadSizeElements fills just the four kinds it needs, with wells cut down to three switches.
 * Element rows are read in rowid order, so the records keep a stable order from one load to the
 * next.
 */
#include "solver/input/ElementLoader.h"

#include "db/SqlQuery.h"

#include <QHash>

namespace quarn {

namespace {

// All vertices of strings and polygons, grouped by owner, each group in Seq
// order.  One query for the whole table keeps large models fast.
QHash<qint64, QList<VertexRecord>> loadOwnedVertices(Database &db)
{
    QHash<qint64, QList<VertexRecord>> byOwner;
    // The condition leaves out vertices with a negative PID, and those with a NULL one, since a
    // comparison with NULL is not true in SQL. VID comes last in the sort so that two vertices
    // with the same Seq still have a fixed order.
    SqlQuery q(
        db, QStringLiteral("SELECT PID, VID, Seq, X, Y FROM Vertices WHERE PID >= 0 ORDER BY PID, Seq, VID"));
    // The first vertex of an owner creates its list, and later ones are appended in query order.
    // Rows with PID 7, 7, 9 thus give a list of two under 7 and a list of one under 9.
    while (q.next())
        byOwner[q.toInt(0)].append(VertexRecord { q.toInt(1), q.toInt(2), q.toDouble(3), q.toDouble(4) });
    return byOwner;
}

// A well has its position in Vertices, not in its own row, so the query joins the two on VID.
// Being an inner join, it passes over a well whose vertex is missing; loadWellSwitches does count
// such a well.
QList<WellRecord> loadWells(Database &db)
{
    QList<WellRecord> wells;
    SqlQuery q(db,
        QStringLiteral("SELECT Wells.*, Vertices.X AS qVX, Vertices.Y AS qVY FROM Vertices "
                       "INNER JOIN Wells ON Vertices.VID = Wells.VID ORDER BY Wells.rowid"));
    // Columns are found by name once, before the loop, so the column order behind Wells.* does not
    // matter and no name is looked up per row. The aliases qVX and qVY keep the vertex position
    // apart from whatever columns Wells.* brings.
    const int vid
        = q.columnIndex(QStringLiteral("VID")),
        label = q.columnIndex(QStringLiteral("Label")), head = q.columnIndex(QStringLiteral("Head")),
        radius = q.columnIndex(QStringLiteral("Radius")), hs = q.columnIndex(QStringLiteral("HeadSpecified")),
        pp = q.columnIndex(QStringLiteral("PPWell")), pond = q.columnIndex(QStringLiteral("Pond")),
        tr = q.columnIndex(QStringLiteral("Transient")), cyclic = q.columnIndex(QStringLiteral("Cyclic")),
        cycles = q.columnIndex(QStringLiteral("Cycles")), time = q.columnIndex(QStringLiteral("Time")),
        top = q.columnIndex(QStringLiteral("TopElev")), bottom = q.columnIndex(QStringLiteral("BottomElev")),
        startHead = q.columnIndex(QStringLiteral("StartHead")), ss = q.columnIndex(QStringLiteral("SS")),
        np = q.columnIndex(QStringLiteral("NParticles")),
        startElev = q.columnIndex(QStringLiteral("StartElev")), x = q.columnIndex(QStringLiteral("qVX")),
        y = q.columnIndex(QStringLiteral("qVY"));
    while (q.next()) {
        WellRecord w;
        w.VID = q.toInt(vid);
        w.Label = q.toText(label);
        w.X = q.toDouble(x);
        w.Y = q.toDouble(y);
        w.Head = q.toDouble(head);
        w.Radius = q.toDouble(radius);
        // These four switches pass kNoValue as a fallback, which keeps an empty field distinct
        // from a stored 0. Cyclic below does without it, so there the two are the same.
        w.HeadSpecified = q.toInt(hs, kNoValue);
        w.PPWell = q.toInt(pp, kNoValue);
        w.Pond = q.toInt(pond, kNoValue);
        w.Transient = q.toInt(tr, kNoValue);
        w.Cyclic = q.toInt(cyclic); // empty counts as not cyclic
        w.Cycles = q.toInt(cycles);
        w.Time = q.toDouble(time);
        w.TopElev = q.toDouble(top);
        w.BottomElev = q.toDouble(bottom);
        w.StartHead = q.toDouble(startHead);
        w.SS = q.toDouble(ss);
        w.NParticles = q.toInt(np);
        w.StartElev = q.toDouble(startElev);
        wells.append(w);
    }
    return wells;
}

// Makes one record for each row of LinesinkStrings, with its vertices attached from the hash by
// PID. The hash must already be filled; it is only read here, though it is passed by non-const
// reference.
QList<LinesinkRecord> loadLinesinks(Database &db, QHash<qint64, QList<VertexRecord>> &vertices)
{
    QList<LinesinkRecord> strings;
    SqlQuery q(db, QStringLiteral("SELECT * FROM LinesinkStrings ORDER BY rowid"));
    auto col = [&](const char *name) { return q.columnIndex(QLatin1String(name)); };
    const int pid = col("PID"), label = col("Label"), hs = col("HeadSpecified"), routing = col("Routing"),
              sh = col("StartingHead"), eh = col("EndingHead"), drain = col("Drain"),
              gallery = col("Gallery"), lake = col("Lake"), td = col("TotalDischarge"),
              res = col("Resistance"), width = col("Width"), depth = col("Depth"), zone = col("AutoSWIZC"),
              far = col("FarField"), scen = col("chkScenario"), scenRes = col("ScenResistance"),
              endStream = col("EndStream"), inlet = col("InletStream"), outlet = col("OutletStream"),
              table = col("OutletTable"), inflow = col("EndInflow"), overland = col("OverlandFlow"),
              evap = col("Evapotranspiration"), precip = col("Precipitation");
    while (q.next()) {
        LinesinkRecord s;
        s.PID = q.toInt(pid);
        s.Label = q.toText(label);
        // Only HeadSpecified and Routing keep an empty field apart from 0; the other integer
        // switches of this record do not.
        s.HeadSpecified = q.toInt(hs, kNoValue);
        s.Routing = q.toInt(routing, kNoValue);
        s.StartingHead = q.toDouble(sh);
        s.EndingHead = q.toDouble(eh);
        s.Drain = q.toInt(drain);
        s.Gallery = q.toInt(gallery);
        s.Lake = q.toInt(lake);
        s.TotalDischarge = q.toDouble(td);
        s.Resistance = q.toDouble(res);
        s.Width = q.toDouble(width);
        s.Depth = q.toDouble(depth);
        s.autoswizc = q.toInt(zone);
        s.FarField = q.toInt(far);
        s.chkScenario = q.toBool(scen);
        // The scenario resistance stays text, unlike Resistance above, so no number conversion
        // takes place here and the stored entry is kept as it is.
        s.ScenResistance = q.toText(scenRes);
        s.EndStream = q.toInt(endStream);
        s.InletStream = q.toInt(inlet);
        s.OutletStream = q.toInt(outlet);
        s.OutletTable = q.toText(table);
        s.EndInflow = q.toDouble(inflow);
        s.OverlandFlow = q.toDouble(overland);
        s.Evapotranspiration = q.toDouble(evap);
        s.Precipitation = q.toDouble(precip);
        // value() returns a copy, and an empty list for a PID that has no vertices. Such a string
        // still becomes a record, so whoever uses the records has to allow for zero vertices.
        s.vertices = vertices.value(s.PID);
        strings.append(s);
    }
    return strings;
}

// Works like loadLinesinks, on the NoFlowStrings table: one record per row, vertices by PID, and
// an empty vertex list where the owner has none.
QList<BarrierRecord> loadBarriers(Database &db, QHash<qint64, QList<VertexRecord>> &vertices)
{
    QList<BarrierRecord> barriers;
    SqlQuery q(db, QStringLiteral("SELECT * FROM NoFlowStrings ORDER BY rowid"));
    auto col = [&](const char *name) { return q.columnIndex(QLatin1String(name)); };
    const int pid = col("PID"), label = col("Label"), k = col("HydCond"), thick = col("Thickness"),
              por = col("Porosity"), bottom = col("BottomElevation"), closed = col("Closed");
    while (q.next()) {
        BarrierRecord b;
        b.PID = q.toInt(pid);
        b.Label = q.toText(label);
        b.HydCond = q.toDouble(k);
        b.Thickness = q.toDouble(thick);
        b.Porosity = q.toDouble(por);
        b.BottomElevation = q.toDouble(bottom);
        b.Closed = q.toInt(closed);
        b.vertices = vertices.value(b.PID);
        barriers.append(b);
    }
    return barriers;
}

// The Change switches and the chkScenario switches do not filter anything here. HydCond, for
// example, is loaded even when ChangeK is false, so code that uses a value has to look at its
// switch as well.
QList<InhomogeneityRecord> loadInhomogeneities(Database &db, QHash<qint64, QList<VertexRecord>> &vertices)
{
    QList<InhomogeneityRecord> polygons;
    SqlQuery q(db, QStringLiteral("SELECT * FROM Inhomogeneities ORDER BY rowid"));
    auto col = [&](const char *name) { return q.columnIndex(QLatin1String(name)); };
    const int pid = col("PID"), label = col("Label"), ck = col("ChangeK"), cb = col("ChangeB"),
              ca = col("ChangeA"), cp = col("ChangeP"), k = col("HydCond"), bottom = col("BottomElevation"),
              avg = col("AverageHead"), por = col("Porosity"), rech = col("Recharge"),
              sk = col("chkScenarioHydCond"), tk = col("ScenHydCond"), sr = col("chkScenarioRecharge"),
              tr = col("ScenRecharge");
    while (q.next()) {
        InhomogeneityRecord p;
        p.PID = q.toInt(pid);
        p.Label = q.toText(label);
        p.ChangeK = q.toBool(ck);
        p.ChangeB = q.toBool(cb);
        p.ChangeA = q.toBool(ca);
        p.ChangeP = q.toBool(cp);
        p.HydCond = q.toDouble(k);
        p.BottomElevation = q.toDouble(bottom);
        p.AverageHead = q.toDouble(avg);
        p.Porosity = q.toDouble(por);
        // Recharge is read as a number, but the scenario values ScenHydCond and ScenRecharge below
        // are carried as text.
        p.Recharge = q.toDouble(rech);
        p.chkScenarioHydCond = q.toBool(sk);
        p.ScenHydCond = q.toText(tk);
        p.chkScenarioRecharge = q.toBool(sr);
        p.ScenRecharge = q.toText(tr);
        p.vertices = vertices.value(p.PID);
        polygons.append(p);
    }
    return polygons;
}

// Lakes are polygons whose outline comes from the shared hash, like the inhomogeneities.
QList<LakeRecord> loadLakes(Database &db, QHash<qint64, QList<VertexRecord>> &vertices)
{
    QList<LakeRecord> lakes;
    SqlQuery q(db, QStringLiteral("SELECT * FROM Lakes ORDER BY rowid"));
    auto col = [&](const char *name) { return q.columnIndex(QLatin1String(name)); };
    // These strings are looked up as column names, so they must match the table's spelling,
    // "InterriorConductivity" included.
    const int pid = col("PID"), k = col("InterriorConductivity"), rech = col("AddedRechargeRate"),
              evap = col("Evapotranspiration"), res = col("Resistance"), stage = col("StageTableFilename");
    while (q.next()) {
        LakeRecord lake;
        lake.PID = q.toInt(pid);
        lake.InterriorConductivity = q.toDouble(k);
        lake.AddedRechargeRate = q.toDouble(rech);
        lake.Evapotranspiration = q.toDouble(evap);
        lake.Resistance = q.toDouble(res);
        lake.StageTableFilename = q.toText(stage);
        lake.vertices = vertices.value(lake.PID);
        lakes.append(lake);
    }
    return lakes;
}

// The switches the model size reads, of every Wells row: the size counts the
// table's rows, whether or not a row's vertex is there.
QList<WellRecord> loadWellSwitches(Database &db)
{
    QList<WellRecord> wells;
    // There is no join with Vertices here, so five rows of which one lacks its vertex give five
    // records, where loadWells gives four. The fields are read by position, so the SELECT list and
    // the indexes 0 to 2 have to change together.
    SqlQuery q(db, QStringLiteral("SELECT HeadSpecified, PPWell, Transient FROM Wells ORDER BY rowid"));
    while (q.next()) {
        WellRecord w;
        w.HeadSpecified = q.toInt(0, kNoValue);
        w.PPWell = q.toInt(1, kNoValue);
        w.Transient = q.toInt(2, kNoValue);
        wells << w;
    }
    return wells;
}

} // namespace

// Loads what the model size is counted from. Lakes, test points, particles and flux lines stay
// empty, and the wells carry no position, label or head, so the result cannot stand in for that of
// loadModelElements.
ModelElements loadSizeElements(Database &db)
{
    QHash<qint64, QList<VertexRecord>> vertices = loadOwnedVertices(db);
    ModelElements e;
    e.wells = loadWellSwitches(db);
    e.linesinks = loadLinesinks(db, vertices);
    e.barriers = loadBarriers(db, vertices);
    e.inhomogeneities = loadInhomogeneities(db, vertices);
    return e;
}

ModelElements loadModelElements(Database &db)
{
    // The hash has to be read before the loaders that take it. Because they copy their group and
    // do not remove it, the order of those loaders is free, and one PID can serve two tables.
    QHash<qint64, QList<VertexRecord>> vertices = loadOwnedVertices(db);
    ModelElements e;
    e.lakes = loadLakes(db, vertices);
    e.inhomogeneities = loadInhomogeneities(db, vertices);
    e.barriers = loadBarriers(db, vertices);
    e.wells = loadWells(db);
    e.linesinks = loadLinesinks(db, vertices);
    {
        // The inner join leaves out a test point without a vertex, as with wells. Each of the
        // three queries has its own block, so it is destroyed before the next one starts.
        SqlQuery q(db,
            QStringLiteral(
                "SELECT Vertices.VID, Vertices.X, Vertices.Y, TestPoints.Type FROM Vertices "
                "INNER JOIN TestPoints ON Vertices.VID = TestPoints.VID ORDER BY TestPoints.rowid"));
        while (q.next())
            e.testPoints.append(TestPointRecord { q.toInt(0), q.toDouble(1), q.toDouble(2), q.toText(3) });
    }
    {
        SqlQuery q(db,
            QStringLiteral("SELECT Vertices.X, Vertices.Y, Particles.Forward, Particles.SatdThick, "
                           "Particles.Elevation FROM Vertices INNER JOIN Particles "
                           "ON Vertices.VID = Particles.VID ORDER BY Particles.rowid"));
        // The values fill ParticleRecord in the order of its fields, so the SELECT list, the
        // indexes and the struct must stay in step.
        while (q.next())
            e.particles.append(
                ParticleRecord { q.toDouble(0), q.toDouble(1), q.toInt(2), q.toInt(3), q.toDouble(4) });
    }
    {
        // FluxInspect supplies only a PID; the line itself is the vertex group stored under that
        // PID in the shared hash. A PID without vertices gives a record with an empty list.
        SqlQuery q(db, QStringLiteral("SELECT PID FROM FluxInspect ORDER BY rowid"));
        while (q.next()) {
            const qint64 pid = q.toInt(0);
            e.fluxLines.append(FluxLineRecord { pid, vertices.value(pid) });
        }
    }
    return e;
}

// The extent covers the vertices whatever their PID, including the negative ones that
// loadOwnedVertices passes over.
VertexBounds loadVertexBounds(Database &db)
{
    SqlQuery q(db, QStringLiteral("SELECT COUNT(*), MIN(X), MIN(Y), MAX(X), MAX(Y) FROM Vertices"));
    VertexBounds b;
    // An aggregate query without GROUP BY returns one row even for an empty table, with a count of
    // 0 and NULL for the minima and maxima. The caller therefore has to test count before it uses
    // the extent.
    if (q.next()) {
        b.count = q.toInt(0);
        b.minX = q.toDouble(1);
        b.minY = q.toDouble(2);
        b.maxX = q.toDouble(3);
        b.maxY = q.toDouble(4);
    }
    return b;
}

} // namespace quarn
