/*
 * Keeps two sets of values: the edited ones that the setters change, and the accepted ones that
 * ok() copies from them and cancel() copies back. The line settings have their accepted state in
 * the Model row, so cancel() rereads it through init(). The haze and the shadow live only in this
 * object. The setters raise flags that ok() turns into its redraw answer and the base map signal.
 * The drawing gets line styles from the edited columns, but haze and shadow from the accepted
 * values.
 */
#include "view/DisplayOptions.h"

#include "base/NumberFormat.h"
#include "base/Prompter.h"
#include "db/Database.h"

#include <algorithm>
#include <cmath>

namespace quarn {

namespace {

constexpr ColorRef kContourDefault = rgbColor(0, 0, 128);
constexpr ColorRef kPathlineDefault = rgbColor(128, 0, 0);
constexpr ColorRef kWhite = rgbColor(255, 255, 255);

// The whole part of a width, as the scroll coupling counts it; a width typed
// beyond the range of an int stays at its end rather than wrapping.
int wholeNumber(double value)
{
    // A NaN passes through std::clamp unchanged, and converting it to int is undefined, so it is
    // caught first.
    if (std::isnan(value))
        return 0;
    return int(std::trunc(std::clamp(value, -2147483648.0, 2147483647.0)));
}

} // namespace

QStringList DisplayOptions::lineTypes(int column)
{
    if (column == Contour)
        return {QStringLiteral("DOT"), QStringLiteral("SOLID"), QStringLiteral("DASH"), QStringLiteral("DASH-DOT"),
                QStringLiteral("DASH-DOT-DOT")};
    return {QStringLiteral("SOLID"), QStringLiteral("DOT"), QStringLiteral("DASH"), QStringLiteral("DASH-DOT"),
            QStringLiteral("DASH-DOT-DOT")};
}

std::optional<int> DisplayOptions::penStyleOf(const QString &type)
{
    // The position in this list is the returned pen style, so its order is fixed apart from the
    // combo's: "DOT" comes first in the contour combo but yields 2 here.
    static const QStringList styles = {QStringLiteral("SOLID"), QStringLiteral("DASH"), QStringLiteral("DOT"),
                                       QStringLiteral("DASH-DOT"), QStringLiteral("DASH-DOT-DOT")};
    const int i = styles.indexOf(type);
    return i < 0 ? std::nullopt : std::optional<int>(i);
}

// Going back to a width of 1 or less enables the type again but leaves it at "SOLID"; the earlier
// type is not remembered.
void DisplayOptions::widthRule(int c)
{
    LineColumn &col = mColumns.at(c);
    if (leadingNumber(col.width) > 1) {
        col.type = QStringLiteral("SOLID");
        col.typeEnabled = false;
    } else {
        col.typeEnabled = true;
    }
}

void DisplayOptions::setLineWidthText(int c, const QString &text)
{
    LineColumn &col = mColumns.at(c);
    col.width = leadingNumber(text) > 0 ? text : QStringLiteral("1");
    widthRule(c);
    // Only the whole part is kept for the scroll bar: "2.7" counts as 2, so one step up gives 3.
    mLineWidthOld.at(c) = wholeNumber(leadingNumber(col.width));
    mRedraw = true;
}

int DisplayOptions::scrollWidth(int c, int position)
{
    // The bar runs upward: a position above the width is a click on the lower
    // arrow, one below it a click on the upper arrow.
    const int w = mLineWidthOld.at(c);
    int width = w;
    if (position > w)
        width = w - 1;
    else if (position < w)
        width = w + 1;
    // The text setter applies the lower limit: at width 1 a step down asks for 0, which becomes
    // "1" again. A position equal to the width still rewrites the text, turning "2.7" into "2".
    setLineWidthText(c, QString::number(width));
    return mLineWidthOld.at(c);
}

void DisplayOptions::setLineColor(int c, ColorRef color)
{
    mColumns.at(c).color = color;
    mRedraw = true;
}

void DisplayOptions::setHazeLevelText(const QString &text)
{
    mHazeLevel = text;
    mHazeChanged = true;
    mRedraw = true;
}

void DisplayOptions::setHazeColor(ColorRef color)
{
    mHazeColor = color;
    mHazeChanged = true;
    mRedraw = true;
}

void DisplayOptions::setLinesinkShadowText(const QString &text)
{
    mShadow = text;
    mRedraw = true;
}

void DisplayOptions::init(Database &db)
{
    const QVariantList row = db.firstRow(QStringLiteral(
        "select ContourLineWidth, ContourLineType, ContourLineColor, PathlineLineWidth, PathlineLineType, "
        "PathlineLineColor, BasemapMeters from Model"));
    if (row.isEmpty())
        return;
    for (int c = 0; c < 2; ++c) {
        LineColumn &col = mColumns.at(c);
        col.width = cstrNumber(row.at(3 * c).toDouble());
        col.type = row.at(3 * c + 1).toString();
        col.color = ColorRef(row.at(3 * c + 2).toLongLong());
        mLineWidthOld.at(c) = wholeNumber(leadingNumber(col.width));
        // Taken before the width rule runs: a stored "DOT" with width 3 becomes "SOLID" in the
        // column only, so the next ok() sees a difference and asks for a redraw.
        mLineTypeOld.at(c) = col.type;
        widthRule(c);
    }
    mUnits = row.at(6).toInt() != 0 ? QStringLiteral("Meters") : QStringLiteral("Feet");
    mRedraw = false;
}

void DisplayOptions::loadDefaults()
{
    // Width 1 lifts the width rule first, so the type put in next belongs to an enabled combo.
    setLineWidthText(Contour, QStringLiteral("1"));
    mColumns[Contour].type = QStringLiteral("DOT");
    mColumns[Contour].color = kContourDefault;
    setLineWidthText(Pathline, QStringLiteral("1"));
    mColumns[Pathline].type = QStringLiteral("SOLID");
    mColumns[Pathline].color = kPathlineDefault;
    setHazeLevelText(QStringLiteral("4"));
    // The defaults change the haze like the colour button does, so the base
    // picture is rebuilt for them after OK.
    setHazeColor(kWhite);
}

std::optional<bool> DisplayOptions::ok(Database &db, Prompter &prompter, bool &bbmMapChange)
{
    const double level = leadingNumber(mHazeLevel);
    // Written as a negated range test so that a NaN is refused too.
    if (!(level >= 1 && level <= 5)) {
        prompter.message(invalidHazeText(), MsgButtons::Ok, MsgIcon::Exclamation, invalidHazeTitle());
        return std::nullopt;
    }
    const LineColumn &c = mColumns[Contour];
    const LineColumn &p = mColumns[Pathline];
    // The widths go to their 16-bit fields as the nearest whole number (halves
    // to even); a width beyond the field is refused before anything is written.
    db.execute(QStringLiteral("update Model set ContourLineWidth = ?, ContourLineType = ?, ContourLineColor = ?, "
                              "PathlineLineWidth = ?, PathlineLineType = ?, PathlineLineColor = ?"),
               {cInt(leadingNumber(c.width)), c.type, c.color, cInt(leadingNumber(p.width)), p.type, p.color});
    // Accepted values change only after the update has run, so a failure thrown by it leaves them
    // as they were.
    mShadowOld = leadingNumber(mShadow);
    mHazeLevelOld = level;
    mHazeColorOld = mHazeColor;
    if (mHazeChanged)
        bbmMapChange = true;
    // setLineType() raises no flag; a changed type is found by comparing it with the last accepted
    // one.
    bool redraw = mRedraw || c.type != mLineTypeOld[Contour] || p.type != mLineTypeOld[Pathline];
    mLineTypeOld = {c.type, p.type};
    mRedraw = false;
    mHazeChanged = false;
    return redraw;
}

void DisplayOptions::cancel(Database &db)
{
    init(db);
    mShadow = cstrNumber(mShadowOld);
    mHazeColor = mHazeColorOld;
    mHazeLevel = cstrNumber(mHazeLevelOld);
    // Needed although init() clears it, because init() returns early when Model has no row.
    mRedraw = false;
    mHazeChanged = false;
}

double DisplayOptions::hazeSpacing() const
{
    // Accepted levels run from 1 to 5, so the spacing runs from 6 down to 2 and never reaches
    // zero.
    return 7.0 - mHazeLevelOld;
}

int DisplayOptions::contourType() const
{
    // An unknown or still empty type draws as solid, 0.
    return penStyleOf(mColumns[Contour].type).value_or(0);
}

int DisplayOptions::pathlineType() const
{
    return penStyleOf(mColumns[Pathline].type).value_or(0);
}

double DisplayOptions::contourWidth() const
{
    return leadingNumber(mColumns[Contour].width);
}

double DisplayOptions::pathlineWidth() const
{
    return leadingNumber(mColumns[Pathline].width);
}

} // namespace quarn
