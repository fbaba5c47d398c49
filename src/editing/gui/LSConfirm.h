#pragma once

// The vertex-or-string box: asks whether Delete takes the selected vertex,
// the whole element, or nothing.  The caller sets the question, shows the box
// modally and reads result(): 0 "Entire String", 1 "Vertex", 2 "Cancel".
// Closing the box by any other way counts as Cancel.  The window keeps one
// box and reuses it.

#include <QDialog>

class QLabel;

namespace quarn {

class LSConfirm : public QDialog
{
    Q_OBJECT
public:
    explicit LSConfirm(QWidget *parent = nullptr);

    void setMessage(const QString &text);
    QString message() const;
    int result() const { return mResult; }
    // Shows the box modally and returns the button pressed.
    int ask(const QString &text);

private:
    QLabel *mLabel = nullptr;
    int mResult = 0;
};

} // namespace quarn
