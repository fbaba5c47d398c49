#pragma once

// The projection choice that the reprojection dialog and the map-copying
// dialog share: the State Plane datum as two option buttons ("NAD27" set at
// first) in a frame, and the old and the new projection lists, each holding
// the projection captions in a fixed-pitch font with code 0 selected.  The
// controls belong to the dialog's widgets; each dialog lays them out in its
// own way and reads and sets the codes and the datum through this class.

#include "basemaps/ProjectionList.h"

class QGroupBox;
class QListWidget;
class QRadioButton;
class QWidget;

namespace quarn {

class ProjectionControls
{
public:
    // The datum frame takes datumTitle; every control is a child of parent.
    ProjectionControls(const QString &datumTitle, QWidget *parent);

    QGroupBox *datumFrame() const { return mDatumFrame; }
    QListWidget *sourceList() const { return mSource; }
    QListWidget *targetList() const { return mTarget; }

    int SourceProjection() const;
    int TargetProjection() const;
    // A code that no entry carries throws QuarnError and changes nothing.
    void setSourceProjection(int code);
    void setTargetProjection(int code);
    QString Datum() const;
    void setDatum(const QString &datum);

    // The selections and the datum as values.
    ProjectionChoice choice() const;

private:
    QGroupBox *mDatumFrame = nullptr;
    QRadioButton *mNad27 = nullptr;
    QRadioButton *mNad83 = nullptr;
    QListWidget *mSource = nullptr;
    QListWidget *mTarget = nullptr;
};

} // namespace quarn
