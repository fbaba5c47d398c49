#pragma once

// The main window's bound table sources: one live, updatable record set per
// project table that the program walks row by row (element geometry and
// properties, labels, test points, particles, line-sink results).  Element
// creation adds rows through them, selection and the property loader find rows
// in them, drawing walks them, and operations that change a table through a
// statement of their own refresh the matching source afterwards.
//
// Every source works on the open project's one connection, so its rows are
// the rows every operation sees and its edits join their transactions; each
// holds one record set over its record source, "select * from <table>;".
//
// Lifecycle: the main window opens the project, then calls
// LoadDataControls(sources, db, prompter) (again after the project settings
// dialog is closed with Ok); closing the project or the program calls
// sources.closeAll() before the connection is released and the file
// compacted.

#include "db/Database.h"
#include "db/Recordset.h"

#include <QString>

#include <array>
#include <cstddef>

namespace quarn {

class Prompter;

class BoundSource
{
public:
    BoundSource(const QString &name, const QString &table);

    QString name() const { return mName; }
    QString table() const { return mTable; }
    // The connection the source is bound to; null while never bound.
    // The query behind the record set; empty while never bound.
    QString recordSource() const { return mRecordSource; }
    void setDatabase(Database *db) { mDatabase = db; }
    void setRecordSource(const QString &sql) { mRecordSource = sql; }

    // True while the record set is open.
    bool isBound() const;

    // Re-runs the record source so that rows changed by other statements
    // show; the position returns to the first row (EOF on an empty table).  On
    // a failure (no connection set, or a closed one: 91) the source is left
    // unbound rather than holding a record set of the previous project; the
    // failure propagates.
    void refresh();

    // Closes the record set and forgets the connection; names are kept.
    void close();

    // The live record set; 91 "Object variable or With block variable not set"
    // when the source is not bound.
    Recordset &recordset();
    // The connection the source is bound to; 91 when not bound.
    Database &database();
    // Rows of the table; 0 while unbound.
    int recordCount() const;

private:
    QString mName;
    QString mTable;
    QString mRecordSource;
    Database *mDatabase = nullptr;
    Recordset mRecordset;
};

// The fifteen sources in binding order.
class BoundSources
{
public:
    enum Id : std::size_t {
        Vertices,
        Polygons,
        Wells,
        LSResults,
        Lakes,
        LinesinkStrings,
        NoFlowStrings,
        Project,
        Inho,
        TestPoints,
        Particles,
        TextLabels,
        FluxInspectors,
        Capzones,
        Domains,
        Count
    };

    BoundSources();

    BoundSource &operator[](Id id) { return mSources[id]; }
    const BoundSource &operator[](Id id) const { return mSources[id]; }
    // The source of that name (exact spelling); nullptr when there is none.
    BoundSource *byName(const QString &name);

    auto begin() { return mSources.begin(); }
    auto end() { return mSources.end(); }
    auto begin() const { return mSources.begin(); }
    auto end() const { return mSources.end(); }

    // Closes every source's record set and connection (part of closing a
    // project and of shut-down).
    void closeAll();

private:
    std::array<BoundSource, Count> mSources;
};

// Binds every source, in order, to the open project's connection `db`: sets its
// database name and record source, then refreshes it.  A failure stops at the
// source concerned (the ones before stay bound to the new database, the ones
// after keep their former binding), shows the standard failure box for
// "LoadDataControls" and returns false; true when all are bound.
bool LoadDataControls(BoundSources &sources, Database &db, Prompter &prompter);

} // namespace quarn
