#pragma once

// The MODFLOW-96 package files of the extract grid: BAS (grid, units,
// boundary array, starting heads, stress period), BCF (block-centred flow),
// WEL, RIV with its river check file (.ckr), DRN, RCH, PCG and OC, for one
// steady-state stress period of one time step, in the fixed columns
// MODFLOW-96 reads.  Each writer reads the grid and the cells the processing
// steps left; none changes them.
//
// The texts are built here (one record a line, CR LF); MakeModflowFiles
// writes them as one set (PackageSet.h).
//
// The real-array record (array-control line and data) comes in a constant
// form ("0000000000", the value in ten columns, "(E10.4)", IPRN 0) and a
// list form (the unit, the multiplier, "(6E12.5)", IPRN 0, then six values of
// 12 characters a line, each row of a matrix on new lines); every real fills
// its field with all the digits it holds (FieldReal).

#include "base/QuarnError.h"
#include "modflow/extract/ExtractGrid.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <span>

namespace quarn {

struct ModflowOptions;

// One file's text.
class PackageText
{
public:
    // Appends text as one line ended by CR LF.
    void line(const QString &text);
    const QByteArray &bytes() const { return mBytes; }

private:
    QByteArray mBytes;
};

// values[0] .. values[count - 1]; the constant form writes values[0].
void WriteRealArray(
    PackageText &out, int unit, double multiplier, std::span<const double> values, bool isConstant);
// value(row, column) for rows 1..rows, columns 1..columns.
void WriteRealArray(PackageText &out, int unit, double multiplier, qint32 rows, qint32 columns,
    const std::function<double(qint32, qint32)> &value, bool isConstant);

// A vertical leakance that cannot be computed: the cell and why.
class VcontRefusal : public QuarnError
{
public:
    VcontRefusal(qint32 row, qint32 col, qint32 layer, const QString &reason);
    qint32 row, col, layer;
    QString reason;
};

QByteArray basFileText(const ExtractGrid &grid, const ModflowOptions &options, const QString &versionId);
// aquiferTop: the model's aquifer base plus thickness.  Throws VcontRefusal.
QByteArray bcfFileText(const ExtractGrid &grid, const ModflowOptions &options, double aquiferTop);
QByteArray welFileText(const ExtractGrid &grid);
struct RiverFiles
{
    QByteArray riv;
    QByteArray ckr;
};
RiverFiles rivFileTexts(const ExtractGrid &grid);
QByteArray drnFileText(const ExtractGrid &grid);
QByteArray rchFileText(const ExtractGrid &grid, int rchUnit);
QByteArray pcgFileText();
QByteArray ocFileText();

// The check file beside a RIV file: its name with the last four characters
// replaced by ".ckr"; empty for a name of fewer than four characters.
QString riverCheckFileName(const QString &rivPath);

} // namespace quarn
