#pragma once

// The modeless "MODFLOW Extract" dialog: the widgets of GridInfo.  Its menus
// (File, Edit, View, Processing), the tabs "Grid", "Layers" and "Tracking ",
// the ten grid boxes with the Perimeter box and the two buttons.  Every
// event goes to an operation of GridInfo; afterwards the dialog shows
// GridInfo's state again (sync).  It has no close box: only File > Exit Grid
// Dialog closes it, through the exit handler its owner sets.

#include "modflow/extract/GridInfo.h"

#include <QDialog>

#include <array>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace quarn {

class Prompter;

class GridInfoDialog : public QDialog
{
    Q_OBJECT
public:
    GridInfoDialog(GridInfo &info, Prompter &prompter, QWidget *parent = nullptr);

    // Shows GridInfo's state: boxes, labels, menus, tabs, buttons.
    void sync();
    // The tracking boxes.
    void showTrack(const TrackReadout &readout);
    // File > Exit Grid Dialog, after the grid was discarded.
    void setExitHandler(std::function<void()> handler) { mExit = std::move(handler); }

    // For tests and the owner: the controls (their object names are FILE_NEW, tbData(0), ...).
    QAction *fileItem(int index) const
    {
        return mFile[std::size_t(index)];
    } // New, Open, Save, Save As, Close, Exit
    QAction *editItem(int index) const { return mEdit[std::size_t(index)]; }
    QAction *viewItem(int index) const { return mView[std::size_t(index)]; }
    QAction *processItem(int index) const { return mProcess[std::size_t(index)]; }
    QLineEdit *box(int index) const { return mBoxes[std::size_t(index)]; }
    QLineEdit *layerBox(int index) const { return mLayerBoxes[std::size_t(index)]; }
    QLineEdit *trackBox(int index) const { return mTrack[std::size_t(index)]; }
    QComboBox *perimeterBox() const { return mPerimeter; }
    QPushButton *createButton() const { return mCreate; }
    QPushButton *chooseLocationButton() const { return mChooseLocation; }
    QPushButton *layerButton(int index) const { return mLayerButtons[std::size_t(index)]; }
    QTabWidget *tabs() const { return mTabs; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Runs an event's work; a failure shows the dialog's failure box for the
    // handler, then the state is shown again.
    void run(const QString &handler, const std::function<void()> &work);
    void buildMenus();
    QWidget *buildGridTab();
    QWidget *buildLayersTab();
    QWidget *buildTrackingTab();

    GridInfo &mInfo;
    Prompter &mPrompter;
    std::function<void()> mExit;
    std::array<QAction *, 6> mFile {};
    std::array<QAction *, 2> mEdit {};
    std::array<QAction *, 4> mView {};
    std::array<QAction *, 3> mProcess {};
    QTabWidget *mTabs = nullptr;
    std::array<QLineEdit *, kGridBoxCount> mBoxes {};
    std::array<QLabel *, kGridBoxCount> mGridUnits {};
    QComboBox *mPerimeter = nullptr;
    QPushButton *mCreate = nullptr;
    QPushButton *mChooseLocation = nullptr;
    std::array<QLineEdit *, 3> mLayerBoxes {};
    std::array<QLabel *, 3> mLayerUnits {};
    std::array<QPushButton *, 3> mLayerButtons {};
    std::array<QLineEdit *, 12> mTrack {};
    std::array<QLabel *, 12> mTrackUnits {};
};

} // namespace quarn
