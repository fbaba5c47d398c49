// The one GDAL set-up of the program and the companions: a name is opened as
// the file it names, nothing opens outside openLocalDataset(), no driver opens
// a name of its own ("MEM:::"), writers still write, and GDAL reaches no
// network.

#include "GdalSetup.h"

#include "BaseMapFixtures.h"
#include "LoopbackServer.h"

#include <QDir>
#include <QTemporaryDir>

#include <cpl_http.h>
#include <cpl_vsi.h>
#include <gdal.h>

#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::test;

namespace {

int firstPixel(GDALDatasetH ds)
{
    unsigned char value = 0;
    EXPECT_EQ(GDALRasterIO(GDALGetRasterBand(ds, 1), GF_Read, 0, 0, 1, 1, &value, 1, 1, GDT_Byte, 0, 0), CE_None);
    return value;
}

TEST(GdalSetup, OpensTheFileItIsGivenAndNothingElse)
{
    gdalsetup::startGdal();
    QTemporaryDir dir;
    writeGreyGeoTiff(dir.filePath(QStringLiteral("a.tif")), 4, 0, 0, 4, 4, 10);
    // A file whose name GDAL would read as "the first image of a.tif".
    writeGreyGeoTiff(dir.filePath(QStringLiteral("GTIFF_DIR:1:a.tif")), 4, 0, 0, 4, 4, 20);
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    GDALDatasetH prefixed = gdalsetup::openLocalDataset("GTIFF_DIR:1:a.tif", GDAL_OF_RASTER, nullptr);
    const bool refusedMemory =
        !gdalsetup::openLocalDataset("MEM:::DATAPOINTER=0x10,PIXELS=4,LINES=4", GDAL_OF_RASTER, nullptr);
    QDir::setCurrent(working);
    ASSERT_NE(prefixed, nullptr);
    EXPECT_EQ(firstPixel(prefixed), 20);
    GDALClose(prefixed);
    EXPECT_TRUE(refusedMemory);

    const std::string a = dir.filePath(QStringLiteral("a.tif")).toStdString();
    EXPECT_EQ(gdalsetup::openLocalDataset("/vsisubfile/0_1000," + a, GDAL_OF_RASTER, nullptr), nullptr);
    EXPECT_EQ(gdalsetup::openLocalDataset(dir.path().toStdString(), GDAL_OF_RASTER | GDAL_OF_VECTOR, nullptr),
              nullptr);
    // Outside openLocalDataset() no reader opens anything, as GDAL's own
    // opens of the names it finds in files go.
    EXPECT_EQ(GDALOpen(a.c_str(), GA_ReadOnly), nullptr);
    EXPECT_EQ(GDALOpen("MEM:::DATAPOINTER=0x10,PIXELS=4,LINES=4", GA_ReadOnly), nullptr);

    // The writers the converters and the warper use still write.
    GDALDatasetH image = gdalsetup::openLocalDataset(a, GDAL_OF_RASTER, gdalsetup::kImageReaders);
    ASSERT_NE(image, nullptr);
    GDALDatasetH virtualCopy = GDALCreateCopy(GDALGetDriverByName("VRT"), "", image, FALSE, nullptr, nullptr, nullptr);
    ASSERT_NE(virtualCopy, nullptr);
    EXPECT_EQ(firstPixel(virtualCopy), 10);
    GDALClose(virtualCopy);
    GDALDatasetH memory = GDALCreate(GDALGetDriverByName("MEM"), "", 4, 4, 1, GDT_Byte, nullptr);
    EXPECT_NE(memory, nullptr);
    GDALClose(memory);
    GDALClose(image);
}

TEST(GdalSetup, ReachesNoNetwork)
{
    gdalsetup::startGdal();
    LoopbackServer server;
    ASSERT_TRUE(server.listening());
    const std::string url = server.url() + "x.tif";
    VSIStatBufL stat;
    for (const std::string &name : {"/vsicurl/" + url, "/vsicurl_streaming/" + url, "/vsicurl?url=" + url,
                                    "/vsigzip//vsicurl/" + url}) {
        EXPECT_NE(VSIStatL(name.c_str(), &stat), 0) << name;
        EXPECT_EQ(VSIFOpenL(name.c_str(), "rb"), nullptr) << name;
    }
    CPLHTTPResult *result = CPLHTTPFetch(url.c_str(), nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result->nStatus, 0);
    CPLHTTPDestroyResult(result);
    EXPECT_EQ(server.connections(), 0);
}

} // namespace
