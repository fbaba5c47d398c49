#pragma once

// "GUI Options": moves values between its controls and DisplayOptions; OK
// and Cancel are DisplayOptions::ok and cancel.  Hidden, not destroyed,
// between uses.

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QScrollBar;
class QToolButton;

namespace quarn {

class Database;
class DisplayOptions;
class Prompter;

class DisplayOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    DisplayOptionsDialog(DisplayOptions &options, Prompter &prompter, QWidget *parent = nullptr);

    // init, then modal; returns whether the map is to be redrawn.
    bool run(Database &db, bool &bbmMapChange);

    QLineEdit *hazeLevelBox() const { return mHazeLevel; }
    // OK and Cancel; a failure in either shows "GUIOptions_OkCancel" and the
    // dialog stays open.
    void clickOk();
    void clickCancel();
    static QString okCancelOperation();
    // Escape is Cancel.
    void reject() override;

private:
    void load();
    void swatch(QToolButton *button, int color);

    DisplayOptions &mOptions;
    Prompter &mPrompter;
    Database *mDb = nullptr;
    bool *mBbm = nullptr;
    bool mRedraw = false;
    bool mLoading = false;
    QComboBox *mType[2] = {};
    QLineEdit *mWidth[2] = {};
    QScrollBar *mScroll[2] = {};
    QToolButton *mColor[3] = {};
    QLineEdit *mShadow = nullptr;
    QLineEdit *mHazeLevel = nullptr;
    QCheckBox *mSuppress = nullptr;
};

} // namespace quarn
