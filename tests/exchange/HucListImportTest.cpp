// The hydrologic-unit list: sections and path lines, files of both readers,
// names that would leave the list's folder, the menus and the report.

#include "ExchangeFixture.h"

#include "exchange/HucListImport.h"

using namespace quarn;
using namespace quarn::test;

namespace {

// Builds one boundary block in the order the fixture files use: keyword, label, a single number
// line, the vertex lines and a closing "end". Vertices are passed as ready "x y" text, so their
// spacing reaches the file unchanged.
QStringList block(const QString &keyword, const QString &label, const QStringList &vertices)
{
    return QStringList{keyword, label, QStringLiteral(" 0 ")} + vertices + QStringList{QStringLiteral("end")};
}

// Builds one linesink record: "new", the label, 24 fixed lines, three more property lines, then
// the vertices and "end". With 29 lines ahead of them, the vertices start on the record's 30th
// line; adding or dropping a property line would shift them.
QStringList record(const QString &label, const QStringList &vertices)
{
    QStringList lines{QStringLiteral("new"), label};
    for (int i = 0; i < 24; ++i)
        lines << (i == 12 || i == 14 || i == 19 ? QStringLiteral("__NONE__") : QStringLiteral(" 0 "));
    lines << QStringLiteral("False") << QStringLiteral(" 0 ") << QStringLiteral(" 0 ");
    return lines + vertices + QStringList{QStringLiteral("end")};
}

class HucList : public ExchangeFixture
{
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        // mkpath creates lists along with units, so both folders stand before the files below are
        // written into them.
        QDir(mFolder).mkpath(QStringLiteral("lists/units"));
        // A near-field unit with its model boundary and far-field boundary.
        QStringList near{QStringLiteral("version 2")};
        near << block(QStringLiteral("Hydrologic Unit Boundary"), QStringLiteral("Valley"),
                      {QStringLiteral("0 0"), QStringLiteral("10 0"), QStringLiteral("10 10")});
        near << block(QStringLiteral("FarField Boundary"), QStringLiteral("Far_Field_Valley"),
                      {QStringLiteral("-5 -5"), QStringLiteral("20 -5"), QStringLiteral("20 20")});
        near << block(QStringLiteral("Model Boundary"), QStringLiteral("Model_Valley"),
                      {QStringLiteral("-50 -50"), QStringLiteral("100 -50"), QStringLiteral("100 100"),
                       QStringLiteral("-50 100")});
        near << record(QStringLiteral("Creek"), {QStringLiteral("1 1"), QStringLiteral("2 2")});
        writeFile(QStringLiteral("lists/near.lss"), crlf(near));
        // This file and clay.inh lie in units rather than beside the list, so a bare name finds
        // them only after a path line has switched to that folder.
        QStringList far{QStringLiteral("version 2")};
        far << block(QStringLiteral("Hydrologic Unit Boundary"), QStringLiteral("Upper"), {QStringLiteral("30 30")});
        far << record(QStringLiteral("Upper creek"), {QStringLiteral("40 40"), QStringLiteral("50 50")});
        writeFile(QStringLiteral("lists/units/far.lss"), crlf(far));
        QStringList inh{QStringLiteral("version 2"), QStringLiteral("Inhomogeneity"), QStringLiteral("Clay")};
        for (int i = 0; i < 6; ++i)
            inh << QStringLiteral(" 1 ");
        inh << QStringLiteral("True") << QStringLiteral("False") << QStringLiteral("False") << QStringLiteral("False")
            << QStringLiteral("False") << QStringLiteral("__NONE__") << QStringLiteral("__NONE__")
            << QStringLiteral(" 0 ") << QStringLiteral(" 0 ") << QStringLiteral("False") << QStringLiteral("False")
            << QStringLiteral("3 3") << QStringLiteral("4 4") << QStringLiteral("end");
        writeFile(QStringLiteral("lists/units/clay.inh"), crlf(inh));
    }
    // Writes the list into the lists folder and queues its path as the answer to the open dialog,
    // so it has to be called before ToolsImportHUC, and in the order in which the dialogs are
    // expected.
    void chooseList(const QString &name, const QStringList &lines)
    {
        writeFile(QStringLiteral("lists/") + name, crlf(lines));
        prompter.expectOpenFiles(QStringLiteral("Open HUC file"), {path(QStringLiteral("lists/") + name)});
    }
    // The message shows the name as the import joined it, so callers pass the full path, including
    // any quotes the list line left in the name.
    void expectMissing(const QString &file, const QString &title)
    {
        prompter.expectMessage(title,
                               QStringLiteral("File ") + file +
                                   QStringLiteral(" does not exist!\rQUARN will ignore this file and continue."),
                               MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    }
    // Ends in a slash, so names can be appended directly, and it matches the form in which the
    // import reports and remembers the folder.
    QString lists() const { return path(QStringLiteral("lists/")); }
};

TEST_F(HucList, FilesOfEverySectionAreRead)
{
    // Each entry covers one parsing rule. A name before the first section is ignored, section
    // keywords match in any case, only the first word of a file line counts, and a name may follow
    // its keyword on the same line, as with FARFIELD. The tab before clay.inh is skipped. near.lss
    // is looked up before the path line takes effect, far.lss and clay.inh after it.
    chooseList(QStringLiteral("valley.huc"),
               {"ignored.lss", "NearField", "near.lss  also-ignored.lss", "path \"units\"", "FARFIELD far.lss",
                "Inhomogeneities", "\tclay.inh"});
    // The path line inside a section offers the word after "path" as a file.
    expectMissing(lists() + QStringLiteral("units/\"units\""), QStringLiteral("No File"));
    // Only files that were read are counted: the missing "units" entry stands in the near-field
    // section, yet that count stays at 1.
    prompter.expectMessage(QStringLiteral("HUC Import Complete"),
                           QStringLiteral("Import of ") + lists() +
                               QStringLiteral("valley.huc complete.\r1 Nearfield linesink files (.lss) were read in.\r1 "
                                              "Farfield linesink files (.lss) were read in.\r1 Inhomogeneity files (.inh) "
                                              "were read in."),
                           MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    ToolsImportHUC(host);
    EXPECT_EQ(rows(QStringLiteral("SELECT Label FROM Domains ORDER BY rowid")),
              (QStringList{"Valley", "Far_Field_Valley", "Model_Valley", "Upper"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Label, Farfield FROM LinesinkStrings ORDER BY rowid")),
              (QStringList{"Creek|0", "Upper creek|1"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Label FROM Inhomogeneities")), QStringList{"Clay"});
    // The whole event list is compared, order included. Both linesink files hold boundaries and
    // linesinks, yet each menu event appears once, and the zoom comes last.
    EXPECT_EQ(host.events,
              (QStringList{"enable Layermenu(1)", "check Layermenu(1)", "disable Import(7)", "enable Layermenu(15)",
                           "enable View_HU(0)", "check View_HU(0)", "enable View_HU(1)", "check View_HU(1)",
                           "zoom extents"}));
    // The key is spelled "Open HUC File" while the dialog title has a small "file", so the two
    // strings are not interchangeable.
    EXPECT_EQ(host.folders.value(QStringLiteral("Open HUC File")), lists());
}

TEST_F(HucList, NamesMayNotLeaveTheListsFolder)
{
    // The target exists, so the refusals below cannot be confused with the message for a missing
    // file.
    writeFile(QStringLiteral("outside.lss"), crlf({QStringLiteral("version 2")}));
    // The link itself sits inside lists and only its target is outside, so this case needs the
    // link resolved, not just its name compared. Without the link the case would test nothing,
    // hence the ASSERT.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside.lss")), path(QStringLiteral("lists/link.lss"))));
    const QString outsideAbsolute = path(QStringLiteral("outside.lss"));
    const QString insideAbsolute = lists() + QStringLiteral("near.lss");
    chooseList(QStringLiteral("escape.huc"), {"nearfield", "../outside.lss", "units/../../outside.lss",
                                              outsideAbsolute, "link.lss", insideAbsolute});
    // Relative names are shown behind the list's folder with their ".." steps kept, while an
    // absolute name is shown as written. A refused name does not end the list: the last entry is
    // still read.
    for (const QString &shown : {lists() + QStringLiteral("../outside.lss"),
                                 lists() + QStringLiteral("units/../../outside.lss"), outsideAbsolute,
                                 lists() + QStringLiteral("link.lss")})
        prompter.expectMessage(QStringLiteral("No File"),
                               QStringLiteral("File ") + shown +
                                   QStringLiteral(" lies outside the folder of its list!\rQUARN will ignore this file "
                                                  "and continue."),
                               MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    // An absolute name inside the folder is read as written.
    prompter.expectMessage(QStringLiteral("HUC Import Complete"),
                           QStringLiteral("Import of ") + lists() +
                               QStringLiteral("escape.huc complete.\r1 Nearfield linesink files (.lss) were read "
                                              "in.\r0 Farfield linesink files (.lss) were read in.\r0 Inhomogeneity "
                                              "files (.inh) were read in."),
                           MsgButtons::Ok, MsgIcon::Information, MsgAnswer::Ok);
    ToolsImportHUC(host);
    EXPECT_EQ(count(QStringLiteral("LinesinkStrings")), 1);
}

TEST_F(HucList, PathLinesThatLeaveTheFolderEndTheList)
{
    // The three folders climb directly, climb after first descending, and start from the root.
    // Each pass reads near.lss again before its path line fails, and each reading adds another
    // Creek, which gives the final count of 3.
    for (const char *folder : {"..", "units/../..", "/etc"}) {
        SCOPED_TRACE(folder);
        // The farfield lines after the path line must not be reached; no message is queued for a
        // lookup of passwd.
        chooseList(QStringLiteral("up.huc"), {"nearfield", "near.lss", QStringLiteral("path \"%1\"").arg(QLatin1String(folder)),
                                              "farfield", "passwd"});
        prompter.expectMessage(QString(),
                               QStringLiteral("Could not read HUC file.\rPath/File access error: the folder \"") +
                                   QLatin1String(folder) + QStringLiteral("\" lies outside the folder of the list"),
                               MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
        ToolsImportHUC(host);
    }
    // The file read before each refusal stays; nothing else was read.
    EXPECT_EQ(count(QStringLiteral("LinesinkStrings")), 3);
}

// Calls the two path functions directly with the list folder "/l/", without creating any files, so
// the results rest on the names given.
TEST(HucListPaths, FoldersAndNamesStayInTheListsFolder)
{
    struct Case
    {
        // Empty when no path line has been read; names are then joined to the list's own folder.
        const char *pathFolder; // as hucListFolder gives it
        const char *name;
        // An empty optional means the name is refused; otherwise this is the joined path, not
        // normalised.
        std::optional<QString> expected;
    };
    // Two dots inside a name, as in a..b.lss, are no climb. From /l/u/, "../a.lss" lands in /l/
    // and is accepted, while "../../a.lss" lands in the root and is refused. "/l2/a.lss" shares
    // the leading characters "/l" but not the folder, so a comparison without the closing slash
    // would wrongly accept it.
    const Case files[] = {
        {"", "a.lss", QStringLiteral("/l/a.lss")},
        {"/l/rel/", "a..b.lss", QStringLiteral("/l/rel/a..b.lss")},
        {"", "/l/u/a.lss", QStringLiteral("/l/u/a.lss")},
        {"/l/u/", "../a.lss", QStringLiteral("/l/u/../a.lss")},
        {"", "/abs/a.lss", std::nullopt},
        {"", "../a.lss", std::nullopt},
        {"/l/u/", "../../a.lss", std::nullopt},
        {"", "/l2/a.lss", std::nullopt},
    };
    for (const Case &c : files)
        EXPECT_EQ(hucListFilePath(QStringLiteral("/l/"), QLatin1String(c.pathFolder), QLatin1String(c.name)), c.expected)
            << c.pathFolder << " " << c.name;
    // An accepted folder comes back absolute and with a closing slash, ready for a name to be
    // appended; "." therefore gives "/l/./".
    const std::pair<const char *, std::optional<QString>> folders[] = {
        {"units", QStringLiteral("/l/units/")}, {"/l/u", QStringLiteral("/l/u/")}, {".", QStringLiteral("/l/./")},
        {"..", std::nullopt},                   {"/etc", std::nullopt},             {"u/../..", std::nullopt},
        {"/l2", std::nullopt},
    };
    for (const auto &[folder, expected] : folders)
        EXPECT_EQ(hucListFolder(QStringLiteral("/l/"), QLatin1String(folder)), expected) << folder;
}

TEST_F(HucList, ListsThatCannotBeRead)
{
    // A list that does not exist is asked for again.
    prompter.expectOpenFiles(QStringLiteral("Open HUC file"), {path(QStringLiteral("lists/none.huc"))});
    prompter.expectMessage(QStringLiteral("No File"), QStringLiteral("File does not exist!"), MsgButtons::Ok,
                           MsgIcon::Exclamation, MsgAnswer::Ok);
    // The folder after "path" has no quotes here, and the reader takes the folder from between
    // quotes, so the line fails instead of being read as units.
    chooseList(QStringLiteral("bad.huc"), {"nearfield", "near.lss", "path units"});
    prompter.expectMessage(QString(),
                           QStringLiteral("Could not read HUC file.\rSubscript out of range: the path line holds no "
                                          "quoted folder"),
                           MsgButtons::Ok, MsgIcon::Critical, MsgAnswer::Ok);
    // One call plays all four queued prompts: the missing list, its message, the second choice and
    // the read failure.
    ToolsImportHUC(host);
    // The file read before the failure stays; the map was not zoomed.
    EXPECT_EQ(count(QStringLiteral("LinesinkStrings")), 1);
    EXPECT_FALSE(host.events.contains(QStringLiteral("zoom extents")));

    // An empty selection stands for a cancelled dialog; the import then returns without any
    // message.
    prompter.expectOpenFiles(QStringLiteral("Open HUC file"), {});
    ToolsImportHUC(host);
}

} // namespace
