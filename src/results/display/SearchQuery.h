#pragma once

// The search: a category (an element kind, or the line sinks and test points
// of the solution), a field of it, an operator and one or two values become
// one query over the project database, whose rows the search window lists by
// label and the map highlights.  The categories and their fields are tables
// here; the user's values always travel as bound parameters, and "*" and "?"
// are the wildcards of a text match ("%" and "_" typed by the user are plain
// characters).

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace quarn {

class Database;

// The operators, in the order the operator list shows them.
enum class SearchOperator { Equal = 0, Less, LessOrEqual, Greater, GreaterOrEqual, Between };
QStringList searchOperatorCaptions();

// The categories the list offers ("Linesinks" only with a valid solution).
QStringList searchCategories(bool validSolution);
// The fields of a category, in list order; fields that read the solution's
// results only with a valid solution.
QStringList searchFields(const QString &category, bool validSolution);
// "Label" and "QUARN Label" are searched with "=" only.
bool isLabelField(const QString &field);

struct SearchQuery
{
    QString sql;
    QVariantList params;
    QString table;           // the table the rows come from
    bool resultsQuery = false; // rows of a result table the highlighting treats as results
    // For "% error" of inhomogeneities and barriers the comparison text
    // (">=5", " BETWEEN 2 AND 5"); for their "QUARN Label" the column name.
    QString secondCriterion;
};

// The query of a search, or nullopt when the input cannot make one ("Invalid
// Search!": a number field given no number, a text field with another
// operator than "=", a field whose column does not exist).
std::optional<SearchQuery> buildSearchQuery(const QString &category, const QString &field, SearchOperator op,
                                            const QString &value1, const QString &value2);

// The labels of the query's rows in the order the database returns them (the
// same order every time over unchanged tables).  QuarnError on failure.
QStringList runSearch(Database &db, const SearchQuery &query);

// A results-list entry: "<n>) <label>".
QString searchEntryText(int number, const QString &label);
QString searchMatchesText(int count);

} // namespace quarn
