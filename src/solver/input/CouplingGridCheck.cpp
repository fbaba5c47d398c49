/*
 * Reads the coupling grid block out of a saved solution's text and compares it with the grid on
 * the map before a continue. checkContinuedCouplingGrid drives the work: it has
 * readSavedCouplingGrid parse the file through the small word and number helpers, then handles
 * three outcomes: unreadable, read without a grid, and read with one. A mismatch leaves as a
 * CouplingGridRefusal, whose text showCouplingGridRefusal can put in a message box. No state is
 * kept between calls.
 */
#include "solver/input/CouplingGridCheck.h"

#include "base/NumberFormat.h"
#include "base/Prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace quarn {

namespace {

// The words of one line of the saved solution (blank-separated).
QList<QByteArray> wordsOf(const QByteArray &line)
{
    QList<QByteArray> words;
    // trimmed() also takes off the line end that readLine() keeps, so the last word converts
    // cleanly. Repeated blanks give empty parts, which are dropped: "3  10" yields two words.
    for (const QByteArray &word : line.trimmed().split(' '))
        if (!word.isEmpty())
            words << word;
    return words;
}

std::optional<double> numberOf(const QByteArray &word)
{
    bool ok = false;
    const double value = word.toDouble(&ok); // "." always, whatever the locale
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "rowheights 3 10 10 10": the count, then that many numbers.
std::optional<QList<double>> numbersLine(const QByteArray &line, const char *name, qint32 count)
{
    const QList<QByteArray> words = wordsOf(line);
    // With count 3 the example line has 5 words, 3 + 2. The size is tested first, so an empty line
    // from the end of the file never reaches words[0].
    if (words.size() != count + 2 || words[0] != name || words[1] != QByteArray::number(count))
        return std::nullopt;
    QList<double> values;
    for (qsizetype k = 2; k < words.size(); ++k) {
        const std::optional<double> value = numberOf(words[k]);
        if (!value)
            return std::nullopt;
        values << *value;
    }
    return values;
}

bool same(double a, double b, double scale)
{
    // The tolerance is relative, with a floor from the + 1: about 1.001e-6 for a scale of 1000,
    // and 1e-9 for a scale of 0, where a purely relative one would demand exact equality.
    return std::fabs(a - b) <= 1e-9 * (std::fabs(scale) + 1);
}

QString gridSize(qint64 rows, qint64 columns)
{
    return QStringLiteral("%1 rows and %2 columns").arg(rows).arg(columns);
}

} // namespace

QString couplingGridRefusalTitle()
{
    return QStringLiteral("Coupling Grid Mismatch");
}

void showCouplingGridRefusal(Prompter &prompter, const CouplingGridRefusal &refusal)
{
    prompter.message(refusal.description(), MsgButtons::Ok, MsgIcon::Exclamation, couplingGridRefusalTitle());
}

QString savedSolutionFile(const QString &folder, const QString &name)
{
    const QString file = name + QStringLiteral(".SOL");
    if (QFileInfo::exists(folder + file))
        return folder + file;
    for (const QString &entry : QDir(folder).entryList(QDir::Files))
        if (entry.compare(file, Qt::CaseInsensitive) == 0)
            return folder + entry;
    // Nothing matched: the path of the missing file is returned, and readSavedCouplingGrid answers
    // nullopt when it cannot open it.
    return folder + file;
}

std::optional<SavedSolutionGrid> readSavedCouplingGrid(const QString &solutionFile)
{
    QFile file(solutionFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (!file.readLine().startsWith("QUARN1-SOLUTION "))
        return std::nullopt;
    // From here on, a file without a "leakagegrid" line gives a result with an empty grid, meaning
    // solved without one. A damaged block gives nullopt instead, so the two are not confused.
    SavedSolutionGrid saved;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        // Every line of the file starts with its keyword.
        if (!line.startsWith("leakagegrid "))
            continue;
        const QList<QByteArray> words = wordsOf(line);
        if (words.size() < 5)
            return std::nullopt;
        SavedCouplingGrid grid;
        bool rowsOk = false, columnsOk = false;
        grid.rows = words[1].toInt(&rowsOk);
        grid.columns = words[2].toInt(&columnsOk);
        const std::optional<double> x = numberOf(words[3]);
        const std::optional<double> y = numberOf(words[4]);
        if (!rowsOk || !columnsOk || grid.rows < 1 || grid.columns < 1 || !x || !y)
            return std::nullopt;
        grid.originX = *x;
        grid.originY = *y;
        // The two calls of readLine() depend on their order: "rowheights" must directly follow the
        // "leakagegrid" line, and "columnwidths" must follow that.
        const std::optional<QList<double>> heights = numbersLine(file.readLine(), "rowheights", grid.rows);
        const std::optional<QList<double>> widths
            = numbersLine(file.readLine(), "columnwidths", grid.columns);
        if (!heights || !widths)
            return std::nullopt;
        grid.rowHeights = *heights;
        grid.columnWidths = *widths;
        saved.grid = grid;
        return saved;
    }
    return saved;
}

void checkContinuedCouplingGrid(
    const CouplingSettings &coupling, const ModelFrame &frame, const QString &solutionFile)
{
    const std::optional<SavedSolutionGrid> saved = readSavedCouplingGrid(solutionFile);
    if (!saved)
        return;
    // Without a slash lastIndexOf() gives -1, so mid(0) keeps the whole name.
    const QString name = solutionFile.mid(solutionFile.lastIndexOf(QLatin1Char('/')) + 1);
    if (!saved->grid) {
        if (!coupling.GridPresent)
            return;
        throw CouplingGridRefusal(5,
            QStringLiteral(
                "The saved solution %1 was solved without a coupling grid, but the coupling grid %2 is on "
                "the map. Solve afresh (Model > Solve) to solve with it, or remove it in the Leakage from "
                "MODFLOW dialog to continue the saved solution.")
                .arg(name, coupling.GridFile));
    }
    const SavedCouplingGrid &grid = *saved->grid;
    if (!coupling.GridPresent)
        throw CouplingGridRefusal(5,
            QStringLiteral(
                "The saved solution %1 was solved with a coupling grid of %2, but no coupling grid is on "
                "the map. Open the grid it was solved with in the Leakage from MODFLOW dialog to continue "
                "it, or solve afresh (Model > Solve).")
                .arg(name, gridSize(grid.rows, grid.columns)));
    // The corner as the command file gave it to the solver.
    const double x = cstrNumber(WToM_X(frame, coupling.LeakageX)).toDouble();
    const double y = cstrNumber(WToM_Y(frame, coupling.LeakageY)).toDouble();
    // The list sizes are compared before the cells, because the loops below index both lists with
    // the same k. Once agree is false neither loop runs its body, so lists of different length are
    // not read past their end.
    bool agree = grid.rowHeights.size() == coupling.RowHeights.size()
        && grid.columnWidths.size() == coupling.ColumnWidths.size() && same(grid.originX, x, x)
        && same(grid.originY, y, y);
    for (qsizetype k = 0; agree && k < grid.rowHeights.size(); ++k)
        agree = same(grid.rowHeights[k], coupling.RowHeights[k], coupling.RowHeights[k]);
    for (qsizetype k = 0; agree && k < grid.columnWidths.size(); ++k)
        agree = same(grid.columnWidths[k], coupling.ColumnWidths[k], coupling.ColumnWidths[k]);
    // The two sizes in the text can be equal, as when only a corner or one column width differs.
    if (!agree)
        throw CouplingGridRefusal(5,
            QStringLiteral(
                "The saved solution %1 was solved with a coupling grid of %2; the coupling grid on the "
                "map, %3 of %4, differs from it in its cells or its corner. Open the grid it was solved "
                "with in the Leakage from MODFLOW dialog to continue it, or solve afresh (Model > Solve) "
                "to solve with the grid on the map.")
                .arg(name, gridSize(grid.rows, grid.columns), coupling.GridFile,
                    gridSize(coupling.RowHeights.size(), coupling.ColumnWidths.size())));
}

} // namespace quarn
