#pragma once

// The inhomogeneity information pop-up: a small read-only window; a click
// anywhere on it hides it.

#include "dialogs/InhomogeneityInfo.h"

#include <QDialog>

#include <array>

class QLabel;

namespace quarn {

class InhomogeneityInfoWindow : public QDialog
{
    Q_OBJECT

public:
    explicit InhomogeneityInfoWindow(QWidget *parent = nullptr);
    void fill(const InhomogeneityInfo &info);
    QLabel *value(int index) const { return mValues[index]; }
    QLabel *units(int index) const { return mUnits[index]; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    std::array<QLabel *, 9> mValues{};
    std::array<QLabel *, 8> mUnits{};
};

} // namespace quarn
