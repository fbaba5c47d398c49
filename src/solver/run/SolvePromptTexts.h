#pragma once

// The texts of the "Valid Solution Present" dialog that asks, before a new
// solve, whether to solve anew, only regrid, or cancel.

#include <QString>

namespace quarn {

// 14 blanks stand before the bracket.
inline QString solvePromptCaption()
{
    return QStringLiteral("Valid Solution Present... Resolve?              (F1 for Help)");
}
inline QString solvePromptHeading() { return QStringLiteral("A valid solution is present. "); }
inline QString solvePromptQuestion() { return QStringLiteral("Do you want to resolve?"); }
inline QString solvePromptYesText()
{
    return QStringLiteral("Generate a new solution and new contours, pathlines, and flux inspector results.");
}
inline QString solvePromptNoText()
{
    return QStringLiteral("Just recalculate contour grid, pathlines, test points, and/or flux inspector results as needed.");
}

} // namespace quarn
