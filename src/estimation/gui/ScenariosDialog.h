#pragma once

// The Scenarios dialog ("Implement Scenario"): the three lists of a
// ScenarioLists in editable grids, the two replace buttons, the update and
// Done, which is the only way out.  The lists' logic is ScenarioLists.

#include <QDialog>

class QPushButton;
class QTableView;

namespace quarn {

class EstimationGridModel;
class ScenarioLists;

class ScenariosDialog : public QDialog
{
    Q_OBJECT
public:
    // The lists have been prepared (ScenarioLists::init).
    explicit ScenariosDialog(ScenarioLists &lists, QWidget *parent = nullptr);

    QTableView *grid(int list) const { return mGrids[list]; }
    QPushButton *doneButton() const { return mDone; }

public slots:
    // Done is the only way out: Escape and the window's close do nothing.
    void reject() override {}

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reloadGrids();

    ScenarioLists &mLists;
    QTableView *mGrids[3] = {};
    EstimationGridModel *mModels[3] = {};
    QPushButton *mReplace[2] = {};
    QPushButton *mUpdate = nullptr;
    QPushButton *mDone = nullptr;
};

} // namespace quarn
