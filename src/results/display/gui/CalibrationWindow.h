#pragma once

// The calibration window ("Head Calibration Statistics"): one tab per kind of
// test point with its eight statistics and two charts (modelled against
// observed with the one-to-one line; the sorted differences against their
// rank).  init() computes everything through calibrationPass() and shows the
// window modally; the window reads TPResults only.

#include "results/display/CalibrationStatistics.h"

#include <QDialog>

#include <array>

class QChartView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

class QKeyEvent;

namespace quarn {

class Database;
class Prompter;

class CalibrationWindow : public QDialog
{
    Q_OBJECT

public:
    CalibrationWindow(Database &db, Prompter &prompter, QWidget *parent = nullptr);

    static QString caption();

    // Fills boxes and charts of the three kinds and, unless `show` is false
    // (tests), shows the window modally.  Returns false after a failure: the
    // failure box has been shown and the window is not shown.
    bool init(bool show = true);

    // The Edit menu commands for the selected tab.
    void copyStatistics();
    void copyChart();
    // A view option of a tab: 0 the scatter plot, 1 the cumulative plot.
    void chooseView(int tab, int option);
    void selectTab(int tab);

    QTabWidget *tabs() const { return mTabs; }
    QLineEdit *statBox(int tab, int box) const { return mKinds[tab].boxes[box]; }
    QLabel *statLabel(int tab, int box) const { return mKinds[tab].labels[box]; }
    QChartView *chart(int tab, int which) const { return mKinds[tab].charts[which]; }
    QRadioButton *viewOption(int tab, int option) const { return mKinds[tab].options[option]; }

protected:
    // Only OK and File > Exit close the window: Escape does not.
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct KindWidgets
    {
        QGroupBox *statFrame = nullptr;
        QGroupBox *graphFrame = nullptr;
        QGroupBox *viewFrame = nullptr;
        std::array<QLabel *, StatBox::Count> labels{};
        std::array<QLineEdit *, StatBox::Count> boxes{};
        std::array<QRadioButton *, 2> options{};
        std::array<QChartView *, 2> charts{};
    };

    QWidget *buildKindTab(TestPointKind kind);
    void setKindEnabled(int tab, bool enabled);
    void fillKind(const CalibrationPass &pass);
    void tabChanged(int tab);

    Database &mDb;
    Prompter &mPrompter;
    QTabWidget *mTabs = nullptr;
    std::array<KindWidgets, 3> mKinds;
};

} // namespace quarn
