#pragma once

// Reading the XML exchange files below the level of a whole import: parsing
// a file safely, validating it against the kind's schema, the unit check, and
// turning one record element into a list of table fields with their texts
// plus the list of its vertices.
//
// Parsing is done with libxml2 without network access, without loading or
// expanding entities and without any document type: a file that declares a
// document type (which is how a file could make a parser read another local
// file or expand entities without end) is refused as not valid before
// anything of it is read.  Only the schema of the program folder is used; a
// file cannot point the validator at another.

#include "view/MapPoint.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

struct _xmlDoc;
struct _xmlNode;

namespace quarn {

class Database;
class ExchangeLog;
class Prompter;
struct TableDef;
struct XmlKindInfo;

struct XmlDocFree
{
    void operator()(_xmlDoc *doc) const;
};
using XmlDocument = std::unique_ptr<_xmlDoc, XmlDocFree>;

// Parses an exchange file's bytes.  Null when they are not a well-formed
// document, or when the document declares a document type (*doctype is then
// set).
XmlDocument parseExchangeBytes(const QByteArray &bytes, bool *doctype = nullptr);

// validXMLFile on bytes already read: the parsed document when it is
// well-formed and valid against the schema at schemaPath, else null after
// the log line ("Could not open file <filePath>!" or "The file <filePath> is
// not valid according to the schema (<schemaPath>) because: <reason>").  A
// schema that cannot be loaded shows the box "Unhandled error in
// validXMLFile" with "Load XSD failed: <reason>".
XmlDocument validExchangeDocument(const QByteArray &bytes, const QString &filePath, const QString &schemaPath,
                                  ExchangeLog &log, Prompter &prompter);
// The same reading the file itself (an unreadable file is not valid).
bool validXMLFile(const QString &filePath, const QString &schemaPath, ExchangeLog &log, Prompter &prompter);

// The root's "version" attribute as a 16-bit whole number (halves to even);
// QuarnError when it is absent, empty, no number or out of range.
qint16 exchangeFileVersion(_xmlDoc *doc);

// CheckUnits: the file's ComputationalUnits and BasemapUnits against the
// model's; false only on a mismatch.  A missing child is a warning.
bool CheckUnits(_xmlDoc *doc, const QString &fileName, const XmlKindInfo &kind, Database &db, ExchangeLog &log,
                Prompter &prompter);

// One record read from a file: parallel lists of field names (as the table
// spells them) and texts; entry 0 is "PID" with "0", the place of the new key.
struct XmlFieldLists
{
    QStringList names{QStringLiteral("PID")};
    QStringList values{QStringLiteral("0")};
};

// indexOfField: the first index from 1 whose name is exactly `name`; -1.
int indexOfField(const XmlFieldLists &fields, const QString &name);
// labelOfRecord: the value of "Label"; QuarnError 9 when there is none.
QString labelOfRecord(const XmlFieldLists &fields);

// The field mapper: a child named like a field of the table (any letter
// case) is appended under the table's spelling; any other child (the routing
// keys of line-sink strings included, which name strings of another
// project) gives the warning "Ignored the field '<name>' while importing
// <kind word> because Quarn does not recognize this field.".
void importField(const XmlKindInfo &kind, const TableDef &table, const QString &name, const QString &text,
                 XmlFieldLists &fields, ExchangeLog &log);

// ReadVerticesFromXML: every Vertex of every Vertices child, in document
// order.  A Vertex without an X or a Y, or with one that is no finite
// number, fails (QuarnError 13 naming the vertex): the vertices before it
// are no outline of the element.  The element reader then refuses the
// record, with an error line and the short failure box.
QList<MapPoint> ReadVerticesFromXML(_xmlNode *record);

// The element reader of the kind: fills the lists; false when the record is
// refused (no vertices, or a field given twice: its error is logged) or
// reading it failed (its box shown).
bool readRecordFromXML(const XmlKindInfo &kind, const TableDef &table, _xmlNode *record, XmlFieldLists &fields,
                       QList<MapPoint> &vertices, ExchangeLog &log, Prompter &prompter);

// The records of the kind under the document's root, in document order
// (none when the root is not the kind's).
QList<_xmlNode *> exchangeRecords(_xmlDoc *doc, const XmlKindInfo &kind);

} // namespace quarn
