/*
 * Runs a stored query per source on a borrowed connection and hands out the resulting record set,
 * with error 91 wherever an unbound one would be used. LoadDataControls drives the binding: it
 * sets connection and query first, then calls refresh(), which needs both. After closeAll()
 * recordCount() gives 0 and the accessors throw until the sources are bound again.
 */
#include "db/BoundSources.h"

#include "base/FailureReport.h"
#include "base/QuarnError.h"

#include <utility>

namespace quarn {

namespace {

QuarnError notBound()
{
    return QuarnError(91, QStringLiteral("Object variable or With block variable not set"));
}

} // namespace

BoundSource::BoundSource(const QString &name, const QString &table)
    : mName(name)
    , mTable(table)
{
}

bool BoundSource::isBound() const
{
    return mRecordset.isOpen();
}

void BoundSource::refresh()
{
    // Drop the former set first: whatever happens below, no record set of the
    // previous binding survives under the new names.
    mRecordset.close();
    // The pointer is borrowed, so close() has to clear it before the Database object goes away;
    // isOpen() cannot detect a destroyed object.
    if (!mDatabase || !mDatabase->isOpen())
        throw notBound();
    mRecordset = mDatabase->openRecordset(mRecordSource);
    if (mRecordset.recordCount() > 0)
        mRecordset.moveFirst();
}

void BoundSource::close()
{
    mRecordset.close();
    mDatabase = nullptr;
}

Recordset &BoundSource::recordset()
{
    if (!isBound())
        throw notBound();
    return mRecordset;
}

Database &BoundSource::database()
{
    if (!isBound())
        throw notBound();
    // A non-null connection is certain here, because the record set can only have been opened by
    // refresh() through mDatabase.
    return *mDatabase;
}

int BoundSource::recordCount() const
{
    return isBound() ? mRecordset.recordCount() : 0;
}

namespace {

BoundSource source(const char *name, const char *table)
{
    return BoundSource(QString::fromLatin1(name), QString::fromLatin1(table));
}

} // namespace

// The entries must follow the Id enum position by position, since operator[] indexes the array
// directly: Inho is 8 and picks the ninth entry, whose table is "Inhomogeneities" while byName()
// finds it as "Inho".
BoundSources::BoundSources()
    : mSources{source("Vertices", "Vertices"),
               source("Polygons", "Polygons"),
               source("Wells", "Wells"),
               source("LSResults", "LSResults"),
               source("Lakes", "Lakes"),
               source("LinesinkStrings", "LinesinkStrings"),
               source("NoFlowStrings", "NoFlowStrings"),
               source("Project", "Project"),
               source("Inho", "Inhomogeneities"),
               source("TestPoints", "TestPoints"),
               source("Particles", "Particles"),
               source("TextLabels", "TextLabels"),
               source("FluxInspectors", "FluxInspect"),
               source("Capzones", "Capzones"),
               source("Domains", "Domains")}
{
}

BoundSource *BoundSources::byName(const QString &name)
{
    for (BoundSource &s : mSources) {
        if (s.name() == name)
            return &s;
    }
    return nullptr;
}

void BoundSources::closeAll()
{
    for (BoundSource &s : mSources)
        s.close();
}

bool LoadDataControls(BoundSources &sources, Database &db, Prompter &prompter)
{
    return trapFailures(prompter, QStringLiteral("LoadDataControls"), FailureForm::Long, [&] {
        for (BoundSource &s : sources) {
            s.setDatabase(&db);
            s.setRecordSource(QStringLiteral("select * from %1;").arg(s.table()));
            s.refresh();
        }
    });
}

} // namespace quarn
