/*
 * Answers geometric questions about closed vertex rings: bearings, signed angles, containment,
 * area and the aquifer base at a point. Containment adds up the angles that the ring's edges span
 * at the point, each built from two bearings, and the base lookup combines containment with area
 * to choose the innermost ring. Nothing is kept between calls. The Unchecked helpers may throw
 * QuarnError, and their public counterparts turn it into a failure box and a neutral result.
 */
#include "elements/PolygonGeometry.h"

#include "base/FailureReport.h"
#include "base/QuarnError.h"

#include <QStringList>

#include <cmath>

namespace quarn {

namespace {

// The constants as the angle sums were always computed with them.
constexpr double kPi = 3.14159265358979;
constexpr double kTwoPi = 6.28318530717958;

// The main window's standard failure box; extraLine, when given, follows its
// first line.
void showFailure(Prompter &prompter, const QString &operation, const QString &description,
                 const QString &extraLine = QString())
{
    // Without an extra line the standard box is used directly. Otherwise its text is split at the
    // carriage returns and extraLine goes in at index 1, below the first line.
    if (extraLine.isEmpty()) {
        ShowUnhandledError(prompter, operation, FailureForm::Long, description);
        return;
    }
    QStringList lines = unhandledErrorText(operation, FailureForm::Long, description).split(QLatin1Char('\r'));
    lines.insert(1, extraLine);
    prompter.message(lines.join(QLatin1Char('\r')), MsgButtons::Ok, MsgIcon::None, unhandledErrorTitle());
}

QuarnError overflow() { return QuarnError(6, QStringLiteral("Overflow")); }

// std::atan covers only the right half plane, so x = 0 is answered from the sign of y and a
// negative x is moved by half a turn at the end.
double atan2Unchecked(double y, double x, Prompter &prompter)
{
    if (x == 0.0) {
        if (y > 0.0)
            return kPi / 2.0;
        if (y < 0.0)
            return -kPi / 2.0;
        showFailure(prompter, QStringLiteral("ATAN2"), QString(),
                    QStringLiteral("x=y=0 arctangent is undefined, zero returned"));
        return 0.0;
    }
    const double q = y / x;
    // Floating-point division does not throw, so an overflow is detected from the result: y =
    // 1e300 over x = 1e-10 gives infinity and is raised as the Overflow error.
    if (!std::isfinite(q))
        throw overflow();
    const double a = std::atan(q);
    if (x > 0.0)
        return a;
    // For x < 0 the quotient has lost the quadrant. ATAN2(-1, -1) has q = 1 and a = pi/4, and the
    // result is pi/4 - pi = -3pi/4. With y = 0 the result is +pi.
    return y >= 0.0 ? a + kPi : a - kPi;
}

double thetaUnchecked(const MapPoint &c, const MapPoint &p1, const MapPoint &p2, Prompter &prompter)
{
    // ATAN2 handles its own failures (box, then 0), so the sum goes on.
    const double t1 = ATAN2(p1.Y - c.Y, p1.X - c.X, prompter);
    const double t2 = ATAN2(p2.Y - c.Y, p2.X - c.X, prompter);
    double a = t1 - t2;
    // Brings the difference back to the short way round when the two bearings lie on either side
    // of the negative x axis: 170 and -170 degrees differ by 340, which becomes -20.
    if (a > kPi)
        a -= kTwoPi;
    if (a < -kPi)
        a += kTwoPi;
    return a;
}

// Each vertex is compared with the point before its angle is taken, so ATAN2 does not meet x = y =
// 0 for a vertex and show its box.
bool inDomainUnchecked(const Ring &ring, const MapPoint &point, Prompter &prompter)
{
    if (ring.isEmpty())
        return false;
    const MapPoint &first = ring.first();
    if (first.X == point.X && first.Y == point.Y)
        return true;
    double sum = 0.0;
    const MapPoint *previous = &first;
    for (qsizetype i = 1; i < ring.size(); ++i) {
        const MapPoint &current = ring[i];
        if (current.X == point.X && current.Y == point.Y)
            return true;
        sum += thetaUnchecked(point, *previous, current, prompter);
        previous = &current;
    }
    sum += thetaUnchecked(point, *previous, first, prompter);
    // The sum is near 2 pi in size for a point inside a simple ring and near 0 outside, so 1.0
    // separates them despite rounding. From the centre of a square each edge gives a quarter turn,
    // in total about 6.28; the sign depends only on the winding.
    return std::fabs(sum) > 1.0;
}

} // namespace

double ATAN2(double y, double x, Prompter &prompter)
{
    try {
        return atan2Unchecked(y, x, prompter);
    } catch (const QuarnError &e) {
        showFailure(prompter, QStringLiteral("ATAN2"), e.description());
        return 0.0;
    }
}

double GetTheta(const MapPoint &center, const MapPoint &p1, const MapPoint &p2, Prompter &prompter)
{
    try {
        return thetaUnchecked(center, p1, p2, prompter);
    } catch (const QuarnError &e) {
        showFailure(prompter, QStringLiteral("GetTheta"), e.description());
        return 0.0;
    }
}

bool IsInDomain(const Ring &ring, const MapPoint &point, Prompter &prompter)
{
    try {
        return inDomainUnchecked(ring, point, prompter);
    } catch (const QuarnError &e) {
        showFailure(prompter, QStringLiteral("IsInDomain"), e.description());
        return false;
    }
}

bool IsCellInPolygon(double x, double y, const Ring &ring, Prompter &prompter)
{
    return IsInDomain(ring, MapPoint{x, y}, prompter);
}

bool areVerticesInDomain(const QList<MapPoint> &points, const Ring &domain, Prompter &prompter)
{
    for (const MapPoint &p : points)
        if (IsInDomain(domain, p, prompter))
            return true;
    return false;
}

double DomainArea(const Ring &ring, const MapPoint &refPoint, Prompter &prompter)
{
    if (ring.isEmpty()) {
        prompter.message(QStringLiteral("Not enough points to calculate area."), MsgButtons::Ok,
                         MsgIcon::Exclamation, QStringLiteral("Not Enough Points"));
        return 0.0;
    }
    // Coordinates are taken relative to refPoint, which does not change the area but keeps the
    // products small when it lies near the ring. For the unit square from (0, 0) the four terms
    // are 0, -0.5, -0.5 and 0, and the absolute value gives 1.
    const double xr = refPoint.X;
    const double yr = refPoint.Y;
    double sum = 0.0;
    for (qsizetype i = 0; i < ring.size(); ++i) {
        const MapPoint &p = ring[i];
        const MapPoint &c = ring[(i + 1) % ring.size()];
        sum += 0.5 * ((p.Y - yr) * (c.X - xr) - (p.X - xr) * (c.Y - yr));
    }
    if (!std::isfinite(sum)) {
        showFailure(prompter, QStringLiteral("DomainArea"), QStringLiteral("Overflow"));
        return 0.0;
    }
    return std::fabs(sum);
}

double FindLocal(double x, double y, const QString &propertyName, const QList<BaseInhomogeneity> &inhomogeneities,
                 const QString &modelBaseText, Prompter &prompter)
{
    if (propertyName != QLatin1String("Base"))
        return 0.0;
    const MapPoint point{x, y};
    const BaseInhomogeneity *taken = nullptr;
    double takenArea = 0.0;
    for (const BaseInhomogeneity &inho : inhomogeneities) {
        if (!IsInDomain(inho.ring, point, prompter))
            continue;
        const double area = DomainArea(inho.ring, point, prompter);
        // The strict comparison keeps the earlier of two equal areas. With nested rings of 100 and
        // 25 around the point, the one of 25 is taken whatever their order.
        if (!taken || area < takenArea) {
            taken = &inho;
            takenArea = area;
        }
    }
    if (taken)
        return taken->bottomElevation;
    bool ok = false;
    const double base = modelBaseText.trimmed().toDouble(&ok);
    if (!ok) {
        showFailure(prompter, QStringLiteral("FindLocal"), QStringLiteral("Type mismatch"));
        return 0.0;
    }
    return base;
}

} // namespace quarn
