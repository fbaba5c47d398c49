// The exchange files as a user meets them in the program: a hydrologic unit
// selected on the map, exported through Tools > Export and imported into a
// new project through Tools > Import; line-sink strings exported and
// imported again as XML through the menus, with the log the program shows;
// and the states of the exchange items of the two menus.

#include "base/NotAvailable.h"
#include "db/Database.h"
#include "db/NewDatabase.h"
#include "exchange/gui/ExchangeCommands.h"

#include "WholeWindowFixture.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace quarn;

// GoogleTest finds this overload by argument-dependent lookup. QString lives in the global
// namespace, so the function has to stay there too, outside the unnamed namespace below; otherwise
// a failed comparison of strings or string lists would not print readable text.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The tests work in one temporary folder and one main window. openProject changes which project
// that window holds, rows reads whichever is open at the time, and files written to mDir by one
// project stay there for the next, which is what lets a test export from one project and import
// into another.
class ExchangeMenus : public quarn::test::WholeWindowFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below use mDir and mWindow. A fatal
        // failure inside it only leaves that function, so it has to be checked here before going
        // on.
        WholeWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The schemas lie in the program folder, beside the program.
        for (const char *schema : {"LSS_XML_File_Format.xsd", "INH_XML_File_Format.xsd", "BRR_XML_File_Format.xsd"})
            ASSERT_TRUE(QFile::link(QStringLiteral(QUARN_BIN_DIR "/") + QLatin1String(schema),
                                    mDir.filePath(QStringLiteral("prog/")) + QLatin1String(schema)));
        mWindow->resize(900, 700);
    }

    // A new project as Project > New makes it, with what `statements` add,
    // opened in the program.
    QString openProject(const QString &name, const QStringList &statements = {})
    {
        const QString file = mDir.filePath(name);
        createProjectDatabase(file);
        {
            // The block ends the life of this Database before startUp opens the same file, so the
            // window starts from the finished rows and not beside a second open connection.
            Database db = Database::open(file);
            // QDir-style paths come without a closing slash, so one is added to make the base path
            // a folder prefix.
            db.execute(QStringLiteral("update Project set QuarnBasePath = ?"), {mDir.path() + QLatin1Char('/')});
            for (const QString &statement : statements)
                db.execute(statement);
        }
        mWindow->startUp({{file}, false});
        // EXPECT is used because the ASSERT macros return void and cannot stand in a function that
        // returns a QString. A failed opening is therefore reported, but the test runs on.
        EXPECT_TRUE(state().ProjectIsOpen);
        QApplication::processEvents();
        return file;
    }

    // The text of the log viewer the command opened, closing it.
    QString closeLog(const QString &title)
    {
        // Stays empty when no visible viewer shows a file whose path ends with the title, so a
        // missing log makes the callers' contains checks fail. If several match, all are closed
        // and the text of the last one is returned.
        QString text;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *viewer = qobject_cast<TextViewer *>(window);
            if (viewer && viewer->isVisible() && viewer->filePath().endsWith(title)) {
                // The text is taken before close(), so that it does not depend on the viewer
                // outliving its window.
                text = viewer->text();
                viewer->close();
            }
        }
        return text;
    }

    // Turns each record into one string with its fields joined by bars, in the order of the query,
    // so a whole result can be compared with a QStringList. Flags come out as words: the Valley
    // domain reads "Valley|255|false|true". A project must be open, since the query runs on the
    // window's own database.
    QStringList rows(const QString &sql)
    {
        QStringList out;
        Recordset set = state().database->openRecordset(sql);
        for (; !set.isEof(); set.moveNext()) {
            QStringList values;
            for (int i = 0; i < set.fieldCount(); ++i)
                values << set.value(i).toString();
            out << values.join(u'|');
        }
        return out;
    }
};

TEST_F(ExchangeMenus, HydrologicUnitExportedAndImportedIntoANewProject)
{
    // Polygon 1 is the 600 by 800 outline of Valley, polygon 2 lies 100 outside it on every side
    // for Model_Valley, and polygon 3 is the open line of Creek, inside both. Seq rises in steps
    // of 100 from 1.
    openProject(QStringLiteral("valley.qrn"),
                {"INSERT INTO Polygons (PID, Closed) VALUES (1, -1), (2, -1), (3, 0)",
                 "INSERT INTO Vertices (PID, Seq, X, Y) VALUES (1, 1, 1000, 2000), (1, 101, 1600, 2000), "
                 "(1, 201, 1600, 2800), (1, 301, 1000, 2800), (2, 1, 900, 1900), (2, 101, 1700, 1900), "
                 "(2, 201, 1700, 2900), (2, 301, 900, 2900), (3, 1, 1200, 2200), (3, 101, 1300, 2500)",
                 "INSERT INTO Domains (Label, PID, Color, FarFieldBoundary, NearFieldHU) VALUES "
                 "('Valley', 1, 255, 0, 1), ('Model_Valley', 2, 0, 0, 1)",
                 "INSERT INTO LinesinkStrings (PID, Label, StartingHead, EndingHead) VALUES (3, 'Creek', 17, 16)"});
    // Until a domain is selected there is no unit to export.
    EXPECT_FALSE(mWindow->state().isEnabled(k("EXPORT", 5)));
    mWindow->chooseMenuItem(k("ZOOM_CMDS", 3));
    // The point is given in map coordinates: it is the third corner of Valley's outline and lies
    // strictly inside that of Model_Valley.
    moveAndClick(1600, 2800);
    ASSERT_TRUE(mWindow->state().isEnabled(k("EXPORT", 5)));

    const QString file = mDir.filePath(QStringLiteral("valley.lss"));
    // The answers are queued before the command runs, because it asks for them while
    // chooseMenuItem is still working. allPlayed then shows that each expected dialog really came
    // up.
    mPrompter.expectSaveFile(QStringLiteral("Save as LSS file"), file);
    mPrompter.expectMessage(QStringLiteral("Export Complete"),
                            QStringLiteral("Hydrologic Unit Domain export complete!\r1 Linesink Strings included."),
                            MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    mWindow->chooseMenuItem(k("EXPORT", 5));
    ASSERT_TRUE(mPrompter.allPlayed());
    ASSERT_TRUE(QFile::exists(file));

    // The import reads a list, not the exported file itself. This one holds a keyword line and
    // then the bare name of the .lss file, which lies in the same folder.
    QFile list(mDir.filePath(QStringLiteral("valley.huc")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("nearfield\r\nvalley.lss\r\n");
    // Closing flushes the buffered text to disk before the import reads it.
    list.close();

    openProject(QStringLiteral("regional.qrn"));
    // The new project has no domain: the import is offered.
    ASSERT_TRUE(mWindow->state().isEnabled(k("Import", 7)));
    mPrompter.expectOpenFiles(QStringLiteral("Open HUC file"), {list.fileName()});
    mPrompter.expectMessage(QStringLiteral("HUC Import Complete"),
                            QStringLiteral("Import of ") + list.fileName() +
                                QStringLiteral(" complete.\r1 Nearfield linesink files (.lss) were read in.\r0 Farfield "
                                               "linesink files (.lss) were read in.\r0 Inhomogeneity files (.inh) were "
                                               "read in."),
                            MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    mWindow->chooseMenuItem(k("Import", 7));
    ASSERT_TRUE(mPrompter.allPlayed());
    // Both domains return with their colours although the list names only valley.lss, so the pair
    // travelled through that one file.
    EXPECT_EQ(rows(QStringLiteral("SELECT Label, Color, FarFieldBoundary, NearFieldHU FROM Domains ORDER BY rowid")),
              (QStringList{"Valley|255|false|true", "Model_Valley|0|false|true"}));
    // The join gives one row per vertex, which is why Creek and its starting head appear twice.
    // Ordering by VID also checks that the vertices were stored in their line order.
    EXPECT_EQ(rows(QStringLiteral("SELECT l.Label, l.StartingHead, v.Seq, v.X, v.Y FROM LinesinkStrings l JOIN "
                                  "Vertices v ON v.PID = l.PID ORDER BY v.VID")),
              (QStringList{"Creek|17|1|1200|2200", "Creek|17|101|1300|2500"}));
    // One hydrologic-unit import per project; the unit's layers are on.
    EXPECT_FALSE(mWindow->state().isEnabled(k("Import", 7)));
    EXPECT_TRUE(mWindow->state().isChecked(k("View_HU", 0)));
    EXPECT_TRUE(mWindow->state().isChecked(k("Layermenu", 1)));
}

TEST_F(ExchangeMenus, LinesinkStringsExportedAndImportedAgainAsXml)
{
    // The ampersand in the second label is a reserved character in XML, so this string comes back
    // unchanged only if writing and reading agree on its escaping. The 0.5 does the same for a
    // fraction.
    openProject(QStringLiteral("first.qrn"),
                {"INSERT INTO Polygons (PID, Closed) VALUES (1, 0), (2, 0)",
                 "INSERT INTO Vertices (PID, Seq, X, Y) VALUES (1, 1, 1100, 2100), (1, 101, 1100, 2400), "
                 "(2, 1, 1300, 2100), (2, 101, 1400, 2600)",
                 "INSERT INTO LinesinkStrings (PID, Label, StartingHead, EndingHead, Resistance) VALUES "
                 "(1, 'River', 17, 16, 0.5), (2, 'Drain & ditch', 15, 14, 1)"});
    mWindow->chooseMenuItem(k("ZOOM_CMDS", 3));
    const QString file = mDir.filePath(QStringLiteral("rivers.lss.xml"));
    mPrompter.expectSaveFile(QStringLiteral("Save as LSS.XML file"), file);
    mPrompter.expectMessage(QStringLiteral("LSS.XML Export"),
                            QStringLiteral("Export of linesink strings complete!\r2 linesink strings exported."),
                            MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    mWindow->chooseMenuItem(k("EXPORTDB", 4));
    ASSERT_TRUE(mPrompter.allPlayed());
    const QString exportLog = closeLog(QStringLiteral("ExportLinesinkStrings.log"));
    // Summary and details are checked apart, so the test does not fix what the log holds between
    // them. The summary gives the file name without its folder.
    EXPECT_TRUE(exportLog.contains(QStringLiteral("Summary:\nExported 2 linesink strings to rivers.lss.xml\n")))
        << exportLog.toStdString();
    EXPECT_TRUE(exportLog.contains(QStringLiteral("Details:\nLinesink string 'River' was successfully exported.\n"
                                                  "Linesink string 'Drain & ditch' was successfully exported.\n")));

    openProject(QStringLiteral("second.qrn"));
    mPrompter.expectOpenFiles(QStringLiteral("Import Line-sink strings"), {file});
    mPrompter.expectMessage(QStringLiteral("LSS.XML Import"),
                            QStringLiteral("Import of linesink strings complete!\r2 linesink strings imported."),
                            MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    mWindow->chooseMenuItem(k("Import", 8));
    ASSERT_TRUE(mPrompter.allPlayed());
    const QString importLog = closeLog(QStringLiteral("ImportLinesinkStrings.log"));
    // The first number counts the strings imported, the second those found in the file.
    EXPECT_TRUE(importLog.contains(QStringLiteral("Summary:\nImported 2 from the 2 linesink strings in rivers.lss.xml\n")))
        << importLog.toStdString();
    EXPECT_TRUE(importLog.contains(QStringLiteral("Details:\nLinesink string 'River' was successfully imported.\n"
                                                  "Linesink string 'Drain & ditch' was successfully imported.\n")));
    EXPECT_EQ(rows(QStringLiteral("SELECT Label, StartingHead, EndingHead, Resistance FROM LinesinkStrings ORDER BY "
                                  "rowid")),
              (QStringList{"River|17|16|0.5", "Drain & ditch|15|14|1"}));
    EXPECT_TRUE(mWindow->state().isChecked(k("Layermenu", 1)));
}

TEST_F(ExchangeMenus, ItemsAndTheirStates)
{
    // The lower Export group as the program starts: the all-elements export
    // and import are never shown.
    const bool enabledAtStart[] = {false, true, false, false, false, true, true};
    // This has to run before any project is opened, since opening one changes the flags: items 0,
    // 2, 3 and 4 are off here and on in the last loop. The streamed index tells which item failed.
    for (int i = 0; i <= 6; ++i)
        EXPECT_EQ(findMenuItem(k("EXPORTDB", i))->enabled, enabledAtStart[i]) << i;
    EXPECT_FALSE(findMenuItem(k("EXPORTDB", 7))->visible);
    EXPECT_FALSE(findMenuItem(k("Import", 11))->visible);
    EXPECT_EQ(findMenuItem(k("Import", 11))->caption, QStringLiteral("All Elements"));

    // Without a project the legacy import asks for one.
    mWindow->startUp({{}, false});
    mPrompter.expectMessage(QStringLiteral("Error"), QStringLiteral("Please create a new empty project before QUARN import"),
                            MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    // The command is run directly instead of through chooseMenuItem, so what is tested is its own
    // answer to the lack of a project, whatever the state of the menu item.
    mWindow->commands().run(QStringLiteral("Import"), k("Import", 5));
    EXPECT_TRUE(mPrompter.allPlayed());

    // Each redraw of an open project offers items 0 to 6.
    openProject(QStringLiteral("states.qrn"));
    for (int i = 0; i <= 6; ++i)
        EXPECT_TRUE(mWindow->state().isEnabled(k("EXPORTDB", i))) << i;
    ASSERT_NE(mSubsystems->find<ExchangeCommands>(), nullptr);
}

} // namespace
