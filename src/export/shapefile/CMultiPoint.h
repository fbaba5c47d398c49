#pragma once

// An ordered list of points as one shape.  Its extent grows with every point
// added and never shrinks.

#include "export/shapefile/CRect.h"

#include <vector>

namespace quarn {

class CMultiPoint : public IShape
{
public:
    CMultiPoint();

    QString className() const override { return QStringLiteral("CMultiPoint"); }

    qint32 Count() const { return qint32(mPoints.size()); }
    const std::shared_ptr<CPoint> &Item(qint32 index) const;
    const std::vector<std::shared_ptr<CPoint>> &points() const { return mPoints; }
    // Appends point, widening the extent; a null pointer fails with
    // 0x8004020F and changes nothing.
    void Add(const std::shared_ptr<CPoint> &point);
    // Removes the point at index; the extent stays as it was.
    void Remove(qint32 index);

    double Top() const override { return mExtent->Top(); }
    double Bottom() const override { return mExtent->Bottom(); }
    double Left() const override { return mExtent->Left(); }
    double Right() const override { return mExtent->Right(); }
    bool IsNull() const override { return mNull; }
    void MakeNull(bool value) override { mNull = value; }
    double Distance(const IShape *shape, Prompter &prompter) const override;

private:
    // The reader sets the box and the null flag as the file holds them.
    friend class CShapeFile;
    void SetNull(bool value) { mNull = value; }
    void SetLeft(double value) { mExtent->setLeft(value); }
    void SetRight(double value) { mExtent->setRight(value); }
    void SetTop(double value) { mExtent->setTop(value); }
    void SetBottom(double value) { mExtent->setBottom(value); }

    std::unique_ptr<CRect> mExtent;
    std::vector<std::shared_ptr<CPoint>> mPoints;
    bool mNull = false;
};

} // namespace quarn
