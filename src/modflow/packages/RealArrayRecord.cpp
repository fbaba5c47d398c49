// The real-array record.
#include "modflow/packages/PackageFiles.h"
#include "modflow/packages/PackageNumbers.h"

namespace quarn {

namespace {

const QString kLocatConstant = QStringLiteral("0000000000");
const QString kConstantFormat = QStringLiteral("(E10.4)             ");
const QString kListFormat = QStringLiteral("(6E12.5)            ");
const QString kNoPrint = QStringLiteral("0000000000");

QString constantRecord(double value)
{
    // CNSTNT is read as F10.0: the value in all ten columns.
    return kLocatConstant + FieldReal(value, 10) + kConstantFormat + kNoPrint;
}

QString listControl(int unit, double multiplier)
{
    return padded(unit, QStringLiteral("0000000000")) + padded(multiplier, QStringLiteral("0000000.00"))
        + kListFormat + kNoPrint;
}

QString listValue(double value)
{
    // Each of the six values a line in its twelve columns: an E12.5 input
    // field takes the digits as written when they carry their decimal point.
    return FieldReal(value, 12);
}

} // namespace

void PackageText::line(const QString &text)
{
    mBytes += text.toLatin1();
    mBytes += "\r\n";
}

void WriteRealArray(
    PackageText &out, int unit, double multiplier, std::span<const double> values, bool isConstant)
{
    if (isConstant) {
        out.line(constantRecord(values.empty() ? 0.0 : values[0]));
        return;
    }
    out.line(listControl(unit, multiplier));
    QString line;
    int onLine = 0;
    for (double value : values) {
        line += listValue(value);
        if (++onLine == 6) {
            out.line(line);
            line.clear();
            onLine = 0;
        }
    }
    if (onLine > 0)
        out.line(line);
}

void WriteRealArray(PackageText &out, int unit, double multiplier, qint32 rows, qint32 columns,
    const std::function<double(qint32, qint32)> &value, bool isConstant)
{
    if (isConstant) {
        out.line(constantRecord(value(1, 1)));
        return;
    }
    out.line(listControl(unit, multiplier));
    for (qint32 r = 1; r <= rows; ++r) {
        QString line;
        int onLine = 0;
        for (qint32 c = 1; c <= columns; ++c) {
            line += listValue(value(r, c));
            if (++onLine == 6) {
                out.line(line);
                line.clear();
                onLine = 0;
            }
        }
        if (onLine > 0)
            out.line(line);
    }
}

} // namespace quarn
