#pragma once

// The Welcome box offered at start-up without a project: "Tutorial" or
// "Start QUARN", and a check box that stops it from coming again.  Each button
// writes the check box to the settings at once; "Tutorial" also opens the
// tutorial help topic through the hook the main window gives.

#include <QDialog>

#include <functional>

class QCheckBox;
class QPushButton;

namespace quarn {

class SettingsStore;

class WelcomeBox : public QDialog
{
    Q_OBJECT
public:
    WelcomeBox(SettingsStore &settings, std::function<void(int topic)> showHelpTopic, QWidget *parent = nullptr);

    // 0 for "Tutorial", 3 for "Start QUARN"; -1 before a button was pressed.
    int result() const { return mResult; }
    static constexpr int kTutorialTopic = 10300;

    QPushButton *tutorialButton() const { return mTutorial; }
    QPushButton *startButton() const { return mStart; }
    QCheckBox *dontShowBox() const { return mDontShow; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void choose(int index);

    SettingsStore &mSettings;
    std::function<void(int)> mShowHelpTopic;
    QPushButton *mTutorial;
    QPushButton *mStart;
    QCheckBox *mDontShow;
    int mResult = -1;
};

} // namespace quarn
