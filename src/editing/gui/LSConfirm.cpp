/*
 * A small modal question with three buttons, where the index of the pressed button is the answer.
 * ask sets the text, presets the answer to Cancel, runs the dialog and returns what the button's
 * handler stored. Since the stored answer outlasts the dialog's closing, the same box can be shown
 * again.
 */
#include "editing/gui/LSConfirm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace quarn {

LSConfirm::LSConfirm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Confirm..."));
    // A fixed border and no system menu: the three buttons are the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setObjectName(QStringLiteral("LSConfirm"));

    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(41, 41));
    mLabel = new QLabel(QStringLiteral("Delete the selected vertex or the entire string?"), this);
    mLabel->setObjectName(QStringLiteral("Label1"));

    auto *top = new QHBoxLayout;
    top->addWidget(icon);
    top->addWidget(mLabel, 1);

    struct Button
    {
        const char *caption;
        const char *tip;
    };
    const Button buttons[] = {{"Entire String", "Delete the entire selected string of elements"},
                              {"Vertex", "Delete only the selected vertex"},
                              {"Cancel", "Abort deletion"}};
    auto *row = new QHBoxLayout;
    // The index serves as the object name suffix and as the stored answer, so the order of the
    // table above is part of the interface.
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(QLatin1String(buttons[i].caption), this);
        b->setObjectName(QStringLiteral("Command1_%1").arg(i));
        b->setToolTip(QLatin1String(buttons[i].tip));
        // Push buttons in a dialog are auto-default otherwise, and Enter could then press one
        // unintentionally.
        b->setAutoDefault(false);
        b->setFixedSize(81, 25);
        // The answer is stored before the box is hidden, because hiding a modal dialog ends its
        // event loop. The dialog code is Accepted for both 0 and 1, so it cannot tell the two
        // apart.
        connect(b, &QPushButton::clicked, this, [this, i] {
            mResult = i;
            hide();
            QDialog::done(i == 2 ? QDialog::Rejected : QDialog::Accepted);
        });
        row->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(row);
    setFixedSize(333, 92);
}

void LSConfirm::setMessage(const QString &text)
{
    mLabel->setText(text);
}

QString LSConfirm::message() const
{
    return mLabel->text();
}

int LSConfirm::ask(const QString &text)
{
    setMessage(text);
    // Anything but a button (Escape, the window manager) counts as Cancel.
    mResult = 2;
    // The return value of exec is ignored, as mResult holds the finer answer.
    exec();
    return mResult;
}

} // namespace quarn
