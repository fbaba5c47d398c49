/*
 * Supplies the text-label dialog's caption and the wording of the question asked when its text is
 * empty.
 */
#include "dialogs/TextLabelDialogValues.h"

namespace quarn {

QString textLabelDialogCaption()
{
    return QStringLiteral("Text Label Properties") + QString(21, QLatin1Char(' ')) + QStringLiteral("(F1 for Help)");
}

QString noTextQuestionText() { return QStringLiteral("No text has been entered.  Cancel text entry?"); }

QString noTextQuestionTitle() { return QStringLiteral("Error in Input"); }

} // namespace quarn
