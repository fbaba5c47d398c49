#pragma once

// The observation-weights dialog (OPTWeight): the PEST or UCODE weights of
// the test points on three tabs, OK and Cancel.  Its logic is
// ObservationWeights.

#include <QDialog>

class QPushButton;
class QTabWidget;
class QTableView;

namespace quarn {

class EstimationGridModel;
class ObservationWeights;

class ObservationWeightsDialog : public QDialog
{
    Q_OBJECT
public:
    // The weights have been prepared (ObservationWeights::init).
    explicit ObservationWeightsDialog(ObservationWeights &weights, QWidget *parent = nullptr);

    QTabWidget *tabs() const { return mTabs; }
    QTableView *grid(int list) const { return mGrids[list]; }

public slots:
    // Escape asks as Cancel does.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    ObservationWeights &mWeights;
    QTabWidget *mTabs = nullptr;
    QTableView *mGrids[3] = {};
    QPushButton *mOk = nullptr;
};

} // namespace quarn
