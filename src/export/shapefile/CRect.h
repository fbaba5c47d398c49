#pragma once

// A rectangle of two corner points: the first holds (Left, Top), the second
// (Right, Bottom).  Nothing orders the edges: what is set is stored.

#include "export/shapefile/CPoint.h"

namespace quarn {

class CRect : public IShape
{
public:
    CRect();

    QString className() const override { return QStringLiteral("CRect"); }

    double Top() const override { return mFirst->Y(); }
    double Bottom() const override { return mSecond->Y(); }
    double Left() const override { return mFirst->X(); }
    double Right() const override { return mSecond->X(); }
    void setTop(double value) { mFirst->setY(value); }
    void setBottom(double value) { mSecond->setY(value); }
    void setLeft(double value) { mFirst->setX(value); }
    void setRight(double value) { mSecond->setX(value); }

    // All four edges 0.
    void MakeEmpty();
    // Left = first.X, Top = first.Y, Right = second.X, Bottom = second.Y.
    void Make(const CPoint &first, const CPoint &second);
    void MakeXY(double left, double top, double right, double bottom);

    bool IsNull() const override { return mNull; }
    void MakeNull(bool value) override { mNull = value; }
    // Not measured: "NOT IMPLEMENTED", 0.
    double Distance(const IShape *shape, Prompter &prompter) const override;

private:
    friend class CShapeFile;
    void SetNull(bool value) { mNull = value; }

    std::shared_ptr<CPoint> mFirst;
    std::shared_ptr<CPoint> mSecond;
    bool mNull = false;
};

// The box that Distance of a rectangle, multipoint, polyline or polygon shows.
void showDistanceNotImplemented(Prompter &prompter);

} // namespace quarn
