/*
 * Carries out the Delete All commands: each asks first, deletes the rows of one kind, reports the
 * count and calls the hooks that bring the rest of the program up to date. Labels are deleted
 * alone, while particles, wells and test points go together with their rows in Vertices.
 * DeleteAll_Click() chooses by menu index among labels, particles and wells, and
 * DeleteAllTP_Click() does so for the kinds of test point. The database work runs inside
 * trapFailures(), and both return the number of element rows removed, which is 0 when the user
 * declines.
 */
#include "editing/DeleteAllCommands.h"

#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "db/Database.h"
#include "db/Transaction.h"

#include <QVariant>

namespace quarn {

namespace {

// A hook the caller left unset is skipped.
void call(const std::function<void()> &hook)
{
    if (hook)
        hook();
}

// Any answer other than Yes counts as a refusal.
bool confirmed(Prompter &prompter, const QString &question)
{
    return prompter.message(question, MsgButtons::YesNo, MsgIcon::Exclamation, QStringLiteral("Delete All"))
        == MsgAnswer::Yes;
}

// How a row whose vertex row is missing is treated.
enum class MissingVertex { KeepRow, DeleteRow };

// Deletes the rows of table that match where (a fixed condition, never user
// text) together with their vertex rows, in one transaction.  Returns how many
// element rows went.
int deleteWithVertices(Database &db, const QString &table, const QString &where, MissingVertex missing)
{
    // Includes the keyword, so it can be appended as it is: "HeadSpecified = 1" becomes " where
    // HeadSpecified = 1", and no condition adds nothing.
    const QString condition = where.isEmpty() ? QString() : QStringLiteral(" where ") + where;
    Transaction tx(db);
    int count = 0;
    // The order is needed because the subquery reads the element table. With the element rows gone
    // first it would find no VID, and their vertices would stay behind.
    if (missing == MissingVertex::DeleteRow) {
        // The vertex of every chosen row goes first; the element rows then all go.
        db.execute(QStringLiteral("delete from Vertices where VID in (select VID from %1%2)").arg(table, condition));
        count = db.execute(QStringLiteral("delete from %1%2").arg(table, condition));
    } else {
        // Only rows whose vertex exists are removed (with that vertex).
        const QString withVertex = (where.isEmpty() ? QStringLiteral(" where ") : condition + QStringLiteral(" and "))
            + QStringLiteral("VID in (select VID from Vertices)");
        // The temporary table outlives this call on the same connection, so it is emptied before
        // use as well as afterwards; VIDs left in it would widen the deletion.
        db.execute(QStringLiteral("create temp table if not exists DeleteAllVids (VID integer)"));
        db.execute(QStringLiteral("delete from temp.DeleteAllVids"));
        // The VIDs are noted before anything is deleted. Each of the two deletes removes what the
        // other would need to find its rows, so both work from this list.
        db.execute(QStringLiteral("insert into temp.DeleteAllVids select VID from %1%2").arg(table, withVertex));
        count = db.execute(QStringLiteral("delete from %1 where VID in (select VID from temp.DeleteAllVids)").arg(table));
        db.execute(QStringLiteral("delete from Vertices where VID in (select VID from temp.DeleteAllVids)"));
        db.execute(QStringLiteral("delete from temp.DeleteAllVids"));
    }
    tx.commit();
    return count;
}

// Type 1 is the hydrography label and 0 the permanent one. No vertex rows are touched.
int deleteLabels(Database &db, int labelType)
{
    Transaction tx(db);
    const int count = db.execute(QStringLiteral("delete from TextLabels where LabelType = ?"), {labelType});
    tx.commit();
    return count;
}

struct KindTexts
{
    // countText begins with a space because report() puts the number directly in front of it, as
    // in "3 Text Labels were removed."
    QString question, countText, countTitle, noneText, noneTitle;
};

// The nothing-found message when the selection was empty, else the count of
// the rows that went (rows kept for a missing vertex are not counted).
void report(Prompter &prompter, bool found, int count, const KindTexts &t)
{
    // found and count can differ: if two particles exist and neither has a vertex, the message is
    // "0 Particles were removed." and not the one for none found.
    if (!found)
        prompter.message(t.noneText, MsgButtons::Ok, MsgIcon::Information, t.noneTitle);
    else
        prompter.message(QString::number(count) + t.countText, MsgButtons::Ok, MsgIcon::Information, t.countTitle);
}

// Counts every matching row, including those whose vertex is missing.
int countRows(Database &db, const QString &table, const QString &where)
{
    return db.scalar(QStringLiteral("select count(*) from %1%2")
                         .arg(table, where.isEmpty() ? QString() : QStringLiteral(" where ") + where))
        .toInt();
}

} // namespace

int DeleteAll_Click(int index, Database &db, Prompter &prompter, const DeleteAllHooks &hooks)
{
    // Comes before the question, so the selection is gone even if the user then answers No.
    call(hooks.turnOffSelection);
    int removed = 0;
    // These commands have no failure step of their own: a failing database step
    // is reported like the test-point commands' and the program goes on.
    trapFailures(prompter, QStringLiteral("DeleteAll"), FailureForm::Long, [&] {
        // A return inside this switch leaves only the lambda; the function still goes on to return
        // removed.
        switch (index) {
        case 0:
        case 3: {
            const bool hydro = index == 0;
            const KindTexts t = hydro
                ? KindTexts{QStringLiteral("Delete all the Hydrography Labels from the database?"),
                            QStringLiteral(" Hydrogrpahy labels were deleted."), QStringLiteral("Labels Deleted"),
                            QStringLiteral("No Hydrography labels were found!"), QStringLiteral("No Labels")}
                : KindTexts{QStringLiteral("Delete all Text Labels from the database?"),
                            QStringLiteral(" Text Labels were removed."), QStringLiteral("Labels Removed"),
                            QStringLiteral("No Text Labels were found!"), QStringLiteral("No Labels")};
            if (!confirmed(prompter, t.question))
                return;
            removed = deleteLabels(db, hydro ? 1 : 0);
            report(prompter, removed > 0, removed, t);
            // Runs whether or not labels were found, as does the redraw; only a refusal skips
            // them.
            if (hydro)
                call(hooks.hydrographyLabelsOff);
            call(hooks.redraw);
            return;
        }
        case 2: {
            const KindTexts t{QStringLiteral("Delete all particles from the database?  NOTE: particles associated\r"
                                             "with wells will be retained."),
                              QStringLiteral(" Particles were removed."), QStringLiteral("Particles Removed"),
                              QStringLiteral("No Particles were found!"), QStringLiteral("No Particles")};
            if (!confirmed(prompter, t.question)) {
                call(hooks.redraw);
                return;
            }
            // Has to be counted before the deletion, since the number removed cannot tell an empty
            // table from one whose rows were all kept.
            const bool any = countRows(db, QStringLiteral("Particles"), QString()) > 0;
            removed = deleteWithVertices(db, QStringLiteral("Particles"), QString(), MissingVertex::KeepRow);
            report(prompter, any, removed, t);
            call(hooks.invalidatePaths);
            call(hooks.redraw);
            return;
        }
        case 4:
        case 5: {
            const bool head = index == 5;
            const KindTexts t = head
                ? KindTexts{QStringLiteral("Delete all Head Specified Wells from the database?"),
                            QStringLiteral(" Head Specified Wells deleted."), QStringLiteral("Wells Deleted"),
                            QStringLiteral("No Head Specified Wells were found!"), QStringLiteral("No Wells")}
                : KindTexts{QStringLiteral("Delete all Discharge Specified Wells from the database?"),
                            QStringLiteral(" Discharge Specified Wells were removed."), QStringLiteral("Wells Removed"),
                            QStringLiteral("No Discharge Specified Wells were found!"), QStringLiteral("No Wells")};
            if (!confirmed(prompter, t.question))
                return;
            // Here a well goes even when its vertex is missing, so the number removed also tells
            // whether any was found, and no separate count is needed.
            removed = deleteWithVertices(db, QStringLiteral("Wells"),
                                         head ? QStringLiteral("HeadSpecified = 1") : QStringLiteral("HeadSpecified = 0"),
                                         MissingVertex::DeleteRow);
            report(prompter, removed > 0, removed, t);
            // Wells are part of the flow model: the solution goes (with its
            // question), as after any other change of the model.
            if (removed > 0)
                call(hooks.invalidateSolution);
            call(hooks.redraw);
            return;
        }
        default: return; // 1 opens the Test Points submenu
        }
    });
    return removed;
}

// Works on the TestPoints table for all four commands, which differ only in the condition and the
// words. The selection is not turned off here.
int DeleteAllTP_Click(int index, Database &db, Prompter &prompter, const DeleteAllHooks &hooks)
{
    struct Kind
    {
        const char *word, *question, *where;
    };
    // The position in this table is the menu index. The condition goes into the SQL text
    // unchanged, so only fixed text belongs here.
    static const Kind kinds[] = {
        {"Test Points", "Delete all test points from the database?", ""},
        {"Piezometers", "Delete all Piezometers from the database?", "Type = 'Piezometer'"},
        {"Gages", "Delete all Gages from the database?", "Type = 'Gage'"},
        {"Lake Stages", "Delete all Lake Stages from the database?", "Type = 'Lake Stage'"},
    };
    // Checked before the table is read; an index outside 0 to 3 asks nothing and deletes nothing.
    if (index < 0 || index > 3)
        return 0;
    const Kind &kind = kinds[index];
    const QString word = QString::fromLatin1(kind.word);
    // For index 2 this gives " Gages were removed." and "No Gages were found!".
    const KindTexts t{QString::fromLatin1(kind.question), QLatin1Char(' ') + word + QStringLiteral(" were removed."),
                      QStringLiteral("Removed"), QStringLiteral("No ") + word + QStringLiteral(" were found!"),
                      QStringLiteral("None Found")};
    int removed = 0;
    const bool ok = trapFailures(prompter, QStringLiteral("DeleteAllTP"), FailureForm::Long, [&] {
        if (!confirmed(prompter, t.question))
            return;
        const QString where = QString::fromLatin1(kind.where);
        const bool found = countRows(db, QStringLiteral("TestPoints"), where) > 0;
        removed = deleteWithVertices(db, QStringLiteral("TestPoints"), where, MissingVertex::KeepRow);
        report(prompter, found, removed, t);
    });
    // The hooks run outside the trap, and only when it succeeded and rows went. A refusal leaves
    // removed at 0, so the solution is kept and the map is not redrawn.
    if (ok && removed > 0) {
        call(hooks.invalidateSolution);
        call(hooks.redraw);
    }
    return removed;
}

} // namespace quarn
