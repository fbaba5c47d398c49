// The MODFLOW-96 package files: their number forms, their exact records in
// the cases that matter, the options and the driver, and every file read
// back by a Fortran program built here with gfortran that reads them with
// MODFLOW-96's own FORMAT statements and array readers.
#include "modflow/packages/PackageFiles.h"
#include "modflow/packages/MakeModflowFiles.h"
#include "modflow/packages/ModflowOptions.h"
#include "modflow/packages/PackageNumbers.h"
#include "modflow/packages/PackageSet.h"
#include "platform/SetFolders.h"

#include "KillHarness.h"
#include "ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

#include <sys/stat.h>

namespace quarn {
namespace {

using test::ScriptedPrompter;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<QByteArray> lines(const QByteArray &text)
{
    QList<QByteArray> out = text.split('\n');
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    for (QByteArray &line : out) {
        EXPECT_TRUE(line.endsWith('\r')) << line.toStdString();
        line.chop(1);
    }
    return out;
}

// rows x columns x layers with values that differ from cell to cell.
ExtractGrid sampleGrid(qint32 rows, qint32 columns, qint32 layers)
{
    ExtractGrid g;
    g.resize(rows, columns, layers);
    for (qint32 i = 1; i <= rows; ++i)
        g.Rows[i].Size = 10 + i;
    for (qint32 j = 1; j <= columns; ++j)
        g.Columns[j].Size = 20 + 0.5 * j;
    for (qint32 k = 1; k <= layers; ++k)
        g.Layers[k] = GridLayer { double(10 * (layers - k + 1)), double(10 * (layers - k)) };
    g.Anisotropy = 10;
    g.SetUpCells();
    for (qint32 i = 1; i <= rows; ++i)
        for (qint32 j = 1; j <= columns; ++j) {
            GridCell &c = g.cell(i, j);
            c.Head = 10 * layers - 3 + 0.01 * i - 0.002 * j;
            c.Conductivity = 5 + 0.25 * ((i + j) % 3);
            c.Bottom = 1.5 + 0.125 * j;
            c.Recharge = -0.001 * (1 + (i * j) % 4);
            c.Porosity = 0.2;
        }
    return g;
}

ModflowOptions optionsIn(const QString &folder)
{
    ModflowOptions o;
    o.load(folder, QStringLiteral("model"));
    return o;
}

TEST(PackageNumbers, SignedAndPaddedForms)
{
    EXPECT_EQ(padded(7, QStringLiteral("0000000000")), QStringLiteral("0000000007"));
    EXPECT_EQ(padded(1, QStringLiteral("0000000.00")), QStringLiteral("0000001.00"));
    EXPECT_EQ(padded(-1, QStringLiteral("0000000000")), QStringLiteral("-0000000001"));
    EXPECT_EQ(FormatSignedInt(3, QStringLiteral("0000000000")), QStringLiteral(" 000000003"));
    EXPECT_EQ(FormatSignedInt(-1, QStringLiteral("0000000000")), QStringLiteral("-000000001"));
    EXPECT_EQ(FormatSignedInt(99999, QStringLiteral("000000000.")), QStringLiteral(" 00099999."));
    EXPECT_EQ(FormatSignedInt(-998, QStringLiteral("000000000.")), QStringLiteral("-00000998."));
    EXPECT_EQ(FormatSignedInt(1, QStringLiteral("00000000.0")), QStringLiteral(" 0000001.0"));
    EXPECT_EQ(FormatSignedReal(123.456, QStringLiteral("0.00000E+00")), QStringLiteral(" 1.23456E+02"));
    EXPECT_EQ(FormatSignedReal(-0.5, QStringLiteral("0.000E+00")), QStringLiteral("-5.000E-01"));
    EXPECT_EQ(FormatSignedReal(1, QStringLiteral("0.000e+00")), QStringLiteral(" 1.000e+00"));
    EXPECT_EQ(P(12), QStringLiteral("0000000012"));
}

TEST(PackageNumbers, RealsFillTheirWholeField)
{
    struct Case
    {
        double value;
        int width;
        const char *text;
    };
    const Case cases[] = {
        { 1020.74325, 10, "1020.74325" }, // a stage near 1020 m keeps its centimetres and more
        { 1020.743254321, 10, "1020.74325" },
        { 1020.743254321, 12, "1020.7432543" },
        { -1020.7431, 10, "-1020.7431" },
        { 125, 10, "      125." }, // a whole number keeps its point
        { -10, 10, "      -10." },
        { 0.001, 10, "     0.001" },
        { 0.0714285714285714, 12, "0.0714285714" },
        { 0.0714285714285714, 10, "0.07142857" },
        { -1.5e-7, 10, "  -1.5E-07" }, // plain would keep one digit
        { 1.23456789e-7, 10, "1.2346E-07" },
        { 1e12, 10, "    1.E+12" },
        { 123456789012.0, 12, "1.234568E+11" }, // the point leaves no room for plain
        { 0, 10, "        0." },
        { -0.0, 12, "          0." },
        { 99999.999999, 10, "   100000." },
    };
    for (const Case &c : cases)
        EXPECT_EQ(FieldReal(c.value, c.width), QLatin1String(c.text)) << c.value << " in " << c.width;
    EXPECT_EQ(SR(-125), QStringLiteral("     -125."));
    try {
        FieldReal(std::nan(""), 10);
        FAIL() << "NaN written";
    } catch (const QuarnError &error) {
        EXPECT_EQ(error.number(), 6);
    }
}

TEST(PackageFiles, BasicAndFlowFilesOfOneLayer)
{
    ExtractGrid g = sampleGrid(2, 3, 1);
    g.Layers[1] = GridLayer { 20, 0 };
    g.HeadCells.push_back(CellValue { 1, 2, 1, 17, QStringLiteral("PERIMETER") });
    g.cell(1, 2).NoFlow = true; // a constant head wins over no-flow
    g.cell(2, 3).NoFlow = true;
    g.cell(2, 1).Bottom = 25; // the layer lies wholly below the aquifer bottom
    QTemporaryDir dir;
    const ModflowOptions o = optionsIn(dir.path());
    const QList<QByteArray> bas = lines(basFileText(g, o, QStringLiteral("Version 2.2.4 - 2001")));
    EXPECT_EQ(bas[0], "Generated by QUARN");
    EXPECT_EQ(bas[1], "Version 2.2.4 - 2001");
    EXPECT_EQ(bas[2], " 000000001 000000002 000000003 000000001 000000000");
    EXPECT_EQ(bas[3], "007021013014000000000018000000000022015000000000000000000000000000000000");
    EXPECT_EQ(bas[4], " 000000000 000000001");
    EXPECT_EQ(bas[5], " 000000001 000000000(40I2)               000000001");
    EXPECT_EQ(bas[6], " 1-1 1 ");
    EXPECT_EQ(bas[7], " 0 1 0 ");
    EXPECT_EQ(bas[8], " 00099999.");
    EXPECT_EQ(bas[9], "00000000010000001.00(6E12.5)            0000000000");
    EXPECT_EQ(bas.size(), 13);
    EXPECT_EQ(bas[12], " 00000001. 000000001 0000001.0");

    const QList<QByteArray> bcf = lines(bcfFileText(g, o, 20));
    EXPECT_EQ(bcf[0], " 000000001 000000000-00000998. 00000000000000000.0 000000000 000000000");
    EXPECT_EQ(bcf[1], "03");
    EXPECT_EQ(bcf[2], "0000000000        1.(E10.4)             0000000000");
    EXPECT_EQ(bcf[3], "00000000070000001.00(6E12.5)            0000000000");
    EXPECT_EQ(bcf[4], "        20.5         21.        21.5");
    EXPECT_EQ(bcf[6], "         11.         12.");
    // HY differs from cell to cell: the list form; BOT likewise; then TOP,
    // always constant: the aquifer top.
    EXPECT_TRUE(bcf[7].startsWith("0000000007"));
    EXPECT_EQ(bcf.last(), "0000000000       20.(E10.4)             0000000000");
}

TEST(PackageFiles, FortyCodesToALineAndTheConstantForms)
{
    ExtractGrid g = sampleGrid(1, 41, 41);
    for (qint32 j = 1; j <= 41; ++j)
        g.cell(1, j).Conductivity = 5;
    QTemporaryDir dir;
    const ModflowOptions o = optionsIn(dir.path());
    const QList<QByteArray> bas = lines(basFileText(g, o, QStringLiteral("v")));
    EXPECT_EQ(bas[6], QByteArray(" 1").repeated(40)); // forty codes, no blank
    EXPECT_EQ(bas[7], " 1 "); // the 41st, and a blank
    const QList<QByteArray> bcf = lines(bcfFileText(g, o, 410));
    EXPECT_EQ(bcf[1], QByteArray("03").repeated(40));
    EXPECT_EQ(bcf[2], "03");
    EXPECT_EQ(bcf[3], "0000000000        1.(E10.4)             0000000000");
    // Equal conductivities: HY in the constant form.
    EXPECT_TRUE(bcf.contains("0000000000        5.(E10.4)             0000000000"));

    ExtractGrid forty = sampleGrid(1, 40, 40);
    EXPECT_EQ(lines(basFileText(forty, o, QStringLiteral("v")))[6], QByteArray(" 1").repeated(40));
    const QList<QByteArray> bcf40 = lines(bcfFileText(forty, o, 400));
    EXPECT_EQ(bcf40[1], QByteArray("03").repeated(40));
    EXPECT_TRUE(bcf40[2].startsWith("0000000000        1."));
}

TEST(PackageFiles, VerticalLeakanceBetweenTheMiddlesOfTheSaturatedThicknesses)
{
    // Layers 10..20 and 0..10; bottom 2, head 16, K 5, anisotropy 10:
    // t1 = 16 - 10 = 6, t2 = 10 - 2 = 8, Vcont = 2 x 5 / (10 x 14).
    ExtractGrid g;
    g.resize(1, 2, 2);
    g.Rows[1].Size = g.Columns[1].Size = g.Columns[2].Size = 10;
    g.Layers[1] = GridLayer { 20, 10 };
    g.Layers[2] = GridLayer { 10, 0 };
    g.Anisotropy = 10;
    g.SetUpCells();
    for (qint32 c = 1; c <= 2; ++c) {
        g.cell(1, c).Bottom = 2;
        g.cell(1, c).Head = 16;
        g.cell(1, c).Conductivity = 5;
    }
    g.cell(1, 2).Head = 8; // below layer 1's bottom: Vcont 0
    QTemporaryDir dir;
    const ModflowOptions o = optionsIn(dir.path());
    const QList<QByteArray> bcf = lines(bcfFileText(g, o, 20));
    // HY and BOT (the larger of layer bottom and cell bottom) constant, then
    // Vcont in the list form.
    EXPECT_EQ(bcf[7], "0000000000        5.(E10.4)             0000000000");
    EXPECT_EQ(bcf[8], "0000000000       10.(E10.4)             0000000000");
    EXPECT_EQ(bcf[9], "00000000070000001.00(6E12.5)            0000000000");
    EXPECT_EQ(bcf[10], "0.0714285714          0.");

    // A conductivity of 0 and a thickness of 0 between the layers are refused,
    // naming the cell.
    g.cell(1, 1).Conductivity = 0;
    try {
        bcfFileText(g, o, 20);
        FAIL() << "no refusal";
    } catch (const VcontRefusal &refusal) {
        EXPECT_EQ(refusal.row, 1);
        EXPECT_EQ(refusal.col, 1);
        EXPECT_EQ(refusal.description(),
            QStringLiteral(
                "The vertical leakance between layers 1 and 2 of row 1, column 1 cannot be computed: "
                "its hydraulic conductivity is not above 0."));
    }
    g.cell(1, 1).Conductivity = 5;
    g.cell(1, 1).Head = 10; // at layer 1's bottom: no saturated thickness
    g.Layers[2] = GridLayer { 10, 10 }; // and no thickness below
    try {
        bcfFileText(g, o, 20);
        FAIL() << "no refusal";
    } catch (const VcontRefusal &refusal) {
        EXPECT_EQ(refusal.reason, QStringLiteral("the thickness between the layers is not above 0"));
    }
}

TEST(PackageFiles, StressAndSolverFiles)
{
    ExtractGrid g = sampleGrid(2, 2, 1);
    EXPECT_EQ(welFileText(g), " 000000000-000000001\r\n 000000000\r\n");
    g.WellCells.push_back(CellValue { 1, 2, 1, -125, QStringLiteral("WL_000001") });
    EXPECT_EQ(lines(welFileText(g))[2], " 000000001 000000001 000000002     -125.");

    for (int i = 0; i < 3; ++i)
        g.RiverCells.push_back(CellReach { 2, 3 + i, 1, 12.5, 100, 11, QStringLiteral("LS_7"), i == 1 });
    RiverFiles riv = rivFileTexts(g);
    const QList<QByteArray> rivLines = lines(riv.riv);
    EXPECT_EQ(rivLines[0], " 000000003-000000001");
    EXPECT_EQ(rivLines[1], " 000000002");
    EXPECT_EQ(rivLines[2], " 000000001 000000002 000000003      12.5      100.       11.");
    EXPECT_EQ(rivLines.size(), 4);
    EXPECT_EQ(riv.ckr, " 1 , 2 , 3 , 12.5 , 100 , 11 ,LS_7, 1 , 2 , 5 , 12.5 , 100 , 11 ,LS_7,");
    for (CellReach &e : g.RiverCells)
        e.Dry = true;
    riv = rivFileTexts(g);
    EXPECT_EQ(riv.riv, " 000000003-000000001\r\n 000000000\r\n");
    EXPECT_TRUE(riv.ckr.isEmpty());

    for (int i = 0; i < 12; ++i)
        g.DrainCells.push_back(CellReach { 1, 1, 1, -10, 0.25, 0, QStringLiteral("LS_8"), false });
    const QList<QByteArray> drn = lines(drnFileText(g));
    EXPECT_EQ(drn[0], "0000000012-000000001");
    EXPECT_EQ(drn[1], "0000000012");
    EXPECT_EQ(drn[2], " 000000001 000000001 000000001      -10.      0.25");

    for (qint32 r = 1; r <= 2; ++r)
        for (qint32 c = 1; c <= 2; ++c)
            g.cell(r, c).Recharge = -0.001;
    EXPECT_EQ(rchFileText(g, 18),
        "00000000030000000000\r\n00000000010000000000\r\n"
        "0000000000     0.001(E10.4)             0000000000\r\n");
    g.cell(2, 2).Recharge = 0.002;
    EXPECT_EQ(lines(rchFileText(g, 18))[2], "00000000180000001.00(6E12.5)            0000000000");

    EXPECT_EQ(pcgFileText(),
        "000000010000000000200000000001\r\n"
        "     0.001     0.001        1.0000000002000000000500000000000000000001\r\n");
    EXPECT_EQ(ocFileText(),
        "0000000000000000000000000000000000000000\r\n"
        "0000000000000000000100000000000000000001\r\n"
        "0000000001000000000100000000010000000001\r\n");
    EXPECT_EQ(riverCheckFileName(QStringLiteral("/x/model.riv")), QStringLiteral("/x/model.ckr"));
    EXPECT_EQ(riverCheckFileName(QStringLiteral("/x/riv")), QString());
}

TEST(ModflowOptions, FileNamesFollowTheBaseNameAndUnitsTheirBoxes)
{
    ModflowOptions o;
    o.load(QStringLiteral("/runs/"), QStringLiteral("model"));
    EXPECT_EQ(o.fileNames[PkgOc], QStringLiteral("model.oc"));
    EXPECT_EQ(o.filePath(PkgBas), QStringLiteral("/runs/model.bas"));
    const int defaults[] = { 1, 7, 21, 14, 13, 18, 15, 22 };
    for (int i = 0; i < kModflowPackageCount; ++i)
        EXPECT_EQ(o.unit(i), defaults[i]);
    o.fileNames[PkgWel] = QStringLiteral("wells.dat"); // kept until the base name changes
    EXPECT_EQ(o.filePath(PkgWel), QStringLiteral("/runs/wells.dat"));
    o.setBaseName(QStringLiteral("run2"));
    EXPECT_EQ(o.fileNames[PkgWel], QStringLiteral("run2.wel"));
    o.browseChose(QStringLiteral("/elsewhere/run1.bas"));
    EXPECT_EQ(o.outputPath, QStringLiteral("/elsewhere/"));
    EXPECT_EQ(o.fileNames[PkgBcf], QStringLiteral("run1.bas.bcf"));
    o.units[PkgBcf] = QStringLiteral("7.5");
    EXPECT_EQ(o.BCF_LU(), 8);
    o.units[PkgBcf] = QStringLiteral("6.5");
    EXPECT_EQ(o.BCF_LU(), 6);
    o.units[PkgBcf] = QString();
    EXPECT_EQ(o.BCF_LU(), 0);
    o.units[PkgBcf] = QStringLiteral("70000");
    EXPECT_EQ(o.BCF_LU(), 0);
    o.units[PkgBas] = QStringLiteral("99");
    EXPECT_EQ(o.BAS_LU(), 1);
    o.packages[PkgWel] = false;
    EXPECT_EQ(o.WEL_LU(), 0);

    // The Options buttons (disabled) would say no package has options.
    ScriptedPrompter prompter;
    prompter.expectMessage(QStringLiteral("Not yet implemented"),
        QStringLiteral("No package options are available at this time"), MsgButtons::Ok, MsgIcon::Exclamation,
        MsgAnswer::Ok);
    packageOptionsClick(prompter);
    EXPECT_TRUE(prompter.allPlayed());
}

TEST(MakeModflowFiles, WritesEveryCheckedPackageInOrderAndSkipsTheRest)
{
    QTemporaryDir dir;
    ModflowOptions o = optionsIn(dir.path());
    o.packages[PkgWel] = false;
    const ExtractGrid g = sampleGrid(2, 2, 1);
    ScriptedPrompter prompter;
    QStringList captions;
    MakeModflowFiles(
        g, o, PackageContext { QStringLiteral("v"), 20 }, prompter,
        [&captions](const QString &c) { captions << c; }, QStringLiteral("Please Wait"));
    EXPECT_EQ(captions,
        (QStringList { QStringLiteral("Writing BAS file"), QStringLiteral("Writing BCF file"),
            QStringLiteral("Skipping WEL file"), QStringLiteral("Writing RIV file"),
            QStringLiteral("Writing DRN file"), QStringLiteral("Writing RCH file"),
            QStringLiteral("Writing PCG file"), QStringLiteral("Writing OC file"),
            QStringLiteral("Please Wait") }));
    QStringList files = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files,
        (QStringList { QStringLiteral("model.bas"), QStringLiteral("model.bcf"), QStringLiteral("model.ckr"),
            QStringLiteral("model.drn"), QStringLiteral("model.oc"), QStringLiteral("model.pcg"),
            QStringLiteral("model.rch"), QStringLiteral("model.riv") }));
    // The unit list shows 000 for the package not written.
    EXPECT_EQ(lines(readAll(dir.filePath(QStringLiteral("model.bas"))))[3].mid(3, 3), "000");

    // A file that cannot be written says so and the next one is written.
    QDir(dir.path()).mkdir(QStringLiteral("model.drn.dir"));
    o.fileNames[PkgDrn] = QStringLiteral("missing/model.drn");
    o.packages[PkgWel] = true;
    prompter.expectMessage(QStringLiteral("Error"),
        QStringLiteral("I/O Error  75 encountered writing DRN file"), MsgButtons::Ok, MsgIcon::Exclamation,
        MsgAnswer::Ok);
    MakeModflowFiles(g, o, PackageContext { QStringLiteral("v"), 20 }, prompter);
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("model.wel"))));

    // A leakance that cannot be computed writes no BCF file and names the cell.
    ExtractGrid two = sampleGrid(2, 2, 2);
    two.cell(2, 1).Conductivity = -1;
    QFile::remove(dir.filePath(QStringLiteral("model.bcf")));
    o.fileNames[PkgDrn] = QStringLiteral("model.drn");
    prompter.expectMessage(QStringLiteral("Error"),
        QStringLiteral("The vertical leakance between layers 1 and 2 of row 2, column 1 cannot be "
                       "computed: its hydraulic conductivity is not above 0.\rThe BCF file was "
                       "not written."),
        MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    MakeModflowFiles(two, o, PackageContext { QStringLiteral("v"), 20 }, prompter);
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("model.bcf"))));
}

TEST(MakeModflowFiles, APackageThatFailsLeavesNoOldFileAmongTheNewOnes)
{
    // MODFLOW reads whatever file the name gives: an old file of a package
    // whose new one could not be written would run, unnoticed, beside the
    // new ones.  The packages after it are still written.
    QTemporaryDir dir;
    const ModflowOptions o = optionsIn(dir.path());
    ScriptedPrompter prompter;
    const PackageContext context { QStringLiteral("v"), 20 };
    const QStringList all { QStringLiteral("model.bas"), QStringLiteral("model.bcf"), QStringLiteral("model.ckr"),
        QStringLiteral("model.drn"), QStringLiteral("model.oc"), QStringLiteral("model.pcg"),
        QStringLiteral("model.rch"), QStringLiteral("model.riv"), QStringLiteral("model.wel") };
    const ExtractGrid old = sampleGrid(2, 2, 2);
    struct Case
    {
        const char *name;
        std::function<void(ExtractGrid &)> spoil;
        const char *blocked; // a staging name made a folder, so that file cannot be staged
        QString box;
        QStringList gone;
    };
    const Case cases[] = {
        { "a leakance that cannot be computed", [](ExtractGrid &g) { g.cell(2, 1).Conductivity = -1; }, nullptr,
            QStringLiteral("The vertical leakance between layers 1 and 2 of row 2, column 1 cannot be computed: its "
                           "hydraulic conductivity is not above 0.\rThe BCF file was not written."),
            { QStringLiteral("model.bcf") } },
        { "a discharge that is no number", [](ExtractGrid &g) { g.WellCells.back().Value = std::nan(""); },
            nullptr, QStringLiteral("I/O Error  6 encountered writing WEL file"), { QStringLiteral("model.wel") } },
        { "a file that cannot be staged", [](ExtractGrid &) {}, "model.drn.new",
            QStringLiteral("I/O Error  75 encountered writing DRN file"), { QStringLiteral("model.drn") } },
        { "a check file that cannot be staged", [](ExtractGrid &) {}, "model.ckr.new",
            QStringLiteral("I/O Error  75 encountered writing RIV file"), { QStringLiteral("model.ckr") } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &name : QDir(dir.path()).entryList(QDir::Files))
            ASSERT_TRUE(QFile::remove(dir.filePath(name)));
        MakeModflowFiles(old, o, context, prompter);
        ASSERT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), all);
        const QMap<QString, QByteArray> before = [&] {
            QMap<QString, QByteArray> files;
            for (const QString &name : all)
                files.insert(name, readAll(dir.filePath(name)));
            return files;
        }();

        ExtractGrid fresh = sampleGrid(2, 2, 2);
        for (qint32 r = 1; r <= 2; ++r)
            for (qint32 col = 1; col <= 2; ++col)
                fresh.cell(r, col).Head += 1;
        fresh.WellCells.push_back(CellValue { 1, 1, 1, -250, QStringLiteral("WL_000009") });
        c.spoil(fresh);
        if (c.blocked)
            ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(c.blocked)));
        prompter.expectMessage(QStringLiteral("Error"), c.box, MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        MakeModflowFiles(fresh, o, context, prompter);
        EXPECT_TRUE(prompter.allPlayed());
        if (c.blocked)
            ASSERT_TRUE(QDir(dir.path()).rmdir(QString::fromLatin1(c.blocked)));

        QStringList expected = all;
        for (const QString &name : c.gone)
            expected.removeAll(name);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name).join(u' ').toStdString(),
            expected.join(u' ').toStdString());
        // Every file there is of the new set.
        for (const QString &name : { QStringLiteral("model.bas"), QStringLiteral("model.wel") })
            if (expected.contains(name))
                EXPECT_NE(readAll(dir.filePath(name)), before[name]) << name.toStdString();
    }
}

// --- the set written as one ------------------------------------------------------

// Every file of a folder with its bytes.
QMap<QString, QByteArray> folderFiles(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        files.insert(name, readAll(QDir(folder).filePath(name)));
    return files;
}

void putFiles(const QString &folder, const QMap<QString, QByteArray> &files)
{
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        ASSERT_TRUE(QFile::remove(QDir(folder).filePath(name)));
    for (auto it = files.begin(); it != files.end(); ++it) {
        QFile file(QDir(folder).filePath(it.key()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(it.value());
    }
}

TEST(PackageSet, AKilledWriteLeavesTheOldSetOrTheNewOne)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const auto write = [&](const char *head, int killAt) {
        return test::runKillChild({ QStringLiteral("modflow"), folder, QString::fromLatin1(head) },
            test::KillOptions { .killAt = killAt, .killAtRename = {}, .programFolder = {} });
    };
    ASSERT_TRUE(write("17", 0).ended);
    const QMap<QString, QByteArray> before = folderFiles(folder);
    ASSERT_EQ(before.keys(),
        (QStringList { QStringLiteral("model.bas"), QStringLiteral("model.bcf"), QStringLiteral("model.ckr"),
            QStringLiteral("model.drn"), QStringLiteral("model.oc"), QStringLiteral("model.pcg"),
            QStringLiteral("model.rch"), QStringLiteral("model.riv"), QStringLiteral("model.wel") }));
    const test::KillRun whole = write("1020.74325", 0);
    ASSERT_TRUE(whole.ended) << whole.output.toStdString();
    const QMap<QString, QByteArray> after = folderFiles(folder);
    ASSERT_EQ(after.keys(), before.keys());
    for (const QString &name : { QStringLiteral("model.bas"), QStringLiteral("model.bcf"), QStringLiteral("model.riv") })
        ASSERT_NE(after[name], before[name]) << name.toStdString();
    ASSERT_GT(whole.events, 9);

    int old = 0, fresh = 0;
    for (const int point : test::killPoints(whole.events, 64)) {
        putFiles(folder, before);
        const test::KillRun run = write("1020.74325", point);
        ASSERT_TRUE(run.killed) << point << ": " << run.output.toStdString();
        // The program's next start, for the folder it remembers writing into.
        ASSERT_TRUE(test::runKillChild({ QStringLiteral("start") }).ended);
        const QMap<QString, QByteArray> now = folderFiles(folder);
        EXPECT_TRUE(now == before || now == after) << run.output.toStdString() << " left "
                                                   << now.keys().join(QLatin1Char(' ')).toStdString();
        (now == before ? old : fresh) += 1;
    }
    // Kills before the set was complete and while it was put in place.
    EXPECT_GT(old, 0);
    EXPECT_GT(fresh, 0);

    // A write whose packages all fail but the two that need no values
    // removes the old files of the others with the set: a kill leaves the
    // old set or the new one, never a mix.
    putFiles(folder, before);
    const test::KillRun failing = write("nan", 0);
    ASSERT_TRUE(failing.ended) << failing.output.toStdString();
    const QMap<QString, QByteArray> dropped = folderFiles(folder);
    ASSERT_EQ(dropped.keys(), (QStringList { QStringLiteral("model.oc"), QStringLiteral("model.pcg") }));
    old = fresh = 0;
    for (const int point : test::killPoints(failing.events, 32)) {
        putFiles(folder, before);
        const test::KillRun run = write("nan", point);
        ASSERT_TRUE(run.killed) << point << ": " << run.output.toStdString();
        ASSERT_TRUE(test::runKillChild({ QStringLiteral("start") }).ended);
        const QMap<QString, QByteArray> now = folderFiles(folder);
        EXPECT_TRUE(now == before || now == dropped) << run.output.toStdString() << " left "
                                                     << now.keys().join(QLatin1Char(' ')).toStdString();
        (now == before ? old : fresh) += 1;
    }
    EXPECT_GT(old, 0);
    EXPECT_GT(fresh, 0);
}

QString planRefusal(const QString &plan, const QString &entry, bool unknownState = false)
{
    return (unknownState ? QStringLiteral("The MODFLOW set plan ") + plan
                    + QStringLiteral(" is not a plan this program writes.")
                         : QStringLiteral("The MODFLOW set plan ") + plan + QStringLiteral(" names \"") + entry
                    + QStringLiteral("\", which is not a file of the MODFLOW data set it was written for in its "
                                     "folder."))
        + QStringLiteral("\rIt was not carried out, and no file was changed. Remove it if no MODFLOW files are "
                         "being written into that folder.");
}

TEST(PackageSet, PlansNamingAnythingButTheirSetAreRefusedAndLeftAlone)
{
    // The run folder lies inside another; a plan is a file anyone may put
    // there.  Each is refused before the next write: the box names it, and
    // not a file of either folder changes.
    QTemporaryDir dir;
    const QString parent = dir.path() + QLatin1Char('/');
    const QString folder = parent + QStringLiteral("run/");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString plan = folder + packageSetPlanName();
    struct Case
    {
        const char *name;
        QByteArray text;
        QString entry;
        bool unknownState = false;
        bool linkedStage = false; // model.bas.new a link to the parent's file
    };
    const Case cases[] = {
        { "a parent's file removed", "commit\n/../victim.txt\n", QStringLiteral("/../victim.txt") },
        { "a parent's file replaced", "commit\n../victim.txt\n", QStringLiteral("../victim.txt") },
        { "a parent's package file", "commit\n/../model.bas\n", QStringLiteral("/../model.bas") },
        { "an absolute name", "commit\n/" + QFile::encodeName(parent) + "victim.txt\n",
            QLatin1Char('/') + parent + QStringLiteral("victim.txt") },
        { "a folder in the name", "commit\nsub/model.bas\n", QStringLiteral("sub/model.bas") },
        { "the folder's parent", "commit\n/..\n", QStringLiteral("/..") },
        { "another stem", "commit\nmodel.bas\nproject.bcf\n", QStringLiteral("project.bcf") },
        { "another extension", "commit\n/project.qrn\n", QStringLiteral("/project.qrn") },
        { "an extension in other letters", "commit\nmodel.BAS\n", QStringLiteral("model.BAS") },
        { "an empty name", "commit\nmodel.bas\n\n", QString() },
        { "a name alone", "commit\n/\n", QStringLiteral("/") },
        { "a name twice", "commit\nmodel.bas\n/model.bas\n", QStringLiteral("/model.bas") },
        { "bytes of no name", "commit\nmodel\xff.bas\n", QString::fromUtf8("model\xff.bas") },
        { "another state", "remove\nmodel.bas\n", QStringLiteral("remove"), true },
        { "no state", "", QString(), true },
        { "a staged file that is a link", "commit\nmodel.bas\n", QStringLiteral("model.bas.new"), false, true },
        { "undone, yet naming a parent's file", "staging\n../victim.txt\n", QStringLiteral("../victim.txt") },
    };
    const ExtractGrid g = sampleGrid(2, 2, 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        putFiles(folder, {});
        putFiles(parent, { { QStringLiteral("victim.txt"), "a file of the parent" },
                             { QStringLiteral("model.bas"), "the parent's own set" },
                             { QStringLiteral("project.qrn"), "a project" } });
        putFiles(folder, { { QStringLiteral("model.bas"), "old bas" }, { QStringLiteral("project.bcf"), "a file" },
                             { QStringLiteral("project.qrn"), "a project" }, { packageSetPlanName(), c.text } });
        if (c.linkedStage)
            ASSERT_TRUE(QFile::link(parent + QStringLiteral("victim.txt"), folder + QStringLiteral("model.bas.new")));
        else
            putFiles(folder, { { QStringLiteral("model.bas"), "old bas" }, { QStringLiteral("model.bas.new"), "new bas" },
                                 { QStringLiteral("project.bcf"), "a file" }, { QStringLiteral("project.qrn"), "a project" },
                                 { packageSetPlanName(), c.text } });
        const QMap<QString, QByteArray> parentBefore = folderFiles(parent);
        const QMap<QString, QByteArray> before = folderFiles(folder);

        // The next write into the folder: its box, and nothing written.
        ScriptedPrompter prompter;
        prompter.expectMessage(QStringLiteral("Error"),
            planRefusal(plan, c.entry, c.unknownState) + QStringLiteral("\rNo MODFLOW files were written."),
            MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        MakeModflowFiles(g, optionsIn(folder), PackageContext { QStringLiteral("v"), 20 }, prompter);
        EXPECT_TRUE(prompter.allPlayed());
        EXPECT_EQ(folderFiles(folder), before);
        EXPECT_EQ(folderFiles(parent), parentBefore);

        // The recovery itself, as the open and the start call it.
        try {
            recoverPackageSet(folder);
            ADD_FAILURE() << "carried out";
        } catch (const PackageSetRefusal &refusal) {
            EXPECT_EQ(refusal.description().toStdString(), planRefusal(plan, c.entry, c.unknownState).toStdString());
        }
        EXPECT_EQ(folderFiles(folder), before);
        EXPECT_EQ(folderFiles(parent), parentBefore);
        EXPECT_EQ(QFileInfo(folder + QStringLiteral("model.bas.new")).isSymLink(), c.linkedStage);
    }
}

TEST(PackageSet, PlansOfTheirOwnSetAreStillCarriedOut)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    struct Case
    {
        const char *name;
        QByteArray plan;
        QMap<QString, QByteArray> after;
    };
    const QMap<QString, QByteArray> start { { QStringLiteral("run.bas"), "old bas" }, { QStringLiteral("run.bas.new"), "new bas" },
        { QStringLiteral("run.wel"), "old wel" }, { QStringLiteral("run.oc"), "old oc" } };
    const Case cases[] = {
        { "finished", "commit\nrun.bas\n/run.wel\n", { { QStringLiteral("run.bas"), "new bas" }, { QStringLiteral("run.oc"), "old oc" } } },
        { "undone", "staging\nrun.bas\nrun.wel\n",
            { { QStringLiteral("run.bas"), "old bas" }, { QStringLiteral("run.wel"), "old wel" }, { QStringLiteral("run.oc"), "old oc" } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QMap<QString, QByteArray> files = start;
        files.insert(packageSetPlanName(), c.plan);
        putFiles(folder, files);
        recoverPackageSet(folder);
        EXPECT_EQ(folderFiles(folder), c.after);
    }
    // The names a set may hold: its stem and the extract's extensions.
    EXPECT_TRUE(isPackageSetName(QStringLiteral("run1.bas.bcf"), QStringLiteral("run1.bas")));
    EXPECT_TRUE(isPackageSetName(QStringLiteral("model.ckr"), QStringLiteral("model")));
    EXPECT_FALSE(isPackageSetName(QStringLiteral("model.qrn"), QStringLiteral("model")));
    EXPECT_FALSE(isPackageSetName(QStringLiteral("other.bas"), QStringLiteral("model")));
    EXPECT_FALSE(isPackageSetName(QStringLiteral("sub/model.bas"), QStringLiteral("sub/model")));
    EXPECT_FALSE(isPackageSetName(QStringLiteral("two\nlines.bas"), QStringLiteral("two\nlines")));
}

TEST(MakeModflowFiles, AFileNamedOutsideTheSetIsWrittenOnItsOwnAndThePlanNeverNamesIt)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    ModflowOptions o = optionsIn(folder);
    o.fileNames[PkgWel] = QStringLiteral("wells.dat"); // typed in its box
    ScriptedPrompter prompter;
    MakeModflowFiles(sampleGrid(2, 2, 1), o, PackageContext { QStringLiteral("v"), 20 }, prompter);
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_FALSE(readAll(folder + QStringLiteral("wells.dat")).isEmpty());
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("model.wel")));
    EXPECT_FALSE(QFile::exists(folder + packageSetPlanName()));
}

TEST(MakeModflowFiles, ASetReplacedKeepsItsPermissionsAndANewOneFollowsTheUmask)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const ModflowOptions o = optionsIn(folder);
    const ExtractGrid g = sampleGrid(2, 2, 1);
    ScriptedPrompter prompter;
    const auto modes = [&] {
        QMap<QString, int> all;
        for (const QString &name : QDir(folder).entryList(QDir::Files)) {
            struct stat st;
            all.insert(name, ::stat(QFile::encodeName(folder + name).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1);
        }
        return all;
    };
    for (const mode_t mask : { mode_t(022), mode_t(077) }) {
        putFiles(folder, {});
        const mode_t old = ::umask(mask);
        MakeModflowFiles(g, o, PackageContext { QStringLiteral("v"), 20 }, prompter);
        ::umask(old);
        const QMap<QString, int> now = modes();
        ASSERT_EQ(now.size(), 9);
        for (auto it = now.begin(); it != now.end(); ++it)
            EXPECT_EQ(it.value(), int(0666 & ~mask)) << it.key().toStdString() << " under umask " << mask;
    }
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        ASSERT_EQ(::chmod(QFile::encodeName(folder + name).constData(), 0640), 0);
    MakeModflowFiles(g, o, PackageContext { QStringLiteral("v"), 20 }, prompter);
    const QMap<QString, int> replaced = modes();
    EXPECT_EQ(replaced.size(), 9);
    for (auto it = replaced.begin(); it != replaced.end(); ++it)
        EXPECT_EQ(it.value(), 0640) << it.key().toStdString();
}

// --- the gfortran read-back ------------------------------------------------------

class FortranReadBack : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString gfortran = QStandardPaths::findExecutable(QStringLiteral("gfortran"));
        ASSERT_FALSE(gfortran.isEmpty()) << "gfortran is needed (tools/packages.txt)";
        ASSERT_TRUE(dir.isValid());
        QProcess build;
        build.setWorkingDirectory(dir.path());
        build.start(gfortran,
            { QStringLiteral(QUARN_READBACK_SOURCE), QStringLiteral("-o"), QStringLiteral("readback") });
        ASSERT_TRUE(build.waitForFinished(120000));
        ASSERT_EQ(build.exitCode(), 0) << build.readAllStandardError().toStdString();
    }

    // The tags the program printed, each with its values.
    QHash<QString, QList<QStringList>> readBack(const QString &base)
    {
        QProcess run;
        run.start(dir.filePath(QStringLiteral("readback")), { base });
        EXPECT_TRUE(run.waitForFinished(60000));
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        QHash<QString, QList<QStringList>> out;
        for (const QByteArray &line : run.readAllStandardOutput().split('\n')) {
            if (line.trimmed().isEmpty())
                continue;
            QStringList fields = QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const QString tag = fields.takeFirst();
            out[tag].append(fields);
        }
        return out;
    }

    QTemporaryDir dir;
};

void expectValues(
    const QStringList &read, const std::vector<double> &expected, double relative, const char *what)
{
    ASSERT_EQ(read.size(), qsizetype(expected.size())) << what;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(
            read[qsizetype(i)].toDouble(), expected[i], relative * std::max(1.0, std::fabs(expected[i])))
            << what << " value " << i;
}

TEST_F(FortranReadBack, EveryPackageReadsBackTheGridAndItsCells)
{
    // 3 rows and 41 columns (rows wrap after 40 codes and 6 values), 2 layers.
    ExtractGrid g = sampleGrid(3, 41, 2);
    g.cell(2, 7).NoFlow = true;
    g.cell(3, 41).Bottom = 25; // above layer 2's top: inactive there
    g.HeadCells.push_back(CellValue { 1, 1, 1, g.cell(1, 1).Head, QStringLiteral("PERIMETER") });
    g.HeadCells.push_back(CellValue { 3, 41, 2, g.cell(3, 41).Head, QStringLiteral("PERIMETER") });
    g.WellCells.push_back(CellValue { 2, 3, 1, -125.5, QStringLiteral("WL_000001") });
    g.WellCells.push_back(CellValue { 1, 41, 2, 0.0375, QStringLiteral("PERIMETER") });
    g.RiverCells.push_back(
        CellReach { 1, 5, 1, 17.25, 33.5, 16.25, QStringLiteral("LS_000002_0100"), false });
    g.RiverCells.push_back(CellReach { 1, 6, 1, 17.5, 12, 16.5, QStringLiteral("LS_000002_0200"), true });
    g.DrainCells.push_back(CellReach { 3, 9, 2, 12.75, 4.5, 0, QStringLiteral("LS_000003_0100"), false });
    const ModflowOptions o = optionsIn(dir.path());
    ScriptedPrompter prompter;
    MakeModflowFiles(g, o, PackageContext { QStringLiteral("Version 2.2.4"), 20 }, prompter);
    const auto values = readBack(dir.filePath(QStringLiteral("model")));

    EXPECT_EQ(values[QStringLiteral("HEADING1")],
        (QList<QStringList> {
            { QStringLiteral("Generated"), QStringLiteral("by"), QStringLiteral("QUARN") } }));
    EXPECT_EQ(values[QStringLiteral("DIMS")].value(0), QStringList({ "2", "3", "41", "1", "0" }));
    EXPECT_EQ(values[QStringLiteral("IUNIT")].value(0),
        QStringList({ "7", "21", "13", "14", "0", "0", "0", "18", "0", "0", "0", "22", "15", "0", "0", "0",
            "0", "0", "0", "0", "0", "0", "0", "0" }));
    EXPECT_EQ(values[QStringLiteral("IAPART")].value(0), QStringList({ "0", "1" }));
    // IBOUND: -1 for the constant heads, 0 for the no-flow cell and where a
    // layer lies below the aquifer bottom, else 1.
    const QList<QStringList> ibound = values[QStringLiteral("IBOUND")];
    ASSERT_EQ(ibound.size(), 2);
    for (qint32 k = 1; k <= 2; ++k) {
        QStringList expected { QString::number(k) };
        for (qint32 r = 1; r <= 3; ++r)
            for (qint32 c = 1; c <= 41; ++c) {
                int code = 1;
                if ((r == 1 && c == 1 && k == 1) || (r == 3 && c == 41 && k == 2))
                    code = -1;
                else if ((r == 2 && c == 7) || g.cell(r, c).Bottom >= g.Layers[k].Top)
                    code = 0;
                expected << QString::number(code);
            }
        EXPECT_EQ(ibound[k - 1], expected) << "layer " << k;
    }
    expectValues(values[QStringLiteral("HNOFLO")].value(0), { 99999 }, 0, "HNOFLO");
    for (const QStringList &shead : values[QStringLiteral("SHEAD")]) {
        std::vector<double> heads;
        for (qint32 r = 1; r <= 3; ++r)
            for (qint32 c = 1; c <= 41; ++c)
                heads.push_back(g.cell(r, c).Head);
        expectValues(shead.mid(1), heads, 1e-5, "SHEAD"); // six significant digits
    }
    EXPECT_EQ(values[QStringLiteral("PERIOD")].value(0).value(1), QStringLiteral("1"));
    expectValues(QStringList { values[QStringLiteral("PERIOD")].value(0).value(0),
                     values[QStringLiteral("PERIOD")].value(0).value(2) },
        { 1, 1 }, 0, "PERIOD");

    // BCF.
    const QStringList bcf1 = values[QStringLiteral("BCF1")].value(0);
    EXPECT_EQ(bcf1.value(0), QStringLiteral("1"));
    EXPECT_EQ(bcf1.value(1), QStringLiteral("0"));
    EXPECT_EQ(bcf1.value(2).toDouble(), -998);
    EXPECT_EQ(values[QStringLiteral("LAYCON")].value(0), QStringList({ "3", "3" }));
    expectValues(values[QStringLiteral("TRPY")].value(0), { 1, 1 }, 0, "TRPY");
    std::vector<double> delr, delc;
    for (qint32 j = 1; j <= 41; ++j)
        delr.push_back(g.Columns[j].Size);
    for (qint32 i = 1; i <= 3; ++i)
        delc.push_back(g.Rows[i].Size);
    expectValues(values[QStringLiteral("DELR")].value(0), delr, 1e-5, "DELR");
    expectValues(values[QStringLiteral("DELC")].value(0), delc, 1e-5, "DELC");
    for (qint32 k = 1; k <= 2; ++k) {
        std::vector<double> hy, bot, vcont, top;
        for (qint32 r = 1; r <= 3; ++r)
            for (qint32 c = 1; c <= 41; ++c) {
                const GridCell &cell = g.cell(r, c);
                hy.push_back(cell.Conductivity);
                const double b = std::max(g.Layers[k].Bottom, cell.Bottom);
                bot.push_back(b);
                top.push_back(k == 1 ? 20.0 : g.Layers[k].Top);
                if (k == 1) {
                    double v = 0;
                    if (!cell.NoFlow && cell.Head >= b && cell.Bottom < g.Layers[2].Top) {
                        const double t1 = std::min(cell.Head, g.Layers[1].Top) - b;
                        const double t2 = g.Layers[2].Top - std::max(g.Layers[2].Bottom, cell.Bottom);
                        v = 2 * cell.Conductivity / (g.Anisotropy * (t1 + t2));
                    }
                    vcont.push_back(v);
                }
            }
        expectValues(values[QStringLiteral("HY")].value(k - 1).mid(1), hy, 1e-5, "HY");
        expectValues(values[QStringLiteral("BOT")].value(k - 1).mid(1), bot, 1e-5, "BOT");
        expectValues(values[QStringLiteral("TOP")].value(k - 1).mid(1), top, 1e-4, "TOP");
        if (k == 1)
            expectValues(values[QStringLiteral("VCONT")].value(0).mid(1), vcont, 1e-5, "VCONT");
    }
    EXPECT_EQ(values[QStringLiteral("VCONT")].size(), 1);

    // WEL, RIV (the dry cell left out), DRN.
    EXPECT_EQ(values[QStringLiteral("WEL")].value(0), QStringList({ "2", "-1", "2" }));
    ASSERT_EQ(values[QStringLiteral("WELL")].size(), 2);
    EXPECT_EQ(values[QStringLiteral("WELL")][0].mid(0, 3), QStringList({ "1", "2", "3" }));
    expectValues(values[QStringLiteral("WELL")][0].mid(3), { -125.5 }, 1e-3, "Q");
    expectValues(values[QStringLiteral("WELL")][1].mid(3), { 0.0375 }, 1e-3, "Q");
    EXPECT_EQ(values[QStringLiteral("RIV")].value(0), QStringList({ "2", "-1", "1" }));
    ASSERT_EQ(values[QStringLiteral("RIVER")].size(), 1);
    EXPECT_EQ(values[QStringLiteral("RIVER")][0].mid(0, 3), QStringList({ "1", "1", "5" }));
    expectValues(values[QStringLiteral("RIVER")][0].mid(3), { 17.25, 33.5, 16.25 }, 1e-4, "river");
    EXPECT_EQ(values[QStringLiteral("DRN")].value(0), QStringList({ "1", "-1", "1" }));
    EXPECT_EQ(values[QStringLiteral("DRAIN")].value(0).mid(0, 3), QStringList({ "2", "3", "9" }));
    expectValues(values[QStringLiteral("DRAIN")].value(0).mid(3), { 12.75, 4.5 }, 1e-4, "drain");

    // RCH: the recharge with its sign turned.
    EXPECT_EQ(values[QStringLiteral("RCH")].value(0), QStringList({ "3", "0", "1", "0" }));
    std::vector<double> rech;
    for (qint32 r = 1; r <= 3; ++r)
        for (qint32 c = 1; c <= 41; ++c)
            rech.push_back(-g.cell(r, c).Recharge);
    expectValues(values[QStringLiteral("RECH")].value(0), rech, 1e-5, "RECH");

    // PCG and OC.
    const QStringList pcg = values[QStringLiteral("PCG")].value(0);
    EXPECT_EQ(pcg.mid(0, 3), QStringList({ "100", "20", "1" }));
    expectValues(pcg.mid(3, 3), { 0.001, 0.001, 1 }, 1e-9, "PCG reals");
    EXPECT_EQ(pcg.mid(6, 3), QStringList({ "2", "5", "0" }));
    expectValues(pcg.mid(9), { 1 }, 0, "DAMP");
    EXPECT_EQ(values[QStringLiteral("OC1")].value(0), QStringList({ "0", "0", "0", "0" }));
    EXPECT_EQ(values[QStringLiteral("OC2")].value(0), QStringList({ "0", "1", "0", "1" }));
    EXPECT_EQ(values[QStringLiteral("OC3")].value(0), QStringList({ "1", "1", "1", "1" }));

    // Each file ends with its last record.
    for (const char *package : { "BCF", "WEL", "RIV", "DRN", "RCH", "PCG", "OC" })
        EXPECT_TRUE(values[QStringLiteral("END")].contains(QStringList { QString::fromLatin1(package) }))
            << package;
    EXPECT_TRUE(values[QStringLiteral("EXTRA")].isEmpty());
}

TEST_F(FortranReadBack, ConstantArraysAndTheUnitsTheOptionsGive)
{
    // Equal values everywhere: the constant forms; other unit numbers.
    ExtractGrid g = sampleGrid(2, 3, 2);
    for (qint32 r = 1; r <= 2; ++r)
        for (qint32 c = 1; c <= 3; ++c) {
            g.cell(r, c).Conductivity = 4;
            g.cell(r, c).Bottom = 0;
            g.cell(r, c).Recharge = -0.0005;
            g.cell(r, c).Head = 15;
        }
    ModflowOptions o = optionsIn(dir.path());
    o.units = { QStringLiteral("1"), QStringLiteral("31"), QStringLiteral("32"), QStringLiteral("33"),
        QStringLiteral("34"), QStringLiteral("35"), QStringLiteral("36"), QStringLiteral("37") };
    ScriptedPrompter prompter;
    MakeModflowFiles(g, o, PackageContext { QStringLiteral("v"), 20 }, prompter);
    const auto values = readBack(dir.filePath(QStringLiteral("model")));
    EXPECT_EQ(values[QStringLiteral("IUNIT")].value(0).mid(0, 13),
        QStringList({ "31", "32", "34", "33", "0", "0", "0", "35", "0", "0", "0", "37", "36" }));
    expectValues(values[QStringLiteral("HY")].value(1).mid(1), std::vector<double>(6, 4), 1e-6, "HY");
    // Vcont: t1 = 15 - 10 = 5, t2 = 10: 2 x 4 / (10 x 15).
    expectValues(
        values[QStringLiteral("VCONT")].value(0).mid(1), std::vector<double>(6, 8.0 / 150), 1e-3, "VCONT");
    expectValues(values[QStringLiteral("RECH")].value(0), std::vector<double>(6, 0.0005), 1e-6, "RECH");
    EXPECT_TRUE(values[QStringLiteral("EXTRA")].isEmpty());
}

TEST_F(FortranReadBack, ValuesNearAThousandKeepEveryDigitTheirFieldsHold)
{
    // Heads near 1020 m: four significant digits would put river stages off
    // by up to half a metre.
    ExtractGrid g = sampleGrid(2, 7, 1);
    g.Layers[1] = GridLayer { 1030, 1000 };
    for (qint32 r = 1; r <= 2; ++r)
        for (qint32 c = 1; c <= 7; ++c) {
            g.cell(r, c).Head = 1020.743254321 + 0.0123456789 * (r * 7 + c);
            g.cell(r, c).Bottom = 1000;
            g.cell(r, c).Recharge = -0.000123456789; // constant: CNSTNT
        }
    g.WellCells.push_back(CellValue { 1, 2, 1, -1234.5678, QStringLiteral("WL_000001") });
    g.RiverCells.push_back(
        CellReach { 1, 5, 1, 1020.74325, 1234.56789, 1019.12345, QStringLiteral("LS_000002_0100"), false });
    g.DrainCells.push_back(CellReach { 2, 6, 1, 1018.98765, 0.000987654321, 0, QStringLiteral("LS_3"), false });
    const ModflowOptions o = optionsIn(dir.path());
    ScriptedPrompter prompter;
    MakeModflowFiles(g, o, PackageContext { QStringLiteral("v"), 1030.123456789 }, prompter);
    const auto values = readBack(dir.filePath(QStringLiteral("model")));

    std::vector<double> heads;
    for (qint32 r = 1; r <= 2; ++r)
        for (qint32 c = 1; c <= 7; ++c)
            heads.push_back(g.cell(r, c).Head);
    expectValues(values[QStringLiteral("SHEAD")].value(0).mid(1), heads, 1e-10, "SHEAD"); // 11 digits
    expectValues(values[QStringLiteral("TOP")].value(0).mid(1), std::vector<double>(14, 1030.123456789), 1e-8,
        "TOP"); // 1030.12346
    expectValues(values[QStringLiteral("WELL")].value(0).mid(3), { -1234.5678 }, 1e-15, "Q"); // ten columns, ten characters
    expectValues(
        values[QStringLiteral("RIVER")].value(0).mid(3), { 1020.74325, 1234.56789, 1019.12345 }, 1e-15, "river");
    expectValues(values[QStringLiteral("DRAIN")].value(0).mid(3), { 1018.98765, 0.000987654321 }, 1e-8, "drain");
    expectValues(
        values[QStringLiteral("RECH")].value(0), std::vector<double>(14, 0.000123456789), 1e-8, "RECH");
    EXPECT_TRUE(values[QStringLiteral("EXTRA")].isEmpty());
}

} // namespace
} // namespace quarn
