/*
 * Holds the dialog's rules apart from its window: which captions offer a colour, and whether OK
 * may accept a label, judged against the stored flux-inspection lines.
 */
#include "elements/NamedFeatureDialog.h"

#include "base/FailureReport.h"
#include "base/Prompter.h"
#include "db/Database.h"

namespace quarn {

bool namedFeatureShowsColor(const QString &caption)
{
    // The match is exact, letter case included, so a reworded caption loses its colour choice.
    return caption == QLatin1String("Domain Properties") || caption == QLatin1String("Farfield Properties") ||
           caption == QLatin1String("Model Boundary Properties");
}

bool checkNamedFeature(Database &db, const QString &label, const QString &openingLabel, Prompter &prompter)
{
    // Stays false unless every check passes, so a trapped lookup failure also counts as refused.
    bool accepted = false;
    trapFailures(prompter, QStringLiteral("FluxInspectDialog.OK_Click"), FailureForm::Short, [&] {
        const QVariant stored =
            db.scalar(QStringLiteral("SELECT Label FROM FluxInspect WHERE Label = ? COLLATE NOCASE ORDER BY rowid"),
                      {label});
        // An unchanged label passes although its own row is found; the message quotes the stored
        // spelling, not the typed one.
        if (label != openingLabel && stored.isValid()) {
            prompter.message(QStringLiteral("Label ('") + stored.toString() +
                                 QStringLiteral("') already exists!\rPlease enter a new label."),
                             MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Duplicate Label"));
            return;
        }
        if (label.isEmpty()) {
            prompter.message(QStringLiteral("Label must be specified. "), MsgButtons::Ok, MsgIcon::Exclamation,
                             QStringLiteral("Data Missing"));
            return;
        }
        accepted = true;
    });
    return accepted;
}

} // namespace quarn
