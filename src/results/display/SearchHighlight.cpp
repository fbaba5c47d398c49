#include "results/display/SearchHighlight.h"

#include "base/NumberFormat.h"
#include "base/QuarnError.h"
#include "base/TextHelpers.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "view/PictureBox.h"
#include "view/VGraphGDI.h"

#include <QStringList>

#include <optional>

namespace quarn {

namespace {

double criterionNumber(const QString &text)
{
    try {
        return valNumber(text);
    } catch (...) {
        return 0;
    }
}

MapPoint vertexOf(Database &db, qint64 vid)
{
    const QVariantList row = db.firstRow(QStringLiteral("SELECT X, Y FROM Vertices WHERE VID = ?"), {vid});
    if (row.size() < 2)
        throw QuarnError(3021, QStringLiteral("No current record."));
    return MapPoint{row.at(0).toDouble(), row.at(1).toDouble()};
}

std::vector<MapPoint> verticesOf(Database &db, qint64 pid)
{
    std::vector<MapPoint> points;
    SqlQuery q(db, QStringLiteral("SELECT X, Y FROM Vertices WHERE PID = ? ORDER BY Seq"));
    q.bind(1, pid);
    while (q.next())
        points.push_back(MapPoint{q.toDouble(0), q.toDouble(1)});
    return points;
}

bool hasColumn(const SqlQuery &q, const QString &name)
{
    try {
        q.columnIndex(name);
        return true;
    } catch (const QuarnError &) {
        return false;
    }
}

} // namespace

bool meetsErrorCriterion(const QString &criterion, double value)
{
    if (criterion.startsWith(QLatin1String(">="))) return value >= criterionNumber(criterion.mid(2));
    if (criterion.startsWith(QLatin1Char('>'))) return value > criterionNumber(criterion.mid(1));
    if (criterion.startsWith(QLatin1String("<="))) return value <= criterionNumber(criterion.mid(2));
    if (criterion.startsWith(QLatin1Char('<'))) return value < criterionNumber(criterion.mid(1));
    if (criterion.startsWith(QLatin1Char('='))) return value == criterionNumber(criterion.mid(1));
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
    return false;
}

HighlightFigure searchHighlightFigure(Database &db, const SearchQuery &query, const QString &category, int index)
{
    HighlightFigure figure;
    if (index < 0)
        return figure;
    std::optional<SqlQuery> found;
    try {
        found.emplace(db, query.sql);
        for (int i = 0; i < query.params.size(); ++i)
            found->bind(i + 1, query.params.at(i));
        for (int row = 0; row <= index; ++row)
            if (!found->next())
                return figure;
    } catch (const QuarnError &) {
        return figure;
    }
    SqlQuery &q = *found;
    const auto value = [&q](const char *column) { return q.toDouble(q.columnIndex(QString::fromLatin1(column))); };
    const QString table = query.table;

    if (table.compare(QLatin1String("LSResults"), Qt::CaseInsensitive) == 0) {
        figure.lines.push_back({MapPoint{value("X1"), value("Y1")}, MapPoint{value("X2"), value("Y2")}});
    } else if (table.compare(QLatin1String("INResults"), Qt::CaseInsensitive) == 0
               || table.compare(QLatin1String("NFResults"), Qt::CaseInsensitive) == 0) {
        const MapPoint first{value("X1"), value("Y1")};
        const MapPoint centre{value("XC"), value("YC")};
        const QString &criterion = query.secondCriterion;
        const bool errorSearch = !criterion.isEmpty() && !criterion.at(0).isLetter();
        if (!errorSearch) {
            figure.lines.push_back({first, centre, MapPoint{2 * centre.X - first.X, 2 * centre.Y - first.Y}});
        } else {
            const bool inho = table.compare(QLatin1String("INResults"), Qt::CaseInsensitive) == 0;
            const double vertexError = value(inho ? "DeltaPNode" : "DeltaFlowNode");
            const double centreError = value(inho ? "DeltaPCntr" : "DeltaFlowCntr");
            const bool vertexPasses = meetsErrorCriterion(criterion, vertexError);
            const bool centrePasses = meetsErrorCriterion(criterion, centreError);
            if (vertexPasses || centrePasses)
                figure.lines.push_back({first, centre});
            if (vertexPasses)
                figure.marks.push_back(first);
            if (centrePasses)
                figure.marks.push_back(centre);
        }
    } else if (hasColumn(q, QStringLiteral("PID"))) {
        // An element string or polygon.
        std::vector<MapPoint> points = verticesOf(db, qint64(value("PID")));
        const bool polygon = table.compare(QLatin1String("Inhomogeneities"), Qt::CaseInsensitive) == 0
                             || (hasColumn(q, QStringLiteral("Closed")) && value("Closed") != 0);
        if (polygon && points.size() > 2)
            points.push_back(points.front());
        if (points.size() == 1)
            figure.marks.push_back(points.front());
        else if (!points.empty())
            figure.lines.push_back(std::move(points));
    } else if (hasColumn(q, QStringLiteral("VID"))) {
        // A well or a test point.
        figure.marks.push_back(vertexOf(db, qint64(value("VID"))));
    }
    Q_UNUSED(category);
    return figure;
}

void invertHighlightFigure(VGraphGDI &gdi, PictureBox &picture, const HighlightFigure &figure, int markPixels)
{
    const PictureBox::RasterMode before = picture.rasterMode();
    picture.setRasterMode(PictureBox::RasterMode::Invert);
    try {
        for (const std::vector<MapPoint> &line : figure.lines) {
            std::vector<double> x, y;
            for (const MapPoint &p : line) {
                x.push_back(p.X);
                y.push_back(p.Y);
            }
            gdi.vgGDIPolyline(x, y, int(x.size()), rgbColor(255, 255, 0), 2.5, 0);
        }
        for (const MapPoint &p : figure.marks) {
            const QPoint centre = gdi.vgGDIWorldToDevice(p.X, p.Y);
            const int h = markPixels / 2;
            QPoint square[5] = {centre + QPoint(-h, -h), centre + QPoint(h, -h), centre + QPoint(h, h),
                                centre + QPoint(-h, h), centre + QPoint(-h, -h)};
            gdi.vgGDIDrawPolyline(square, rgbColor(255, 255, 0), 1, 0);
        }
    } catch (...) {
        picture.setRasterMode(before);
        throw;
    }
    picture.setRasterMode(before);
    picture.refresh();
}

bool SearchHighlighter::setEntry(int index, bool selected, int pictureGeneration, const std::function<void()> &draw)
{
    if (pictureGeneration != mGeneration) {
        mDrawn.clear();
        mGeneration = pictureGeneration;
    }
    if (selected == mDrawn.contains(index))
        return false;
    draw();
    if (selected)
        mDrawn.insert(index);
    else
        mDrawn.remove(index);
    return true;
}

} // namespace quarn
