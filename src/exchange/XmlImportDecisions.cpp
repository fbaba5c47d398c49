/*
 * Decides which elements may pass between a model and its exchange files, and stores those that
 * are imported. readExchangeFile and readExchangeBytes first check the value lengths, then
 * readCheckedBytes validates the document, its version and its units and takes the records one by
 * one through ShouldElementBeImported and importElement, inside one transaction for the file. The
 * vertex and label indexes, reached through XmlImportContext, are loaded once per file and
 * extended by importElement, so a record is also compared with those imported before it. Export
 * shares the domain test through exportDecision.
 */
#include "exchange/XmlImportDecisions.h"

#include "base/FailureReport.h"
#include "base/PathHelpers.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "elements/Linesinks.h"
#include "elements/PolygonGeometry.h"
#include "elements/VertexRecords.h"
#include "exchange/ExchangeLog.h"
#include "exchange/ExchangeSupport.h"
#include "base/NumberFormat.h"

#include "exchange/XmlValueLimits.h"

#include <QBuffer>
#include <QFile>

namespace quarn {

namespace {

constexpr double kTolerance = 1e-6;

bool coincide(const MapPoint &stored, const MapPoint &imported)
{
    return stored.X >= imported.X - kTolerance && stored.X <= imported.X + kTolerance
        && stored.Y >= imported.Y - kTolerance && stored.Y <= imported.Y + kTolerance;
}

void unknownElementType(Prompter &prompter, const QString &table)
{
    prompter.message(QStringLiteral("Unknown element type ") + table, MsgButtons::Ok, MsgIcon::None, QString());
}

QString quotedTable(const XmlKindInfo &kind)
{
    return QLatin1Char('"') + kind.table + QLatin1Char('"');
}

// A line saying that an element was imported: held back while the file's
// transaction may still roll back.
void logImported(XmlImportContext &ctx, int section, const QString &text)
{
    // readCheckedBytes sets importedLines for the length of a file. Where it is null, no file
    // import is collecting lines and the text goes straight to the log.
    if (ctx.importedLines)
        ctx.importedLines->append(qMakePair(section, text));
    else
        ctx.log.logAdd(section, text);
}

bool flagSet(const XmlFieldLists &fields, const QString &name)
{
    const int at = indexOfField(fields, name);
    // A field that is absent, or whose text is not a number, counts as not set; a nonzero number
    // of either sign counts as set.
    if (at < 0)
        return false;
    const std::optional<double> value = parseNumber(fields.values.at(at).trimmed());
    return value && *value != 0.0;
}

} // namespace

const TableDef &XmlImportContext::tableDef(const QString &table)
{
    // Each table's definition is read from the database once and kept in the context. The
    // reference returned points into that cache, so it must not outlive the context.
    auto it = tables.find(table);
    if (it == tables.end())
        it = tables.insert(table, db.tableDef(table));
    return *it;
}

KindVertexIndex KindVertexIndex::load(Database &db, const QString &table)
{
    // One query fills two views of the same vertices: mByPid gives the points of an element, while
    // mByX is ordered by X and then Y, which lets sameVertices find the elements near a point
    // without scanning them all.
    KindVertexIndex index;
    Recordset rows = db.openRecordset(
        QStringLiteral("SELECT v.PID, v.X, v.Y FROM Vertices v WHERE v.PID IN (SELECT PID FROM \"%1\") "
                       "ORDER BY v.PID, v.Seq, v.VID")
            .arg(table));
    for (; !rows.isEof(); rows.moveNext()) {
        const std::int32_t pid = rows.value(0).toInt();
        const MapPoint p{rows.value(1).toDouble(), rows.value(2).toDouble()};
        index.mByPid[pid] << p;
        index.mByX[p.X].emplace(p.Y, pid);
    }
    return index;
}

bool KindVertexIndex::sameVertices(const QList<MapPoint> &points) const
{
    // Without this test an empty list would have no first point to search by. No points therefore
    // means no match.
    if (points.isEmpty())
        return false;
    // An element that holds every imported vertex holds the first one.
    const MapPoint &first = points.first();
    const double low = first.X - kTolerance;
    const double high = first.X + kTolerance;
    // Holds each PID once, so an element with two vertices near the first point is compared a
    // single time.
    QList<std::int32_t> candidates;
    // Walks the columns whose X lies in the tolerance band and, in each, just the stretch of Y in
    // the band. For a first point (5, 7) that is X from 4.999999 to 5.000001 and Y from 6.999999
    // to 7.000001.
    for (auto column = mByX.lower_bound(low); column != mByX.end() && column->first <= high; ++column) {
        const auto &byY = column->second;
        for (auto it = byY.lower_bound(first.Y - kTolerance); it != byY.end() && it->first <= first.Y + kTolerance;
             ++it)
            if (!candidates.contains(it->second))
                candidates << it->second;
    }
    for (std::int32_t pid : candidates) {
        const QList<MapPoint> &stored = mByPid[pid];
        bool all = true;
        // The order of the points plays no part, and the test runs one way: each imported point
        // needs a stored partner, but the stored element may have more. Imported (0,0), (1,0) thus
        // match a stored triangle (0,0), (1,0), (1,1).
        for (const MapPoint &p : points) {
            bool found = false;
            for (const MapPoint &v : stored)
                if (coincide(v, p)) {
                    found = true;
                    break;
                }
            if (!found) {
                all = false;
                break;
            }
        }
        if (all)
            return true;
    }
    return false;
}

void KindVertexIndex::add(std::int32_t pid, const QList<MapPoint> &points)
{
    // Both views must grow together: sameVertices finds the PID through mByX and then reads its
    // points from mByPid.
    for (const MapPoint &p : points) {
        mByPid[pid] << p;
        mByX[p.X].emplace(p.Y, pid);
    }
}

KindLabelIndex KindLabelIndex::load(Database &db, const QString &table)
{
    KindLabelIndex index;
    Recordset rows = db.openRecordset(QStringLiteral("SELECT Label FROM \"%1\" WHERE Label IS NOT NULL").arg(table));
    // load, contains and add pass labels through the same foldAscii; if one of them did not,
    // labels differing only in what it folds would be missed. Rows with a Null label are left out
    // by the query.
    for (; !rows.isEof(); rows.moveNext())
        index.mLabels.insert(foldAscii(rows.value(0).toString()));
    return index;
}

bool KindLabelIndex::contains(const QString &label) const
{
    return mLabels.contains(foldAscii(label));
}

void KindLabelIndex::add(const QString &label)
{
    mLabels.insert(foldAscii(label));
}

QString stageTableRefusal(const QString &table, const XmlFieldLists &fields)
{
    // An empty result means no objection, and that is the answer for each table but this one.
    if (table != QLatin1String("LinesinkStrings"))
        return QString();
    // Either flag makes OutletTable count as the name of a table, and stageTableNameRefused judges
    // the text in that light. A record without an OutletTable field is accepted.
    const bool namesTable = flagSet(fields, QStringLiteral("Lake")) || flagSet(fields, QStringLiteral("OutletStream"));
    const int at = indexOfField(fields, QStringLiteral("OutletTable"));
    if (at < 0 || !stageTableNameRefused(namesTable, fields.values.at(at)))
        return QString();
    const int labelAt = indexOfField(fields, QStringLiteral("Label"));
    const QString label = labelAt < 0 ? QString() : fields.values.at(labelAt);
    return QStringLiteral("Did not import linesink string '") + label +
           QStringLiteral("' because the name of its stage table may hold at most 8 letters, digits, "
                          "underscores (_) and hyphens (-).");
}

HydrologicUnitDomains HydrologicUnitDomains::load(Database &db)
{
    HydrologicUnitDomains domains;
    Recordset rows =
        db.openRecordset(QStringLiteral("SELECT PID, Label FROM Domains WHERE FarFieldBoundary = 0 ORDER BY rowid"));
    // Taken before the labels are filtered below, and the difference matters: with no row here
    // contains accepts everything, but when the rows found are all skipped for their labels there
    // are no rings and contains accepts nothing.
    domains.mNoDomains = rows.isEof();
    for (; !rows.isEof(); rows.moveNext()) {
        const QString label = rows.value(1).toString();
        if (label.isEmpty() || label.startsWith(QLatin1String("Model_")))
            continue;
        domains.mRings << positionsOf(loadVertices(db, rows.value(0).toInt()));
    }
    return domains;
}

bool HydrologicUnitDomains::contains(const QList<MapPoint> &points, Prompter &prompter) const
{
    if (mNoDomains)
        return true;
    // Each ring is tested by itself and one that accepts the points is enough. Points that are
    // spread over two domains are not pooled.
    for (const QList<MapPoint> &ring : mRings)
        if (areVerticesInDomain(points, ring, prompter))
            return true;
    return false;
}

bool elementConflictsWithVertices(Database &db, std::int32_t pid, const QList<MapPoint> &points)
{
    const QList<VertexRow> stored = loadVertices(db, pid);
    // The same one-way comparison as KindVertexIndex::sameVertices, made on vertices read from the
    // database. An empty list of points would come out as true, so callers must rule it out first,
    // as elementWithVerticesExists does.
    for (const MapPoint &p : points) {
        bool found = false;
        for (const VertexRow &v : stored)
            if (coincide(MapPoint{v.X, v.Y}, p)) {
                found = true;
                break;
            }
        if (!found)
            return false;
    }
    return true;
}

bool elementWithVerticesExists(Database &db, const QString &table, const QList<MapPoint> &points)
{
    const std::optional<XmlKind> kind = xmlKindOfTable(table);
    if (!kind || points.isEmpty())
        return false;
    // An element that holds every imported vertex holds the first one: its
    // candidates are the elements of the kind with a vertex there.
    const MapPoint &first = points.first();
    // The box in the query is the tolerance of coincide around the first point, so it narrows the
    // candidates without dropping a match. ShouldElementBeImported comes this way when the context
    // has no vertex index.
    Recordset candidates = db.openRecordset(
        QStringLiteral("SELECT DISTINCT v.PID FROM Vertices v WHERE v.X >= ? AND v.X <= ? AND v.Y >= ? AND v.Y <= ? "
                       "AND v.PID IN (SELECT PID FROM %1) ORDER BY v.PID")
            .arg(quotedTable(xmlKindInfo(*kind))),
        {first.X - kTolerance, first.X + kTolerance, first.Y - kTolerance, first.Y + kTolerance});
    for (; !candidates.isEof(); candidates.moveNext())
        if (elementConflictsWithVertices(db, candidates.value(0).toInt(), points))
            return true;
    return false;
}

bool elementWithLabelExists(Database &db, Prompter &prompter, const QString &table, const XmlFieldLists &fields)
{
    try {
        const std::optional<XmlKind> kind = xmlKindOfTable(table);
        if (!kind)
            return false;
        QString label;
        const int at = indexOfField(fields, QStringLiteral("Label"));
        if (at < 0)
            prompter.message(QStringLiteral("Error: imported element has no label!"), MsgButtons::Ok, MsgIcon::None,
                             QString());
        else
            label = fields.values.at(at);
        // Selecting the constant 1 makes the result valid exactly when a row matches, whatever the
        // row holds.
        return db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE Label = ? LIMIT 1").arg(quotedTable(xmlKindInfo(*kind))),
                         {label})
            .isValid();
    } catch (...) {
        // After a failure the answer is false. For ShouldElementBeImported that costs no more than
        // the warning about a label already in use, since a repeated label does not stop an
        // import.
        ShowUnhandledError(prompter, QStringLiteral("elementWithLabelExists"), FailureForm::Long,
                           currentFailureDescription());
        return false;
    }
}

bool ShouldElementBeImported(XmlImportContext &ctx, const HydrologicUnitDomains &domains, const QString &table,
                             const XmlFieldLists &fields, const QList<MapPoint> &points)
{
    const std::optional<XmlKind> kind = xmlKindOfTable(table);
    if (!kind) {
        unknownElementType(ctx.prompter, table);
        return false;
    }
    const XmlKindInfo &k = xmlKindInfo(*kind);
    try {
        const QString label = labelOfRecord(fields);
        const QString element = k.noun + QStringLiteral(" '") + label + QLatin1Char('\'');
        // The tests run from refusal to remark: a place outside the domains and a repeated set of
        // vertices each reject the element, with a line under Details or Errors, while a repeated
        // label further down only adds a warning.
        if (!domains.contains(points, ctx.prompter)) {
            ctx.log.logAdd(ExchangeLog::Details, QStringLiteral("Did not import ") + element +
                                                     QStringLiteral(" becuase it was not within one of the defined "
                                                                    "Hydrologic Unit Barriers."));
            return false;
        }
        // During a file import the index answers without a query per record, and it knows the
        // elements added earlier from the same file. Without an index the database is asked.
        const bool sameVertices = ctx.vertexIndex ? ctx.vertexIndex->sameVertices(points)
                                                  : elementWithVerticesExists(ctx.db, table, points);
        if (sameVertices) {
            ctx.log.logAdd(ExchangeLog::Errors, QStringLiteral("Did not import ") + element + QStringLiteral(" because ") +
                                                    k.article + QLatin1Char(' ') + k.noun +
                                                    QStringLiteral(" already exists with the same set of vertices!"));
            return false;
        }
        const bool labelExists = ctx.labelIndex ? ctx.labelIndex->contains(label)
                                                : elementWithLabelExists(ctx.db, ctx.prompter, table, fields);
        // The line says that the element was imported although importElement has yet to run. It
        // goes through logImported for that reason: readCheckedBytes throws it away when the
        // element is not stored.
        if (labelExists)
            logImported(ctx, ExchangeLog::Warnings, QStringLiteral("The ") + element + QStringLiteral(" was imported but ") +
                                                        k.article + QLatin1Char(' ') + k.noun +
                                                        QStringLiteral(" already exists with this label!"));
        return true;
    } catch (...) {
        ShowUnhandledError(ctx.prompter, QStringLiteral("ShouldElementBeImported"), FailureForm::Long,
                           currentFailureDescription());
        return false;
    }
}

bool importElement(XmlImportContext &ctx, const QString &table, const XmlFieldLists &fields,
                   const QList<MapPoint> &points)
{
    const std::optional<XmlKind> kind = xmlKindOfTable(table);
    if (!kind) {
        unknownElementType(ctx.prompter, table);
        return false;
    }
    const XmlKindInfo &k = xmlKindInfo(*kind);
    QString label;
    try {
        label = labelOfRecord(fields);
        // Checked before any conversion or write, so a refusal leaves nothing to undo.
        const QString stageRefusal = stageTableRefusal(table, fields);
        if (!stageRefusal.isEmpty()) {
            ctx.log.logAdd(ExchangeLog::Errors, stageRefusal);
            return false;
        }
        const TableDef &def = ctx.tableDef(table);
        const QString refused = QStringLiteral("Did not import ") + k.insertionKind + QStringLiteral(" '") + label +
                                QStringLiteral("' because an error occured while adding the element to the database.");
        // Every text must become its field's value before anything is
        // stored: an element is added whole or not at all.
        QList<QPair<QString, QVariant>> values;
        for (int i = 1; i < fields.names.size(); ++i) {
            const QString &name = fields.names.at(i);
            if (name.compare(QLatin1String("PID"), Qt::CaseInsensitive) == 0)
                continue; // the element always gets a key of this project
            const FieldDef *field = def.field(name);
            // Asked before the conversion, so that a tag refused for its content is logged with
            // its own reason and not as a value of the wrong type.
            const QString tagRefusal = scenarioTagRefusal(def.name, name, fields.values.at(i));
            if (!tagRefusal.isEmpty()) {
                ctx.log.logAdd(ExchangeLog::Errors, refused);
                ctx.log.logAdd(ExchangeLog::Errors, tagRefusal + QStringLiteral(" (") + k.noun + QStringLiteral(" '") +
                                                        label + QStringLiteral("')."));
                return false;
            }
            // A name that is not a column of the table gives no value, and so refuses the whole
            // element just as text that does not convert does.
            const std::optional<QVariant> value =
                field ? fieldValueFromText(fields.values.at(i), *field) : std::optional<QVariant>();
            if (!value) {
                ctx.log.logAdd(ExchangeLog::Errors, refused);
                ctx.log.logAdd(ExchangeLog::Errors, QStringLiteral("The value '") + fields.values.at(i) +
                                                        QStringLiteral("' of the field ") + name + QStringLiteral(" of ") +
                                                        k.noun + QStringLiteral(" '") + label +
                                                        QStringLiteral("' does not convert to the field's type."));
                return false;
            }
            // The column name is taken from the table definition, not from the record. The field
            // pointer can be used here because a value exists only where the field was found.
            values << qMakePair(field->name, *value);
        }
        try {
            // Polygon, row and vertices belong to one transaction with its commit after the last
            // vertex, so a throw in between leaves nothing committed. In a file import this runs
            // inside the transaction that readCheckedBytes holds open.
            Transaction tx(ctx.db);
            // Has to come first, since the row and each vertex are stored under the PID it
            // returns.
            const std::int32_t pid = ElemAddPolygon(ctx.db, k.closed);
            values.prepend(qMakePair(QStringLiteral("PID"), QVariant(pid)));
            insertElementRow(ctx.db, def, values);
            for (int i = 0; i < points.size(); ++i) {
                std::int32_t unused = 0;
                // The position value grows with the order of the points, 1, 101, 201 and so on,
                // which keeps the order of the file. A return of 0 is turned into an exception, so
                // that the polygon and the row already added are given up as well.
                if (ElemAddVertex(ctx.db, points.at(i).X, points.at(i).Y, pid, 1 + 100 * i, unused, ctx.prompter) == 0)
                    throw QuarnError(3000, QStringLiteral("The vertex could not be stored."));
            }
            tx.commit();
            // Added after the commit, so an element that failed cannot make a later record look
            // like a duplicate. Both pointers are null outside a file import.
            if (ctx.vertexIndex)
                ctx.vertexIndex->add(pid, points);
            if (ctx.labelIndex)
                ctx.labelIndex->add(label);
            return true;
        } catch (...) {
            // Failures while storing also get the refusal line in the log; those raised before the
            // transaction began reach the outer handler, which just shows the box.
            const QString description = currentFailureDescription();
            ctx.log.logAdd(ExchangeLog::Errors, refused);
            ShowUnhandledError(ctx.prompter, QStringLiteral("importElement"), FailureForm::Long, description);
            return false;
        }
    } catch (...) {
        ShowUnhandledError(ctx.prompter, QStringLiteral("importElement"), FailureForm::Long,
                           currentFailureDescription());
        return false;
    }
}

bool exportDecision(Prompter &prompter, ExchangeLog &log, const HydrologicUnitDomains &domains,
                    const XmlKindInfo &kind, const QString &label, const QList<VertexRow> &vertices)
{
    try {
        // Thrown to the handler below, so an element without vertices is reported in a box and not
        // exported, even in a model without domains.
        if (vertices.isEmpty())
            throw QuarnError(0, QStringLiteral("Element has no vertices!"));
        if (!domains.contains(positionsOf(vertices), prompter)) {
            log.logAdd(ExchangeLog::Details, QStringLiteral("Did not export ") + kind.noun + QStringLiteral(" '") +
                                                 label +
                                                 QStringLiteral("' because it was not within one of the defined "
                                                                "Hydrologic Unit Boundaries."));
            return false;
        }
        return true;
    } catch (...) {
        ShowUnhandledError(prompter, QStringLiteral("ShouldElementBeExported"), FailureForm::Long,
                           currentFailureDescription());
        return false;
    }
}

bool ShouldElementBeExported(Database &db, Prompter &prompter, ExchangeLog &log,
                             const HydrologicUnitDomains &domains, const QString &table, std::int32_t pid)
{
    const std::optional<XmlKind> kind = xmlKindOfTable(table);
    if (!kind) {
        unknownElementType(prompter, table);
        return false;
    }
    const XmlKindInfo &k = xmlKindInfo(*kind);
    QVariantList row;
    QList<VertexRow> vertices;
    try {
        // Fetches by PID what exportDecision needs for one element; writeExchangeFile already has
        // label and vertices at hand and calls exportDecision directly. A PID without a row is a
        // failure, but a Null label is let through here.
        row = db.firstRow(QStringLiteral("SELECT Label FROM %1 WHERE PID = ?").arg(quotedTable(k)), {pid});
        if (row.isEmpty())
            throw QuarnError(0, QStringLiteral("Element not found!"));
        vertices = loadVertices(db, pid);
    } catch (...) {
        ShowUnhandledError(prompter, QStringLiteral("ShouldElementBeExported"), FailureForm::Long,
                           currentFailureDescription());
        return false;
    }
    return exportDecision(prompter, log, domains, k, row.at(0).toString(), vertices);
}

namespace {

// A value longer than its field refuses the whole file before it is read.
bool refuseOverlongValue(XmlImportContext &ctx, const XmlKindInfo &kind, const QString &filePath, QIODevice &input)
{
    // Reads from the device and leaves its position moved, so a caller that wants the content
    // afterwards must rewind. True means the file is refused and its log lines are already
    // written.
    const std::optional<XmlValueTooLong> tooLong = findOverlongXmlValue(input, kind, ctx.tableDef(kind.table));
    if (!tooLong)
        return false;
    ctx.log.logAdd(ExchangeLog::Errors, tooLong->description(filePath));
    ctx.log.logAdd(ExchangeLog::Summary,
                   QStringLiteral("Skipped import of ") + GetNameFromFile(filePath) + kind.notValidEnd);
    return true;
}

int readCheckedBytes(XmlImportContext &ctx, XmlKind kindId, const QString &filePath, const QByteArray &bytes)
{
    const XmlKindInfo &kind = xmlKindInfo(kindId);
    const QString fileName = GetNameFromFile(filePath);
    const QString schemaPath = ctx.schemaFolder + kind.schemaFile;
    const XmlDocument doc = validExchangeDocument(bytes, filePath, schemaPath, ctx.log, ctx.prompter);
    if (!doc) {
        ctx.log.logAdd(ExchangeLog::Summary, QStringLiteral("Skipped import of ") + fileName + kind.notValidEnd);
        return 0;
    }
    // Declared outside the try so that the handler can name the element at which the import
    // stopped. It counts skipped records too and so gives the place in the file; 0 means that no
    // record was reached.
    int recordNumber = 0;
    try {
        const qint16 version = exchangeFileVersion(doc.get());
        // Version 2 would be refused as newer and 0 as older. This check and the one of the units
        // come before the transaction, so a refusal has nothing to roll back.
        if (version != 1) {
            ctx.log.logAdd(ExchangeLog::Errors, QStringLiteral("Version in the file ") + fileName + QStringLiteral(" is ") +
                                                    QString::number(version) +
                                                    QStringLiteral(" but this version of Quarn expects version 1."));
            ctx.log.logAdd(ExchangeLog::Summary,
                           QStringLiteral("Skipped import of file ") + fileName +
                               (version > 1 ? QStringLiteral(" because the file is newer than the current version. ")
                                            : QStringLiteral(" because the file is older than the current version. ")));
            return 0;
        }
        if (!CheckUnits(doc.get(), fileName, kind, ctx.db, ctx.log, ctx.prompter)) {
            ctx.log.logAdd(ExchangeLog::Summary, QStringLiteral("Skipped import of file ") + fileName +
                                                     QStringLiteral(" because the units did not match those specified "
                                                                    "in this model."));
            return 0;
        }
        const TableDef &table = ctx.tableDef(kind.table);
        const HydrologicUnitDomains domains = HydrologicUnitDomains::load(ctx.db);
        // Both indexes are local to this call. If the file is rolled back, the entries
        // importElement added to them vanish too.
        KindVertexIndex index = KindVertexIndex::load(ctx.db, kind.table);
        KindLabelIndex labels = KindLabelIndex::load(ctx.db, kind.table);
        QList<QPair<int, QString>> imported;
        QList<QPair<int, QString>> elementLines;
        // Clears the pointers in the context on each way out, exceptions included, because they
        // refer to local variables of this block. It must stay declared after those variables:
        // locals are destroyed in reverse order, so the pointers are cleared while their targets
        // still exist.
        struct IndexInUse
        {
            XmlImportContext &ctx;
            ~IndexInUse()
            {
                ctx.vertexIndex = nullptr;
                ctx.labelIndex = nullptr;
                ctx.importedLines = nullptr;
            }
        } inUse{ctx};
        ctx.vertexIndex = &index;
        ctx.labelIndex = &labels;
        ctx.importedLines = &elementLines;
        // The nodes belong to the tree held by doc, which therefore has to live until the loop is
        // done.
        const QList<_xmlNode *> records = exchangeRecords(doc.get(), kind);
        int count = 0;
        // Covers the whole file: records that are refused are skipped and the rest is kept, but an
        // exception that leaves the loop gives up the elements already stored.
        Transaction tx(ctx.db);
        for (_xmlNode *record : records) {
            ++recordNumber;
            XmlFieldLists fields;
            QList<MapPoint> points;
            if (!readRecordFromXML(kind, table, record, fields, points, ctx.log, ctx.prompter))
                continue;
            const QString label = labelOfRecord(fields);
            // Drops what a previous record left behind, such as the label warning of an element
            // that importElement then failed to store.
            elementLines.clear();
            if (!ShouldElementBeImported(ctx, domains, kind.table, fields, points))
                continue;
            if (importElement(ctx, kind.table, fields, points)) {
                // The element's own warnings are placed before its success line, and both wait for
                // the commit.
                imported << elementLines;
                imported << qMakePair(int(ExchangeLog::Details),
                                      kind.successStart + label + QStringLiteral("' was successfully imported."));
                ++count;
            }
        }
        tx.commit();
        // Written after the commit, so the log reports no element as imported that was then rolled
        // back. Refusals, in contrast, were logged as they occurred.
        for (const auto &[section, text] : std::as_const(imported))
            ctx.log.logAdd(section, text);
        // The second number includes the skipped records: five records of which two were refused
        // read "Imported 3 from the 5".
        ctx.log.logAdd(ExchangeLog::Summary, QStringLiteral("Imported ") + QString::number(count) +
                                                 QStringLiteral(" from the ") + QString::number(records.size()) +
                                                 kind.summaryWords + fileName);
        return count;
    } catch (...) {
        // The transaction object has been destroyed by the time this handler runs, without its
        // commit if the failure came earlier.
        const QString description = currentFailureDescription();
        ctx.log.logAdd(ExchangeLog::Errors,
                       QStringLiteral("The import of ") + fileName +
                           (recordNumber > 0 ? QStringLiteral(" stopped at its element ") + QString::number(recordNumber)
                                             : QStringLiteral(" stopped")) +
                           QStringLiteral(": ") + description + QStringLiteral(". Nothing of the file was imported."));
        showImportFailure(ctx.prompter, kind.fileReader, description);
        return 0;
    }
}

} // namespace

int readExchangeBytes(XmlImportContext &ctx, XmlKind kind, const QString &filePath, const QByteArray &bytes)
{
    // The buffer serves just the length check, which wants a device; the parser is given the
    // original bytes, so nothing has to be rewound.
    QBuffer input;
    input.setData(bytes);
    input.open(QIODevice::ReadOnly);
    if (refuseOverlongValue(ctx, xmlKindInfo(kind), filePath, input))
        return 0;
    return readCheckedBytes(ctx, kind, filePath, bytes);
}

int readExchangeFile(XmlImportContext &ctx, XmlKind kind, const QString &folder, const QString &fileName)
{
    // The two parts are joined as they are, so folder has to end with its own separator: "in/" and
    // "a.xml" give "in/a.xml".
    const QString filePath = folder + fileName;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        ctx.log.logAdd(ExchangeLog::Errors, QStringLiteral("Could not open file ") + filePath + QLatin1Char('!'));
        ctx.log.logAdd(ExchangeLog::Summary,
                       QStringLiteral("Skipped import of ") + fileName + xmlKindInfo(kind).notValidEnd);
        return 0;
    }
    // The file is streamed once for its lengths before it is read whole.
    if (refuseOverlongValue(ctx, xmlKindInfo(kind), filePath, file))
        return 0;
    // The length check has moved the position, and reading on from there would give the parser
    // only a tail of the file. If the rewind fails, empty content is passed on instead.
    if (!file.seek(0))
        return readCheckedBytes(ctx, kind, filePath, QByteArray());
    return readCheckedBytes(ctx, kind, filePath, file.readAll());
}

} // namespace quarn
