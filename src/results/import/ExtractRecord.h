#pragma once

// One line of an extract file as the result import takes it: the values of an
// element or point record, already cut into fields and read as numbers, or the
// reason the line carries nothing to store.  Coordinates are solver
// coordinates; the import turns them into map coordinates.

#include "results/import/ExtractSectionKind.h"

#include <QString>

#include <optional>
#include <variant>

namespace quarn {

// Well record of every well section.  specifiedHead is set only for the
// head-specified sections, whose head is specified head + field 6.
struct ExtractWell
{
    QString label;
    double x = 0, y = 0, radius = 0, discharge = 0, head = 0;
    std::optional<double> specifiedHead;
};

// Line-sink segment of the head- and discharge-specified line sinks, drains and
// galleries.  An unset value is one that the section does not report and the
// import leaves as it was.
struct ExtractLineSink
{
    QString label;
    ExtractSectionKind section = ExtractSectionKind::None;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double specifiedHead = 0, discharge = 0;
    std::optional<double> calculatedHead, width, resistance, depth, baseFlow, overlandFlow, error;
};

// The domain values of an inhomogeneity polygon record, held for its sides.
struct ExtractPolygonValues
{
    double conductivity = 0, bottomElev = 0, extractRate = 0, porosity = 0, domainArea = 0,
           avgPotJump = 0;
};

struct ExtractInhomogeneitySide
{
    QString label;
    // The values of the polygon record read last; unset when none came before.
    std::optional<ExtractPolygonValues> polygon;
    double x1 = 0, y1 = 0, xc = 0, yc = 0;
    double strPotJumpNode = 0, parabStrPotJump = 0, realStrExtrNode = 0, imagStrExtrNode = 0,
           realStrExtrCntr = 0, tfac = 0, deltaPNode = 0, deltaPCntr = 0;
};

// The wall values of a barrier record, held for its segments.
struct ExtractBarrierValues
{
    double conductivity = 0, width = 0, porosity = 0, wallBottomElev = 0;
};

struct ExtractBarrierSegment
{
    QString label;
    std::optional<ExtractBarrierValues> barrier;
    double x1 = 0, y1 = 0, xc = 0, yc = 0;
    double strPotJumpNode = 0, parabStrPotJump = 0, deltaFlowCntr = 0, deltaFlowNode = 0;
};

struct ExtractFlux
{
    QString label; // trimmed
    int pid = 0;
    double totalFlux = 0;
};

struct ExtractLinkage
{
    QString segmentLabel; // trimmed
    QString linkedTo;     // as it stands, blanks included
};

// Gage and lake-stage points: the computed stream flow or lake stage.
struct ExtractGagePoint
{
    std::optional<int> vid; // unset when the label carries no number
    double x = 0, y = 0, flow = 0;
};

struct ExtractLakeStagePoint
{
    std::optional<int> vid;
    double x = 0, y = 0, stage = 0;
};

// Head point (piezometer, inspection point or grid cell).
struct ExtractHeadPoint
{
    QString label; // field 15, trimmed
    std::optional<int> vid;
    // A cell centre of GRID__.XTR: row and column from the label's characters
    // 1 to 5 and 7 to 11.
    std::optional<int> gridRow, gridColumn;
    double x = 0, y = 0, z = 0, porosity = 0, conductivity = 0, bottom = 0;
    double negatedRecharge = 0, leakage = 0, head = 0;
    double vx = 0, vy = 0, vz = 0;
};

// A head point labelled "_GR_...": a grid extraction, which the import refuses.
struct ExtractGridPoint
{
};

// _INSPECT.XTR only: a point record of exactly 3 fields, the interface.
struct ExtractInterfacePoint
{
    double x = 0, y = 0, elevation = 0;
};

// _INSPECT.XTR only: "leakage", the total leakage into the selected cells and
// the total integrated leakage; when several stand in a file the last counts.
struct ExtractLeakage
{
    double total = 0, integrated = 0;
};

// A record with fewer fields than its kind needs; the import asks whether to
// go on.  words open the prompt, e.g. "Bad DRAIN record: Record ".
struct ExtractShortRecord
{
    QString words;
};

struct ExtractRecord
{
    int number = 0;      // 1-based line number; every line counts
    QString line;        // the line as read, without its line end
    ExtractSectionKind section = ExtractSectionKind::None; // current after this line
    // monostate: nothing to store (comment, header, property record, other lines).
    std::variant<std::monostate, ExtractWell, ExtractLineSink, ExtractInhomogeneitySide,
                 ExtractBarrierSegment, ExtractFlux, ExtractLinkage, ExtractGagePoint,
                 ExtractLakeStagePoint, ExtractHeadPoint, ExtractGridPoint, ExtractShortRecord,
                 ExtractInterfacePoint, ExtractLeakage>
        value;
};

} // namespace quarn
