/*
 * Carries out two menu commands that talk to the user through the Prompter and report what
 * happened as a return value. The time command only validates an answer and changes nothing
 * itself. The uniform flow command either hands over to map placement or clears the stored
 * settings in the database, then has the hooks bring the solver and the map up to date.
 */
#include "app/main_window/ModelMenuCommands.h"

#include "base/NumberFormat.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "elements/VertexRecords.h"

#include <QVariant>

namespace quarn {

namespace {

// Lets a caller leave hooks unset: invoking an empty std::function would throw
// std::bad_function_call.
void call(const std::function<void()> &hook)
{
    if (hook)
        hook();
}

} // namespace

std::optional<double> askSolutionTime(bool validSolution, double current, Prompter &prompter)
{
    if (!validSolution) {
        prompter.message(QStringLiteral("You must have a valid solution before changing the time setting"),
                         MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Can't set time"));
        return std::nullopt;
    }
    const std::optional<QString> answer = prompter.inputBox(
        {QStringLiteral("Enter the time for the grid.\rNote: this will be ignored if no Theis wells are used"),
         QStringLiteral("Solution Time"), cstrNumber(current)});
    // Cancel arrives as nullopt and must be caught before the answer is dereferenced below.
    if (!answer || answer->isEmpty())
        return std::nullopt;
    double value = 0;
    try {
        value = valNumber(*answer);
    } catch (const QuarnError &) {
        // A number beyond the range of a double is refused like a negative one.
        return std::nullopt;
    }
    // Zero passes: an answer of 0 is returned as a time, while -0.5 leaves the setting alone.
    if (value < 0)
        return std::nullopt;
    return value;
}

UniformFlowOutcome uniformFlowCommand(Database &db, Prompter &prompter, const UniformFlowHooks &hooks)
{
    const MsgAnswer answer = prompter.message(
        QStringLiteral("Uniform flow is not an analytic element, but an approximation\r"
                       "of local ambient flow used for conceptual modeling purposes.\r"
                       "While it technically can be combined with analytic elements it\r"
                       "should not generally  be part of a groundwater flow model.\r"
                       "\r"
                       "Please refer to the the QUARN manual for details about the proper\r"
                       "use of uniform flow.\r"
                       "\r"
                       "Press NO to remove any current uniform flow settings.\r"
                       "\r"
                       "Do you wish to use uniform flow? "),
        MsgButtons::YesNoCancel, MsgIcon::Exclamation, QStringLiteral("Warning - Uniform Flow"));
    if (answer == MsgAnswer::Yes) {
        // Returns before the invalidate and redraw hooks at the end, so choosing Yes touches
        // neither the database nor the solution here.
        call(hooks.startPlacing);
        return UniformFlowOutcome::Placing;
    }
    // Yes has already returned, so whatever is not No counts as a cancel and runs no hook.
    if (answer != MsgAnswer::No) {
        prompter.message(QStringLiteral("Uniform Flow settings have not been changed."), MsgButtons::Ok,
                         MsgIcon::Information, QStringLiteral("No Change"));
        return UniformFlowOutcome::Cancelled;
    }
    UniformFlowOutcome outcome = UniformFlowOutcome::NotInUse;
    if (db.scalar(QStringLiteral("select UNIFLOWCompute from Model")).toInt() != 0) {
        if (prompter.message(QStringLiteral("Remove the current uniform flow field?"), MsgButtons::YesNo,
                             MsgIcon::Question, QStringLiteral("Remove function"))
            == MsgAnswer::Yes) {
            // The settings and the reference vertex have to go together, or a vertex would remain
            // for a flow marked unused. An exception from either statement skips the commit and
            // the hooks.
            Transaction tx(db);
            db.execute(QStringLiteral("update Model set UNIFLOWRefX = 0, UNIFLOWRefY = 0, UNIFLOWRefHead = 0, "
                                      "UNIFLOWGradient = 0, UNIFLOWOrientation = 0, UNIFLOWCompute = 0"));
            db.execute(QStringLiteral("delete from Vertices where PID = ?"), {kUniformFlowPID});
            tx.commit();
            // Called after the commit, so the re-read finds the cleared row.
            call(hooks.modelRowChanged);
            outcome = UniformFlowOutcome::Removed;
        } else {
            prompter.message(QStringLiteral("Uniform flow is still in use"), MsgButtons::Ok, MsgIcon::Information,
                             QStringLiteral("Operation canceled"));
            outcome = UniformFlowOutcome::Kept;
        }
    }
    // Every path through No ends here, so these two hooks run for Removed, Kept and NotInUse
    // alike.
    call(hooks.invalidateSolution);
    call(hooks.redraw);
    return outcome;
}

} // namespace quarn
