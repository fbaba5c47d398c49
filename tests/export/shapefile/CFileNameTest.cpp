// File specifications: which paths are accepted, their base names and
// extensions, and replacing either in place.

#include "export/shapefile/CFileName.h"
#include "export/shapefile/ShapeError.h"

#include <gtest/gtest.h>

using namespace quarn;

// Each row gives a spec with the base and extension it must split into. The split is at the last
// "." of the file name: "/data/roads.old.shp" gives "roads.old" and "shp". Letter case and blanks
// are kept, a "." in a folder name plays no part, and "/data/.shp" is accepted with an empty base
// name.
TEST(CFileName, AcceptsAbsolutePathsWithAnExtension)
{
    struct Row
    {
        const char *spec;
        const char *base;
        const char *extension;
    };
    const Row rows[] = {
        {"/data/roads.shp", "roads", "shp"},
        {"/data/roads.old.shp", "roads.old", "shp"},
        {"/my data/Roads.SHP", "Roads", "SHP"},
        {"/roads.shp", "roads", "shp"},
        {"/old.maps/zones.shapes", "zones", "shapes"},
        {"/data/.shp", "", "shp"},
    };
    for (const Row &row : rows) {
        CFileName name;
        ASSERT_NO_THROW(name.SetFileSpec(QString::fromUtf8(row.spec))) << row.spec;
        EXPECT_EQ(name.GetFileSpec(), QString::fromUtf8(row.spec));
        EXPECT_EQ(name.GetBaseName(), QString::fromUtf8(row.base)) << row.spec;
        EXPECT_EQ(name.GetExtension(), QString::fromUtf8(row.extension)) << row.spec;
    }
}

// A refused spec must throw and leave the earlier one in place, so each case starts from a valid
// spec and compares it again after the throw.
TEST(CFileName, RefusesWhatIsNoFullFileName)
{
    const char *refused[] = {
        "",                      // empty
        "roads.shp",             // not absolute
        "C:\\data\\roads.shp",   // a Windows path
        "//server/roads.shp",    // two "/" together
        "/data//roads.shp",
        "/data/../roads.shp",    // two "." together
        "/data/roads..shp",
        "/data/roads",           // no extension
        "/old.maps/roads",       // a "." only in a folder name
        "/data/a<b.shp", "/data/a>b.shp", "/data/a:b.shp", "/data/a|b.shp", "/data/a*b.shp", "/data/a?b.shp",
        "/data/a\"b.shp", "/data/a\\b.shp",
    };
    for (const char *spec : refused) {
        CFileName name;
        name.SetFileSpec(QStringLiteral("/kept/as.is"));
        try {
            name.SetFileSpec(QString::fromUtf8(spec));
            ADD_FAILURE() << "accepted " << spec;
        } catch (const ShapeError &e) {
            // The number has its top bit set, so the int is negative: 0x80040203 becomes
            // -2147220989.
            EXPECT_EQ(e.number(), int(0x80040203u)) << spec;
            EXPECT_EQ(e.source(), QStringLiteral("C_FileName::SetFileSpec"));
            EXPECT_EQ(e.description(), QStringLiteral("The FileSpec is invalid"));
        }
        EXPECT_EQ(name.GetFileSpec(), QStringLiteral("/kept/as.is")) << spec;
    }
}

TEST(CFileName, ReplacesExtensionAndBaseName)
{
    CFileName name;
    name.SetFileSpec(QStringLiteral("/data/roads.shp"));
    name.SetExtension(QStringLiteral("dbf"));
    EXPECT_EQ(name.GetFileSpec(), QStringLiteral("/data/roads.dbf"));
    name.SetBaseName(QStringLiteral("lakes"));
    EXPECT_EQ(name.GetFileSpec(), QStringLiteral("/data/lakes.dbf"));

    struct Row
    {
        bool extension;
        const char *text;
    };
    // The same object goes through all six refusals, so one replacement that took effect before
    // its throw would show in the final comparison. An empty text is refused for the extension as
    // well as for the base name, although SetFileSpec accepts an empty base in "/data/.shp".
    const Row refused[] = {{true, ""}, {true, "a\\b"}, {true, "a/b"}, {false, "a:b"}, {false, ""}, {false, "x/y"}};
    for (const Row &row : refused) {
        try {
            if (row.extension)
                name.SetExtension(QString::fromUtf8(row.text));
            else
                name.SetBaseName(QString::fromUtf8(row.text));
            ADD_FAILURE() << "accepted " << row.text;
        } catch (const ShapeError &e) {
            EXPECT_EQ(e.number(), int(0x80040203u));
            EXPECT_EQ(e.source(), row.extension ? QStringLiteral("C_FileName::SetExtension")
                                                : QStringLiteral("C_FileName::SetBaseName"));
        }
    }
    EXPECT_EQ(name.GetFileSpec(), QStringLiteral("/data/lakes.dbf"));

    // A name that was never set answers with empty texts and throws nothing. Setting its extension
    // then gives the bare text "shp", without a "." in front and without the absolute path that
    // SetFileSpec asks for.
    CFileName empty;
    EXPECT_EQ(empty.GetFileSpec(), QString());
    EXPECT_EQ(empty.GetBaseName(), QString());
    EXPECT_EQ(empty.GetExtension(), QString());
    empty.SetExtension(QStringLiteral("shp"));
    EXPECT_EQ(empty.GetFileSpec(), QStringLiteral("shp"));
}
