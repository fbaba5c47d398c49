/*
 * Turns the bytes of an exchange file into a validated document, and each record in it into field
 * names, texts and vertices. Control runs from parsing and schema validation, through the version
 * and unit checks, to exchangeRecords, whose nodes go one at a time to readRecordFromXML. Those
 * nodes point into the document, so the XmlDocument must outlive them. Faults in a file's content
 * are mostly logged, while unexpected failures are caught at the larger functions and shown
 * through the prompter; the small helpers throw QuarnError and leave the reporting to their
 * callers.
 */
#include "exchange/XmlExchangeReader.h"

#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/PathHelpers.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "db/TableDef.h"
#include "exchange/ExchangeLog.h"
#include "exchange/ExchangeSupport.h"
#include "exchange/XmlExchangeKinds.h"

#include <QFile>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include <climits>
#include <cmath>

namespace quarn {

// Frees the whole tree, so every node pointer taken from the document dies with it.
void XmlDocFree::operator()(_xmlDoc *doc) const
{
    xmlFreeDoc(doc);
}

namespace {

// Nothing outside the file itself is ever read: no external entity, no
// external document type, no included or referenced schema.
xmlParserInputPtr refuseExternalResource(const char *, const char *, xmlParserCtxtPtr)
{
    return nullptr;
}

// The entity loader is one libxml2 setting for the whole process, so it is replaced only for the
// life of this object and put back on every way out, exceptions included. Copying is deleted
// because a second destructor would restore the loader a second time.
class ExternalResourcesRefused
{
public:
    // The initialiser saves the current loader before the body replaces it; the other way round,
    // the refusing loader would be restored for good.
    ExternalResourcesRefused() : mOld(xmlGetExternalEntityLoader()) { xmlSetExternalEntityLoader(refuseExternalResource); }
    ~ExternalResourcesRefused() { xmlSetExternalEntityLoader(mOld); }
    ExternalResourcesRefused(const ExternalResourcesRefused &) = delete;
    ExternalResourcesRefused &operator=(const ExternalResourcesRefused &) = delete;

private:
    xmlExternalEntityLoader mOld;
};

// Carries the news of a document type from the parser callback back to parseExchangeBytes, which
// clears it before each parse. Being per thread, parses on different threads do not see each
// other's flag.
thread_local bool tDoctypeSeen = false;

// Called when the parser meets <!DOCTYPE ...>, before any declaration of it
// is read: the parse stops there.
void refuseDocumentType(void *context, const xmlChar *, const xmlChar *, const xmlChar *)
{
    tDoctypeSeen = true;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

#if LIBXML_VERSION >= 21200
// From this libxml2 version on the handler type takes a const error, so the signature has to
// follow the library for the function to be accepted as a handler.
void keepFirstError(void *userData, const xmlError *error)
#else
void keepFirstError(void *userData, xmlErrorPtr error)
#endif
{
    // The user data is the caller's QString. Once it holds a message, later ones are dropped,
    // since they are often only consequences of the first.
    auto *first = static_cast<QString *>(userData);
    if (!first->isEmpty() || !error || !error->message)
        return;
    *first = QString::fromUtf8(error->message).trimmed();
}

// Joins the text of all descendants, so <X>1<b>2</b></X> gives "12". libxml2 allocates the content
// for the caller, hence the copy into a QString and the xmlFree; no content gives an empty string.
QString textOf(xmlNodePtr node)
{
    xmlChar *content = xmlNodeGetContent(node);
    const QString text = content ? QString::fromUtf8(reinterpret_cast<const char *>(content)) : QString();
    xmlFree(content);
    return text;
}

QString nameOf(xmlNodePtr node)
{
    return node && node->name ? QString::fromUtf8(reinterpret_cast<const char *>(node->name)) : QString();
}

// The match is case-sensitive and looks at the local name only, so a namespace prefix makes no
// difference.
bool isElement(xmlNodePtr node, const char *name)
{
    return node && node->type == XML_ELEMENT_NODE && node->name
        && xmlStrcmp(node->name, reinterpret_cast<const xmlChar *>(name)) == 0;
}

// Looks at direct children only and takes the first match. A null parent gives null, so callers
// need not test it first.
xmlNodePtr firstChildElement(xmlNodePtr parent, const char *name)
{
    for (xmlNodePtr child = parent ? parent->children : nullptr; child; child = child->next)
        if (isElement(child, name))
            return child;
    return nullptr;
}

// Picks out the line breaks and indentation between elements. The type test matters because
// xmlIsBlankNode also accepts blank CDATA sections, which are not to be skipped.
bool isBlankText(xmlNodePtr node)
{
    return node->type == XML_TEXT_NODE && xmlIsBlankNode(node);
}

} // namespace

XmlDocument parseExchangeBytes(const QByteArray &bytes, bool *doctype)
{
    // Cleared before any return, so a true value afterwards always comes from this parse.
    if (doctype)
        *doctype = false;
    // The parser takes its length as an int, and a larger size would be cut by the cast below.
    if (bytes.size() > INT_MAX)
        return nullptr;
    ExternalResourcesRefused refused;
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (!context)
        return nullptr;
    // This handler runs at the start of the declaration, before its internal subset is read.
    // Setting it after the context exists changes this one parse only.
    context->sax->internalSubset = refuseDocumentType;
    tDoctypeSeen = false;
    // XML_PARSE_NOENT is absent, so entity references are not substituted. The last two options
    // keep libxml2 from printing its own messages.
    xmlDocPtr doc = xmlCtxtReadMemory(context, bytes.constData(), int(bytes.size()), nullptr, nullptr,
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // Read now because the context is freed on the next line, while the document lives on
    // separately.
    const bool wellFormed = context->wellFormed != 0;
    xmlFreeParserCtxt(context);
    // Takes ownership at once, so a partial tree from a stopped or malformed parse is freed by the
    // returns below.
    XmlDocument document(doc);
    // Tested before well-formedness: a stopped parse may look malformed too, and the caller has a
    // different message for each case.
    if (tDoctypeSeen) {
        if (doctype)
            *doctype = true;
        return nullptr;
    }
    if (!wellFormed || !document || !xmlDocGetRootElement(document.get()))
        return nullptr;
    return document;
}

XmlDocument validExchangeDocument(const QByteArray &bytes, const QString &filePath, const QString &schemaPath,
                                  ExchangeLog &log, Prompter &prompter)
{
    // Separates the two reasons for a null document: malformed bytes get the "Could not open file"
    // line, a document type gets the schema wording.
    bool doctype = false;
    XmlDocument doc = parseExchangeBytes(bytes, &doctype);
    if (!doc && !doctype) {
        log.logAdd(ExchangeLog::Errors, QStringLiteral("Could not open file ") + filePath + QLatin1Char('!'));
        return nullptr;
    }
    const QString notValid = QStringLiteral("The file ") + filePath +
                             QStringLiteral(" is not valid according to the schema (") + schemaPath +
                             QStringLiteral(") because: ");
    if (doctype) {
        log.logAdd(ExchangeLog::Errors,
                   notValid + QStringLiteral("it declares a document type, which an exchange file may not have."));
        return nullptr;
    }
    try {
        QFile schemaFile(schemaPath);
        if (!schemaFile.open(QIODevice::ReadOnly))
            throw QuarnError(1, QStringLiteral("Load XSD failed: the schema file ") + schemaPath +
                                    QStringLiteral(" cannot be read."));
        // The schema is handed over as bytes already read, because the loader guard below would
        // refuse libxml2 any file it tried to open itself. The buffer must stay alive until
        // xmlSchemaParse has finished.
        const QByteArray schemaBytes = schemaFile.readAll();
        // Covers both schema parsing and validation. A schema therefore has to be complete in its
        // one file.
        ExternalResourcesRefused refused;
        QString schemaError;
        xmlSchemaParserCtxtPtr parser = xmlSchemaNewMemParserCtxt(schemaBytes.constData(), int(schemaBytes.size()));
        xmlSchemaSetParserStructuredErrors(parser, keepFirstError, &schemaError);
        xmlSchemaPtr schema = xmlSchemaParse(parser);
        // Freed before the test, so that the throw leaves nothing behind; the schema does not
        // depend on its parser context.
        xmlSchemaFreeParserCtxt(parser);
        if (!schema)
            throw QuarnError(1, QStringLiteral("Load XSD failed: ") + schemaError);
        QString reason;
        xmlSchemaValidCtxtPtr validator = xmlSchemaNewValidCtxt(schema);
        xmlSchemaSetValidStructuredErrors(validator, keepFirstError, &reason);
        const int result = xmlSchemaValidateDoc(validator, doc.get());
        // The validator refers to the schema and is freed first. Both go before the result is
        // examined, so either outcome releases them.
        xmlSchemaFreeValidCtxt(validator);
        xmlSchemaFree(schema);
        // Zero alone means valid. A positive result is a validation error and a negative one an
        // internal failure, and both refuse the file.
        if (result != 0) {
            log.logAdd(ExchangeLog::Errors, notValid + reason);
            return nullptr;
        }
    } catch (...) {
        // A schema that cannot be loaded is no fault of the exchange file, so it is shown in a box
        // and not logged as an error. The caller gets null either way.
        showImportFailure(prompter, QStringLiteral("validXMLFile"), currentFailureDescription());
        return nullptr;
    }
    return doc;
}

bool validXMLFile(const QString &filePath, const QString &schemaPath, ExchangeLog &log, Prompter &prompter)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        log.logAdd(ExchangeLog::Errors, QStringLiteral("Could not open file ") + filePath + QLatin1Char('!'));
        return false;
    }
    // The document exists only for this comparison and is freed when the statement ends; just the
    // verdict is kept.
    return validExchangeDocument(file.readAll(), filePath, schemaPath, log, prompter) != nullptr;
}

qint16 exchangeFileVersion(_xmlDoc *doc)
{
    xmlNodePtr root = xmlDocGetRootElement(doc);
    // xmlGetProp returns a copy that the caller must free. It is released before the number is
    // tested, so the throw below does not lose it.
    xmlChar *attribute = root ? xmlGetProp(root, reinterpret_cast<const xmlChar *>("version")) : nullptr;
    const QString text = attribute ? QString::fromUtf8(reinterpret_cast<const char *>(attribute)) : QString();
    xmlFree(attribute);
    const std::optional<double> number = parseNumber(text);
    if (!number)
        throw QuarnError(13, QStringLiteral("Type mismatch: the file's version '%1' is no number").arg(text));
    return cInt(*number);
}

bool CheckUnits(_xmlDoc *doc, const QString &fileName, const XmlKindInfo &kind, Database &db, ExchangeLog &log,
                Prompter &prompter)
{
    // A mismatch lowers this without returning, so a file with both units wrong gets both error
    // lines in one run.
    bool result = true;
    try {
        // Without a Model row, both units count as Feet.
        const QVariantList model = db.firstRow(QStringLiteral("SELECT ComputeMeters, BasemapMeters FROM Model"));
        const QString computeUnits =
            !model.isEmpty() && model.at(0).toBool() ? QStringLiteral("Meters") : QStringLiteral("Feet");
        const QString basemapUnits =
            model.size() > 1 && model.at(1).toBool() ? QStringLiteral("Meters") : QStringLiteral("Feet");
        xmlNodePtr root = xmlDocGetRootElement(doc);
        // Under another kind's root neither child is looked for: both count as unspecified, which
        // gives two warnings and no mismatch.
        const bool kindRoot = root && nameOf(root) == kind.root;

        xmlNodePtr compute = kindRoot ? firstChildElement(root, "ComputationalUnits") : nullptr;
        if (!compute) {
            log.logAdd(ExchangeLog::Warnings, QStringLiteral("Computational units are not specified in ") + fileName +
                                                  QStringLiteral("! Please make sure the units in your model match the "
                                                                 "units in this file."));
        } else if (textOf(compute) != computeUnits) {
            log.logAdd(ExchangeLog::Errors,
                       QStringLiteral("Units do not match! The units used for computation in your model is set as ") +
                           computeUnits + QStringLiteral(" but the units specified in the file ") + fileName +
                           QStringLiteral(" are in ") + textOf(compute) + QLatin1Char('.'));
            result = false;
        }
        xmlNodePtr basemap = kindRoot ? firstChildElement(root, "BasemapUnits") : nullptr;
        if (!basemap) {
            log.logAdd(ExchangeLog::Warnings, QStringLiteral("Basemap units are not specified in ") + fileName +
                                                  QStringLiteral("! Please make sure the units in your model match the "
                                                                 "units in this file."));
        } else if (textOf(basemap) != basemapUnits) {
            log.logAdd(ExchangeLog::Errors,
                       QStringLiteral("Units do not match! The distance units for basemaps in your model is set as ") +
                           basemapUnits + QStringLiteral(" but the units specified in the file ") + fileName +
                           QStringLiteral(" are in ") + textOf(basemap) + QLatin1Char('.'));
            result = false;
        }
    } catch (...) {
        // A failure is shown and the result stays as it stood, false only if a mismatch had
        // already been found.
        ShowUnhandledError(prompter, QStringLiteral("CheckUnits"), FailureForm::Long, currentFailureDescription());
    }
    return result;
}

int indexOfField(const XmlFieldLists &fields, const QString &name)
{
    // Starts at 1 to pass over the placeholder key in entry 0. The lists are parallel, so the
    // index found serves for the values too.
    for (int i = 1; i < fields.names.size(); ++i)
        if (fields.names.at(i) == name)
            return i;
    return -1;
}

QString labelOfRecord(const XmlFieldLists &fields)
{
    // The exact spelling can be asked for because importField stores the table's spelling and not
    // the file's.
    const int at = indexOfField(fields, QStringLiteral("Label"));
    if (at < 0)
        throw QuarnError(9, QStringLiteral("Subscript out of range: the element has no Label"));
    return fields.values.at(at);
}

void importField(const XmlKindInfo &kind, const TableDef &table, const QString &name, const QString &text,
                 XmlFieldLists &fields, ExchangeLog &log)
{
    const FieldDef *field = table.field(name);
    // Compares the table's spelling, so a child written "routepid" is caught as well once the
    // table has matched it. For the other kinds these two names get no special treatment.
    const bool routingKey = kind.kind == XmlKind::LinesinkStrings && field
        && (field->name == QLatin1String("RoutePID") || field->name == QLatin1String("RouteVID"));
    if (!field || routingKey) {
        log.logAdd(ExchangeLog::Warnings, QStringLiteral("Ignored the field '") + name +
                                              QStringLiteral("' while importing ") + kind.kindWord +
                                              QStringLiteral(" because Quarn does not recognize this field."));
        return;
    }
    // Both lists grow together, which is what lets one index serve both. The text is stored as
    // read, without conversion.
    fields.names << field->name;
    fields.values << text;
}

namespace {

// One coordinate of vertex `number`; a missing child or a text that is no
// finite number fails, naming the vertex.
double vertexCoordinate(xmlNodePtr vertex, const char *name, qsizetype number)
{
    // The first child of that name counts.
    const xmlNodePtr node = firstChildElement(vertex, name);
    const QString coordinate = QString::fromLatin1(name);
    if (!node)
        throw QuarnError(13, QStringLiteral("Type mismatch: vertex %1 has no %2").arg(number).arg(coordinate));
    const QString text = textOf(node);
    const std::optional<double> value = parseNumber(text);
    // The finite test is separate because infinity and NaN are doubles too, yet cannot place a
    // vertex.
    if (!value || !std::isfinite(*value))
        throw QuarnError(13, QStringLiteral("Type mismatch: the %1 of vertex %2, '%3', is no number")
                                 .arg(coordinate)
                                 .arg(number)
                                 .arg(text.trimmed()));
    return *value;
}

} // namespace

QList<MapPoint> ReadVerticesFromXML(_xmlNode *record)
{
    // All Vertices groups run into one list, with no mark where one ends and the next begins.
    QList<MapPoint> points;
    for (xmlNodePtr group = record ? record->children : nullptr; group; group = group->next) {
        if (!isElement(group, "Vertices"))
            continue;
        for (xmlNodePtr vertex = group->children; vertex; vertex = vertex->next) {
            if (!isElement(vertex, "Vertex"))
                continue;
            // Counts from 1 across the groups: after a first group of three, the first Vertex of
            // the second is number 4. A bad vertex throws, so none is skipped and the number
            // matches the position in the record.
            const qsizetype number = points.size() + 1;
            const double x = vertexCoordinate(vertex, "X", number);
            const double y = vertexCoordinate(vertex, "Y", number);
            points << MapPoint{x, y};
        }
    }
    return points;
}

bool readRecordFromXML(const XmlKindInfo &kind, const TableDef &table, _xmlNode *record, XmlFieldLists &fields,
                       QList<MapPoint> &vertices, ExchangeLog &log, Prompter &prompter)
{
    try {
        // Starts each record afresh, so a caller may reuse its lists without carrying over fields
        // or vertices. The contents are meant for use only when true is returned.
        fields = XmlFieldLists{};
        vertices.clear();
        bool verticesRead = false;
        for (xmlNodePtr child = record->children; child; child = child->next) {
            if (child->type == XML_COMMENT_NODE || isBlankText(child))
                continue;
            // libxml2 names a text node "text", just like an element <text>. The "#" names keep
            // stray text apart from such an element in the warning that importField writes.
            QString name = nameOf(child);
            if (child->type == XML_TEXT_NODE)
                name = QStringLiteral("#text");
            else if (child->type == XML_CDATA_SECTION_NODE)
                name = QStringLiteral("#cdata-section");
            // Vertices elements are outlines, not fields, and would otherwise be reported as
            // unrecognised.
            if (!(child->type == XML_ELEMENT_NODE && name == QLatin1String("Vertices")))
                importField(kind, table, name, textOf(child), fields, log);
            // Runs once, at the first child that is neither comment nor blank, after that child
            // has been mapped. The messages below can therefore name the element when Label stands
            // first, which is where the writers put it.
            if (!verticesRead) {
                verticesRead = true;
                try {
                    // Reads every group of the record, not only the current child, so one call is
                    // enough.
                    vertices = ReadVerticesFromXML(record);
                } catch (const QuarnError &bad) {
                    // The vertices before a bad one are no outline of the
                    // element: it is not imported at all.
                    const int at = indexOfField(fields, QStringLiteral("Label"));
                    // A missing label becomes empty text here, because labelOfRecord would throw
                    // and hide the vertex error being reported.
                    const QString label = at < 0 ? QString() : fields.values.at(at);
                    // The prefix is dropped for the log line only. "Type mismatch: vertex 2 has no
                    // Y" becomes "Did not import Linesink string 'Creek' because vertex 2 has no
                    // Y.", while the box shows the full text.
                    const QString mismatch = QStringLiteral("Type mismatch: ");
                    const QString reason = bad.description().startsWith(mismatch)
                        ? bad.description().mid(mismatch.size())
                        : bad.description();
                    log.logAdd(ExchangeLog::Errors, QStringLiteral("Did not import ") + kind.insertionKind +
                                                        QStringLiteral(" '") + label + QStringLiteral("' because ") +
                                                        reason + QLatin1Char('.'));
                    showShortFailure(prompter, QStringLiteral("ReadVerticesFromXML"), bad.description());
                    vertices.clear();
                    return false;
                }
                if (vertices.isEmpty()) {
                    log.logAdd(ExchangeLog::Errors, kind.noVerticesStart + labelOfRecord(fields) + kind.noVerticesEnd);
                    return false;
                }
            }
        }
        // A field given twice would be checked by its first value and stored
        // by its last: the element is refused whole.
        for (int i = 1; i < fields.names.size(); ++i) {
            // Searches only behind entry i, so a field does not match itself. With the names PID,
            // Label, Width, Width the search from i = 2 finds index 3 and refuses the record.
            // Names are in the table's spelling, so "Width" and "width" in the file count as the
            // same field, and entry 0 is left out.
            if (fields.names.indexOf(fields.names.at(i), i + 1) < 0)
                continue;
            const int at = indexOfField(fields, QStringLiteral("Label"));
            const QString label = at < 0 ? QString() : fields.values.at(at);
            log.logAdd(ExchangeLog::Errors, QStringLiteral("Did not import ") + kind.insertionKind +
                                                QStringLiteral(" '") + label +
                                                QStringLiteral("' because it holds the field ") + fields.names.at(i) +
                                                QStringLiteral(" twice."));
            return false;
        }
        return true;
    } catch (...) {
        // Whatever was thrown ends this record only: it is shown under the kind's reader name and
        // reported as false, so the caller can go on to the next.
        showShortFailure(prompter, kind.elementReader, currentFailureDescription());
        return false;
    }
}

QList<_xmlNode *> exchangeRecords(_xmlDoc *doc, const XmlKindInfo &kind)
{
    // The pointers are borrowed from the document and must not be freed by the caller.
    QList<_xmlNode *> records;
    xmlNodePtr root = xmlDocGetRootElement(doc);
    if (!root || nameOf(root) != kind.root)
        return records;
    // Kept in a named variable because isElement receives a pointer into its buffer throughout the
    // loop.
    const QByteArray record = kind.record.toUtf8();
    for (xmlNodePtr child = root->children; child; child = child->next)
        if (isElement(child, record.constData()))
            records << child;
    return records;
}

} // namespace quarn
