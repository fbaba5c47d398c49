#pragma once

// "Export to Shapefile": nine option buttons in the frame "What to Export "
// (contours, path lines with their tick marks, capture zones and the six
// element tables), each enabled when there is something to export, and OK
// and Cancel.  OK asks whether the tick marks go along with the path lines
// (ExportShapefileValues); the dialog only moves the choice.

#include "export/shapefile/ExportShapefileValues.h"

#include <QDialog>

class QPushButton;
class QRadioButton;

namespace quarn {

class Prompter;

class ExportShapefileDialog : public QDialog
{
    Q_OBJECT
public:
    // timeTics, elevationTics: whether the View menu shows each kind of tick mark.
    ExportShapefileDialog(const ExportShapefileOptions &options, bool timeTics, bool elevationTics, Prompter &prompter,
                          QWidget *parent = nullptr);

    // Shows the dialog until OK or Cancel; the values are then read.
    ExportShapefileValues run();
    const ExportShapefileValues &values() const { return mValues; }

    QRadioButton *option(int index) const { return mOptions[index]; }
    QPushButton *okButton() const { return mOk; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ok();
    void cancel();

    QRadioButton *mOptions[kShapeExportKindCount] = {};
    QPushButton *mOk = nullptr;
    bool mTimeTics = false;
    bool mElevationTics = false;
    Prompter &mPrompter;
    ExportShapefileValues mValues;
};

} // namespace quarn
