/*
 * Loads the solver's inquiry file into four result tables in two stages: the bytes are parsed into
 * typed records in file order, then each record is written to the database. Parsing goes by
 * position, since a tag decides how many items are read after it. Line-sink and barrier records
 * insert rows that solution records later find by label, so the order of the records matters. One
 * transaction spans clearing, seeding and filling the tables. It is committed only when parsing
 * and writing both succeed; otherwise it is rolled back, the user is told and the caller's hooks
 * are run.
 */
#include "results/import/ModAemResults.h"

#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "results/import/ResultFiles.h"

#include <limits>

namespace quarn {

namespace {

// Thrown while items are read and caught in parseInquiry, which moves both values into its result.
// The numbers used are 62 for input that ends too early, 13 for text that is not a number and 6
// for an integer beyond 32 bits.
struct ParseFail
{
    int number;
    QString description;
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Items of list-directed output, read one after another.
class ItemReader
{
public:
    explicit ItemReader(const QByteArray &bytes) : mBytes(bytes) {}

    // The next text item (a tag); nullopt at the end of the file.  An item
    // ends before the next comma or at the end of its line, so a tag followed
    // by blanks swallows the rest of the line; a quoted item ends at its
    // closing quote.
    std::optional<QByteArray> text()
    {
        if (!skipToItem())
            return std::nullopt;
        QByteArray item;
        // A quoted item must close on its own line. If it does not, reading stops at the line end
        // and the quote is put back in front, so an unclosed "HEA does not compare equal to the
        // tag HEA.
        if (mBytes.at(mPos) == '"') {
            ++mPos;
            while (mPos < mBytes.size() && mBytes.at(mPos) != '"' && !isLineEnd(mBytes.at(mPos)))
                item += mBytes.at(mPos++);
            if (mPos < mBytes.size() && mBytes.at(mPos) == '"')
                ++mPos;
            else
                item.prepend('"'); // never closed: not a tag
        } else {
            while (mPos < mBytes.size() && mBytes.at(mPos) != ',' && !isLineEnd(mBytes.at(mPos)))
                item += mBytes.at(mPos++);
        }
        afterItem();
        return item;
    }

    // The next numeric item; it ends before a comma, a blank or a line end.
    QByteArray number()
    {
        // Unlike in text(), the end of the file is an error here: a number is asked for only after
        // a tag, so the file has ended inside a record.
        if (!skipToItem())
            throw ParseFail{62, QStringLiteral("Input past end of file")};
        // The item may stay empty. In "1,,2" the first comma is consumed together with the 1, so
        // the next call stops at once on the second comma, and integerItem rejects the empty
        // result as a type mismatch.
        QByteArray item;
        while (mPos < mBytes.size()) {
            const char c = mBytes.at(mPos);
            if (c == ',' || isBlank(c) || isLineEnd(c))
                break;
            item += c;
            ++mPos;
        }
        afterItem();
        return item;
    }

private:
    // Blanks and line ends before an item; false at the end of the file.
    bool skipToItem()
    {
        // Line ends are passed over like blanks, so the numbers of one record may run over several
        // lines.
        while (mPos < mBytes.size() && (isBlank(mBytes.at(mPos)) || isLineEnd(mBytes.at(mPos))))
            ++mPos;
        return mPos < mBytes.size();
    }
    // The separator after an item: blanks and at most one comma.
    void afterItem()
    {
        // Line ends are not passed over here, so a comma that opens the next line is not taken for
        // the separator of this item.
        while (mPos < mBytes.size() && isBlank(mBytes.at(mPos)))
            ++mPos;
        if (mPos < mBytes.size() && mBytes.at(mPos) == ',')
            ++mPos;
    }

    // A reference, not a copy: the bytes must outlive the reader.
    const QByteArray &mBytes;
    // Index of the next unread byte. It only moves forward, and each item takes at least one byte,
    // even an empty one before a comma, so the tag loop in parseInquiry comes to an end.
    qsizetype mPos = 0;
};

qint32 integerItem(const QByteArray &item)
{
    qsizetype i = 0;
    if (i < item.size() && (item.at(i) == '+' || item.at(i) == '-'))
        ++i;
    // Catches both an empty item and a sign standing alone.
    if (i == item.size())
        throw ParseFail{13, QStringLiteral("Type mismatch")};
    // Testing the digits first keeps the two errors apart: "12.0" is a type mismatch, while
    // "3000000000" passes this test and is reported as an overflow by the range check below.
    for (qsizetype k = i; k < item.size(); ++k)
        if (item.at(k) < '0' || item.at(k) > '9')
            throw ParseFail{13, QStringLiteral("Type mismatch")};
    bool ok = false;
    const qlonglong value = item.toLongLong(&ok);
    if (!ok || value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        throw ParseFail{6, QStringLiteral("Overflow")};
    return qint32(value);
}

double realItem(const QByteArray &item)
{
    // Latin-1 has a character for every byte, so this conversion cannot fail, and parseNumber
    // alone decides whether the text is a number.
    const std::optional<double> value = parseNumber(QString::fromLatin1(item));
    if (!value)
        throw ParseFail{13, QStringLiteral("Type mismatch")};
    return *value;
}

} // namespace

InquiryParse parseInquiry(const QByteArray &bytes)
{
    InquiryParse parse;
    ItemReader reader(bytes);
    // Both helpers advance the same reader by one item, so the calls must stay in file order,
    // including those whose result is dropped. A dropped item must still be readable as its type,
    // or parsing stops there.
    const auto integer = [&reader] { return integerItem(reader.number()); };
    const auto real = [&reader] { return realItem(reader.number()); };
    try {
        // Tags are compared exactly, letter case included. The loop ends when nothing but blanks
        // and line ends is left.
        while (const std::optional<QByteArray> tag = reader.text()) {
            if (*tag == "HEA") {
                // Five items follow the tag, of which the second and fifth are kept:
                // HEA,1,12,100,200,55.5 gives VID 12 and head 55.5.
                InquiryHead r;
                integer();
                r.vid = integer();
                real();
                real();
                r.head = real();
                parse.records.append(r);
            } else if (*tag == "FLO") {
                InquiryFlow r;
                integer();
                r.pid = integer();
                // These four values are read only to reach the flux, the seventh item of the
                // record.
                for (int i = 0; i < 4; ++i)
                    real();
                r.flux = real();
                parse.records.append(r);
            } else if (*tag == "LS1") {
                InquiryLineSink r;
                integer();
                r.pid = integer();
                r.vertex = integer();
                r.x = real();
                r.y = real();
                r.length = real();
                r.specHead = real();
                r.dpStrength = real();
                r.sinkDensity = real();
                parse.records.append(r);
            } else if (*tag == "HB0") {
                InquiryBarrier r;
                integer();
                r.pid = integer();
                r.vertex = integer();
                r.x = real();
                r.y = real();
                r.length = real();
                r.vertexStrength = real();
                r.centerStrength = real();
                parse.records.append(r);
            } else if (*tag == "SOL") {
                // Class and type are stored as read, whatever their values; applyRecord decides
                // which pairs have a place in the tables.
                InquirySolution r;
                integer();
                r.elementClass = integer();
                r.elementType = integer();
                r.pid = integer();
                r.vertex = integer();
                r.position = integer();
                r.value = real();
                real();
                parse.records.append(r);
            }
            // Anything else where a tag should stand is skipped alone.
        }
    } catch (const ParseFail &fail) {
        // Records completed before the failure stay in the list. The one being read is lost,
        // because it is appended only after its last item. A caller must therefore check
        // errorNumber before taking the list as complete.
        parse.errorNumber = fail.number;
        parse.errorDescription = fail.description;
    }
    return parse;
}

QString inquiryVertexLabel(const QString &prefix, qint32 pid, qint32 vertex)
{
    // The prefix "LS_" with pid 12 and vertex 3 gives "LS_000012_0003". The widths are minimums,
    // so longer numbers are written whole. Inserts and later updates must both build the label
    // here, or the update would not find its row.
    return prefix + QStringLiteral("%1_%2").arg(pid, 6, 10, QLatin1Char('0')).arg(vertex, 4, 10, QLatin1Char('0'));
}

QString loadErrorTitle() { return QStringLiteral("Error Loading Results"); }

// The number comes from the parse or from the exception that stopped the load, for example 62 when
// the file ends inside a record.
QString modAemLoadErrorText(int errorNumber)
{
    return QStringLiteral("I/O Error Number ") + strNumber(errorNumber)
         + QStringLiteral(" encountered while reading ModAEM results\rModAEM execution may have been terminated\r"
                          "Model computational results viewer will not be available\r\r"
                          "Contact the authors if this condition persists");
}

QString trvxLoadErrorText(int errorNumber)
{
    return QStringLiteral("I/O Error Number ") + strNumber(errorNumber)
         + QStringLiteral(" encountered while reading TRVX results\r"
                          "Model computational results viewer will not be available");
}

namespace {

// The label of the string; its solver label when the project has no such string.
QString stringLabel(Database &db, const char *table, qint32 pid, const QString &solverLabel)
{
    // SQL cannot bind a table name as a parameter, so it is put into the text and has to be a
    // fixed name from the code; the PID is bound. An empty stored label also falls back to the
    // solver label.
    const QString label =
        db.scalar(QStringLiteral("SELECT Label FROM %1 WHERE PID = ?").arg(QLatin1String(table)), {pid}).toString();
    return label.isEmpty() ? solverLabel : label;
}

// The rowid clause of "the first row whose <where> matches".
QString firstRow(const char *table, const char *where)
{
    // If no row matches, the subquery gives NULL, the comparison is never true and the update
    // changes nothing. The where text refers to its value as ?2 because the SET part of the
    // callers' statements uses ?1.
    return QStringLiteral("rowid = (SELECT rowid FROM %1 WHERE %2 ORDER BY rowid LIMIT 1)")
        .arg(QLatin1String(table), QLatin1String(where));
}

void internalError(Prompter &prompter, const QString &text)
{
    prompter.message(text, MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Internal Error"));
}

void applyRecord(Database &db, const InquiryRecord &record, const ModelFrame &frame, Prompter &prompter)
{
    if (const auto *h = std::get_if<InquiryHead>(&record)) {
        // The right-hand sides of an UPDATE see the row as it was before, so Difference is
        // computed from the bound head and not from ModelHead, which would still hold the old
        // value. A head of 10 against an observed 12 stores -2. A VID without a row is passed over
        // silently.
        db.execute(QStringLiteral("UPDATE TPResults SET ModelHead = ?1, Difference = ?1 - ObsHead WHERE ")
                       + firstRow("TPResults", "VID = ?2"),
                   {h->head, h->vid});
    } else if (const auto *f = std::get_if<InquiryFlow>(&record)) {
        // Fluxes for the same PID add up, so 3 and then 4 give 7, whereas a repeated head replaces
        // the one before. The sum relies on the rows being seeded with 0.0 for this load.
        db.execute(QStringLiteral("UPDATE FIResults SET TotalFlux = TotalFlux + ?1 WHERE ")
                       + firstRow("FIResults", "PID = ?2"),
                   {f->flux, f->pid});
    } else if (const auto *ls = std::get_if<InquiryLineSink>(&record)) {
        const QString lsLabel = inquiryVertexLabel(QStringLiteral("LS_"), ls->pid, ls->vertex);
        const double x = MToW_X(frame, ls->x);
        const double y = MToW_Y(frame, ls->y);
        // Discharge takes the sink density as it stands, and TotalDischarge the density times the
        // length: 0.5 over a length of 20 gives 10. CalculatedHead stays 0 until a solution record
        // for the same label fills it.
        db.execute(QStringLiteral("INSERT INTO LSResults (Label, QuarnLabel, X1, Y1, X2, Y2, SpecifiedHead, "
                                  "Discharge, CalculatedHead, Resistance, TotalDischarge) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?)"),
                   {stringLabel(db, "LinesinkStrings", ls->pid, lsLabel), lsLabel,
                    x, y, x, y, ls->specHead, ls->sinkDensity, ls->sinkDensity * ls->length});
    } else if (const auto *hb = std::get_if<InquiryBarrier>(&record)) {
        const QString hbLabel = inquiryVertexLabel(QStringLiteral("HB_"), hb->pid, hb->vertex);
        const double x = MToW_X(frame, hb->x);
        const double y = MToW_Y(frame, hb->y);
        db.execute(QStringLiteral("INSERT INTO NFResults (Label, QuarnLabel, Conductivity, Width, Porosity, "
                                  "WallBottomElev, X1, Y1, XC, YC, StrPotJumpNode, ParabStrPotJump, "
                                  "DeltaFlowCntr, DeltaFlowNode) VALUES (?, ?, 0, 0, 0, 0, ?, ?, ?, ?, ?, ?, 0, 0)"),
                   {stringLabel(db, "NoFlowStrings", hb->pid, hbLabel), hbLabel,
                    x, y, x, y, hb->vertexStrength, hb->centerStrength});
    } else if (const auto *sol = std::get_if<InquirySolution>(&record)) {
        // Only the pairs 0/5 and 1/6 are stored; a solution record with another class and type is
        // ignored without a message.
        if (sol->elementClass == 0 && sol->elementType == 5) {
            const int changed = db.execute(QStringLiteral("UPDATE LSResults SET CalculatedHead = ?1 WHERE ")
                                               + firstRow("LSResults", "QuarnLabel = ?2"),
                                           {sol->value, inquiryVertexLabel(QStringLiteral("LS_"), sol->pid, sol->vertex)});
            // No row has this label, for instance because the line-sink record comes later in the
            // file or not at all. The user is told and the load goes on with the next record.
            if (changed == 0)
                internalError(prompter, QStringLiteral("Could not load linesink entry from results file"));
        } else if (sol->elementClass == 1 && sol->elementType == 6) {
            // Position 1 selects the node column and every other value the centre column. The
            // column name goes into the SQL text because it cannot be bound, and it can only be
            // one of these two literals.
            const QString column = sol->position == 1 ? QStringLiteral("DeltaFlowNode") : QStringLiteral("DeltaFlowCntr");
            const int changed = db.execute(QStringLiteral("UPDATE NFResults SET %1 = ?1 WHERE ").arg(column)
                                               + firstRow("NFResults", "QuarnLabel = ?2"),
                                           {sol->value, inquiryVertexLabel(QStringLiteral("HB_"), sol->pid, sol->vertex)});
            if (changed == 0)
                internalError(prompter, QStringLiteral("Could not load no-flow entry from results file"));
        }
    }
}

} // namespace

AlternativeLoadOutcome ModelLoadModAEMResults(Database &db, const QString &folder, const ModelFrame &frame,
                                              Prompter &prompter, const AlternativeResultsHooks &hooks)
{
    // Opened before the tables are cleared, so that a rollback also brings back the results of the
    // previous load.
    Transaction tx(db);
    // Preparing the tables: a failure here is the caller's.
    for (const char *table : {"LSResults", "NFResults", "TPResults", "FIResults"})
        db.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    // The inner join leaves out test points whose VID has no vertex, so head records for them find
    // no row. A point without a head record keeps the head and difference of 0.0 given here.
    db.execute(QStringLiteral("INSERT INTO TPResults (Label, VID, ObsHead, ModelHead, Difference, X, Y) "
                              "SELECT t.Label, t.VID, t.ObsHead, 0.0, 0.0, v.X, v.Y FROM TestPoints t "
                              "INNER JOIN Vertices v ON v.VID = t.VID ORDER BY t.VID"));
    // The flux must start at 0.0 and not at NULL, because adding to NULL in SQL gives NULL.
    db.execute(QStringLiteral("INSERT INTO FIResults (Label, PID, TotalFlux) "
                              "SELECT Label, PID, 0.0 FROM FluxInspect ORDER BY rowid"));

    int errorNumber = 0;
    // The commit lies inside this block too, so a commit that fails is handled like a file that
    // cannot be read.
    try {
        const InquiryParse parse = parseInquiry(readResultFile(findResultFile(folder, QStringLiteral("QUARN95.INQ"))));
        // Records read before a parse error are applied as well, and their internal-error messages
        // do appear, but the rollback below undoes what they wrote. An exception thrown while
        // applying them is reported in place of the parse error.
        for (const InquiryRecord &record : parse.records)
            applyRecord(db, record, frame, prompter);
        if (parse.errorNumber)
            errorNumber = *parse.errorNumber;
        else {
            tx.commit();
            return AlternativeLoadOutcome::Loaded;
        }
    } catch (...) {
        const QuarnError error = failureFrom(std::current_exception());
        errorNumber = error.number();
    }
    try {
        // Done before the prompt, so that no transaction stays open while the message waits for
        // the user. An exception from it is swallowed so that the message and the hooks still
        // follow.
        tx.rollback();
    } catch (...) {
        // The connection reports its state on the next use.
    }
    prompter.message(modAemLoadErrorText(errorNumber), MsgButtons::OkCancel, MsgIcon::Exclamation, loadErrorTitle());
    // A caller may leave any hook unset, so each is tested before it is called.
    if (hooks.invalidateSolution)
        hooks.invalidateSolution(false, false);
    if (hooks.setItemEnabled)
        hooks.setItemEnabled(QStringLiteral("MODELRUNFILES(0)"), false);
    if (hooks.setItemChecked)
        hooks.setItemChecked(QStringLiteral("RESULTS_TABLE(0)"), false);
    return AlternativeLoadOutcome::Failed;
}

} // namespace quarn
