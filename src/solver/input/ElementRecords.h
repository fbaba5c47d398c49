#pragma once

// The model as the solver input writer sees it: plain records of the element
// tables, each string or polygon with its vertices in `Seq` order, in the
// order the database returned the rows.  The loader fills them from the
// project database; the section writers turn them into command-file text.
// Field names follow the table columns.  A flag read from a column without a
// value holds kNoValue so that it matches no kind.

#include <QList>
#include <QString>

namespace quarn {

inline constexpr qint64 kNoValue = -2147483648LL;

struct VertexRecord
{
    qint64 VID = 0;
    qint64 Seq = 0;
    double X = 0; // base-map units, as stored
    double Y = 0;
};

struct WellRecord
{
    qint64 VID = 0;
    QString Label;
    double X = 0;
    double Y = 0;
    double Head = 0;
    double Radius = 1;
    qint64 HeadSpecified = 0;
    qint64 PPWell = 0;
    qint64 Pond = 0;
    qint64 Transient = 0;
    qint64 Cyclic = 0; // a column without a value counts as 0
    qint64 Cycles = 0;
    double Time = 0;
    double TopElev = 0;
    double BottomElev = 0;
    double StartHead = 0;
    double SS = 0;
    qint64 NParticles = -1;
    double StartElev = 0;
};

struct LinesinkRecord
{
    qint64 PID = 0;
    QString Label;
    qint64 HeadSpecified = 1;
    qint64 Routing = 0;
    double StartingHead = 0;
    double EndingHead = 0;
    qint64 Drain = 0;
    qint64 Gallery = 0;
    qint64 Lake = 0;
    double TotalDischarge = 0;
    double Resistance = 0;
    double Width = 0;
    double Depth = 0;
    qint64 autoswizc = 0;
    qint64 FarField = 0;
    bool chkScenario = false;
    QString ScenResistance = QStringLiteral("__NONE__");
    qint64 EndStream = 0;
    qint64 InletStream = 0;
    qint64 OutletStream = 0;
    QString OutletTable = QStringLiteral("__NONE__");
    double EndInflow = 0;
    double OverlandFlow = 0;
    double Evapotranspiration = 0;
    double Precipitation = 0;
    QList<VertexRecord> vertices;
};

struct BarrierRecord
{
    qint64 PID = 0;
    QString Label;
    double HydCond = 0;
    double Thickness = 0;
    double Porosity = 0;
    double BottomElevation = 0;
    qint64 Closed = 0;
    QList<VertexRecord> vertices;
};

struct InhomogeneityRecord
{
    qint64 PID = 0;
    QString Label;
    bool ChangeK = false;
    bool ChangeB = false;
    bool ChangeA = false;
    bool ChangeP = false;
    double HydCond = 0;
    double BottomElevation = 0;
    double AverageHead = 0;
    double Porosity = 0;
    double Recharge = 0;
    bool chkScenarioHydCond = false;
    QString ScenHydCond = QStringLiteral("__NONE__");
    bool chkScenarioRecharge = false;
    QString ScenRecharge = QStringLiteral("__NONE__");
    QList<VertexRecord> vertices;
};

struct LakeRecord
{
    qint64 PID = 0;
    double InterriorConductivity = 0;
    double AddedRechargeRate = 0;
    double Evapotranspiration = 0;
    double Resistance = 0;
    QString StageTableFilename;
    QList<VertexRecord> vertices;
};

struct TestPointRecord
{
    qint64 VID = 0;
    double X = 0;
    double Y = 0;
    QString Type;
};

struct ParticleRecord
{
    double X = 0;
    double Y = 0;
    qint64 Forward = 1;
    qint64 SatdThick = 1;
    double Elevation = 0;
};

struct FluxLineRecord
{
    qint64 PID = 0;
    QList<VertexRecord> vertices;
};

struct ModelElements
{
    QList<LakeRecord> lakes;
    QList<InhomogeneityRecord> inhomogeneities;
    QList<BarrierRecord> barriers;
    QList<WellRecord> wells;
    QList<LinesinkRecord> linesinks;
    QList<TestPointRecord> testPoints;
    QList<ParticleRecord> particles;
    QList<FluxLineRecord> fluxLines;
};

} // namespace quarn
