/*
 * Draws one row of a search result in its selected look, or puts its normal look back when the
 * selection moves on. searchHighlight runs the search's SQL again, steps to the wanted row and
 * picks a drawing routine by category and by whether the row comes from the results or from the
 * elements. Restoring depends on the same query, category and criterion as the selecting call,
 * because the marks to erase and the colour to restore are worked out again and stored nowhere.
 * Failures after the row is found go to the caller, except those of test points, which show a
 * message and let the walk continue.
 */
#include "results/display/SearchHighlight.h"

#include "base/NumberFormat.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "base/TextHelpers.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "elements/Barriers.h"
#include "elements/ElementDraw.h"
#include "elements/Inhomogeneities.h"
#include "elements/Linesinks.h"
#include "elements/TestPoints.h"
#include "elements/VertexRecords.h"
#include "elements/Wells.h"
#include "view/VGraphGDI.h"

#include <QStringList>

#include <optional>

namespace quarn {

namespace {

constexpr double kSegmentWidth = 2.5;

QuarnError noCurrentRecord() { return QuarnError(3021, QStringLiteral("No current record.")); }

// Text that valNumber throws on counts as 0, so such a criterion compares with 0 and does not
// fail.
double criterionNumber(const QString &text)
{
    try {
        return valNumber(text);
    } catch (...) {
        return 0;
    }
}

// The opening bracket belongs to the test: the category "Linesinks" does not match and is handled
// separately.
bool isLinesinkStringCategory(const QString &category)
{
    return category.startsWith(QLatin1String("Linesink Strings ("));
}

// The segment of a result row: two points, base-map coordinates.
struct Segment
{
    double x[2];
    double y[2];
};

void drawSegment(const ElementDrawContext &ctx, const Segment &s, ColorRef color)
{
    ctx.gdi.vgGDIPolyline(s.x, s.y, 2, color, kSegmentWidth, PenSolid);
}

// A line-sink result segment: yellow with both end markers while selected;
// otherwise the markers erased and the segment drawn in its restore colour.
void drawLinesinkSegment(const ElementDrawContext &ctx, const Segment &s, ColorRef color, bool selected)
{
    if (selected) {
        drawSegment(ctx, s, rgbColor(255, 255, 0));
        ElemDrawVertex(ctx, s.x[0], s.y[0], DrawSelected);
        ElemDrawVertex(ctx, s.x[1], s.y[1], DrawSelected);
        return;
    }
    // The erasing comes first, so that the segment is drawn over whatever it touches.
    ElemDrawVertex(ctx, s.x[0], s.y[0], DrawErase);
    ElemDrawVertex(ctx, s.x[1], s.y[1], DrawErase);
    drawSegment(ctx, s, color);
}

// An inhomogeneity or barrier result segment (first vertex to centre),
// judged by the criterion of the last search.
void highlightSegments(const ElementDrawContext &ctx, Segment s, double vertexError, double centerError,
                       bool selected, ColorRef color, const QString &criterion)
{
    bool whole = false;
    bool vertexPasses = false;
    bool centrePasses = false;
    // A criterion that starts with a letter is a label, any other an error condition. An empty one
    // takes the second path and passes at neither end.
    if (!criterion.isEmpty() && criterion.at(0).isLetter()) {
        // A label search: the whole segment, to its far end.
        whole = true;
        // The row holds the first vertex and the centre, and the far end mirrors the first vertex
        // about the centre: 10 and 15 give 20. The segment is passed by value, so the caller's
        // copy keeps its centre.
        s.x[1] = 2 * s.x[1] - s.x[0];
        s.y[1] = 2 * s.y[1] - s.y[0];
    } else {
        vertexPasses = meetsErrorCriterion(criterion, vertexError);
        centrePasses = meetsErrorCriterion(criterion, centerError);
    }
    // Selecting by error marks only the ends that pass and draws no line; selecting by label draws
    // the line and no markers.
    if (selected) {
        if (whole)
            drawSegment(ctx, s, rgbColor(255, 0, 0));
        if (vertexPasses)
            ElemDrawVertex(ctx, s.x[0], s.y[0], DrawSelected);
        if (centrePasses)
            ElemDrawVertex(ctx, s.x[1], s.y[1], DrawSelected);
        return;
    }
    // Only ends that pass the criterion are erased, as only those were marked. The line is then
    // redrawn as far as it was taken above: to the far end for a label, otherwise to the centre.
    if (vertexPasses)
        ElemDrawVertex(ctx, s.x[0], s.y[0], DrawErase);
    if (centrePasses)
        ElemDrawVertex(ctx, s.x[1], s.y[1], DrawErase);
    drawSegment(ctx, s, color);
}

// A test point, with its result when a solution is valid and the display
// mode shows results.  Never erased first: the normal look is drawn over.
void highlightTestPoint(const ElementDrawContext &ctx, std::int32_t vid, int mode)
{
    try {
        // Without a valid solution, with display mode 0 or without a row for this point, the
        // element itself is drawn further down.
        if (ctx.display.validSolution && ctx.display.tpMode != 0) {
            const QVariantList r = ctx.db.firstRow(
                QStringLiteral("SELECT X, Y, Type, ModelHead, ObsHead, ModelFlow, ObsStreamFlow FROM TPResults "
                               "WHERE VID = ? ORDER BY rowid LIMIT 1"),
                {vid});
            if (!r.isEmpty()) {
                // Piezometers and lake stages compare heads, gages compare flows. A result row of
                // another type draws nothing, and the plain element is not tried in its place.
                const QString type = r[2].toString();
                if (type == QLatin1String("Piezometer") || type == QLatin1String("Lake Stage"))
                    ModelDrawTestPoint(ctx, r[0].toDouble(), r[1].toDouble(), r[3].toDouble(), r[4].toDouble(),
                                       ctx.display.tpMode, mode, type);
                else if (type == QLatin1String("Gage"))
                    ModelDrawTestPoint(ctx, r[0].toDouble(), r[1].toDouble(), r[5].toDouble(), r[6].toDouble(),
                                       ctx.display.tpMode, mode, type);
                return;
            }
        }
        const QVariantList t = ctx.db.firstRow(QStringLiteral("SELECT v.X, v.Y, t.Type FROM TestPoints t "
                                                              "JOIN Vertices v ON v.VID = t.VID WHERE t.VID = ?"),
                                               {vid});
        if (t.isEmpty())
            throw noCurrentRecord();
        // The zeros stand in for the model value, the observed value and the display mode, as no
        // result is shown.
        ModelDrawTestPoint(ctx, t[0].toDouble(), t[1].toDouble(), 0, 0, 0, mode, t[2].toString());
    } catch (...) {
        // The walk goes on; the map is refreshed at its end.
        ctx.prompter.message(QStringLiteral("Unable to highlight!"), MsgButtons::Ok, MsgIcon::Exclamation,
                             QStringLiteral("Can't Highlight"));
    }
}

// A well found by its label (element or result row alike).
void highlightWell(const ElementDrawContext &ctx, const QString &label, int mode)
{
    // When several wells share a label, the one stored first is drawn.
    const QVariantList w = ctx.db.firstRow(QStringLiteral("SELECT w.Setback, w.Radius, w.PPWell, w.Transient, v.X, v.Y "
                                                          "FROM Wells w JOIN Vertices v ON v.VID = w.VID "
                                                          "WHERE w.Label = ? ORDER BY w.rowid LIMIT 1"),
                                           {label});
    if (w.isEmpty())
        throw noCurrentRecord();
    // The arguments follow the order ElemDrawWell takes, not that of the SELECT: the coordinates
    // are its fifth and sixth columns.
    ElemDrawWell(ctx, w[4].toDouble(), w[5].toDouble(), w[0].toDouble(), w[1].toDouble(), std::int32_t(w[2].toInt()),
                 std::int32_t(w[3].toInt()), mode);
}

ColorRef colorOfLabel(Database &db, const char *table, const QString &label)
{
    // The table name is pasted into the SQL and must be one fixed in the code; the label is bound
    // as a parameter. Without a valid result the colour is black.
    const QVariant color = db.scalar(
        QStringLiteral("SELECT Color FROM %1 WHERE Label = ? ORDER BY rowid LIMIT 1").arg(QLatin1String(table)), {label});
    return color.isValid() ? ColorRef(color.toLongLong()) : rgbColor(0, 0, 0);
}

} // namespace

bool meetsErrorCriterion(const QString &criterion, double value)
{
    // The two-character operators must be tested first, or ">=5" would match ">" and leave "=5" to
    // be read as the number.
    if (criterion.startsWith(QLatin1String(">="))) return value >= criterionNumber(criterion.mid(2));
    if (criterion.startsWith(QLatin1Char('>'))) return value > criterionNumber(criterion.mid(1));
    if (criterion.startsWith(QLatin1String("<="))) return value <= criterionNumber(criterion.mid(2));
    if (criterion.startsWith(QLatin1Char('<'))) return value < criterionNumber(criterion.mid(1));
    if (criterion.startsWith(QLatin1Char('='))) return value == criterionNumber(criterion.mid(1));
    // A leading blank marks a range. Its bounds are the tokens at index 2 and at index n, the
    // count ParseString returns, and both are exclusive: bounds of 1 and 5 pass 3 but neither 1
    // nor 5. Unlike the single comparisons, a bound that is not a number raises an error.
    if (criterion.startsWith(QLatin1Char(' '))) {
        QStringList tokens;
        const int n = ParseString(criterion, tokens, QStringLiteral(" "));
        if (n < 4)
            throw QuarnError(13, QStringLiteral("Type mismatch"));
        const std::optional<double> low = parseNumber(tokens.at(2));
        const std::optional<double> high = parseNumber(tokens.at(n));
        if (!low || !high)
            throw QuarnError(13, QStringLiteral("Type mismatch"));
        return *low < value && value < *high;
    }
    // Any other beginning, or an empty criterion, passes nothing.
    return false;
}

ColorRef linesinkSegmentColor(Database &db, const QString &category, const QString &label)
{
    if (category == QLatin1String("Linesink Strings (Discharge)"))
        return paletteColor(5);
    if (category == QLatin1String("Linesink Strings (Drain)"))
        return paletteColor(6);
    if (category == QLatin1String("Linesink Strings (Farfield)"))
        return paletteColor(3);
    if (category == QLatin1String("Linesink Strings (Galleries)"))
        return rgbColor(0, 255, 0);
    if (category == QLatin1String("Linesink Strings (Nearfield)"))
        return rgbColor(0, 0, 255);
    if (category == QLatin1String("Linesink Strings (Stream)"))
        return rgbColor(255, 26, 209);
    // "Linesink Strings (All)", "Linesinks" (and the lakes, drawn as all are):
    // the kind colour of the owning string.
    const QVariantList s = db.firstRow(QStringLiteral("SELECT HeadSpecified, Drain, Routing, Farfield, Gallery "
                                                      "FROM LinesinkStrings WHERE Label = ? ORDER BY rowid LIMIT 1"),
                                       {label});
    if (s.isEmpty())
        throw noCurrentRecord();
    // This return comes before the other flags are looked at, so a string without specified head
    // keeps this colour even if its Gallery flag is set.
    if (s[0].toInt() == 0)
        return paletteColor(5);
    ColorRef color = rgbColor(0, 0, 255);
    // Drain wins over routing, and routing over far field. The gallery test stands apart and
    // overrides all three, so a drain that is also a gallery comes out green.
    if (s[1].toInt() != 0)
        color = paletteColor(6);
    else if (s[2].toInt() != 0)
        color = rgbColor(255, 26, 209);
    else if (s[3].toInt() == 1)
        color = paletteColor(3);
    if (s[4].toInt() != 0)
        color = rgbColor(0, 255, 0);
    return color;
}

bool searchHighlight(const ElementDrawContext &ctx, const SearchQuery &query, const QString &category, int index,
                     bool selected)
{
    // A negative index means no row; nothing is queried or refreshed.
    if (index < 0)
        return false;
    // The optional lets the query be built inside the try block and still be used after it.
    std::optional<SqlQuery> found;
    try {
        found.emplace(ctx.db, query.sql);
        // Parameters are bound from 1, while the list counts from 0.
        for (int i = 0; i < query.params.size(); ++i)
            found->bind(i + 1, query.params.at(i));
        // The index counts from 0 in the query's own order, so index 2 takes three calls of
        // next(). If the rows run out sooner, the map is still refreshed before the function gives
        // up.
        for (int row = 0; row <= index; ++row)
            if (!found->next()) {
                ctx.gdi.vgGDIRefresh();
                return false;
            }
    } catch (const QuarnError &) {
        return false;
    }
    SqlQuery &q = *found;
    // Columns are fetched by name, because each search selects its own set of them.
    const auto number = [&q](const char *column) { return q.toDouble(q.columnIndex(QString::fromLatin1(column))); };
    const auto text = [&q](const char *column) { return q.toText(q.columnIndex(QString::fromLatin1(column))); };
    const int mode = selected ? DrawSelected : DrawNormal;
    const bool results = query.resultsQuery;

    if (category == QLatin1String("Inhomogeneities") || category == QLatin1String("Horizontal Barriers")) {
        const bool inho = category == QLatin1String("Inhomogeneities");
        if (results) {
            const Segment s{{number("X1"), number("XC")}, {number("Y1"), number("YC")}};
            const ColorRef color = colorOfLabel(ctx.db, inho ? "Inhomogeneities" : "NoFlowStrings", text("Label"));
            // This must be the same test as in highlightSegments. For a label search the error
            // columns are not read and 0 is passed, which that function then ignores.
            const bool labelSearch = !query.secondCriterion.isEmpty() && query.secondCriterion.at(0).isLetter();
            const double vertexError = labelSearch ? 0 : number(inho ? "DeltaPNode" : "DeltaFlowNode");
            const double centreError = labelSearch ? 0 : number(inho ? "DeltaPCntr" : "DeltaFlowCntr");
            highlightSegments(ctx, s, vertexError, centreError, selected, color, query.secondCriterion);
        } else if (inho) {
            const std::int32_t pid = std::int32_t(number("PID"));
            // The old look is erased first in both cases, then the whole element is drawn in the
            // new one. The stored colour matters only for the normal look.
            ElemDrawInho(ctx, pid, DrawErase, false, 0);
            if (selected)
                ElemDrawInho(ctx, pid, DrawSelected, false, 0);
            else
                ElemDrawInho(ctx, pid, DrawNormal, false, ColorRef(number("Color")));
        } else {
            const std::int32_t pid = std::int32_t(number("PID"));
            const bool closed = number("Closed") != 0;
            ElemDrawNoFlowString(ctx, pid, DrawErase, closed);
            ElemDrawNoFlowString(ctx, pid, mode, closed);
        }
    } else if (isLinesinkStringCategory(category) || category == QLatin1String("Linesinks")) {
        // The category "Linesinks" is drawn segment by segment even for an element search, so its
        // query must supply the four coordinates and the label. The other element searches redraw
        // the whole string by its PID.
        if (results || category == QLatin1String("Linesinks")) {
            const Segment s{{number("X1"), number("X2")}, {number("Y1"), number("Y2")}};
            // A selected segment of a kind's category needs no restore colour.
            const bool kindColour = category == QLatin1String("Linesinks")
                                    || category == QLatin1String("Linesink Strings (All)")
                                    || category == QLatin1String("Linesink Strings (Lakes)");
            // Where the colour depends on the owning string it is looked up even while selecting,
            // so a label without a string fails in both directions.
            const ColorRef color = kindColour || !selected ? linesinkSegmentColor(ctx.db, category, text("Label"))
                                                           : rgbColor(255, 255, 0);
            drawLinesinkSegment(ctx, s, color, selected);
        } else {
            const std::int32_t pid = std::int32_t(number("PID"));
            ElemDrawLinesinkString(ctx, pid, DrawErase);
            ElemDrawLinesinkString(ctx, pid, mode);
        }
    } else if (category == QLatin1String("Piezometers") || category == QLatin1String("Gages")
               || category == QLatin1String("Lake Stages")) {
        highlightTestPoint(ctx, std::int32_t(number("VID")), mode);
    } else if (category == QLatin1String("Wells")) {
        // Element and result rows alike name the well by its label.
        highlightWell(ctx, text("Label"), mode);
    }
    // One refresh covers everything drawn above. A category that matches no branch draws nothing
    // but still gets here.
    ctx.gdi.vgGDIRefresh();
    // True means that the row was found, not that something was drawn.
    return true;
}

} // namespace quarn
