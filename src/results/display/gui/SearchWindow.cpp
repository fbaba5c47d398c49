/*
 * Turns the user's choices into a database query, lists the matches and keeps the map's
 * highlighting in step with the selected list entries. Choices cascade: a category refills the
 * fields, a field may fix the operator, and the operator decides whether the second value can be
 * used. search builds and runs the query, then replaces the list. The map is reached only through
 * the two optional hooks, and a highlight is addressed by its list row, so a row has meaning only
 * until the next search.
 */
#include "results/display/gui/SearchWindow.h"

#include "base/Prompter.h"
#include "base/QuarnError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace quarn {

namespace {

// Converts twips to pixels at 96 dpi, where 1440 twips per inch make 15 per pixel: 8535 becomes
// 569 and 3795 becomes 253.
constexpr int px(int twips) { return twips / 15; }

// The count's caption before any search has listed matches.
const QString kNoMatchesCaption = QStringLiteral("# of Matches");

QFont boldFont(const QWidget *w, double points)
{
    QFont f = w->font();
    f.setBold(true);
    f.setPointSizeF(points);
    return f;
}

} // namespace

QString SearchWindow::caption()
{
    return QStringLiteral("Search") + QString(95, QLatin1Char(' ')) + QStringLiteral("(F1 for Help)");
}

SearchWindow::SearchWindow(Database &db, bool validSolution, Prompter &prompter, Hooks hooks, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , mDb(db)
    , mPrompter(prompter)
    , mHooks(std::move(hooks))
    , mValidSolution(validSolution)
{
    setWindowTitle(caption());
    setModal(false);
    setMinimumSize(px(8535), px(3795));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Search from:"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Search For:"), this), 0, 1);
    mCategories = new QComboBox(this);
    mFields = new QComboBox(this);
    mOperators = new QComboBox(this);
    mValue = new QLineEdit(QStringLiteral("Enter Value"), this);
    grid->addWidget(mCategories, 1, 0);
    grid->addWidget(mFields, 1, 1);
    grid->addWidget(mOperators, 1, 2);
    grid->addWidget(mValue, 1, 3);
    mMatches = new QLabel(kNoMatchesCaption, this);
    mHighlightAll = new QCheckBox(QStringLiteral("Highlight All Matches"), this);
    mHighlightAll->setChecked(true);
    mAnd = new QLabel(QStringLiteral("and"), this);
    mAnd->setFont(boldFont(mAnd, 12));
    mAnd->setEnabled(false);
    mValue2 = new QLineEdit(QStringLiteral("Enter Value"), this);
    mValue2->setEnabled(false);
    grid->addWidget(mMatches, 2, 0);
    grid->addWidget(mHighlightAll, 2, 1);
    grid->addWidget(mAnd, 2, 2, Qt::AlignRight);
    grid->addWidget(mValue2, 2, 3);
    mResults = new QListWidget(this);
    mResults->setFlow(QListView::TopToBottom);
    mResults->setWrapping(true);
    mResults->setSelectionMode(QAbstractItemView::MultiSelection);
    grid->addWidget(mResults, 3, 0, 3, 2);
    auto *searchButton = new QPushButton(QStringLiteral("Search"), this);
    searchButton->setFont(boldFont(searchButton, 12));
    auto *clear = new QPushButton(QStringLiteral("Refresh and Clear Highlighting"), this);
    auto *doneButton = new QPushButton(QStringLiteral("Done"), this);
    doneButton->setFont(boldFont(doneButton, 9.75));
    grid->addWidget(searchButton, 3, 2, 1, 2);
    grid->addWidget(clear, 4, 2, 1, 2);
    grid->addWidget(doneButton, 5, 2, 1, 2);

    // The operators must be filled before chooseCategory(0) below, which can select Equal by way
    // of chooseField. Their order has to match SearchOperator, because search casts the current
    // index to it.
    mOperators->addItems(searchOperatorCaptions());
    mCategories->addItems(searchCategories(mValidSolution));
    // activated fires for a user's choice but not for setCurrentIndex, so the choose methods can
    // set their own box without being called again.
    connect(mCategories, &QComboBox::activated, this, &SearchWindow::chooseCategory);
    connect(mFields, &QComboBox::activated, this, &SearchWindow::chooseField);
    connect(mOperators, &QComboBox::activated, this, &SearchWindow::chooseOperator);
    connect(searchButton, &QPushButton::clicked, this, &SearchWindow::search);
    connect(clear, &QPushButton::clicked, this, &SearchWindow::refreshAndClear);
    connect(doneButton, &QPushButton::clicked, this, &SearchWindow::done);
    connect(mResults, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { toggleEntry(mResults->row(item)); });
    chooseCategory(0);
    chooseOperator(0);
    mCategories->setFocus();
}

void SearchWindow::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // ActivationChange also arrives when the window loses activation; the second test leaves that
    // case out.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        mCategories->setFocus();
}

void SearchWindow::chooseCategory(int index)
{
    mCategories->setCurrentIndex(index);
    mFields->clear();
    mFields->addItems(searchFields(mCategories->currentText(), mValidSolution));
    chooseField(0);
}

void SearchWindow::chooseField(int index)
{
    mFields->setCurrentIndex(index);
    // A label field allows only Equal, so the operator is set and then locked. Going through
    // chooseOperator also switches the second value off.
    if (isLabelField(mFields->currentText())) {
        chooseOperator(int(SearchOperator::Equal));
        mOperators->setEnabled(false);
    } else {
        mOperators->setEnabled(true);
        mValue->setEnabled(true);
    }
}

void SearchWindow::chooseOperator(int index)
{
    mOperators->setCurrentIndex(index);
    const bool between = index == int(SearchOperator::Between);
    mValue2->setEnabled(between);
    mAnd->setEnabled(between);
}

void SearchWindow::search()
{
    // The previous matches go back to their normal look first.
    for (int i = 0; i < mResults->count(); ++i) {
        // This loop must come before mQuery is replaced and the list is cleared, since the row
        // numbers belong to the previous search. setSelected does not send itemClicked, so the
        // hook is called by hand.
        mResults->item(i)->setSelected(false);
        if (mHooks.highlight)
            mHooks.highlight(i, false);
    }
    mQuery = buildSearchQuery(mCategories->currentText(), mFields->currentText(),
                              SearchOperator(mOperators->currentIndex()), mValue->text(), mValue2->text());
    QStringList labels;
    try {
        // A query that could not be built takes the same path as a failed database read. The
        // handler below catches everything and shows one fixed message, so this error's text is
        // not displayed.
        if (!mQuery)
            throw QuarnError(13, QStringLiteral("Type mismatch"));
        labels = runSearch(mDb, *mQuery);
    } catch (...) {
        // The old matches are not those of the value now in the box: left
        // beside it, they would pass for its result.
        mResults->clear();
        mMatches->setText(kNoMatchesCaption);
        mPrompter.message(QStringLiteral("Invalid Search!"), MsgButtons::Ok, MsgIcon::Exclamation,
                          QStringLiteral("Search"));
        return;
    }
    // Set only after the query has run, and before the highlight calls below, so that a hook
    // reading searchCategory gets the category of the listed rows.
    mSearchCategory = mCategories->currentText();
    mResults->clear();
    // Entries are numbered from 1 but highlighted by row from 0: the entry numbered 3 is row 2.
    for (int i = 0; i < labels.size(); ++i)
        mResults->addItem(searchEntryText(i + 1, labels.at(i)));
    mMatches->setText(searchMatchesText(int(labels.size())));
    if (mHighlightAll->isChecked()) {
        for (int i = 0; i < mResults->count(); ++i) {
            mResults->item(i)->setSelected(true);
            if (mHooks.highlight)
                mHooks.highlight(i, true);
        }
    }
}

void SearchWindow::toggleEntry(int index)
{
    if (index < 0 || index >= mResults->count())
        return;
    // A click on the list has already toggled the entry; the highlight follows it.
    if (mHooks.highlight)
        mHooks.highlight(index, mResults->item(index)->isSelected());
}

void SearchWindow::refreshAndClear()
{
    // Only the selection goes; the entries and their count stay, so they can be clicked again
    // without a new search.
    mResults->clearSelection();
    if (mHooks.redraw)
        mHooks.redraw();
}

void SearchWindow::done()
{
    // With nothing selected there is no highlight to remove, and the redraw is saved.
    if (!mResults->selectedItems().isEmpty() && mHooks.redraw)
        mHooks.redraw();
    close();
}

} // namespace quarn
