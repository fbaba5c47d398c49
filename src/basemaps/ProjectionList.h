#pragma once

// The projection list: the fixed, ordered list of map projections from which
// the reprojection dialog and the map-copying dialog take the old and the new
// projection of a set of base maps.
//
// Every entry stands for a MapProjectionCode: 0 unknown, 1 to 36 the UTM
// zones, 101 to 5400 the US State Plane zones, listed by state in alphabetical
// order with the four territories last (not in code order).  Its caption is
// exactly 40 characters: the code right-aligned in five, " - ", and the
// description blank-filled to 32 ("  101 - ALABAMA         EAST            ").
// The dialogs show the captions in a fixed-pitch font so that the columns line
// up, and hand the code of the chosen entry on; it is also what the projection
// field of a BBM header holds.  The State Plane datum ("NAD27" or "NAD83")
// travels with every pair of codes.

#include <QList>
#include <QString>

namespace quarn {

struct ProjectionEntry
{
    int code = 0;
    QString caption; // 40 characters
};

// The 171 entries in list order.
const QList<ProjectionEntry> &projectionList();
// The position of code in the list; -1 when no entry carries it.
int projectionIndexOf(int code);
// The code of a caption: its first five characters read as a number, leading
// blanks ignored ("  101 - ALABAMA ..." gives 101).
int projectionCodeOfCaption(const QString &caption);

// The datum texts.
inline QString datumNad27() { return QStringLiteral("NAD27"); }
inline QString datumNad83() { return QStringLiteral("NAD83"); }
// Datum (write): "NAD27" exactly selects NAD27, any other text NAD83.
inline QString datumOf(const QString &text) { return text == datumNad27() ? datumNad27() : datumNad83(); }

// The two projection lists and the datum of a dialog that shows them, as
// values: both lists select code 0 and the datum is NAD27 when created.
class ProjectionChoice
{
public:
    int sourceProjection() const { return projectionList().at(mSource).code; }
    int targetProjection() const { return projectionList().at(mTarget).code; }
    int sourceIndex() const { return mSource; }
    int targetIndex() const { return mTarget; }
    // Selects the entry of code; a code that no entry carries throws
    // QuarnError (5 "Invalid procedure call or argument") and leaves the
    // selection as it was.
    void setSourceProjection(int code) { mSource = indexOrThrow(code); }
    void setTargetProjection(int code) { mTarget = indexOrThrow(code); }
    void setSourceIndex(int index);
    void setTargetIndex(int index);
    QString datum() const { return mDatum; }
    void setDatum(const QString &text) { mDatum = datumOf(text); }

private:
    static int indexOrThrow(int code);
    int mSource = 0;
    int mTarget = 0;
    QString mDatum = datumNad27();
};

} // namespace quarn
