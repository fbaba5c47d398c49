/*
 * Cleans the text fields that hold labels and scenario names, directly in the project database.
 * CropAndRemoveSpaces takes one target, such as those listed by integrityCleanTargets, strips
 * blanks in a first pass and shortens long values in a second; RemoveBadScenChar works from its
 * own fixed list and strips punctuation. Both read the rowids before they write, update inside
 * transactions and run under trapFailures, whose result they return.
 */
#include "db/maintenance/LabelCleaning.h"

#include "base/FailureReport.h"
#include "base/TextHelpers.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "base/Prompter.h"

#include <optional>

namespace quarn {

namespace {

QString s(const char *text) { return QString::fromLatin1(text); }

const QString kCleanTitle = QStringLiteral("DB Integrity Check");

// "[WHERE|AND] flag <> 0" for a flagged set.
QString flagCondition(const CleanTarget &t, const char *joiner)
{
    // Without a flag field the set is the whole table. With one, a row whose flag is Null drops
    // out too, since Null <> 0 is not true in SQL.
    if (t.flagField.isEmpty())
        return QString();
    return QStringLiteral(" %1 \"%2\" <> 0").arg(QLatin1String(joiner), t.flagField);
}

void information(Prompter &prompter, const QString &text)
{
    prompter.message(text, MsgButtons::Ok, MsgIcon::Information, kCleanTitle);
}

void cleanTarget(Database &db, const CleanTarget &t, Prompter &prompter)
{
    const QString select =
        QStringLiteral("SELECT rowid, \"%1\" FROM \"%2\"%3 ORDER BY rowid").arg(t.field, t.table, flagCondition(t, "WHERE"));
    const QString write = QStringLiteral("UPDATE \"%1\" SET \"%2\" = ? WHERE rowid = ?").arg(t.table, t.field);

    // The rowids are collected first and the query ends with the block, so it is no longer open on
    // the table when the updates start.
    QList<qint64> rows;
    {
        SqlQuery q(db, select);
        while (q.next())
            rows << q.toInt(0);
    }
    if (rows.isEmpty())
        return;

    // Reads the value afresh on each call, so the cropping pass sees the text as the blank pass
    // left it.
    auto valueOf = [&](qint64 rowid) {
        return db.scalar(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE rowid = ?").arg(t.field, t.table), {rowid});
    };

    // Each pass is written in one transaction (one write to the disk rather
    // than one per row) and committed before its box tells the user of it.
    bool removedBlank = false;
    std::optional<Transaction> tx(std::in_place, db);
    for (qint64 rowid : rows) {
        const QVariant v = valueOf(rowid);
        if (v.isNull() || !v.toString().contains(u' '))
            continue;
        QString text = v.toString();
        text.remove(u' ');
        // "MW 1 a" becomes "MW1a", but a value of three blanks would become empty and is stored as
        // "blank".
        if (text.isEmpty())
            text = s("blank");
        db.execute(write, {text, rowid});
        removedBlank = true;
    }
    tx->commit();
    if (removedBlank)
        information(prompter, t.messageSpace);

    // Counts within the same flagged set and inside the open transaction, so names cropped earlier
    // in this pass are seen as taken.
    const QString taken = QStringLiteral("SELECT count(*) FROM \"%1\" WHERE \"%2\" = ?%3")
                              .arg(t.table, t.field, flagCondition(t, "AND"));
    bool cropped = false;
    tx.emplace(db);
    for (qint64 rowid : rows) {
        const QVariant v = valueOf(rowid);
        if (v.isNull() || v.toString().size() <= t.length)
            continue;
        // With length 12, "RiverbedResistance" tries "RiverbedRe~1" first; a second value with the
        // same start finds that taken and gets "RiverbedRe~2". The row's own old value is longer
        // than the limit, so it cannot block a candidate that fits.
        for (int i = 1;; ++i) {
            const QString candidate = croppedCandidate(v.toString(), t.length, i);
            if (db.scalar(taken, {candidate}).toInt() == 0) {
                db.execute(write, {candidate, rowid});
                break;
            }
        }
        cropped = true;
    }
    tx->commit();
    if (cropped)
        information(prompter, t.messageCrop);
}

struct ScenarioName
{
    const char *table;
    const char *flag;
    const char *field;
    // Adds LIMIT 1 after the flag test, so it picks the first flagged row by rowid, not the first
    // row of the table.
    bool firstRowOnly;
};

// The same five fields as the scenario entries of integrityCleanTargets; a new scenario name field
// has to be entered in both lists to get both cleanings.
const ScenarioName kScenarioNames[] = {
    {"Model", "chkScenarioHydCond", "ScenHydCond", true},
    {"Model", "chkScenarioBaseElev", "ScenBaseElev", true},
    {"Inhomogeneities", "chkScenarioHydCond", "ScenHydCond", false},
    {"Inhomogeneities", "chkScenarioRecharge", "ScenRecharge", false},
    {"LinesinkStrings", "chkScenario", "ScenResistance", false},
};

} // namespace

QString croppedCandidate(const QString &value, int length, int i)
{
    // The digits of i take room from the kept text, so the result stays at `length`: for 12, i = 9
    // keeps 10 characters and i = 10 keeps 9. qMax stops a negative count, for which left() would
    // return the whole string.
    const QString number = QString::number(i);
    return value.left(qMax(0, length - 1 - int(number.size()))) + QLatin1Char('~') + number;
}

QList<CleanTarget> integrityCleanTargets()
{
    const QString scenSpace = s("Scenarios were found with names that were invalid.\rSpaces in Scenario names were removed.");
    const QString scenCrop =
        s("Scenarios were found with names that were invalid.\rScenario Names with more than 12 characters were cropped.");
    // The limits 20, 32 and 12 are also written out in the message texts, so a changed limit needs
    // its message changed too.
    return {
        {s("TestPoints"), QString(), s("Label"), 20,
         s("Test Points were found with labels that were invalid.\rSpaces in labels were removed."),
         s("Test Points were found with labels that were invalid.\rLabels with more than 20 characters were cropped.")},
        // Well labels hold 32 characters, and the well dialog accepts 32.
        {s("Wells"), QString(), s("Label"), 32,
         s("Wells were found with labels that were invalid.\rSpaces in labels were removed."),
         s("Wells were found with labels that were invalid.\rLabels with more than 32 characters were cropped.")},
        {s("Inhomogeneities"), s("chkScenarioHydCond"), s("ScenHydCond"), 12, scenSpace, scenCrop},
        {s("Inhomogeneities"), s("chkScenarioRecharge"), s("ScenRecharge"), 12, scenSpace, scenCrop},
        {s("LinesinkStrings"), s("chkScenario"), s("ScenResistance"), 12, scenSpace, scenCrop},
        {s("Model"), s("chkScenarioHydCond"), s("ScenHydCond"), 12, scenSpace, scenCrop},
        {s("Model"), s("chkScenarioBaseElev"), s("ScenBaseElev"), 12, scenSpace, scenCrop},
    };
}

bool CropAndRemoveSpaces(Database &db, const CleanTarget &target, Prompter &prompter)
{
    return trapFailures(prompter, s("CropAndRemoveSpaces"), FailureForm::Long,
                        [&] { cleanTarget(db, target, prompter); });
}

bool RemoveBadScenChar(Database &db, Prompter &prompter)
{
    bool emptied = false;
    const bool ok = trapFailures(prompter, s("RemoveBadScenChar"), FailureForm::Long, [&] {
        Transaction tx(db);
        for (const ScenarioName &n : kScenarioNames) {
            QString select = QStringLiteral("SELECT rowid, \"%1\" FROM \"%2\" WHERE \"%3\" <> 0 ORDER BY rowid")
                                 .arg(QLatin1String(n.field), QLatin1String(n.table), QLatin1String(n.flag));
            if (n.firstRowOnly)
                select += s(" LIMIT 1");
            QList<QPair<qint64, QVariant>> rows;
            {
                Recordset rs = db.openRecordset(select);
                for (; !rs.isEof(); rs.moveNext())
                    rows << qMakePair(rs.value(0).toLongLong(), rs.value(1));
            }
            for (const auto &row : rows) {
                if (row.second.isNull())
                    continue; // nothing to strip; the row is written back unchanged
                QString name = row.second.toString();
                for (const char *bad : {",", "-", "_"})
                    name = StripString(name, s(bad));
                // A name that was empty already takes this path as well. The flag is cleared
                // together with the name: a row still flagged would be selected on the next run
                // and its "__NONE__" stripped to "NONE".
                if (name.isEmpty()) {
                    db.execute(QStringLiteral("UPDATE \"%1\" SET \"%2\" = 0, \"%3\" = '__NONE__' WHERE rowid = ?")
                                   .arg(QLatin1String(n.table), QLatin1String(n.flag), QLatin1String(n.field)),
                               {row.first});
                    emptied = true;
                } else {
                    db.execute(QStringLiteral("UPDATE \"%1\" SET \"%2\" = ? WHERE rowid = ?")
                                   .arg(QLatin1String(n.table), QLatin1String(n.field)),
                               {name, row.first});
                }
            }
        }
        tx.commit();
    });
    if (emptied) {
        prompter.message(s("Scenarios were found with names made only of commas, dashes and underscores.\r"
                           "The 'Include in Scenarios' option has been unchecked for these elements."),
                         MsgButtons::Ok, MsgIcon::Information, kCleanTitle);
    }
    return ok;
}

} // namespace quarn
