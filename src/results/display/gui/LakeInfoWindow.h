#pragma once

// The lake water-balance window: stage, area and both sides of the balance of
// one lake (LakeInfo).  A click anywhere on it hides it; it has no other way
// out and stays alive while hidden.  Opened from the line-sink information
// window's "Lake Information...".

#include "results/display/LakeInfo.h"

#include <QDialog>
#include <QMap>

class QKeyEvent;
class QLabel;

namespace quarn {

class Database;
class Prompter;

class LakeInfoWindow : public QDialog
{
    Q_OBJECT

public:
    explicit LakeInfoWindow(QWidget *parent = nullptr);

    // Fills the window for the lake of vertex vid and shows it modeless (also
    // when Lakes.out is missing: the box has told so and the values stay).
    void showLake(Database &db, qint32 vid, const QString &solutionFolder, Prompter &prompter);

    // The label of a named control ("DataArea", "UnitsInflows", ...).
    QLabel *label(const QString &name) const { return mLabels.value(name); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    // A click closes the window; Escape does not.
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *add(const QString &name, const QString &text, int row, int column, bool bold = false);
    void setText(const char *name, const QString &text);

    QMap<QString, QLabel *> mLabels;
};

} // namespace quarn
