// The legacy solver command file: a hand-made file with every section the
// reader knows imported into a new project, the Model row and the elements
// checked; the model origin and its unit codes; the format questions; and
// failures that leave the project as it was.

#include "ExchangeFixture.h"

#include "exchange/DosModelImport.h"

#include <cmath>

using namespace quarn;
using namespace quarn::test;

namespace {

// A line of the inhomogeneity module: x and y, the label in columns 33 to 48.
QString inhoVertex(const QString &coordinates, const QString &label)
{
    // Padding to 32 puts the label at column 33. leftJustified does not cut, so coordinates of
    // more than 32 characters would push the label out of its columns.
    return coordinates.leftJustified(32, u' ') + label;
}

// A stream vertex line long enough (over 50 characters) to name the stream.
QString longLine(const QString &text)
{
    return text.leftJustified(60, u' ');
}

// Feeds short command files to the importer as bytes and reads the tables back with SQL. The
// message boxes a file gives rise to are answered by the scripted prompter, so they must be queued
// before the import. A stop at a format question keeps what was read so far, while after a failure
// the project must match a snapshot taken before. The last test runs the menu command on a file on
// disk, with the host recording what the command asks of the program.
class DosModel : public ExchangeFixture
{
protected:
    DosImportOutcome import(const QStringList &lines) { return importDosModelBytes(db(), prompter, crlf(lines)); }
    QString model(const char *fields)
    {
        // value(0) gives an empty string where Model has no row, so a missing row shows as a
        // mismatch and not as a crash.
        return rows(QStringLiteral("SELECT %1 FROM Model").arg(QString::fromLatin1(fields))).value(0);
    }
};

TEST_F(DosModel, EverySectionIntoANewProject)
{
    // qu leaves the current section, and the next module name is read at the top level again.
    // Inside a section di changes how the lines after it are read: the first well is
    // head-specified, the second is not.
    const QStringList file{
        " * Written by QUARN1 version 4.1",
        "* a comment",
        " * another comment",
        "sw",
        "qu",
        "mo 0 0 2",
        "aq",
        "pe 10",
        "th 5",
        "ba -20",
        "po 0.25",
        "re 10 20 55",
        "un 3 4",
        "qu",
        "we",
        " 1 2 100 0.3 W1",
        "di",
        " 3 4 -500 0.5 W2",
        "qu",
        "li",
        "he",
        " 0 0 2 0 10 1 A",
        " 2 0 4 0 12 1 A",
        " 4 0 6 0 14 1 A",
        " 0 5 2 5 3 2 B",
        "re 2.5",
        " depth 1.5",
        "st 7",
        longLine(" 0 10 20 3 S1"),
        longLine(" 5 10 18 3 S2"),
        longLine(" 10 10 16 3 S3"),
        " 15 10",
        " end",
        " overland 0.5",
        "di",
        " 0 0 1 1 5 1 Ignored",
        "qu",
        "in",
        "in 25 0.001 0.3",
        inhoVertex(" 0 0", "Lens one        "),
        inhoVertex(" 10 0", "Lens one        "),
        inhoVertex(" 10 10", "Lens two"),
        "qu",
        "si",
        " 1 2 3 4",
        "qu",
    };
    // The sink disc raises one box and is passed over; the import still completes with every line
    // counted.
    prompter.expectMessage(QStringLiteral("Sink Disc Encountered"),
                           QStringLiteral("Sink disc encountered.\rQUARN does not support these, feature not imported.\r"
                                          "Replace recharge source disc by a recharge inhomogeneity.\rReplace head "
                                          "specified sink discs by line-sink strings."),
                           MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    const DosImportOutcome outcome = import(file);
    EXPECT_EQ(outcome.end, DosImportOutcome::End::Completed);
    EXPECT_EQ(outcome.lines, file.size());

    // un 3 4 is a flow of size 5. The transmissivity is 10 * 5 = 50, so the gradient is 5 / 50 =
    // 0.1; the direction below is atan(4 / 3), about 53.13 degrees.
    EXPECT_EQ(model("AQHydCond, AQThickness, AQBase, AQPorosity, UNIFLOWRefX, UNIFLOWRefY, UNIFLOWRefHead, "
                    "UNIFLOWGradient"),
              QStringLiteral("10|5|-20|0.25|10|20|55|0.1"));
    EXPECT_NEAR(db().scalar(QStringLiteral("SELECT UNIFLOWOrientation FROM Model")).toDouble(),
                std::atan(4.0 / 3.0) * 180.0 / 3.14159265358979, 1e-12);
    // The -500 of the second well goes into the Head column like the head of the first, and
    // HeadSpecified tells the two apart.
    EXPECT_EQ(rows(QStringLiteral("SELECT w.Label, v.X, v.Y, v.PID, v.Seq, w.Head, w.Radius, w.HeadSpecified, "
                                  "w.NParticles, w.Setback FROM Wells w JOIN Vertices v ON v.VID = w.VID ORDER BY w.VID")),
              (QStringList{"W1|1|2|-1|0|100|0.3|1|-1|0", "W2|3|4|-1|0|-500|0.5|0|-1|0"}));
    // A: heads extrapolated from its first line sink's midpoint through the
    // latest one's; the stream: named and sized by its last long line.
    EXPECT_EQ(rows(QStringLiteral("SELECT Label, HeadSpecified, StartingHead, EndingHead, Width, Resistance, Depth, "
                                  "Routing, EndStream, OverlandFlow, EndInflow FROM LinesinkStrings ORDER BY rowid")),
              (QStringList{"A|1|9|15|1|0|0|0|0|0|0", "B|1|3|3|2|0|0|0|0|0|0", "S3|1|21|15|3|2.5|1.5|1|1|0.5|7"}));
    // Line sinks that share an end point become one string: three of them give A four vertices,
    // not six. Seq runs in steps of 10.
    EXPECT_EQ(rows(QStringLiteral("SELECT s.Label, v.Seq, v.X, v.Y FROM LinesinkStrings s JOIN Vertices v "
                                  "ON v.PID = s.PID ORDER BY v.VID")),
              (QStringList{"A|10|0|0", "A|20|2|0", "A|30|4|0", "A|40|6|0", "B|10|0|5", "B|20|2|5", "S3|10|0|10",
                           "S3|20|5|10", "S3|30|10|10", "S3|40|15|10"}));
    // The label of the last vertex wins over the earlier ones, and the recharge of 0.001 is stored
    // with the opposite sign.
    EXPECT_EQ(rows(QStringLiteral("SELECT Label, HydCond, Recharge, Porosity, Color, ChangeK FROM Inhomogeneities")),
              QStringList{"Lens two|25|-0.001|0.3|12632256|true"});
    EXPECT_EQ(rows(QStringLiteral("SELECT v.Seq, v.X, v.Y FROM Inhomogeneities i JOIN Vertices v ON v.PID = i.PID "
                                  "ORDER BY v.VID")),
              (QStringList{"10|0|0", "20|10|0", "30|10|10"}));
}

TEST_F(DosModel, TheModelOriginTurnsModelIntoMapCoordinates)
{
    const struct
    {
        const char *origin;
        // A map coordinate is the origin plus the model coordinate times this factor. Unit code 1
        // divides by 3.2805, 0 multiplies by it and 2 leaves lengths alone; 0.4 is taken as 0.
        // With code 0, x = 10 becomes 1000 + 32.805 = 1032.805.
        double factor;
    } cases[] = {{"mo 1000 2000 1", 1 / 3.2805}, {"mo 1000 2000 0", 3.2805}, {"mo 1000 2000 0.4", 3.2805},
                 {"mo 1000 2000 2", 1.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.origin);
        // Each pass imports into the same project, so the rows of the pass before are removed;
        // otherwise firstRow could return an old vertex.
        db().execute(QStringLiteral("DELETE FROM Wells"));
        db().execute(QStringLiteral("DELETE FROM Vertices"));
        import({" * Written by QUARN1", "sw", "qu", c.origin, "we", " 10 20 1 1 W", "qu"});
        const QVariantList v = db().firstRow(QStringLiteral("SELECT X, Y FROM Vertices"));
        ASSERT_EQ(v.size(), 2);
        EXPECT_DOUBLE_EQ(v.at(0).toDouble(), 1000 + 10 * c.factor);
        EXPECT_DOUBLE_EQ(v.at(1).toDouble(), 2000 + 20 * c.factor);
    }
}

TEST_F(DosModel, TheEndOfTheModelAndTheRefusedHeader)
{
    // "in" in the "sw" section ends the model: nothing after it is read.
    const DosImportOutcome ended = import({"*VORKG", "in", "qu", "we", " 1 1 1 1 W"});
    EXPECT_EQ(ended.end, DosImportOutcome::End::Completed);
    EXPECT_EQ(count(QStringLiteral("Wells")), 0);

    prompter.expectMessage(QStringLiteral("Can't Import"),
                           QStringLiteral("This file does not appear to have been written by Quarn for DOS or VORK.\r"
                                          "Please use the DATA command in QUARN1 to rewrite it and try again."),
                           MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    // The header check heeds case: the same words in lower case are refused.
    EXPECT_EQ(import({" * written by quarn1", "sw"}).end, DosImportOutcome::End::NotLegacyFile);
}

TEST_F(DosModel, FormatQuestions)
{
    // Records are counted from 1 with the header included, so mo 1 2 is record 4. Yes passes over
    // the bad line and reads on, which is how one file raises three boxes; the No to the third
    // ends the import before its well.
    prompter.expectMessage(QStringLiteral("Error in QUARN file"),
                           QStringLiteral("Bad format in MODELORIGIN command in record  4\r\rmo 1 2\r\r Continue?"),
                           MsgButtons::YesNo, MsgIcon::Exclamation, MsgAnswer::Yes);
    // A vertex before the module's first inhomogeneity belongs to none.
    prompter.expectMessage(QStringLiteral("Error in QUARN file"),
                           QStringLiteral("Bad format in INHOMOGENEITY module in record  6\r\r 1 1\r\r Continue?"),
                           MsgButtons::YesNo, MsgIcon::Exclamation, MsgAnswer::Yes);
    prompter.expectMessage(QStringLiteral("Error in QUARN file"),
                           QStringLiteral("Bad format in INHOMOGENEITY command in record  7\r\rin 1 2\r\r Continue?"),
                           MsgButtons::YesNo, MsgIcon::Exclamation, MsgAnswer::No);
    const DosImportOutcome outcome =
        import({" * Written by QUARN1", "sw", "qu", "mo 1 2", "in", " 1 1", "in 1 2", "qu", "we", " 1 1 1 1 Never"});
    EXPECT_EQ(outcome.end, DosImportOutcome::End::Stopped);
    EXPECT_EQ(count(QStringLiteral("Wells")), 0);

    // No keeps what was read before the question.
    prompter.expectMessage(QStringLiteral("Error in QUARN file"),
                           QStringLiteral("Bad format in INHOMOGENEITY module in record  10\r\r 5\r\r Continue?"),
                           MsgButtons::YesNo, MsgIcon::Exclamation, MsgAnswer::No);
    import({" * Written by QUARN1", "sw", "qu", "we", " 1 1 1 1 Kept", "qu", "in", "in 1 2 3", " 4 4", " 5"});
    EXPECT_EQ(rows(QStringLiteral("SELECT Label FROM Wells")), QStringList{"Kept"});
    // The inhomogeneity opened by in 1 2 3 is kept although the import stopped inside it. The
    // count of 1 also shows that the bad lines of the first file created none.
    EXPECT_EQ(count(QStringLiteral("Inhomogeneities")), 1);
}

TEST_F(DosModel, FailuresLeaveTheProjectAsItWas)
{
    // In each case with lines, the last one is the one that fails. Where a good well stands before
    // it, the snapshot also shows that this well is taken back.
    const struct
    {
        const char *name;
        QStringList lines;
        int record;
        const char *line;
    } cases[] = {
        {"a blank line", {" * Written by QUARN1", "sw", "qu", "we", " 1 1 1 1 W", ""}, 6, ""},
        {"a well of four tokens", {" * Written by QUARN1", "sw", "qu", "we", " 1 1 1 1 W", " 1 2 3 4"}, 6, " 1 2 3 4"},
        {"a stream vertex of three tokens", {" * Written by QUARN1", "sw", "qu", "li", "st", " 1 1 3"}, 6, " 1 1 3"},
        {"a label longer than its field",
         {" * Written by QUARN1", "sw", "qu", "we", " 1 1 1 1 W", " 2 2 1 1 " + QString(40, u'L')}, 6, nullptr},
        {"uniform flow without transmissivity", {" * Written by QUARN1", "sw", "qu", "aq", "pe 0", "un 1 1"}, 6, "un 1 1"},
        {"an empty file", {}, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = snapshot();
        // A null line means the last one of the file, used where its text is built at run time.
        // last() needs a non-empty list, so the empty file gives an empty text and does not get
        // there.
        const QString line = c.line ? QString::fromLatin1(c.line) : c.lines.last();
        prompter.expectMessage(QStringLiteral("Can't Import"),
                               QStringLiteral("Unknown error occured at or before line") + QString::number(c.record) +
                                   QLatin1Char(':') + line +
                                   QStringLiteral("\rMake sure all inhomogeneity vertices, all wells and all linesinks "
                                                  "have a unique label!\rPlease close the current project file (.qrn) "
                                                  "and delete it from the disk."),
                               MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
        EXPECT_EQ(import(c.lines).end, DosImportOutcome::End::Failed);
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(prompter.allPlayed());
    }
}

TEST_F(DosModel, TheCommandShowsTheModel)
{
    // Unit code 2 and an origin of 0 leave the coordinates as they are, so the wells lie 2500
    // apart in x.
    writeFile(QStringLiteral("model.dat"), crlf({" * Written by QUARN1", "sw", "qu", "mo 0 0 2", "we", " 0 0 1 1 A",
                                                 " 2500 10 1 1 B", "qu"}));
    prompter.expectOpenFiles(QStringLiteral("Quarn for DOS file to be imported"), {path(QStringLiteral("model.dat"))});
    prompter.expectMessage(QStringLiteral("Import Complete"),
                           QStringLiteral("Import is complete.\rNote: the last linesink label of each stream feature is "
                                          "used as string label."),
                           MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    ToolsImportDosModel(host);
    // The events are compared in order. The grid of 1000 fits the rule seen in the two spacings
    // below, the largest power of ten not above the given size: 0.5 gives 0.1, and 1000 gives 1000
    // itself.
    EXPECT_EQ(host.events, (QStringList{"reload settings", "grid 0 1000", "enable Layermenu(1)", "check Layermenu(1)",
                                        "zoom extents"}));
    EXPECT_EQ(host.folders.value(QStringLiteral("Default Import Quarn path")), mFolder);
    EXPECT_EQ(editorGridSpacingFor(0.5), 0.1);
    EXPECT_EQ(editorGridSpacingFor(1000), 1000);

    // A chosen name without a file behind it ends in a box of its own, not in the importer's
    // failure text.
    prompter.expectOpenFiles(QStringLiteral("Quarn for DOS file to be imported"), {path(QStringLiteral("gone.dat"))});
    prompter.expectMessage(QStringLiteral("No Such File"), QStringLiteral("The specified QUARN file does not exist. "),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    ToolsImportDosModel(host);
}

} // namespace
