#include "settings/gui/SolverTableDialog.h"

#include "base/FailureReport.h"
#include "settings/SolverTableEditor.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarn {

namespace {

// The text box shows line ends as the platform does; the table keeps CR LF.
QString toEditor(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

QString fromEditor(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

} // namespace

SolverTableDialog::SolverTableDialog(SolverTableEditor &editor, Prompter &prompter, QWidget *parent)
    : QDialog(parent), mEditor(editor), mPrompter(prompter)
{
    setWindowTitle(solverTableCaption(editor.table()));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto *explain = new QLabel(solverTableExplanation(editor.table()));
    explain->setWordWrap(true);
    mText = new QPlainTextEdit;
    mText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mText->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    mText->setFont(fixed);
    connect(mText, &QPlainTextEdit::textChanged, this, [this] {
        if (!mShowing)
            mEditor.setText(fromEditor(mText->toPlainText()));
    });

    auto *loadDefault = new QPushButton(QStringLiteral("Load Default"));
    auto *save = new QPushButton(QStringLiteral("Save"));
    mOk = new QPushButton(QStringLiteral("OK"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    connect(loadDefault, &QPushButton::clicked, this, [this] {
        mEditor.loadDefault();
        showText();
    });
    const QString operation = editor.table() == SolverTable::Relax ? QStringLiteral("relax.Save_Click")
                                                                  : QStringLiteral("Converge.Save_Click");
    connect(save, &QPushButton::clicked, this,
            [this, operation] { trapFailures(mPrompter, operation, FailureForm::Short, [this] { mEditor.save(); }); });
    connect(mOk, &QPushButton::clicked, this, [this] {
        if (mEditor.ok(mPrompter))
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(loadDefault);
    buttons->addWidget(save);
    buttons->addStretch();
    buttons->addWidget(mOk);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(explain);
    layout->addWidget(mText, 1);
    layout->addLayout(buttons);
    resize(640, 420);
    showText();
}

void SolverTableDialog::showText()
{
    mShowing = true;
    mText->setPlainText(toEditor(mEditor.text()));
    mShowing = false;
}

void SolverTableDialog::changeEvent(QEvent *event)
{
    // Only the relaxation editor moves the focus to OK when it becomes active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && mEditor.table() == SolverTable::Relax)
        mOk->setFocus();
    QDialog::changeEvent(event);
}

} // namespace quarn
