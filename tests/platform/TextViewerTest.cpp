/*
 * Writes small log files to temporary folders, opens them in a TextViewer and checks what the user
 * would see: the title, the text, the kind of window and its size. Viewers made by the static
 * showFile delete themselves once closed, so those tests hold them in a QPointer, close them and
 * deliver the deferred deletion by hand, after which the pointer must be null. The missing-file
 * test builds its viewer on the stack and calls openFile on it directly.
 */
#include "platform/gui/TextViewer.h"

#include <QCoreApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include <gtest/gtest.h>

using namespace quarn;

TEST(TextViewer, ShowsTheFileReadOnlyUnderItsName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("model.log"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Iteration 1\r\nHead 12.5\r\n");
    // Closing flushes the buffered text to disk; the viewer reads the file by its path.
    file.close();

    QPointer<TextViewer> viewer = TextViewer::showFile(path);
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_FALSE(viewer->isModal());
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("model.log"));
    EXPECT_EQ(viewer->text(), QStringLiteral("Iteration 1\nHead 12.5\n"));
    auto *view = viewer->findChild<QPlainTextEdit *>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isReadOnly());
    EXPECT_TRUE(view->font().fixedPitch());
    viewer->close();
    // No event loop runs here, so the deletion that closing asks for would stay queued; sending
    // the DeferredDelete events carries it out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(viewer);
}

// A viewer opened for a window stays in front of it (its transient window), a
// maximised main window included: logs never pile up behind it.
TEST(TextViewer, OpensInFrontOfItsWindow)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("import.log"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Imported 3 wells\r\n");
    file.close();
    QWidget main;
    // Shown first because a widget has no native window before that, and windowHandle() would give
    // null to compare with.
    main.showMaximized();
    QPointer<TextViewer> viewer = TextViewer::showFile(path, &main);
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->isWindow());
    ASSERT_NE(viewer->windowHandle(), nullptr);
    EXPECT_EQ(viewer->windowHandle()->transientParent(), main.windowHandle());
    // Window managers keep only a window of dialog type above its parent.
    EXPECT_EQ(viewer->windowHandle()->type(), Qt::Dialog);
    EXPECT_EQ(viewer->text(), QStringLiteral("Imported 3 wells\n"));
    viewer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(viewer);
}

TEST(TextViewer, MissingFileSaysSo)
{
    TextViewer viewer;
    // The title is still taken from the last part of the path although opening fails.
    EXPECT_FALSE(viewer.openFile(QStringLiteral("/no/such/folder/run.err")));
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("run.err"));
    EXPECT_TRUE(viewer.text().isEmpty());
}

TEST(TextViewer, OpensWholeOnTheScreen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        int columns; // length of the longest line
    };
    for (const Case c : {Case{60}, Case{110}, Case{400}}) {
        const QString path = dir.filePath(QStringLiteral("run%1.dat").arg(c.columns));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(c.columns, 'x') + "\r\nshort\r\n");
        file.close();
        QPointer<TextViewer> viewer = TextViewer::showFile(path);
        ASSERT_TRUE(viewer);
        QCoreApplication::processEvents();
        const QRect screen = viewer->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(viewer->frameGeometry())) << c.columns;
        // Its longest line in view where the screen has room for it, and
        // never smaller than the viewer's own opening size.
        auto *view = viewer->findChild<QPlainTextEdit *>();
        const int line = QFontMetrics(view->font()).horizontalAdvance(QString(c.columns, QLatin1Char('x')));
        // On a screen 1920 wide with 8-pixel characters, 60 columns need 480 and must get 720, 110
        // need 880, and 400 need 3200 but are held to 1904.
        EXPECT_GE(viewer->width(), std::min(std::max(720, line), screen.width() - 16)) << c.columns;
        // The height is capped the same way: a screen 540 high asks for 492, not 520.
        EXPECT_GE(viewer->height(), std::min(520, screen.height() - 48)) << c.columns;
        viewer->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
