/*
 * These tests feed extract lines to an ExtractReader one at a time and check the typed record each
 * line gives. A reader carries state from line to line: the record count, the current section and
 * the last property record, so the order of the lines in each list matters. A line starting with
 * "!" can choose the section, one with a leading blank is read as an element of that section, and
 * one with "@" is a point record whose form also depends on the file kind given to the
 * constructor. Lines that fit nowhere still get a number but hold std::monostate.
 */
#include "results/import/ExtractReader.h"

#include "base/QuarnError.h"

#include <gtest/gtest.h>

using namespace quarn;

namespace {

// One reader takes all the lines, so a header or property record acts on the lines after it. Each
// call starts a new reader with no section and numbering from 1, so element i of the result is the
// record numbered i + 1.
std::vector<ExtractRecord> readAll(const QStringList &lines)
{
    ExtractReader reader;
    std::vector<ExtractRecord> records;
    for (const QString &line : lines)
        records.push_back(reader.readLine(line));
    return records;
}

// The reference points into the record's variant, so the record must be a named object that
// outlives it. A record of another kind throws with its number, which fails the test there instead
// of dereferencing the null that std::get_if returns.
template <typename T>
const T &as(const ExtractRecord &record)
{
    const T *value = std::get_if<T>(&record.value);
    if (!value)
        throw std::runtime_error("record " + std::to_string(record.number) + " has another kind");
    return *value;
}

} // namespace

// Both CR LF and a bare LF end a line, and the blank line between b and c is kept, since an empty
// line counts as a record too.
TEST(ExtractReader, SplitsLinesLikeTheFileReading)
{
    EXPECT_EQ(ExtractReader::splitLines("a\r\nb\n\nc"),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QString(), QStringLiteral("c")}));
    // A final newline ends the last line and does not open another one, so "a\n" is one line and
    // empty content is no line at all.
    EXPECT_EQ(ExtractReader::splitLines("a\n"), QStringList{QStringLiteral("a")});
    EXPECT_EQ(ExtractReader::splitLines(""), QStringList());
    // 8-bit characters come through one to one.
    EXPECT_EQ(ExtractReader::splitLines("\xe9t\xe9"), QStringList{QString::fromUtf8("été")});
}

// Follows the section state through a list that mixes headers, element lines and lines to be
// skipped. The number after each line is its record number, one more than its index in records.
TEST(ExtractReader, SectionsRecordNumbersAndIgnoredLines)
{
    const auto records = readAll({
        QStringLiteral("* comment"),                         // 1
        QStringLiteral(" 1,2,3,4,5,WL_000001"),              // 2: before any header: ignored
        QStringLiteral("! discharge specified wells"),       // 3
        QStringLiteral(" 1,2,3,4,5,WL_000002"),              // 4
        QStringLiteral("! nothing known here"),              // 5: keeps the section
        QStringLiteral(" 6,7,8,9,10,WL_000003"),             // 6
        QString(),                                            // 7: empty line
        QStringLiteral("x 1,2,3,4,5,WL_000004"),             // 8: other first character
        QStringLiteral("  1,2,3,4,5,WL_000005 "),            // 9: two blanks still an element record
    });
    // This must stop the test when it fails, because the checks below index up to records[8].
    ASSERT_EQ(records.size(), 9u);
    // Comments, ignored lines and empty lines are counted as well, so a record number always gives
    // the position of the line in the file.
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i].number, static_cast<int>(i) + 1);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(records[0].value));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(records[1].value));
    // The line has the form of a well, but without a section there is nothing to read it as. It is
    // dropped without an error.
    EXPECT_EQ(records[1].section, ExtractSectionKind::None);
    EXPECT_EQ(records[2].section, ExtractSectionKind::DischargeWells);
    EXPECT_EQ(as<ExtractWell>(records[3]).label, QStringLiteral("WL_000002"));
    // A header with no known key does not reset the section to None. That is why the next line,
    // record 6, is still read as a well, with its fifth field, 10, as the head.
    EXPECT_EQ(records[4].section, ExtractSectionKind::DischargeWells);
    EXPECT_EQ(as<ExtractWell>(records[5]).head, 10.0);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(records[6].value));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(records[7].value));
    EXPECT_EQ(as<ExtractWell>(records[8]).label, QStringLiteral("WL_000005"));
    // The record keeps the line as it was read, with its leading blank, next to the parsed value.
    EXPECT_EQ(records[3].line, QStringLiteral(" 1,2,3,4,5,WL_000002"));
}

// All five well sections give the same type, ExtractWell, but with two field layouts. Discharge
// specified and Theis wells have x, y, radius, discharge, head and label; head specified wells
// have the specified head and a difference in place of the head, so their label is the seventh
// field.
TEST(ExtractReader, WellRecords)
{
    const auto records = readAll({
        QStringLiteral("! discharge specified wells"),
        QStringLiteral(" 100.5, 200.25, 0.3, -1500, 42.75, WL_000012 , extra"),
        QStringLiteral("! head specified wells"),
        QStringLiteral(" 1, 2, 0.5, 300, 10.0, -0.5, WL_000013"),
        QStringLiteral("! Theis wells"),
        QStringLiteral(" 1, 2, 0.5, 300, 11, WL_000014"),
        QStringLiteral("! head specified partially penetrating wells"),
        QStringLiteral(" 1, 2, 0.5, 300, 20, 1.5, WL_000015"),
        QStringLiteral("! discharge specified partially penetrating wells"),
        QStringLiteral(" 1, 2, 0.5, 300, 12, WL_000016"),
    });
    // The label is the sixth field with its blanks trimmed, and the field after it is ignored, so
    // surplus fields do no harm here.
    const ExtractWell &discharge = as<ExtractWell>(records[1]);
    EXPECT_EQ(discharge.label, QStringLiteral("WL_000012"));
    EXPECT_EQ(discharge.x, 100.5);
    EXPECT_EQ(discharge.y, 200.25);
    EXPECT_EQ(discharge.radius, 0.3);
    EXPECT_EQ(discharge.discharge, -1500.0);
    EXPECT_EQ(discharge.head, 42.75);
    // An empty optional marks a well without a specified head, which a stored 0.0 could not be
    // told from.
    EXPECT_FALSE(discharge.specifiedHead.has_value());

    const ExtractWell &head = as<ExtractWell>(records[3]);
    EXPECT_EQ(head.label, QStringLiteral("WL_000013"));
    EXPECT_EQ(head.specifiedHead, 10.0);
    // The head is not in the record but is the sum of its fifth and sixth fields: 10.0 + (-0.5) =
    // 9.5.
    EXPECT_EQ(head.head, 9.5);
    EXPECT_EQ(head.discharge, 300.0);

    EXPECT_EQ(as<ExtractWell>(records[5]).head, 11.0);
    // Same sum for the partially penetrating well: 20 + 1.5 = 21.5, while the specified head stays
    // 20.
    EXPECT_EQ(as<ExtractWell>(records[7]).head, 21.5);
    EXPECT_EQ(as<ExtractWell>(records[7]).specifiedHead, 20.0);
    EXPECT_EQ(as<ExtractWell>(records[9]).head, 12.0);
    EXPECT_EQ(records[9].section, ExtractSectionKind::DischargePartialWells);
}

// Four sections share ExtractLineSink but not its layout: 14 fields for head specified, 6 for
// discharge specified, and 12 for drains and galleries. The values all differ within the head
// record's data after the coordinates, so a field read from the wrong place shows up.
TEST(ExtractReader, LineSinkRecords)
{
    const auto records = readAll({
        QStringLiteral("! head specified line sinks"),
        QStringLiteral(" 1,2,3,4, 10, 11, 0.5, 2, 3, 1.5, 100, 20, 0.1, LS_000005_0002"),
        QStringLiteral("! discharge specified line sinks"),
        QStringLiteral(" 1,2,3,4, 0.75, LS_000006_0002"),
        QStringLiteral("! drain"),
        QStringLiteral(" 1,2,3,4, 10, 11, 0.5, 2, 3, 1.5, 0.2, LS_000007_0002"),
        QStringLiteral("! galleries"),
        QStringLiteral(" 1,2,3,4, 10, 11, 0.5, 2, 3, 1.5, 0.3, LS_000008_0002"),
    });
    const ExtractLineSink &head = as<ExtractLineSink>(records[1]);
    // The section is stored in the value itself, since the type alone does not tell a head
    // specified line sink from a drain or a gallery.
    EXPECT_EQ(head.section, ExtractSectionKind::HeadLineSinks);
    EXPECT_EQ(head.label, QStringLiteral("LS_000005_0002"));
    EXPECT_EQ(std::make_tuple(head.x1, head.y1, head.x2, head.y2), std::make_tuple(1.0, 2.0, 3.0, 4.0));
    EXPECT_EQ(head.specifiedHead, 10.0);
    EXPECT_EQ(head.calculatedHead, 11.0);
    EXPECT_EQ(head.discharge, 0.5);
    EXPECT_EQ(head.width, 2.0);
    EXPECT_EQ(head.resistance, 3.0);
    EXPECT_EQ(head.depth, 1.5);
    EXPECT_EQ(head.baseFlow, 100.0);
    EXPECT_EQ(head.overlandFlow, 20.0);
    EXPECT_EQ(head.error, 0.1);

    const ExtractLineSink &discharge = as<ExtractLineSink>(records[3]);
    EXPECT_EQ(discharge.label, QStringLiteral("LS_000006_0002"));
    // The record has just four coordinates, the discharge and the label. The specified head
    // becomes 0.0, and the other values, which the record does not have, must all test as false.
    EXPECT_EQ(discharge.specifiedHead, 0.0);
    EXPECT_EQ(discharge.discharge, 0.75);
    EXPECT_FALSE(discharge.calculatedHead || discharge.width || discharge.resistance || discharge.depth
                 || discharge.baseFlow || discharge.overlandFlow || discharge.error);

    // Even indexes are the headers, so 5 is the drain and 7 the gallery. Both are read by the same
    // layout.
    for (const size_t i : {size_t(5), size_t(7)}) {
        const ExtractLineSink &drain = as<ExtractLineSink>(records[i]);
        EXPECT_EQ(drain.calculatedHead, 11.0);
        EXPECT_EQ(drain.depth, 1.5);
        // These records have no fields for the two flows, so both are given as 0.0, and the error
        // follows the depth directly: 0.2 is the eleventh field here, where a head specified
        // record has its base flow.
        EXPECT_EQ(drain.baseFlow, 0.0);
        EXPECT_EQ(drain.overlandFlow, 0.0);
    }
    EXPECT_EQ(as<ExtractLineSink>(records[5]).error, 0.2);
    EXPECT_EQ(as<ExtractLineSink>(records[7]).error, 0.3);
    EXPECT_EQ(as<ExtractLineSink>(records[7]).section, ExtractSectionKind::Galleries);
}

// In these two sections the field count tells the records apart. With 14 fields a line is a side
// and with 10 a barrier segment; other counts, such as 7, 9 or 15 under "! trans", are property
// records. The reader holds the last property record and hands it to the sides or segments that
// follow.
TEST(ExtractReader, SideAndSegmentRecordsTakeTheLastPropertyRecord)
{
    const auto records = readAll({
        QStringLiteral("! trans"),
        QStringLiteral(" IN1, 5, -10, 0.001, 0.25, 1e6, 3.5"),                     // polygon A
        QStringLiteral(" x, 1,2,3,4, 5,6,7,8,9, 10, 11,12, IN_000001_0001"),        // side of A
        QStringLiteral(" IN2, 7, -20, 0.002, 0.3, 2e6, 4.5, more, fields"),         // polygon B
        QStringLiteral(" x, 1,2,3,4, 5,6,7,8,9, 10, 11,12, IN_000002_0001"),        // side of B
        QStringLiteral(" x, 1,2,3,4, 5,6,7,8,9, 10, 11,12,13, IN_000002_0002"),     // 15 fields: polygon
        QStringLiteral("! slurry"),
        QStringLiteral(" x, 1,2,3,4, 5,6,7,8, HB_000003_0001"),                     // segment without barrier
        QStringLiteral(" HB3, 0.01, 0.5, 0.3, -30"),                                // barrier
        QStringLiteral(" x, 1,2,3,4, 5,6,7,8, HB_000003_0002"),                     // segment
    });
    // Polygon B is read after this side, and the reader is gone once readAll returns. The side
    // must therefore still give the values of polygon A, independent of what the reader holds
    // later.
    const ExtractInhomogeneitySide &a = as<ExtractInhomogeneitySide>(records[2]);
    // The lines below dereference the polygon, so the test has to stop here if it is absent.
    ASSERT_TRUE(a.polygon);
    EXPECT_EQ(a.polygon->conductivity, 5.0);
    EXPECT_EQ(a.polygon->bottomElev, -10.0);
    EXPECT_EQ(a.polygon->extractRate, 0.001);
    EXPECT_EQ(a.polygon->porosity, 0.25);
    EXPECT_EQ(a.polygon->domainArea, 1e6);
    EXPECT_EQ(a.polygon->avgPotJump, 3.5);
    EXPECT_EQ(a.label, QStringLiteral("IN_000001_0001"));
    // The first field of a side, "x", is skipped: the coordinates start at the second field and
    // the label is the fourteenth.
    EXPECT_EQ(std::make_tuple(a.x1, a.y1, a.xc, a.yc), std::make_tuple(1.0, 2.0, 3.0, 4.0));
    EXPECT_EQ(std::make_tuple(a.strPotJumpNode, a.parabStrPotJump, a.realStrExtrNode, a.imagStrExtrNode,
                              a.realStrExtrCntr, a.tfac, a.deltaPNode, a.deltaPCntr),
              std::make_tuple(5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0));
    // Polygon B has nine fields. The two beyond the seventh are ignored and do not make it a side,
    // so this side gets conductivity 7 and not the 5 of polygon A.
    const ExtractInhomogeneitySide &b = as<ExtractInhomogeneitySide>(records[4]);
    EXPECT_EQ(b.polygon->conductivity, 7.0);
    // A record of 15 fields is a polygon record: its fields 2 to 7 are now held.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(records[5].value));

    // This segment comes before any barrier record. It is still returned, with an empty barrier,
    // and the polygon held from the section before does not stand in for one.
    const ExtractBarrierSegment &orphan = as<ExtractBarrierSegment>(records[7]);
    EXPECT_FALSE(orphan.barrier.has_value());
    const ExtractBarrierSegment &segment = as<ExtractBarrierSegment>(records[9]);
    ASSERT_TRUE(segment.barrier);
    EXPECT_EQ(std::make_tuple(segment.barrier->conductivity, segment.barrier->width,
                              segment.barrier->porosity, segment.barrier->wallBottomElev),
              std::make_tuple(0.01, 0.5, 0.3, -30.0));
    EXPECT_EQ(segment.label, QStringLiteral("HB_000003_0002"));
    // The last two fields are the centre value and then the node value, 7 and 8. In a side the
    // order is the reverse, deltaPNode before deltaPCntr, so the two layouts must not be merged.
    EXPECT_EQ(std::make_tuple(segment.x1, segment.y1, segment.xc, segment.yc, segment.strPotJumpNode,
                              segment.parabStrPotJump, segment.deltaFlowCntr, segment.deltaFlowNode),
              std::make_tuple(1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0));
}

// Both kinds have two fields. A flux record also gets a pid taken from the digits at the end of
// its label, so FL_000042 gives 42.
TEST(ExtractReader, FluxAndLinkageRecords)
{
    const auto records = readAll({
        QStringLiteral("! flux"),
        QStringLiteral(" FL_000042 , -123.5"),
        QStringLiteral("! stream linkages"),
        QStringLiteral(" LS_000005_0002 , LS_000006_0001 "),
    });
    const ExtractFlux &flux = as<ExtractFlux>(records[1]);
    EXPECT_EQ(flux.label, QStringLiteral("FL_000042"));
    EXPECT_EQ(flux.pid, 42);
    EXPECT_EQ(flux.totalFlux, -123.5);
    const ExtractLinkage &link = as<ExtractLinkage>(records[3]);
    EXPECT_EQ(link.segmentLabel, QStringLiteral("LS_000005_0002"));
    // Only the first label is trimmed. The second keeps the blanks around it, so code that
    // compares it with a label has to allow for them.
    EXPECT_EQ(link.linkedTo, QStringLiteral(" LS_000006_0001 "));
}

// The first field decides between gage, lake stage and head points. A head point has 15 fields,
// the first being "@" and x together, as in "@ 10", and the last the label.
TEST(ExtractReader, PointRecordsOfEveryForm)
{
    const auto records = readAll({
        QStringLiteral("@gage, 10, 20, 2.5, TG_000007"),
        QStringLiteral("@lake_stage, 10, 20, 31.25, TS_000008 "),
        QStringLiteral("@ 10, 20, 5, 0.3, 10, -5, -0.001, 0.002, 44.5, 0, 0, 1, 2, 3, TP_000009"),
        QStringLiteral("@ 10, 20, 5, 0.3, 10, -5, -0.001, 0.002, 44.5, 0, 0, 1, 2, 3, _GR_00001_00002"),
        QStringLiteral("@ 10, 20, 5, 0.3, 10, -5, -0.001, 0.002, 44.5, 0, 0, 1, 2, TP_000009"),
        QStringLiteral("! discharge specified wells"),
        QStringLiteral("@gage, 1, 2, 3, TG_000010"), // point records do not depend on the section
    });
    const ExtractGagePoint &gage = as<ExtractGagePoint>(records[0]);
    EXPECT_EQ(gage.vid, 7);
    EXPECT_EQ(gage.flow, 2.5);
    // The blank after the label does not disturb its number: TS_000008 gives 8.
    const ExtractLakeStagePoint &lake = as<ExtractLakeStagePoint>(records[1]);
    EXPECT_EQ(lake.vid, 8);
    EXPECT_EQ(lake.stage, 31.25);
    const ExtractHeadPoint &head = as<ExtractHeadPoint>(records[2]);
    EXPECT_EQ(head.vid, 9);
    EXPECT_EQ(head.label, QStringLiteral("TP_000009"));
    EXPECT_EQ(head.x, 10.0);
    EXPECT_EQ(head.head, 44.5);
    // The value keeps the sign it has in the file; nothing turns it round during reading.
    EXPECT_EQ(head.negatedRecharge, -0.001);
    EXPECT_EQ(std::make_tuple(head.vx, head.vy, head.vz), std::make_tuple(1.0, 2.0, 3.0));
    // The numbers are those of the head point before it. The label with _GR_ alone makes this a
    // grid point, which has a type of its own.
    EXPECT_TRUE(std::holds_alternative<ExtractGridPoint>(records[3].value));
    // One velocity field is missing, which leaves 14 fields. That gives a short record and no
    // exception, unlike a gage or lake stage record with too few fields.
    EXPECT_EQ(as<ExtractShortRecord>(records[4]).words, QStringLiteral("Bad DATA record: Record "));
    EXPECT_EQ(as<ExtractGagePoint>(records[6]).vid, 10);
}

// The file kind changes what the same text means. In an inspection file three fields after "@" are
// an interface point, and the leakage line is known; a reader built without a kind reads a result
// file.
TEST(ExtractReader, InspectionFileInterfacePointsAndLeakage)
{
    ExtractReader reader(ExtractFileKind::Inspect);
    const ExtractRecord interface = reader.readLine(QStringLiteral("@ 100, 200, -12.5"));
    const ExtractInterfacePoint &point = as<ExtractInterfacePoint>(interface);
    EXPECT_EQ(std::make_tuple(point.x, point.y, point.elevation), std::make_tuple(100.0, 200.0, -12.5));
    // Head points of the inspector carry no label that is read.
    const ExtractRecord head = reader.readLine(
        QStringLiteral("@ 10, 20, 5, 0.3, 10, -5, -0.001, 0.002, 44.5, 0, 0, 1, 2, 3, _GR_anything"));
    EXPECT_EQ(as<ExtractHeadPoint>(head).head, 44.5);
    // The label is not looked at in this kind of file, so _GR_ does not make a grid point and
    // there is no vid.
    EXPECT_FALSE(as<ExtractHeadPoint>(head).vid.has_value());

    // The leakage line is cut at runs of blanks, not at commas, and may start with a blank: the
    // second and third words are the total and the integrated value.
    const ExtractRecord leakageRecord = reader.readLine(QStringLiteral(" leakage   12.5  -3.25"));
    const ExtractLeakage &leakage = as<ExtractLeakage>(leakageRecord);
    EXPECT_EQ(std::make_tuple(leakage.total, leakage.integrated), std::make_tuple(12.5, -3.25));
    // Too few fields: ignored; the word must stand exactly so.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(reader.readLine(QStringLiteral("leakage 12.5")).value));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(reader.readLine(QStringLiteral("Leakage 1 2")).value));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(reader.readLine(QStringLiteral("leakages 1 2")).value));

    // In the result file a point record of 3 fields is a short head point.
    ExtractReader results;
    EXPECT_TRUE(std::holds_alternative<ExtractShortRecord>(results.readLine(QStringLiteral("@ 100, 200, -12.5")).value));
}

// In a grid file the label is a row and a column joined by an underscore. Leading zeros do not
// count, so 00012_00034 is row 12, column 34.
TEST(ExtractReader, GridFileHeadPointsByRowAndColumn)
{
    ExtractReader reader(ExtractFileKind::Grid);
    const ExtractRecord record =
        reader.readLine(QStringLiteral("@ 10, 20, 5, 0.3, 10, -5, -0.001, 0.002, 44.5, 0, 0, 1, 2, 3,00012_00034"));
    const ExtractHeadPoint &cell = as<ExtractHeadPoint>(record);
    EXPECT_EQ(cell.gridRow, 12);
    EXPECT_EQ(cell.gridColumn, 34);
    EXPECT_EQ(cell.head, 44.5);
    // A plain try block is used because the error number is checked as well as the type. Reaching
    // ADD_FAILURE means that nothing was thrown.
    try {
        reader.readLine(QStringLiteral("@ 10, 20, 5, 0.3, 10, -5, -0.001, 0.002, 44.5, 0, 0, 1, 2, 3,TP_000001"));
        ADD_FAILURE() << "a cell label without row and column was read";
    } catch (const QuarnError &error) {
        EXPECT_EQ(error.number(), 13);
    }
}

// Each line has too few fields for its section; a head specified well, for instance, has six where
// seven are needed. The reader then returns an ExtractShortRecord with the words for that kind.
// Partially penetrating and Theis wells share the words of the ordinary wells.
TEST(ExtractReader, ShortRecordsNameTheirKind)
{
    struct Case
    {
        const char *header;
        const char *record;
        // The text is compared exactly, including the blank at its end.
        const char *words;
    };
    const Case cases[] = {
        {"! head specified wells", " 1,2,3,4,5,WL_000001", "Bad HEAD WELL record: Record "},
        {"! head specified partially penetrating wells", " 1,2,3,4,5,WL_000001", "Bad HEAD WELL record: Record "},
        {"! discharge specified wells", " 1,2,3,4,WL_000001", "Bad DISCHARGE WELL record: Record "},
        {"! discharge specified partially penetrating wells", " 1,2,WL_000001", "Bad DISCHARGE WELL record: Record "},
        {"! Theis wells", " 1,2,3,4,WL_000001", "Bad DISCHARGE WELL record: Record "},
        {"! head specified line sinks", " 1,2,3,4,5,6,7,8,9,10,11,12,LS_000001_0002", "Bad HEAD LINESINK record: Record "},
        {"! discharge specified line sinks", " 1,2,3,4,LS_000001_0002", "Bad DISCHARGE LINESINK record: Record "},
        {"! drain", " 1,2,3,4,5,6,7,8,9,10,LS_000001_0002", "Bad DRAIN record: Record "},
        {"! galleries", " 1,2,3,4,5,6,7,8,9,10,LS_000001_0002", "Bad GALLERY record: Record "},
        {"! flux", " FL_000001", "Bad FLUX INSPECTOR record: Record "},
        {"! stream linkages", " LS_000001_0002", "Bad STREAM LINKAGE record: Record "},
    };
    // readAll makes a new reader for each case, so no section is carried over. records[0] is the
    // header and records[1] the short line.
    for (const Case &c : cases) {
        const auto records = readAll({QString::fromLatin1(c.header), QString::fromLatin1(c.record)});
        EXPECT_EQ(as<ExtractShortRecord>(records[1]).words, QString::fromLatin1(c.words)) << c.header;
    }
}

// Expects number 9 where a polygon, barrier, gage or lake stage record has too few fields, and 13
// where a field that must be a number cannot be read as one. Wells and line sinks with too few
// fields are not here, since they return a short record.
TEST(ExtractReader, UnreadableLinesThrow)
{
    struct Case
    {
        // Only the last line is meant to fail. A header comes before it where the record needs a
        // section; point records need none.
        QStringList lines;
        int number;
    };
    const Case cases[] = {
        {{QStringLiteral("! trans"), QStringLiteral(" IN1, 5, -10, 0.001, 0.25, 1e6")}, 9},
        {{QStringLiteral("! slurry"), QStringLiteral(" HB1, 0.01, 0.5, 0.3")}, 9},
        {{QStringLiteral("@gage, 10, 20, 2.5")}, 9},
        {{QStringLiteral("@lake_stage, 10, 20")}, 9},
        {{QStringLiteral("! discharge specified wells"), QStringLiteral(" 1,2,abc,4,5,WL_000001")}, 13},
        {{QStringLiteral("! head specified line sinks"),
          QStringLiteral(" 1,2,3,4,5,NaN,7,8,9,10,11,12,13,LS_000001_0002")}, 13},
        {{QStringLiteral("@ 10, 20, 5, 0.3, 10, -5, -0.001, 0.002, ****, 0, 0, 1, 2, 3, TP_000009")}, 13},
        {{QStringLiteral("! flux"), QStringLiteral(" FL_name, 12")}, 13},
    };
    // The reader is new for each case, so a section or property record from one case cannot change
    // how the next one is read.
    for (const Case &c : cases) {
        ExtractReader reader;
        try {
            for (const QString &line : c.lines)
                reader.readLine(line);
            ADD_FAILURE() << "no failure for " << c.lines.last().toStdString();
        } catch (const QuarnError &error) {
            EXPECT_EQ(error.number(), c.number) << c.lines.last().toStdString();
        }
    }
}
