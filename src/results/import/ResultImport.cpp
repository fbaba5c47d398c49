/*
 * Loads the solver's extract file into the project's result tables inside one transaction.
 * ModelLoadQuarnResults seeds the test point rows, reads the file and hands its lines to an
 * Importer, whose apply overloads each store one kind of record. Wells, line sinks, sides and
 * segments update rows that already exist, found by solver label, while flux records insert rows.
 * When all lines are read, classifyLineSinks gives the line-sink rows their kind, and only then is
 * the work committed. A stop by the user or an error before that rolls everything back, the seeded
 * rows included.
 */
#include "results/import/ResultImport.h"

#include "db/Database.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "base/BusyBox.h"
#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "results/import/ExtractReader.h"

#include <QFile>
#include <QHash>

#include <cmath>
#include <optional>

namespace quarn {

namespace {

const QChar kCr(u'\r');

// The first row of a result table for each solver label.  Labels compare
// without regard to case, as every text comparison of the project database.
class LabelRows
{
public:
    // The table name goes into the SQL text as it stands, so it has to be a constant of the code
    // and not input.
    LabelRows(Database &db, const char *table) : mDb(db), mTable(QString::fromLatin1(table)) {}

    // The table is read on the first search and kept in memory from then on. This holds because
    // the importer neither adds nor removes rows in these tables, nor changes their QuarnLabel.
    std::optional<qint64> find(const QString &label)
    {
        if (!mLoaded)
            load();
        const auto it = mRows.constFind(label.toCaseFolded());
        if (it == mRows.constEnd())
            return std::nullopt;
        return it.value();
    }

    const QString &table() const { return mTable; }

private:
    void load()
    {
        // The order by rowid together with the test for a known key keeps the lowest row: if rows
        // 3 and 7 share a label, records go to row 3 and row 7 is left alone.
        SqlQuery rows(mDb, QStringLiteral("SELECT rowid, QuarnLabel FROM %1 ORDER BY rowid").arg(mTable));
        while (rows.next()) {
            const QVariant label = rows.value(1);
            // A null label would turn into an empty key and could then be found by a record with
            // an empty label.
            if (label.isNull())
                continue;
            const QString key = label.toString().toCaseFolded();
            if (!mRows.contains(key))
                mRows.insert(key, rows.value(0).toLongLong());
        }
        mLoaded = true;
    }

    Database &mDb;
    QString mTable;
    QHash<QString, qint64> mRows;
    bool mLoaded = false;
};

// Thrown when the user ends the import. It is a type of its own so that the caller can tell this
// choice from a failure and roll back without an error box.
struct Stop
{
};

// Serves one import. It keeps references to the database, request and prompter, so these must
// outlive it, and it neither opens nor commits the transaction it works in.
class Importer
{
public:
    Importer(Database &db, const ResultImportRequest &request, Prompter &prompter)
        : mDb(db), mRequest(request), mPrompter(prompter), mWells(db, "WLResults"),
          mLineSinks(db, "LSResults"), mSides(db, "INResults"), mSegments(db, "NFResults")
    {
    }

    // Reads every line; throws Stop when the user ends the import, QuarnError on failure.
    void readLines(const QStringList &lines)
    {
        // One reader serves the whole file in order, since a record can carry values from an
        // earlier line, as a side does with its polygon.
        ExtractReader reader;
        for (const QString &line : lines) {
            // The type held in the record picks the apply overload, so a new record type needs an
            // overload below before this compiles.
            const ExtractRecord record = reader.readLine(line);
            std::visit([&](const auto &value) { apply(record, value); }, record.value);
        }
    }

    void classifyLineSinks();

    bool linkageStored() const { return mLinkageStored; }
    int recordsStored() const { return mRecordsStored; }

private:
    double wx(double x) const { return MToW_X(mRequest.toWorld, x); }
    double wy(double y) const { return MToW_Y(mRequest.toWorld, y); }

    // Fields and values pair up by position, so both lists must have the same order and length.
    // Fields X and Y of WLResults give "UPDATE WLResults SET X = ?, Y = ? WHERE rowid = ?", with
    // the row number bound last. Only the values are bound; names go in as text.
    void update(const QString &table, qint64 row, const QStringList &fields, QVariantList values)
    {
        QString sql = QStringLiteral("UPDATE %1 SET ").arg(table);
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (i > 0)
                sql += QStringLiteral(", ");
            sql += fields.at(i) + QStringLiteral(" = ?");
        }
        sql += QStringLiteral(" WHERE rowid = ?");
        values.append(row);
        mDb.execute(sql, values);
        // Counts updates, not rows: a line sink that gets its results and later a linkage counts
        // twice.
        ++mRecordsStored;
    }

    // A line that yields no record is passed over.
    void apply(const ExtractRecord &, const std::monostate &) {}
    // Only the point inspector's file holds these.
    void apply(const ExtractRecord &, const ExtractInterfacePoint &) {}
    // Leakage records are accepted but leave the tables unchanged.
    void apply(const ExtractRecord &, const ExtractLeakage &) {}

    // On Yes the short record is skipped, nothing of it is stored and reading goes on with the
    // next line. Any other answer gives up the whole import, including the records stored before
    // it.
    void apply(const ExtractRecord &record, const ExtractShortRecord &value)
    {
        const MsgAnswer answer = mPrompter.message(
            resultImportErrorText(value.words, record.number, record.line), MsgButtons::YesNo,
            MsgIcon::Critical, QStringLiteral("Import error"));
        if (answer != MsgAnswer::Yes)
            throw Stop{};
    }

    void apply(const ExtractRecord &, const ExtractWell &well)
    {
        // A label without a row is skipped without a message and does not count as stored; the
        // other label lookups here do the same.
        const auto row = mWells.find(well.label);
        if (!row)
            return;
        QStringList fields{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Radius"),
                           QStringLiteral("Discharge"), QStringLiteral("Head")};
        QVariantList values{wx(well.x), wy(well.y), well.radius, well.discharge, well.head};
        // Without a specified head in the record the column is left out of the update and keeps
        // its value.
        if (well.specifiedHead) {
            fields.append(QStringLiteral("SpecifiedHead"));
            values.append(*well.specifiedHead);
        }
        update(mWells.table(), *row, fields, values);
    }

    // The coordinates are stored in world units, but the length for the total comes from the
    // unconverted ones. A sink from (0, 0) to (30, 40) with 2 per unit length has length 50 and a
    // total of 100.
    void apply(const ExtractRecord &, const ExtractLineSink &sink)
    {
        const auto row = mLineSinks.find(sink.label);
        if (!row)
            return;
        QStringList fields{QStringLiteral("X1"), QStringLiteral("Y1"), QStringLiteral("X2"),
                           QStringLiteral("Y2"), QStringLiteral("SpecifiedHead"),
                           QStringLiteral("Discharge")};
        QVariantList values{wx(sink.x1), wy(sink.y1), wx(sink.x2), wy(sink.y2), sink.specifiedHead,
                            sink.discharge};
        // An absent value leaves its column as it was, so results of an earlier import can remain
        // there. The total is a plain number and therefore always written.
        const auto add = [&](const char *field, const std::optional<double> &value) {
            if (value) {
                fields.append(QString::fromLatin1(field));
                values.append(*value);
            }
        };
        // The record gives the discharge per unit length; the table's total
        // is the segment's whole discharge, its length taken in the solver's
        // units as the discharge is.
        add("TotalDischarge", sink.discharge * std::hypot(sink.x2 - sink.x1, sink.y2 - sink.y1));
        add("CalculatedHead", sink.calculatedHead);
        add("Width", sink.width);
        add("Resistance", sink.resistance);
        add("Depth", sink.depth);
        add("BaseFlow", sink.baseFlow);
        add("OverlandFlow", sink.overlandFlow);
        add("Error", sink.error);
        update(mLineSinks.table(), *row, fields, values);
    }

    void apply(const ExtractRecord &, const ExtractInhomogeneitySide &side)
    {
        // Sides have their own table and label lookup, so a label that also occurs among the
        // barrier segments causes no mix-up.
        const auto row = mSides.find(side.label);
        if (!row)
            return;
        QStringList fields{QStringLiteral("X1"), QStringLiteral("Y1"), QStringLiteral("XC"),
                           QStringLiteral("YC"), QStringLiteral("StrPotJumpNode"),
                           QStringLiteral("ParabStrPotJump"), QStringLiteral("RealStrExtrNode"),
                           QStringLiteral("ImagStrExtrNode"), QStringLiteral("RealStrExtrCntr"),
                           QStringLiteral("Tfac"), QStringLiteral("DeltaPNode"),
                           QStringLiteral("DeltaPCntr")};
        QVariantList values{wx(side.x1), wy(side.y1), wx(side.xc), wy(side.yc),
                            side.strPotJumpNode, side.parabStrPotJump, side.realStrExtrNode,
                            side.imagStrExtrNode, side.realStrExtrCntr, side.tfac, side.deltaPNode,
                            side.deltaPCntr};
        // A side before any polygon record has no domain values to give: the
        // row keeps the ones it has.
        if (side.polygon) {
            // The fields and their values are added under the same condition, which keeps the two
            // lists equally long.
            fields << QStringLiteral("Conductivity") << QStringLiteral("BottomElev")
                   << QStringLiteral("ExtractRate") << QStringLiteral("Porosity")
                   << QStringLiteral("DomainArea") << QStringLiteral("AvgPotJump");
            values << side.polygon->conductivity << side.polygon->bottomElev
                   << side.polygon->extractRate << side.polygon->porosity
                   << side.polygon->domainArea << side.polygon->avgPotJump;
        }
        update(mSides.table(), *row, fields, values);
    }

    void apply(const ExtractRecord &, const ExtractBarrierSegment &segment)
    {
        const auto row = mSegments.find(segment.label);
        if (!row)
            return;
        QStringList fields{QStringLiteral("X1"), QStringLiteral("Y1"), QStringLiteral("XC"),
                           QStringLiteral("YC"), QStringLiteral("StrPotJumpNode"),
                           QStringLiteral("ParabStrPotJump"), QStringLiteral("DeltaFlowCntr"),
                           QStringLiteral("DeltaFlowNode")};
        QVariantList values{wx(segment.x1), wy(segment.y1), wx(segment.xc), wy(segment.yc),
                            segment.strPotJumpNode, segment.parabStrPotJump,
                            segment.deltaFlowCntr, segment.deltaFlowNode};
        // As with a side's polygon, the wall's own values are written only when the record has
        // them; otherwise the row keeps its old ones.
        if (segment.barrier) {
            fields << QStringLiteral("Conductivity") << QStringLiteral("Width")
                   << QStringLiteral("Porosity") << QStringLiteral("WallBottomElev");
            values << segment.barrier->conductivity << segment.barrier->width
                   << segment.barrier->porosity << segment.barrier->wallBottomElev;
        }
        update(mSegments.table(), *row, fields, values);
    }

    void apply(const ExtractRecord &, const ExtractFlux &flux)
    {
        // FIResults was emptied before reading, so plain inserts do not pile up from run to run.
        // Two flux records with one label give two rows.
        mDb.execute(QStringLiteral("INSERT INTO FIResults (Label, PID, TotalFlux) VALUES (?, ?, ?)"),
                            {flux.label, flux.pid, flux.totalFlux});
        ++mRecordsStored;
    }

    void apply(const ExtractRecord &, const ExtractLinkage &link)
    {
        // The linkage goes to the row of the segment, found through the same lookup as the sink
        // records.
        const auto row = mLineSinks.find(link.segmentLabel);
        if (!row)
            return;
        update(mLineSinks.table(), *row, {QStringLiteral("LinkedTo")}, {link.linkedTo});
        // Raised only when a row was really updated; the caller enables the stream linkages by it.
        mLinkageStored = true;
    }

    // Sets the model value of the first TPResults row of the test point and its
    // difference from the observation stored in the row (none without one).
    void setTestPointValue(std::optional<int> vid, const char *valueField, const char *observedField,
                           double value)
    {
        // A point record without a vertex number cannot be tied to a test point and is dropped.
        if (!vid)
            return;
        // The column name is put in as text and comes from the fixed names in the calls below; the
        // vertex number is bound. The observation is fetched with the row so that the difference
        // needs no second query.
        const QVariantList found = mDb.firstRow(
            QStringLiteral("SELECT rowid, %1 FROM TPResults WHERE VID = ? ORDER BY rowid LIMIT 1")
                .arg(QString::fromLatin1(observedField)),
            {*vid});
        // Happens for a test point whose vertex is missing, since seeding gave it no row.
        if (found.isEmpty())
            return;
        const qint64 row = found.at(0).toLongLong();
        const QVariant observed = found.at(1);
        // Without an observation there is no difference to store; the table
        // requires a value there, so the row keeps the one it was seeded with
        // rather than the whole import failing over one unobserved gage.
        if (observed.isNull()) {
            update(QStringLiteral("TPResults"), row, {QString::fromLatin1(valueField)}, {value});
            return;
        }
        // The difference is model minus observation: a head of 12.5 against an observed 12.0
        // stores 0.5, so a positive value means the model is too high.
        update(QStringLiteral("TPResults"), row, {QString::fromLatin1(valueField), QStringLiteral("Difference")},
               {value, value - observed.toDouble()});
    }

    // Gages compare flows, whereas lake stages and head points both write ModelHead. If a lake and
    // a head point name the same vertex, the later record replaces the earlier one.
    void apply(const ExtractRecord &, const ExtractGagePoint &gage)
    {
        setTestPointValue(gage.vid, "ModelFlow", "ObsStreamFlow", gage.flow);
    }

    void apply(const ExtractRecord &, const ExtractLakeStagePoint &lake)
    {
        setTestPointValue(lake.vid, "ModelHead", "ObsHead", lake.stage);
    }

    void apply(const ExtractRecord &, const ExtractHeadPoint &point)
    {
        setTestPointValue(point.vid, "ModelHead", "ObsHead", point.head);
    }

    void apply(const ExtractRecord &, const ExtractGridPoint &)
    {
        // The message comes up once for each such record, and reading then continues.
        mPrompter.message(QStringLiteral("Grid extractions not yet supported"), MsgButtons::Ok,
                          MsgIcon::Exclamation, QStringLiteral("Not Available"));
    }

    Database &mDb;
    // Held by reference for its coordinate frame, which every stored point is converted with.
    const ResultImportRequest &mRequest;
    Prompter &mPrompter;
    LabelRows mWells;
    // Shared by the sink and linkage records, so LSResults is read only once for both.
    LabelRows mLineSinks;
    LabelRows mSides;
    LabelRows mSegments;
    bool mLinkageStored = false;
    int mRecordsStored = 0;
};

// The string a segment's solver label names: "LS_000012_0003" is a segment
// of the string whose PID is 12 (more digits where the PID has more).
std::optional<qint64> segmentStringPid(const QString &quarnLabel)
{
    // The prefix must match in case, unlike the labels in LabelRows.
    if (!quarnLabel.startsWith(QLatin1String("LS_")))
        return std::nullopt;
    // The search starts after the prefix. In "LS_000012_0003" it finds the underscore at position
    // 9, and the six characters from position 3 give 12.
    const qsizetype cut = quarnLabel.indexOf(QLatin1Char('_'), 3);
    if (cut < 0)
        return std::nullopt;
    bool ok = false;
    const qint64 pid = QStringView(quarnLabel).mid(3, cut - 3).toLongLong(&ok);
    // The digit test turns away what the number conversion would take, such as a sign:
    // "LS_-5_0001" names no string.
    if (!ok || cut == 3 || !quarnLabel.at(3).isDigit())
        return std::nullopt;
    return pid;
}

// Covers every row of LSResults, whether or not the extract had a record for it. It runs before
// the commit, so a row without a matching string undoes the whole import.
void Importer::classifyLineSinks()
{
    // The kind of each string, by PID and by label; of strings that share a
    // label the first counts for a row that names no string of its own.
    QHash<qint64, QString> kindsByPid;
    QHash<QString, QString> kinds;
    {
        SqlQuery strings(mDb, QStringLiteral("SELECT Label, Farfield, Drain, Gallery, HeadSpecified, Lake, Routing, PID "
                                             "FROM LinesinkStrings ORDER BY rowid"));
        // A null counts as not set. The lambda reads whichever row the query stands on, so it is
        // valid only inside the loop.
        const auto flag = [&](int column) {
            const QVariant value = strings.value(column);
            return !value.isNull() && value.toDouble() != 0.0;
        };
        while (strings.next()) {
            // Each true test replaces the kind so far: the last one wins.
            QString kind = QStringLiteral("NearField");
            // The tests run from weakest to strongest: a drain that also has Routing set ends as
            // "Stream", and a far-field string with Lake set ends as "Lake".
            if (flag(1))
                kind = QStringLiteral("Farfield");
            if (flag(2))
                kind = QStringLiteral("Drain");
            if (flag(3))
                kind = QStringLiteral("Galleries");
            // This test is the reverse of the others: a stored 0 makes the string a "Discharge"
            // one, while a null leaves the kind as it is.
            const QVariant headSpecified = strings.value(4);
            if (!headSpecified.isNull() && headSpecified.toDouble() == 0.0)
                kind = QStringLiteral("Discharge");
            if (flag(5))
                kind = QStringLiteral("Lake");
            if (flag(6))
                kind = QStringLiteral("Stream");
            const QVariant pid = strings.value(7);
            // If a PID occurs twice, the string with the lower rowid decides.
            if (!pid.isNull() && !kindsByPid.contains(pid.toLongLong()))
                kindsByPid.insert(pid.toLongLong(), kind);
            const QString key = strings.value(0).toString().toCaseFolded();
            if (!kinds.contains(key))
                kinds.insert(key, kind);
        }
    }

    // Each segment takes the kind of its own string, which its solver label
    // names: strings may share a label, and a drain and a stream both called
    // "Creek" are still a drain and a stream.  The rows are read whole
    // first: they are updated after the read has ended.
    struct Segment
    {
        qint64 row;
        QString label;
        QString quarnLabel;
    };
    QList<Segment> segments;
    {
        SqlQuery rows(mDb, QStringLiteral("SELECT rowid, Label, QuarnLabel FROM LSResults ORDER BY rowid"));
        while (rows.next())
            segments.append({rows.value(0).toLongLong(), rows.value(1).toString(), rows.value(2).toString()});
    }
    for (const Segment &segment : segments) {
        QString kind;
        // The PID in the solver label is tried first; a label of another form, or a PID without a
        // string, falls through to the search by label.
        if (const std::optional<qint64> pid = segmentStringPid(segment.quarnLabel)) {
            const auto own = kindsByPid.constFind(*pid);
            if (own != kindsByPid.constEnd())
                kind = own.value();
        }
        // A null string marks that no kind was found yet, which works because every kind in the
        // hashes has a text.
        if (kind.isNull()) {
            const auto it = kinds.constFind(segment.label.toCaseFolded());
            if (it == kinds.constEnd())
                throw QuarnError(3021, QStringLiteral("No current record (no line-sink string labelled \"%1\")")
                                           .arg(segment.label));
            kind = it.value();
        }
        // Written straight to the database and not through update, so these rows do not add to the
        // count of stored records.
        mDb.execute(QStringLiteral("UPDATE LSResults SET SearchType = ? WHERE rowid = ?"), {kind, segment.row});
    }
}

} // namespace

QString resultImportErrorText(const QString &words, int recordNumber, const QString &line)
{
    // The number follows the words directly, so any blank between them has to be at the end of the
    // words.
    return words + QString::number(recordNumber) + QStringLiteral(" of QUARN results file:") + kCr + kCr
        + line + kCr + kCr + QStringLiteral("Continue reading the results file?");
}

QString resultReadErrorText(int errorNumber, const QString &description)
{
    // A number that is not negative gets a blank where the minus sign would stand: 53 becomes "
    // 53" and -5 stays "-5".
    const QString number = errorNumber >= 0 ? QStringLiteral(" ") + QString::number(errorNumber)
                                            : QString::number(errorNumber);
    return QStringLiteral("I/O Error Number ") + number
        + QStringLiteral(" encountered while reading QUARN results") + kCr
        + QStringLiteral("QUARN execution may have been terminated") + kCr
        + QStringLiteral("Model computational results viewer will not be available") + kCr + kCr
        + QStringLiteral("Contact the authors if this condition persists") + kCr + description;
}

// Works in two stages with separate error handling. A failure while preparing the tables gives
// Unhandled and the general failure box; one while reading or storing gives Failed, its own box
// and a call of invalidateSolution. Loaded is returned only after the commit, and Stopped brings
// no further message.
ResultImportResult ModelLoadQuarnResults(const ResultImportRequest &request, Prompter &prompter,
                                         BusyBox *busy, const InvalidateSolutionFn &invalidateSolution)
{
    ResultImportResult result;
    Database *db = nullptr;
    std::optional<Transaction> transaction;

    // Preparing the tables: a failure here is not a reading problem.
    try {
        // The busy box is only put up here; taking it down is left to the caller.
        if (busy)
            busy->PleaseWaitShow(QStringLiteral("Loading Results..."), 2520);
        db = &openProject(request.database);
        // Begun before the deletes, so that a rollback also brings back the old test point and
        // flux rows.
        transaction.emplace(*db);
        // Only these two tables are emptied. The others keep their rows because the importer looks
        // them up by label and updates them.
        db->execute(QStringLiteral("DELETE FROM TPResults"));
        db->execute(QStringLiteral("DELETE FROM FIResults"));
        // Every test point that has its vertex gets a row; the model values
        // start at 0 until a point record sets them.
        db->execute(QStringLiteral(
            "INSERT INTO TPResults (Label, VID, ObsHead, ModelHead, Difference, X, Y, ObsStreamFlow, "
            "ModelFlow, Type) "
            "SELECT TestPoints.Label, TestPoints.VID, TestPoints.ObsHead, 0.0, 0.0, Vertices.X, "
            "Vertices.Y, TestPoints.ObsStreamFlow, 0.0, TestPoints.Type "
            "FROM TestPoints INNER JOIN Vertices ON TestPoints.VID = Vertices.VID "
            "ORDER BY TestPoints.rowid"));
    } catch (...) {
        // The exception is turned into an error first, then the transaction is undone, and only
        // then does the box appear, so no transaction is open while the user reads it.
        const QuarnError error = failureFrom(std::current_exception());
        transaction.reset();
        db = nullptr;
        ShowUnhandledError(prompter, QStringLiteral("ModelLoadQuarnResults"), FailureForm::Long, error);
        result.outcome = ResultImportOutcome::Unhandled;
        return result;
    }

    const QString path = request.solutionFolder
        + (request.solutionFolder.isEmpty() || request.solutionFolder.endsWith(QLatin1Char('/'))
               ? QString()
               : QStringLiteral("/"))
        + request.solutionName + QStringLiteral(".xtr");
    try {
        QFile file(path);
        if (!file.exists())
            throw QuarnError(53, QStringLiteral("File not found"));
        if (!file.open(QIODevice::ReadOnly))
            throw QuarnError(75, QStringLiteral("Path/File access error"));
        const QByteArray content = file.readAll();
        // readAll returns what it got even when reading broke off, so without this test a partial
        // file could be imported as if it were whole.
        if (file.error() != QFileDevice::NoError)
            throw QuarnError(57, QStringLiteral("Device I/O error"));
        file.close();

        Importer importer(*db, request, prompter);
        importer.readLines(ExtractReader::splitLines(content));
        // Must come before the commit, as the kinds belong to the same transaction as the results.
        importer.classifyLineSinks();
        transaction->commit();
        // The result is filled in after the commit, so a commit that throws is reported as Failed
        // and not as Loaded.
        result.outcome = ResultImportOutcome::Loaded;
        result.linkageStored = importer.linkageStored();
        result.recordsStored = importer.recordsStored();
        return result;
    } catch (const Stop &) {
        transaction.reset(); // rolls back
        db = nullptr;
        // The hook is not called here: the tables are back to their former state, and whether the
        // old solution still counts is up to the caller.
        result.outcome = ResultImportOutcome::Stopped;
        return result;
    } catch (...) {
        const QuarnError error = failureFrom(std::current_exception());
        // The rollback comes before both the box and the hook, so whatever the hook redraws sees
        // the tables as they were before the import.
        transaction.reset();
        db = nullptr;
        prompter.message(resultReadErrorText(error.number(), error.description()), MsgButtons::Ok,
                         MsgIcon::Exclamation, QStringLiteral("Error Loading Results"));
        // The hook may be empty, in which case only the message and the outcome tell of the
        // failure.
        if (invalidateSolution)
            invalidateSolution(true, true);
        result.outcome = ResultImportOutcome::Failed;
        return result;
    }
}

} // namespace quarn
