/*
 * Asks for a feature's name and, where the caption calls for it, its colour. The colour lives in
 * mColor and the swatch merely mirrors it, so each change is followed by paintSwatch(). OK closes
 * the form after the name check has passed, and ask() then reads both values through feature().
 */
#include "elements/gui/NamedFeatureForm.h"

#include "base/Prompter.h"
#include "platform/gui/HelpTopic.h"
#include "platform/gui/WindowPlacement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarn {

NamedFeatureForm::NamedFeatureForm(Database &db, Prompter &prompter, const NamedFeaturePreset &preset,
                                   QWidget *parent)
    : QDialog(parent), mDb(db), mPrompter(prompter), mOpeningLabel(preset.Label), mColor(preset.color)
{
    setWindowTitle(preset.Prompt);
    setHelpTopic(this, preset.helpContext);
    openAtOwnPosition(*this);
    setMinimumWidth(360); // wide enough for the longest caption
    // Customized hints with the title alone leave out the close button, so the form is left
    // through its buttons or the keyboard.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    mLabel = new QLineEdit(preset.Label);
    mLabel->setMaxLength(32);
    mLabel->setToolTip(QStringLiteral("Name for the feature"));
    mLabel->setEnabled(preset.labelEditable);
    mColorButton = new QPushButton(QStringLiteral("Color..."));
    mSwatch = new QLabel;
    mSwatch->setFixedSize(40, 20);
    mSwatch->setAutoFillBackground(true);
    // Hiding the colour controls does not clear mColor: feature() then returns the preset colour
    // unchanged.
    const bool colour = namedFeatureShowsColor(preset.Prompt);
    mColorButton->setVisible(colour);
    mSwatch->setVisible(colour);
    paintSwatch();
    connect(mColorButton, &QPushButton::clicked, this, [this] {
        // A cancelled colour choice returns nothing and leaves colour and swatch as they were.
        if (const auto chosen = mPrompter.chooseColor(std::uint32_t(mColor))) {
            mColor = ColorRef(*chosen);
            paintSwatch();
        }
    });

    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, [this] {
        // A refused name keeps the form open for correction. The opening label goes along so that
        // the check can tell an unchanged name from a new one.
        if (checkNamedFeature(mDb, mLabel->text(), mOpeningLabel, mPrompter))
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *name = new QHBoxLayout;
    name->addWidget(new QLabel(QStringLiteral("Name")));
    name->addWidget(mLabel);
    auto *colourRow = new QHBoxLayout;
    colourRow->addWidget(mColorButton);
    colourRow->addWidget(mSwatch);
    colourRow->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(name);
    layout->addLayout(colourRow);
    layout->addLayout(buttons);
    // An empty name has to be typed first; with a name present, Enter can accept it at once.
    if (mLabel->text().isEmpty())
        mLabel->setFocus();
    else
        ok->setFocus();
}

void NamedFeatureForm::paintSwatch()
{
    // The label paints this palette colour because the constructor turned on its automatic
    // background fill.
    QPalette p = mSwatch->palette();
    p.setColor(QPalette::Window, toQColor(mColor));
    mSwatch->setPalette(p);
}

NamedFeature NamedFeatureForm::feature() const
{
    return NamedFeature{mLabel->text(), mColor};
}

std::optional<NamedFeature> NamedFeatureForm::ask(Database &db, Prompter &prompter, const NamedFeaturePreset &preset,
                                                  QWidget *parent)
{
    NamedFeatureForm form(db, prompter, preset, parent);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.feature();
}

} // namespace quarn
