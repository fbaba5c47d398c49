#pragma once

// The shapes that a shapefile holds, in memory.
//
// The export layers build every shape from these classes and hand it to
// CShapeFile, which writes it; CShapeFile builds the same objects when it
// reads a record back.  IShape is what every shape answers: its extent, its
// null flag and its distance to another shape.  The family:
//
//   CPoint       one point (x, y)
//   CRect        a rectangle: first corner (Left, Top), second (Right, Bottom)
//   CPart        an ordered list of points: one path of a polyline or one ring
//                of a polygon (not a shape itself)
//   CMultiPoint  an ordered list of points
//   CPolyLine    an ordered list of parts (paths)
//   CPolygon     an ordered list of parts (rings)
//
// Children are shared, never copied: Add stores the very object it is given,
// which may sit in several containers and which the caller may keep using.
// A container's extent grows as children are added and is never recomputed
// afterwards, so a part is filled before it is added to its shape.  Positions
// in the containers count from 1.  Coordinates are world coordinates with y
// growing upwards (Top is the largest y).

#include <QString>

#include <memory>

namespace quarn {

class Prompter;

class IShape
{
public:
    virtual ~IShape() = default;

    // The class as the shapefile writer and the type checks know it:
    // "CPoint", "CRect", "CMultiPoint", "CPolyLine" or "CPolygon".
    virtual QString className() const = 0;

    virtual double Top() const = 0;
    virtual double Bottom() const = 0;
    virtual double Left() const = 0;
    virtual double Right() const = 0;
    virtual bool IsNull() const = 0;
    virtual void MakeNull(bool value) = 0;
    // The distance from this shape to another.  Only a point measures; the
    // other shapes say "NOT IMPLEMENTED" through the prompter and give 0.
    virtual double Distance(const IShape *shape, Prompter &prompter) const = 0;
};

} // namespace quarn
