#pragma once

// The recommended-iterations check before a fresh solve: models that need
// several inner iterations to converge (conjunctive solutions, inhomogeneities
// with their own base, line sinks with a resistance) are compared with a
// recommended minimum, and the user may raise the count.  The decision and
// the texts live here; the dialog is an IterationsPromptView (the GUI's
// "Recommended # Iterations" dialog, or a scripted one in tests).

#include <QString>

#include <optional>

namespace quarn {

struct IterationsRule
{
    int number = 0; // the recommended minimum
    QString text; // the recommendation, with a gap for the number
};

inline QString iterationsPromptCaption()
{
    return QStringLiteral("Recommended # Iterations              (F1 for Help)");
}

// The first rule that holds for the current count, if any.
std::optional<IterationsRule> recommendedIterations(
    int currentIterations, bool conjunctive, bool inhomogeneityWithOwnBase, bool linesinkWithResistance);

struct IterationsPromptRequest
{
    QString currentText; // the count as the model settings hold it
    IterationsRule rule;
};

struct IterationsPromptAnswer
{
    bool continued = false; // Continue (true) or Cancel (false)
    QString text; // the text of the count box when the dialog closed
    // A click during this showing left "Don't show this message again"
    // ticked (a later click that clears it does not take that back).
    bool dontShowAgain = false;
};

class IterationsPromptView
{
public:
    virtual ~IterationsPromptView() = default;
    virtual IterationsPromptAnswer ask(const IterationsPromptRequest &request) = 0;
};

// The count that a Continue with `text` sets: the leading number, rounded
// halves to even, never below 1.
int iterationsFromAnswer(const QString &text);

} // namespace quarn
