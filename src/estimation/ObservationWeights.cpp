/*
 * Loads one weight column of TestPoints into three working tables, takes edits there, and writes
 * them back on OK. The type must be set before init(), because the column is worked out afresh
 * from it at loading and again at OK; a change between the two would store weights in the other
 * column. Edits reach only the working tables until ok() copies them, and both ok() and cancel()
 * end in close(), which drops the tables. Database work that changes data runs inside
 * trapFailures, whose result tells the caller whether it succeeded.
 */
#include "estimation/ObservationWeights.h"

#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "estimation/EstimationTables.h"

namespace quarn {

namespace {

// Loading, copying back and dropping all walk this array, so a further list needs an entry here as
// well as a case in each switch below.
const ObservationWeights::List kLists[] = {ObservationWeights::Piezometers, ObservationWeights::Gages,
                                           ObservationWeights::LakeStages};

// These texts are compared with TestPoints.Type under COLLATE BINARY, so case counts: a point
// typed "gage" appears in no list. They are singular, unlike the tab captions, and are not
// interchangeable with them.
QString typeText(ObservationWeights::List list)
{
    switch (list) {
    case ObservationWeights::Piezometers: return QStringLiteral("Piezometer");
    case ObservationWeights::Gages: return QStringLiteral("Gage");
    case ObservationWeights::LakeStages: return QStringLiteral("Lake Stage");
    }
    return QString();
}

} // namespace

ObservationWeights::ObservationWeights(Database &db, Prompter &prompter) : mDb(db), mPrompter(prompter) {}

QString ObservationWeights::tableName(List list)
{
    switch (list) {
    case Piezometers: return QStringLiteral("Piezometer_Weights");
    case Gages: return QStringLiteral("Gage_Weights");
    case LakeStages: return QStringLiteral("Lake_Stage_Weights");
    }
    return QString();
}

QString ObservationWeights::tabCaption(List list)
{
    switch (list) {
    case Piezometers: return QStringLiteral("Piezometers");
    case Gages: return QStringLiteral("Gages");
    case LakeStages: return QStringLiteral("Lake Stages");
    }
    return QString();
}

QString ObservationWeights::caption() const
{
    const QString help = QStringLiteral("(F1 for Help)");
    if (mType == QLatin1String("PEST"))
        return QStringLiteral("PEST Weight for Test Points") + QString(33, QLatin1Char(' ')) + help;
    if (mType == QLatin1String("UCODE"))
        return QStringLiteral("UCODE Weight for Test Points") + QString(29, QLatin1Char(' ')) + help;
    return QStringLiteral(".... Weight for Test Points") + QString(18, QLatin1Char(' ')) + help;
}

// An empty result marks an unknown type; fill() and ok() both test for it before building SQL with
// the name.
QString ObservationWeights::weightColumn() const
{
    if (mType == QLatin1String("PEST"))
        return QStringLiteral("PESTWeight");
    if (mType == QLatin1String("UCODE"))
        return QStringLiteral("UCODEWeight");
    return QString();
}

bool ObservationWeights::init()
{
    const bool ok = trapFailures(mPrompter, QStringLiteral("OPTWeight_init"), FailureForm::Long, [&] { fill(); });
    // Cleared even when filling failed, so edits of an earlier session cannot trigger the question
    // in cancel().
    mChanged = false;
    return ok;
}

void ObservationWeights::fill()
{
    // Lists left from an earlier session go first, so that the new ones start without old rows.
    for (const List list : kLists)
        dropListTable(mDb, tableName(list));
    const QList<FieldDef> fields{FieldDef{QStringLiteral("Label"), FieldType::Text, 255, false, QVariant(), false},
                                 FieldDef{QStringLiteral("Weight"), FieldType::Double, 0, true, QVariant(0.0), false}};
    for (const List list : kLists)
        createListTable(mDb, tableName(list), fields);
    const QString column = weightColumn();
    for (const List list : kLists) {
        // A column name cannot be a bound parameter, so it is put into the text; it comes only
        // from the fixed names of weightColumn(). For an unknown type the literal 0 takes its
        // place, and the labels are listed with weight 0.
        SqlQuery q(mDb, QStringLiteral("SELECT Label, %1 FROM TestPoints WHERE Type = ? COLLATE BINARY ORDER BY rowid")
                            .arg(column.isEmpty() ? QStringLiteral("0") : column));
        q.bind(1, typeText(list));
        SqlQuery insert(mDb, QStringLiteral("INSERT INTO \"%1\" (Label, Weight) VALUES (?, ?)").arg(tableName(list)));
        while (q.next()) {
            insert.bind(1, listText(q.toText(0)));
            insert.bind(2, q.toDouble(1));
            insert.run();
        }
    }
}

QList<ObservationWeights::Row> ObservationWeights::rows(List list) const
{
    QList<Row> out;
    // Before init() and after close() the table does not exist; the list then counts as empty,
    // which also disables its grid.
    if (!mDb.hasTable(tableName(list)))
        return out;
    SqlQuery q(mDb, QStringLiteral("SELECT rowid, Label, Weight FROM \"%1\" ORDER BY rowid").arg(tableName(list)));
    while (q.next())
        out.append(Row{q.toInt(0), q.toText(1), q.toDouble(2)});
    return out;
}

bool ObservationWeights::listEnabled(List list) const
{
    return !rows(list).isEmpty();
}

bool ObservationWeights::setWeight(List list, qint64 rowid, double weight)
{
    // The rowid is that of the working table, as handed out by rows(), not the one in TestPoints.
    const bool ok = trapFailures(mPrompter, QStringLiteral("OPTWeight_Grid"), FailureForm::Long, [&] {
        mDb.execute(QStringLiteral("UPDATE \"%1\" SET Weight = ? WHERE rowid = ?").arg(tableName(list)), {weight, rowid});
    });
    if (ok)
        mChanged = true;
    return ok;
}

bool ObservationWeights::ok()
{
    const QString column = weightColumn();
    const bool copied = trapFailures(mPrompter, QStringLiteral("OPTWeight_OKCancel"), FailureForm::Long, [&] {
        // With no column to write, this counts as a successful copy, so ok() still goes on to drop
        // the lists.
        if (column.isEmpty())
            return;
        // One transaction spans all three lists, with the commit after the last, so a failure in
        // Lake Stages does not leave new Piezometers weights stored alone.
        Transaction tx(mDb);
        for (const List list : kLists) {
            // Row by row in order: every test point of the kind and label
            // takes the row's weight, so of two rows of one label the later wins.
            for (const Row &r : rows(list))
                mDb.execute(QStringLiteral("UPDATE TestPoints SET %1 = ? WHERE Type = ? COLLATE BINARY "
                                           "AND IFNULL(Label, '') = ? COLLATE BINARY")
                                .arg(column),
                            {r.weight, typeText(list), r.label});
        }
        tx.commit();
    });
    // The lists are dropped only after a successful copy; otherwise the edits stay in them and OK
    // can be tried again.
    return copied && close();
}

bool ObservationWeights::cancel()
{
    // Without edits the question is skipped. Any answer other than Yes keeps the lists and their
    // edits.
    if (mChanged
        && mPrompter.message(QStringLiteral("Any changes made to the weights will be lost.\rAre you sure you wish to cancel?"),
                             MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Cancel?"))
               != MsgAnswer::Yes)
        return false;
    return close();
}

bool ObservationWeights::close()
{
    return trapFailures(mPrompter, QStringLiteral("OPTWeight_OKCancel"), FailureForm::Long, [&] {
        for (const List list : kLists)
            if (mDb.hasTable(tableName(list)))
                mDb.deleteTable(tableName(list));
    });
}

} // namespace quarn
