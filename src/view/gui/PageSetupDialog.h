#pragma once

// "Page Setup": the print margins in inches and the frame switch.  It only
// moves values between its controls and PageSetupTexts.

#include "view/MapPrint.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace quarn {

class PageSetupDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PageSetupDialog(QWidget *parent = nullptr);

    void setTexts(const PageSetupTexts &texts);
    PageSetupTexts texts() const;
    // Shows the dialog modally; true after OK.
    bool run();

    QLineEdit *box(int i) const { return mBoxes[i]; }
    QCheckBox *drawBox() const { return mDrawBox; }

private:
    QLineEdit *mBoxes[4] = {};
    QCheckBox *mDrawBox = nullptr;
};

} // namespace quarn
