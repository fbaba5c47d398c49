// The PEST dialog's logic over the tagged model: the set written, checked
// and run by a PEST-format stand-in on this platform as PEST runs it (the
// model command by its path, without a shell), the viewer, the import of
// the estimated values, Delete All.

#include "estimation/PestWorkbench.h"

#include "estimation/PestFiles.h"
#include "estimation/PestParameterImport.h"
#include "solver/run/RunFiles.h"

#include "RecordingPrompter.h"
#include "WorkbenchFixture.h"

#include <QFileInfo>
#include <QProcess>
#include <QThread>

using namespace quarn;
using quarn::test::WorkbenchFixture;
using quarn::test::estimableRechargeStatement;

namespace {

const QString kFailureTitle = QStringLiteral("Unhandled Error -- Contact the Authors");

class PestBench : public WorkbenchFixture
{
protected:
    void SetUp() override
    {
        WorkbenchFixture::SetUp();
        context.prompter = &prompter;
    }

    QString written() const
    {
        return "The following files were written:\r\r- " + folder + "basefile.tpl\r\r- " + folder
               + "basefile.ins\r\r- " + folder + "basefile.pst\r\r- " + folder + "q-pest.sh";
    }
    // Write PEST Input Files on the tagged model.
    void writeSet(PestWorkbench &bench)
    {
        prompter.expectMessage("Write PEST", written(), MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
        bench.writeInputFiles();
        ASSERT_TRUE(prompter.allPlayed());
    }
    // The stand-in's results: observation name to modelled value.
    QMap<QString, double> modelled()
    {
        QMap<QString, double> out;
        const QStringList res = QString::fromLatin1(bytes("basefile.res")).split('\n', Qt::SkipEmptyParts);
        for (const QString &line : res.mid(1)) {
            const QStringList f = line.split(' ');
            out.insert(f[0], f[2].toDouble());
        }
        return out;
    }
};

TEST_F(PestBench, WritesTheSetAndEnablesTheRuns)
{
    fillEstimableModel();
    PestWorkbench bench(context);
    ASSERT_TRUE(bench.load());
    EXPECT_FALSE(bench.runEnabled());
    EXPECT_FALSE(bench.importEnabled());
    EXPECT_EQ(bench.caption(), "PEST: Parameter Estimation" + QString(119, ' ') + "(F1 for Help)");
    writeSet(bench);
    EXPECT_TRUE(bench.runEnabled());
    EXPECT_EQ(host.calls, QStringList{"drop"});
    EXPECT_EQ(host.depth, 0);
    EXPECT_EQ(bench.inputList(), QStringList({"basefile.ins", "basefile.pst", "basefile.tpl", "q-pest.sh"}));
    EXPECT_TRUE(bench.outputList().isEmpty());
    EXPECT_EQ(lines("basefile.pst"), pestControlFileLines(estimationParameters(db), loadObservations(db), "basefile"));
    EXPECT_EQ(lines("basefile.ins"), pestInstructionFileLines(loadObservations(db)));

    // At the next load the four files enable the runs; without the script they do not.
    PestWorkbench again(context);
    again.load();
    EXPECT_TRUE(again.runEnabled());
    QFile::remove(folder + "q-pest.sh");
    again.load();
    EXPECT_FALSE(again.runEnabled());
}

TEST_F(PestBench, NoScenariosWritesNothing)
{
    PestWorkbench bench(context);
    bench.load();
    prompter.expectMessage("No Scenarios", "There are no Scenarios in this project!\rNo PEST Input files will be written.",
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    bench.writeInputFiles();
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_TRUE(bench.inputList().isEmpty());
    EXPECT_FALSE(bench.runEnabled());
    EXPECT_EQ(host.depth, 0);
}

// Linux point 1: the model command is the script by a path the estimator can
// execute without a shell, and the script is executable.
TEST_F(PestBench, ModelCommandIsAnExecutableScriptByItsPath)
{
    fillEstimableModel();
    PestWorkbench bench(context);
    bench.load();
    writeSet(bench);
    const QStringList pst = lines("basefile.pst");
    EXPECT_EQ(pst[pst.indexOf("* model command line") + 1], "./q-pest.sh");
    const QFileInfo script(folder + "q-pest.sh");
    EXPECT_TRUE(script.isExecutable());
    EXPECT_TRUE(bytes("q-pest.sh").startsWith("#!/bin/sh\n"));
    // The stand-in starts it as PEST does, directly by that path.
    bench.runEstimator();
    EXPECT_TRUE(prompter.records().size() == 1); // only the "Write PEST" box
    EXPECT_TRUE(exists("basefile.par"));
    EXPECT_EQ(modelled().size(), 4);
}

// Linux point 2: the script's lines end in a line feed alone; a carriage
// return would reach the solver as part of the command file's name.
TEST_F(PestBench, ScriptLinesEndInLineFeedsAlone)
{
    fillEstimableModel();
    PestWorkbench bench(context);
    bench.load();
    writeSet(bench);
    const QByteArray script = bytes("q-pest.sh");
    EXPECT_FALSE(script.contains('\r'));
    EXPECT_EQ(script, "#!/bin/sh\n'" + program.toUtf8() + "/quarn1'  " + QByteArray::number(session.EstimatedEquationCount)
                          + " basefile.dat\n");
    // The same script with CR LF does not run: the estimator stops.
    QFile f(folder + "q-pest.sh");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(script).replace("\n", "\r\n"));
    f.close();
    QProcess pest;
    pest.setWorkingDirectory(folder);
    pest.start(program + "/pest", {"basefile"});
    ASSERT_TRUE(pest.waitForFinished(60000));
    EXPECT_NE(pest.exitCode(), 0);
}

// Linux point 3: the control file names the command file and the extract
// file as the solver reads and writes them, so each trial reads the values
// just written and not a stale file of another spelling.
TEST_F(PestBench, ModelFilesNamedAsTheSolverSpellsThem)
{
    fillEstimableModel();
    PestWorkbench bench(context);
    bench.load();
    writeSet(bench);
    const QStringList pst = lines("basefile.pst");
    EXPECT_EQ(pst.mid(pst.indexOf("* model input/output") + 1),
              QStringList({"basefile.tpl basefile.dat", "basefile.ins basefile.xtr"}));
    // A stale command file of a model with quite another conductivity.
    QFile stale(folder + "basefile.dat");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("* stale\r\n stop\r\n");
    stale.close();
    bench.runEstimator();
    ASSERT_TRUE(exists("basefile.xtr"));
    // The trial's command file holds the initial values in the markers' fields.
    const QStringList dat = QString::fromLatin1(bytes("basefile.dat")).split('\n');
    EXPECT_TRUE(dat.contains(" permeability 1.00000000E+01"));
    EXPECT_TRUE(dat.contains(" base -1.0000000E+01"));
    const QMap<QString, double> values = modelled();
    ASSERT_EQ(values.keys(), QStringList({"G7", "LS1", "PZ1", "PZ2"}));
    for (const QString &name : {"PZ1", "PZ2", "LS1"})
        EXPECT_TRUE(values[name] > 15 && values[name] < 18) << name.toStdString() << " " << values[name];
}

// A value with a three-digit exponent fits the control file, the marker's
// field of the template and the parameter file on its way back.
TEST_F(PestBench, ThreeDigitExponentsFitTheirFields)
{
    fillEstimableModel();
    sql({"UPDATE Inhomogeneities SET Recharge = 2e-100 WHERE PID = 7"});
    PestWorkbench bench(context);
    bench.load();
    writeSet(bench);
    EXPECT_TRUE(lines("basefile.pst").contains("rch_________\tnone  factor   2E-100\t 2E-101\t 2E-99\tRch    -1.0     0.0 1"));
    bench.runEstimator();
    ASSERT_TRUE(exists("basefile.xtr"));
    const QStringList dat = QString::fromLatin1(bytes("basefile.dat")).split('\n');
    bool found = false;
    for (const QString &line : dat)
        found = found || (line.startsWith(" transmissivity ") && line.contains(" -2.000000E-100 "));
    EXPECT_TRUE(found);
    // The parameter file on its way back (the import's box is not looked at here).
    quarn::test::RecordingPrompter recording;
    context.prompter = &recording;
    PestWorkbench importer(context);
    importer.load();
    importer.importParameters();
    EXPECT_EQ(scalar("SELECT Recharge FROM Inhomogeneities WHERE PID = 7").toDouble(), 3e-100);
}

// Linux point 4: an observation name holds no blank; a test point whose
// label has one is refused where the set is written.
TEST_F(PestBench, LabelWithABlankIsRefused)
{
    fillEstimableModel();
    sql({"UPDATE TestPoints SET Label = 'PZ 2' WHERE Label = 'PZ2'"});
    PestWorkbench bench(context);
    bench.load();
    prompter.expectMessage("Bad Entry",
                           "The test point \"PZ 2\" cannot name an observation.\rTest point labels may not be empty nor "
                           "include spaces or the characters [ ] or ~.\rNo PEST Input files will be written.",
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    bench.writeInputFiles();
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_TRUE(bench.inputList().isEmpty());
    EXPECT_TRUE(host.calls.isEmpty()); // the solution was not dropped either
}

// What PEST would refuse, or could not estimate, is refused before any file
// of the set is written (and before the solution is dropped), each named.
TEST_F(PestBench, SetsPestCannotRunAreRefusedBeforeWriting)
{
    const QString noFiles = "No PEST Input files will be written.";
    const QString names = "These test points cannot name observations:\r";
    const QString own = "Give each of them a label of its own.\r" + noFiles;
    const QString parameters = "PEST cannot estimate these scenario parameters from their values:\r";
    const QString give = "Give each a starting value PEST can change (Model > Implement Scenario).\r" + noFiles;
    struct Case
    {
        QStringList statements;
        QString text;
    };
    const QList<Case> cases = {
        // The tagged model as it is: the second zone's recharge of 0.
        {{}, parameters + "kaq_______rc (Inhomogeneity Recharge, tag kaq): a recharge of 0 is written as 1E-25 between "
                          "1E-26 and 1E-24 and cannot change.\r" + give},
        {{estimableRechargeStatement(), "UPDATE Inhomogeneities SET HydCond = 0 WHERE PID = 7",
          "UPDATE Model SET AQBase = 0"},
         parameters + "base________ (Model Aquifer Base Elevation, tag base): a value of 0 cannot change by a factor.\r"
                      "k2__________ (Inhomogeneity Hydraulic Conductivity, tag k2): a hydraulic conductivity of 0 (it "
                      "must be above 0).\r" + give},
        {{estimableRechargeStatement(), "UPDATE LinesinkStrings SET Resistance = 0 WHERE PID = 5"},
         parameters + "res_________ (Linesink Resistance, tag res): a value of 0 cannot change by a factor.\r" + give},
        // Labels that a project file brought in, which the open only warns of.
        {{estimableRechargeStatement(), "UPDATE TestPoints SET Label = 'pz1' WHERE Label = 'PZ2'"},
         names + "\"PZ1\" (Piezometer), \"pz1\" (Piezometer): one observation name for several test points.\r" + own},
        {{estimableRechargeStatement(), "UPDATE TestPoints SET Label = 'dum' WHERE Label = 'G7'"},
         names + "\"dum\" (Gage): PEST reserves the name dum.\r" + own},
        {{estimableRechargeStatement(), "DELETE FROM TestPoints"},
         "There are no test points in this project!\rPEST needs at least one observation.\r" + noFiles},
        // PEST would fit none of them and stop.
        {{estimableRechargeStatement(), "UPDATE TestPoints SET PESTWeight = 0"},
         "Every test point has a PEST weight of 0!\rPEST needs at least one observation with a weight other than 0 "
         "(Assign Weights).\r" + noFiles},
    };
    fillTaggedModel();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Each case's changes are taken back after it.
        db.beginTransaction();
        sql(c.statements);
        PestWorkbench bench(context);
        bench.load();
        prompter.expectMessage("Bad Entry", c.text, MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        bench.writeInputFiles();
        EXPECT_TRUE(prompter.allPlayed());
        EXPECT_TRUE(bench.inputList().isEmpty());
        EXPECT_FALSE(bench.runEnabled());
        EXPECT_TRUE(host.calls.isEmpty()); // the solution was not dropped either
        EXPECT_EQ(host.depth, 0);
        db.rollback();
    }
}

// An estimator that fails: its message and exit status show in the run's
// output, and a parameter file of an earlier run is not taken for this one's;
// the import says why, and takes a file that a run outside the program
// writes later, without a restart.
TEST_F(PestBench, FailedRunShowsItsMessageAndRefusesTheOldParameterFile)
{
    fillEstimableModel();
    EstimatorRunRecord record;
    context.lastRun = &record;
    PestWorkbench bench(context);
    bench.load();
    writeSet(bench);
    bench.runEstimator();
    ASSERT_TRUE(bench.importEnabled());
    const QByteArray earlier = bytes("basefile.par");
    const QStringList before = {scalar("SELECT AQHydCond FROM Model").toString(),
                                scalar("SELECT group_concat(HydCond) FROM Inhomogeneities").toString()};

    // Bounds reversed by hand in the control file.
    QByteArray pst = bytes("basefile.pst");
    pst.replace("k2__________\tlog   factor   5\t .5\t 50\t", "k2__________\tlog   factor   5\t 50\t .5\t");
    QFile f(folder + "basefile.pst");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pst);
    f.close();
    bench.runEstimator();
    EXPECT_EQ(bench.estimatorOutput().title(), "pest basefile - exit status 1");
    EXPECT_EQ(bench.estimatorOutput().text(), "pest: the bounds of k2__________ do not enclose its value\n"
                                              "Errors in basefile: the bounds of k2__________ do not enclose its value\n");
    // A parameter file is there: the import is offered, and says why it refuses it.
    EXPECT_TRUE(bench.importEnabled());
    EXPECT_EQ(bytes("basefile.par"), earlier);

    const QString refused = "Error Importing Pest Parameters.\rThe last PEST run did not finish (exit status 1): "
                            "basefile.par is not its result.\rNo Parameters were imported.";
    prompter.expectMessage("Bad Parameter File", refused, MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    bench.importParameters();
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_EQ(before, QStringList({scalar("SELECT AQHydCond FROM Model").toString(),
                                   scalar("SELECT group_concat(HydCond) FROM Inhomogeneities").toString()}));
    EXPECT_FALSE(exists("PEST2QUARN.log"));

    EXPECT_TRUE(bench.importEnabled());

    // The dialog opened again still refuses it, with the reason.
    PestWorkbench again(context);
    again.load();
    EXPECT_TRUE(again.importEnabled());
    prompter.expectMessage("Bad Parameter File", refused, MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    again.importParameters();
    EXPECT_TRUE(prompter.allPlayed());

    // PEST run outside the program after the failed run writes a good file:
    // it is imported, in the dialog still open.
    ASSERT_TRUE(record.ended.isValid());
    QThread::msleep(50);
    QFile outside(folder + "basefile.par");
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write(earlier);
    outside.close();
    ASSERT_GT(QFileInfo(outside.fileName()).lastModified(), record.ended);
    prompter.expectMessage("PEST Parameters Imported",
                           "The optimized parameters listed in PEST2QUARN.log, now shown,\rhave been imported into the "
                           "project and are now its current values.\rThey can also be viewed in the Model > Implement "
                           "Scenario dialog.",
                           MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    again.importParameters();
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_TRUE(exists("PEST2QUARN.log"));
    EXPECT_NE(before, QStringList({scalar("SELECT AQHydCond FROM Model").toString(),
                                   scalar("SELECT group_concat(HydCond) FROM Inhomogeneities").toString()}));
}

// An estimator that ends well without writing the parameter file leaves the
// earlier one, which is not its result.
TEST_F(PestBench, ParameterFileOlderThanTheRunIsNotImported)
{
    fillEstimableModel();
    PestWorkbench bench(context);
    bench.load();
    writeSet(bench);
    QFile par(folder + "basefile.par");
    ASSERT_TRUE(par.open(QIODevice::WriteOnly));
    par.write("single point\nkaq_________ 99 1 0\n");
    par.close();
    installScript("pest", "echo \"estimating $1\"\n");
    bench.runEstimator();
    EXPECT_EQ(bench.estimatorOutput().title(), "pest basefile - exit status 0");
    EXPECT_EQ(bench.estimatorOutput().text(), "estimating basefile\n");
    EXPECT_TRUE(bench.importEnabled()); // offered: the click says why not
    prompter.expectMessage("Bad Parameter File",
                           "Error Importing Pest Parameters.\rbasefile.par is older than the last PEST run, which did "
                           "not write it.\rNo Parameters were imported.",
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    bench.importParameters();
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_EQ(scalar("SELECT AQHydCond FROM Model").toDouble(), 10);

    // A run that writes it makes it importable again.
    installScript("pest", "sleep 1\nprintf 'single point\\nkaq_________ 12 1 0\\n' > \"$1.par\"\n");
    bench.runEstimator();
    EXPECT_TRUE(bench.importEnabled());
}

TEST_F(PestBench, CheckerReportShownReadOnly)
{
    fillEstimableModel();
    PestWorkbench bench(context);
    bench.load();
    writeSet(bench);
    bench.runChecker();
    EXPECT_EQ(bench.currentKind(), EstimatorWorkbench::Kind::Neither);
    EXPECT_EQ(bench.viewerText(), "PESTCHEK stand-in: 6 parameters, 4 observations.\nNo errors encountered in PEST "
                                  "control file basefile.pst");
    EXPECT_FALSE(bench.viewerEditable());
    EXPECT_EQ(bench.fileLabel(), "File: " + folder + "pestcheck.txt");

    // Without the checker in the program folder: no report, and the box names
    // the program and the folder looked in.
    QFile::remove(program + "/pestchek");
    prompter.expectMessage("Pestcheck Failed", "Error running the Pestcheck utility.\rPestcheck did not return any "
                                               "information.\rThe program pestchek was not found in the folder "
                                               + program + "/.",
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    bench.runChecker();
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_FALSE(exists("pestcheck.txt"));
}

TEST_F(PestBench, RunThenImportChangesExactlyTheTaggedRows)
{
    fillEstimableModel();
    sql({"UPDATE LinesinkStrings SET chkScenario = 0 WHERE PID = 6"});
    session.flags.validSolution = true;
    PestWorkbench bench(context);
    bench.load();
    writeSet(bench);
    session.flags.validSolution = true;
    prompter.expectMessage("Warning", "Running PEST will invalidate and remove your present solution.\rDo you wish to "
                                      "continue?",
                           MsgButtons::YesNo, MsgIcon::Question, MsgAnswer::Yes);
    QFile sol(folder + "basefile.SOL");
    bench.runEstimator();
    ASSERT_TRUE(prompter.allPlayed());
    EXPECT_TRUE(bench.importEnabled());
    EXPECT_EQ(host.calls, QStringList({"drop", "invalidate"}));
    EXPECT_FALSE(runFileExists(folder, "basefile.SOL"));
    EXPECT_TRUE(bench.outputList().contains("basefile.par"));
    // The estimator's output, as the window of the run shows it.
    EXPECT_EQ(bench.estimatorOutput().title(), "pest basefile - exit status 0");
    EXPECT_EQ(bench.estimatorOutput().text(), "PEST stand-in: 6 parameters, 4 observations; basefile.par written.\n");
    EXPECT_FALSE(bench.estimatorOutput().running());

    const QString before = scalar("SELECT group_concat(Label || '=' || Resistance) FROM LinesinkStrings").toString();
    prompter.expectMessage("PEST Parameters Imported",
                           "The optimized parameters listed in PEST2QUARN.log, now shown,\rhave been imported into the "
                           "project and are now its current values.\rThey can also be viewed in the Model > Implement "
                           "Scenario dialog.",
                           MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    bench.importParameters();
    ASSERT_TRUE(prompter.allPlayed());
    // One and a half times each initial value: the river carries the flag, the creek does not.
    EXPECT_EQ(scalar("SELECT AQHydCond || ' ' || AQBase FROM Model").toString(), "15.0 -15.0");
    EXPECT_EQ(scalar("SELECT group_concat(HydCond || ' ' || Recharge, ', ') FROM Inhomogeneities").toString(),
              "7.5 0.0015, 7.5 0.0006");
    EXPECT_NE(before, scalar("SELECT group_concat(Label || '=' || Resistance) FROM LinesinkStrings").toString());
    EXPECT_EQ(scalar("SELECT group_concat(Label || '=' || Resistance) FROM LinesinkStrings").toString(),
              "River=1.5,Creek=2.0");
    EXPECT_EQ(bench.outputSelection(), "PEST2QUARN.log");
    EXPECT_TRUE(bench.viewerText().startsWith("The following are the optimized parameters read in from the PEST run:"));
    EXPECT_FALSE(bench.viewerEditable());
}

TEST_F(PestBench, FatalSolverErrorIsShownAndTheFileRemoved)
{
    fillEstimableModel();
    PestWorkbench bench(context);
    bench.load();
    writeSet(bench);
    // A model command that stops as the solver does on a fatal error.
    QFile script(folder + "q-pest.sh");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf 'Fatal error:\\nNo convergence\\n' > QUARN.OPS\n");
    script.close();
    prompter.expectMessage("Fatal execution error", "QUARN Encountered a fatal error: \r\rFatal error:\rNo convergence\r",
                           MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    bench.runEstimator();
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_FALSE(exists("QUARN.OPS"));
    EXPECT_EQ(host.calls, QStringList{"drop"}); // the solution is left as it was
    EXPECT_FALSE(bench.importEnabled());
}

TEST_F(PestBench, MissingPestIsNamedInTheBoxOfAMissingProgram)
{
    fillEstimableModel();
    QFile::remove(program + "/pest");
    quarn::test::RecordingPrompter recording;
    context.prompter = &recording;
    PestWorkbench bench(context);
    bench.load();
    bench.runEstimator();
    ASSERT_EQ(recording.texts.size(), 1);
    // An installation without the estimator is no fault of the program.
    EXPECT_EQ(recording.texts[0], "Executable Missing|The program pest was not found in the folder " + program + "/.");
    EXPECT_TRUE(bench.estimatorOutput().title().isEmpty()); // nothing was started
    EXPECT_EQ(host.depth, 0);
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(PestBench, ViewerEditsOnlyTheControlFileAndAsksBeforeLeavingAnEdit)
{
    fillEstimableModel();
    PestWorkbench bench(context);
    bench.load();
    writeSet(bench);
    bench.inputDoubleClicked("basefile.ins");
    EXPECT_FALSE(bench.viewerEditable());
    EXPECT_EQ(bench.viewerText(), lines("basefile.ins").join('\n'));
    bench.inputDoubleClicked("basefile.pst");
    ASSERT_TRUE(bench.viewerEditable());
    EXPECT_EQ(bench.inputSelection(), "basefile.pst");
    bench.textEdited(bench.viewerText().replace("restart estimation", "norestart estimation"));
    EXPECT_TRUE(bench.fileChanged());
    prompter.expectMessage("Save Changes", "You have made changes to the File: " + folder
                                               + "basefile.pst\rWould you like to save these changes?",
                           MsgButtons::YesNo, MsgIcon::Question, MsgAnswer::Yes);
    bench.inputDoubleClicked("basefile.tpl");
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_FALSE(bench.viewerEditable());
    EXPECT_EQ(lines("basefile.pst")[2], "norestart estimation");
    // A saved file that ended with a line end keeps its text exactly.
    EXPECT_TRUE(bytes("basefile.pst").endsWith("basefile.xtr\r\n"));

    // Done with an edit asks without an icon; No leaves the file.
    bench.inputDoubleClicked("basefile.pst");
    bench.textEdited("edited");
    prompter.expectMessage("Save Changes", "You have made changes to the File: " + folder
                                               + "basefile.pst\rWould you like to save these changes?",
                           MsgButtons::YesNo, MsgIcon::None, MsgAnswer::No);
    bench.done();
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_EQ(lines("basefile.pst")[2], "norestart estimation");

    // Writing the set again drops an edit of an input file without asking.
    bench.load();
    bench.inputDoubleClicked("basefile.pst");
    bench.textEdited("edited again");
    writeSet(bench);
    EXPECT_EQ(bench.viewerText(), "");
    EXPECT_EQ(bench.fileLabel(), "File: ");
    EXPECT_EQ(lines("basefile.pst")[2], "restart estimation");
}

TEST_F(PestBench, LargeFilesGoToTheTextViewer)
{
    fillEstimableModel();
    PestWorkbench bench(context);
    bench.load();
    QFile f(folder + "basefile.rec");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(65535, 'x') + "\r\n");
    f.close();
    bench.outputDoubleClicked("basefile.rec");
    EXPECT_EQ(bench.viewerText().size(), 65535);
    EXPECT_TRUE(host.calls.isEmpty());
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("y\r\n");
    f.close();
    bench.outputDoubleClicked("basefile.rec");
    EXPECT_EQ(bench.viewerText(), "File basefile.rec was too large to display here... using notepad.");
    EXPECT_EQ(host.calls, QStringList{"viewer basefile.rec"});
    EXPECT_FALSE(bench.viewerEditable());
}

TEST_F(PestBench, DeleteAllRemovesTheSetButNotTheCheckersFiles)
{
    fillEstimableModel();
    PestWorkbench bench(context);
    bench.load();
    writeSet(bench);
    bench.runChecker();
    for (const char *name : {"basefile.par", "basefile.rec", "PEST2QUARN.log", "pestcheck.bat"}) {
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString question = "Warning: All Input and Output Files of the latest\rPEST run will be deleted from the "
                             "working directory.\r\rDo you wish to Continue?";
    prompter.expectMessage("Delete PEST Files?", question, MsgButtons::YesNo, MsgIcon::Question, MsgAnswer::No);
    bench.deleteAll();
    EXPECT_EQ(bench.inputList().size(), 4);
    prompter.expectMessage("Delete PEST Files?", question, MsgButtons::YesNo, MsgIcon::Question, MsgAnswer::Yes);
    bench.deleteAll();
    EXPECT_TRUE(prompter.allPlayed());
    EXPECT_TRUE(bench.inputList().isEmpty());
    EXPECT_TRUE(bench.outputList().isEmpty());
    EXPECT_TRUE(exists("pestcheck.txt"));
    EXPECT_TRUE(exists("pestcheck.bat"));
    EXPECT_FALSE(bench.runEnabled());
    EXPECT_FALSE(bench.importEnabled());
    EXPECT_EQ(bench.viewerText(), "");
}

TEST_F(PestBench, ManualAndWeights)
{
    PestWorkbench bench(context);
    bench.load();
    prompter.expectMessage("Manual Not Found",
                           "The manual PEST manual.pdf was not found in the folder " + dir.filePath("appdata") + "/.",
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    bench.viewManual();
    EXPECT_TRUE(prompter.allPlayed());
    bench.assignWeights();
    EXPECT_EQ(host.calls, QStringList{"weights PEST"});
}

} // namespace
