/*
 * Lists a folder's PDF files and hands the chosen one to LaunchPDF. The constructor settles the
 * folder but leaves the list empty; showEvent fills it through refresh, so the files are current
 * at each showing. View and a double click both end in launchSelected.
 */
#include "BrowsePdf.h"

#include "platform/ManualsBrowser.h"
#include "base/Prompter.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace quarn {

// The runner, busy box and prompter are kept as references and must outlive the window.
BrowsePdf::BrowsePdf(const QString &documentsFolder, ProcessRunner &runner, BusyBox &busy, Prompter &prompter,
                     QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      mRunner(runner), mBusy(busy), mPrompter(prompter), mList(new QListWidget(this)),
      mView(new QPushButton(QStringLiteral("View"), this)), mExit(new QPushButton(QStringLiteral("Exit"), this))
{
    setObjectName(QStringLiteral("BrowsePDF"));
    setWindowTitle(manualsBrowserCaption());
    mList->setObjectName(QStringLiteral("PDFList"));
    mList->setSelectionMode(QAbstractItemView::SingleSelection);
    mView->setObjectName(QStringLiteral("ViewPDF"));
    QFont bold = mView->font();
    bold.setBold(true);
    mView->setFont(bold);
    mExit->setObjectName(QStringLiteral("OK"));

    auto *intro = new QLabel(QStringLiteral("The following help topics are available in PDF format. Choose a PDF "
                                            "file and press view to view the file."),
                             this);
    intro->setWordWrap(true);
    auto *layout = new QGridLayout(this);
    layout->addWidget(intro, 0, 0);
    layout->addWidget(mView, 0, 1);
    layout->addWidget(mList, 1, 0, 1, 2);
    layout->addWidget(mExit, 2, 0, 1, 2, Qt::AlignHCenter);
    setFixedSize(460, 270);

    // The folder is set once; when it is missing the list falls back to the
    // program's current folder, as the user is told.
    const ManualsListing listing = listManuals(documentsFolder, QDir::currentPath());
    // Later listings use this folder and not documentsFolder, so the user is told of a missing
    // folder once per window, before it appears.
    mFolder = listing.folder;
    if (listing.folderMissing)
        mPrompter.message(manualsMissingText(documentsFolder), MsgButtons::Ok, MsgIcon::Exclamation, manualsMissingTitle());

    connect(mView, &QPushButton::clicked, this, &BrowsePdf::launchSelected);
    connect(mList, &QListWidget::itemDoubleClicked, this, &BrowsePdf::launchSelected);
    // Hiding keeps the object, its folder and its selection for the next showing.
    connect(mExit, &QPushButton::clicked, this, &QWidget::hide);
}

QStringList BrowsePdf::listedFiles() const
{
    QStringList files;
    for (int i = 0; i < mList->count(); ++i)
        files << mList->item(i)->text();
    return files;
}

void BrowsePdf::refresh()
{
    // The name is kept, not the item, because clear() deletes the items.
    const QString selected = mList->currentItem() ? mList->currentItem()->text() : QString();
    mList->clear();
    // The folder is passed as its own fallback, so a refresh stays with the one chosen at
    // construction.
    mList->addItems(listManuals(mFolder, mFolder).files);
    const QList<QListWidgetItem *> again = mList->findItems(selected, Qt::MatchExactly);
    // A file that has gone in the meantime is not selected again.
    if (!again.isEmpty())
        mList->setCurrentItem(again.first());
}

void BrowsePdf::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    mExit->setFocus();
    refresh();
    // The hide waits for the event loop, since the window is still being shown here. With "this"
    // as context, the call is dropped if the window is destroyed first.
    if (mList->count() == 0)
        QTimer::singleShot(0, this, &QWidget::hide);
}

void BrowsePdf::launchSelected()
{
    QListWidgetItem *item = mList->currentItem();
    if (!item)
        return;
    // The item's text is used as the file name, so the list must show names just as listManuals
    // gives them.
    LaunchPDF(mFolder, item->text(), mRunner, mBusy, mPrompter);
}

} // namespace quarn
