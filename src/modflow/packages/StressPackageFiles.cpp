// The WEL, RIV (with its check file), DRN, RCH, PCG and OC files.
#include "base/NumberFormat.h"
#include "modflow/packages/PackageFiles.h"
#include "modflow/packages/PackageNumbers.h"

#include <QFileInfo>

#include <algorithm>

namespace quarn {

// The cell count goes on both of the first two lines, so with no wells the text is just those two
// lines.
QByteArray welFileText(const ExtractGrid &g)
{
    PackageText out;
    const qint64 count = qint64(g.WellCells.size());
    out.line(SI(count) + SI(-1));
    out.line(SI(count));
    for (const CellValue &e : g.WellCells)
        out.line(SI(e.Layer) + SI(e.Row) + SI(e.Column) + SR(e.Value));
    return out.bytes();
}

RiverFiles rivFileTexts(const ExtractGrid &g)
{
    PackageText out;
    QByteArray check;
    // The first line counts every river cell, the second only the wet ones. The count must use the
    // same Dry test as the loop below, or it no longer matches the cell lines: five cells with two
    // dry give 5, then 3, then three lines.
    const qint64 wet
        = std::count_if(g.RiverCells.begin(), g.RiverCells.end(), [](const CellReach &e) { return !e.Dry; });
    out.line(SI(qint64(g.RiverCells.size())) + SI(-1));
    out.line(SI(wet));
    for (const CellReach &e : g.RiverCells) {
        if (e.Dry)
            continue;
        out.line(SI(e.Layer) + SI(e.Row) + SI(e.Column) + SR(e.Stage) + SR(e.Conductance) + SR(e.Bottom));
        // One line for all cells, each field followed by a comma.
        for (double value :
            { double(e.Layer), double(e.Row), double(e.Column), e.Stage, e.Conductance, e.Bottom })
            check += printNumber(value).toLatin1() + ',';
        check += e.Label.toLatin1() + ',';
    }
    return RiverFiles { out.bytes(), check };
}

QByteArray drnFileText(const ExtractGrid &g)
{
    PackageText out;
    const double count = double(g.DrainCells.size());
    out.line(P(count) + SI(-1));
    out.line(P(count));
    for (const CellReach &e : g.DrainCells)
        out.line(SI(e.Layer) + SI(e.Row) + SI(e.Column) + SR(e.Stage) + SR(e.Conductance));
    return out.bytes();
}

QByteArray rchFileText(const ExtractGrid &g, int rchUnit)
{
    PackageText out;
    out.line(P(3) + P(0));
    out.line(P(1) + P(0));
    // The sign is turned here, so a cell's Recharge of -0.002 is written as 0.002. The test for a
    // constant and the writer share this function and so see the same values.
    const auto value = [&g](qint32 r, qint32 c) { return -g.cell(r, c).Recharge; };
    // Holds until a cell differs from cell (1, 1), by exact comparison; both loops then stop. A
    // constant array is written as a single record.
    bool constant = true;
    for (qint32 r = 1; r <= g.NRows && constant; ++r)
        for (qint32 c = 1; c <= g.NCols && constant; ++c)
            constant = value(r, c) == value(1, 1);
    WriteRealArray(out, rchUnit, 1.0, g.NRows, g.NCols, value, constant);
    return out.bytes();
}

QByteArray pcgFileText()
{
    PackageText out;
    out.line(P(100) + P(20) + P(1));
    out.line(SR(0.001) + SR(0.001) + SR(1) + P(2) + P(5) + P(0) + P(1));
    return out.bytes();
}

QByteArray ocFileText()
{
    PackageText out;
    out.line(P(0) + P(0) + P(0) + P(0));
    out.line(P(0) + P(1) + P(0) + P(1));
    out.line(P(1) + P(1) + P(1) + P(1));
    return out.bytes();
}

QString riverCheckFileName(const QString &rivPath)
{
    const QFileInfo file(rivPath);
    const QString name = file.fileName();
    if (name.size() < 4)
        return QString();
    // Four characters are cut by count, whatever they are: "out/site.riv" gives "out/site.ckr". A
    // name shorter than four has already returned empty.
    const QString checkName = name.left(name.size() - 4) + QStringLiteral(".ckr");
    const QString folder = rivPath.left(rivPath.size() - name.size());
    return folder + checkName;
}

} // namespace quarn
