/*
 * Turns group codes and values into the bytes of a drawing, one line at a time. The public writers
 * all end in line(), which adds CR LF, throws when the device takes too little and does nothing
 * without a device. Only handle() keeps state, a running maximum that grows with or without a
 * device, so a dry run that makes the same calls arrives at the same largest handle.
 */
#include "export/cad/DxfOutput.h"

#include "base/CodePage1252.h"
#include "base/ErrorCatalogue.h"
#include "base/NumberFormat.h"
#include "base/QuarnError.h"
#include "export/cad/ExportFiles.h"

#include <QFileDevice>
#include <QIODevice>

namespace quarn {

namespace {

// Text that already fills the width comes back whole, never cut.
QByteArray padded(const QByteArray &digits, int width)
{
    return digits.size() >= width ? digits : QByteArray(width - digits.size(), ' ') + digits;
}

} // namespace

DxfOutput::DxfOutput(QIODevice *device) : mDevice(device) {}

int DxfOutput::fixedWidth(int groupCode)
{
    if (groupCode == 90 || groupCode == 1071)
        return 9;
    if (groupCode == 62 || groupCode == 65 || groupCode == 67 || (groupCode >= 70 && groupCode <= 79) ||
        (groupCode >= 170 && groupCode <= 179) || (groupCode >= 271 && groupCode <= 290) ||
        (groupCode >= 370 && groupCode <= 372) || groupCode == 380)
        return 6;
    return 0;
}

void DxfOutput::line(const QByteArray &bytes)
{
    if (!mDevice)
        return;
    // A short write counts as a failure too, since a partial line would put codes and values out
    // of step.
    if (mDevice->write(bytes) != bytes.size() || mDevice->write("\r\n", 2) != 2)
        throw writeFailureOf(*mDevice);
}

void DxfOutput::code(int groupCode) { line(dxfGroupCode(groupCode)); }

void DxfOutput::value(const QString &text) { line(toCp1252(text)); }

void DxfOutput::value(const char *latin1) { line(QByteArray(latin1)); }

void DxfOutput::fixed(int groupCode, const char *value)
{
    code(groupCode);
    const int width = fixedWidth(groupCode);
    line(width > 0 ? padded(QByteArray(value), width) : QByteArray(value));
}

void DxfOutput::fixed(int groupCode, const QString &value)
{
    code(groupCode);
    const int width = fixedWidth(groupCode);
    const QByteArray bytes = toCp1252(value);
    line(width > 0 ? padded(bytes, width) : bytes);
}

void DxfOutput::real(int groupCode, double value)
{
    if (!mDevice)
        return; // a dry run formats nothing
    code(groupCode);
    line(dxfReal(value).toLatin1());
}

void DxfOutput::handle(int groupCode, const QString &hexDigits)
{
    code(groupCode);
    line(hexDigits.toLatin1());
    // Digits count as hexadecimal, so "101" is noted as 257. A text that is no handle counts as 0
    // and leaves the maximum alone.
    mLargestHandle = std::max(mLargestHandle, dxfHandleValue(hexDigits));
}

QByteArray dxfGroupCode(int groupCode)
{
    return padded(QByteArray::number(groupCode), groupCode >= 1000 ? 4 : 3);
}

QString dxfReal(double value)
{
    QString text = fixedNumber(value);
    // Dropping the sign first makes the result "0.0" and not "-0.0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text.contains(QLatin1Char('.')) ? text : text + QStringLiteral(".0");
}

quint64 dxfHandleValue(const QString &hexDigits)
{
    bool ok = false;
    const quint64 value = hexDigits.toULongLong(&ok, 16);
    return ok ? value : 0;
}

QString dxfHandleText(quint64 handle) { return QString::number(handle, 16).toUpper(); }

} // namespace quarn
