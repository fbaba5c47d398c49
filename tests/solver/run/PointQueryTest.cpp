// The point queries' pieces: command files, the readers of the solver's
// answers, the texts of the boxes, the integrity arithmetic, the inspector
// settings and the appending of a traced path.

#include "ScriptedPrompter.h"

#include "solver/run/InspectorSettings.h"
#include "solver/run/InstantInspector.h"
#include "solver/run/LeakageCheck.h"
#include "solver/run/PointQueryRun.h"
#include "solver/run/StreamlineTrace.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

using namespace quarn;
using namespace quarn::test;

// GoogleTest finds PrintTo through the namespace of the printed type, so the overload must stand
// in the one that holds QString, which Qt can be built to rename. It prints "\r" as "|" and a tab
// as "<t>", so that a failing box text stays readable on one line.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << QString(text).replace(QLatin1Char('\r'), QStringLiteral("|")).replace(QLatin1Char('\t'), QStringLiteral("<t>")).toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

InspectScriptRequest inspectRequest()
{
    InspectScriptRequest r;
    r.solutionName = QStringLiteral("basefile");
    r.point = InspectPoint{1000, 2000, 12.5};
    r.extractFile = QStringLiteral("_I.XTR");
    r.errorLog = QStringLiteral("e.log");
    r.messageLog = QStringLiteral("m.log");
    r.echoLog = QStringLiteral("c.log");
    return r;
}

// A full record of 15 fields; field k holds base + k unless set.
QString record(std::initializer_list<std::pair<int, double>> values, int fields = 15)
{
    QStringList items;
    for (int k = 1; k <= fields; ++k) {
        // There is no base: an unset field holds its own number. Field 14 thus reads 14, and a
        // value that was taken from the wrong field shows at once.
        double v = k;
        for (const auto &[field, value] : values)
            if (field == k)
                v = value;
        // 17 significant digits bring a double back unchanged when it is read again, so the tests
        // can compare closely.
        items << QString::number(v, 'g', 17);
    }
    return QStringLiteral("@ ") + items.join(QLatin1Char(','));
}

// At scale 1 the frame is a plain shift: the model point 900, 1800 is the map point 1000, 2000.
const ModelFrame kFrame{1.0, MapPoint{100, 200}};

} // namespace

TEST(InspectScript, LinesOfTheClickedPoint)
{
    // The list is compared whole, because the solver reads the lines in sequence. The request's
    // point is written as it stands, so it must already be in model coordinates; the elevation has
    // a short form of its own.
    const QStringList lines = inspectScriptLines(inspectRequest());
    const QStringList expected{
        QStringLiteral("* Written by QUARN for Windows 2.2.4"), QStringLiteral(" error e.log"), QStringLiteral(" yes"),
        QStringLiteral(" message m.log"), QStringLiteral(" yes"), QStringLiteral(" echo c.log"), QStringLiteral(" yes"),
        QStringLiteral(" picture off"), QStringLiteral(" quit"), QStringLiteral(" "), QStringLiteral(" load basefile"),
        QStringLiteral(" time ") + QString(8, QLatin1Char(' ')) + QStringLiteral(" 0 "), QStringLiteral(" extract "), QStringLiteral(" file _I.XTR"),
        QStringLiteral(" y"), QStringLiteral("  1.0000000E+03 2.0000000E+03 12.50"), QStringLiteral(" quit "),
        QStringLiteral(" stop")};
    EXPECT_EQ(lines, expected);
}

TEST(InspectScript, ElevationFormsInterfaceAndIntegrityPoints)
{
    const struct
    {
        double z;
        const char *end;
    } cases[] = {{0, " .00"}, {0.5, " .50"}, {-5, " -5.00"}};
    for (const auto &c : cases) {
        InspectScriptRequest r = inspectRequest();
        r.point.z = c.z;
        EXPECT_TRUE(inspectScriptLines(r).at(15).endsWith(QString::fromLatin1(c.end))) << c.z;
    }

    InspectScriptRequest r = inspectRequest();
    r.saltwaterInterface = true;
    // The offsets are asked for in map units and come out in the model's: 1100, 2200 less the
    // origin 100, 200 is 1000, 2000. A step of 1 puts the points half a unit to either side, so
    // that each pair lies one step apart.
    r.offsets = integrityOffsets(1100, 2200, 12.5, 1, kFrame);
    const QStringList lines = inspectScriptLines(r);
    // The 18 lines of a plain request, one for the interface and six for the offsets.
    ASSERT_EQ(lines.size(), 25);
    EXPECT_EQ(lines.at(16), QStringLiteral(" interface 1.0000000E+03 2.0000000E+03"));
    EXPECT_EQ(lines.at(17), QStringLiteral(" 1.0005000E+03 2.0000000E+03 1.2500000E+01 "));
    EXPECT_EQ(lines.at(18), QStringLiteral(" 9.9950000E+02 2.0000000E+03 1.2500000E+01 "));
    EXPECT_EQ(lines.at(19), QStringLiteral(" 1.0000000E+03 2.0005000E+03 1.2500000E+01 "));
    // The offsets come in pairs, plus before minus, for x, y and z. This is the sixth, z less one
    // half. solverIntegrity() takes its slots in the same order after the centre point, so the
    // order must not change on one side alone.
    EXPECT_EQ(lines.at(22), QStringLiteral(" 1.0000000E+03 2.0000000E+03 1.2000000E+01 "));
    EXPECT_EQ(lines.at(23), QStringLiteral(" quit "));
}

TEST(InspectRecords, SlotsInterfaceAndBadRecords)
{
    ScriptedPrompter prompter;
    // A bad record brings up one box and is then skipped; the records after it are still read.
    prompter.expectMessage(QStringLiteral("Internal error"),
                           QStringLiteral("Bad DATA record: Record in QUARN inspection file\rCannot view model results"),
                           MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    const QStringList lines{
        QStringLiteral("* comment"),
        QStringLiteral("@ 1,2,7.5"),                  // interface record
        QStringLiteral("@ 1,2,3,4"),                  // bad: 4 fields
        record({{1, 900}, {2, 1800}, {3, 20}, {9, 12}}), // head below the elevation
        record({{9, 30}}, 20),                        // 20 fields read like 15
        QStringLiteral("@ 1,2,9.25"),                 // a later interface record wins
        QStringLiteral("x @ not a record"),
    };
    const InspectRecords records = readInspectRecords(lines, kFrame, prompter);
    // Of the records, two are full. Those with three fields set the interface elevation and that
    // with four is refused, so neither kind takes a slot.
    ASSERT_EQ(records.full.size(), 2u);
    EXPECT_DOUBLE_EQ(records.full[0][0], 1000);
    EXPECT_DOUBLE_EQ(records.full[0][1], 2000);
    EXPECT_DOUBLE_EQ(records.full[0][2], 12); // lowered to the head
    EXPECT_DOUBLE_EQ(records.full[1][2], 3);  // head 30 above: kept
    // Slots count from 0 and fields from 1, so slot 13 holds field 14, which record() has filled
    // with 14.
    EXPECT_DOUBLE_EQ(records.full[1][13], 14);
    EXPECT_DOUBLE_EQ(records.interfaceElevation, 9.25);
}

TEST(InspectRecords, OnlyInterfaceRecordsGiveNoSlotAndANinthRecordFails)
{
    ScriptedPrompter prompter;
    // No box is scripted: a file with nothing but an interface record is valid input, and callers
    // have to reckon with an empty list.
    EXPECT_TRUE(readInspectRecords({QStringLiteral("@ 1,2,3")}, kFrame, prompter).full.empty());
    QStringList nine;
    for (int i = 0; i < 9; ++i)
        nine << record({});
    // The number of full records is bounded, and going beyond it is an error and not a silent cut.
    // The largest regular query, the centre with its six offsets, makes seven.
    EXPECT_ANY_THROW(readInspectRecords(nine, kFrame, prompter));
}

TEST(ModelResultsBox, TextWithAndWithoutLeakageAndInterface)
{
    InspectSlot slot{};
    // The slots show up in the text in this order: x, y, z, porosity, conductivity and bottom,
    // then recharge, leakage and head, with the velocities in the last three. Recharge is stored
    // with the opposite sign, so -0.001 is shown as 1.0000E-03. A negative number has its sign in
    // a column of its own, as in "- 1.0000E+01".
    slot = {1234.56, 2000, 12.34, 0.2, 10, -10, -0.001, 0.5, 15.25, 0, 0, 0.00123, -0.5, 0};
    const QString plain = modelResultsText(slot, false, 0, false);
    EXPECT_EQ(plain.toStdString(), std::string("X       \t\t1234.6\rY       \t\t2000.0\rZ       \t\t12.3\r"
                                    "Porosity\t\t 2.0000E-01\rConductivity\t 1.0000E+01\rBottom Elev\t- 1.0000E+01\r"
                                    "Recharge\t\t 1.0000E-03\rHead\t\t 1.5250E+01\rVelocity (X)\t 1.2300E-03\r"
                                    "Velocity (Y)\t- 5.0000E-01\rVelocity (Z)\t 0.0000E+00\r\r"
                                    "All data are in computational units, except\r"
                                    "the x,y-coordinates, which are in map units."));
    // The two optional lines have fixed places: leakage from slot 7 follows the head, and the
    // interface elevation follows the last velocity.
    const QString full = modelResultsText(slot, true, -40, true);
    EXPECT_TRUE(full.contains(QStringLiteral("Head\t\t 1.5250E+01\rLeakage\t\t 5.0000E-01\rVelocity (X)"))) << full.toStdString();
    EXPECT_TRUE(full.contains(QStringLiteral("Velocity (Z)\t 0.0000E+00\rInterface Elevation \t- 4.0000E+01\r\rAll"))) << full.toStdString();
    // A zero coordinate is written without its leading zero, as ".0".
    slot[0] = 0;
    EXPECT_TRUE(modelResultsText(slot, false, 0, false).startsWith(QStringLiteral("X       \t\t.0\r")));
}

namespace {

// Seven full of a linear head field phi = 20 - 0.01 x + 0.02 y - 0.5 z
// sampled at unit spacing, porosity 0.25 and conductivity 4.
std::vector<InspectSlot> linearField()
{
    const double n = 0.25, k = 4;
    // The centre comes first, then plus and minus for x, y and z, as integrityOffsets() orders
    // them. Half a unit to either side makes each difference span 1.
    const double points[7][3] = {{0, 0, 0}, {0.5, 0, 0}, {-0.5, 0, 0}, {0, 0.5, 0}, {0, -0.5, 0}, {0, 0, 0.5}, {0, 0, -0.5}};
    std::vector<InspectSlot> full;
    for (const auto &p : points) {
        InspectSlot s{};
        s[3] = n;
        s[4] = k;
        s[5] = -10;
        s[6] = -0.002; // infiltration 0.002
        s[7] = 0.0005;
        s[8] = 20 - 0.01 * p[0] + 0.02 * p[1] - 0.5 * p[2];
        // Velocity is minus conductivity times the head's slope over porosity. For x that is 4 *
        // 0.01 / 0.25 = 0.16; y gives -0.32 and z gives 8. As the field is linear, central
        // differences must return the same values but for rounding.
        s[11] = k * 0.01 / n;
        s[12] = -k * 0.02 / n;
        s[13] = k * 0.5 / n;
        full.push_back(s);
    }
    return full;
}

} // namespace

TEST(SolverIntegrity, CentralDifferencesOfALinearField)
{
    // The model holds the step, whether the map and then the computations are in metres, and the
    // top of the aquifer. With equal units and a step of 1 no factor hides an error in the
    // differences.
    const IntegrityValues v = solverIntegrity(linearField(), IntegrityModel{1, true, true, 5});
    EXPECT_DOUBLE_EQ(v.VxAnyl, 0.16);
    EXPECT_NEAR(v.VxNum, 0.16, 1e-12);
    EXPECT_NEAR(v.VyNum, -0.32, 1e-12);
    EXPECT_NEAR(v.VzNum, 8, 1e-12);
    EXPECT_EQ(v.divqAnyl, 0);
    EXPECT_NEAR(v.divqNum, 0, 1e-12);
    // Infiltration less leakage, 0.0015. The infiltration comes from slot 6, which holds it as
    // -0.002.
    EXPECT_DOUBLE_EQ(v.divCapQAnyl, 0.002 - 0.0005);
    // Heads 20 lie above the top 5: the saturated thickness is 15 everywhere.
    EXPECT_NEAR(v.divCapQNum, 0, 1e-12);
}

TEST(SolverIntegrity, UnitSpacingsAndZeroPorosity)
{
    // Metre maps, feet computations: the horizontal spacing is in feet.
    const IntegrityValues feet = solverIntegrity(linearField(), IntegrityModel{10, true, false, 5});
    // 10 metres are 32.81 feet, so the same head difference gives a velocity smaller by that
    // factor: 0.16 / 32.81, about 0.00488.
    EXPECT_NEAR(feet.VxNum, -4 * (-0.01) / 32.8083989501 / 0.25, 1e-12);
    // The vertical step is not converted, since elevations are already in computational units: 8 /
    // 10 = 0.8.
    EXPECT_NEAR(feet.VzNum, -4 * (-0.5) / 10 / 0.25, 1e-12);
    const IntegrityValues metres = solverIntegrity(linearField(), IntegrityModel{10, false, true, 5});
    // The other way round, 10 feet are 3.048 metres and the velocity is 0.16 / 3.048, about
    // 0.0525.
    EXPECT_NEAR(metres.VxNum, -4 * (-0.01) / (10 / 3.28083989501) / 0.25, 1e-12);

    std::vector<InspectSlot> dry = linearField();
    // Slots 1 and 2 are the pair for the x direction. A velocity divides by the porosity, so a
    // zero there has to throw and not produce an infinite number; the same goes for the zero step
    // below.
    dry[1][3] = dry[2][3] = 0;
    EXPECT_ANY_THROW(solverIntegrity(dry, IntegrityModel{1, true, true, 5}));
    EXPECT_ANY_THROW(solverIntegrity(linearField(), IntegrityModel{0, true, true, 5}));
    EXPECT_EQ(integrityText(-0.00123), QStringLiteral("-1.2300000E-03 "));
}

TEST(InspectorSettingsValues, InitialValuesElevationAndStep)
{
    InspectorSettings s = InspectorSettings::load(-10);
    EXPECT_EQ(s.elevationText, QStringLiteral("-10"));
    // While top is set, the two texts are added, 10 + 20, and the user's own elevation text is
    // ignored.
    EXPECT_DOUBLE_EQ(s.Elevation(QStringLiteral("10"), QStringLiteral("20")), 30);
    EXPECT_EQ(s.TraceDirection(), 1);
    EXPECT_DOUBLE_EQ(s.StepSize(), 1);
    EXPECT_FALSE(s.elevationEnabled());
    s.top = false;
    EXPECT_TRUE(s.elevationEnabled());
    // Once top is off, the leading number of the text counts. "12abc" gives 12, and a text without
    // a number gives 0 and no error.
    s.elevationText = QStringLiteral("12abc");
    EXPECT_DOUBLE_EQ(s.Elevation(QStringLiteral("10"), QStringLiteral("20")), 12);
    s.elevationText = QStringLiteral("abc");
    EXPECT_DOUBLE_EQ(s.Elevation(QStringLiteral("10"), QStringLiteral("20")), 0);
    s.traceBackwards = true;
    // The sign is what the trace script writes behind the starting point: 1 follows the flow and
    // -1 goes against it.
    EXPECT_EQ(s.TraceDirection(), -1);
}

TEST(InspectorSettingsValues, StepMustBeAboveZero)
{
    // "abc" and the empty text have no leading number and so are refused like a 0. Each round has
    // its own prompter, as each bad value must bring up the box.
    for (const char *bad : {"0", "-1", "abc", ""}) {
        ScriptedPrompter prompter;
        prompter.expectMessage(QStringLiteral("Invalid Value"),
                               QStringLiteral("Invalid Step Size!\rPlease enter a value larger than 0."),
                               MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        InspectorSettings s;
        s.stepText = QString::fromLatin1(bad);
        EXPECT_FALSE(acceptInspectorSettings(s, prompter)) << bad;
    }
    for (const char *good : {"0.5", "1e-3"}) {
        // Nothing is scripted, so an accepted step must not bring up a box.
        ScriptedPrompter prompter;
        InspectorSettings s;
        s.stepText = QString::fromLatin1(good);
        EXPECT_TRUE(acceptInspectorSettings(s, prompter)) << good;
    }
}

TEST(TraceScript, LinesOfAForwardAndABackwardTrace)
{
    TraceScriptRequest r;
    r.solutionName = QStringLiteral("basefile");
    r.windowLeft = -50;
    r.windowBottom = 0.5;
    r.windowRight = 1500;
    // The value lies exactly between two hundredths and is expected as 2800.13 below, so a tie is
    // rounded up and not to the even digit.
    r.windowTop = 2800.125;
    // Time and step are passed on as the user typed them, so "12.5" is not reformatted.
    r.maxTimeText = QStringLiteral("3650");
    r.stepText = QStringLiteral("12.5");
    r.x = 1000;
    r.y = 2000;
    r.elevation = 12.5;
    r.pathlineFile = QStringLiteral("_T.PTH");
    r.errorLog = QStringLiteral("e.log");
    r.messageLog = QStringLiteral("m.log");
    r.echoLog = QStringLiteral("c.log");
    const QStringList lines = traceScriptLines(r);
    ASSERT_EQ(lines.size(), 27);
    EXPECT_EQ(lines.at(0), QStringLiteral("* Written by QUARN for Windows Beta 2.2.4"));
    EXPECT_EQ(lines.at(11), QStringLiteral(" time ") + QString(8, QLatin1Char(' ')) + QStringLiteral(" 0 "));
    EXPECT_EQ(lines.at(12), QStringLiteral(" layout "));
    EXPECT_EQ(lines.at(13), QStringLiteral(" window -50.00 0.50 1500.00 2800.13 "));
    EXPECT_EQ(lines.at(17), QStringLiteral(" time 3650"));
    EXPECT_EQ(lines.at(18), QStringLiteral(" step 12.5"));
    EXPECT_EQ(lines.at(19), QStringLiteral(" file _T.PTH"));
    // The direction takes two columns, so 1 stands after two blanks and -1, further down, after
    // one.
    EXPECT_EQ(lines.at(22), QString(14, QLatin1Char(' ')) + QStringLiteral("1000.00 2000.00 12.50  1 "));
    EXPECT_EQ(lines.mid(23), (QStringList{QStringLiteral(" quit "), QStringLiteral(" go"), QStringLiteral(" quit"),
                                          QStringLiteral(" stop")}));
    r.direction = -1;
    r.elevation = 0;
    r.x = 0.5;
    // Coordinates and elevation differ in form: x keeps its leading zero as 0.50, while a zero
    // elevation is written as .00.
    EXPECT_EQ(traceScriptLines(r).at(22), QString(14, QLatin1Char(' ')) + QStringLiteral("0.50 2000.00 .00 -1 "));
}

TEST(TracedPath, AppendedWholeOrCreated)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("basefile.PTH"));
    // The file does not exist yet, so this call has to create it. Each line is closed with "\r\n",
    // the last one too, which lets the next path begin on a line of its own.
    appendTracedPath(path, {QStringLiteral("a"), QStringLiteral("b")});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("a\r\nb\r\n"));
    file.close();
    // An old last line without its end gets one before the new path.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Without an added line end the new path would run on as "oldc", and the first line of it
    // would be lost to a reader.
    file.write("old");
    file.close();
    appendTracedPath(path, {QStringLiteral("c")});
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old\r\nc\r\n"));
    file.close();
    // No line from an empty trace: the file stays the same.
    appendTracedPath(path, {});
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old\r\nc\r\n"));
}

TEST(LeakageScript, LinesOfABlock)
{
    LeakageScriptRequest r;
    r.solutionName = QStringLiteral("basefile");
    r.block = LeakageBlock{3, 4, 5, 6, 10};
    r.extractFile = QStringLiteral("_I.XTR");
    const QStringList lines = leakageScriptLines(r);
    ASSERT_EQ(lines.size(), 22);
    // The leakage script names the solution with bfname, where the inspector uses load. The
    // positions are fixed because the solver takes each line within the menu that the lines before
    // it have opened.
    EXPECT_EQ(lines.at(10), QStringLiteral(" bfname basefile"));
    EXPECT_EQ(lines.at(13), QStringLiteral(" leakage "));
    // The five numbers of the block in their declared order, parted by single blanks.
    EXPECT_EQ(lines.at(14), QStringLiteral(" check 3 4 5 6 10"));
    EXPECT_EQ(lines.at(17), QStringLiteral(" file _I.XTR"));
    EXPECT_EQ(lines.at(19), QStringLiteral(" leakage"));
    EXPECT_EQ(lines.at(21), QStringLiteral(" stop"));
}

TEST(LeakageTotalsReader, WhichLinesCount)
{
    // A line counts if the word leakage ends within the first 8 columns, stands alone and is
    // followed by at least two numbers; further ones are ignored. One leading blank therefore
    // still fits and two do not. Without such a line both totals are 0, and of several the last
    // one holds.
    const struct
    {
        QStringList lines;
        double l1, l2;
    } cases[] = {
        {{QStringLiteral("leakage 100 98")}, 100, 98},
        {{QStringLiteral(" leakage 1 2 3")}, 1, 2},
        {{QStringLiteral("  leakage 1 2")}, 0, 0},   // the word does not fit in 8 columns
        {{QStringLiteral("leakage12 1 2")}, 0, 0},
        {{QStringLiteral("leakage 7")}, 0, 0},       // two fields only
        {{QStringLiteral("leakage 1 2"), QStringLiteral("leakage 3 4")}, 3, 4},
    };
    for (const auto &c : cases) {
        const LeakageTotals t = readLeakageTotals(c.lines);
        EXPECT_DOUBLE_EQ(t.cells, c.l1) << c.lines.join(QLatin1Char('|')).toStdString();
        EXPECT_DOUBLE_EQ(t.integrated, c.l2) << c.lines.join(QLatin1Char('|')).toStdString();
    }
}

TEST(LeakageReport, WaterBalanceError)
{
    // The error is the difference over the mean of the two magnitudes. For 0 and 5 that is 5 / 2.5
    // = 200%. For -10 and 10 the plain mean would be 0, but the magnitudes give 20 / 10 = 200%.
    const struct
    {
        double l1, l2;
        const char *error;
    } cases[] = {{100, 98, "2.0202%"}, {0, 5, "200.0000%"}, {-10, 10, "200.0000%"}};
    for (const auto &c : cases) {
        const std::optional<QString> text = leakageReportText(LeakageTotals{c.l1, c.l2});
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->endsWith(QStringLiteral("\rWater balance error in subgrid: ") + QString::fromLatin1(c.error)))
            << text->toStdString();
    }
    // Here the difference is 97.5 and the mean 49.25, which makes 197.9695%. The totals themselves
    // are printed without padding.
    EXPECT_EQ(*leakageReportText(LeakageTotals{0.5, 98}),
              QStringLiteral("Total leakage in selected cells: 0.5\rTotal integrated leakage (upper head - lower "
                             "head)/resistance: 98\rWater balance error in subgrid: 197.9695%"));
    // Two zero totals would mean dividing 0 by 0, so no text comes back and the caller has to
    // check before using it.
    EXPECT_FALSE(leakageReportText(LeakageTotals{0, 0}));
}

TEST(QueryRunFileNames, NeverAUserRunFileAndNeverReused)
{
    QTemporaryDir dir;
    const QueryRunFiles a = QueryRunFiles::reserve(dir.path(), QStringLiteral("_INSPECT"));
    // The file is created between the two reservations, as a running query would do, so the second
    // one must find another tag.
    QFile taken(a.path(a.script()));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    const QueryRunFiles b = QueryRunFiles::reserve(dir.path(), QStringLiteral("_INSPECT"));
    EXPECT_NE(a.tag(), b.tag());
    // Run files have short base names, so a longer tag cannot meet one of them in the same folder.
    EXPECT_GT(a.tag().size(), 8); // longer than any run-file base name
    EXPECT_TRUE(a.script().startsWith(QStringLiteral("_INSPECT-")));
    a.removeAll();
    EXPECT_FALSE(QFile::exists(a.path(a.script())));
}
