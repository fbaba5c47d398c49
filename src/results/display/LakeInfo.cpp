#include "results/display/LakeInfo.h"

#include "base/NumberFormat.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "db/Database.h"
#include "db/DbErrors.h"
#include "solver/run/RunFiles.h"

#include <QFileInfo>

#include <array>

namespace quarn {

namespace {

QString withoutTrailingBlanks(QString text)
{
    while (!text.isEmpty() && text.back() == QLatin1Char(' '))
        text.chop(1);
    return text;
}

} // namespace

bool LakeInfoInit(Database &db, qint32 vid, const QString &solutionFolder, LakeInfo &info, Prompter &prompter)
{
    const bool meters = db.scalar(QStringLiteral("select ComputeMeters from Model")).toInt() != 0;
    info.stageUnits = meters ? QStringLiteral("m") : QStringLiteral("ft");
    info.areaUnits = meters ? QStringLiteral("m^2") : QStringLiteral("ft^2");
    info.flowUnits = meters ? QStringLiteral("m^3/day") : QStringLiteral("ft^3/day");

    const QVariant pid = db.scalar(QStringLiteral("select PID from Vertices where VID = ?"), {vid});
    if (pid.isNull())
        throw QuarnError(dberr::NoCurrentRecord, QStringLiteral("No current record."));
    const QVariantList string = db.firstRow(
        QStringLiteral("select Label, Precipitation, Evapotranspiration from LinesinkStrings where PID = ?"), {pid});
    if (string.isEmpty())
        throw QuarnError(dberr::NoCurrentRecord, QStringLiteral("No current record."));
    const QString label = string.at(0).toString();
    // An empty rate adds nothing rather than failing the window.
    const double precipitationRate = string.at(1).toDouble();
    const double evapotranspirationRate = string.at(2).toDouble();
    // The header is the solver label of the lake's first segment, named by
    // the string's PID and its second vertex: lakes may share a label, and
    // the first result row of the label may be another lake's.  Results whose
    // rows are not labelled so are found by the string's label.
    QString header;
    const QVariant secondSeq = db.scalar(
        QStringLiteral("select Seq from Vertices where PID = ? order by Seq, VID limit 1 offset 1"), {pid});
    if (!secondSeq.isNull()) {
        const QString firstSegment = QStringLiteral("LS_%1_%2")
                                         .arg(pid.toLongLong(), 6, 10, QLatin1Char('0'))
                                         .arg(secondSeq.toLongLong(), 4, 10, QLatin1Char('0'));
        header = db.scalar(QStringLiteral("select QuarnLabel from LSResults where QuarnLabel = ? order by rowid"),
                           {firstSegment})
                     .toString();
    }
    if (header.isEmpty())
        header = db.scalar(QStringLiteral("select QuarnLabel from LSResults where Label = ? order by rowid"), {label})
                     .toString();

    const QString path = findRunFile(solutionFolder, QStringLiteral("Lakes.out"));
    if (!QFileInfo(path).isFile()) {
        prompter.message(QStringLiteral("File LAKES.OUT not found"), MsgButtons::Ok, MsgIcon::Critical,
                         QStringLiteral("No File"));
        return false;
    }
    bool ok = true;
    const QStringList lines = readTextLines(path, &ok);
    if (!ok)
        throw QuarnError(75, QStringLiteral("Path/File access error"));

    // The ten value lines after each header line of this lake; the last block
    // wins, and value lines are never taken for headers.  A block cut short by
    // the end of the file leaves the rest empty.
    std::array<QString, 11> values;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (header.isEmpty() || withoutTrailingBlanks(lines.at(i)) != header)
            continue;
        values.fill(QString());
        for (int k = 1; k <= 10 && i + 1 < lines.size(); ++k)
            values[k] = lines.at(++i);
    }

    info.label = label;
    info.firstQuarnLabel = header;
    info.lastQuarnLabel = withoutTrailingBlanks(values[1]);
    info.stage = values[2];
    info.area = values[3];
    info.groundwaterIn = values[4];
    info.groundwaterOut = values[5];
    info.streamIn = values[6];
    info.streamOut = values[7];
    info.overlandIn = values[8];
    info.overlandOut = QStringLiteral("0");
    info.error = values[9];
    info.errorPercent = values[10];

    // The file's numbers are read as the solver wrote them ("." as the
    // point); the computed ones are added as numbers, not read back from
    // their display text, whose decimal mark follows the user's locale.
    auto n = [](const QString &text) { return valNumber(text); };
    const double precipitation = n(info.area) * precipitationRate;
    const double evapotranspiration = n(info.area) * evapotranspirationRate;
    info.precipitation = displayNumber(precipitation);
    info.evapotranspiration = displayNumber(evapotranspiration);
    info.totalIn = displayNumber(n(info.groundwaterIn) + n(info.streamIn) + n(info.overlandIn) + precipitation);
    info.totalOut =
        displayNumber(n(info.groundwaterOut) + n(info.streamOut) + n(info.overlandOut) + evapotranspiration);
    return true;
}

} // namespace quarn
