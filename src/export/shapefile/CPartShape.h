#pragma once

// What a polyline and a polygon share: an ordered list of parts (paths or
// rings) with an extent taken from each part's extent as the part is added.
// A part filled after it was added is not seen by the extent; removing a
// part never shrinks it.

#include "export/shapefile/CPart.h"

#include <vector>

namespace quarn {

class CPartShape : public IShape
{
public:
    qint32 Count() const { return qint32(mParts.size()); }
    const std::shared_ptr<CPart> &Item(qint32 index) const;
    const std::vector<std::shared_ptr<CPart>> &parts() const { return mParts; }
    // Appends part, widening the extent; a null pointer fails with
    // 0x8004020F and changes nothing.
    void Add(const std::shared_ptr<CPart> &part);
    // Removes the part at index; the extent stays as it was.
    void Remove(qint32 index);

    double Top() const override { return mExtent->Top(); }
    double Bottom() const override { return mExtent->Bottom(); }
    double Left() const override { return mExtent->Left(); }
    double Right() const override { return mExtent->Right(); }
    bool IsNull() const override { return mNull; }
    void MakeNull(bool value) override { mNull = value; }
    double Distance(const IShape *shape, Prompter &prompter) const override;

protected:
    // The sources of the two failures, and the description of Add's.
    CPartShape(QString addSource, QString addDescription, QString removeSource);

private:
    friend class CShapeFile;
    void SetNull(bool value) { mNull = value; }
    void SetLeft(double value) { mExtent->setLeft(value); }
    void SetRight(double value) { mExtent->setRight(value); }
    void SetTop(double value) { mExtent->setTop(value); }
    void SetBottom(double value) { mExtent->setBottom(value); }

    std::unique_ptr<CRect> mExtent;
    std::vector<std::shared_ptr<CPart>> mParts;
    bool mNull = false;
    QString mAddSource, mAddDescription, mRemoveSource;
};

} // namespace quarn
