// The State Plane zone tables and the transformation between projections,
// against PROJ's own coordinate reference systems.

#include "CompanionTestSupport.h"

#include "CompanionMain.h"
#include "MapProjection.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::companions;
using namespace quarn::test;

namespace {

ZoneTables tables()
{
    const std::string bin = buildProgramFolder().toStdString();
    return ZoneTables::read(bin + "NAD27SP", bin + "NAD83SP");
}

constexpr double kUsFoot = 1200.0 / 3937.0;

} // namespace

TEST(MapProjection, TablesHoldEveryStatePlaneZoneOfTheList)
{
    const ZoneTables t = tables();
    EXPECT_EQ(t.nad27.size(), 134u);
    EXPECT_EQ(t.nad83.size(), 129u);
    for (int code : {101, 5010, 2111, 3104, 5201, 5202, 5300, 5400})
        EXPECT_TRUE(t.nad27.count(code)) << code;
    for (int code : {2101, 2102, 2103, 5300, 5400})
        EXPECT_FALSE(t.nad83.count(code)) << code;
    // Zones NAD83 merged carry the merged zone.
    EXPECT_EQ(t.nad83.at(2501), t.nad83.at(2503));
    EXPECT_EQ(t.nad83.at(407), t.nad83.at(405));
}

// Each zone against PROJ's EPSG definition of the same zone (whose units may
// be US feet): a point carried from the zone into a neighbouring zone of the
// same datum lands where PROJ's own CRSs put it, to a millimetre.
TEST(MapProjection, ZonesAgreeWithTheirEpsgDefinitions)
{
    const ZoneTables t = tables();
    const struct
    {
        int code;
        const char *datum;
        const char *epsg;
        int other;
        const char *otherEpsg;
        double unit; // metres per unit of both EPSG CRSs
        double x, y; // metres in the zone
    } cases[] = {
        {101, "NAD83", "EPSG:26929", 102, "EPSG:26930", 1.0, 210000, 320000},         // Alabama East
        {2203, "NAD83", "EPSG:26993", 2202, "EPSG:26992", 1.0, 600000, 300000},       // Minnesota South
        {2203, "NAD27", "EPSG:26793", 2202, "EPSG:26792", kUsFoot, 600000, 300000},   // US feet
        {2111, "NAD27", "EPSG:26811", 2112, "EPSG:26812", kUsFoot, 600000, 200000},   // Michigan's ellipsoid
        {3104, "NAD27", "EPSG:4456", 3103, "EPSG:32017", kUsFoot, 700000, 100000},    // Long Island
        {5002, "NAD83", "EPSG:26932", 5003, "EPSG:26933", 1.0, 500000, 900000},       // Alaska 2 and 3
        {1703, "NAD83", "EPSG:32199", 1702, "EPSG:26982", 1.0, 1000000, 50000},       // Louisiana Offshore
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.epsg);
        MapTransform ours(c.code, c.datum, c.other, t);
        double x = c.x, y = c.y;
        ours.transform(x, y);
        const auto [px, py] = projTransform(c.epsg, c.otherEpsg, c.x / c.unit, c.y / c.unit);
        EXPECT_NEAR(x, px * c.unit, 0.001);
        EXPECT_NEAR(y, py * c.unit, 0.001);
    }
}

TEST(MapProjection, UtmZonesAreOnTheDatumTheyAreGiven)
{
    const ZoneTables t = tables();
    const struct
    {
        const char *datum, *from, *to;
    } cases[] = {{"NAD27", "EPSG:26715", "EPSG:26716"}, {"NAD83", "EPSG:26915", "EPSG:26916"}};
    for (const auto &c : cases) {
        MapTransform ours(15, c.datum, 16, t);
        double x = 700000, y = 4500000;
        ours.transform(x, y);
        const auto [px, py] = projTransform(c.from, c.to, 700000, 4500000);
        EXPECT_NEAR(x, px, 1e-6) << c.datum;
        EXPECT_NEAR(y, py, 1e-6) << c.datum;
    }
    // NAD27 and NAD83 differ here by tens of metres: the datum is not ignored.
    MapTransform nad27(15, "NAD27", 2203, t), nad83(15, "NAD83", 2203, t);
    double x27 = 500000, y27 = 4900000, x83 = 500000, y83 = 4900000;
    nad27.transform(x27, y27);
    nad83.transform(x83, y83);
    const auto [px, py] = projTransform("EPSG:26715", "EPSG:26793", 500000, 4900000);
    EXPECT_NEAR(x27, px * 1200.0 / 3937.0, 0.001);
    EXPECT_NEAR(y27, py * 1200.0 / 3937.0, 0.001);
    EXPECT_GT(std::fabs(x27 - x83) + std::fabs(y27 - y83), 1000.0); // other false origins
}

TEST(MapProjection, AShiftBetweenNad27AndNad83WithoutItsGridIsRefusedNotApproximated)
{
    const ZoneTables t = tables();
    const struct
    {
        int from;
        const char *fromDatum;
        int to;
        const char *toDatum;
        SourceArea area;
        const char *message;
    } cases[] = {
        {2203, "NAD27", 15, "NAD83", {600000, 300000, 601000, 301000},
         "the datum shift from State Plane zone 2203 (NAD27) to UTM zone 15 (NAD83) needs the PROJ grid "
         "us_noaa_conus.tif, which is not installed; nothing was reprojected"},
        {15, "NAD27", 15, "NAD83", {500000, 4900000, 501000, 4901000},
         "the datum shift from UTM zone 15 (NAD27) to UTM zone 15 (NAD83) needs the PROJ grid "
         "us_noaa_conus.tif, which is not installed; nothing was reprojected"},
    };
    for (const auto &c : cases) {
        try {
            MapTransform shift(c.from, c.fromDatum, c.to, c.toDatum, t, c.area);
            ADD_FAILURE() << "no refusal: " << shift.description();
        } catch (const CompanionError &error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}
