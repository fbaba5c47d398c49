/*
 * Reads a text extract of model results one line at a time and turns each line into a typed
 * record. The first character decides the path: "!" may change the current section, "@" starts a
 * point, and a blank starts an element whose layout depends on the section. The reader keeps the
 * section, the line count and the last polygon and barrier values between calls, so lines must be
 * passed in file order. Depending on the layout, a line with too few fields either throws or
 * yields a short record; text that is no number throws.
 */
#include "results/import/ExtractReader.h"

#include "base/QuarnError.h"
#include "results/import/ExtractText.h"

namespace quarn {

namespace {

QuarnError tooFewFields(int record, int count, int least)
{
    return QuarnError(9, QStringLiteral("Subscript out of range (record %1 has %2 fields, %3 needed)")
                             .arg(record)
                             .arg(count)
                             .arg(least));
}

bool isHeadWellSection(ExtractSectionKind kind)
{
    return kind == ExtractSectionKind::HeadWells || kind == ExtractSectionKind::HeadPartialWells;
}

bool isWellSection(ExtractSectionKind kind)
{
    return isHeadWellSection(kind) || kind == ExtractSectionKind::DischargeWells
        || kind == ExtractSectionKind::DischargePartialWells
        || kind == ExtractSectionKind::TheisWells;
}

bool isLineSinkSection(ExtractSectionKind kind)
{
    return kind == ExtractSectionKind::HeadLineSinks || kind == ExtractSectionKind::DischargeLineSinks
        || kind == ExtractSectionKind::Drains || kind == ExtractSectionKind::Galleries;
}

} // namespace

QStringList ExtractReader::splitLines(const QByteArray &content)
{
    QStringList lines;
    qsizetype start = 0;
    // Accepts both "\n" and "\r\n" and a last line without an end: "a\r\nb" gives "a" and "b". A
    // final line end adds no empty line, while blank lines inside the text are kept and so still
    // count as records.
    while (start < content.size()) {
        qsizetype end = content.indexOf('\n', start);
        const bool lastWithoutEnd = end < 0;
        if (lastWithoutEnd)
            end = content.size();
        qsizetype stop = end;
        if (stop > start && content[stop - 1] == '\r')
            --stop;
        // Latin-1 maps each byte to one character, so no byte can fail to decode and column
        // positions stay intact.
        lines.append(QString::fromLatin1(content.constData() + start, stop - start));
        start = end + 1;
    }
    return lines;
}

double ExtractReader::number(const QStringList &fields, int field) const
{
    // Fields are numbered from 1 here, while the list starts at 0. The caller must have checked
    // the count, because at() does not accept an index past the end.
    const QString &text = fields.at(field - 1);
    const std::optional<double> value = extractLeadingNumber(text);
    if (!value)
        throw QuarnError(13, QStringLiteral("Type mismatch (record %1, field %2: \"%3\")")
                                 .arg(mRecordNumber)
                                 .arg(field)
                                 .arg(text));
    return *value;
}

ExtractRecord ExtractReader::readLine(const QString &line)
{
    // Counted before parsing, so that an error thrown below names this line.
    ++mRecordNumber;
    ExtractRecord record;
    record.number = mRecordNumber;
    record.line = line;
    // Leakage lines are tried before the switch, which would otherwise judge them by their first
    // character alone.
    if (mKind == ExtractFileKind::Inspect && readLeakage(record)) {
        record.section = mSection;
        return record;
    }
    if (!line.isEmpty()) {
        switch (line.at(0).unicode()) {
        case '!': {
            const ExtractSectionKind kind = extractSectionOfHeader(line);
            // An unknown header leaves the section as it was, so the elements after it are still
            // read by the previous layout.
            if (kind != ExtractSectionKind::None)
                mSection = kind;
            break;
        }
        case '@':
            readPoint(record);
            break;
        case ' ':
            if (mSection != ExtractSectionKind::None)
                readElement(record);
            break;
        default: // comments and any other line carry nothing
            break;
        }
    }
    // Assigned after the switch, so a header's own record already carries the section it opens.
    record.section = mSection;
    return record;
}

void ExtractReader::readElement(ExtractRecord &record)
{
    const QStringList fields = extractFields(record.line);
    const int count = static_cast<int>(fields.size());

    if (mSection == ExtractSectionKind::Inhomogeneities) {
        // Exactly 14 fields make a side; any other count from 7 up is taken as the polygon's line.
        // That line yields no value of its own: its six numbers are kept and copied into each side
        // that follows, until the next such line replaces them.
        if (count != 14) {
            if (count < 7)
                throw tooFewFields(mRecordNumber, count, 7);
            mPolygon = ExtractPolygonValues{number(fields, 2), number(fields, 3), number(fields, 4),
                                            number(fields, 5), number(fields, 6), number(fields, 7)};
            return;
        }
        ExtractInhomogeneitySide side;
        side.label = fields.at(13).trimmed();
        side.polygon = mPolygon;
        side.x1 = number(fields, 2);
        side.y1 = number(fields, 3);
        side.xc = number(fields, 4);
        side.yc = number(fields, 5);
        side.strPotJumpNode = number(fields, 6);
        side.parabStrPotJump = number(fields, 7);
        side.realStrExtrNode = number(fields, 8);
        side.imagStrExtrNode = number(fields, 9);
        side.realStrExtrCntr = number(fields, 10);
        side.tfac = number(fields, 11);
        side.deltaPNode = number(fields, 12);
        side.deltaPCntr = number(fields, 13);
        record.value = side;
        return;
    }

    if (mSection == ExtractSectionKind::Barriers) {
        // Same scheme as the inhomogeneities: 10 fields make a segment, and any other count from 5
        // up sets the barrier values for the segments after it.
        if (count != 10) {
            if (count < 5)
                throw tooFewFields(mRecordNumber, count, 5);
            mBarrier = ExtractBarrierValues{number(fields, 2), number(fields, 3), number(fields, 4),
                                            number(fields, 5)};
            return;
        }
        ExtractBarrierSegment segment;
        segment.label = fields.at(9).trimmed();
        segment.barrier = mBarrier;
        segment.x1 = number(fields, 2);
        segment.y1 = number(fields, 3);
        segment.xc = number(fields, 4);
        segment.yc = number(fields, 5);
        segment.strPotJumpNode = number(fields, 6);
        segment.parabStrPotJump = number(fields, 7);
        segment.deltaFlowCntr = number(fields, 8);
        segment.deltaFlowNode = number(fields, 9);
        record.value = segment;
        return;
    }

    const int least = extractLeastFields(mSection);
    // From here on a line that is too short becomes a record with the section's own wording
    // instead of an exception, so reading can go on.
    if (count < least) {
        record.value = ExtractShortRecord{extractShortRecordWords(mSection)};
        return;
    }

    if (isWellSection(mSection)) {
        ExtractWell well;
        // The label is the last required field, so its place moves with the section's least count,
        // and extra fields after it are ignored.
        well.label = fields.at(least - 1).trimmed();
        well.x = number(fields, 1);
        well.y = number(fields, 2);
        well.radius = number(fields, 3);
        well.discharge = number(fields, 4);
        if (isHeadWellSection(mSection)) {
            well.specifiedHead = number(fields, 5);
            // For these wells field 6 is added to the specified head: 100.0 and 0.25 give a head
            // of 100.25. In the other well sections field 5 is the head itself.
            well.head = *well.specifiedHead + number(fields, 6);
        } else {
            well.head = number(fields, 5);
        }
        record.value = well;
        return;
    }

    if (isLineSinkSection(mSection)) {
        ExtractLineSink sink;
        sink.section = mSection;
        sink.label = fields.at(least - 1).trimmed();
        sink.x1 = number(fields, 1);
        sink.y1 = number(fields, 2);
        sink.x2 = number(fields, 3);
        sink.y2 = number(fields, 4);
        // This layout is shorter: field 5 is already the discharge, and the remaining numbers are
        // not set here.
        if (mSection == ExtractSectionKind::DischargeLineSinks) {
            sink.specifiedHead = 0.0;
            sink.discharge = number(fields, 5);
        } else {
            sink.specifiedHead = number(fields, 5);
            sink.calculatedHead = number(fields, 6);
            sink.discharge = number(fields, 7);
            sink.width = number(fields, 8);
            sink.resistance = number(fields, 9);
            sink.depth = number(fields, 10);
            if (mSection == ExtractSectionKind::HeadLineSinks) {
                sink.baseFlow = number(fields, 11);
                sink.overlandFlow = number(fields, 12);
                sink.error = number(fields, 13);
            } else {
                // Drains and galleries carry no stream flow.
                sink.baseFlow = 0.0;
                sink.overlandFlow = 0.0;
                // Without the two flow columns the error moves up from field 13 to field 11.
                sink.error = number(fields, 11);
            }
        }
        record.value = sink;
        return;
    }

    if (mSection == ExtractSectionKind::FluxLines) {
        ExtractFlux flux;
        flux.label = fields.at(0).trimmed();
        const std::optional<int> pid = extractLabelNumber(flux.label);
        // A flux line cannot do without its number, so a label lacking one throws; for gages and
        // head points the number may be missing.
        if (!pid)
            throw QuarnError(13, QStringLiteral("Type mismatch (record %1: flux line label \"%2\")")
                                     .arg(mRecordNumber)
                                     .arg(flux.label));
        flux.pid = *pid;
        flux.totalFlux = number(fields, 2);
        record.value = flux;
        return;
    }

    // Stream linkages: the element fed is kept exactly as written.
    record.value = ExtractLinkage{fields.at(0).trimmed(), fields.at(1)};
}

bool ExtractReader::readLeakage(ExtractRecord &record) const
{
    if (record.line.left(8).trimmed() != QLatin1String("leakage"))
        return false;
    // Cut at blanks, not commas; the first field must be the word itself.
    const QStringList fields = extractFields(record.line, QLatin1Char(' '));
    if (fields.size() >= 3 && fields.at(0) == QLatin1String("leakage"))
        record.value = ExtractLeakage{number(fields, 2), number(fields, 3)};
    // True even when no values could be read: the line is used up and must not reach the switch in
    // readLine.
    return true;
}

void ExtractReader::readPoint(ExtractRecord &record)
{
    const QStringList fields = extractFields(record.line);
    const int count = static_cast<int>(fields.size());
    if (mKind == ExtractFileKind::Inspect && count == 3) {
        // mid(1) drops the "@", so "@12.5" is read as 12.5. The one-item list lets number() do the
        // check and report a failure as field 1.
        record.value = ExtractInterfacePoint{number(QStringList{fields.at(0).mid(1)}, 1), number(fields, 2),
                                             number(fields, 3)};
        return;
    }
    const QString first = count > 0 ? fields.at(0).trimmed() : QString();

    // Compared by ending, because the field still starts with the "@".
    const bool gage = first.endsWith(QLatin1String("gage"));
    const bool lakeStage = first.endsWith(QLatin1String("lake_stage"));
    if (gage || lakeStage) {
        if (count < 5)
            throw tooFewFields(mRecordNumber, count, 5);
        QString label = fields.at(4);
        // Blanks inside the label are removed too, not just those at its ends, before the number
        // is looked for.
        label.remove(QLatin1Char(' '));
        const std::optional<int> vid = extractLabelNumber(label);
        if (gage)
            record.value = ExtractGagePoint{vid, number(fields, 2), number(fields, 3), number(fields, 4)};
        else
            record.value = ExtractLakeStagePoint{vid, number(fields, 2), number(fields, 3), number(fields, 4)};
        return;
    }

    if (count < 15) {
        record.value = ExtractShortRecord{extractShortDataRecordWords()};
        return;
    }
    ExtractHeadPoint point;
    point.label = fields.at(14).trimmed();
    if (mKind == ExtractFileKind::Grid) {
        const QString &cell = fields.at(14);
        bool rowOk = false;
        bool columnOk = false;
        // The cell is cut by position: characters 0 to 4 are the row, 5 is skipped, and 6 to 10
        // are the column. "   12:    7" gives row 12 and column 7. It uses the field as it stands,
        // since trimming would shift the positions.
        const int row = cell.mid(0, 5).trimmed().toInt(&rowOk);
        const int column = cell.mid(6, 5).trimmed().toInt(&columnOk);
        if (!rowOk || !columnOk)
            throw QuarnError(13, QStringLiteral("Type mismatch (record %1: grid cell \"%2\")")
                                     .arg(mRecordNumber)
                                     .arg(cell));
        point.gridRow = row;
        point.gridColumn = column;
    } else if (mKind == ExtractFileKind::Results) {
        // Returns before the numbers are parsed, so a point with this label carries no values and
        // cannot fail on them.
        if (point.label.startsWith(QLatin1String("_GR_"))) {
            record.value = ExtractGridPoint{};
            return;
        }
        point.vid = extractLabelNumber(point.label);
    }
    // Field 1 holds x right after the "@".
    point.x = number(QStringList{fields.at(0).mid(1)}, 1);
    point.y = number(fields, 2);
    point.z = number(fields, 3);
    point.porosity = number(fields, 4);
    point.conductivity = number(fields, 5);
    point.bottom = number(fields, 6);
    point.negatedRecharge = number(fields, 7);
    point.leakage = number(fields, 8);
    point.head = number(fields, 9);
    // Fields 10 and 11 are passed over.
    point.vx = number(fields, 12);
    point.vy = number(fields, 13);
    point.vz = number(fields, 14);
    record.value = point;
}

} // namespace quarn
