/*
 * Lists the maps of one picked group, all selected, and turns button clicks into calls on
 * mCommands for the rows still selected. showPick supplies the database and the rows; the Ok,
 * Apply and Remove buttons meet in okApply, which runs the redraw callback, while Done stores the
 * choice and runs its own callback. Each handler catches its exceptions and shows them in a box,
 * so none leaves a Qt slot.
 */
#include "basemaps/gui/BbmGroupDialog.h"

#include "basemaps/BaseMapSet.h"
#include "base/FailureReport.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace quarn {

namespace {

// Call this from inside a catch block only: std::current_exception() has nothing to report once
// the handler has ended.
void failureBox(Prompter &prompter, const QString &handler)
{
    ShowUnhandledError(prompter, handler, FailureForm::Long, failureFrom(std::current_exception()));
}

} // namespace

BbmGroupDialog::BbmGroupDialog(BaseMapSet &maps, Prompter &prompter, QWidget *parent)
    : QDialog(parent), mMaps(maps), mPrompter(prompter)
{
    setWindowTitle(title());
    // CustomizeWindowHint with just the title hint leaves out the close button, which steers the
    // user to the buttons below.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("The selected group of maps contins the following bbms:"), this));
    auto *countRow = new QHBoxLayout;
    mNumber = new QLabel(QStringLiteral("0"), this);
    QFont bold = mNumber->font();
    bold.setBold(true);
    mNumber->setFont(bold);
    mNumber->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    countRow->addWidget(mNumber);
    countRow->addWidget(new QLabel(QStringLiteral("Maps in Group"), this));
    countRow->addStretch();
    layout->addLayout(countRow);
    mList = new QListWidget(this);
    mList->setSelectionMode(QAbstractItemView::MultiSelection);
    mList->setMinimumSize(480, 160);
    layout->addWidget(mList);
    auto *mapButtons = new QHBoxLayout;
    mHide = new QPushButton(QStringLiteral("Hide Map(s)"), this);
    mShow = new QPushButton(QStringLiteral("Show Map(s)"), this);
    mDelete = new QPushButton(QStringLiteral("Remove Map(s)"), this);
    mapButtons->addWidget(mHide);
    mapButtons->addWidget(mShow);
    mapButtons->addWidget(mDelete);
    layout->addLayout(mapButtons);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("Ok"), this);
    auto *apply = new QPushButton(QStringLiteral("Apply"), this);
    ok->setFont(bold);
    apply->setFont(bold);
    auto *done = new QPushButton(QStringLiteral("Done Editing BBM Groups"), this);
    buttons->addWidget(ok);
    buttons->addWidget(apply);
    buttons->addWidget(done);
    layout->addLayout(buttons);

    // Captures only this, so the two connections below can each keep a copy after the constructor
    // returns. Neither redraw callback runs here; that waits for Ok, Apply or Done.
    const auto hideShow = [this](bool show) {
        try {
            mCommands.hideShow(mMaps, selectedMaps(), show);
        } catch (...) {
            failureBox(mPrompter, QStringLiteral("BBMGroup_cmdHideShow"));
        }
    };
    connect(mHide, &QPushButton::clicked, this, [hideShow] { hideShow(false); });
    connect(mShow, &QPushButton::clicked, this, [hideShow] { hideShow(true); });
    // The redraw follows only when removeMaps returns true, and the window then hides as after Ok.
    // okApply catches its own exceptions, so a failure there is reported as BBMGroup_OK and not as
    // BBMGroup_cmdDelete.
    connect(mDelete, &QPushButton::clicked, this, [this] {
        try {
            if (mDb && mCommands.removeMaps(*mDb, mPrompter, mMaps, selectedMaps()))
                okApply(true);
        } catch (...) {
            failureBox(mPrompter, QStringLiteral("BBMGroup_cmdDelete"));
        }
    });
    connect(ok, &QPushButton::clicked, this, [this] { okApply(true); });
    connect(apply, &QPushButton::clicked, this, [this] { okApply(false); });
    connect(done, &QPushButton::clicked, this, [this] {
        try {
            // The choice is stored first, so the one redraw of leaving the
            // picking already shows it.
            if (mDb)
                mCommands.done(*mDb, mMaps);
            if (mDone)
                mDone();
            hide();
        } catch (...) {
            failureBox(mPrompter, QStringLiteral("BBMGroup_OK"));
        }
    });
}

QString BbmGroupDialog::title()
{
    return QStringLiteral("Group of BBM Maps") + QString(43, QLatin1Char(' ')) + QStringLiteral("(F1 for Help)");
}

QString BbmGroupDialog::countText() const
{
    return mNumber->text();
}

// Keeps a pointer to db for the later clicks, so db must stay alive while the buttons can be used.
// Each pick replaces both the pointer and the rows.
void BbmGroupDialog::showPick(Database &db, const BbmGroupPick &pick)
{
    mDb = &db;
    mList->clear();
    for (const QString &path : pick.MapList)
        mList->addItem(path);
    // Starting with every row selected makes the buttons act on the whole group unless the user
    // deselects some maps.
    mList->selectAll();
    mNumber->setText(QString::number(pick.count));
    for (QPushButton *b : {mHide, mShow, mDelete})
        b->setEnabled(pick.buttonsEnabled());
    show();
    raise();
}

QStringList BbmGroupDialog::selectedMaps() const
{
    QStringList out;
    for (int i = 0; i < mList->count(); ++i)
        if (mList->item(i)->isSelected())
            out << mList->item(i)->text();
    return out;
}

// Redraws only if a database is set, the command returns true and a callback was given. Hiding
// does not depend on that result, but an exception skips it, so the window stays open behind the
// failure box.
void BbmGroupDialog::okApply(bool hideAfter)
{
    try {
        if (mDb && mCommands.okApply(*mDb, mMaps) && mRedrawAndPick)
            mRedrawAndPick();
        if (hideAfter)
            hide();
    } catch (...) {
        failureBox(mPrompter, QStringLiteral("BBMGroup_OK"));
    }
}

} // namespace quarn
