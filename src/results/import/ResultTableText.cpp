/*
 * Describes the six result tables once, as static data, and turns their rows into text for the
 * grid and the clipboard. A table is known by its index in that list, and each of its columns
 * names the field of the row it takes its value from, so the order on the clipboard can differ
 * from the stored order. The rows handed in must therefore hold all fields in the table's own
 * order. Grid text is formed value by value from the type held, while the copy follows the
 * column's text flag.
 */
#include "results/import/ResultTableText.h"

#include "base/NumberFormat.h"
#include "base/NumberVariant.h"

#include <algorithm>

namespace quarn {

namespace {

// For tables copied in stored order: a column's field number is simply its place in the header
// list. With headers Label, PID, Flux and textFields {0}, Label becomes field 0 as text, PID field
// 1 and Flux field 2 as numbers. A header added or dropped in the middle shifts every field after
// it, and textFields must be shifted with it.
std::vector<ResultCopyColumn> numbered(std::initializer_list<const char *> headers,
                                       std::initializer_list<int> textFields)
{
    std::vector<ResultCopyColumn> columns;
    int field = 0;
    for (const char *header : headers) {
        const bool text = std::find(textFields.begin(), textFields.end(), field) != textFields.end();
        columns.push_back({QString::fromLatin1(header), field, text});
        ++field;
    }
    return columns;
}

// The order of these blocks is the table index that callers pass in, so moving one makes the same
// index show another table.
std::vector<ResultTableInfo> buildTables()
{
    std::vector<ResultTableInfo> tables;
    // Written out by hand because the copy order differs from the field order: Discharge (field 6)
    // comes before Specified Head (field 5).
    tables.push_back({QStringLiteral("Wells"), QStringLiteral("WLResults"),
                      QStringLiteral("Computational Results: Wells"),
                      {{QStringLiteral("Label"), 0, true},
                       {QStringLiteral("QUARN Label"), 1, true},
                       {QStringLiteral("X"), 2, false},
                       {QStringLiteral("Y"), 3, false},
                       {QStringLiteral("Radius"), 4, false},
                       {QStringLiteral("Discharge"), 6, false},
                       {QStringLiteral("Specified Head"), 5, false},
                       {QStringLiteral("Calculated Head"), 7, false}}});
    // Three pairs are swapped against the stored order: fields 8 and 7, 10 and 9, 15 and 14.
    // Header and field number must move together, or values land under the wrong heading.
    tables.push_back({QStringLiteral("Linesinks"), QStringLiteral("LSResults"),
                      QStringLiteral("Computational Results: Linesinks"),
                      {{QStringLiteral("Label"), 0, true},
                       {QStringLiteral("QUARN Label"), 1, true},
                       {QStringLiteral("X1"), 2, false},
                       {QStringLiteral("Y1"), 3, false},
                       {QStringLiteral("X2"), 4, false},
                       {QStringLiteral("Y2"), 5, false},
                       {QStringLiteral("Specified Head"), 6, false},
                       {QStringLiteral("Calculated Head"), 8, false},
                       {QStringLiteral("Discharge"), 7, false},
                       {QStringLiteral("Resistance"), 10, false},
                       {QStringLiteral("Width"), 9, false},
                       {QStringLiteral("Depth"), 11, false},
                       {QStringLiteral("BaseFlow"), 12, false},
                       {QStringLiteral("OverlandFlow"), 13, false},
                       {QStringLiteral("Total Discharge"), 15, false},
                       {QStringLiteral("Percent Error"), 14, false},
                       {QStringLiteral("LinkedTo"), 16, true},
                       {QStringLiteral("SearchType"), 17, true}}});
    tables.push_back({QStringLiteral("No-Flow Boundaries"), QStringLiteral("NFResults"),
                      QStringLiteral("Computational Results: No-Flow Boundaries"),
                      numbered({"Label", "QUARN Label", "Conductivity", "Width", "Porosity",
                                "Wall Bottom Elevation", "X1", "Y1", "XC", "YC",
                                "Strength Potential Jump Node", "Parabolic Strength Potential Jump",
                                "Delta Flow Center %", "Delta Flow Node %"},
                               {0, 1})});
    tables.push_back({QStringLiteral("Test Points"), QStringLiteral("TPResults"),
                      QStringLiteral("Computational Results: Test Points"),
                      numbered({"Label", "VID", "Obs. Head", "Model Head", "Head Diff.", "X", "Y",
                                "ObsStreamFlow", "ModelFlow", "Type"},
                               {0, 9})});
    tables.push_back({QStringLiteral("Flux Inspection Lines"), QStringLiteral("FIResults"),
                      QStringLiteral("Computational Results: Flux Inspection Lines"),
                      numbered({"Label", "PID", "Flux"}, {0})});
    tables.push_back({QStringLiteral("Inhomogeneities"), QStringLiteral("INResults"),
                      QStringLiteral("Computational Results: Inhomogeneities"),
                      numbered({"Label", "QUARN Label", "Conductivity", "Bottom Elevation",
                                "Extract Rate", "Porosity", "Domain Area", "Average Potential Jump",
                                "X1", "Y1", "XC", "YC", "Strength Potential Jump Node",
                                "Parabolic Strength Potential Jump", "Real Strength Extract Node",
                                "Imaginary Strength Extract Node", "Real Strength Extract Center",
                                "Tfac", "Delta P Node %", "Delta P Center %"},
                               {0, 1})});
    return tables;
}

} // namespace

const std::vector<ResultTableInfo> &resultTables()
{
    // Built on the first call and kept until the program ends, so callers may hold references into
    // it.
    static const std::vector<ResultTableInfo> tables = buildTables();
    return tables;
}

int resultTableIndex(const QString &table)
{
    const auto &tables = resultTables();
    for (size_t i = 0; i < tables.size(); ++i) {
        if (tables[i].table.compare(table, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

QString resultGridText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    // Decided by what the value holds, not by the column's text flag, because no column is known
    // here.
    if (holdsNumber(value))
        return strNumber(value.toDouble()).trimmed();
    return value.toString();
}

QString resultTableClipboardText(int tableIndex, const QList<QVariantList> &rows)
{
    const auto &tables = resultTables();
    // The negative test has to come before the cast to size_t below, which would turn -1 into a
    // huge index.
    if (tableIndex < 0 || tableIndex >= static_cast<int>(tables.size()) || rows.isEmpty())
        return QString();
    const ResultTableInfo &table = tables[static_cast<size_t>(tableIndex)];
    const QChar tab(u'\t');
    const QChar cr(u'\r');

    // For Flux Inspection Lines the text starts "Flux Inspection Lines", CR, then Label, PID and
    // Flux joined by tabs, CR.
    QString text = table.viewCaption + cr;
    for (size_t c = 0; c < table.columns.size(); ++c) {
        if (c > 0)
            text += tab;
        text += table.columns[c].header;
    }
    text += cr;
    for (const QVariantList &row : rows) {
        for (size_t c = 0; c < table.columns.size(); ++c) {
            if (c > 0)
                text += tab;
            const ResultCopyColumn &column = table.columns[c];
            // A row shorter than the field list counts as having no value there instead of being
            // read past its end.
            const QVariant value = column.field < row.size() ? row.at(column.field) : QVariant();
            // The tab is already written at this point, so skipping the value leaves an empty cell
            // and the later columns stay aligned: "A", null, 12.5 gives "A", two tabs, then the
            // number.
            if (value.isNull() || !value.isValid())
                continue;
            if (column.text)
                text += value.toString();
            else
                text += strNumber(value.toDouble());
        }
        text += cr;
    }
    return text;
}

} // namespace quarn
