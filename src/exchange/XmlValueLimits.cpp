/*
 * Streams an XML document through libxml2's SAX callbacks and stops at the first text with more
 * characters than its place allows. The element callbacks keep the path of open elements in a Scan
 * and derive from it the limit for the text that follows; the text callback counts against that
 * limit. The entity loader is global to libxml2, so it is replaced just for the parse and then put
 * back.
 */
#include "exchange/XmlValueLimits.h"

#include "db/TableDef.h"
#include "exchange/XmlExchangeKinds.h"

#include <QIODevice>
#include <QLocale>
#include <QStringList>

#include <libxml/parser.h>

namespace quarn {

namespace {

// Also the limit for the value of a Memo field.
constexpr int kBetweenElements = 65535;

xmlParserInputPtr refuseExternal(const char *, const char *, xmlParserCtxtPtr)
{
    return nullptr;
}

struct Scan
{
    const XmlKindInfo &kind;
    const TableDef &table;
    xmlParserCtxtPtr parser = nullptr;
    QStringList open{};     // the names of the elements open, the root first
    int limit = kBetweenElements;
    int line = 0;
    // Text may arrive in several pieces, so the count carries on from call to call and restarts at
    // each tag.
    qint64 run = 0;         // characters of the current text run
    std::optional<XmlValueTooLong> found{};
};

QString nameOf(const xmlChar *name)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(name));
}

int currentLine(const Scan &scan)
{
    return scan.parser && scan.parser->input ? scan.parser->input->line : 0;
}

// The characters a value of the element last opened may hold.
int limitOf(const Scan &scan)
{
    // With fewer than three elements open the text lies outside any field: root and record are
    // depths 1 and 2, a field is depth 3.
    if (scan.open.size() < 3)
        return kBetweenElements;
    if (scan.open.size() == 3 && scan.open.at(0) == scan.kind.root && scan.open.at(1) == scan.kind.record) {
        if (const FieldDef *field = scan.table.field(scan.open.at(2))) {
            if (field->type == FieldType::Text)
                return field->effectiveSize();
            if (field->type == FieldType::Memo)
                return kBetweenElements;
        }
    }
    // Reached by fields of other types, unknown children, anything nested deeper than a field, and
    // depth 3 under another root or record.
    return kDefaultTextSize;
}

void startElement(void *context, const xmlChar *localName, const xmlChar *, const xmlChar *, int, const xmlChar **,
                  int, int, const xmlChar **)
{
    auto *scan = static_cast<Scan *>(context);
    scan->open << nameOf(localName);
    scan->limit = limitOf(*scan);
    scan->line = currentLine(*scan);
    scan->run = 0;
}

void endElement(void *context, const xmlChar *, const xmlChar *, const xmlChar *)
{
    auto *scan = static_cast<Scan *>(context);
    if (!scan->open.isEmpty())
        scan->open.removeLast();
    // Text after an end tag belongs to the parent: closing a field goes from depth 3 to 2, back to
    // the limit between elements.
    scan->limit = limitOf(*scan);
    scan->line = currentLine(*scan);
    scan->run = 0;
}

void text(void *context, const xmlChar *chars, int length)
{
    auto *scan = static_cast<Scan *>(context);
    // The first finding stands, whatever text still arrives after it.
    if (scan->found)
        return;
    // Characters, not bytes: the bytes that continue a UTF-8 sequence do
    // not count.
    for (int i = 0; i < length; ++i)
        if ((chars[i] & 0xC0) != 0x80)
            ++scan->run;
    // A value of exactly the limit passes; with a limit of 50 the 51st character is the one
    // reported.
    if (scan->run <= scan->limit)
        return;
    scan->found = XmlValueTooLong{scan->line, scan->open.isEmpty() ? QString() : scan->open.last(), scan->limit};
    xmlStopParser(scan->parser);
}

void documentType(void *context, const xmlChar *, const xmlChar *, const xmlChar *)
{
    xmlStopParser(static_cast<Scan *>(context)->parser);
}

int readInput(void *context, char *buffer, int length)
{
    const qint64 n = static_cast<QIODevice *>(context)->read(buffer, length);
    return n < 0 ? -1 : int(n);
}

// The device stays open, since it belongs to the caller.
int closeInput(void *)
{
    return 0;
}

void ignoreMessage(void *, const char *, ...) {}

} // namespace

QString XmlValueTooLong::description(const QString &path) const
{
    return QStringLiteral("Line ") + QString::number(line) + QStringLiteral(" of ") + path +
           QStringLiteral(": the value of ") + field + QStringLiteral(" is longer than ") +
           QLocale(QLocale::English, QLocale::UnitedStates).toString(limit) + QStringLiteral(" characters.");
}

std::optional<XmlValueTooLong> findOverlongXmlValue(QIODevice &input, const XmlKindInfo &kind, const TableDef &table)
{
    Scan scan{kind, table};
    xmlSAXHandler sax{};
    // Without this mark libxml2 does not call the namespace-aware element callbacks set below.
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = startElement;
    sax.endElementNs = endElement;
    // Plain text, white space and CDATA share one counter, so 30 characters of text followed by 30
    // of CDATA count as 60.
    sax.characters = text;
    sax.ignorableWhitespace = text;
    sax.cdataBlock = text;
    sax.internalSubset = documentType;
    sax.warning = ignoreMessage;
    sax.error = ignoreMessage;
    sax.fatalError = ignoreMessage;

    const xmlExternalEntityLoader old = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(refuseExternal);
    xmlParserCtxtPtr parser =
        xmlCreateIOParserCtxt(&sax, &scan, readInput, closeInput, &input, XML_CHAR_ENCODING_NONE);
    if (parser) {
        scan.parser = parser;
        xmlCtxtUseOptions(parser, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        xmlParseDocument(parser);
        xmlFreeParserCtxt(parser);
    }
    xmlSetExternalEntityLoader(old);
    return scan.found;
}

} // namespace quarn
