/*
 * Checks how a picture is fitted between page margins, how it lands on a real PDF page, and how
 * the margins typed in page setup are stored. The fit is tested first as plain arithmetic, then
 * through a PDF that pdftoppm turns back into pixels, so the printed place can be measured. The
 * page setup test works on a freshly created project database and compares the in-memory margins
 * with the Model row after an accepted entry and after a refused one.
 */
#include "view/MapPrint.h"

#include "ImageProbe.h"
#include "ScriptedPrompter.h"
#include "db/NewDatabase.h"
#include "db/Database.h"

#include <QPageLayout>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::ScriptedPrompter;

TEST(PrintFit, PictureKeepsItsProportionsInsideTheMargins)
{
    // 8 x 10.5 inches printable, an offset of 0.25 inch at left and top, 100 dpi.
    const PrinterMetrics m{800, 1050, 100, 100, 25, 25};
    // The four values are left, right, top and bottom, in inches.
    const PrintMargins margins{1, 1, 1, 1};
    // Usable: 8 - 0.5 - 2 = 5.5 wide, 10.5 - 0.5 - 2 = 8 high.
    const std::optional<QRectF> wide = printFit(m, margins, QSize(200, 100));
    // The usable area is 550 x 800 dots. A 2:1 picture is limited by the width, giving 550 x 275;
    // a 1:4 picture is limited by the height, giving 200 x 800. Both start at 1 inch times 100
    // dpi, so the printer's offset is not added to the corner.
    ASSERT_TRUE(wide);
    EXPECT_EQ(*wide, QRectF(100, 100, 550, 275)) << "width fills, height follows";
    const std::optional<QRectF> tall = printFit(m, margins, QSize(100, 400));
    ASSERT_TRUE(tall);
    EXPECT_EQ(*tall, QRectF(100, 100, 200, 800)) << "height fills, width follows";
    // 8 - 0.5 - 8 leaves -0.5 inch of width, so there is no rectangle to return.
    EXPECT_FALSE(printFit(m, PrintMargins{4, 4, 1, 1}, QSize(200, 100))) << "no room left";
}

// The printed page, rendered back from the PDF by pdftoppm.
QImage renderPdf(const QString &pdf, int dpi)
{
    // The image is written beside the PDF, so it disappears with the test's temporary directory.
    // With -singlefile, pdftoppm appends .png without a page number, which makes the name to load
    // predictable.
    const QString base = pdf + QStringLiteral(".page");
    QProcess run;
    run.start(QStringLiteral("pdftoppm"),
              {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
               base});
    // waitForFinished also returns false when pdftoppm cannot be started, so a missing tool gives
    // a null image that the caller has to check for.
    if (!run.waitForFinished(60000) || run.exitCode() != 0)
        return QImage();
    return QImage(base + QStringLiteral(".png"));
}

TEST(Fileprint, PdfPageHoldsThePictureAtTheMargins)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("map.pdf"));
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 128));
    {
        // The inner block destroys the writer before the PDF is read, so the file is complete by
        // then.
        QPdfWriter writer(pdf);
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        ScriptedPrompter prompter;
        ASSERT_TRUE(Fileprint(writer, picture, PrintMargins{1, 1, 2, 1}, 1, prompter));
    }
    const QImage page = renderPdf(pdf, 50);
    ASSERT_FALSE(page.isNull()) << "pdftoppm (poppler-utils) renders the page";
    ASSERT_EQ(page.size(), QSize(425, 550)); // 8.5 x 11 inches at 50 dpi
    // Usable width 6.5 inches: the picture is 6.5 x 3.25 inches from (1, 2) inches.
    const QRect painted = test::paintedRect(page);
    EXPECT_NEAR(painted.left(), 50, 1);
    EXPECT_NEAR(painted.top(), 100, 1);
    EXPECT_NEAR(painted.width(), 325, 2);
    EXPECT_NEAR(painted.height(), 163, 2);
    const QRgb centre = test::pixel(page, painted.center().x(), painted.center().y());
    EXPECT_LT(qRed(centre), 30);
    EXPECT_GT(qBlue(centre), 100);
}

TEST(Fileprint, MarginsThatLeaveNoRoomPrintNothingWithoutABox)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("none.pdf"));
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPdfWriter writer(pdf);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    ScriptedPrompter prompter; // no script: any box fails the test
    // Left and right margins of 5 + 4 = 9 inches exceed the 8.5 inch width of Letter paper.
    EXPECT_FALSE(Fileprint(writer, picture, PrintMargins{5, 4, 1, 1}, 1, prompter));
}

TEST(FilePrintSetup, StoresAllFourOrNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.qrn"));
    createProjectDatabase(path);
    Database db = Database::open(path);
    ScriptedPrompter prompter;
    PrintMargins margins;
    int drawBox = 1;
    EXPECT_EQ(pageSetupTexts(margins, drawBox).left, QStringLiteral("1"));

    PageSetupTexts texts{QStringLiteral("0.5"), QStringLiteral("0.75"), QStringLiteral("1.5"), QStringLiteral("2"), 0};
    ASSERT_TRUE(FilePrintSetup(db, texts, margins, drawBox, prompter));
    EXPECT_DOUBLE_EQ(margins.right, 0.75);
    EXPECT_EQ(drawBox, 0);
    EXPECT_EQ(db.firstRow(QStringLiteral("select MARGINLeft, MARGINRight, MARGINTop, MARGINBottom, MARGINDrawBox "
                                         "from Model")),
              (QVariantList{0.5, 0.75, 1.5, 2.0, 0}));

    // The left text is a valid number and the right one is not, which shows that all texts are
    // converted before any margin is changed.
    texts = PageSetupTexts{QStringLiteral("3"), QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("1"), 1};
    prompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"),
                           QStringLiteral("Unhandled error in FilePrintSetup\rQUARN may have become unstable.  For "
                                          "best results, exit QUARN and restart\rIf the problem persists, contact "
                                          "the authors\rType mismatch"));
    EXPECT_FALSE(FilePrintSetup(db, texts, margins, drawBox, prompter));
    // Both the caller's margins and the Model row must still hold the 0.5 from the accepted entry.
    EXPECT_DOUBLE_EQ(margins.left, 0.5) << "nothing taken over";
    EXPECT_EQ(db.scalar(QStringLiteral("select MARGINLeft from Model")).toDouble(), 0.5);

    // The dialog checks nothing else: negative margins and margins that
    // leave no room are stored as typed.
    texts = PageSetupTexts{QStringLiteral("-0.5"), QStringLiteral("20"), QStringLiteral("1"), QStringLiteral("1"), 1};
    ASSERT_TRUE(FilePrintSetup(db, texts, margins, drawBox, prompter));
    EXPECT_DOUBLE_EQ(margins.left, -0.5);
    EXPECT_EQ(db.firstRow(QStringLiteral("select MARGINLeft, MARGINRight from Model")), (QVariantList{-0.5, 20.0}));
}

} // namespace
} // namespace quarn
