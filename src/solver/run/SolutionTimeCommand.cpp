/*
 * Asks for a solution time and hands back a usable number or nullopt; it stores nothing itself, so
 * each refusal leaves the caller's time as it was.
 */
#include "solver/run/SolutionTimeCommand.h"

#include "base/NumberFormat.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"

namespace quarn {

std::optional<double> askSolutionTime(bool validSolution, double current, Prompter &prompter)
{
    // Checked before the input box opens, so without a solution the user sees only the message.
    if (!validSolution) {
        prompter.message(QStringLiteral("You must have a valid solution before changing the time setting"),
                         MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Can't set time"));
        return std::nullopt;
    }
    const std::optional<QString> answer = prompter.inputBox(
        {QStringLiteral("Enter the time for the grid.\rNote: this will be ignored if no Theis wells are used"),
         QStringLiteral("Solution Time"), cstrNumber(current)});
    if (!answer || answer->isEmpty())
        return std::nullopt;
    double value = 0;
    try {
        value = valNumber(*answer);
    } catch (const QuarnError &) {
        // A number beyond the range of a double is refused like a negative one.
        return std::nullopt;
    }
    // Zero passes and is returned as a time; -1 gives nullopt without a message.
    if (value < 0)
        return std::nullopt;
    return value;
}

} // namespace quarn
