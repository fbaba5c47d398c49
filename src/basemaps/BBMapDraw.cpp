// Drawing of a BBMap: record maps (areas, then lines, then points) and
// stream maps, into the drawing layer's current target.  The file is mapped
// once per Draw and read at the offsets of the index.

#include "basemaps/BBMap.h"

#include "basemaps/BbmBytes.h"
#include "base/NumberFormat.h"
#include "base/QuarnError.h"
#include "view/VGraphGDI.h"

#include <QFile>

#include <cmath>
#include <limits>

namespace quarn {

namespace {

// Used for the symbols of point records and for the vertex symbols of lines whose first major is
// 300.
constexpr ColorRef kMagenta = rgbColor(128, 0, 128);

// Pen for one line of a BbmLineGraph map. lineGraphStyle starts from the map's colour and these
// defaults and lets the attribute pairs change them in file order, so a later pair overrides an
// earlier one. A line left invisible loses its label as well.
struct LineStyle
{
    ColorRef color = 0;
    int width = 1;
    int style = PenSolid;
    bool visible = true;
};

// Label proposed by a line. Empty text means none; the position is in world units and the angle in
// degrees.
struct LineLabel
{
    QString text;
    double x = 0, y = 0, angle = 0;
};

// A label already drawn in the current pass, kept so that drawAllLines can space out repeats of
// the same text.
struct PlacedLabel
{
    QString text;
    double x = 0, y = 0;
};

// One draw: the mapped file, the drawing layer and the buffers shared by the
// records of this draw.
class BbmPainter
{
public:
    // The painter stores references only, so everything passed in must outlive it. The map is not
    // const because drawLine can change its colour.
    BbmPainter(BBMap &map, const BbmBytes &bytes, VGraphGDI &drawer, Prompter &asker, const BbmDrawOptions &drawOptions)
        : m(map), b(bytes), gdi(drawer), prompter(asker), options(drawOptions)
    {
    }

    void drawAllAreas();
    void drawAllLines();
    void drawAllPoints();
    void drawVectorStream();

private:
    void drawArea(const BbmIndexEntry &e);
    LineLabel drawLine(const BbmIndexEntry &e);
    void drawPoint(const BbmIndexEntry &e);
    // Vertices of a line record into xs, ys (appended); reversed for a negative reference.
    void appendLineVertices(const BbmIndexEntry &e, bool reversed);
    LineStyle lineGraphStyle(const BbmIndexEntry &e, LineLabel &label);
    void routeLabel(std::int32_t major, std::int32_t minor, const BbmIndexEntry &e, LineLabel &label);
    QString elevationText(std::int32_t major, std::int32_t minor) const;
    void placeAtFirstVertex(const BbmIndexEntry &e, LineLabel &label, bool withAngle);
    // Line and area records begin with their attribute pairs, 8 bytes each, major before minor.
    // Pair 2 therefore has its major 16 bytes and its minor 20 bytes after DataOffset. Point
    // records do not start this way.
    std::int32_t pairMajor(const BbmIndexEntry &e, int pair) const { return b.int32(e.DataOffset + 8 * qint64(pair)); }
    std::int32_t pairMinor(const BbmIndexEntry &e, int pair) const
    {
        return b.int32(e.DataOffset + 8 * qint64(pair) + 4);
    }
    void streamError();

    BBMap &m;
    const BbmBytes &b;
    VGraphGDI &gdi;
    Prompter &prompter;
    const BbmDrawOptions &options;
    // Vertices in stored map units, reused from record to record; whoever starts a new shape must
    // clear both first.
    std::vector<std::int32_t> xs, ys;
};

// The vertices follow the attribute pairs, and each carries ValueCount further Int32 values that
// are stepped over. With two pairs and one value, the first vertex lies 16 bytes into the record
// and the next one 12 bytes later. Reversing fills only the newly added slots from the back, so
// vertices appended by earlier lines keep their places.
void BbmPainter::appendLineVertices(const BbmIndexEntry &e, bool reversed)
{
    const qint64 first = e.DataOffset + 8 * qint64(e.AttributeCount);
    const qint64 step = 8 + 4 * qint64(e.ValueCount);
    const std::size_t start = xs.size();
    xs.resize(start + std::size_t(e.VertexCount));
    ys.resize(start + std::size_t(e.VertexCount));
    for (std::int32_t i = 0; i < e.VertexCount; ++i) {
        const std::size_t at = reversed ? start + std::size_t(e.VertexCount - 1 - i) : start + std::size_t(i);
        xs[at] = b.int32(first + i * step);
        ys[at] = b.int32(first + i * step + 4);
    }
}

void BbmPainter::drawAllAreas()
{
    // A DataOffset of 0 marks a slot without a record; it can't be a real position because the
    // header lies there.
    for (std::size_t k = 1; k < m.AreaIndex.size(); ++k)
        if (m.AreaIndex[k].DataOffset != 0)
            drawArea(m.AreaIndex[k]);
}

void BbmPainter::drawArea(const BbmIndexEntry &e)
{
    if (e.AttributeCount <= 0)
        return;
    xs.clear();
    ys.clear();
    const qint64 refs = e.DataOffset + 8 * qint64(e.AttributeCount);
    for (std::int32_t r = 0; r < e.LineCount; ++r) {
        // A zero reference ends the list even when LineCount promises more.
        const std::int32_t ref = b.int32(refs + 4 * qint64(r));
        if (ref == 0)
            break;
        // Widened before negation, because the lowest Int32 has no positive counterpart in 32
        // bits.
        const qint64 slot = ref < 0 ? -qint64(ref) : qint64(ref);
        // A reference to a line the file does not hold adds nothing.
        if (slot >= qint64(m.LineIndex.size()) || m.LineIndex[std::size_t(slot)].DataOffset == 0)
            continue;
        appendLineVertices(m.LineIndex[std::size_t(slot)], ref < 0);
    }
    if (xs.empty())
        return;
    // Integer division: only areas whose first major is 50 to 59 are filled. The other pairs have
    // no say in this.
    if (pairMajor(e, 0) / 10 != 5)
        return;
    // Every pair is examined and the last matching minor decides; a minor outside these ranges
    // leaves the colour alone. Minors 101 and then 105 give the colour of 105.
    ColorRef color = m.color();
    for (int p = 0; p < e.AttributeCount; ++p) {
        const std::int32_t minor = pairMinor(e, p);
        if (minor == 101)
            color = m.color();
        else if (minor == 100 || (minor >= 102 && minor <= 104))
            color = paletteColor(7);
        else if (minor == 105 || (minor >= 111 && minor <= 119))
            color = rgbColor(192, 192, 0);
        else if (minor >= 106 && minor <= 110)
            color = rgbColor(128, 64, 64);
    }
    gdi.vgGDIPolygonL(xs, ys, int(xs.size()), color, 0, PenSolid, color);
}

// The label sits on the line's first vertex and, when asked for, takes the slope of the first
// segment only, however the line bends later.
void BbmPainter::placeAtFirstVertex(const BbmIndexEntry &e, LineLabel &label, bool withAngle)
{
    const qint64 first = e.DataOffset + 8 * qint64(e.AttributeCount);
    const std::int32_t x1 = b.int32(first), y1 = b.int32(first + 4);
    // A map without a multiplier has no world positions; its labels stay at 0.
    label.x = m.Multiplier == 0 ? 0.0 : double(x1) / m.Multiplier;
    label.y = m.Multiplier == 0 ? 0.0 : double(y1) / m.Multiplier;
    label.angle = 0;
    if (!withAngle || e.VertexCount < 2)
        return; // a line of one vertex has no direction: its label lies flat
    const qint64 step = 8 + 4 * qint64(e.ValueCount);
    const std::int32_t x2 = b.int32(first + step), y2 = b.int32(first + step + 4);
    // A vertical segment has no finite slope, so its angle is set directly. The arctangent stays
    // between -90 and 90, which keeps text from turning upside down: a segment from (0,0) to
    // (100,100) and its reverse both give 45. Subtracting as doubles keeps distant Int32 values
    // from overflowing.
    if (x1 == x2)
        label.angle = 90;
    else
        label.angle = std::atan((double(y2) - y1) / (double(x2) - x1)) * 180.0 / 3.1415926;
}

// Majors 21 to 23 are converted from feet when the project computes in metres, 24 and 25 from
// metres when it does not; other values pass unchanged. Results are cut toward zero: 100 becomes
// 30 in the first case and 328 in the second.
QString BbmPainter::elevationText(std::int32_t major, std::int32_t minor) const
{
    double value = minor;
    if (major >= 21 && major <= 23 && options.computeInMeters)
        value = std::trunc(minor * 0.3048);
    else if (major >= 24 && major <= 25 && !options.computeInMeters)
        value = std::trunc(minor / 0.3048);
    return QString::number(qint64(value));
}

// Called for each pair of a line, with the label built so far deciding whether the new one may
// replace it. Major 172 always takes over, and nothing but another 172 displaces it: 172 with
// minor 80 gives "I-80", and a following 173 with minor 30 leaves that standing.
void BbmPainter::routeLabel(std::int32_t major, std::int32_t minor, const BbmIndexEntry &e, LineLabel &label)
{
    const QString number = QString::number(minor);
    QString taken;
    const QString &cur = label.text;
    if (major == 172)
        taken = QStringLiteral("I-") + number;
    else if (major == 173 && !cur.contains(QLatin1String("I-")))
        taken = QStringLiteral("US-") + number;
    else if (major == 174 && !cur.contains(QLatin1String("US")) && !cur.contains(QLatin1String("I-")))
        taken = QStringLiteral("SR-") + number;
    else if (major == 176 && !cur.contains(QLatin1String("CR")) && !cur.contains(QLatin1String("US"))
             && !cur.contains(QLatin1String("I-")))
        taken = QStringLiteral("CR-") + number;
    if (taken.isEmpty())
        return;
    label.text = taken;
    placeAtFirstVertex(e, label, true);
}

// The first pair fixes the family (major 172 gives 17), and all pairs are then judged by that
// family's rules. The caller must ensure there is at least one pair.
LineStyle BbmPainter::lineGraphStyle(const BbmIndexEntry &e, LineLabel &label)
{
    LineStyle s;
    s.color = m.color();
    const double upp = gdi.vgGDIUnitsPerPixel();
    // The level rises as the view zooms out: 1500 units per pixel gives 0, 2500 gives 1 and 5000
    // gives 2. Higher levels thin out, dot or hide minor lines.
    const int level = upp < 2000 ? 0 : upp < 3500 ? 1 : 2;
    const std::int32_t family = pairMajor(e, 0) / 10;
    // Only the starting style; at levels 0 and 1 the loop below narrows or hides the line again
    // for minors above 201.
    if (family == 18) {
        s.color = paletteColor(6);
        if (level == 0)
            s.visible = true, s.width = 2;
        else if (level == 1)
            s.width = 2;
    } else if (family == 19 && level == 0) {
        s.visible = true, s.style = PenSolid;
    }
    for (int p = 0; p < e.AttributeCount; ++p) {
        const std::int32_t major = pairMajor(e, p);
        const std::int32_t minor = pairMinor(e, p);
        switch (family) {
        case 2:
            if (major >= 21 && major <= 25) {
                // Called before the option is tested, so the menu command becomes available even
                // while the labels are switched off.
                if (options.enableHypsographyLabels)
                    options.enableHypsographyLabels();
                if (options.hypsographyLabels) {
                    label.text = elevationText(major, minor);
                    placeAtFirstVertex(e, label, false);
                }
            }
            break;
        case 5:
            if (major == 50) {
                // These minors are hidden at every zoom level, whereas 610 is dotted at levels 0
                // and 1 and hidden only at level 2.
                if (minor == 419 || minor == 601 || minor == 611 || minor == 612 || minor == 617
                    || (minor >= 200 && minor <= 299))
                    s.visible = false;
                else if (minor == 610) {
                    if (level < 2)
                        s.style = PenDot;
                    else
                        s.visible = false;
                }
            }
            break;
        case 17:
            routeLabel(major, minor, e, label);
            // Fewer minors stay wide as the level rises: 205 is two wide at level 0 but one wide
            // from level 1 on. Minors 210 to 299 disappear at level 2.
            if (level == 0) {
                if (minor >= 201 && minor <= 209)
                    s.width = 2;
            } else if (level == 1) {
                if (minor == 402)
                    s.visible = false;
                else if (minor >= 201 && minor <= 204)
                    s.width = 2;
            } else {
                if ((minor >= 210 && minor <= 299) || minor == 402)
                    s.visible = false;
            }
            if (minor == 211 || minor == 212)
                s.style = PenDot;
            // No rule of this family makes a line visible again, so once hidden it also loses
            // labels that later pairs produce.
            if (!s.visible)
                label.text.clear();
            break;
        case 18:
            if (level == 0) {
                if (minor > 201)
                    s.width = 1;
            } else if (level == 1) {
                if (minor > 201)
                    s.visible = false;
                // Exceptions to the rule just above: at level 1 minor 605 is hidden, while 602 and
                // 607 stay.
                if (minor == 602 || minor == 607)
                    s.visible = true;
            } else if (minor > 201) {
                s.visible = false;
            }
            break;
        case 19:
            if (level > 0 && minor >= 201 && minor <= 300)
                s.style = PenDot;
            break;
        default:
            break;
        }
    }
    return s;
}

// Strokes the line but hands its label back undrawn, since only drawAllLines knows which labels
// are already placed.
LineLabel BbmPainter::drawLine(const BbmIndexEntry &e)
{
    LineLabel label;
    // Tested on the indexed box before any vertex is read, so a line outside the view costs little
    // and yields no label.
    if (!gdi.vgGDIRectVisible(e.XMin, e.XMax, e.YMax, e.YMin))
        return label;
    // BbmDrawAll alone ignores attributes. For the other types this check also guarantees that
    // pair 0 exists where it is read below.
    if (e.AttributeCount <= 0 && m.DataType != BbmDrawAll)
        return label;
    xs.clear();
    ys.clear();
    appendLineVertices(e, false);
    const int n = int(xs.size());
    switch (m.DataType) {
    case BbmLineGraph: {
        const LineStyle s = lineGraphStyle(e, label);
        if (!s.visible) {
            label.text.clear();
            return label;
        }
        gdi.vgGDIPolylineL(xs, ys, n, s.color, s.width, s.style);
        break;
    }
    case BbmDrawAll:
        gdi.vgGDIPolylineL(xs, ys, n, m.color(), 1, PenSolid);
        break;
    case BbmFirstPairColors: {
        // The chosen colour is stored in the map itself. With major 200, a minor of 2 selects
        // palette entry 6, while one outside 0 to 3 keeps the colour set last. Major 300 puts a
        // symbol on each vertex instead of drawing a line, and other majors draw nothing.
        const std::int32_t major = pairMajor(e, 0), minor = pairMinor(e, 0);
        if (major == 100) {
            m.setColor(paletteColor(1));
            gdi.vgGDIPolylineL(xs, ys, n, m.color(), 1, PenSolid);
        } else if (major == 200) {
            static constexpr int palette[4] = {2, 3, 6, 5};
            if (minor >= 0 && minor <= 3)
                m.setColor(paletteColor(palette[minor]));
            gdi.vgGDIPolylineL(xs, ys, n, m.color(), 1, PenSolid);
        } else if (major == 300) {
            for (int i = 0; i < n; ++i)
                gdi.vgGDISymbolL(xs[std::size_t(i)], ys[std::size_t(i)], 7, kMagenta, 1, 0, 1);
        }
        break;
    }
    case BbmMinorCodeColor:
        // The minor of the first pair is itself the colour value, not a palette number.
        gdi.vgGDIPolylineL(xs, ys, n, ColorRef(pairMinor(e, 0)), 1, PenSolid);
        break;
    default:
        m.setColor(0);
        gdi.vgGDIPolylineL(xs, ys, n, 0, 1, PenSolid);
        break;
    }
    return label;
}

void BbmPainter::drawAllLines()
{
    std::vector<PlacedLabel> placed;
    for (std::size_t i = 1; i < m.LineIndex.size(); ++i) {
        if (m.LineIndex[i].DataOffset == 0)
            continue;
        const LineLabel label = drawLine(m.LineIndex[i]);
        // Counts index slots, so lines outside the view count too.
        if (i % 500 == 0)
            gdi.vgGDIRefresh();
        if (label.text.trimmed().isEmpty())
            continue;
        // Only labels with identical text compete. The large start value lets the first one
        // through.
        double nearest = 1e30;
        for (const PlacedLabel &p : placed)
            if (p.text == label.text)
                nearest = std::min(nearest, std::hypot(p.x - label.x, p.y - label.y));
        // A repeat must lie more than 15 percent of the window diagonal from its nearest twin:
        // with a diagonal of 100000, one 12000 away is dropped. On a map without a multiplier all
        // labels share position 0, so each text appears at most once.
        if (0.15 * gdi.vgGDIWindowDiagonal() < nearest) {
            gdi.vgGDIText(label.x, label.y, label.text, QStringLiteral("Verdana Bold"), 11, 0, label.angle,
                          AlignCentreToo, false);
            placed.push_back({label.text, label.x, label.y});
        }
    }
}

void BbmPainter::drawPoint(const BbmIndexEntry &e)
{
    if (e.AttributeCount <= 0 && m.DataType != BbmDrawAll)
        return;
    if (!gdi.vgGDIRectVisible(e.XMin, e.XMax, e.YMax, e.YMin))
        return;
    // In a point record DataOffset leads straight to the coordinates, not to attribute pairs.
    gdi.vgGDISymbolL(b.int32(e.DataOffset), b.int32(e.DataOffset + 4), 7, kMagenta, 1, 0, 1);
}

void BbmPainter::drawAllPoints()
{
    for (std::size_t k = 1; k < m.PointIndex.size(); ++k)
        if (m.PointIndex[k].DataOffset != 0)
            drawPoint(m.PointIndex[k]);
}

void BbmPainter::streamError()
{
    prompter.message(QStringLiteral("Error encountered in OpenDWG BBM file"), MsgButtons::Ok, MsgIcon::None,
                     QString());
}

// Reads opcodes one after another while colour and width persist between them. Vertices gather in
// xs and ys until a move, the end opcode or the end of the data draws them. A malformed operation
// shows the error box and stops; what was already drawn remains, but a polyline still being
// gathered is dropped.
void BbmPainter::drawVectorStream()
{
    qint64 pos = m.DataStart;
    ColorRef color = 0, penColor = 0;
    int width = 0, penWidth = 0;
    int primitives = 0;
    std::int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    xs.clear();
    ys.clear();
    const auto counted = [&] {
        if (++primitives % 500 == 0)
            gdi.vgGDIRefresh();
    };
    // A lone vertex makes no line. The buffers are emptied even when nothing was drawn.
    const auto flush = [&] {
        if (xs.size() > 1 && gdi.vgGDIRectVisible(minX, maxX, maxY, minY)) {
            gdi.vgGDIPolylineL(xs, ys, int(xs.size()), penColor, penWidth, PenSolid);
            counted();
        }
        xs.clear();
        ys.clear();
    };
    const auto widen = [&](std::int32_t x, std::int32_t y) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    };
    // One to three leftover bytes can't hold an opcode and are ignored.
    while (b.size() - pos >= 4) {
        const std::int32_t op = b.int32(pos);
        pos += 4;
        // Measures from the current position, so it must be asked before the operands are
        // consumed.
        const auto operands = [&](qint64 count) { return b.size() - pos >= 4 * count; };
        switch (op) {
        case BbmMove:
        case BbmLineTo: {
            if (!operands(2)) {
                streamError();
                return;
            }
            const std::int32_t x = b.int32(pos), y = b.int32(pos + 4);
            pos += 8;
            if (op == BbmMove) {
                flush();
                minX = maxX = x;
                minY = maxY = y;
                // Colour and width are fixed when a polyline starts; changes between its vertices
                // take effect from the next move.
                penColor = color;
                penWidth = width;
            } else {
                widen(x, y);
            }
            xs.push_back(x);
            ys.push_back(y);
            break;
        }
        case BbmPenWidth: {
            if (!operands(1)) {
                streamError();
                return;
            }
            const double upp = gdi.vgGDIUnitsPerPixel();
            if (upp == 0.0) {
                streamError();
                return;
            }
            // The stored width is in map units: 6000 at 2000 units per pixel gives 3 pixels. The
            // upper limit matters when a pixel covers less than one unit, where the quotient can
            // exceed an int.
            const double w = std::nearbyint(b.int32(pos) / upp);
            pos += 4;
            // A width below one pixel (none, or a negative one in a damaged
            // file) draws the thinnest line.
            width = w >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : w < 1 ? 1 : int(w);
            break;
        }
        case BbmColor: {
            if (!operands(1)) {
                streamError();
                return;
            }
            const std::int32_t c = b.int32(pos);
            pos += 4;
            if (c < 0 || c > 15) {
                streamError();
                return;
            }
            // Code 15 gives colour 0 instead of a palette entry.
            color = c == 15 ? 0 : paletteColor(c);
            break;
        }
        case BbmFilledPolygon: {
            const std::int32_t n = operands(1) ? b.int32(pos) : -1;
            // Checks the count and all its coordinate pairs before any is read; three vertices
            // need 28 bytes. The 64-bit product keeps a huge count from wrapping round.
            if (n < 0 || !operands(1 + 2 * qint64(n))) {
                streamError();
                return;
            }
            pos += 4;
            xs.clear();
            ys.clear();
            // Starts inside out, from the map's opposite edges, so that the vertices pull it into
            // shape. A vertex beyond the map's extent is still enclosed.
            std::int32_t pminX = m.X2, pmaxX = m.X1, pminY = m.Y2, pmaxY = m.Y1;
            for (std::int32_t i = 0; i < n; ++i) {
                const std::int32_t x = b.int32(pos), y = b.int32(pos + 4);
                pos += 8;
                xs.push_back(x);
                ys.push_back(y);
                pminX = std::min(pminX, x), pmaxX = std::max(pmaxX, x);
                pminY = std::min(pminY, y), pmaxY = std::max(pmaxY, y);
            }
            if (n > 0 && gdi.vgGDIRectVisible(pminX, pmaxX, pmaxY, pminY)) {
                gdi.vgGDIPolygonL(xs, ys, n, color, width, PenSolid, color);
                counted();
            }
            xs.clear();
            ys.clear();
            break;
        }
        case BbmEnd:
            // Anything after the end opcode is left unread.
            flush();
            return;
        default:
            break; // unknown opcodes carry no operands
        }
    }
    // The polyline still being built when the stream ends is drawn too.
    flush();
}

} // namespace

// An unconnected map draws nothing and reports nothing. For a stream map the three switches have
// no effect.
void BBMap::Draw(VGraphGDI &gdi, Prompter &prompter, const BbmDrawOptions &options, bool areas, bool lines,
                 bool points)
{
    if (!Connected)
        return;
    QFile file(FilePath);
    if (!file.open(QIODevice::ReadOnly))
        throw QuarnError(75, QStringLiteral("Path/File access error"));
    const qint64 size = file.size();
    // Filled only when mapping fails or the file is empty. The data pointer leads into this buffer
    // or into the mapping, which ends with the file object, so both must live until painting is
    // over.
    QByteArray copy;
    const uchar *data = size > 0 ? file.map(0, size) : nullptr;
    if (!data) {
        copy = file.readAll();
        data = reinterpret_cast<const uchar *>(copy.constData());
    }
    const BbmBytes bytes(data, copy.isNull() ? size : copy.size());
    BbmPainter painter(*this, bytes, gdi, prompter, options);
    if (DataType == BbmVectorStream) {
        painter.drawVectorStream();
        return;
    }
    // Areas come first because their fills would cover lines and points drawn earlier.
    if (areas)
        painter.drawAllAreas();
    if (lines)
        painter.drawAllLines();
    if (points)
        painter.drawAllPoints();
}

} // namespace quarn
