/*
 * Moves hydrologic units with their line-sink strings between the project database and line-based
 * text files. On import a HucReader walks the lines with one shared cursor, stores each domain
 * polygon and string as it meets it, and then removes strings whose first vertex fails the
 * boundary tests. The frame in HucFileReading.h supplies the transaction around it and the failure
 * boxes. A far-field read tests against the domains already in the database, so the near-field
 * file that brings the boundaries has to be read before it. On export hucExportLines builds all
 * lines in memory, in the order the reader expects, and ToolsExportHuc asks for the path and
 * writes them.
 */
#include "exchange/HucLinesinkFile.h"

#include "base/CodePage1252.h"
#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/PathHelpers.h"
#include "base/QuarnError.h"
#include "base/TextHelpers.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "elements/Linesinks.h"
#include "elements/PolygonGeometry.h"
#include "elements/VertexRecords.h"
#include "exchange/ExchangeHost.h"
#include "exchange/ExchangeSupport.h"
#include "exchange/HucFileReading.h"
#include "exchange/TextFileReading.h"

#include <QVariant>

#include <cmath>
#include <optional>

namespace quarn {

namespace {

// These words are compared with whole lines, letter case and blanks included, and most of them are
// also written by the export. Changing one makes files written earlier unreadable.
const QString kVersion2 = QStringLiteral("version 2");
const QString kUnitBlock = QStringLiteral("Hydrologic Unit Boundary");
const QString kFarFieldBlock = QStringLiteral("FarField Boundary");
const QString kModelBlock = QStringLiteral("Model Boundary");
const QString kNew = QStringLiteral("new");
const QString kEndFlow = QStringLiteral("End_Flow");
const QString kEnd = QStringLiteral("end");

// The form matters only for writing, in fieldLine. Reading converts by the type of the table field
// instead.
enum class ColumnForm { Text, Number, TrueFalse };

struct HucColumn
{
    const char *name;
    ColumnForm form;
};

// The field lines of a string record, in the order of LinesinkStrings after
// its key; the last three are written by version 2 only.
const HucColumn kColumns[] = {
    {"Label", ColumnForm::Text},          {"HeadSpecified", ColumnForm::Number},
    {"StartingHead", ColumnForm::Number}, {"EndingHead", ColumnForm::Number},
    {"Resistance", ColumnForm::Number},   {"Width", ColumnForm::Number},
    {"Depth", ColumnForm::Number},        {"Routing", ColumnForm::Number},
    {"EndStream", ColumnForm::Number},    {"OverlandFlow", ColumnForm::Number},
    {"EndInflow", ColumnForm::Number},    {"RoutePID", ColumnForm::Number},
    {"RouteVID", ColumnForm::Number},     {"ScenResistance", ColumnForm::Text},
    {"Drain", ColumnForm::Number},        {"ScenFluxName", ColumnForm::Text},
    {"Gallery", ColumnForm::Number},      {"TotalDischarge", ColumnForm::Number},
    {"InletStream", ColumnForm::Number},  {"OutletStream", ColumnForm::Number},
    {"OutletTable", ColumnForm::Text},    {"Lake", ColumnForm::Number},
    {"Precipitation", ColumnForm::Number}, {"Evapotranspiration", ColumnForm::Number},
    {"Farfield", ColumnForm::Number},     {"chkScenario", ColumnForm::TrueFalse},
    {"AutoSWIZC", ColumnForm::Number},    {"DefaultResistance", ColumnForm::Number},
};
// These are bounds into kColumns: indexes 0 to 24 are read for either version, and 25 to 27 only
// after a "version 2" line. The export loops over the whole array, so a column added to it needs
// the version 2 bound raised as well.
constexpr int kVersion1Columns = 25;
constexpr int kVersion2Columns = 28;

Ring ringOf(Database &db, std::int32_t pid)
{
    return positionsOf(loadVertices(db, pid));
}

double distance(const MapPoint &a, const MapPoint &b)
{
    return std::hypot(b.X - a.X, b.Y - a.Y);
}

// One file being read in one role.
class HucReader
{
public:
    HucReader(Database &db, Prompter &prompter, HucRole role, const QString &path, const QStringList &lines,
              HucReadEffects &effects)
        : mDb(db), mPrompter(prompter), mRole(role), mPath(path), mLines(lines), mEffects(effects),
          mTable(db.tableDef(QStringLiteral("LinesinkStrings"))), mDomains(db.tableDef(QStringLiteral("Domains")))
    {
    }

    void read()
    {
        // The version line counts only as the very first line. Without it mVersion stays 1 and
        // string records are taken to have 25 field lines.
        if (!mLines.atEnd() && mLines.peek() == kVersion2) {
            mLines.read();
            mVersion = 2;
        }
        // Lines that match no keyword are passed over, which is how the "nearfield" line of an
        // export is skipped. In the far-field role the far-field and model boundary blocks go the
        // same way, line by line down to their "end". An empty file is read successfully and
        // stores nothing.
        while (!mLines.atEnd()) {
            const QString line = mLines.read();
            if (line == kUnitBlock)
                polygonBlock(line);
            else if (mRole == HucRole::Nearfield && (line == kFarFieldBlock || line == kModelBlock))
                polygonBlock(line);
            else if (line == kNew)
                stringRecord();
        }
    }

    // The frame asks for this after read() has thrown, so that the failure box can name the line
    // where the cursor stopped.
    int lineNumber() const { return mLines.lineNumber(); }

private:
    MapPoint vertexOf(const QStringList &fields) const
    {
        // The two coordinates stand at indexes 1 and 2 of the list that ParseString fills, so the
        // caller must have checked that it found at least two pieces.
        return MapPoint{leadingNumber(fields.at(1)), leadingNumber(fields.at(2))};
    }

    QStringList vertexFields(const QString &line) const
    {
        QStringList fields;
        // A vertex line must have exactly two pieces; one or three refuse the whole file. The
        // reason is left empty because the line number alone goes to the "Read Fail" box.
        if (ParseString(line, fields, QStringLiteral(" ")) != 2)
            throw LineRefused{mLines.lineNumber(), {}};
        return fields;
    }

    std::int32_t addVertex(const MapPoint &p, std::int32_t pid, std::int32_t seq)
    {
        std::int32_t unused = 0;
        const std::int32_t vid = ElemAddVertex(mDb, p.X, p.Y, pid, seq, unused, mPrompter);
        // A key of 0 means that no vertex was stored. Throwing here rolls back the whole file
        // instead of leaving a polygon or string with a gap.
        if (vid == 0)
            throw QuarnError(3000, QStringLiteral("The vertex could not be stored."));
        return vid;
    }

    void polygonBlock(const QString &keyword)
    {
        const QString label = mLines.read();
        // The label is checked before ElemAddPolygon creates anything, and the line number goes
        // along so that a refusal can name the label's line.
        checkedFieldText(label, *mDomains.field(QStringLiteral("Label")), mLines.lineNumber());
        const std::int32_t pid = ElemAddPolygon(mDb, true);
        // In the far-field role only unit blocks arrive here, so both flags are false for them. In
        // the near-field role every block gets NearFieldHU, and only the far-field boundary gets
        // FarFieldBoundary as well.
        const bool farFieldBoundary = mRole == HucRole::Nearfield && keyword == kFarFieldBlock;
        const bool nearFieldHU = mRole == HucRole::Nearfield;
        const qint32 color = colorFromNumber(leadingNumber(mLines.read()));
        mDb.execute(QStringLiteral("INSERT INTO Domains (Label, PID, Color, FarFieldBoundary, NearFieldHU) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {label, pid, color, farFieldBoundary, nearFieldHU});
        // Sequence numbers run 1, 101, 201 and so on, which leaves 99 free numbers between
        // neighbours. The export reads the last one back to find a string's result row.
        std::int32_t seq = 1;
        for (QString line = mLines.read(); line != kEnd; line = mLines.read()) {
            addVertex(vertexOf(vertexFields(line)), pid, seq);
            seq += 100;
        }
        if (keyword == kUnitBlock)
            mEffects.elementsShown = true;
        // stringRecord tests later strings against this polygon, so the model boundary block has
        // to come before the strings in the file, as hucExportLines writes it.
        if (mRole == HucRole::Nearfield && keyword == kModelBlock)
            mModelBoundary = pid;
    }

    QVariant columnValue(const HucColumn &column, const QString &text) const
    {
        const QString name = QString::fromLatin1(column.name);
        const FieldDef *field = mTable.field(name);
        if (!field)
            throw QuarnError(3265, QStringLiteral("Item not found in this collection."));
        // The three checks run from the text's fit to the field, through the scenario tag, to the
        // conversion. A failure in any of them ends the read and undoes the file.
        checkedFieldText(text, *field, mLines.lineNumber());
        const QString refusal = scenarioTagRefusal(mTable.name, name, text);
        if (!refusal.isEmpty())
            throw QuarnError(13, refusal);
        const std::optional<QVariant> value = fieldValueFromText(text, *field);
        if (!value)
            throw QuarnError(13, QStringLiteral("Type mismatch: '%1' is no value of %2").arg(text, name));
        return *value;
    }

    // A lake or an outlet stream names its stage table, which becomes a run
    // file: a name the string dialog would refuse refuses the file at its
    // line.
    static void checkStageTable(const QList<QPair<QString, QVariant>> &values, int line)
    {
        // OutletTable comes between OutletStream and Lake in kColumns, so the flags and the name
        // are collected first and judged together after the loop. Either flag being nonzero is
        // enough; with both at 0 the name is not checked.
        bool namesTable = false;
        QString table;
        for (const auto &[name, value] : values) {
            if (name == QLatin1String("Lake") || name == QLatin1String("OutletStream"))
                namesTable = namesTable || value.toInt() != 0;
            else if (name == QLatin1String("OutletTable"))
                table = value.toString();
        }
        if (stageTableNameRefused(namesTable, table))
            throw LineRefused{line, QStringLiteral("the name of the stage table may hold at most 8 letters, digits, "
                                                   "underscores (_) and hyphens (-)")};
    }

    void stringRecord()
    {
        // Each line is converted as it is read, so that a failure names it.
        QList<QPair<QString, QVariant>> values;
        int tableLine = 0;
        auto readColumn = [&](int i) {
            values << qMakePair(QString::fromLatin1(kColumns[i].name), columnValue(kColumns[i], mLines.read()));
            if (values.last().first == QLatin1String("OutletTable"))
                tableLine = mLines.lineNumber();
        };
        for (int i = 0; i < kVersion1Columns; ++i)
            readColumn(i);
        checkStageTable(values, tableLine);
        // The polygon is created once the first 25 fields have converted, and its key goes to the
        // front of the values. The row is inserted before the vertices, which need only the PID.
        const std::int32_t pid = ElemAddPolygon(mDb, false);
        values.prepend(qMakePair(QStringLiteral("PID"), QVariant(pid)));
        if (mVersion == 2)
            for (int i = kVersion1Columns; i < kVersion2Columns; ++i)
                readColumn(i);
        insertElementRow(mDb, mTable, values);

        QString line = mLines.read();
        QStringList fields;
        // A string needs at least one vertex: "end" or "End_Flow" straight after the fields is a
        // single piece and fails here. A line of three pieces gets past this test but is refused
        // by vertexFields in the loop.
        if (ParseString(line, fields, QStringLiteral(" ")) < 2)
            throw QuarnError(9, QStringLiteral("Subscript out of range: the string has no vertex line"));
        const MapPoint first = vertexOf(fields);
        // Starting at the first vertex makes the first distance 0. For (0,0), (30,40), (30,100)
        // lastSegment goes 0, 50, 60; a string of one vertex ends with 0, and then linkEndFlow can
        // match nothing.
        MapPoint previous = first;
        double lastSegment = 0.0;
        std::int32_t seq = 1;
        while (line != kEndFlow && line != kEnd) {
            const MapPoint p = vertexOf(vertexFields(line));
            lastSegment = distance(previous, p);
            previous = p;
            addVertex(p, pid, seq);
            seq += 100;
            line = mLines.read();
        }
        // The flow line is consumed in both roles, but only a far-field read uses it. In the
        // near-field role the "end" that follows is left for read() to pass over.
        if (line == kEndFlow) {
            const QString flowLine = mLines.read();
            if (mRole == HucRole::Farfield) {
                linkEndFlow(previous, lastSegment, leadingNumber(flowLine));
                mLines.read(); // the record's "end"
            }
        }
        // A near-field string is kept when its first vertex lies in the model boundary of this
        // file, or when the file has no such block. The test comes after the vertices are stored,
        // so removePolygonElement has to take the row, the vertices and the polygon away again.
        if (mRole == HucRole::Nearfield) {
            if (mModelBoundary != 0 && !IsInDomain(ringOf(mDb, mModelBoundary), first, mPrompter))
                removePolygonElement(mDb, QStringLiteral("LinesinkStrings"), pid);
        } else {
            farFieldTests(pid, first);
        }
        mEffects.elementsShown = true;
    }

    // The near-field stream that starts closest to the end of the string
    // just read, and closer than that string's last segment, gets its flow.
    void linkEndFlow(const MapPoint &last, double nearest, double flow)
    {
        // A string's start is its vertex with the lowest Seq, with VID deciding ties. Only routed
        // strings outside the far field are candidates.
        Recordset starts = mDb.openRecordset(QStringLiteral(
            "SELECT s.PID, v.X, v.Y FROM LinesinkStrings s JOIN Vertices v ON v.PID = s.PID "
            "WHERE s.Farfield = 0 AND s.Routing = 1 AND v.VID = (SELECT w.VID FROM Vertices w WHERE w.PID = s.PID "
            "ORDER BY w.Seq, w.VID LIMIT 1) ORDER BY s.rowid"));
        std::optional<std::int32_t> best;
        for (; !starts.isEof(); starts.moveNext()) {
            const double d = distance(last, MapPoint{starts.value(1).toDouble(), starts.value(2).toDouble()});
            // The strict comparison leaves out a start exactly one segment length away and lets
            // the earlier row win a tie. With a last segment of 60 and starts at 60, 45 and 20,
            // the one at 20 gets the flow.
            if (d < nearest) {
                nearest = d;
                best = starts.value(0).toInt();
            }
        }
        // When no start is close enough, the flow is dropped and no string changes.
        if (best)
            mDb.execute(QStringLiteral("UPDATE LinesinkStrings SET EndInflow = ? WHERE PID = ?"), {flow, *best});
    }

    // Whether the point lies in a far-field boundary (farFieldBoundaries) or
    // in a model boundary, a domain whose label begins with "Model_".
    bool insideAnyDomain(bool farFieldBoundaries, const MapPoint &point)
    {
        // All domains in the database are looked at, whichever file they came from, and the search
        // ends at the first hit. Rings are loaded only for domains of the wanted kind. With none
        // of that kind the answer is false.
        Recordset domains = mDb.openRecordset(QStringLiteral("SELECT PID, Label, FarFieldBoundary FROM Domains"));
        for (; !domains.isEof(); domains.moveNext()) {
            const bool wanted = farFieldBoundaries
                ? domains.value(2).toBool()
                : domains.value(1).toString().startsWith(QLatin1String("Model_"), Qt::CaseInsensitive);
            if (wanted && IsInDomain(ringOf(mDb, domains.value(0).toInt()), point, mPrompter))
                return true;
        }
        return false;
    }

    void farFieldTests(std::int32_t pid, const MapPoint &first)
    {
        // Inside a far-field boundary the string becomes an end stream and keeps its routing;
        // outside, it loses its routing and is marked as far field.
        if (insideAnyDomain(true, first))
            mDb.execute(QStringLiteral("UPDATE LinesinkStrings SET EndStream = 1 WHERE PID = ?"), {pid});
        else
            mDb.execute(QStringLiteral("UPDATE LinesinkStrings SET Routing = 0, Farfield = 1 WHERE PID = ?"), {pid});
        // This comes last because it overrides the marking above: a string outside every "Model_"
        // domain is removed. If the project has no such domain, no string of a far-field file
        // stays.
        if (!insideAnyDomain(false, first))
            removePolygonElement(mDb, QStringLiteral("LinesinkStrings"), pid);
    }

    Database &mDb;
    Prompter &mPrompter;
    HucRole mRole;
    QString mPath;
    // The one cursor that all methods share; each leaves it just past the lines it has used, so
    // the order of the read calls is the file format.
    LineCursor mLines;
    // Refers to the frame's own record, so what is set here reaches the caller only after the
    // commit.
    HucReadEffects &mEffects;
    TableDef mTable;
    TableDef mDomains;
    int mVersion = 1;
    // The key of the model boundary read from this file, with 0 for none; if there are several
    // blocks, the last one counts.
    std::int32_t mModelBoundary = 0;
};

QString readerName(HucRole role)
{
    // The name appears in the failure box as the operation that failed.
    return role == HucRole::Nearfield ? QStringLiteral("HUCReadNearfield") : QStringLiteral("HUCReadFarfield");
}

} // namespace

int readHucLinesinkBytes(Database &db, Prompter &prompter, HucRole role, const QString &path,
                         const QByteArray &bytes, HucReadEffects &effects)
{
    // The bytes are already at hand, so the path serves only to name the file in messages and need
    // not exist on disk.
    return readHucFileBytes(db, prompter, path, bytes, readerName(role), effects,
                            [&](const QStringList &lines, HucReadEffects &found) {
                                return HucReader(db, prompter, role, path, lines, found);
                            });
}

namespace {

int readHucFile(Database &db, Prompter &prompter, HucRole role, const QString &path, HucReadEffects &effects)
{
    // A missing file gets its own box, titled by role, before a transaction is opened. A file that
    // exists but cannot be opened ends up in the frame's failure box as error 53.
    if (!FileExists(path)) {
        showMissingFile(prompter, path,
                        role == HucRole::Nearfield ? QStringLiteral("No File") : QStringLiteral("File Not Found"));
        return 0;
    }
    return readHucFilePath(db, prompter, path, readerName(role), effects,
                           [&](const QStringList &lines, HucReadEffects &found) {
                               return HucReader(db, prompter, role, path, lines, found);
                           });
}

} // namespace

int HUCReadNearfield(Database &db, Prompter &prompter, const QString &path, HucReadEffects &effects)
{
    return readHucFile(db, prompter, HucRole::Nearfield, path, effects);
}

int HUCReadFarfield(Database &db, Prompter &prompter, const QString &path, HucReadEffects &effects)
{
    return readHucFile(db, prompter, HucRole::Farfield, path, effects);
}

// --- export ------------------------------------------------------------------

namespace {

QString vertexLine(double x, double y)
{
    // Exactly one blank separates the numbers, because vertexFields splits on blanks and accepts
    // only two pieces.
    return cstrNumber(x) + QLatin1Char(' ') + cstrNumber(y);
}

void writePolygonBlock(Database &db, QStringList &out, const QString &keyword, std::int32_t pid)
{
    const QVariantList row =
        db.firstRow(QStringLiteral("SELECT Label, Color FROM Domains WHERE PID = ?"), {pid});
    // Both checks come before the first line is added, so a missing row or an empty polygon stops
    // the export without leaving half a block in the list.
    if (row.isEmpty())
        throw QuarnError(3021, QStringLiteral("No current record."));
    const QList<VertexRow> vertices = loadVertices(db, pid);
    if (vertices.isEmpty())
        throw QuarnError(3021, QStringLiteral("The polygon '%1' has no vertices.").arg(row.at(0).toString()));
    // The lines follow the order polygonBlock reads them in: keyword, label, colour, vertices,
    // "end".
    out << keyword << row.at(0).toString() << printNumber(row.at(1).toDouble());
    for (const VertexRow &v : vertices)
        out << vertexLine(v.X, v.Y);
    out << kEnd;
}

// The PID of the first Domains row labelled exactly `label` (letter case
// aside), or 0.
std::int32_t domainByLabel(Database &db, const QString &label)
{
    return db.scalar(QStringLiteral("SELECT PID FROM Domains WHERE Label = ? ORDER BY rowid LIMIT 1"), {label})
        .toInt();
}

// The whole number a solver label holds as its part `fromEnd` (0 the last,
// 1 the one before) between underscores; nullopt when that part is not
// digits alone.
std::optional<qint64> labelNumber(const QString &quarnLabel, int fromEnd)
{
    const QStringList parts = quarnLabel.split(QLatin1Char('_'));
    // The "+ 2" keeps the leading part from being taken as a number. "LS_000012_0101" has three
    // parts, giving 101 for fromEnd 0 and 12 for fromEnd 1; "12_0101" has two and gives nothing
    // for fromEnd 1.
    if (parts.size() < fromEnd + 2)
        return std::nullopt;
    const QString &part = parts.at(parts.size() - 1 - fromEnd);
    // At most nine digits are accepted, so the largest value is 999999999 and the conversion
    // cannot overflow.
    bool digits = !part.isEmpty() && part.size() <= 9;
    for (QChar c : part)
        digits = digits && c >= u'0' && c <= u'9';
    if (!digits)
        return std::nullopt;
    return part.toLongLong();
}

// The stream flow at the end of a routed string: the base flow and overland
// flow of its last result row, found by the string's label and, in the solver
// label, its key and the whole vertex number at the end ("LS_000012_0101" is
// string 12 at vertex 101; vertex 1101 never matches it, nor does a string
// of another key that shares the label).
std::optional<double> endFlowOf(Database &db, const QString &label, std::int32_t pid, std::int32_t lastSeq)
{
    Recordset rows = db.openRecordset(
        QStringLiteral("SELECT QuarnLabel, BaseFlow, OverlandFlow FROM LSResults WHERE Label = ? ORDER BY rowid"),
        {label});
    std::optional<double> flow;
    for (; !rows.isEof(); rows.moveNext()) {
        const QString quarnLabel = rows.value(0).toString();
        // A part that is no number gives nullopt, which never equals a key, so rows with other
        // label forms are skipped as well.
        if (labelNumber(quarnLabel, 0) != qint64(lastSeq) || labelNumber(quarnLabel, 1) != qint64(pid))
            continue;
        // The loop goes on after a match, so the last matching row wins. A base flow of 120 and an
        // overland flow of 5.5 give 125.5.
        flow = rows.value(1).toDouble() + rows.value(2).toDouble();
    }
    return flow;
}

QString fieldLine(const HucColumn &column, const QVariant &value)
{
    // Each column must give exactly one line, even for an empty text, because stringRecord finds
    // the fields by counting lines.
    switch (column.form) {
    case ColumnForm::Text:
        return value.toString();
    case ColumnForm::TrueFalse:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ColumnForm::Number:
        break;
    }
    return printNumber(value.toDouble());
}

} // namespace

HucExportLines hucExportLines(Database &db, Prompter &prompter, std::int32_t unitPid, bool validSolution)
{
    HucExportLines result;
    QStringList &out = result.lines;
    const QString unitLabel =
        db.scalar(QStringLiteral("SELECT Label FROM Domains WHERE PID = ?"), {unitPid}).toString();
    // The boundaries belong to the unit by name alone: a unit labelled "A" looks for "Far_Field_A"
    // and "Model_A". A boundary that is not found is left out of the file.
    const std::int32_t farField = domainByLabel(db, QStringLiteral("Far_Field_") + unitLabel);
    const std::int32_t modelBoundary = domainByLabel(db, QStringLiteral("Model_") + unitLabel);

    out << kVersion2;
    writePolygonBlock(db, out, kUnitBlock, unitPid);
    if (farField != 0)
        writePolygonBlock(db, out, kFarFieldBlock, farField);
    if (modelBoundary != 0)
        writePolygonBlock(db, out, kModelBlock, modelBoundary);

    const Ring unit = ringOf(db, unitPid);
    Recordset strings =
        db.openRecordset(QStringLiteral("SELECT * FROM LinesinkStrings WHERE Farfield = 0 ORDER BY rowid"));
    for (; !strings.isEof(); strings.moveNext()) {
        const std::int32_t pid = strings.value(QStringLiteral("PID")).toInt();
        const QVariantList lowest = db.firstRow(
            QStringLiteral("SELECT X, Y FROM Vertices WHERE PID = ? ORDER BY VID LIMIT 1"), {pid});
        // The vertex with the lowest VID decides whether the string belongs to the unit. A string
        // without vertices is skipped, which also keeps the last() call further down from meeting
        // an empty list.
        if (lowest.isEmpty()
            || !IsInDomain(unit, MapPoint{lowest.at(0).toDouble(), lowest.at(1).toDouble()}, prompter))
            continue;
        // The "nearfield" line is written once, ahead of the first string, and not at all when the
        // unit holds none.
        if (++result.stringCount == 1)
            out << QStringLiteral("nearfield");
        out << kNew;
        for (const HucColumn &column : kColumns)
            out << fieldLine(column, strings.value(QString::fromLatin1(column.name)));
        const QList<VertexRow> vertices = loadVertices(db, pid);
        for (const VertexRow &v : vertices)
            out << vertexLine(v.X, v.Y);
        const std::int32_t lastSeq = vertices.last().Seq;
        // The flow is written only for a routed end stream, and only while the solution is valid,
        // as stored results may otherwise not fit the strings. If no result row matches, the
        // record goes straight to "end".
        if (strings.value(QStringLiteral("Routing")).toInt() == 1 && validSolution
            && strings.value(QStringLiteral("EndStream")).toInt() == 1) {
            const std::optional<double> flow =
                endFlowOf(db, strings.value(QStringLiteral("Label")).toString(), pid, lastSeq);
            if (flow)
                out << kEndFlow << printNumber(*flow);
        }
        out << kEnd;
    }
    return result;
}

void ToolsExportHuc(ExchangeHost &host, std::int32_t unitPid)
{
    // Fetched outside the try block because the catch needs it to show the failure.
    Prompter &prompter = host.prompter();
    QString path;
    try {
        Database &db = host.database();
        const QString label = db.scalar(QStringLiteral("SELECT Label FROM Domains WHERE PID = ?"), {unitPid}).toString();
        FileDialogRequest request;
        request.title = QStringLiteral("Save as LSS file");
        request.startFolder = host.lastDefaultDirectory();
        request.fileName = label;
        request.filter = QStringLiteral("Linesink String files (*.lss)|*.lss");
        request.defaultExtension = QStringLiteral("lss");
        // The dialog's own question is switched off because the extension is added afterwards:
        // "unit" may turn into an existing "unit.lss", and askOverwrite has to ask about that
        // final name.
        request.overwritePrompt = false;
        path = withDefaultExtension(prompter.saveFile(request), request.defaultExtension);
        if (path.isEmpty())
            return;
        if (FileExists(path) && !askOverwrite(prompter, path)) {
            prompter.message(QStringLiteral("HUC export aborted"), MsgButtons::Ok, MsgIcon::None,
                             QStringLiteral("Abort"));
            return;
        }
        // All lines are built before the file is touched, so a failure while gathering them leaves
        // an existing file as it was.
        const HucExportLines file = hucExportLines(db, prompter, unitPid, host.validSolution());
        // The last line gets CR LF too. Characters are replaced only in the bytes written, so
        // file.lines still holds the originals for the count in the completion box.
        writeWholeFile(path, toCp1252(file.lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        prompter.message(QStringLiteral("Hydrologic Unit Domain export complete!") + QStringLiteral("\r") +
                             QString::number(file.stringCount) + QStringLiteral(" Linesink Strings included.") +
                             codePageNote(linesChangedByCodePage(file.lines)),
                         MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Export Complete"));
    } catch (...) {
        showShortFailure(prompter, QStringLiteral("ToolsExportHUC"), currentFailureDescription());
    }
}

} // namespace quarn
