#pragma once

// What a multipoint, a polyline and a polygon share: an ordered list of
// members (points, or parts) and an extent that grows with the box of each
// member as it is added and never shrinks (removing a member leaves it as it
// was; a member changed after it was added is not seen by it).  Indexes count
// from 1.  These shapes do not measure distances.

#include "export/shapefile/CRect.h"
#include "export/shapefile/ShapeError.h"

#include <memory>
#include <vector>

namespace quarn {

template <class Member>
class CListShape : public IShape
{
public:
    qint32 Count() const { return qint32(mMembers.size()); }
    // Fails with an invalid index named "<class name>::Item" outside 1..Count.
    const std::shared_ptr<Member> &Item(qint32 index) const
    {
        if (index < 1 || index > Count())
            throwInvalidIndex(className() + QStringLiteral("::Item"));
        return mMembers[std::size_t(index - 1)];
    }
    // Removes the member at index; the extent stays as it was.
    void Remove(qint32 index)
    {
        if (index < 1 || index > Count())
            throwInvalidIndex(mRemoveSource);
        mMembers.erase(mMembers.begin() + (index - 1));
    }

    double Top() const override { return mExtent->Top(); }
    double Bottom() const override { return mExtent->Bottom(); }
    double Left() const override { return mExtent->Left(); }
    double Right() const override { return mExtent->Right(); }
    bool IsNull() const override { return mNull; }
    void MakeNull(bool value) override { mNull = value; }
    // Not measured: "NOT IMPLEMENTED", 0.
    double Distance(const IShape *, Prompter &prompter) const override
    {
        showDistanceNotImplemented(prompter);
        return 0;
    }

protected:
    // removeSource names Remove's failure.
    explicit CListShape(QString removeSource)
        : mExtent(std::make_unique<CRect>()), mRemoveSource(std::move(removeSource))
    {
        mExtent->MakeEmpty();
    }

    const std::vector<std::shared_ptr<Member>> &members() const { return mMembers; }

    // Appends member, whose box is left, top, right, bottom: the first one
    // sets the extent, each later one widens it.
    void append(const std::shared_ptr<Member> &member, double left, double top, double right, double bottom)
    {
        if (mMembers.empty()) {
            mExtent->MakeXY(left, top, right, bottom);
        } else {
            if (left < Left())
                SetLeft(left);
            if (right > Right())
                SetRight(right);
            if (bottom < Bottom())
                SetBottom(bottom);
            if (top > Top())
                SetTop(top);
        }
        mMembers.push_back(member);
    }

private:
    // The reader sets the box and the null flag as the file holds them.
    friend class CShapeFile;
    void SetNull(bool value) { mNull = value; }
    void SetLeft(double value) { mExtent->setLeft(value); }
    void SetRight(double value) { mExtent->setRight(value); }
    void SetTop(double value) { mExtent->setTop(value); }
    void SetBottom(double value) { mExtent->setBottom(value); }

    std::unique_ptr<CRect> mExtent;
    std::vector<std::shared_ptr<Member>> mMembers;
    bool mNull = false;
    QString mRemoveSource;
};

} // namespace quarn
