// The vector-export dialog's rules without its widgets.

#include "export/cad/VectorExport.h"

#include <gtest/gtest.h>

using namespace quarn;

namespace {

// Checks the state behind the vector-export window as plain data, with no application or widget
// running. A file mode sets the caption and whether a layer name applies, a choice sets the option
// and its name, and ok() or cancel() sets the result. ok() hands a refusal back as a title and
// text instead of showing a box.
TEST(VectorExportState, FileModesSetCaptionAndLayerName)
{
    VectorExportState s;
    EXPECT_EQ(s.caption, "Export Vector File                (F1 for Help)");
    EXPECT_EQ(s.selected, 0);
    s.setFileMode(QStringLiteral("DXF"));
    EXPECT_EQ(s.caption, "Export DXF File");
    EXPECT_TRUE(s.layerNameEnabled);
    EXPECT_EQ(s.layerName, "CONTOURS");
    s.setFileMode(QStringLiteral("BLN"));
    EXPECT_EQ(s.caption, QString::fromUtf8("Export SURFER\u00AE BLN File"));
    EXPECT_FALSE(s.layerNameEnabled);
    EXPECT_EQ(s.layerName, "");
    // A click fills the name in either mode.
    s.choose(1);
    EXPECT_EQ(s.layerName, "PATHLINES");
    EXPECT_EQ(s.mode(), 1);
}

TEST(VectorExportState, KindTextsAndModes)
{
    const char *texts[] = {"CONTOURS", "PATHLINES", "CAPZONES", "ELEMENTS", "ELEMENTS"};
    const int modes[] = {0, 1, 2, 3, 3};
    // Option -1 means that nothing is chosen. It has no place in the arrays, so it uses entry 4,
    // which equals option 3: "ELEMENTS" and mode 3.
    for (int option = -1; option < 4; ++option) {
        VectorExportState s;
        s.selected = option;
        EXPECT_EQ(VectorExportState::kindText(option), QString::fromLatin1(texts[option < 0 ? 4 : option]));
        EXPECT_EQ(s.mode(), modes[option < 0 ? 4 : option]);
    }
}

TEST(VectorExportState, WithoutASolutionTheSolutionOptionsAreClearedAndOkWantsAChoice)
{
    for (int option : {0, 1}) {
        VectorExportState s;
        s.selected = option;
        // Losing the solution clears options 0 and 1, which need one. The refused ok() then leaves
        // the result at 0, so the window knows to stay open.
        s.activate(false);
        EXPECT_EQ(s.selected, -1);
        const auto refusal = s.ok();
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->title, "Choose Type");
        EXPECT_EQ(refusal->text, "Please choose a type to export.");
        EXPECT_EQ(s.result, 0);
        s.choose(3);
        EXPECT_FALSE(s.ok().has_value());
        EXPECT_EQ(s.result, 1);
        EXPECT_EQ(s.mode(), 3);
    }
    VectorExportState kept;
    kept.choose(2);
    kept.activate(false);
    // Option 2 needs no solution and survives the same call.
    EXPECT_EQ(kept.selected, 2);
    kept.choose(0);
    kept.activate(true);
    EXPECT_EQ(kept.selected, 0);
    kept.cancel();
    EXPECT_EQ(kept.result, 2);
}

} // namespace
