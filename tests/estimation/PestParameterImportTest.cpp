// Reading PEST's parameter-value file and writing its values back into the
// tagged rows: whole files only, one transaction, the log of what was taken.

#include "estimation/PestParameterFile.h"
#include "estimation/PestParameterImport.h"

#include "base/QuarnError.h"

#include "EstimationProject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace quarn;
using quarn::test::EstimationProject;

namespace {

// Follows optimized values from the bytes of a .par file to the tagged rows of the project. The
// reader tests check parsing alone: names, values and line numbers, or a single problem with its
// line. The import tests write a basefile.par into the project folder, run the import and compare
// three things: the outcome, the columns an import may change, and the log. Expected messages must
// be queued before the import that shows them. Throughout, a file is taken whole or not at all.
TEST(PestParameterFileReader, ReadsNamesAndValues)
{
    const PestParameterFile file = readPestParameterFile(
        "single point\r\nkaq_________   1.2500000E+01   1.000000E+00   0.000000E+00\r\n  base________ -20 1 0\r\n\r\n");
    ASSERT_TRUE(file.ok());
    ASSERT_EQ(file.values.size(), 2);
    EXPECT_EQ(file.values[0].name, "kaq_________");
    // The text of the value is kept beside the number, because the log repeats it as the file
    // wrote it.
    EXPECT_EQ(file.values[0].valueText, "1.2500000E+01");
    EXPECT_EQ(file.values[0].value, 12.5);
    EXPECT_EQ(file.values[1].value, -20);
    EXPECT_EQ(file.values[1].lineNumber, 3);
    // Lines ended by a carriage return alone read the same.
    const PestParameterFile crOnly = readPestParameterFile("single point\rkaq_________ 12.5 1 0\rbase________ -20 1 0\r");
    ASSERT_TRUE(crOnly.ok());
    ASSERT_EQ(crOnly.values.size(), 2);
    EXPECT_EQ(crOnly.values[1].name, "base________");
    // A reader that knew only line feeds would see this input as one long line; the count of 3
    // shows that each carriage return ended one.
    EXPECT_EQ(crOnly.values[1].lineNumber, 3);
}

TEST(PestParameterFileReader, RefusesWhatIsNotWhole)
{
    struct Case
    {
        QByteArray bytes;
        int line;
        const char *problem;
    };
    // The third line of the first case has three items and no line end, as in a file cut short. A
    // bad scale is reported with the same words as a bad value, and 1e999 is refused because it
    // overflows a double. Names are compared without regard to case, so K repeats k, and the line
    // named is that of the second entry.
    const Case cases[] = {
        {"single point\nk 1 1 0\nr 2 1", 3, "a parameter line must hold a name, a value, a scale and an offset"},
        {"single point\nk 1 1 0 extra\n", 2, "a parameter line must hold a name, a value, a scale and an offset"},
        {"single point\nk abc 1 0\n", 2, "the value of k is not a number"},
        {"single point\nk 12abc 1 0\n", 2, "the value of k is not a number"},
        {"single point\nk 1 x 0\n", 2, "the value of k is not a number"},
        {"single point\nk 1e999 1 0\n", 2, "the value of k is not a number"},
        {"single point\nk 1 1 0\nK 2 1 0\n", 3, "the parameter K is listed twice"},
    };
    for (const Case &c : cases) {
        const PestParameterFile file = readPestParameterFile(c.bytes);
        EXPECT_FALSE(file.ok()) << c.bytes.constData();
        EXPECT_EQ(file.problemLine, c.line) << c.bytes.constData();
        EXPECT_EQ(file.problem, QLatin1String(c.problem)) << c.bytes.constData();
        EXPECT_TRUE(file.values.isEmpty());
    }
    // An empty file and a missing one have flags of their own, which lets the import show a
    // different message for each.
    EXPECT_TRUE(readPestParameterFile(QByteArray()).empty);
    EXPECT_FALSE(readPestParameterFileAt(QStringLiteral("/nonexistent/x.par")).found);
}

TEST(PestParameterFileReader, NumbersAsPestWritesThem)
{
    struct Case
    {
        const char *text;
        bool ok;
        double value;
    };
    // Both E and D can start the exponent. Without a letter, a sign followed by three digits does
    // so: -2.5+101 is -2.5e101, while 1.5-10 has only two digits and is refused. A decimal comma,
    // an empty text and nan are no numbers either.
    const Case cases[] = {
        {"12.5", true, 12.5},       {"-1.25E-03", true, -1.25e-3}, {"1.5D+02", true, 150},
        // Fortran leaves out the letter of a three-digit exponent.
        {"1.234567-100", true, 1.234567e-100}, {"-2.5+101", true, -2.5e101}, {".5-100", true, 0.5e-100},
        {"1.5-10", false, 0}, {"", false, 0},   {"1,5", false, 0},          {"nan", false, 0},
    };
    for (const Case &c : cases) {
        double value = 0;
        EXPECT_EQ(readPestNumber(QLatin1String(c.text), value), c.ok) << c.text;
        // The value is compared only after a success; what the variable holds after a refusal is
        // left open.
        if (c.ok)
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
}

// Adds the parameter file and a view of the changeable columns to the project fixture. An import
// reads and writes in the same folder, so the tests find its log there.
class PestImport : public EstimationProject
{
protected:
    // The file object closes at the end of this method, so the text is complete on disk before an
    // import reads it.
    void writePar(const QByteArray &text)
    {
        QFile f(folder + "basefile.par");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    PestImportResult import() { return ImportPestParameters(db, folder, "basefile", "basefile", prompter); }

    // The columns an import may change, row by row.
    QStringList values()
    {
        QStringList out;
        // Joined in SQL, the real numbers arrive as text with their decimal point, such as
        // "-20.0". The resistance below is converted by Qt instead and arrives as "3".
        out << scalar("SELECT AQHydCond || ' ' || AQBase FROM Model").toString();
        Recordset inho = db.openRecordset(QStringLiteral("SELECT HydCond || ' ' || Recharge FROM Inhomogeneities ORDER BY PID"));
        for (; !inho.isEof(); inho.moveNext())
            out << inho.value(0).toString();
        Recordset ls = db.openRecordset(QStringLiteral("SELECT Resistance FROM LinesinkStrings ORDER BY PID"));
        for (; !ls.isEof(); ls.moveNext())
            out << ls.value(0).toString();
        return out;
    }

    const QByteArray wholeSet = "single point\n"
                                "kaq_________   1.2500000E+01   1.000000E+00   0.000000E+00\n"
                                "base________  -2.0000000E+01   1.000000E+00   0.000000E+00\n"
                                "k2__________   6.0000000E+00   1.000000E+00   0.000000E+00\n"
                                "rch_________   2.0000000E-03  -1.000000E+00   0.000000E+00\n"
                                "kaq_______rc   1.0000000E-04  -1.000000E+00   0.000000E+00\n"
                                "res_________   3.0000000E+00   1.000000E+00   0.000000E+00\n";
};

TEST_F(PestImport, WholeSetWritesEveryTaggedRowAndTheLog)
{
    fillTaggedModel();
    // A string that carries the tag with its flag cleared is not touched.
    sql({"UPDATE LinesinkStrings SET chkScenario = 0 WHERE PID = 6"});
    writePar(wholeSet);
    const PestImportResult result = import();
    ASSERT_EQ(result.outcome, PestImportOutcome::Imported);
    EXPECT_TRUE(prompter.records().isEmpty());
    // One parameter can reach several rows: k2 sets the conductivity of both inhomogeneities to
    // 6.0. The recharge values are stored as they stand, 0.002 and 0.0001, without the scale of -1
    // from their lines. The string with PID 6 keeps its 2.
    EXPECT_EQ(values(), QStringList({"12.5 -20.0", "6.0 0.002", "6.0 0.0001", "3", "2"}));
    EXPECT_EQ(result.aquiferHydCond, 12.5);
    EXPECT_EQ(result.aquiferBase, -20);
    // The log names each parameter by its kind and tag, so kaq appears twice, once as conductivity
    // and once as recharge. The numbers are the texts of the file, not newly formatted values.
    const QStringList log{
        "The following are the optimized parameters read in from the PEST run:",
        "",
        "Model Aquifer Hydraulic Conductivity:             kaq = 1.2500000E+01",
        "Model Aquifer Base Elevation:                     base = -2.0000000E+01",
        "Inhomogeneity Hydraulic Conductivity:             k2 = 6.0000000E+00",
        "Inhomogeneity Recharge:                           rch = 2.0000000E-03",
        "Inhomogeneity Recharge:                           kaq = 1.0000000E-04",
        "Linesink Resistance:                              res = 3.0000000E+00",
        "",
    };
    EXPECT_EQ(lines(QStringLiteral("PEST2QUARN.log")), log);
    // The caller gets the same lines that went to disk and need not read the log again.
    EXPECT_EQ(result.logLines, log);
}

TEST_F(PestImport, MissingEmptyAndHeaderOnlyFiles)
{
    fillTaggedModel();
    prompter.expectMessage("File Not Found",
                           "Parameter File: basefile.par does not exist.\rCannot import PEST optimized parameter values.",
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    EXPECT_EQ(import().outcome, PestImportOutcome::FileMissing);
    // A file of no bytes counts as empty, whereas one with just its header, tried next, is a valid
    // file without parameters.
    writePar("");
    prompter.expectMessage("File Is Empty",
                           "Parameter File: basefile.par is empty.\rCannot import PEST optimized parameter values.",
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    EXPECT_EQ(import().outcome, PestImportOutcome::FileEmpty);
    writePar("single point\n");
    const QString noParameters = "Error Importing Pest Parameters.\rThe Scenarios were not found or \rthere were no "
                                 "Parameters in the basefile.par file.\rNo Parameters were imported.";
    prompter.expectMessage("No Parameters", noParameters, MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    EXPECT_EQ(import().outcome, PestImportOutcome::NoParameters);
    // Names of which the project knows none.
    writePar("single point\nzz__________ 1 1 0\n");
    prompter.expectMessage("No Parameters", noParameters, MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    // When the project knows none of the names, the outcome is NoParameters. One unknown name
    // among known ones is a refusal with its line, as the next test shows.
    EXPECT_EQ(import().outcome, PestImportOutcome::NoParameters);
    EXPECT_TRUE(prompter.allPlayed());
    // None of the four attempts may leave a log, since nothing was imported.
    EXPECT_FALSE(exists(QStringLiteral("PEST2QUARN.log")));
}

// A file that is cut short, names a parameter the project lacks or holds a
// non-number is refused as a whole: not one row changes.
TEST_F(PestImport, FaultyFilesChangeNothing)
{
    fillTaggedModel();
    const QStringList before = values();
    struct Case
    {
        QByteArray par;
        const char *line;
    };
    const Case cases[] = {
        {wholeSet.left(wholeSet.size() - 20), "Line 7 of basefile.par: a parameter line must hold a name, a value, a "
                                              "scale and an offset."},
        {wholeSet + "zz__________ 1 1 0\n", "Line 8 of basefile.par: the project has no parameter zz__________."},
        {QByteArray(wholeSet).replace("3.0000000E+00", "three"), "Line 7 of basefile.par: the value of res_________ is "
                                                                  "not a number."},
        {QByteArray(wholeSet).replace("res_________   3.0000000E+00   1.000000E+00   0.000000E+00\n", ""),
         "Line 7 of basefile.par: the parameter res_________ is missing."},
    };
    for (const Case &c : cases) {
        writePar(c.par);
        prompter.expectMessage("Bad Parameter File",
                               QStringLiteral("Error Importing Pest Parameters.\r") + QLatin1String(c.line)
                                   + QStringLiteral("\rNo Parameters were imported."),
                               MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        EXPECT_EQ(import().outcome, PestImportOutcome::Refused) << c.line;
        // The values before the fault are good ones, so a row changed here would mean that writing
        // began before the whole file was checked.
        EXPECT_EQ(values(), before) << c.line;
    }
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_FALSE(exists(QStringLiteral("PEST2QUARN.log")));
}

// The log is written after the values are committed, and an earlier log
// goes first: a failed commit leaves no log claiming values the project
// does not hold.
TEST_F(PestImport, FailedCommitLeavesNoLog)
{
    fillTaggedModel();
    const QStringList before = values();
    writePar(wholeSet);
    // An earlier log lies in the folder, so the test can tell a log that was removed from one that
    // was never written.
    QFile old(folder + "PEST2QUARN.log");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("The following are the optimized parameters read in from the PEST run:\r\n\r\nan earlier import\r\n");
    old.close();
    // Another connection reading the project holds off the commit.
    db.scalar(QStringLiteral("PRAGMA busy_timeout = 100"));
    Database reader = Database::open(dbPath);
    reader.beginTransaction();
    // The read inside the open transaction gives this connection its lock on the database file,
    // and the lock lasts until the rollback below.
    reader.scalar(QStringLiteral("SELECT count(*) FROM Model"));
    // The failure comes as an exception and not as an outcome, after the short waiting time set
    // above has passed.
    EXPECT_THROW(import(), QuarnError);
    reader.rollback();
    EXPECT_EQ(values(), before);
    // Even the earlier log is gone: it was removed before the commit was tried, and no new one
    // followed.
    EXPECT_FALSE(exists(QStringLiteral("PEST2QUARN.log")));

    // The same import once the project is free: the values and then their log.
    const PestImportResult result = import();
    ASSERT_EQ(result.outcome, PestImportOutcome::Imported);
    EXPECT_NE(values(), before);
    EXPECT_EQ(lines(QStringLiteral("PEST2QUARN.log")), result.logLines);
}

// A log that cannot be written after the commit: the values stand, the
// caller is told, and no log claims anything.
TEST_F(PestImport, LogThatCannotBeWrittenIsReportedAfterTheValues)
{
    fillTaggedModel();
    writePar(wholeSet);
    // A folder in the log's place.
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("PEST2QUARN.log")));
    const PestImportResult result = import();
    // The outcome stays Imported because the values are already committed; the trouble with the
    // log is told separately in logFailure.
    EXPECT_EQ(result.outcome, PestImportOutcome::Imported);
    // Here both linesink strings still have their flag set, so both receive the 3.
    EXPECT_EQ(values(), QStringList({"12.5 -20.0", "6.0 0.002", "6.0 0.0001", "3", "3"}));
    EXPECT_FALSE(result.logFailure.isEmpty());
    // Clearing away an earlier log must not remove a folder of the same name.
    EXPECT_TRUE(QFileInfo(folder + "PEST2QUARN.log").isDir());
}

} // namespace
