#include "platform/gui/PleaseWait.h"
#include "platform/gui/WindowPlacement.h"

#include "platform/PromptMapping.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>

using namespace quarn;

TEST(PleaseWait, ShowsTextAtTheAskedWidthCentredOnTheMainWindowAndHidesToDesign)
{
    QWidget mainWindow;
    mainWindow.setGeometry(100, 80, 800, 600);
    mainWindow.show();
    PleaseWait box(&mainWindow);
    const double dpi = mainWindow.screen()->logicalDotsPerInchX();

    EXPECT_EQ(box.windowTitle(), QStringLiteral("Please Wait"));
    EXPECT_FALSE(box.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(box.windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_EQ(box.text(), QStringLiteral("Redrawing..."));
    // The designed widths, or the title's where the window manager would
    // cut it ("Ple... ait").
    const int title = titleBarWidth(box);
    EXPECT_EQ(box.width(), std::max(twipsToPixels(2430, dpi), title));

    box.showBusy(QStringLiteral("Running Solver..."), 2520);
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.text(), QStringLiteral("Running Solver..."));
    const int frame = box.frameGeometry().width() - box.width();
    EXPECT_EQ(box.frameGeometry().width(), std::max(twipsToPixels(2520, dpi), title + frame));
    const QPoint boxCentre = box.frameGeometry().center();
    const QPoint mainCentre = mainWindow.frameGeometry().center();
    EXPECT_LE(std::abs(boxCentre.x() - mainCentre.x()), 1) << boxCentre.x() << " " << mainCentre.x();
    EXPECT_LE(std::abs(boxCentre.y() - mainCentre.y()), 1) << boxCentre.y() << " " << mainCentre.y();
    auto *label = box.findChild<QLabel *>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->width(), box.width());
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);

    // A second show replaces text and width; there is no nesting.
    box.showBusy(QStringLiteral("Contouring..."), 4000);
    EXPECT_EQ(box.text(), QStringLiteral("Contouring..."));
    EXPECT_EQ(box.frameGeometry().width(), twipsToPixels(4000, dpi));

    box.hideBusy();
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.text(), QStringLiteral("Redrawing..."));
    EXPECT_EQ(box.width(), std::max(twipsToPixels(2430, dpi), title));
}

// A click on the main window during a long run must not bury the box: it is
// transient for the main window, which keeps it above, yet the main window
// stays usable (the box is not modal).
TEST(PleaseWait, StaysAboveTheMainWindowWithoutBlockingIt)
{
    QWidget mainWindow;
    mainWindow.setGeometry(100, 80, 800, 600);
    mainWindow.show();
    PleaseWait box(&mainWindow);
    box.showBusy(QStringLiteral("Running Solver..."), 2520);
    ASSERT_NE(box.windowHandle(), nullptr);
    EXPECT_EQ(box.windowHandle()->transientParent(), mainWindow.windowHandle());
    EXPECT_FALSE(box.isModal());
    EXPECT_EQ(box.windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    box.hideBusy();

    // Without a main window on screen it is simply centred on the screen.
    PleaseWait alone;
    alone.showBusy(QStringLiteral("Redrawing..."), 2520);
    EXPECT_TRUE(alone.isVisible());
    alone.hideBusy();
}
