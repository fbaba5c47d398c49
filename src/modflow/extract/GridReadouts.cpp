/*
 * Turns grid data into the texts a user reads: the tracking boxes for a map position, the list of
 * elements in one cell, and the preset of a size question. The functions only read the grid and
 * keep no state, so they can be called at any time; cellQueryText and its caller must agree on a
 * row and column that FindCell found inside.
 */
#include "modflow/extract/GridReadouts.h"

#include "base/NumberFormat.h"

namespace quarn {

TrackReadout trackReadout(const ExtractGrid &grid, double factor, double x, double y, bool cellValues)
{
    TrackReadout out;
    out.boxes[0] = cstrNumber(x);
    out.boxes[1] = cstrNumber(y);
    const GridPoint p = grid.WorldToGrid(x, y, factor);
    out.boxes[2] = cstrNumber(roundHalfEven(p.u, 1));
    out.boxes[3] = cstrNumber(roundHalfEven(p.v, 1));
    // The search uses the unrounded position, so near an edge the boxes may seem to disagree:
    // 99.96 is shown as 100 while the cell is still the one that holds 99.96.
    const CellIndex cell = grid.FindCell(p.u, p.v);
    if (!cell.inside()) {
        // Boxes 0 to 3 keep the position, which exists outside the grid too; the eight that depend
        // on a cell get this text.
        for (int i = 4; i <= 11; ++i)
            out.boxes[i] = QStringLiteral("out of range");
        out.gridColour = 12;
        return out;
    }
    out.boxes[4] = QString::number(cell.row);
    out.boxes[5] = QString::number(cell.col);
    out.boxes[6] = cstrNumber(grid.Rows[cell.row].Size);
    out.boxes[7] = cstrNumber(grid.Columns[cell.col].Size);
    // Both tests are needed: the caller says whether the values are valid, hasCells whether there
    // is a cell to read at all.
    if (cellValues && grid.hasCells()) {
        const GridCell &c = grid.cell(cell.row, cell.col);
        out.boxes[8] = formatNumber(c.Conductivity, QStringLiteral("######0.0"));
        out.boxes[9] = formatNumber(c.Bottom, QStringLiteral("######0.0"));
        out.boxes[10] = formatNumber(c.Recharge, QStringLiteral("0.000E+00"));
        // Porosity is stored as a fraction and shown in percent, so 0.25 reads 25.0.
        out.boxes[11] = formatNumber(c.Porosity * 100, QStringLiteral("####0.0"));
    } else {
        for (int i = 8; i <= 11; ++i)
            out.boxes[i] = QStringLiteral("not available");
    }
    out.gridColour = 0;
    return out;
}

QString cellQueryText(const ExtractGrid &grid, qint32 row, qint32 col)
{
    const QString cr = QStringLiteral("\r");
    QString text = QStringLiteral("MODFLOW Elements at row ") + QString::number(row)
        + QStringLiteral(" column ") + QString::number(col) + QStringLiteral(":") + cr;
    bool any = false;
    // Writes a section's title before its first entry only, so kinds without an entry in this cell
    // leave no empty heading. The flag started belongs to one section and is reset before each
    // list; any spans all four.
    const auto heading = [&](bool &started, const char *title) {
        if (!started)
            text += cr + QString::fromLatin1(title) + cr + cr;
        started = true;
        any = true;
    };
    const auto lead = [](qint32 layer, const QString &label) {
        return QStringLiteral("  Layer: ") + QString::number(layer) + QStringLiteral("  ") + label;
    };
    bool started = false;
    // The whole list is searched, because one cell can hold several entries, in different layers
    // or from different elements.
    for (const CellValue &e : grid.WellCells)
        if (e.Row == row && e.Column == col) {
            heading(started, "Wells:");
            text += lead(e.Layer, e.Label) + QStringLiteral(": Q = ")
                + formatNumber(e.Value, QStringLiteral("######0.0")) + cr;
        }
    started = false;
    for (const CellValue &e : grid.HeadCells)
        if (e.Row == row && e.Column == col) {
            heading(started, "Constant Heads:");
            text += lead(e.Layer, e.Label) + QStringLiteral(": Head = ")
                + formatNumber(e.Value, QStringLiteral("######0.0")) + cr;
        }
    started = false;
    for (const CellReach &e : grid.RiverCells)
        if (e.Row == row && e.Column == col) {
            heading(started, "River Cells:");
            text += lead(e.Layer, e.Label) + QStringLiteral(": Head = ")
                + formatNumber(e.Stage, QStringLiteral("######0.0")) + QStringLiteral(" Conductance = ")
                + formatNumber(e.Conductance, QStringLiteral("#####0.0")) + QStringLiteral(" Disabled = ")
                + (e.Dry ? QStringLiteral("True") : QStringLiteral("False")) + cr;
        }
    started = false;
    for (const CellReach &e : grid.DrainCells)
        if (e.Row == row && e.Column == col) {
            heading(started, "Drain Cells:");
            text += lead(e.Layer, e.Label) + QStringLiteral(": Head = ")
                + formatNumber(e.Stage, QStringLiteral("######0.0")) + QStringLiteral(" Conductance = ")
                + formatNumber(e.Conductance, QStringLiteral("#####0.0")) + cr;
        }
    // Reached with any still false only when none of the four lists had an entry for this cell.
    if (!any)
        text += QStringLiteral("No MODFLOW elements in use");
    return text;
}

QString spacingDefaultText(double size)
{
    // A number that is not negative gets a blank in the place of its sign: 50 becomes " 50", while
    // -3 stays "-3".
    return size < 0 ? cstrNumber(size) : QStringLiteral(" ") + cstrNumber(size);
}

} // namespace quarn
