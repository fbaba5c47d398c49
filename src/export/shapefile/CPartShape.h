#pragma once

// What a polyline and a polygon share: an ordered list of parts (paths or
// rings) with an extent taken from each part's extent as the part is added.
// A part filled after it was added is not seen by the extent; removing a
// part never shrinks it.

#include "export/shapefile/CListShape.h"
#include "export/shapefile/CPart.h"

namespace quarn {

class CPartShape : public CListShape<CPart>
{
public:
    const std::vector<std::shared_ptr<CPart>> &parts() const { return members(); }
    // Appends part, widening the extent; a null pointer fails with
    // 0x8004020F and changes nothing.
    void Add(const std::shared_ptr<CPart> &part);

protected:
    // The sources of the two failures, and the description of Add's.
    CPartShape(QString addSource, QString addDescription, QString removeSource);

private:
    QString mAddSource, mAddDescription;
};

} // namespace quarn
