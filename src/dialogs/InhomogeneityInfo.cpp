/*
 * Builds the texts of an information pop-up for one vertex, from the input table before a solve or
 * from the result table after it. Both builders first read the unit setting and the vertex's PID
 * and Seq, then a single row, and fill the same arrays, so one display can serve both. Values are
 * stored in an order that differs from the rows on screen, and inhomogeneityInfoValueIndex maps
 * between the two. A missing row or an empty number ends the fill with a QuarnError, so no
 * half-filled result is returned.
 */
#include "dialogs/InhomogeneityInfo.h"

#include "base/NumberFormat.h"
#include "base/QuarnError.h"
#include "db/SqlQuery.h"

namespace quarn {

namespace {

bool computeMetersOf(Database &db)
{
    SqlQuery q(db, QStringLiteral("SELECT ComputeMeters FROM Model"));
    if (!q.next())
        throw QuarnError(3021, QStringLiteral("No current record."));
    return q.toBool(0);
}

struct VertexPlace
{
    std::int32_t pid = 0;
    std::int32_t seq = 0;
};

VertexPlace vertexPlace(Database &db, std::int32_t vid)
{
    SqlQuery q(db, QStringLiteral("SELECT PID, Seq FROM Vertices WHERE VID = ?"));
    q.bind(1, vid);
    if (!q.next())
        throw QuarnError(3021, QStringLiteral("No current record."));
    return {std::int32_t(q.toInt(0)), std::int32_t(q.toInt(1))};
}

// A number field as plain text; an empty field fails the fill.
QString plain(const SqlQuery &q, int column)
{
    if (q.isNull(column))
        throw QuarnError(94, QStringLiteral("Invalid use of Null"));
    return cstrNumber(q.toDouble(column));
}

void setUnits(InhomogeneityInfo &info, bool meters)
{
    // The entries follow the order of values, not of the rows on screen. There are eight for nine
    // values: the solver label at index 8 has none and must not be looked up here.
    info.units = {QString(),
                  meters ? QStringLiteral("m/day") : QStringLiteral("ft/day"),
                  meters ? QStringLiteral("meters") : QStringLiteral("feet"),
                  meters ? QStringLiteral("m/day") : QStringLiteral("ft/day"),
                  QString(),
                  meters ? QStringLiteral("m^2") : QStringLiteral("ft^2"),
                  QStringLiteral("%"),
                  QStringLiteral("%")};
}

} // namespace

QString inhomogeneityInfoCaption() { return QStringLiteral("Inhomogeneity Information:"); }

QString inhomogeneityInfoRowCaption(int row)
{
    // The row is not checked here or in the index table below, so callers must stay within 0 to 8.
    static const char *const captions[kInhoInfoRows] = {"Label:",    "QUARN Label:", "Conductivity:",
                                                        "Bottom Elevation:", "Recharge:", "Porosity:",
                                                        "Domain Area:", "% Error Node:", "% Error Center:"};
    return QString::fromLatin1(captions[row]);
}

int inhomogeneityInfoValueIndex(int row)
{
    // Row 1 shows the solver label, which is stored last, so the rows after it are shifted by one:
    // row 2, the conductivity, reads value 1.
    static const int index[kInhoInfoRows] = {0, 8, 1, 2, 3, 4, 5, 6, 7};
    return index[row];
}

QString inhomogeneityResultPrefix(std::int32_t pid, std::int32_t seq)
{
    // PID 12 and Seq 3 give IN_000012_0003. The widths are minimums, so a PID of seven digits is
    // written whole.
    return QStringLiteral("IN_%1_%2").arg(pid, 6, 10, QLatin1Char('0')).arg(seq, 4, 10, QLatin1Char('0'));
}

InhomogeneityInfo inhomogeneityInfoNoSolution(Database &db, std::int32_t vid)
{
    InhomogeneityInfo info;
    const bool meters = computeMetersOf(db);
    const VertexPlace place = vertexPlace(db, vid);
    SqlQuery q(db, QStringLiteral("SELECT Label, HydCond, BottomElevation, Recharge, Porosity FROM Inhomogeneities "
                                  "WHERE PID = ?"));
    // The input values belong to the PID as a whole, so Seq plays no part.
    q.bind(1, place.pid);
    if (!q.next())
        throw QuarnError(3021, QStringLiteral("No current record."));
    info.values[0] = q.toText(0);
    for (int i = 1; i < 5; ++i)
        info.values[i] = plain(q, i);
    // These four exist only after a solve.
    for (int i = 5; i < 9; ++i)
        info.values[i] = QStringLiteral("No Data");
    setUnits(info, meters);
    return info;
}

InhomogeneityInfo inhomogeneityInfoSolved(Database &db, std::int32_t vid)
{
    InhomogeneityInfo info;
    const bool meters = computeMetersOf(db);
    const VertexPlace place = vertexPlace(db, vid);
    // The solver label begins with the vertex's prefix.  Compared as text, so
    // that the "_" of the prefix is no wildcard.
    const QString prefix = inhomogeneityResultPrefix(place.pid, place.seq);
    SqlQuery q(db, QStringLiteral("SELECT Label, Conductivity, BottomElev, ExtractRate, Porosity, DomainArea, "
                                  "DeltaPNode, DeltaPCntr, QuarnLabel FROM INResults "
                                  "WHERE upper(substr(QuarnLabel, 1, length(?1))) = upper(?1) LIMIT 1"));
    // The statement uses ?1 twice, but it is one parameter and needs one bind. Applying upper to
    // both sides makes the match ignore letter case.
    q.bind(1, prefix);
    if (!q.next())
        throw QuarnError(3021, QStringLiteral("No current record."));
    info.values[0] = q.toText(0);
    info.values[1] = plain(q, 1);
    info.values[2] = plain(q, 2);
    // Does not go through plain because the sign has to be turned: an ExtractRate of -0.002 is a
    // recharge of 0.002. The null test is repeated so that this column fails like the others.
    if (q.isNull(3))
        throw QuarnError(94, QStringLiteral("Invalid use of Null"));
    info.values[3] = cstrNumber(-q.toDouble(3));
    for (int i = 4; i < 8; ++i)
        info.values[i] = plain(q, i);
    info.values[8] = q.toText(8);
    setUnits(info, meters);
    return info;
}

} // namespace quarn
