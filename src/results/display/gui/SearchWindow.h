#pragma once

// The search window: category, field, operator and values become one query
// (buildSearchQuery); its rows are listed by label, and every selected entry
// is highlighted on the map through the highlight hook.  Modeless; the map and
// the main window stay usable while it is open.

#include "results/display/SearchQuery.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quarn {

class Database;
class Prompter;

class SearchWindow : public QDialog
{
    Q_OBJECT

public:
    struct Hooks
    {
        // Draws list entry `index` of the last search, highlighted or normal.
        std::function<void(int index, bool selected)> highlight;
        // Redraws the whole map (clears the highlights).
        std::function<void()> redraw;
    };

    SearchWindow(Database &db, bool validSolution, Prompter &prompter, Hooks hooks, QWidget *parent = nullptr);

    static QString caption();

    void chooseCategory(int index);
    void chooseField(int index);
    void chooseOperator(int index);
    void search();
    void toggleEntry(int index);
    void refreshAndClear();
    void done();

    // The last query that was built (also a rejected one) and the category of
    // the last search that ran: what the highlighting reads.
    const std::optional<SearchQuery> &lastQuery() const { return mQuery; }
    QString searchCategory() const { return mSearchCategory; }

    QComboBox *categories() const { return mCategories; }
    QComboBox *fields() const { return mFields; }
    QComboBox *operators() const { return mOperators; }
    QLineEdit *value() const { return mValue; }
    QLineEdit *value2() const { return mValue2; }
    QLabel *andLabel() const { return mAnd; }
    QLabel *matches() const { return mMatches; }
    QCheckBox *highlightAll() const { return mHighlightAll; }
    QListWidget *results() const { return mResults; }

protected:
    // Each activation puts the focus on the category list.
    void changeEvent(QEvent *event) override;

private:
    Database &mDb;
    Prompter &mPrompter;
    Hooks mHooks;
    bool mValidSolution;
    std::optional<SearchQuery> mQuery;
    QString mSearchCategory;
    QComboBox *mCategories = nullptr;
    QComboBox *mFields = nullptr;
    QComboBox *mOperators = nullptr;
    QLineEdit *mValue = nullptr;
    QLineEdit *mValue2 = nullptr;
    QLabel *mAnd = nullptr;
    QLabel *mMatches = nullptr;
    QCheckBox *mHighlightAll = nullptr;
    QListWidget *mResults = nullptr;
};

} // namespace quarn
