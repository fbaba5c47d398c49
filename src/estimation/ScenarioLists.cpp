/*
 * Copies the scenario values in play from the project's tables into three list tables, lets them
 * be edited there, and copies them back. init() rebuilds the lists; setCell() and replace() change
 * only the lists and mark them as changed; update() carries current and default values to Model,
 * LinesinkStrings and Inhomogeneities in one transaction. done() offers that update for unsaved
 * edits and then drops the lists. Because the lists live in the database, rows() and update() read
 * what the last edit stored, not a copy in memory.
 */
#include "estimation/ScenarioLists.h"

#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "base/ScenarioTag.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "estimation/EstimationTables.h"
#include "settings/ModelSettingsForm.h"

#include <QVariant>

namespace quarn {

namespace {

const ScenarioLists::List kLists[] = {ScenarioLists::Aquifer, ScenarioLists::Linesinks, ScenarioLists::Inhomogeneities};

QList<FieldDef> listFields()
{
    FieldDef scenario{QStringLiteral("Scenario"), FieldType::Text, 255, false, QVariant(), false};
    FieldDef current{QStringLiteral("Current"), FieldType::Double, 0, true, QVariant(0.0), false};
    FieldDef defaultValue{QStringLiteral("Default"), FieldType::Double, 0, true, QVariant(0.0), false};
    return {scenario, current, defaultValue};
}

// A tag that names a parameter of the aquifer or the inhomogeneities.
bool namesParameter(const QString &tag)
{
    return !tag.isEmpty() && tag != noScenarioTag();
}

// A stored default of 10 with a current value of 12.5 gives 10; a stored 0 gives 12.5. update()
// later writes the listed default back, so the substituted value then becomes the stored one.
double defaultOr(double defaultValue, double current)
{
    return defaultValue == 0 ? current : defaultValue;
}

// With present false the other fields keep these initial values and mean nothing, so callers test
// present first.
struct ModelScenarioRow
{
    bool present = false;
    bool hydCond = false;
    bool base = false;
    QString hydCondTag;
    QString baseTag;
    double aqHydCond = 0;
    double aqBase = 0;
    double defaultHydCond = 0;
    double defaultBase = 0;
};

ModelScenarioRow readModelRow(Database &db)
{
    // The row is returned when either flag is set, so callers must still test hydCond and base one
    // by one. The column numbers below follow the order of this SELECT.
    SqlQuery q(db, QStringLiteral("SELECT chkScenarioHydCond, chkScenarioBaseElev, ScenHydCond, ScenBaseElev, "
                                  "AQHydCond, AQBase, DefaultAQHydCond, DefaultAQBase FROM Model "
                                  "WHERE chkScenarioHydCond <> 0 OR chkScenarioBaseElev <> 0"));
    ModelScenarioRow row;
    if (!q.next())
        return row;
    row.present = true;
    row.hydCond = q.toBool(0);
    row.base = q.toBool(1);
    row.hydCondTag = q.toText(2);
    row.baseTag = q.toText(3);
    row.aqHydCond = q.toDouble(4);
    row.aqBase = q.toDouble(5);
    row.defaultHydCond = q.toDouble(6);
    row.defaultBase = q.toDouble(7);
    return row;
}

} // namespace

ScenarioLists::ScenarioLists(Database &db, Prompter &prompter, ModelSettingsForm *settings)
    : mDb(db), mPrompter(prompter), mSettings(settings)
{
}

// These names are put into SQL text with arg(), not bound as values, so they must remain fixed
// identifiers.
QString ScenarioLists::tableName(List list)
{
    switch (list) {
    case Aquifer: return QStringLiteral("Aquifer_Tab_Scenarios");
    case Linesinks: return QStringLiteral("Linesink_String_Scenarios");
    case Inhomogeneities: return QStringLiteral("Inhomogeneity_Scenarios");
    }
    return QString();
}

QString ScenarioLists::caption()
{
    return QStringLiteral("Implement Scenarios") + QString(112, QLatin1Char(' ')) + QStringLiteral("(F1 for Help)");
}

bool ScenarioLists::init()
{
    // The flags are cleared before the lists are built. fill() sets mButtonsEnabled in its last
    // step, so a failure on the way leaves the buttons off.
    mValuesChanged = false;
    mInvalidate = false;
    mButtonsEnabled = false;
    return trapFailures(mPrompter, QStringLiteral("Scenarios_init"), FailureForm::Long, [&] { fill(); });
}

void ScenarioLists::fill()
{
    for (const List list : kLists)
        dropListTable(mDb, tableName(list));
    for (const List list : kLists)
        createListTable(mDb, tableName(list), listFields());

    // A copy in memory of what was inserted, one list per table and indexed by the enum's values 0
    // to 2. It answers the duplicate test and the button test without reading the tables again.
    QList<Row> added[3];
    auto add = [&](List list, const QString &tag, double current, double defaultValue) {
        mDb.execute(QStringLiteral("INSERT INTO \"%1\" (Scenario, Current, \"Default\") VALUES (?, ?, ?)")
                        .arg(tableName(list)),
                    {listText(tag), current, defaultValue});
        // The copy keeps the tag as it was read while the table gets listText(tag), so listed()
        // compares raw tags with raw tags.
        added[list].append(Row{0, tag, current, defaultValue});
    };
    auto listed = [&](List list, const QString &tag) {
        for (const Row &r : added[list])
            if (r.scenario == tag)
                return true;
        return false;
    };

    // The aquifer: base elevation first, then conductivity; equal tags give two rows.
    const ModelScenarioRow model = readModelRow(mDb);
    if (model.present) {
        // update() finds the aquifer's rows by position, so this order and both conditions must
        // stay the same as there. listed() is not asked, since merging equal tags would shift the
        // conductivity's row.
        if (model.base && namesParameter(model.baseTag))
            add(Aquifer, model.baseTag, model.aqBase, defaultOr(model.defaultBase, model.aqBase));
        if (model.hydCond && namesParameter(model.hydCondTag))
            add(Aquifer, model.hydCondTag, model.aqHydCond, defaultOr(model.defaultHydCond, model.aqHydCond));
    }

    // The line sinks: every flagged string, whatever its tag, once per tag.
    {
        SqlQuery q(mDb, QStringLiteral("SELECT ScenResistance, Resistance, DefaultResistance FROM LinesinkStrings "
                                       "WHERE chkScenario <> 0 ORDER BY rowid"));
        // The first string of a tag supplies the values. Two flagged strings tagged "R1" with
        // resistances 5 and 8 give one row with 5, and an update then writes 5 to both.
        while (q.next()) {
            const QString tag = q.toText(0);
            if (!listed(Linesinks, tag))
                add(Linesinks, tag, q.toDouble(1), defaultOr(q.toDouble(2), q.toDouble(1)));
        }
    }

    // The inhomogeneities: conductivity tags, then recharge tags not yet listed.
    {
        struct Inho
        {
            bool k, r;
            QString kTag, rTag;
            double hydCond, defaultHydCond, recharge, defaultRecharge;
        };
        // The rows are held in memory because they are walked twice, so that the conductivity tags
        // all come before the recharge tags.
        QList<Inho> rows;
        SqlQuery q(mDb, QStringLiteral("SELECT chkScenarioHydCond, chkScenarioRecharge, ScenHydCond, ScenRecharge, "
                                       "HydCond, DefaultHydCond, Recharge, DefaultRecharge FROM Inhomogeneities "
                                       "WHERE chkScenarioHydCond <> 0 OR chkScenarioRecharge <> 0 ORDER BY rowid"));
        while (q.next())
            rows.append(Inho{q.toBool(0), q.toBool(1), q.toText(2), q.toText(3), q.toDouble(4), q.toDouble(5),
                             q.toDouble(6), q.toDouble(7)});
        for (const Inho &i : rows)
            if (!listed(Inhomogeneities, i.kTag) && i.k && namesParameter(i.kTag))
                add(Inhomogeneities, i.kTag, i.hydCond, defaultOr(i.defaultHydCond, i.hydCond));
        // A tag already listed for a conductivity gets no second row. If "T" is one
        // inhomogeneity's conductivity tag and another's recharge tag, the single row shows the
        // conductivity, and update() uses it for both.
        for (const Inho &i : rows)
            if (!listed(Inhomogeneities, i.rTag) && i.r && namesParameter(i.rTag))
                add(Inhomogeneities, i.rTag, i.recharge, defaultOr(i.defaultRecharge, i.recharge));
    }

    mButtonsEnabled = !added[Aquifer].isEmpty() || !added[Linesinks].isEmpty() || !added[Inhomogeneities].isEmpty();
}

QList<ScenarioLists::Row> ScenarioLists::rows(List list) const
{
    QList<Row> out;
    // Without the table, as after done(), the list simply counts as empty. The rowid order below
    // is the order of insertion, which update() needs for the aquifer.
    if (!mDb.hasTable(tableName(list)))
        return out;
    SqlQuery q(mDb, QStringLiteral("SELECT rowid, Scenario, Current, \"Default\" FROM \"%1\" ORDER BY rowid")
                        .arg(tableName(list)));
    while (q.next())
        out.append(Row{q.toInt(0), q.toText(1), q.toDouble(2), q.toDouble(3)});
    return out;
}

bool ScenarioLists::setCell(List list, qint64 rowid, Column column, const QVariant &value)
{
    // A column name cannot be bound as a parameter, so it is chosen from fixed texts. Default is
    // an SQL keyword and needs its quotes.
    const char *field = column == Scenario ? "Scenario" : column == Current ? "Current" : "\"Default\"";
    const QVariant stored = column == Scenario ? listText(value.toString()) : value;
    const bool ok = trapFailures(mPrompter, QStringLiteral("Scenarios_Grid"), FailureForm::Long, [&] {
        mDb.execute(QStringLiteral("UPDATE \"%1\" SET %2 = ? WHERE rowid = ?").arg(tableName(list), QLatin1String(field)),
                    {stored, rowid});
    });
    // A refused edit does not count as a change, so done() will not ask about it. An edited tag
    // matters for line sinks and inhomogeneities, where update() matches rows by tag.
    if (ok)
        mValuesChanged = true;
    return ok;
}

void ScenarioLists::replace(int item)
{
    // Set before the statements run: no transaction is opened here, so a failure at the second
    // list can leave the first one changed, and done() must still offer to save it.
    mValuesChanged = true;
    trapFailures(mPrompter, QStringLiteral("Scenarios_cmdDefault"), FailureForm::Long, [&] {
        for (const List list : kLists) {
            mDb.execute(item == 0 ? QStringLiteral("UPDATE \"%1\" SET Current = \"Default\"").arg(tableName(list))
                                  : QStringLiteral("UPDATE \"%1\" SET \"Default\" = Current").arg(tableName(list)));
        }
    });
}

// The project's rows are all written or none are. Only after the commit do the live settings boxes
// and the flags follow, so a failure leaves the edits marked as unsaved.
bool ScenarioLists::update()
{
    QString baseText;
    QString hydCondText;
    const bool written = trapFailures(mPrompter, QStringLiteral("Scenarios_cmdUpdate"), FailureForm::Long, [&] {
        Transaction tx(mDb);
        // Read again instead of remembered from fill(), so the flags and tags of this moment
        // decide.
        const ModelScenarioRow model = readModelRow(mDb);
        const QList<Row> aquifer = rows(Aquifer);
        if (model.present && !aquifer.isEmpty()) {
            // Matched by position: the base first when it was listed, then the conductivity.
            int next = 0;
            // With both values in play the base takes row 0 and the conductivity row 1; with the
            // conductivity alone, next is still 0 and it takes row 0.
            if (model.base && namesParameter(model.baseTag)) {
                const Row &r = aquifer.at(next++);
                mDb.execute(QStringLiteral("UPDATE Model SET AQBase = ?, DefaultAQBase = ?"), {r.current, r.defaultValue});
                baseText = ModelSettingsForm::fieldText(r.current);
            }
            // The size test covers a list with fewer rows than the flags now ask for, in which
            // case the conductivity is left as it is.
            if (model.hydCond && namesParameter(model.hydCondTag) && next < aquifer.size()) {
                const Row &r = aquifer.at(next);
                mDb.execute(QStringLiteral("UPDATE Model SET AQHydCond = ?, DefaultAQHydCond = ?"),
                            {r.current, r.defaultValue});
                hydCondText = ModelSettingsForm::fieldText(r.current);
            }
        }
        // IFNULL lets a null tag compare as empty text, and COLLATE BINARY keeps the match exact
        // whatever collation the column has.
        for (const Row &r : rows(Linesinks))
            mDb.execute(QStringLiteral("UPDATE LinesinkStrings SET Resistance = ?, DefaultResistance = ? "
                                       "WHERE chkScenario <> 0 AND IFNULL(ScenResistance, '') = ? COLLATE BINARY"),
                        {r.current, r.defaultValue, r.scenario});
        for (const Row &r : rows(Inhomogeneities)) {
            // An inhomogeneity takes the row for its conductivity when that
            // is in play under the tag, otherwise for its recharge.
            mDb.execute(QStringLiteral("UPDATE Inhomogeneities SET HydCond = ?, DefaultHydCond = ? "
                                       "WHERE chkScenarioHydCond <> 0 AND IFNULL(ScenHydCond, '') = ? COLLATE BINARY"),
                        {r.current, r.defaultValue, r.scenario});
            // The last condition keeps one row from filling both values. If an inhomogeneity has
            // "T" in play for both and the row holds 30, its conductivity becomes 30 and its
            // recharge stays; without the condition the recharge would become 30 too.
            mDb.execute(QStringLiteral("UPDATE Inhomogeneities SET Recharge = ?, DefaultRecharge = ? "
                                       "WHERE chkScenarioRecharge <> 0 AND IFNULL(ScenRecharge, '') = ? COLLATE BINARY "
                                       "AND NOT (chkScenarioHydCond <> 0 AND IFNULL(ScenHydCond, '') = ? COLLATE BINARY)"),
                        {r.current, r.defaultValue, r.scenario, r.scenario});
        }
        tx.commit();
    });
    if (!written)
        return false;
    if (mSettings && mSettings->isLoaded()) {
        // A null text means that no row was written for this value, so the box is left alone.
        if (!baseText.isNull())
            mSettings->setText(SettingsBox::Base, baseText);
        if (!hydCondText.isNull())
            mSettings->setText(SettingsBox::HydCond, hydCondText);
    }
    // Stays set until the next init(), even if further edits follow.
    mInvalidate = true;
    mValuesChanged = false;
    return true;
}

bool ScenarioLists::done()
{
    // The question is asked only when there are unsaved edits. With any answer but Yes they are
    // lost, since the lists that hold them are dropped next.
    if (mValuesChanged
        && mPrompter.message(QStringLiteral("You have made changes would you like to update the database?"),
                             MsgButtons::YesNo, MsgIcon::None, QStringLiteral("Save Changes"))
               == MsgAnswer::Yes)
        update();
    return trapFailures(mPrompter, QStringLiteral("Scenarios_cmdDone"), FailureForm::Long, [&] {
        for (const List list : kLists)
            if (mDb.hasTable(tableName(list)))
                mDb.deleteTable(tableName(list));
    });
}

} // namespace quarn
