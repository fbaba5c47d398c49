// The inhomogeneity file: the export's layout against a hand-made file, the
// reader's versions and blocks, the round trip into a new project, and
// malformed files that must leave the project as it was.

#include "ExchangeFixture.h"

#include "base/FailureReport.h"
#include "db/DbErrors.h"
#include "exchange/HucLinesinkFile.h"
#include "exchange/InhomogeneityFile.h"

using namespace quarn;
using namespace quarn::test;

namespace {

// The property lines 3 to 20 of a version-2 block.
QStringList properties(const QString &label)
{
    return {label,          " 1 ",    " 2 ",  " 3 ",   " 0 ", " .2 ", " 255 ", "True", "False", "False", "False",
            "False",        "__NONE__", "__NONE__", " 0 ", " 0 ", "False", "False"};
}

class InhoFile : public ExchangeFixture
{
protected:
    // Stores one closed polygon with values that are easy to lose in text: a label ending in a
    // blank, a tag that is a single blank, a very small recharge, a very large default and
    // negative numbers. Returns the polygon's PID, by which the export selects its inhomogeneity.
    int setUpClay()
    {
        const int pid = addPolygon(true, {{0.5, -0.25}, {100, 0}, {100, 100}});
        db().execute(QStringLiteral("INSERT INTO Inhomogeneities (PID, Label, HydCond, BottomElevation, AverageHead, "
                                    "Recharge, Porosity, Color, ChangeK, ChangeR, ChangeP, ChangeB, ChangeA, ScenHydCond, "
                                    "ScenRecharge, chkScenarioHydCond, chkScenarioRecharge, DefaultHydCond, "
                                    "DefaultRecharge) VALUES (?, 'Clay lens ', 12.5, -3, 0.25, 0.00001, 0.3, 16711680, "
                                    "1, 0, 1, 0, 1, 'K1', ' ', 1, 0, 2.5e20, -0.001)"),
                     {pid});
        return pid;
    }
    // Leaves out the PID, so rows from two projects can be compared directly. Ordering by rowid
    // puts the block read last at the end, which lets a test pick it with last().
    QStringList inhomogeneities()
    {
        return rows(QStringLiteral("SELECT Label, HydCond, BottomElevation, AverageHead, Recharge, Porosity, Color, "
                                   "ChangeK, ChangeR, ChangeP, ChangeB, ChangeA, ScenHydCond, ScenRecharge, "
                                   "chkScenarioHydCond, chkScenarioRecharge, DefaultHydCond, DefaultRecharge "
                                   "FROM Inhomogeneities ORDER BY rowid"));
    }
    // The result is a success flag, not a count of blocks: it is 1 for a file with two blocks and
    // for one with none, and 0 when the file is missing or refused. The effects are dropped here;
    // the round trip checks them itself.
    int read(const QString &name)
    {
        HucReadEffects effects;
        return HUCReadInhomogeneities(db(), prompter, path(name), effects);
    }
};

TEST_F(InhoFile, ExportWritesTheSelectedInhomogeneity)
{
    const int pid = setUpClay();
    // The chosen name has no extension; the export adds it, so the file is read back as clay.inh.
    prompter.expectSaveFile(QStringLiteral("Save as INH file"), path(QStringLiteral("clay")));
    prompter.expectMessage(QStringLiteral("HUC Export"), QStringLiteral("Inhomogeneity export complete!"),
                           MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    ToolsExportInhomogeneity(host, pid);
    EXPECT_EQ(QString::fromLatin1(readFile(path(QStringLiteral("clay.inh")))),
              expectedFile(QStringLiteral("inhomogeneity.inh")));
}

TEST_F(InhoFile, RefusedOverwriteLeavesTheFile)
{
    const int pid = setUpClay();
    writeFile(QStringLiteral("old.inh"), "old");
    prompter.expectSaveFile(QStringLiteral("Save as INH file"), path(QStringLiteral("old.inh")));
    prompter.expectMessage(QStringLiteral("File Exists"),
                           QStringLiteral("File ") + path(QStringLiteral("old.inh")) +
                               QStringLiteral(" already exists.\rDo you want to overwrite it?"),
                           MsgButtons::YesNo, MsgIcon::Exclamation, MsgAnswer::No);
    // Answering No leads to the abort message and not to a second save dialog. The old bytes must
    // survive, so the question has to come before the file is opened for writing.
    prompter.expectMessage(QStringLiteral("Abort"), QStringLiteral("Inhomogeneity export aborted"));
    ToolsExportInhomogeneity(host, pid);
    EXPECT_EQ(readFile(path(QStringLiteral("old.inh"))), QByteArray("old"));
}

TEST_F(InhoFile, RoundTripIntoANewProject)
{
    const int pid = setUpClay();
    // Takes the export's lines directly, which skips the save dialog and its messages.
    writeFile(QStringLiteral("clay.inh"), crlf(inhomogeneityExportLines(db(), pid)));
    // Must be taken before openNewProject, since db() refers to the new project from then on.
    const QStringList exported = inhomogeneities();
    openNewProject(QStringLiteral("new.qrn"));
    HucReadEffects effects;
    EXPECT_EQ(HUCReadInhomogeneities(db(), prompter, path(QStringLiteral("clay.inh")), effects), 1);
    EXPECT_TRUE(effects.elementsShown);
    EXPECT_EQ(inhomogeneities(), exported);
    // Sequence numbers are not in the file; the reader assigns them from 1 in steps of 100, giving
    // 1, 101 and 201 for the three vertices. The polygon comes back closed, stored as -1.
    EXPECT_EQ(rows(QStringLiteral("SELECT v.Seq, v.X, v.Y, p.Closed FROM Vertices v JOIN Polygons p ON p.PID = v.PID "
                                  "ORDER BY v.VID")),
              (QStringList{"1|0.5|-0.25|-1", "101|100|0|-1", "201|100|100|-1"}));
}

TEST_F(InhoFile, ReaderTakesEveryBlockOfEitherVersion)
{
    QStringList lines{QStringLiteral("version 2"), QStringLiteral("anything before")};
    // Text before the first block and between "end" and the next keyword is skipped. The vertex "
    // 3   4 " shows that outer blanks and runs of blanks between X and Y are accepted.
    lines << QStringLiteral("Inhomogeneity") << properties(QStringLiteral("A")) << QStringLiteral("1 1")
          << QStringLiteral("2 2") << QStringLiteral("end") << QStringLiteral("between")
          << QStringLiteral("Inhomogeneity") << properties(QStringLiteral("B")) << QStringLiteral(" 3   4 ")
          << QStringLiteral("end");
    writeFile(QStringLiteral("two.inh"), crlf(lines));
    EXPECT_EQ(read(QStringLiteral("two.inh")), 1);
    // Each block gets a polygon of its own, so the sequence of B starts at 1 again instead of
    // going on from 101.
    EXPECT_EQ(rows(QStringLiteral("SELECT i.Label, v.Seq, v.X, v.Y FROM Inhomogeneities i JOIN Vertices v "
                                  "ON v.PID = i.PID ORDER BY v.VID")),
              (QStringList{"A|1|1|1", "A|101|2|2", "B|1|3|4"}));

    // Version 1: no version line, the first line read as body, four
    // properties fewer, which keep their defaults; the leniently read lines
    // take a word as 0.
    QStringList v1 = QStringList{QStringLiteral("Inhomogeneity")} + properties(QStringLiteral("Old")).mid(0, 14);
    // Index 0 is the keyword and 1 the label, so this replaces the conductivity line. The expected
    // row shows it as 0, while the untouched 2 and 3 follow in their places.
    v1[2] = QStringLiteral("many");
    v1 << QStringLiteral("5 5") << QStringLiteral("end");
    writeFile(QStringLiteral("v1.inh"), crlf(v1));
    EXPECT_EQ(read(QStringLiteral("v1.inh")), 1);
    // The closing false|false|0|0 are the four columns that version 1 does not carry. Its block
    // ends with the two tags, and the vertices follow at once.
    EXPECT_EQ(inhomogeneities().last(),
              QStringLiteral("Old|0|2|3|0|0.2|255|true|false|false|false|false|__NONE__|__NONE__|false|false|0|0"));

    // A file without any block is no failure: the reader returns 1 and the project stays
    // unchanged.
    const QStringList before = snapshot();
    writeFile(QStringLiteral("none.inh"), crlf({QStringLiteral("version 2"), QStringLiteral("no blocks here")}));
    EXPECT_EQ(read(QStringLiteral("none.inh")), 1);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(InhoFile, MalformedFilesLeaveTheProjectAsItWas)
{
    // Gives the project some content, so a failed read that damaged existing rows would show in
    // the snapshot too.
    setUpClay();
    const QString file = path(QStringLiteral("bad.inh"));
    auto blockWith = [](int line, const QString &text, const QStringList &vertices) {
        QStringList lines = QStringList{QStringLiteral("version 2"), QStringLiteral("Inhomogeneity")} +
                            properties(QStringLiteral("X"));
        if (line > 0)
            lines[line - 1] = text;
        return lines + vertices + QStringList{QStringLiteral("end")};
    };
    QStringList trailingBlank = blockWith(0, QString(), {QStringLiteral("1 1")});
    trailingBlank[0] = QStringLiteral("version 2 ");
    struct Case
    {
        const char *name;
        QStringList lines;
        // Above 0, the file is refused with the "Read Fail" message naming this line. At 0, the
        // failure arrives through the unhandled-error message instead, and its text names the
        // line.
        int refusedLine;
        // For a refused line this is the optional reason after the line number; otherwise it is
        // the failure text itself.
        QString failure;
    };
    const Case cases[] = {
        {"tab between X and Y", blockWith(0, QString(), {"1 1", "2\t2"}), 22, {}},
        {"a trailing blank makes version 1", trailingBlank, 17, {}},
        {"a default that is no number", blockWith(17, "lots", {"1 1"}), 0,
         QStringLiteral("Line 17 of ") + file + QStringLiteral(": Type mismatch: 'lots' is no number")},
        {"a switch that is neither True nor False", blockWith(10, "Yes", {"1 1"}), 0,
         QStringLiteral("Line 10 of ") + file +
             QStringLiteral(": Type mismatch: 'Yes' is neither True nor False")},
        {"a scenario tag holding a tab", blockWith(15, "K\t1", {"1 1"}), 0,
         QStringLiteral("Line 15 of ") + file +
             QStringLiteral(": The scenario tag 'K\t1' of ScenHydCond holds a \"!\", a tab or another control "
                            "character, which would break the parameter-estimation template")},
        // Values longer than their fields are refused at their own line.
        {"a label longer than its field", blockWith(3, QString(40, QLatin1Char('L')), {"1 1"}), 3,
         QStringLiteral("the value of Label is longer than 32 characters")},
        {"a tag longer than its field", blockWith(15, QString(256, QLatin1Char('K')), {"1 1"}), 15,
         QStringLiteral("the value of ScenHydCond is longer than 255 characters")},
        {"a line longer than any line", blockWith(4, QString(32768, QLatin1Char('1')), {"1 1"}), 4,
         QStringLiteral("the line is longer than 32,767 characters")},
        {"the file ends inside a block", blockWith(0, QString(), {"1 1"}).mid(0, 21), 0,
         QStringLiteral("Line 21 of ") + file + QStringLiteral(": Input past end of file")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses the same name because the expected texts above were built with that
        // path.
        writeFile(QStringLiteral("bad.inh"), crlf(c.lines));
        const QStringList before = snapshot();
        if (c.refusedLine > 0)
            prompter.expectMessage(QStringLiteral("Read Fail"),
                                   QStringLiteral("The file: ") + file +
                                       QStringLiteral(" is not of the proper format\r\ncannot be read in. File read "
                                                      "aborted.\rReading stopped at line ") +
                                       QString::number(c.refusedLine) +
                                       (c.failure.isEmpty() ? QString() : QStringLiteral(": ") + c.failure) +
                                       QLatin1Char('.'),
                                   MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
        else
            prompter.expectMessage(unhandledErrorTitle(), unhandledErrorText(QStringLiteral("HUCReadInhomogeneities"),
                                                                             FailureForm::Long, c.failure));
        EXPECT_EQ(read(QStringLiteral("bad.inh")), 0);
        EXPECT_EQ(snapshot(), before);
        // Checked inside the loop, so a message that was never shown is reported under its own
        // case and not under a later one.
        EXPECT_TRUE(prompter.allPlayed());
    }
}

// The reader reports a missing file itself, under the title "File Not Found", whereas the list
// import uses "No File" for the names it cannot find.
TEST_F(InhoFile, MissingFile)
{
    const QString missing = path(QStringLiteral("none.inh"));
    prompter.expectMessage(QStringLiteral("File Not Found"),
                           QStringLiteral("File ") + missing +
                               QStringLiteral(" does not exist!\rQUARN will ignore this file and continue."),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    EXPECT_EQ(read(QStringLiteral("none.inh")), 0);
}

} // namespace
