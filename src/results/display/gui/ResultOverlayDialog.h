#pragma once

// The modal "Results Overlay Selections" dialog over ResultOverlaySettings:
// whether the overlay is shown, what it shows, and the value drawn 12 points
// wide, with the smallest and largest value of the chosen result as a guide.
// The caller keeps the settings for the whole program run and redraws the
// map after OK (result 1).

#include "results/display/ResultsOverlay.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace quarn {

class Database;
class Prompter;

class ResultOverlayDialog : public QDialog
{
    Q_OBJECT
public:
    // enableLayerItem: called when an option found values (the layer item
    // "Results Overlay..." is then enabled); setLayerChecked: OK's check mark.
    ResultOverlayDialog(ResultOverlaySettings &settings, Database &db, Prompter &prompter,
                        std::function<void()> enableLayerItem, std::function<void(bool)> setLayerChecked,
                        QWidget *parent = nullptr);

    // Shows the dialog modally; returns the settings' result (1 OK, 2 Cancel).
    int showModal();

    QCheckBox *showBox() const { return mShow; }
    QGroupBox *whatFrame() const { return mWhat; }
    QGroupBox *scalingFrame() const { return mScaling; }
    QRadioButton *option(int index) const { return mOptions[index]; }
    QLineEdit *minBox() const { return mMin; }
    QLineEdit *maxBox() const { return mMax; }
    QLineEdit *scaleBox() const { return mScale; }
    void clickOk();
    void clickCancel();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void selectOption(int index);
    void syncFromSettings();
    void storeControls();

    ResultOverlaySettings &mSettings;
    Database &mDb;
    Prompter &mPrompter;
    std::function<void()> mEnableLayerItem;
    std::function<void(bool)> mSetLayerChecked;
    QCheckBox *mShow = nullptr;
    QGroupBox *mWhat = nullptr;
    QGroupBox *mScaling = nullptr;
    QRadioButton *mOptions[6] = {};
    QLineEdit *mMin = nullptr;
    QLineEdit *mMax = nullptr;
    QLineEdit *mScale = nullptr;
};

} // namespace quarn
