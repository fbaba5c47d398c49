/*
 * Builds the datum buttons and the two projection lists and translates between list rows and
 * projection codes. Reading takes the caption of the current row to a code; writing has a
 * temporary ProjectionChoice turn the code into a row. The widgets hold the only copy of the
 * state, so a user's click needs no further bookkeeping.
 */
#include "basemaps/gui/ProjectionControls.h"

#include "basemaps/gui/FolderList.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>

namespace quarn {

namespace {

// With no current row, an empty caption goes to projectionCodeOfCaption, which then decides the
// code.
int codeOf(const QListWidget *list)
{
    return projectionCodeOfCaption(list->currentItem() ? list->currentItem()->text() : QString());
}

// Selects the entry of code, kept in view.
void select(QListWidget *list, int index)
{
    list->setCurrentRow(index);
    list->scrollToItem(list->currentItem(), QAbstractItemView::PositionAtCenter);
}

} // namespace

ProjectionControls::ProjectionControls(const QString &datumTitle, QWidget *parent)
{
    mDatumFrame = new QGroupBox(datumTitle, parent);
    auto *datumLayout = new QHBoxLayout(mDatumFrame);
    // Both buttons share the parent mDatumFrame, which makes them exclusive: checking one clears
    // the other.
    mNad27 = new QRadioButton(datumNad27(), mDatumFrame);
    mNad83 = new QRadioButton(datumNad83(), mDatumFrame);
    mNad27->setChecked(true);
    datumLayout->addWidget(mNad27);
    datumLayout->addWidget(mNad83);
    datumLayout->addStretch();
    mSource = new QListWidget(parent);
    fillProjectionList(mSource);
    mTarget = new QListWidget(parent);
    fillProjectionList(mTarget);
}

int ProjectionControls::SourceProjection() const
{
    return codeOf(mSource);
}

int ProjectionControls::TargetProjection() const
{
    return codeOf(mTarget);
}

void ProjectionControls::setSourceProjection(int code)
{
    // The lookup runs on a scratch object first, so a throw leaves the list on its old row.
    ProjectionChoice choice;
    choice.setSourceProjection(code);
    select(mSource, choice.sourceIndex());
}

void ProjectionControls::setTargetProjection(int code)
{
    ProjectionChoice choice;
    choice.setTargetProjection(code);
    select(mTarget, choice.targetIndex());
}

QString ProjectionControls::Datum() const
{
    return mNad27->isChecked() ? datumNad27() : datumNad83();
}

// Whatever datumOf does not turn into the NAD27 name checks the NAD83 button.
void ProjectionControls::setDatum(const QString &datum)
{
    (datumOf(datum) == datumNad27() ? mNad27 : mNad83)->setChecked(true);
}

ProjectionChoice ProjectionControls::choice() const
{
    ProjectionChoice choice;
    choice.setSourceIndex(mSource->currentRow());
    choice.setTargetIndex(mTarget->currentRow());
    choice.setDatum(Datum());
    return choice;
}

} // namespace quarn
