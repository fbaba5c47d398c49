/*
 * Turns a chosen category, field, operator and typed values into one parameterised SELECT, then
 * reads the labels of its rows. A constant table of categories and their fields drives it:
 * searchCategories and searchFields filter that table for the lists, and buildSearchQuery looks
 * the chosen captions up in it again, so the caption text is the key between the two steps.
 * buildSearchQuery checks the input and leaves the database alone; runSearch executes the finished
 * query without checking it again. The only state kept between calls is the tables, built on first
 * use and constant afterwards.
 */
#include "results/display/SearchQuery.h"

#include "base/NumberFormat.h"
#include "db/Database.h"

#include <QHash>

namespace quarn {

namespace {

// Where a field reads and how it compares.
struct FieldSpec
{
    // The "% error" entries fill this struct by position, as el() and res() do, so a member
    // inserted in the middle shifts the values of them all. The char pointers refer to string
    // literals, which live as long as the program.
    const char *caption;
    bool resultTable = false;  // the category's result table, else its element table
    const char *column = "";   // empty: no such column (the search is invalid)
    const char *condition = ""; // a fixed condition of the field
    bool text = false;
    bool needsSolution = false;
    bool setsResults = false;  // the rows are result rows for the highlighting
    const char *column2 = "";  // a second column that must satisfy the comparison too
};

// A category pairs an element table with a result table, each with its own fixed condition, and
// the field searched decides which pair applies. The one list of bound values serves both
// conditions, so both must hold the same placeholders in the same order, as the two "Type = ?" of
// the test points do.
struct Category
{
    QString caption;
    const char *elementTable;
    const char *elementCondition;
    const char *resultTable;
    const char *resultCondition;
    QVariantList conditionParams; // bound values of the fixed conditions (the test-point type)
    std::vector<FieldSpec> fields;
    bool needsSolution = false;
};

// A field of the element table: it is listed without a solution too, and its rows are not marked
// as results.
FieldSpec el(const char *caption, const char *column, bool text = false, const char *condition = "")
{
    return FieldSpec{caption, false, column, condition, text, false, false, ""};
}

// A field of the result table. By default it is listed only with a valid solution and marks its
// rows as results; callers switch these off separately through the last two flags before the
// condition.
FieldSpec res(const char *caption, const char *column, bool text = false, bool sol = true, bool R = true,
              const char *condition = "")
{
    return FieldSpec{caption, true, column, condition, text, sol, R, ""};
}

// Looks each caption up in one shared dictionary, so the line-sink categories differ only in which
// captions they name and in what order. A caption without an entry would give a default spec with
// no column, which buildSearchQuery turns down; a new caption therefore needs an entry here as
// well as in the category's list.
std::vector<FieldSpec> stringFields(const QStringList &captions, bool all)
{
    static const QHash<QString, FieldSpec> known = [] {
        QHash<QString, FieldSpec> h;
        auto add = [&h](FieldSpec f) { h.insert(QString::fromLatin1(f.caption), f); };
        add(res("Calculated Head", "CalculatedHead"));
        add(res("Discharge", "Discharge"));
        add(el("Depth", "Depth"));
        // These captions read one and the same column. Each category names the caption that suits
        // its strings, so "Ending Head" and "Ending Discharge" compare the same stored number.
        for (const char *c : {"Ending Head", "Estimated Head 2", "Ending Discharge"})
            add(el(c, "EndingHead"));
        for (const char *c : {"Starting Head", "Estimated Head 1", "Starting Discharge"})
            add(el(c, "StartingHead"));
        add(res("QUARN Label", "QuarnLabel", true));
        add(el("Label", "Label", true));
        add(el("Resistance", "Resistance"));
        // Both captions search the scenario column as text, so only "=" with its wildcards works
        // on them, and only strings whose chkScenario is set can match.
        for (const char *c : {"Scenario Resistance", "ScenResistance"})
            add(el(c, "ScenResistance", true, "chkScenario <> 0"));
        add(el("Width", "Width"));
        add(el("Total Discharge", "TotalDischarge"));
        // A lake string keeps its lake-bottom elevation in TotalDischarge.
        add(el("Bottom Elevation", "TotalDischarge"));
        add(el("Evapotranspiration", "Evapotranspiration"));
        add(el("Precipitation", "Precipitation"));
        add(el("Spec. Overland Flow", "OverlandFlow"));
        add(el("End Inflow", "EndInflow"));
        add(el("OutletTable", "OutletTable", true));
        return h;
    }();
    std::vector<FieldSpec> fields;
    for (const QString &c : captions) {
        FieldSpec f = known.value(c);
        // The "All" category has no result condition of its own, so its Discharge field leaves out
        // the 'Discharge' rows here. The "Discharge" category uses the same field without this,
        // because there the added condition would contradict its own SearchType = 'Discharge' and
        // match nothing.
        if (all && c == QLatin1String("Discharge"))
            f.condition = "SearchType <> 'Discharge'";
        fields.push_back(f);
    }
    return fields;
}

QStringList split(const char *captions)
{
    return QString::fromLatin1(captions).split(QLatin1Char('|'));
}

// The order of the push_back calls is the order in which the categories are offered, and the order
// inside each field list is the order of the fields. The list is built once and never altered,
// which is why findCategory and buildSearchQuery may hold pointers into it.
const std::vector<Category> &categories()
{
    static const std::vector<Category> list = [] {
        std::vector<Category> c;
        c.push_back({QStringLiteral("Horizontal Barriers"), "NoFlowStrings", "", "NFResults", "", {},
                     {el("Bottom Elevation", "BottomElevation"), el("Hydraulic Conductivity", "HydCond"),
                      el("Label", "Label", true), el("Porosity", "Porosity"), el("Thickness", "Thickness"),
                      FieldSpec{"% error", true, "DeltaFlowNode", "", false, true, true, "DeltaFlowCntr"}}});
        c.push_back({QStringLiteral("Inhomogeneities"), "Inhomogeneities", "", "INResults", "", {},
                     {el("Added Recharge", "Recharge"),
                      el("Recharge Scenario", "ScenRecharge", true, "chkScenarioRecharge <> 0"),
                      el("Average Head", "AverageHead"), el("Bottom Elevation", "BottomElevation"),
                      res("QUARN Label", "QuarnLabel", true), el("Hydraulic Conductivity", "HydCond"),
                      el("Hydraulic Conductivity Scenario", "ScenHydCond", true, "chkScenarioHydCond <> 0"),
                      el("Label", "Label", true), el("Porosity", "Porosity"),
                      FieldSpec{"% error", true, "DeltaPNode", "", false, true, true, "DeltaPCntr"}}});
        // Each row gives the same selection twice, once in the columns of the string table and
        // once as a SearchType of the result table. A change to one side needs its match on the
        // other, or fields of the same category would search different sets of strings.
        const struct
        {
            const char *caption, *elementCondition, *resultCondition, *fields;
        } strings[] = {
            {"Linesink Strings (All)", "", "",
             "Calculated Head|Discharge|Depth|Ending Head|QUARN Label|Label|Resistance|Scenario Resistance|"
             "Starting Head|Width"},
            {"Linesink Strings (Discharge)", "HeadSpecified = 0", "SearchType = 'Discharge'",
             "Calculated Head|Discharge|Ending Discharge|QUARN Label|Label|Starting Discharge"},
            {"Linesink Strings (Drain)", "Drain <> 0", "SearchType = 'Drain'",
             "Calculated Head|Depth|Discharge|Ending Head|QUARN Label|Label|Resistance|Scenario Resistance|"
             "Starting Head|Width"},
            {"Linesink Strings (Farfield)", "Farfield <> 0", "SearchType = 'Farfield'",
             "Ending Head|QUARN Label|Label|Starting Head"},
            {"Linesink Strings (Galleries)", "Gallery <> 0", "SearchType = 'Galleries'",
             "Calculated Head|Depth|Ending Head|QUARN Label|Label|Resistance|Scenario Resistance|Starting Head|"
             "Total Discharge|Width"},
            {"Linesink Strings (Lakes)", "Lake <> 0", "SearchType = 'Lake'",
             "Bottom Elevation|Calculated Head|Depth|Estimated Head 1|Estimated Head 2|Evapotranspiration|"
             "QUARN Label|Label|Precipitation|Resistance|Scenario Resistance|Spec. Overland Flow|Width|"
             "ScenResistance|OutletTable"},
            {"Linesink Strings (Nearfield)",
             "Farfield = 0 AND HeadSpecified <> 0 AND Routing = 0 AND Gallery = 0 AND Drain = 0",
             "SearchType = 'NearField'",
             "Calculated Head|Depth|Ending Head|QUARN Label|Label|Resistance|Scenario Resistance|Starting Head|"
             "Width"},
            {"Linesink Strings (Stream)", "Routing <> 0", "SearchType = 'Stream'",
             "Calculated Head|Depth|End Inflow|Ending Head|QUARN Label|Label|Resistance|Scenario Resistance|"
             "Spec. Overland Flow|Starting Head|Width"},
        };
        for (const auto &s : strings)
            c.push_back({QString::fromLatin1(s.caption), "LinesinkStrings", s.elementCondition, "LSResults",
                         s.resultCondition, {},
                         stringFields(split(s.fields), QLatin1String(s.caption) == QLatin1String("Linesink Strings (All)"))});
        // Both tables are the result table here, so even "Label" is read from the results. The
        // flag at the end hides the whole category without a solution, so its fields carry no such
        // flag themselves.
        c.push_back({QStringLiteral("Linesinks"), "LSResults", "", "LSResults", "", {},
                     {res("Calculated Discharge", "Discharge", false, false, false, "SearchType = 'Discharge'"),
                      res("Calculated Head", "CalculatedHead", false, false, false, "SpecifiedHead = 0"),
                      res("Depth", "Depth", false, false, false), res("QUARN Label", "QuarnLabel", true, false, false),
                      res("Label", "Label", true, false, false), res("Resistance", "Resistance", false, false, false),
                      res("Specified Discharge", "Discharge", false, false, false, "SearchType <> 'Drain'"),
                      res("Specified Head", "SpecifiedHead", false, false, false),
                      res("Width", "Width", false, false, false), res("% error", "Error", false, false, false)},
                     true});
        const struct
        {
            const char *caption, *type, *model, *observed;
        } points[] = {{"Piezometers", "Piezometer", "Model Head", "Observed Head"},
                      {"Gages", "Gage", "Model Stream Flow", "Observed Stream Flow"},
                      {"Lake Stages", "Lake Stage", "Model Stage", "Observed Stage"}};
        // The three kinds share their tables and are told apart by the bound Type value.
        // Difference and Label are common to them; the branches add the modelled and observed
        // columns, which for gages are flows instead of heads.
        for (const auto &p : points) {
            std::vector<FieldSpec> f{res("Difference", "Difference"), el("Label", "Label", true)};
            if (QLatin1String(p.type) == QLatin1String("Piezometer")) {
                f.push_back(res("Model Head", "ModelHead"));
                f.push_back(el("Observed Head", "ObsHead"));
            } else if (QLatin1String(p.type) == QLatin1String("Gage")) {
                f.push_back(res("Model Stream Flow", "ModelFlow", false, true, false));
                f.push_back(res("Observed Stream Flow", "ObsStreamFlow", false, false, false));
            } else {
                f.push_back(res("Model Stage", "ModelHead", false, true, false));
                f.push_back(res("Observed Stage", "ObsHead", false, false, false));
            }
            c.push_back({QString::fromLatin1(p.caption), "TestPoints", "Type = ?", "TPResults", "Type = ?",
                         {QString::fromLatin1(p.type)}, f});
        }
        // The result table of wells has no error column: "% error" stays an
        // invalid search.
        c.push_back({QStringLiteral("Wells"), "Wells", "", "WLResults", "", {},
                     {res("Calculated Discharge", "Discharge", false, true, true, "SpecifiedHead <> 0"),
                      res("Calculated Head", "Head", false, true, true, "SpecifiedHead = 0"),
                      res("QUARN Label", "QuarnLabel", true), el("Label", "Label", true), el("Radius", "Radius"),
                      el("Specified Discharge", "Head", false, "HeadSpecified = 0"),
                      el("Specified Head", "Head", false, "HeadSpecified <> 0"),
                      FieldSpec{"% error", true, "", "", false, true, true, ""}}});
        return c;
    }();
    return list;
}

// The comparison is exact and case-sensitive, so the caller must pass a caption as
// searchCategories returned it. Anything else gives null.
const Category *findCategory(const QString &caption)
{
    for (const Category &c : categories())
        if (c.caption == caption)
            return &c;
    return nullptr;
}

// A user's text as a LIKE pattern that contains it: "*" and "?" are its
// wildcards, "%", "_" and "\" plain characters.
QString containsPattern(const QString &value)
{
    // The outer "%" signs make it a match anywhere in the text. For example "a*b_" becomes
    // "%a%b\_%", where the last underscore stands for itself. An empty value becomes "%%", which
    // matches every row whose column is not null.
    QString pattern = QStringLiteral("%");
    for (QChar ch : value) {
        if (ch == QLatin1Char('*'))
            pattern += QLatin1Char('%');
        else if (ch == QLatin1Char('?'))
            pattern += QLatin1Char('_');
        else if (ch == QLatin1Char('%') || ch == QLatin1Char('_') || ch == QLatin1Char('\\'))
            pattern += QLatin1Char('\\') + ch;
        else
            pattern += ch;
    }
    return pattern + QLatin1Char('%');
}

// The operator goes into the SQL text itself, as it cannot be a bound parameter, so it must come
// from this fixed set. buildSearchQuery writes its BETWEEN clause on its own because that takes
// two values.
const char *sqlOperator(SearchOperator op)
{
    switch (op) {
    case SearchOperator::Equal: return "=";
    case SearchOperator::Less: return "<";
    case SearchOperator::LessOrEqual: return "<=";
    case SearchOperator::Greater: return ">";
    case SearchOperator::GreaterOrEqual: return ">=";
    case SearchOperator::Between: return "BETWEEN";
    }
    return "=";
}

} // namespace

// The position of a caption must equal the number of its SearchOperator, since buildSearchQuery
// uses the operator as an index into this list.
QStringList searchOperatorCaptions()
{
    return {QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
            QStringLiteral(">="), QStringLiteral("Between")};
}

QStringList searchCategories(bool validSolution)
{
    QStringList out;
    for (const Category &c : categories())
        if (validSolution || !c.needsSolution)
            out << c.caption;
    return out;
}

// An unknown category gives an empty list. For "Wells" without a solution, Label, Radius,
// Specified Discharge and Specified Head remain.
QStringList searchFields(const QString &category, bool validSolution)
{
    QStringList out;
    if (const Category *c = findCategory(category))
        for (const FieldSpec &f : c->fields)
            if (validSolution || !f.needsSolution)
                out << QString::fromLatin1(f.caption);
    return out;
}

bool isLabelField(const QString &field)
{
    return field == QLatin1String("Label") || field == QLatin1String("QUARN Label");
}

// Builds the conditions and their values side by side. The placeholders are bound by position, so
// each condition must be appended in the same order as its parameters. Searching "Label" of
// Piezometers for "MW" gives "Type = ? AND Label LIKE ? ESCAPE '\'" with the values "Piezometer"
// and "%MW%".
std::optional<SearchQuery> buildSearchQuery(const QString &category, const QString &field, SearchOperator op,
                                            const QString &value1, const QString &value2)
{
    const Category *c = findCategory(category);
    if (!c)
        return std::nullopt;
    const FieldSpec *spec = nullptr;
    for (const FieldSpec &f : c->fields)
        if (QLatin1String(f.caption) == field)
            spec = &f;
    // The pointer is tested before the column, so an unknown field and one with an empty column
    // name end the same way.
    if (!spec || !*spec->column)
        return std::nullopt;

    SearchQuery q;
    q.table = QString::fromLatin1(spec->resultTable ? c->resultTable : c->elementTable);
    q.resultsQuery = spec->setsResults;
    QStringList conditions;
    // The condition must belong to the table just chosen: "Drain <> 0" names a column of the
    // string table, while the result table is narrowed by SearchType = 'Drain'.
    const char *fixed = spec->resultTable ? c->resultCondition : c->elementCondition;
    if (*fixed) {
        conditions << QString::fromLatin1(fixed);
        q.params += c->conditionParams;
    }
    if (*spec->condition)
        conditions << QString::fromLatin1(spec->condition);

    // Column names come only from the category table, never from the user, because they are pasted
    // into the SQL text.
    QStringList columns{QString::fromLatin1(spec->column)};
    if (*spec->column2)
        columns << QString::fromLatin1(spec->column2);
    if (spec->text) {
        if (op != SearchOperator::Equal)
            return std::nullopt;
        for (const QString &column : columns) {
            conditions << column + QStringLiteral(" LIKE ? ESCAPE '\\'");
            q.params << containsPattern(value1);
        }
    } else {
        // Both values are parsed before anything is added, and the second is looked at for Between
        // alone, so leftover text in it does not spoil the other searches. The bounds are not put
        // in order: BETWEEN 5 AND 1 matches no row.
        const std::optional<double> v1 = parseDecimalNumber(value1);
        if (!v1)
            return std::nullopt;
        std::optional<double> v2;
        if (op == SearchOperator::Between) {
            v2 = parseDecimalNumber(value2);
            if (!v2)
                return std::nullopt;
        }
        // Every number compares as the user reads it.  The added recharge is
        // stored as the dialog shows it (the solver input turns its sign),
        // so it is not compared the other way round: "> 0.001" finds the
        // zones that add more than 0.001, not those that add less.
        for (const QString &column : columns) {
            // With two columns the comparison and its values are added twice, joined by AND. "%
            // error" >= 5 for barriers becomes "DeltaFlowNode >= ? AND DeltaFlowCntr >= ?" with 5
            // bound to both.
            if (op == SearchOperator::Between) {
                conditions << column + QStringLiteral(" BETWEEN ? AND ?");
                q.params << *v1 << *v2;
            } else {
                conditions << column + QLatin1Char(' ') + QLatin1String(sqlOperator(op)) + QStringLiteral(" ?");
                q.params << *v1;
            }
        }
    }
    // Passes the comparison on as text, with the values as typed: GreaterOrEqual with "5" gives
    // ">=5". Between is spelled out because its caption lacks the spaces and the AND.
    if (*spec->column2) {
        q.secondCriterion = op == SearchOperator::Between
            ? QStringLiteral(" BETWEEN ") + value1 + QStringLiteral(" AND ") + value2
            : searchOperatorCaptions().at(int(op)) + value1;
    } else if (category == QLatin1String("Inhomogeneities") && field == QLatin1String("QUARN Label")) {
        q.secondCriterion = QStringLiteral("QuarnLabel");
    }
    // Rows in the table's own order, so a list entry finds its row again.
    q.sql = QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY rowid").arg(q.table, conditions.join(QStringLiteral(" AND ")));
    return q;
}

// Gives one label per row, duplicates and empty labels included, so the position in the list is
// the position of the row. Label is read by name from SELECT *, so every table in the category
// list needs that column.
QStringList runSearch(Database &db, const SearchQuery &query)
{
    QStringList labels;
    Recordset rs = db.openRecordset(query.sql, query.params);
    for (; !rs.isEof(); rs.moveNext())
        labels << rs.value(QStringLiteral("Label")).toString();
    return labels;
}

QString searchEntryText(int number, const QString &label)
{
    return QString::number(number) + QStringLiteral(") ") + label;
}

QString searchMatchesText(int count)
{
    return QString::number(count) + QStringLiteral(" Matches Found");
}

} // namespace quarn
