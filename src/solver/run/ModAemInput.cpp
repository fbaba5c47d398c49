/*
 * Writes a project as the text input of an analytic element groundwater model. loadModAemInput
 * copies the settings, the data's extents and the element rows from the database into a
 * ModAemInput, and writeModAemInput turns that structure into bytes without going back to the
 * database. Coordinates stay in map units in the structure and pass through its frame only as they
 * are written, so the frame must be set before writing. The cards run from the aquifer and the
 * elements to the solution, the head grid, the tracing and the inquiries.
 */
#include "solver/run/ModAemInput.h"

#include "base/NumberFormat.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "settings/ModelParameters.h"
#include "view/ProjectExtents.h"

#include <QStringList>

#include <cmath>

namespace quarn {

namespace {

// "0.0000000E+00": one digit, seven decimals, signed exponent of two or more digits.
QString e7(double value) { return formatNumber(value, QStringLiteral("0.0000000E+00")); }
// The number helpers bring their own separator: this one ends in a blank, and e7p closes a "(x,y)"
// pair whose opening bracket and comma the caller writes.
QString e7b(double value) { return e7(value) + QLatin1Char(' '); }
QString e7p(double value) { return e7(value) + QStringLiteral(") "); }
// "######0.00 " of the inquiry records.
QString f2b(double value) { return formatNumber(value, QStringLiteral("######0.00")) + QLatin1Char(' '); }
// "###### " of the particle-start wells.
QString intb(double value) { return formatNumber(value, QStringLiteral("######")) + QLatin1Char(' '); }

// Collects the cards in memory. line() adds the CR LF itself, so callers pass the bare text, and
// the conversion to Latin-1 happens once, at the end.
class Deck
{
public:
    void line(const QString &text) { mText += text + QStringLiteral("\r\n"); }
    QByteArray bytes() const { return mText.toLatin1(); }

private:
    QString mText;
};

double modelX(const ModAemInput &in, double x) { return WToM_X(in.frame, x); }
double modelY(const ModAemInput &in, double y) { return WToM_Y(in.frame, y); }

// Used by both the grid and the tracing section, which keeps their windows identical: two opposite
// corners of the view in model coordinates.
QString windowCard(const ModAemInput &in)
{
    const WorldWindow &w = in.viewWindow;
    return QStringLiteral(" WIN  ") + e7b(modelX(in, w.X1)) + e7b(modelY(in, w.Y1)) + e7b(modelX(in, w.X2))
         + e7b(modelY(in, w.Y2));
}

void writeAquifer(Deck &deck, const ModAemInput &in)
{
    const double cx = (in.minX + in.maxX) * 0.5;
    const double cy = (in.minY + in.maxY) * 0.5;
    const double dx = in.maxX - in.minX;
    const double dy = in.maxY - in.minY;
    // Half the diagonal of the data's box, so a circle of this radius around the centre just
    // encloses it. A box from (0, 0) to (300, 400) has its centre at (150, 200) and r = 250, which
    // puts the far reference point used without uniform flow at (2650, 2700) in map units.
    const double r = 0.5 * std::sqrt(dx * dx + dy * dy);

    deck.line(QStringLiteral("* Aquifer properties -- base thickness conductivity porosity"));
    deck.line(QStringLiteral(" AQU  1"));
    deck.line(QStringLiteral(" PRO  ") + e7b(in.AQBase) + e7b(in.AQThickness) + e7b(in.AQHydCond)
              + e7b(in.AQPorosity));
    deck.line(QStringLiteral("* Reference point: location head uniflow"));
    if (in.uniformFlow) {
        // The flow per unit width uses the saturated thickness, which is capped where the head
        // stands above the aquifer's top. With a reference head of 120, base 50 and thickness 40,
        // t is cut from 70 to 40; a gradient of 0.001 and a conductivity of 10 then give q0 = 0.4.
        double t = in.UNIFLOWRefHead - in.AQBase;
        if (t > in.AQThickness)
            t = in.AQThickness;
        const double q0 = in.UNIFLOWGradient * in.AQHydCond * t;
        // Degrees to radians, counted from the x axis towards y: 0 puts all of q0 into the x
        // component, 90 all of it into y.
        const double a = in.UNIFLOWOrientation * 0.0174532925199433;
        // The x value keeps its pattern's blank before the comma.
        deck.line(QStringLiteral(" REF  (") + e7b(modelX(in, in.UNIFLOWRefX)) + QLatin1Char(',')
                  + e7p(modelY(in, in.UNIFLOWRefY)) + e7b(in.UNIFLOWRefHead) + QLatin1Char('(')
                  + e7(q0 * std::cos(a)) + QLatin1Char(',') + e7p(q0 * std::sin(a)));
    } else {
        // Far out: ten half-diagonals right of and above the centre.
        deck.line(QStringLiteral(" REF  (") + e7(modelX(in, cx + 10.0 * r)) + QLatin1Char(',')
                  + e7p(modelY(in, cy + 10.0 * r)) + e7b(in.modelAvgHead) + QLatin1Char('(') + e7(0.0)
                  + QLatin1Char(',') + e7p(0.0));
    }
    deck.line(QStringLiteral("* Recharge information: rate center radius"));
    // The rate is written with its sign reversed. The centre is a position and goes through the
    // full map-to-model conversion, while the radius is a length and takes only the unit factor,
    // without the shift of origin.
    deck.line(QStringLiteral(" RCH  ") + e7b(-in.AQRecharge) + QLatin1Char('(') + e7(modelX(in, cx))
              + QLatin1Char(',') + e7p(modelY(in, cy)) + e7b(in.frame.basemapConvert * r));
    deck.line(QStringLiteral(" END"));
}

void writeWells(Deck &deck, const ModAemInput &in)
{
    // Without wells the whole section is left out, header and END included; writeStrings does the
    // same for an empty list.
    if (in.wells.isEmpty())
        return;
    deck.line(QStringLiteral(" WL0  1"));
    deck.line(QStringLiteral(" DIM  ") + printNumber(double(in.wells.size())));
    deck.line(QStringLiteral("* Well entries: (x,y) discharge radius ID#"));
    for (const ModAemInput::Well &w : in.wells)
        deck.line(QStringLiteral("     (") + e7(modelX(in, w.X)) + QLatin1Char(',') + e7p(modelY(in, w.Y))
                  + e7b(w.discharge) + e7b(w.radius) + printNumber(double(w.VID)));
    deck.line(QStringLiteral(" END"));
}

// The values index the headers and comments tables in writeStrings, so a new or moved kind needs
// its entry at the same place in both.
enum class StringKind { Discharge, Head, Barrier };

void writeStrings(Deck &deck, const ModAemInput &in, const QList<ModAemInput::String> &strings, StringKind kind)
{
    if (strings.isEmpty())
        return;
    static const char *const headers[] = {" LS0  1", " LS1  1", " HB0  1"};
    static const char *const comments[] = {"* Linesink string: (x,y) sigma", "* Linesink string: (x,y) head",
                                           "* No-flow string: (x,y)"};
    const int k = int(kind);
    deck.line(QString::fromLatin1(headers[k]));
    deck.line(QStringLiteral(" DIM  ") + printNumber(double(strings.size())));
    for (const ModAemInput::String &s : strings) {
        // A string without vertices is counted above but has nothing to write.
        if (s.vertices.isEmpty())
            continue;
        // The vertex count on this card has to equal the number of coordinate lines written for
        // the string below.
        deck.line(QStringLiteral(" STR  ") + printNumber(double(s.vertices.size())) + QLatin1Char(' ')
                  + printNumber(double(s.PID)));
        deck.line(QString::fromLatin1(comments[k]));
        // Barriers carry no value along their length, so stringValues is not called for them and a
        // barrier of zero length does not raise its error.
        const QList<double> values = kind == StringKind::Barrier ? QList<double>() : stringValues(s);
        for (int i = 0; i < s.vertices.size(); ++i) {
            const ModAemInput::Point &v = s.vertices.at(i);
            const QString xy = e7(modelX(in, v.X)) + QLatin1Char(',') + e7p(modelY(in, v.Y));
            switch (kind) {
            case StringKind::Discharge:
                deck.line(QStringLiteral("     (") + xy + e7b(values.at(i)));
                break;
            case StringKind::Head:
                deck.line(QStringLiteral("      (") + xy + e7b(values.at(i)) + printNumber(double(s.PID)));
                break;
            case StringKind::Barrier:
                deck.line(QStringLiteral("     (") + xy);
                break;
            }
        }
    }
    deck.line(QStringLiteral(" END"));
}

void writeTracing(Deck &deck, const ModAemInput &in)
{
    if (!in.trace)
        return;
    deck.line(QStringLiteral("* Particle tracking input -- 2-D"));
    deck.line(QStringLiteral(" TR0"));
    deck.line(QStringLiteral(" FIL  QUARN95"));
    deck.line(windowCard(in));
    deck.line(QStringLiteral(" TIM  ") + printNumber(in.traceMaxTime));
    deck.line(QStringLiteral(" TUN  ") + e7b(in.traceStep) + QStringLiteral(" -1 -1 -1 "));
    // Only a Forward of exactly 1 writes 1 as the last field; any other stored value writes -1.
    for (const ModAemInput::Particle &p : in.particles)
        deck.line(QStringLiteral(" POI  ") + e7b(modelX(in, p.X)) + e7b(modelY(in, p.Y))
                  + (p.forward == 1 ? QStringLiteral("0 0 0 1 1") : QStringLiteral("0 0 0 1 -1")));
    // Wells can start particles too. The record names the well by the VID already written in the
    // well section instead of repeating its position, and wells without a positive particle count
    // are passed over.
    for (const ModAemInput::Well &w : in.wells)
        if (w.nParticles > 0)
            deck.line(QStringLiteral(" WL0  ") + intb(double(w.VID)) + intb(double(w.nParticles))
                      + QStringLiteral("0 0 0 1"));
    deck.line(QStringLiteral(" END"));
}

void writeInquiries(Deck &deck, const ModAemInput &in)
{
    deck.line(QStringLiteral(" INQ"));
    deck.line(QStringLiteral(" FIL  QUARN95.INQ"));
    // Inquiry coordinates are rounded to two decimals, unlike the seven-decimal exponent form of
    // the element cards. The VID at the end of the record identifies the test point.
    for (const ModAemInput::TestPoint &t : in.testPoints)
        deck.line(QStringLiteral(" HEA  ") + f2b(modelX(in, t.X)) + f2b(modelY(in, t.Y)) + QStringLiteral(" 1 ")
                  + printNumber(double(t.VID)));
    // Each pair of neighbouring vertices becomes its own record under the line's PID, so four
    // vertices give three FLO records with the same number. A line with fewer than two vertices
    // gives none.
    for (const ModAemInput::String &line : in.fluxLines)
        for (int i = 0; i + 1 < line.vertices.size(); ++i) {
            const ModAemInput::Point &a = line.vertices.at(i);
            const ModAemInput::Point &b = line.vertices.at(i + 1);
            deck.line(QStringLiteral(" FLO  ") + f2b(modelX(in, a.X)) + f2b(modelY(in, a.Y)) + f2b(modelX(in, b.X))
                      + f2b(modelY(in, b.Y)) + QStringLiteral(" 1 ") + printNumber(double(line.PID)));
        }
    for (const char *request : {" WL0  1", " LS0  1", " LS1  1", " HB0  1", " SOL  1"})
        deck.line(QString::fromLatin1(request));
    deck.line(QStringLiteral(" END"));
}

} // namespace

// Spreads the starting and ending values over the vertices by distance along the string, not by
// vertex number. Vertices (0, 0), (30, 40) and (30, 140) lie at 0, 50 and 150 along it, so values
// from 10 to 4 become 10, 8 and 4. The result has one entry per vertex, which writeStrings relies
// on when it indexes it; an empty string gives an empty list.
QList<double> stringValues(const ModAemInput::String &string)
{
    QList<double> along;
    double length = 0.0;
    for (int i = 0; i < string.vertices.size(); ++i) {
        if (i > 0) {
            const ModAemInput::Point &a = string.vertices.at(i - 1);
            const ModAemInput::Point &b = string.vertices.at(i);
            length += std::hypot(b.X - a.X, b.Y - a.Y);
        }
        // Appended for the first vertex as well, with length still 0, which makes that vertex take
        // exactly the starting value.
        along.append(length);
    }
    // A single vertex, or several at the same place, leaves no length to interpolate over. The
    // test stands before the loop because the floating-point division there would quietly yield
    // NaN instead of an error.
    if (!string.vertices.isEmpty() && length == 0.0)
        throw QuarnError(11, QStringLiteral("Division by zero"));
    QList<double> values;
    for (const double s : along)
        values.append(string.startingHead + (string.endingHead - string.startingHead) * s / length);
    return values;
}

// The text is built completely in memory, so an error thrown by stringValues ends the call before
// any bytes are returned. Sections without elements, and the tracing section when it is off, drop
// out; the solution, grid and inquiry sections are written in every case.
QByteArray writeModAemInput(const ModAemInput &in)
{
    Deck deck;
    deck.line(QStringLiteral("* Generated by QUARN for Windows Beta 3.0"));
    deck.line(QStringLiteral(" DIM  1"));
    writeAquifer(deck, in);
    writeWells(deck, in);
    writeStrings(deck, in, in.dischargeStrings, StringKind::Discharge);
    writeStrings(deck, in, in.headStrings, StringKind::Head);
    writeStrings(deck, in, in.barriers, StringKind::Barrier);

    // The comment says 3 whatever the count on the RUN card.
    deck.line(QStringLiteral("* Run the solution module for 3 iterations"));
    deck.line(QStringLiteral(" SOL"));
    deck.line(QStringLiteral(" RUN ") + in.iterations);
    deck.line(QStringLiteral(" END"));

    deck.line(QStringLiteral("* Generate a grid of heads"));
    deck.line(QStringLiteral(" GRI"));
    // Any contour level other than 0 selects the finer grid; the levels are not told apart
    // further.
    deck.line(in.detailedContours != 0 ? QStringLiteral(" DIM  100") : QStringLiteral(" DIM  40"));
    deck.line(windowCard(in));
    deck.line(QStringLiteral(" HEA  1 QUARN95.GRD"));
    deck.line(QStringLiteral(" END"));

    writeTracing(deck, in);
    writeInquiries(deck, in);
    deck.line(QStringLiteral(" EOD"));
    return deck.bytes();
}

namespace {

// The order by Seq matters: it fixes the course of the line and with it the distances in
// stringValues. A PID without vertices returns an empty list, which writeStrings steps over.
QList<ModAemInput::Point> stringVertices(Database &db, qint64 pid)
{
    QList<ModAemInput::Point> points;
    SqlQuery q(db, QStringLiteral("SELECT X, Y FROM Vertices WHERE PID = ? ORDER BY Seq"));
    q.bind(1, pid);
    while (q.next())
        points.append({q.toDouble(0), q.toDouble(1)});
    return points;
}

} // namespace

// Fills the structure in one pass: settings first, then the extents and the frame derived from
// them, then one query block per element table. The head average comes from the caller, since it
// is not among the settings read here.
ModAemInput loadModAemInput(Database &db, const ModelParameters &params, const WorldWindow &viewWindow,
                            bool suppressTranslation, double modelAvgHead)
{
    ModAemInput in;
    in.AQBase = params.AQBase;
    in.AQThickness = params.aquiferThickness();
    in.AQHydCond = params.AQHydCond;
    in.AQPorosity = params.AQPorosity;
    in.AQRecharge = params.AQRecharge;
    in.uniformFlow = params.UNIFLOWCompute != 0;
    in.UNIFLOWRefX = params.UNIFLOWRefX;
    in.UNIFLOWRefY = params.UNIFLOWRefY;
    in.UNIFLOWRefHead = params.UNIFLOWRefHead;
    in.UNIFLOWGradient = params.UNIFLOWGradient;
    in.UNIFLOWOrientation = params.UNIFLOWOrientation;
    in.modelAvgHead = modelAvgHead;
    in.iterations = QString::number(params.SOLVERIterations);
    in.detailedContours = params.CONTOURLevel;
    in.viewWindow = viewWindow;
    in.trace = params.TRACECompute != 0;
    in.traceMaxTime = params.TRACEMaxTime;
    in.traceStep = params.TRACEStep;

    // The box is the data's own; the origin may be pinned to (0, 0) by the
    // display option, and is stored either way.
    const ExtentsResult box = checkProjectExtents(db, viewWindow, std::nullopt, false);
    in.minX = box.origin.X;
    in.minY = box.origin.Y;
    in.maxX = box.upperCorner.X;
    in.maxY = box.upperCorner.Y;
    MapPoint origin = box.origin;
    if (suppressTranslation) {
        // Only the origin is taken from this second call. The minimum and maximum keep the data's
        // own box, so the centre and radius that writeAquifer derives do not depend on the display
        // option.
        origin = checkProjectExtents(db, viewWindow, std::nullopt, true).origin;
    }
    // Built after the origin is settled, since every coordinate in the deck is converted with it.
    in.frame = ModelFrame{params.basemapConvert(), origin};

    {
        // Position comes from the Vertices row with the same VID; through the inner join, a well
        // without such a row does not appear. The particle and test point queries work the same
        // way.
        SqlQuery q(db, QStringLiteral("SELECT w.VID, v.X, v.Y, w.Head, w.Radius, w.NParticles, w.HeadSpecified, "
                                      "w.Pond FROM Wells w INNER JOIN Vertices v ON v.VID = w.VID ORDER BY w.VID"));
        while (q.next()) {
            ModAemInput::Well w;
            w.VID = q.toInt(0);
            w.X = q.toDouble(1);
            w.Y = q.toDouble(2);
            // Only a discharge-specified well holds a pumping rate (in Head);
            // a head-specified well has none, and a pond's value is a
            // recharge rate per area.
            const bool pumping = q.toInt(6) == 0 && q.toInt(7) == 0;
            w.discharge = pumping ? q.toDouble(3) : 0.0;
            w.radius = q.toDouble(4);
            w.nParticles = q.toInt(5);
            in.wells.append(w);
        }
    }
    {
        SqlQuery q(db, QStringLiteral("SELECT PID, HeadSpecified, StartingHead, EndingHead FROM LinesinkStrings "
                                      "ORDER BY PID"));
        while (q.next()) {
            ModAemInput::String s;
            s.PID = q.toInt(0);
            s.startingHead = q.toDouble(2);
            s.endingHead = q.toDouble(3);
            const qint64 headSpecified = q.toInt(1);
            // The flag decides which section the string is written in, and so whether its two end
            // values are read as discharge or as head. A flag other than 0 or 1 puts the string in
            // neither list.
            if (headSpecified == 0)
                in.dischargeStrings.append(s);
            else if (headSpecified == 1)
                in.headStrings.append(s);
        }
        // Vertices are added once the string rows have been read. The loop variable has to be a
        // reference, or the vertices would go into a copy and be lost.
        for (ModAemInput::String &s : in.dischargeStrings)
            s.vertices = stringVertices(db, s.PID);
        for (ModAemInput::String &s : in.headStrings)
            s.vertices = stringVertices(db, s.PID);
    }
    {
        SqlQuery q(db, QStringLiteral("SELECT PID FROM NoFlowStrings ORDER BY PID"));
        while (q.next()) {
            ModAemInput::String s;
            s.PID = q.toInt(0);
            in.barriers.append(s);
        }
        for (ModAemInput::String &s : in.barriers)
            s.vertices = stringVertices(db, s.PID);
    }
    {
        SqlQuery q(db, QStringLiteral("SELECT v.X, v.Y, p.Forward FROM Particles p INNER JOIN Vertices v "
                                      "ON v.VID = p.VID ORDER BY p.VID"));
        while (q.next())
            in.particles.append({q.toDouble(0), q.toDouble(1), int(q.toInt(2))});
    }
    {
        SqlQuery q(db, QStringLiteral("SELECT t.VID, v.X, v.Y FROM TestPoints t INNER JOIN Vertices v "
                                      "ON v.VID = t.VID ORDER BY t.VID"));
        while (q.next())
            in.testPoints.append({q.toInt(0), q.toDouble(1), q.toDouble(2)});
    }
    {
        // Taken in row order, not by PID as the other strings are, so the FLO records follow the
        // order of the table's rows.
        SqlQuery q(db, QStringLiteral("SELECT PID FROM FluxInspect ORDER BY rowid"));
        while (q.next()) {
            ModAemInput::String s;
            s.PID = q.toInt(0);
            in.fluxLines.append(s);
        }
        for (ModAemInput::String &s : in.fluxLines)
            s.vertices = stringVertices(db, s.PID);
    }
    return in;
}

} // namespace quarn
