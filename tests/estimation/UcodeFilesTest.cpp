// The UCODE files of a small project against their layouts, line by line.

#include "estimation/UcodeFiles.h"

#include "EstimationProject.h"

using namespace quarn;
using quarn::test::EstimationProject;

namespace {

// Compares the lines returned by the UCODE file builders with expected text, so column widths,
// tabs and number forms all count. Where a test changes the tagged model through sql(), it does so
// before loadObservations or estimationParameters reads the database, since a later change would
// not reach the lines. The builders take the date as an argument and return lists, so the result
// depends neither on the clock nor on a file. The parameter line test needs no database and fills
// its parameter by hand.
class UcodeFiles : public EstimationProject
{
protected:
    const QDate day{2024, 3, 7};
};

QString hashes(int n)
{
    return QString(n, '#');
}

TEST_F(UcodeFiles, UniversalInputFile)
{
    fillTaggedModel();
    // Both values have a third decimal that two decimals would lose, so they are expected with all
    // their digits, while the head of PZ1 takes the zero-padded form 0016.50.
    sql({"UPDATE TestPoints SET ObsHead = -3.456 WHERE Label = 'PZ2'", "UPDATE TestPoints SET ObsStreamFlow = 12345.678 "
         "WHERE Label = 'G7'"});
    QStringList expected{hashes(41),
                         "#####  UCODE Universal Input File   #####",
                         "#####                               #####",
                         "#####    Written by QUARN           #####",
                         "#####         03/07/24              #####",
                         hashes(41),
                         "         1          # PHASE",
                         "##### Sensitivity and Regression Control",
                         "         1          # DIFFERENCING",
                         "  0.005000          # TOL",
                         "  0.000100          # SOSR",
                         "         0          # NOPT",
                         "        15          # MAX-ITER",
                         "  0.90000           # MAX-CHANGE",
                         "##### Inversion Code and Application Models",
                         "mrdrive             # INVERSION ALGORITHM",
                         "         1          # N-APPLICATIONS",
                         "./q-ucode.sh          # APPLICATION MODEL EXECUTION COMMAND",
                         "##### Printing Options",
                         "         3          # SCALE-SENSITIVITIES",
                         "         1          # PRINT-INTERMEDIATE",
                         "         1          # GRAPH",
                         "         0          # NUMBER-RESIDUAL-SETS",
                         "#"};
    // Adds the eight lines that open each block, two separators included.
    auto block = [&](const char *title) {
        expected << hashes(62) << QLatin1String(title) << hashes(62) << "#"
                 << "###################### Observation Data ######################"
                 << "# OBS-NAME   OBS-VALUE   STATISTIC   STAT-FLAG   PLOT-SYMBOL #" << hashes(62) << "#";
    };
    block("##                      Head targets                        ##");
    // The flag after the statistic is 1 for heads and lake stages and 2 for stream flows; the plot
    // symbol is 1, 2 or 3 by kind. The closing tag pads its number to six digits, and the extract
    // file repeats the same tag between slashes.
    expected << "PZ1    0016.50     2.000000       1       1#       TP_000021"
             << "PZ2    -3.456     1.000000       1       1#       TP_000022";
    block("##                  Stream Flow targets                     ##");
    expected << "G7    12345.678     1.000000       2       2#       TG_000023";
    block("##                  Lake Stage targets                      ##");
    expected << "LS1    0016.00     1.000000       1       3#       TS_000024"
             << "END";
    EXPECT_EQ(ucodeUniversalFileLines(loadObservations(db), day), expected);
    for (const QString &line : expected.mid(0, 6))
        EXPECT_EQ(line.size(), 41);
}

// The statistic, like PEST's weight, keeps six decimals where they give the
// value back, and all its digits where they would not; the observed value
// likewise keeps its two decimals only where they give it back.
TEST_F(UcodeFiles, UniversalInputFileKeepsSmallStatisticsAndObservations)
{
    fillTaggedModel();
    // At six decimals 0.0000002 would read 0.000000 and the statistic would be lost, so it is
    // written as 2E-07; 0.25 survives six decimals and becomes 0.250000.
    sql({"UPDATE TestPoints SET UCODEWeight = 0.0000002 WHERE Label = 'G7'",
         "UPDATE TestPoints SET UCODEWeight = 0.25 WHERE Label = 'LS1'",
         "UPDATE TestPoints SET ObsHead = 0.0035 WHERE Label = 'PZ1'"});
    const QStringList lines = ucodeUniversalFileLines(loadObservations(db), day);
    EXPECT_TRUE(lines.contains("G7    0100.00     2E-07       2       2#       TG_000023")) << lines.join('\n').toStdString();
    // An observed value two decimals would turn into 0 keeps its digits.
    EXPECT_TRUE(lines.contains("PZ1    0.0035     2.000000       1       1#       TP_000021"))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("LS1    0016.00     0.250000       1       3#       TS_000024"))
        << lines.join('\n').toStdString();
}

TEST_F(UcodeFiles, UniversalInputFileWithoutTestPoints)
{
    const QStringList lines = ucodeUniversalFileLines({}, day);
    // 24 opening lines, three blocks of eight and END make 49: a block without observations keeps
    // its headings.
    EXPECT_EQ(lines.size(), 24 + 3 * 8 + 1);
    EXPECT_EQ(lines.last(), "END");
}

TEST_F(UcodeFiles, PrepareFile)
{
    fillTaggedModel();
    const QDateTime now(day, QTime(14, 5, 9));
    const QStringList lines = ucodePrepareFileLines(estimationParameters(db), "basefile", true, now);
    // MIN and MAX are a tenth of the value and ten times it: 10 gives 1 and 100. For the base of
    // -10 they change places, -100 and -1, so that MIN stays the smaller. LOG is 1 for the two
    // hydraulic conductivities alone. Names are filled to twelve characters, and the recharge that
    // shares the tag kaq ends in rc, which keeps the two search strings apart.
    const QStringList expected{
        hashes(41), hashes(41), "#####     UCODE Prepare File        #####", "#####   QUARN 03-07-2024 14:05:09   #####",
        hashes(41), hashes(41), "F YES", "#### .fnc file used to reverse the sign on recharge rates", "< basefile.tpl",
        "> basefile.dat", "#", "#",
        "########################################### Parameter Data ###########################################",
        "# SEARCH-STRING  START-VALUE    MIN             MAX             PERTURBATION    FORMAT  LOG  ESTIMATE#",
        hashes(102),
        // The model's two values, then resistances, conductivities, recharges.
        "/!kaq_________!  1.00000e+001\t1.00000e+000\t1.00000e+002\t1.00000e-002\t%1.5e\t1\t1",
        "/!base________!  -1.00000e+001\t-1.00000e+002\t-1.00000e+000\t1.00000e-002\t%1.5e\t0\t1",
        "/!res_________!  1.00000e+000\t1.00000e-001\t1.00000e+001\t1.00000e-002\t%1.5e\t0\t1",
        "/!k2__________!  5.00000e+000\t5.00000e-001\t5.00000e+001\t1.00000e-002\t%1.5e\t1\t1",
        "/!rch_________!  1.00000e-003\t1.00000e-004\t1.00000e-002\t1.00000e-002\t%1.5e\t0\t1",
        // A value of 0: bounds that enclose it.
        "/!kaq_______rc!  0.00000e+000\t-1.00000e+000\t1.00000e+000\t1.00000e-002\t%1.5e\t0\t1",
        "END"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(lines[3].size(), 41);
    EXPECT_EQ(lines[12].size(), 102);
    EXPECT_EQ(lines[13].size(), 102);
    const QStringList without = ucodePrepareFileLines(estimationParameters(db), "basefile", false, now);
    EXPECT_EQ(without.mid(6, 2), QStringList({"F no", "#### no .fnc file used"}));
    EXPECT_EQ(without.mid(8), lines.mid(8));
}

TEST(UcodeParameterLines, ZeroAndNegativeValues)
{
    EstimationParameter p;
    p.name = "k___________";
    p.kind = ScenarioKind::InhomogeneityHydCond;
    // A hydraulic conductivity of 0 gets the bounds 0 and 1, not the -1 and 1 of a recharge of 0.
    // LOG turns to 0, as 0 has no logarithm.
    p.value = 0;
    EXPECT_EQ(ucodeParameterLine(p), "/!k___________!  0.00000e+000\t0.00000e+000\t1.00000e+000\t1.00000e-002\t%1.5e\t0\t1");
    // The bounds swap as for the negative base, to -20 and -0.2, and LOG stays 0 although the kind
    // is a conductivity.
    p.value = -2;
    EXPECT_EQ(ucodeParameterLine(p),
              "/!k___________!  -2.00000e+000\t-2.00000e+001\t-2.00000e-001\t1.00000e-002\t%1.5e\t0\t1");
}

TEST_F(UcodeFiles, ExtractAndFunctionFiles)
{
    fillTaggedModel();
    // Z3 and Z4 share the tag rch but differ in the scenario flag. PZ9 has a vertex number of
    // seven digits, one more than the tag's padding.
    sql({"INSERT INTO Inhomogeneities (PID, Label, chkScenarioRecharge, ScenRecharge) VALUES (40, 'Z3', 0, 'rch'), "
         "(41, 'Z4', 1, 'rch')",
         "INSERT INTO Vertices (VID, PID, Seq, X, Y) VALUES (1234567, -1, 0, 1, 1)",
         "INSERT INTO TestPoints (VID, Label, Type) VALUES (1234567, 'PZ9', 'Piezometer')"});
    QStringList expected{hashes(41), "#####   UCODE Extract Input File    #####", "#####                               #####",
                         "#####     Written by QUARN          #####", "#####         03/07/24              #####",
                         hashes(41), "#", "#"};
    expected << hashes(48) << "##              Piezometers                   ##" << hashes(48) << "#";
    // Each test point takes four lines: the file, the tag, the name and a position that depends on
    // the kind of test point, not on the single point.
    expected << "<basefile.xtr" << "/TP_000021/" << "o PZ1" << "c123_136_1.0";
    expected << "<basefile.xtr" << "/TP_000022/" << "o PZ2" << "c123_136_1.0";
    // Six digits are a minimum width: 1234567 is written whole.
    expected << "<basefile.xtr" << "/TP_1234567/" << "o PZ9" << "c123_136_1.0";
    expected << hashes(48) << "##              Stream Gages                  ##" << hashes(48) << "#";
    expected << "<basefile.xtr" << "/TG_000023/" << "o G7" << "c44_56_1.0";
    expected << hashes(48) << "##              Lake Stages                   ##" << hashes(48) << "#";
    expected << "<basefile.xtr" << "/TS_000024/" << "o LS1" << "c50_62_1.0" << "END";
    EXPECT_EQ(ucodeExtractFileLines(loadObservations(db), "basefile", day), expected);

    // The row counts set how many numbered lines follow a key. Z3 counts although its flag is
    // cleared, so rch gets three lines and not two.
    const QList<EstimationParameter> parameters = estimationParameters(db);
    // rch: three inhomogeneities carry it, one with its flag cleared.
    EXPECT_EQ(ucodeFunctionFileLines(parameters, rechargeRowCounts(db, parameters), "basefile"),
              QStringList({"# Reverse sign on all recharges.",
                           "# The QUARN GUI and QUARN Solver differ in respect to the convention of the sign on all "
                           "recharges.",
                           "# The Solver requires the opposite sign of that which is stored in the project database.",
                           "#", ":file basefile.tpl", ":key rch_________", "1    $x*-1.0", "2    $x*-1.0",
                           "3    $x*-1.0", "#", ":file basefile.tpl", ":key kaq_______rc", "1    $x*-1.0", "#"}));
    // Without a flagged inhomogeneity no recharge is left to estimate, and the result is an empty
    // list without even the heading. The parameters are read again because the earlier list still
    // holds the recharges.
    sql({"UPDATE Inhomogeneities SET chkScenarioRecharge = 0"});
    const QList<EstimationParameter> none = estimationParameters(db);
    EXPECT_TRUE(ucodeFunctionFileLines(none, rechargeRowCounts(db, none), "basefile").isEmpty());
}

} // namespace
