/*
 * Drops a solved model in two stages. InvalidateSolution first asks if told to, deletes the run
 * files, clears the contour, grid and path flags and switches the menus; a failure in this stage
 * is shown and ends with false, validSolution still set. Once validSolution is cleared, the
 * redraw, the note, the result tables and the search window each get their own try block, so one
 * failing step does not stop the next and the call returns true.
 */
#include "solver/run/InvalidateSolution.h"

#include "base/FailureReport.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "base/Prompter.h"
#include "solver/run/RunFiles.h"
#include "solver/run/SolutionMenus.h"
#include "solver/run/SolverRunHost.h"
#include "solver/run/SolverSession.h"

namespace quarn {

QString modelChangedTitle() { return QStringLiteral("Model Changed!"); }

QString modelChangedText()
{
    return QStringLiteral("This change may make the current solution inconsistent with your\r"
                          "current element layout.  Do you want to remove the current solution\r"
                          "results from view and invalidate the solution?  ");
}

namespace {

// Any failure here, a project that cannot be opened included, counts as having no test points, so
// switching the menus off cannot fail on this query.
bool projectHasTestPoints(Database *db)
{
    try {
        return openProject(db).scalar(QStringLiteral("SELECT COUNT(*) FROM TestPoints")).toLongLong() > 0;
    } catch (...) {
        return false;
    }
}

} // namespace

void solutionMenusOff(const SolverSession &session, SolutionMenus &menus, SolverRunHost &host)
{
    namespace K = SolutionMenuKeys;
    menus.setEnabled(K::contours(), false);
    menus.setEnabled(K::pathlines(), false);
    // Test points belong to the project and not to the solution, so this entry stays on while the
    // TestPoints table has at least one row.
    menus.setEnabled(K::testPoints(), projectHasTestPoints(session.write.database));
    menus.setEnabled(K::resultsOverlay(), host.projectOpen());
    menus.setEnabled(K::wellheadAreas(), false);
    menus.setEnabled(K::streamLinkages(), false);
    menus.setEnabled(K::modelRunFiles(), false);
    menus.setEnabled(K::resultsTable(), false);
    menus.setEnabled(K::calibrationStats(), false);
    menus.setEnabled(K::integrityCheck(), false);
    // Disabling and unticking are separate switches; the tick is cleared too so that it is not
    // carried into the next solution.
    menus.setChecked(K::integrityCheck(), false);
    menus.setEnabled(K::continueSolve(), false);
}

bool InvalidateSolution(bool Message, bool redrawfigure, SolverSession &session, SolutionMenus &menus,
                        SolverRunHost &host, Prompter &prompter)
{
    // Tested before the question, so edits made while there is no solution never raise it.
    if (!session.flags.validSolution)
        return false;
    try {
        if (Message
            && prompter.message(modelChangedText(), MsgButtons::YesNo, MsgIcon::Information, modelChangedTitle())
                   != MsgAnswer::Yes)
            return false;

        // The run files of the solution in the project's run-file folder; a
        // missing one is normal and one that cannot go is left.
        const QString &base = session.write.solutionName;
        // The name is checked before any extension is appended to it; a name that fails only skips
        // the deletions, and the rest of the drop still goes on.
        if (isValidRunBaseName(base)) {
            for (const char *extension : {".SOL", ".DAT", ".XTR", ".PTH", ".CTR", ".GRD"})
                removeRunFile(session.runFolder, base + QLatin1String(extension));
        }

        session.flags.validContour = false;
        session.flags.validGrid = false;
        session.flags.validPath = false;
        solutionMenusOff(session, menus, host);
        session.write.solutionTime = 0;
    } catch (...) {
        ShowUnhandledError(prompter, QStringLiteral("InvalidateSolution"), FailureForm::Long,
                           failureFrom(std::current_exception()));
        // validSolution has not been touched yet, so a later call does not stop at the first test
        // and goes through the whole drop again.
        return false;
    }

    // From here the solution is gone whatever fails: nothing below may leave it
    // half valid, so failures only skip their own step.
    session.flags.validSolution = false;
    session.flags.alternative = false;
    try {
        if (redrawfigure)
            host.redraw(true);
    } catch (...) {
    }
    try {
        host.setNote(QString());
    } catch (...) {
    }
    try {
        // All six tables or none, so no window ever shows some of the old rows.
        Database &db = openProject(session.write.database);
        Transaction tx(db);
        for (const char *table : {"NFResults", "TPResults", "FIResults", "INResults", "WLResults", "LSResults"})
            db.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        tx.commit();
    } catch (...) {
    }
    try {
        host.resetSearchWindow();
    } catch (...) {
    }
    return true;
}

} // namespace quarn
