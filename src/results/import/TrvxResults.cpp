/*
 * Loads the results of a TRVX run from fixed-column text files into the project's result tables.
 * The parsers turn bytes into lists of records without touching the database; the store functions
 * then convert coordinates with the frame and insert the rows. TRVX.RSL is required and an error
 * in it ends the load, while TRVX.OBS and TRVX.FLX are optional and lose only the rows that cannot
 * be saved. Clearing the old rows and inserting the new ones share one transaction, so a failed
 * load is rolled back before the user is told.
 */
#include "results/import/TrvxResults.h"

#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "results/import/ResultFiles.h"

namespace quarn {

namespace {

// Columns counted from 1; a field beyond the end of the line is empty.
QString field(const QString &line, int column, int width = -1)
{
    // QString counts from 0, hence the minus one; field(line, 16, 15) takes columns 16 to 30, and
    // a width of -1 takes the rest of the line.
    return line.mid(column - 1, width);
}

// Throws QuarnError 6 for a number beyond the double range.
double number(const QString &line, int column, int width = -1) { return valNumber(field(line, column, width)); }

// The same, a field that cannot be read giving 0.
double numberOrZero(const QString &line, int column, int width = -1)
{
    try {
        return number(line, column, width);
    } catch (const QuarnError &) {
        return 0.0;
    }
}

} // namespace

// Reads line by line, with the last header seen deciding how a record is cut up. A number that
// cannot be read ends the parse: the records before it are kept, the one in progress is dropped
// because it is appended last, and the error number is set for the caller to raise.
TrvxRsl parseTrvxRsl(const QByteArray &bytes)
{
    enum class Section { None, LineSinks, Barriers };
    TrvxRsl rsl;
    Section section = Section::None;
    try {
        for (const QString &line : resultFileLines(bytes)) {
            if (line.startsWith(QStringLiteral("LINESINKS "))) {
                section = Section::LineSinks;
            } else if (line.startsWith(QStringLiteral("NOFLOW"))) {
                section = Section::Barriers;
            } else if (section == Section::LineSinks) {
                // Eight numbers of 15 columns fill 1 to 120, the label takes 121 to 152 and the
                // last number 153 to 162. Changing one width moves every start after it.
                TrvxLineSink r;
                r.x1 = number(line, 1, 15);
                r.y1 = number(line, 16, 15);
                r.x2 = number(line, 31, 15);
                r.y2 = number(line, 46, 15);
                r.a = number(line, 61, 15);
                r.b = number(line, 76, 15);
                r.c = number(line, 91, 15);
                r.d = number(line, 106, 15);
                r.label = field(line, 121, 32);
                r.e = number(line, 153, 10);
                rsl.lineSinks.append(r);
            } else if (section == Section::Barriers) {
                TrvxBarrier r;
                r.x1 = number(line, 1, 15);
                r.y1 = number(line, 16, 15);
                r.x2 = number(line, 31, 15);
                r.y2 = number(line, 46, 15);
                // Columns 61 to 75 are passed over; the value starts at 76.
                r.value = number(line, 76, 15);
                rsl.barriers.append(r);
            }
            // Lines before the first header are not records.
        }
    } catch (const QuarnError &error) {
        // Kept in the result instead of thrown on, so that the records read so far still reach the
        // caller.
        rsl.errorNumber = error.number();
    }
    return rsl;
}

QList<TrvxHead> parseTrvxObs(const QByteArray &bytes)
{
    // Takes only lines tagged HEAD. The tag with its two blanks fills columns 1 to 6, four numbers
    // of 14 columns follow up to 62, and the label starts at 64. An unreadable number becomes 0
    // and the record stays.
    QList<TrvxHead> heads;
    for (const QString &line : resultFileLines(bytes)) {
        if (!line.startsWith(QStringLiteral("HEAD  ")))
            continue;
        TrvxHead r;
        r.x = numberOrZero(line, 7, 14);
        r.y = numberOrZero(line, 21, 14);
        r.modelHead = numberOrZero(line, 35, 14);
        r.observedHead = numberOrZero(line, 49, 14);
        r.label = field(line, 64, 16);
        heads.append(r);
    }
    return heads;
}

QList<TrvxFlux> parseTrvxFlx(const QByteArray &bytes)
{
    // There is no header or tag here: each line becomes a record, with the label in columns 1 to
    // 32 and the flux in everything after.
    QList<TrvxFlux> fluxes;
    for (const QString &line : resultFileLines(bytes))
        fluxes.append({field(line, 1, 32), numberOrZero(line, 33)});
    return fluxes;
}

namespace {

// The file's bytes; nullopt when it is missing or cannot be read.
std::optional<QByteArray> optionalFile(const QString &folder, const QString &name)
{
    try {
        return readResultFile(findResultFile(folder, name));
    } catch (const QuarnError &) {
        return std::nullopt;
    }
}

// The key of a record that carries no solver label: its kind and its number in the file.
QString trvxKey(const char *prefix, int number)
{
    // Padded with zeros to six digits, so that keys sort as text in file order: number 12 with
    // TRVX_LS_ gives TRVX_LS_000012.
    return QLatin1String(prefix) + QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0'));
}

// The database keeps no zero-length texts: an empty label is no label.
QVariant textOrNull(const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); }

// Keys are numbered by position within each section, starting at 1. Errors are not caught here, so
// one row that cannot be inserted fails the whole load, unlike the heads and fluxes below.
void storeRsl(Database &db, const TrvxRsl &rsl, const ModelFrame &frame, const AlternativeResultsHooks &hooks)
{
    int number = 0;
    for (const TrvxLineSink &r : rsl.lineSinks) {
        if (hooks.setItemEnabled)
            hooks.setItemEnabled(QStringLiteral("Layermenu(6)"), true);
        const QString key = trvxKey("TRVX_LS_", ++number);
        // The values follow this column list, where Discharge stands before CalculatedHead: a, b,
        // c, d and e go to SpecifiedHead, Discharge, CalculatedHead, Resistance and Error. A line
        // that ends before column 121 has an empty label and gets its key as label too.
        db.execute(QStringLiteral("INSERT INTO LSResults (Label, QuarnLabel, X1, Y1, X2, Y2, SpecifiedHead, "
                                  "Discharge, CalculatedHead, Resistance, Error) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {r.label.isEmpty() ? key : r.label, key, MToW_X(frame, r.x1), MToW_Y(frame, r.y1), MToW_X(frame, r.x2), MToW_Y(frame, r.y2),
                    r.a, r.b, r.c, r.d, r.e});
    }
    // Barriers count from 1 again; their own prefix keeps the keys apart from those of the line
    // sinks.
    number = 0;
    for (const TrvxBarrier &r : rsl.barriers) {
        const QString key = trvxKey("TRVX_HB_", ++number);
        // The record has no label, so the key fills both name columns. The second point goes to XC
        // and YC, the value to StrPotJumpNode, and the fields the record does not supply are set
        // to 0.
        db.execute(QStringLiteral("INSERT INTO NFResults (Label, QuarnLabel, Conductivity, Width, Porosity, "
                                  "WallBottomElev, X1, Y1, XC, YC, StrPotJumpNode, ParabStrPotJump, "
                                  "DeltaFlowCntr, DeltaFlowNode) VALUES (?, ?, 0, 0, 0, 0, ?, ?, ?, ?, ?, 0, 0, 0)"),
                   {key, key, MToW_X(frame, r.x1), MToW_Y(frame, r.y1), MToW_X(frame, r.x2), MToW_Y(frame, r.y2), r.value});
    }
}

// Rows of TRVX.OBS and TRVX.FLX that cannot be saved are dropped.
void storeHeads(Database &db, const QList<TrvxHead> &heads, const ModelFrame &frame)
{
    for (const TrvxHead &r : heads) {
        // The try stands inside the loop so that a failing row is skipped and the next one is
        // still stored.
        try {
            // The lookup uses the trimmed label because the field is cut at a fixed width. Of
            // several test points with one label the lowest VID wins; with no match 0 is stored.
            const QVariant vid =
                db.scalar(QStringLiteral("SELECT VID FROM TestPoints WHERE Label = ? ORDER BY VID LIMIT 1"),
                          {r.label.trimmed()});
            db.execute(QStringLiteral("INSERT INTO TPResults (Label, VID, ObsHead, ModelHead, Difference, X, Y) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {textOrNull(r.label), vid.isNull() ? 0 : vid.toLongLong(), r.observedHead, r.modelHead,
                        r.modelHead - r.observedHead, MToW_X(frame, r.x), MToW_Y(frame, r.y)});
        } catch (const QuarnError &) {
        }
    }
}

void storeFluxes(Database &db, const QList<TrvxFlux> &fluxes)
{
    for (const TrvxFlux &r : fluxes) {
        try {
            // Matched by trimmed label as for the heads, but among duplicates the first stored row
            // wins, not the lowest PID.
            const QVariant pid =
                db.scalar(QStringLiteral("SELECT PID FROM FluxInspect WHERE Label = ? ORDER BY rowid LIMIT 1"),
                          {r.label.trimmed()});
            db.execute(QStringLiteral("INSERT INTO FIResults (Label, PID, TotalFlux) VALUES (?, ?, ?)"),
                       {textOrNull(r.label), pid.isNull() ? 0 : pid.toLongLong(), r.flux});
        } catch (const QuarnError &) {
        }
    }
}

} // namespace

AlternativeLoadOutcome ModelLoadTRVXResults(Database &db, const QString &folder, const ModelFrame &frame,
                                            Prompter &prompter, const AlternativeResultsHooks &hooks)
{
    // Opened before the deletes, so that a rollback brings the earlier results back.
    Transaction tx(db);
    for (const char *table : {"LSResults", "NFResults", "TPResults", "FIResults"})
        db.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));

    int errorNumber = 0;
    try {
        const TrvxRsl rsl = parseTrvxRsl(readResultFile(findResultFile(folder, QStringLiteral("TRVX.RSL"))));
        storeRsl(db, rsl, frame, hooks);
        // Raised only after the readable records were stored; the rollback below removes them
        // again.
        if (rsl.errorNumber)
            throw QuarnError(*rsl.errorNumber, QStringLiteral("Overflow"));
        // A missing file is no error: its table was cleared above and simply stays empty.
        if (const std::optional<QByteArray> obs = optionalFile(folder, QStringLiteral("TRVX.OBS")))
            storeHeads(db, parseTrvxObs(*obs), frame);
        if (const std::optional<QByteArray> flx = optionalFile(folder, QStringLiteral("TRVX.FLX")))
            storeFluxes(db, parseTrvxFlx(*flx));
        tx.commit();
        if (hooks.setItemEnabled)
            hooks.setItemEnabled(QStringLiteral("RUN_FILES(3)"), true);
        return AlternativeLoadOutcome::Loaded;
    } catch (...) {
        // Has to be called inside the handler, where the current exception still exists. Whatever
        // its type, it is reduced to the number the message needs.
        errorNumber = failureFrom(std::current_exception()).number();
    }
    // Rolled back before the message, so that no transaction stays open while the user reads it. A
    // failure here is swallowed so that the first error is still the one reported.
    try {
        tx.rollback();
    } catch (...) {
        // The connection reports its state on the next use.
    }
    // The answer is not used; OK and Cancel lead to the same steps.
    prompter.message(trvxLoadErrorText(errorNumber), MsgButtons::OkCancel, MsgIcon::Exclamation, loadErrorTitle());
    if (hooks.invalidateSolution)
        hooks.invalidateSolution(false, true);
    if (hooks.setItemEnabled)
        hooks.setItemEnabled(QStringLiteral("RUN_FILES(3)"), false);
    if (hooks.setItemChecked)
        hooks.setItemChecked(QStringLiteral("RUN_FILES(3)"), false);
    return AlternativeLoadOutcome::Failed;
}

} // namespace quarn
