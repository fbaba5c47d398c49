#pragma once

// The display options of the map ("GUI Options" in the Tools menu): contour
// and pathline line type, width and colour (stored in the project's Model
// row), the haze over the base maps, the line-sink shadow width and the
// "Suppress Coordinate Translation" switch (kept for the program run only).
//
// The object holds the dialog's values as the controls show them (texts
// where the user types) and the values last accepted with OK; the dialog
// widget only moves values between its controls and this object.  The
// drawing reads the properties (hazeSpacing(), contourType(), ...) at the
// moment it draws.  It lives as long as the main window, across projects.

#include "view/ColorRef.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace quarn {

class Database;
class Prompter;

class DisplayOptions
{
public:
    enum Column { Contour = 0, Pathline = 1 };

    struct LineColumn
    {
        QString type;
        QString width = QStringLiteral("1");
        ColorRef color = 0;
        bool typeEnabled = true; // a width above 1 forces "SOLID" and disables the type
    };

    // The texts of the line-type combo of a column, in list order.
    static QStringList lineTypes(int column);
    // "SOLID" 0, "DASH" 1, "DOT" 2, "DASH-DOT" 3, "DASH-DOT-DOT" 4; nullopt otherwise.
    static std::optional<int> penStyleOf(const QString &type);

    // --- the controls ---------------------------------------------------------
    const LineColumn &column(int c) const { return mColumns.at(c); }
    void setLineType(int c, const QString &type) { mColumns.at(c).type = type; }
    // The width box changed: a value not above 0 becomes "1"; the width rule.
    void setLineWidthText(int c, const QString &text);
    // The scroll bar beside the width box moved to `position`: one step up
    // adds 1 to the width, one step down takes 1 off.  Returns the new width.
    int scrollWidth(int c, int position);
    void setLineColor(int c, ColorRef color);
    QString hazeLevelText() const { return mHazeLevel; }
    void setHazeLevelText(const QString &text);
    ColorRef hazeColor() const { return mHazeColor; }
    void setHazeColor(ColorRef color);
    QString linesinkShadowText() const { return mShadow; }
    void setLinesinkShadowText(const QString &text);
    bool suppressTranslation() const { return mSuppress; }
    void setSuppressTranslation(bool on) { mSuppress = on; }
    // "Meters" or "Feet" from Model.BasemapMeters, as init read it.
    QString vertexToleranceUnits() const { return mUnits; }

    // --- operations -------------------------------------------------------------
    // Loads the line settings from the Model row; leaves the run-time options.
    void init(Database &db);
    // "Load Defaults": contour 1 "DOT" navy, pathline 1 "SOLID" dark red, haze 4 white.
    void loadDefaults();
    // OK.  Refuses a haze level outside 1 to 5 with "Invalid Haze Level!" and
    // returns nullopt (the dialog stays open).  Otherwise writes the six Model
    // fields, takes the run-time options as accepted, sets bbmMapChange when
    // the haze changed, and returns whether the map is to be redrawn.
    std::optional<bool> ok(Database &db, Prompter &prompter, bool &bbmMapChange);
    // Cancel: the line settings again from Model, the run-time options back
    // to the accepted ones.  Changes nothing outside the dialog.
    void cancel(Database &db);

    // --- what the drawing reads ----------------------------------------------
    // Spacing of the haze circles in pixels: 7 minus the accepted haze level.
    double hazeSpacing() const;
    ColorRef acceptedHazeColor() const { return mHazeColorOld; }
    double linesinkShadow() const { return mShadowOld; }
    int contourType() const;
    int pathlineType() const;
    double contourWidth() const;
    double pathlineWidth() const;
    ColorRef contourColor() const { return mColumns[Contour].color; }
    ColorRef pathlineColor() const { return mColumns[Pathline].color; }
    double vertexTolerance() const { return 0.0; }

    static QString invalidHazeText() { return QStringLiteral("Invalid Haze Level!\rPlease enter a new value."); }
    static QString invalidHazeTitle() { return QStringLiteral("Invalid Data"); }

private:
    void widthRule(int c);

    std::array<LineColumn, 2> mColumns;
    std::array<int, 2> mLineWidthOld = {1, 1};
    std::array<QString, 2> mLineTypeOld;
    QString mHazeLevel = QStringLiteral("4");
    ColorRef mHazeColor = rgbColor(255, 255, 255);
    QString mShadow = QStringLiteral("0");
    bool mSuppress = false;
    QString mUnits;
    double mShadowOld = 0;
    double mHazeLevelOld = 4;
    ColorRef mHazeColorOld = rgbColor(255, 255, 255);
    bool mRedraw = false;
    bool mHazeChanged = false;
};

} // namespace quarn
