#pragma once

// Importing one XML exchange file and deciding, element by element, what is
// imported: the file must be valid against its schema, of version 1 and in
// the model's units; an element must lie (by one vertex) in a hydrologic-unit
// domain and must not repeat the vertices of an element of its kind; a
// repeated label is only a warning.  The same domain test decides which
// elements the XML export writes.
//
// A file is imported in one transaction and each element in a nested one: an
// element whose values do not convert to its table's fields is refused and
// logged with its label, nothing of it stored; a failure of the file itself
// leaves the project as it was before the file, and the log says where.

#include "exchange/XmlExchangeKinds.h"
#include "elements/VertexRecords.h"
#include "exchange/XmlExchangeReader.h"

#include "db/TableDef.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <cstdint>
#include <map>

namespace quarn {

class Database;
class ExchangeLog;
class Prompter;

// The hydrologic-unit domains an element must touch: every Domains row that
// is no far-field boundary, no model boundary ("Model_...") and has a label.
// With no domain but far-field boundaries at all, everything passes.
class HydrologicUnitDomains
{
public:
    static HydrologicUnitDomains load(Database &db);
    // isElementInDomainBoundaries: one of the points in one of the domains.
    bool contains(const QList<MapPoint> &points, Prompter &prompter) const;

private:
    bool mNoDomains = true;
    QList<QList<MapPoint>> mRings;
};

// The elements of one kind with their vertices, kept while a file is read:
// the same-vertices test of each element then needs no query per vertex,
// and the elements the file adds take part as soon as they are added.
class KindVertexIndex
{
public:
    static KindVertexIndex load(Database &db, const QString &table);
    // elementWithVerticesExists over the elements held.
    bool sameVertices(const QList<MapPoint> &points) const;
    void add(std::int32_t pid, const QList<MapPoint> &points);

private:
    QHash<std::int32_t, QList<MapPoint>> mByPid;
    // X -> Y -> PID: a vertex is found by both coordinates, however many
    // elements share its X.
    std::map<double, std::multimap<double, std::int32_t>> mByX;
};

// The labels of the elements of one kind, kept while a file is read, letters
// A to Z folded as the project compares texts: the repeated-label warning
// then needs no scan of the table per element.
class KindLabelIndex
{
public:
    static KindLabelIndex load(Database &db, const QString &table);
    bool contains(const QString &label) const;
    void add(const QString &label);

private:
    QSet<QString> mLabels;
};

struct XmlImportContext
{
    Database &db;
    Prompter &prompter;
    ExchangeLog &log;
    QString schemaFolder; // the program folder, ending in "/"
    // Set by the file reader for the length of one file.
    KindVertexIndex *vertexIndex = nullptr;
    KindLabelIndex *labelIndex = nullptr;
    // The log lines that say an element was imported wait here until the
    // file's transaction commits: a file rolled back imported nothing.
    QList<QPair<int, QString>> *importedLines = nullptr;
    QHash<QString, TableDef> tables{};

    const TableDef &tableDef(const QString &table);
};

// ReadLinesinkStrings, ReadInhomogeneities, ReadBarriers: import the file
// folder + fileName; the number of elements added.
int readExchangeFile(XmlImportContext &ctx, XmlKind kind, const QString &folder, const QString &fileName);
// The same on the file's bytes (filePath names it in the log).
int readExchangeBytes(XmlImportContext &ctx, XmlKind kind, const QString &filePath, const QByteArray &bytes);

bool ShouldElementBeImported(XmlImportContext &ctx, const HydrologicUnitDomains &domains, const QString &table,
                             const XmlFieldLists &fields, const QList<MapPoint> &points);
// Every vertex coincides (within 1e-6 in X and in Y) with a vertex of one
// existing element of the kind.
bool elementWithVerticesExists(Database &db, const QString &table, const QList<MapPoint> &points);
bool elementConflictsWithVertices(Database &db, std::int32_t pid, const QList<MapPoint> &points);
bool elementWithLabelExists(Database &db, Prompter &prompter, const QString &table, const XmlFieldLists &fields);
// The stage table a line-sink string names (a lake or an outlet stream)
// becomes a run file: a name the string dialog would refuse is refused on
// import too.  The log line of the refusal, or an empty text.
QString stageTableRefusal(const QString &table, const XmlFieldLists &fields);
// Adds the element with a new key and its vertices (Seq 1, 101, 201, ...).
// False when it was refused (its error logged, nothing of it stored).
bool importElement(XmlImportContext &ctx, const QString &table, const XmlFieldLists &fields,
                   const QList<MapPoint> &points);

// The same decision on an element already read (its label and vertices):
// the writers read all rows and vertices at once.
bool exportDecision(Prompter &prompter, ExchangeLog &log, const HydrologicUnitDomains &domains,
                    const XmlKindInfo &kind, const QString &label, const QList<VertexRow> &vertices);

// Whether the writers write the element pid of table: it exists, has
// vertices and touches a hydrologic-unit domain (else its detail line).
bool ShouldElementBeExported(Database &db, Prompter &prompter, ExchangeLog &log,
                             const HydrologicUnitDomains &domains, const QString &table, std::int32_t pid);

} // namespace quarn
