/*
 * Takes the solver's results file into the grid and derives the local model's boundary from them.
 * ReadGridExtract loads the whole file, then runs three steps that build on one another: the
 * records fill the cells, the perimeter entries are made from those cell values, and river cells
 * are matched with the solution's discharges in the database. The grid is changed in place, so a
 * failure part of the way leaves the earlier changes standing. A painter may be null, in which
 * case nothing is drawn.
 */
#include "modflow/extract/GridExtractReader.h"

#include "base/NumberFormat.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "base/TextHelpers.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "modflow/extract/CellAssignment.h"
#include "modflow/extract/ExtractGrid.h"
#include "solver/run/RunFiles.h"

#include <QFile>
#include <QSet>

#include <algorithm>

namespace quarn {

namespace {

const QString kPerimeter = QStringLiteral("PERIMETER");

// Bytes as one text line: the file is the solver's plain ASCII.
QString lineText(const QByteArray &bytes, qsizetype from, qsizetype to)
{
    QByteArray line = bytes.mid(from, to - from);
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromLatin1(line);
}

void zeroValues(GridCell &c)
{
    c.Porosity = c.Conductivity = c.Bottom = c.Recharge = c.Leakage = c.Head = 0;
    c.VelocityX = c.VelocityY = c.VelocityZ = 0;
}

} // namespace

// Walks the bytes line by line and treats a last line without a line feed like the others. Cells
// filled before a stop or a failure keep their new values.
ExtractRecordsEnd readGridExtractRecords(
    ExtractGrid &grid, const QByteArray &bytes, Prompter &prompter, CellPainter *painter)
{
    QStringList f;
    qsizetype pos = 0;
    qint64 lineNumber = 0;
    while (pos < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', pos);
        if (end < 0)
            end = bytes.size();
        // Every line is counted, also those skipped for lacking the @, so the number in the
        // message is the line's place in the file.
        ++lineNumber;
        const qsizetype from = pos;
        pos = end + 1;
        if (bytes.at(from) != '@')
            continue;
        const QString line = lineText(bytes, from, end);
        qint16 count = 0;
        try {
            count = ParseString(line, f, QStringLiteral(","));
        } catch (const QuarnError &) {
            return ExtractRecordsEnd::Failed;
        }
        if (count < 15) {
            const MsgAnswer answer = prompter.message(QStringLiteral("Bad DATA record: Record ")
                    + QString::number(lineNumber) + QStringLiteral(" of QUARN results file:\r\r") + line
                    + QStringLiteral("\r\rContinue reading the results file?"),
                MsgButtons::YesNo, MsgIcon::Critical, QStringLiteral("Import error"));
            if (answer == MsgAnswer::Yes)
                continue;
            return ExtractRecordsEnd::Stopped;
        }
        const QString &label = f.at(15);
        double rowValue = 0, colValue = 0;
        try {
            // The label 00012_00034 gives row 12 from its first five characters and column 34 from
            // the five after the underscore.
            rowValue = roundHalfEven(leadingNumber(label.left(5)));
            colValue = roundHalfEven(leadingNumber(label.mid(6, 5)));
        } catch (const QuarnError &) {
            return ExtractRecordsEnd::Failed;
        }
        // The range is tested while the values are still doubles, so an oversized number cannot be
        // cut to a valid index by the cast below.
        if (rowValue < 1 || rowValue > grid.NRows || colValue < 1 || colValue > grid.NCols)
            return ExtractRecordsEnd::Failed;
        const qint32 row = qint32(rowValue), col = qint32(colValue);
        GridCell &c = grid.cell(row, col);
        // This also holds for a cell an earlier record of the same file has just made no-flow: a
        // later record does not bring it back.
        if (c.NoFlow)
            continue;
        // A field that raises an error while being read counts as 0 and does not end the import.
        const auto field = [&f](int index) {
            try {
                return leadingNumber(index == 1 ? f.at(1).mid(1) : f.at(index));
            } catch (const QuarnError &) {
                return 0.0;
            }
        };
        const double head = field(9);
        // Exactly -1000 still counts as a head; -1000.5 makes the cell no-flow.
        if (head >= -1000) {
            c.Porosity = field(4);
            c.Conductivity = field(5);
            c.Bottom = field(6);
            c.Recharge = field(7);
            c.Leakage = field(8);
            c.Head = head;
            c.VelocityX = field(12);
            c.VelocityY = field(13);
            c.VelocityZ = field(14);
        } else {
            c.NoFlow = true;
            zeroValues(c);
            if (painter)
                painter->drawCell(row, col, kGridLineColour, kNoFlowCellFill);
        }
    }
    return ExtractRecordsEnd::Read;
}

// Must run after the records are read, because the heads and flows come from the cell values. With
// at least two rows and columns, a corner cell is visited twice, once for each of its outer edges.
void applyPerimeterConditions(ExtractGrid &grid, bool headSpecified, double aquiferTop, CellPainter *painter)
{
    // One extraction's perimeter at a time.
    const auto isPerimeter = [](const CellValue &e) { return e.Label == kPerimeter; };
    std::erase_if(grid.WellCells, isPerimeter);
    std::erase_if(grid.HeadCells, isPerimeter);

    CellAssigner assigner(grid, 1.0, painter);
    if (headSpecified) {
        const auto constantHead = [&](qint32 row, qint32 col) {
            // All layers of a cell get the same head, as the results hold one head per row and
            // column.
            for (qint32 k = 1; k <= grid.NLayers; ++k)
                assigner.AddHeadCell(row, col, k, grid.cell(row, col).Head, kPerimeter);
        };
        for (qint32 c = 1; c <= grid.NCols; ++c) {
            constantHead(1, c);
            constantHead(grid.NRows, c);
        }
        for (qint32 r = 1; r <= grid.NRows; ++r) {
            constantHead(r, 1);
            constantHead(r, grid.NCols);
        }
    } else {
        const double S = grid.SinRotation, C = grid.CosRotation;
        enum Edge { Top, Bottom, Left, Right };
        // Turns the cell's discharge into the grid's own directions with the rotation's sine and
        // cosine, then multiplies by the length of the edge. With sine 0 and cosine 1, a discharge
        // of 0.5 along u and a row size of 100 give 50 on the left edge, where water enters, and
        // -50 on the right, where it leaves.
        const auto inflowWells = [&](qint32 row, qint32 col, Edge edge) {
            const GridPoint q = grid.CellDischarge(row, col, aquiferTop);
            double inflow = 0;
            switch (edge) {
            case Top:
                inflow = (q.u * S - q.v * C) * grid.Columns[col].Size;
                break;
            case Bottom:
                inflow = (q.v * C - q.u * S) * grid.Columns[col].Size;
                break;
            case Left:
                inflow = (q.u * C + q.v * S) * grid.Rows[row].Size;
                break;
            case Right:
                inflow = -(q.u * C + q.v * S) * grid.Rows[row].Size;
                break;
            }
            const double total = grid.CellSaturatedThickness(row, col);
            for (qint32 k = 1; k <= grid.NLayers; ++k) {
                const double t = grid.LayerSaturatedThickness(row, col, k);
                // A layer without saturated thickness gets no well. The others share the inflow by
                // thickness: a layer with 6 of 10 saturated units takes 30 of an inflow of 50.
                if (t > 0)
                    assigner.AddWellCell(row, col, k, t * inflow / total, kPerimeter);
            }
        };
        for (qint32 c = 1; c <= grid.NCols; ++c) {
            inflowWells(1, c, Top);
            inflowWells(grid.NRows, c, Bottom);
        }
        for (qint32 r = 1; r <= grid.NRows; ++r) {
            inflowWells(r, 1, Left);
            inflowWells(r, grid.NCols, Right);
        }
    }
    if (painter)
        painter->refreshMap();
    // Comes last because the perimeter step reads the solver's heads from the cells; copying
    // sooner would feed it the values of other head cells. If a cell has several entries, the last
    // one in the list stays.
    for (const CellValue &e : grid.HeadCells)
        grid.cell(e.Row, e.Column).Head = e.Value;
}

void markDryRivers(ExtractGrid &grid, Database &db)
{
    SqlQuery q(db, QStringLiteral("select QuarnLabel,Discharge from LSResults where Discharge=0;"));
    QSet<QString> dry;
    // The set is keyed by label, so all the river cells that carry one segment's label are marked
    // by a single row of results.
    while (q.next())
        dry.insert(q.toText(0));
    if (dry.isEmpty())
        return;
    for (CellReach &river : grid.RiverCells)
        if (dry.contains(river.Label))
            river.Dry = true;
}

bool ReadGridExtract(
    ExtractGrid &grid, const GridExtractInput &input, Database &db, Prompter &prompter, CellPainter *painter)
{
    const auto cannotRead = [&prompter] {
        prompter.message(QStringLiteral("Could not read QUARN results (GRID_.XTR)"), MsgButtons::Ok,
            MsgIcon::Critical, QStringLiteral("Error"));
        return false;
    };
    QFile file(findRunFile(input.folder, QStringLiteral("GRID__.XTR")));
    if (!file.open(QIODevice::ReadOnly))
        return cannotRead();
    QByteArray bytes;
    try {
        // The file is read in one piece, so running out of memory is handled like a file that
        // cannot be opened.
        bytes = file.readAll();
    } catch (const std::bad_alloc &) {
        return cannotRead();
    }
    file.close();
    switch (readGridExtractRecords(grid, bytes, prompter, painter)) {
    case ExtractRecordsEnd::Read:
        break;
    // The user has just chosen to stop, so no further message is shown.
    case ExtractRecordsEnd::Stopped:
        return false;
    case ExtractRecordsEnd::Failed:
        return cannotRead();
    }
    try {
        applyPerimeterConditions(
            grid, input.perimeter.startsWith(QLatin1String("Hea")), input.aquiferTop, painter);
        // Shares the handler with the perimeter step, so a database failure here shows the same
        // boundary message.
        markDryRivers(grid, db);
    } catch (...) {
        prompter.message(QStringLiteral("Could not extract BC on grid boundaries"), MsgButtons::Ok,
            MsgIcon::Critical, QStringLiteral("Error"));
        return false;
    }
    return true;
}

} // namespace quarn
