#pragma once

// The modeless "Leakage from MODFLOW" dialog: the widgets of ModflowQuarn.
// Its menus (File; Edit with Resolution of Cells, hidden and disabled; View
// and Run, hidden and empty), the tabs "General" (the grid file, its size,
// the lower-left corner with Select and Update) and "Tracking" (what lies
// under the mouse), and the button Close.  Every event goes to an operation
// of ModflowQuarn; afterwards the dialog shows its state again (sync).  It
// has no close box: Close and File > Exit hide it, keeping the grid.

#include "modflow/coupling/ModflowQuarn.h"

#include <QDialog>

#include <array>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

namespace quarn {

class Prompter;

class ModflowQuarnDialog : public QDialog
{
    Q_OBJECT
public:
    ModflowQuarnDialog(ModflowQuarn &quarn, Prompter &prompter, QWidget *parent = nullptr);

    // Shows ModflowQuarn's state: labels, corner boxes, units, tabs.
    void sync();
    // The tracking boxes.
    void showTrack(const CouplingTrackReadout &readout);

    // For tests: the controls (object names as the form's: FileCmds(1), tbLowerLeft(0), ...).
    QAction *fileItem(int index) const; // 1 Open, 2 Save, 3 Remove, 10 Exit
    QAction *cellSelectItem(int index) const { return mCellSelect[std::size_t(index - 1)]; } // 1..4
    QMenu *editMenu() const { return mEdit; }
    QLabel *label(int index) const { return mLabels[std::size_t(index)]; } // name, path, size, rows, columns
    QLineEdit *lowerLeftBox(int index) const { return mLowerLeft[std::size_t(index)]; }
    QLineEdit *trackBox(int index) const { return mTrack[std::size_t(index)]; }
    QLabel *trackUnit(int index) const { return mTrackUnits[std::size_t(index)]; }
    QPushButton *selectButton() const { return mSelect; }
    QPushButton *updateButton() const { return mUpdate; }
    QPushButton *closeButton() const { return mClose; }
    QTabWidget *tabs() const { return mTabs; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Runs an event's work under the handler's failure box, then shows the state.
    void run(const QString &handler, const std::function<void()> &work);
    void buildMenus();
    QWidget *buildGeneralTab();
    QWidget *buildTrackingTab();

    ModflowQuarn &mQuarn;
    Prompter &mPrompter;
    std::array<QAction *, 4> mFile {}; // Open, Save, Remove, Exit
    QMenu *mEdit = nullptr;
    std::array<QAction *, 4> mCellSelect {};
    QTabWidget *mTabs = nullptr;
    std::array<QLabel *, 5> mLabels {};
    std::array<QLineEdit *, 2> mLowerLeft {};
    QPushButton *mSelect = nullptr;
    QPushButton *mUpdate = nullptr;
    QPushButton *mClose = nullptr;
    std::array<QLineEdit *, 13> mTrack {};
    std::array<QLabel *, 13> mTrackUnits {};
    std::array<QLabel *, 13> mTrackCaptions {};
};

} // namespace quarn
