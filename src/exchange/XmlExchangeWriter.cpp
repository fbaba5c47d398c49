/*
 * Builds the text of an exchange file in memory and saves it in one step at the end.
 * writeExchangeFile reads the units, the domains and the vertices of the whole table first, then
 * walks the rows: exportDecision picks the elements, elementText turns each into a block, and the
 * log lines wait until the file is written. exchangeElementText makes the block of a single PID
 * through the same elementText, without the domain test, so both ways give the same layout.
 */
#include "exchange/XmlExchangeWriter.h"

#include "base/ErrorCatalogue.h"
#include "base/NumberFormat.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "elements/VertexRecords.h"
#include "exchange/ExchangeLog.h"
#include "exchange/ExchangeSupport.h"
#include "exchange/XmlImportDecisions.h"

namespace quarn {

namespace {

const QString kEnd = QStringLiteral("\r\n");

QString tabs(int n)
{
    return QString(n, QLatin1Char('\t'));
}

QString field(const QString &name, const QString &value, int indent)
{
    // The line break comes first, so blocks are joined by plain appending. The value goes in as it
    // stands: callers must pass text through xmlText beforehand, or a "<" in it would break the
    // file.
    return kEnd + tabs(indent) + QLatin1Char('<') + name + QLatin1Char('>') + value + QStringLiteral("</") + name +
           QLatin1Char('>');
}

} // namespace

QString xmlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Each character of the input is looked at once, so the "&" of an escape just added is not
    // escaped again: "a<b&c" becomes "a&lt;b&amp;c".
    for (QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'\r': out += QStringLiteral("&#13;"); break;
        default:
            // Tab and line feed are the control characters that pass unchanged; the carriage
            // return has already been taken by its own case.
            if ((u < 0x20 && u != u'\t' && u != u'\n') || u == 0xFFFE || u == 0xFFFF)
                throw QuarnError(5, QStringLiteral("Invalid procedure call or argument: the text holds a character "
                                                   "an XML file cannot hold"));
            out += c;
        }
    }
    return out;
}

QString xmlFieldValue(const QVariant &value, FieldType type)
{
    // Must come before the conversions, since a null QVariant would quietly turn into false or 0.
    if (value.isNull())
        throw QuarnError(94, standardErrorDescription(94));
    switch (type) {
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
        return QString::number(value.toLongLong());
    case FieldType::Double:
        return cstrNumber(value.toDouble());
    default:
        break;
    }
    return xmlText(value.toString());
}

namespace {

// One element's block from its row (the set's current row) and vertices.
QString elementText(const XmlKindInfo &kind, const Recordset &row, const QList<VertexRow> &vertices)
{
    const QVariant label = row.value(QStringLiteral("Label"));
    if (label.isNull())
        throw QuarnError(94, standardErrorDescription(94));
    QString out = kEnd + kEnd + tabs(1) + QLatin1Char('<') + kind.record + QLatin1Char('>');
    out += field(QStringLiteral("Label"), xmlText(label.toString()), 2);
    for (int i = 0; i < row.fieldCount(); ++i) {
        const QString name = row.fieldName(i);
        // Columns passed over here are not converted, so a Null in them does no harm. A Null in
        // another column throws out of xmlFieldValue and costs the whole element its block.
        if (kind.passedOver.contains(name))
            continue;
        out += field(name, xmlFieldValue(row.value(i), row.fieldType(i).value_or(FieldType::Text)), 2);
    }
    // An element without vertices gets no Vertices tag at all. This matters for
    // exchangeElementText; writeExchangeFile has such elements turned down by exportDecision
    // before they get here.
    if (!vertices.isEmpty()) {
        out += kEnd + tabs(2) + QStringLiteral("<Vertices>");
        for (const VertexRow &v : vertices) {
            out += kEnd + tabs(3) + QStringLiteral("<Vertex>");
            out += field(QStringLiteral("X"), strNumber(v.X), 4);
            out += field(QStringLiteral("Y"), strNumber(v.Y), 4);
            out += kEnd + tabs(3) + QStringLiteral("</Vertex>");
        }
        out += kEnd + tabs(2) + QStringLiteral("</Vertices>");
    }
    out += kEnd + tabs(1) + QStringLiteral("</") + kind.record + QLatin1Char('>');
    return out;
}

} // namespace

QString exchangeElementText(Database &db, const XmlKindInfo &kind, std::int32_t pid)
{
    Recordset row = db.openRecordset(QStringLiteral("SELECT * FROM \"%1\" WHERE PID = ?").arg(kind.table), {pid});
    if (row.isEof())
        return QString();
    return elementText(kind, row, loadVertices(db, pid));
}

int writeExchangeFile(Database &db, Prompter &prompter, ExchangeLog &log, XmlKind kindId, const QString &folder,
                      const QString &fileName, bool *failed)
{
    const XmlKindInfo &kind = xmlKindInfo(kindId);
    int count = 0;
    if (failed)
        *failed = false;
    try {
        const QVariantList model = db.firstRow(QStringLiteral("SELECT ComputeMeters, BasemapMeters FROM Model"));
        // Without a Model row, or with a Null in the column, the unit is Feet; a row of (1, 0)
        // gives Meters for computation and Feet for the basemap.
        auto units = [&](int i) {
            return model.size() > i && model.at(i).toBool() ? QStringLiteral("Meters") : QStringLiteral("Feet");
        };
        QString text = QStringLiteral("<?xml version=\"1.0\"?>") + kEnd + QLatin1Char('<') + kind.root +
                       QStringLiteral(" version=\"1\">");
        text += field(QStringLiteral("ComputationalUnits"), units(0), 1);
        text += field(QStringLiteral("BasemapUnits"), units(1), 1);

        const HydrologicUnitDomains domains = HydrologicUnitDomains::load(db);
        // One pass over the rows and one over their vertices: large models
        // are written without a query per element.
        const QHash<std::int32_t, QList<VertexRow>> vertices = loadVerticesOfOwners(db, kind.table);
        Recordset rows = db.openRecordset(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(kind.table));
        int written = 0;
        QStringList details;
        for (; !rows.isEof(); rows.moveNext()) {
            const std::int32_t pid = rows.value(QStringLiteral("PID")).toInt();
            // A PID without vertices yields an empty list, which exportDecision reports in a box
            // and answers with false.
            const QList<VertexRow> own = vertices.value(pid);
            if (!exportDecision(prompter, log, domains, kind, rows.value(QStringLiteral("Label")).toString(), own))
                continue;
            // The block is complete before it is appended, so an element that throws leaves no
            // half-written tags in the text. Its box is shown and the loop goes on; *failed stays
            // false, as the rest of the file can still be saved.
            try {
                text += elementText(kind, rows, own);
            } catch (...) {
                showShortFailure(prompter, kind.elementWriter, currentFailureDescription());
                continue;
            }
            details << kind.exportDetailStart + rows.value(QStringLiteral("Label")).toString() +
                           QStringLiteral("' was successfully exported.");
            ++written;
        }
        text += kEnd + QStringLiteral("</") + kind.root + QLatin1Char('>') + kEnd;
        // With no element written there is neither a file nor a summary line, and the result is 0
        // without *failed being set.
        if (written > 0) {
            // Nothing is exported until the file is saved: a file that
            // cannot be saved leaves no element counted or logged as exported.
            writeWholeFile(folder + fileName, text.toUtf8());
            for (const QString &line : std::as_const(details))
                log.logAdd(ExchangeLog::Details, line);
            log.logAdd(ExchangeLog::Summary, QStringLiteral("Exported ") + QString::number(written) +
                                                 kind.exportSummaryWords + fileName);
        }
        // Set last, so that a failure on the way here leaves the count at 0.
        count = written;
    } catch (...) {
        if (failed)
            *failed = true;
        showShortFailure(prompter, kind.fileWriter, currentFailureDescription());
    }
    return count;
}

} // namespace quarn
