/*
 * Keeps the edges of a rectangle in two corner points created by the constructor, whose
 * coordinates MakeXY overwrites on behalf of the other Make methods.
 */
#include "export/shapefile/CRect.h"

#include "base/Prompter.h"
#include "export/shapefile/ShapeError.h"

#include <new>

namespace quarn {

CRect::CRect()
{
    try {
        mFirst = std::make_shared<CPoint>();
        mSecond = std::make_shared<CPoint>();
    } catch (const std::bad_alloc &) {
        // Turns the allocation failure into the exception type the other shape failures use.
        throw ShapeError(7, QStringLiteral("CRect::Class_Initialize"), QStringLiteral("Out of memory"));
    }
}

void CRect::MakeEmpty() { MakeXY(0, 0, 0, 0); }

void CRect::Make(const CPoint &first, const CPoint &second) { MakeXY(first.X(), first.Y(), second.X(), second.Y()); }

// Copies the numbers only, so the rectangle does not follow a point given to Make when that point
// moves later.
void CRect::MakeXY(double left, double top, double right, double bottom)
{
    mFirst->setX(left);
    mFirst->setY(top);
    mSecond->setX(right);
    mSecond->setY(bottom);
}

double CRect::Distance(const IShape *, Prompter &prompter) const
{
    showDistanceNotImplemented(prompter);
    return 0;
}

void showDistanceNotImplemented(Prompter &prompter)
{
    prompter.message(QStringLiteral("NOT IMPLEMENTED"), MsgButtons::Ok);
}

} // namespace quarn
