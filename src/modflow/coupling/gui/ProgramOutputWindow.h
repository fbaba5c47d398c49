#pragma once

// The window in which the MODFLOW side's script of the coupled run shows
// what it writes while it runs, pass by pass, each pass closed by how the
// script ended.  Modeless; it stays open after the run for the user to read,
// and a later run appends to it.

#include "solver/run/ProgramOutputView.h"

#include <QDialog>

class QPlainTextEdit;

namespace quarn {

class ProgramOutputWindow : public QDialog, public ProgramOutputView
{
    Q_OBJECT
public:
    explicit ProgramOutputWindow(QWidget *parent = nullptr);

    void programStarted(const QString &heading) override;
    void programOutput(const QString &text) override;
    void programEnded(const QString &status) override;

    QPlainTextEdit *textBox() const { return mText; }

private:
    void append(const QString &text);

    QPlainTextEdit *mText = nullptr;
};

} // namespace quarn
