/*
 * Builds a modal dialog with one radio button for each entry of shapeExportKinds() and turns the
 * user's pick into an ExportShapefileValues. run() clears mValues, blocks in exec() and returns
 * what ok() or cancel() left there. ok() hands the checked option and the two tick mark flags to
 * exportShapefileOk, which produces the result; the export itself is left to the caller.
 */
#include "export/shapefile/gui/ExportShapefileDialog.h"

#include "base/FailureReport.h"
#include "dialogs/gui/CaptionWidth.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quarn {

ExportShapefileDialog::ExportShapefileDialog(const ExportShapefileOptions &options, bool timeTics, bool elevationTics,
                                             Prompter &prompter, QWidget *parent)
    : QDialog(parent), mTimeTics(timeTics), mElevationTics(elevationTics), mPrompter(prompter)
{
    setObjectName(QStringLiteral("ExportShapefile"));
    setWindowTitle(QStringLiteral("Export to Shapefile                             (F1 for Help)"));
    // CustomizeWindowHint drops the default title bar controls, so the bar carries the caption
    // without a close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *frame = new QGroupBox(QStringLiteral("What to Export "), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(24);
    auto *group = new QButtonGroup(this); // one choice; none when the dialog opens
    for (int i = 0; i < kShapeExportKindCount; ++i) {
        const ShapeExportKindInfo &info = shapeExportKinds()[i];
        auto *button = new QRadioButton(info.caption, frame);
        button->setObjectName(QStringLiteral("SfOption%1").arg(info.option));
        button->setEnabled(options[std::size_t(info.option)]);
        group->addButton(button, info.option);
        // Stored by option number, not by table position, because ok() takes the index as the
        // choice. The numbers must cover 0 to kShapeExportKindCount - 1 without repeats, or ok()
        // would meet a null pointer.
        mOptions[info.option] = button;
        // Left column options 0 to 4, right column 5 to 8, top to bottom.
        const int column = info.option < 5 ? 0 : 1;
        // Option 7, for example, lands in column 1, row 2.
        const int row = info.option < 5 ? info.option : info.option - 5;
        grid->addWidget(button, row, column);
    }

    mOk = new QPushButton(QStringLiteral("OK"), this);
    mOk->setObjectName(QStringLiteral("cmdOK"));
    mOk->setDefault(true);
    auto *cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    connect(mOk, &QPushButton::clicked, this, &ExportShapefileDialog::ok);
    connect(cancelButton, &QPushButton::clicked, this, &ExportShapefileDialog::cancel);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mOk);
    buttons->addWidget(cancelButton);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    reserveCaptionWidth(this);
}

ExportShapefileValues ExportShapefileDialog::run()
{
    // Escape calls reject() without passing through cancel(), so the values of an earlier run have
    // to be cleared here.
    mValues = {};
    exec();
    return mValues;
}

void ExportShapefileDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    mOk->setFocus(); // Activate
}

void ExportShapefileDialog::ok()
{
    trapFailures(mPrompter, QStringLiteral("ExportShapefile.cmdOK_Click"), FailureForm::Short, [&] {
        // Stays -1 when no button is checked, and exportShapefileOk receives that too.
        int selected = -1;
        for (int i = 0; i < kShapeExportKindCount; ++i)
            if (mOptions[i]->isChecked())
                selected = i;
        mValues = exportShapefileOk(selected, mTimeTics, mElevationTics, mPrompter);
    });
    accept();
}

void ExportShapefileDialog::cancel()
{
    mValues = {};
    reject();
}

} // namespace quarn
