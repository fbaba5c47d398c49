/*
 * Stores line-sink strings and draws them with their colours, shadows, markers and stream
 * linkages. A LinesinkStyle carries what the drawing needs of a row; it comes either from the
 * table through loadStyles or straight from the dialog values through linesinkStyleOf. Both
 * drawing entry points end in drawLinesinkString, which paints the segments first and the selected
 * segment and linkages on top. Linkages come from the LSResults table through LinkageTable and are
 * drawn only while a valid solution exists.
 */
#include "elements/Linesinks.h"

#include "base/FailureReport.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "solver/run/RunFiles.h"
#include "view/PictureBox.h"
#include "view/VGraphGDI.h"

#include <algorithm>
#include <vector>

namespace quarn {

namespace {

constexpr double kSegmentWidth = 2.5;  // points
constexpr double kLinkWidth = 5.0;
constexpr double kEndDotWidth = 10.0;
constexpr ColorRef kWhite = rgbColor(255, 255, 255);
constexpr ColorRef kBlack = rgbColor(0, 0, 0);

// A required text field refuses the empty text: an empty box keeps the field's default.
QVariant textOr(const QString &text, const QString &whenEmpty)
{
    return text.isEmpty() ? QVariant(whenEmpty) : QVariant(text);
}

void segment(const ElementDrawContext &ctx, double x1, double y1, double x2, double y2, ColorRef color, double width)
{
    const double xs[] = {x1, x2};
    const double ys[] = {y1, y2};
    ctx.gdi.vgGDIPolyline(xs, ys, 2, color, width, PenSolid);
}

// The segments of a string as polylines of at most 5000 points (the drawing
// layer's limit), each starting where the previous one ended.
void drawAsPolyline(const ElementDrawContext &ctx, const QList<VertexRow> &vertices, ColorRef color, double width)
{
    constexpr qsizetype kMaxPoints = 5000;
    std::vector<double> xs, ys;
    xs.reserve(std::min(vertices.size(), kMaxPoints));
    ys.reserve(xs.capacity());
    // Stepping by one less than the limit makes neighbouring pieces share a vertex, so no segment
    // is lost between them. For 12000 vertices the pieces cover indices 0 to 4999, 4999 to 9998
    // and 9998 to 11999. The loop stops when only the shared vertex is left, as with exactly 5000.
    for (qsizetype start = 0; start + 1 < vertices.size(); start += kMaxPoints - 1) {
        const qsizetype end = std::min(vertices.size(), start + kMaxPoints);
        xs.clear();
        ys.clear();
        for (qsizetype i = start; i < end; ++i) {
            xs.push_back(vertices[i].X);
            ys.push_back(vertices[i].Y);
        }
        ctx.gdi.vgGDIPolyline(xs, ys, int(xs.size()), color, width, PenSolid);
    }
}

// The where text becomes part of the SQL, so values belong in params, in the order of their
// question marks. An empty text selects every string. Rows come in rowid order, which is also the
// order in which the layer paints them.
QList<std::pair<std::int32_t, LinesinkStyle>> loadStyles(Database &db, const QString &where, const QVariantList &params)
{
    QList<std::pair<std::int32_t, LinesinkStyle>> styles;
    SqlQuery q(db, QStringLiteral("SELECT PID, Label, HeadSpecified, Drain, Routing, Farfield, Gallery "
                                  "FROM LinesinkStrings ") + where + QStringLiteral(" ORDER BY rowid"));
    // SQL parameters count from 1, the list from 0.
    for (int i = 0; i < params.size(); ++i)
        q.bind(i + 1, params[i]);
    while (q.next()) {
        LinesinkStyle s;
        s.PID = std::int32_t(q.toInt(0));
        s.Label = q.toText(1);
        s.HeadSpecified = std::int32_t(q.toInt(2));
        s.Drain = std::int32_t(q.toInt(3));
        s.Routing = std::int32_t(q.toInt(4));
        s.Farfield = std::int32_t(q.toInt(5));
        s.Gallery = std::int32_t(q.toInt(6));
        styles.append({s.PID, s});
    }
    return styles;
}

// Draws the links of one string: from the end point of each of its result rows to the start point
// of the line-sink named in LinkedTo, or a dot where the stream ends. Any other LinkedTo text
// draws nothing.
void drawLinkages(const ElementDrawContext &ctx, const LinesinkStyle &style, const LinkageTable &links)
{
    for (const LinkageTable::Link &row : links.ofLabel(style.Label)) {
        if (row.LinkedTo.startsWith(QLatin1String("LS"))) {
            const LinkageTable::Link *target = links.find(row.LinkedTo);
            // A missing target ends the linkages of this string at once; those already drawn stay.
            // The caller swallows the failure for a selected string and passes it on in other
            // modes.
            if (!target)
                throw QuarnError(3021, QStringLiteral("No current record."));
            segment(ctx, row.X2, row.Y2, target->X1, target->Y1, rgbColor(255, 0, 0), kLinkWidth);
        } else if (row.LinkedTo == QLatin1String(" END_LINESINK")) {
            // A segment of no length, drawn 10 points wide, serves as the end dot. The compared
            // text begins with a blank.
            segment(ctx, row.X2, row.Y2, row.X2, row.Y2, kBlack, kEndDotWidth);
        }
    }
}

} // namespace

// The argument is a copy, so the caller's values stay as they were. What is not reset here carries
// over to the next string, among others StartHead, EndHead and FarField.
LinesinkProperties linesinkPresets(LinesinkProperties last)
{
    last.Label.clear();
    // An empty label sets both scenario tags back to none.
    last.Scenario_Resistance = QStringLiteral("__NONE__");
    last.Scenario_FluxName = QStringLiteral("__NONE__");
    last.Routing = 0;
    last.EndStream = 0;
    last.Resistance = 0;
    last.LSWidth = 0;
    last.Depth = 0;
    last.kind = LinesinkKind::HeadSpecified;
    last.TotalDischarge = 0;
    last.chkScenario = false;
    return last;
}

bool stageTableNameRefused(bool namesTable, const QString &table)
{
    // An empty name is never refused, and neither is a bad one while namesTable is false.
    return namesTable && !table.isEmpty() && !isValidRunBaseName(table);
}

// The location chosen in the dialog is stored with the rest: a string whose
// row lacked it read "Unkown" when its dialog was opened again.
void insertLinesinkRow(Database &db, std::int32_t pid, const LinesinkProperties &p)
{
    const bool headSpecifiedKind = p.kind == LinesinkKind::HeadSpecified;
    const int drain = p.kind == LinesinkKind::Drain ? 1 : 0;
    const int gallery = p.kind == LinesinkKind::Gallery ? 1 : 0;
    // The Lake option's state: -1 when chosen.
    const int lake = p.kind == LinesinkKind::Lake ? -1 : 0;
    // Every kind except DischargeSpecified counts as head-specified: a drain stores HeadSpecified
    // 1 and Drain 1, with Gallery, Lake and Farfield 0.
    const int headSpecified = p.kind == LinesinkKind::DischargeSpecified ? 0 : 1;
    // The 26 values are bound by position and must follow the column list. FarField is kept only
    // for the plain head-specified kind and is otherwise written as 0. Empty scenario tags become
    // a blank, while an empty outlet table becomes the none tag.
    db.execute(QStringLiteral("INSERT INTO LinesinkStrings (PID, Label, HeadSpecified, StartingHead, EndingHead, "
                              "Resistance, Width, Depth, Routing, EndStream, OverlandFlow, EndInflow, Precipitation, "
                              "Evapotranspiration, ScenResistance, ScenFluxName, Drain, Gallery, TotalDischarge, "
                              "Lake, chkScenario, Farfield, InletStream, OutletStream, OutletTable, AutoSWIZC) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {pid, p.Label.isEmpty() ? QVariant() : QVariant(p.Label), headSpecified, p.StartHead, p.EndHead,
                p.Resistance, p.LSWidth, p.Depth, p.Routing, p.EndStream, p.OverlandFlow, p.EndInflow,
                p.Precipitation, p.Evapotranspiration, textOr(p.Scenario_Resistance, QStringLiteral(" ")),
                textOr(p.Scenario_FluxName, QStringLiteral(" ")), drain, gallery, p.TotalDischarge, lake,
                p.chkScenario, headSpecifiedKind ? p.FarField : 0, p.InletStream, p.OutletStream,
                textOr(p.OutletTable, QStringLiteral("__NONE__")), p.AutoSWIZC});
}

// These flags must follow the same rules as insertLinesinkRow, or a string would change colour
// once its style is read back from the table. The style has no lake flag, so a lake string is
// coloured like a head-specified one.
LinesinkStyle linesinkStyleOf(std::int32_t pid, const LinesinkProperties &p)
{
    LinesinkStyle s;
    s.PID = pid;
    s.Label = p.Label;
    s.HeadSpecified = p.kind == LinesinkKind::DischargeSpecified ? 0 : 1;
    s.Drain = p.kind == LinesinkKind::Drain ? 1 : 0;
    s.Gallery = p.kind == LinesinkKind::Gallery ? 1 : 0;
    s.Routing = p.Routing;
    s.Farfield = p.kind == LinesinkKind::HeadSpecified ? p.FarField : 0;
    return s;
}

ColorRef linesinkColor(const LinesinkStyle &s)
{
    // This test comes first and returns, so a discharge-specified string stays purple whatever its
    // other flags say.
    if (s.HeadSpecified == 0)
        return rgbColor(128, 0, 128);
    ColorRef color = rgbColor(0, 0, 255);
    if (s.Drain != 0)
        color = rgbColor(128, 128, 0);
    else if (s.Routing != 0)
        color = rgbColor(90, 47, 0);
    else if (s.Farfield != 0)
        color = rgbColor(0, 128, 128);
    // A separate test, not part of the chain above, so that Gallery wins over Drain, Routing and
    // Farfield: with Drain 1 and Gallery 1 the string is green.
    if (s.Gallery != 0)
        color = rgbColor(0, 255, 0);
    return color;
}

LinkageTable LinkageTable::load(Database &db)
{
    LinkageTable t;
    SqlQuery q(db, QStringLiteral("SELECT Label, QuarnLabel, X1, Y1, X2, Y2, LinkedTo FROM LSResults ORDER BY rowid"));
    while (q.next()) {
        // The braces fill Link in the order of its members, which the selected columns after Label
        // must match.
        Link link{q.toText(1), q.toDouble(2), q.toDouble(3), q.toDouble(4), q.toDouble(5), q.toText(6)};
        // Keys are stored in upper case to make lookups ignore case; find folds its argument the
        // same way. One label can own many rows, kept in rowid order.
        t.mByLabel[q.toText(0).toUpper()].append(link);
        const QString key = link.QuarnLabel.toUpper();
        // When a QuarnLabel occurs twice, the first row wins.
        if (!t.mByQuarnLabel.contains(key))
            t.mByQuarnLabel.insert(key, link);
    }
    return t;
}

const LinkageTable::Link *LinkageTable::find(const QString &quarnLabel) const
{
    const auto it = mByQuarnLabel.constFind(quarnLabel.toUpper());
    // The pointer leads into the table itself, so it must not outlive the table. An unknown label
    // gives null.
    return it == mByQuarnLabel.cend() ? nullptr : &*it;
}

void drawLinesinkString(const ElementDrawContext &ctx, const LinesinkStyle &style, const QList<VertexRow> &vertices,
                        int mode, std::int32_t selectedVID, const LinkageTable *links)
{
    // The normal colour is settled before drawModeColor is called, so the 0 passed there is never
    // used. A mode outside the first three gives black.
    const ColorRef color = mode == DrawNormal ? linesinkColor(style) : drawModeColor(ctx, mode, 0);
    const bool markersWanted = ctx.display.showLinesinkVertices || ctx.display.linesinkEntry;
    // The first vertex's marker and the markers at segment ends, by mode.
    int firstSymbol = 0, endSymbol = 0;
    // Markers take the line's colour unless the string is selected; when erasing, that is the back
    // colour.
    ColorRef markerColor = color;
    if (mode == DrawSelected) {
        firstSymbol = DiamondInDiamond;
        endSymbol = FilledDiamond;
        markerColor = kBlack;
    } else if (mode == DrawErase) {
        firstSymbol = DiamondInDiamond;
        endSymbol = FilledDiamond;
    } else if (markersWanted) {
        firstSymbol = FilledDiamond;
        endSymbol = FilledDiamond;
    }
    if (!vertices.isEmpty()) {
        // On a picture box each segment is rastered exactly, and a shadow no
        // wider than the segment lies wholly under it: it can be left out.
        // Without markers the segments then share one colour, and the string
        // can go to the picture as one polyline: the same pixels, far faster.
        const PictureBox *picture = ctx.gdi.pictureTarget();
        const bool exact = picture && picture->rasterMode() == PictureBox::RasterMode::Copy;
        // Both widths are raised to at least one pixel before they are compared, so a shadow that
        // comes to 0 pixels counts as 1 and is always hidden under the segment.
        const bool shadowHidden = exact
            && std::max(1, ctx.gdi.pointsToPixels(ctx.display.linesinkShadow))
                <= std::max(1, ctx.gdi.pointsToPixels(kSegmentWidth));
        const VertexRow &first = vertices.first();
        if (firstSymbol)
            ctx.gdi.vgGDISymbol(first.X, first.Y, firstSymbol, markerColor, 1, 0, 1);
        if (shadowHidden && !endSymbol) {
            drawAsPolyline(ctx, vertices, color, kSegmentWidth);
        } else {
            // The order within a pass shows in the picture: a shadow goes under its own segment
            // but over the end of the previous one. That is why a string with a visible shadow
            // cannot be drawn as one polyline.
            for (qsizetype i = 1; i < vertices.size(); ++i) {
                const VertexRow &a = vertices[i - 1], &b = vertices[i];
                if (!shadowHidden)
                    segment(ctx, a.X, a.Y, b.X, b.Y, kWhite, ctx.display.linesinkShadow);
                segment(ctx, a.X, a.Y, b.X, b.Y, color, kSegmentWidth);
                // Both ends are marked each time, since the next shadow and segment cover the
                // marker on the shared vertex.
                if (endSymbol) {
                    ctx.gdi.vgGDISymbol(a.X, a.Y, endSymbol, markerColor, 1, 0, 1);
                    ctx.gdi.vgGDISymbol(b.X, b.Y, endSymbol, markerColor, 1, 0, 1);
                }
            }
        }
    }
    auto afterSegments = [&] {
        if (mode == DrawSelected) {
            for (qsizetype i = 1; i < vertices.size(); ++i) {
                // The yellow segment is the one that ends at selectedVID. The search starts at the
                // second vertex, so the VID of the first one, or one not in the string, highlights
                // nothing.
                if (vertices[i].VID == selectedVID) {
                    const VertexRow &a = vertices[i - 1], &b = vertices[i];
                    segment(ctx, a.X, a.Y, b.X, b.Y, rgbColor(255, 255, 0), kSegmentWidth);
                    break;
                }
            }
        }
        if (ctx.display.showStreamLinkages && ctx.display.validSolution) {
            // The layer pass hands in one table for all strings; a single string loads its own.
            if (links) {
                drawLinkages(ctx, style, *links);
            } else {
                const LinkageTable own = LinkageTable::load(ctx.db);
                drawLinkages(ctx, style, own);
            }
        }
    };
    if (mode == DrawSelected) {
        try {
            afterSegments();
        } catch (...) {
            // A highlight goes on whatever fails after the segments.
        }
    } else {
        afterSegments();
    }
}

void ElemDrawLinesinkString(const ElementDrawContext &ctx, std::int32_t pid, int mode, std::int32_t selectedVID)
{
    trapFailures(ctx.prompter, QStringLiteral("ElemDrawLinesinkString"), FailureForm::Long, [&] {
        const auto styles = loadStyles(ctx.db, QStringLiteral("WHERE PID = ?"), {pid});
        // Without a row in LinesinkStrings the string is still drawn from its vertices, with the
        // default style.
        LinesinkStyle style;
        style.PID = pid;
        if (!styles.isEmpty())
            style = styles.first().second;
        drawLinesinkString(ctx, style, loadVertices(ctx.db, pid), mode, selectedVID, nullptr);
    });
}

void ElemDrawAllLinesinks(const ElementDrawContext &ctx)
{
    trapFailures(ctx.prompter, QStringLiteral("ElemDrawAllLinesinks"), FailureForm::Long, [&] {
        const auto styles = loadStyles(ctx.db, QString(), {});
        if (styles.isEmpty())
            return;
        const QHash<std::int32_t, QList<VertexRow>> byOwner
            = loadVerticesOfOwners(ctx.db, QStringLiteral("LinesinkStrings"));
        // Loaded once and before the loop, so a failure here reaches the outer trap and no string
        // is drawn.
        std::optional<LinkageTable> links;
        if (ctx.display.showStreamLinkages && ctx.display.validSolution)
            links = LinkageTable::load(ctx.db);
        // Each string has its own trap inside the outer one, so a failing string shows its box and
        // the loop goes on. A string without vertices gets an empty list and draws no segments,
        // though its linkages may still appear.
        for (const auto &[pid, style] : styles) {
            // The bindings are captured by name: clang 14 (the fuzz build)
            // refuses a lambda that names a structured binding.
            trapFailures(ctx.prompter, QStringLiteral("ElemDrawLinesinkString"), FailureForm::Long,
                         [&, pid = pid, &style = style] {
                             drawLinesinkString(ctx, style, byOwner.value(pid), DrawNormal, 0,
                                                links ? &*links : nullptr);
                         });
        }
    });
}

} // namespace quarn
