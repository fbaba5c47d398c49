#pragma once

// The modeless form "Solver Integrity Check": the solver's analytic
// velocities and divergences at the inspected point beside the central
// differences of its neighbours.  It stays alive once shown; each check
// overwrites its ten values and shows it again.

#include "solver/run/InstantInspector.h"

#include <QDialog>

class QLabel;

namespace quarn {

class SolverIntegrityForm : public QDialog
{
    Q_OBJECT
public:
    explicit SolverIntegrityForm(QWidget *parent = nullptr);

    void showValues(const IntegrityValues &values);
    // The ten value texts, analytic then numerical per row (Vx, Vy, Vz, div q, div Q).
    QStringList texts() const;

private:
    QLabel *mValues[5][2] = {};
};

} // namespace quarn
