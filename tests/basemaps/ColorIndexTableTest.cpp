/*
 * Checks the conversion of a drawing colour index to a packed colour, and the reading of such an
 * index from text. The table runs as one parameterized test over pairs of index and colour, and
 * the index is printed when a pair fails. The text cases follow as plain expectations.
 */
#include "basemaps/ColorIndexTable.h"

#include "base/QuarnError.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

struct IndexCase
{
    qint32 index;
    ColorRef color;
};

class ColorIndexTableTest : public ::testing::TestWithParam<IndexCase>
{
};

TEST_P(ColorIndexTableTest, GivesTheColourOfTheTable)
{
    EXPECT_EQ(CADColorConvert(GetParam().index), GetParam().color) << GetParam().index;
}

// Beyond 255 the number is itself taken as a colour, cut to its low 24 bits: 256 stays 256, while
// 16777216 (2 to the 24th) gives 0 and 16777217 gives 1. The exception is -1, which comes back
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Entries, ColorIndexTableTest,
    ::testing::Values(IndexCase{0, 0}, IndexCase{7, 0}, IndexCase{8, 0}, IndexCase{9, 0}, IndexCase{1, 255},
                      IndexCase{10, 255}, IndexCase{2, 65535}, IndexCase{50, 65535}, IndexCase{3, rgbColor(0, 255, 0)},
                      IndexCase{4, rgbColor(0, 255, 255)}, IndexCase{5, rgbColor(0, 0, 255)},
                      IndexCase{6, rgbColor(255, 0, 255)}, IndexCase{255, 16777215}, IndexCase{250, 5526612},
                      IndexCase{11, rgbColor(255, 128, 128)}, IndexCase{12, rgbColor(166, 0, 0)},
                      IndexCase{13, rgbColor(166, 83, 83)}, IndexCase{14, 128}, IndexCase{15, rgbColor(128, 64, 64)},
                      IndexCase{16, 76}, IndexCase{17, rgbColor(76, 38, 38)}, IndexCase{18, rgbColor(38, 0, 0)},
                      IndexCase{19, rgbColor(38, 19, 19)}, IndexCase{20, rgbColor(255, 64, 0)},
                      IndexCase{21, rgbColor(255, 159, 128)}, IndexCase{22, rgbColor(166, 41, 0)},
                      IndexCase{23, rgbColor(166, 104, 83)}, IndexCase{24, rgbColor(128, 32, 0)},
                      IndexCase{25, rgbColor(128, 80, 64)}, IndexCase{245, rgbColor(128, 64, 80)},
                      IndexCase{249, rgbColor(38, 19, 24)}, IndexCase{254, rgbColor(221, 221, 221)},
                      IndexCase{256, 256}, IndexCase{16777215, 16777215}, IndexCase{16777216, 0},
                      IndexCase{16777217, 1}, IndexCase{-1, -1}));

TEST(ColorIndexFromText, ReadsTheLeadingNumberRoundingHalvesToEven)
{
    EXPECT_EQ(colorIndexFromText(QStringLiteral("1")), 1);
    EXPECT_EQ(colorIndexFromText(QStringLiteral("2.5")), 2);
    EXPECT_EQ(colorIndexFromText(QStringLiteral("3.5")), 4);
    // Text without a leading number gives 0 and no error.
    EXPECT_EQ(colorIndexFromText(QStringLiteral("red")), 0);
    EXPECT_EQ(colorIndexFromText(QStringLiteral(" 12 m")), 12);
    // The exponent is read as part of the number, and 1e12 does not fit in 32 bits, so the call
    // throws.
    EXPECT_THROW(colorIndexFromText(QStringLiteral("1e12")), QuarnError);
}

} // namespace
} // namespace quarn
