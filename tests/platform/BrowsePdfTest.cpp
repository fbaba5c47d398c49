/*
 * Checks the PDF list window against temporary folders, with no real viewer started. The runner
 * stub records the arguments of each launch, and the scripted prompter supplies the answer to the
 * expected message box. One test covers listing and opening, the other the fallback when the
 * folder does not exist.
 */
#include "platform/gui/BrowsePdf.h"

#include "platform/ManualsBrowser.h"
#include "base/BusyBox.h"
#include "base/BusyView.h"

#include "ScriptedPrompter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quarn;
using quarn::test::ScriptedPrompter;

namespace {

class NullRunner : public ProcessRunner
{
public:
    ProcessResult runAndWait(const ProcessRequest &request) override
    {
        // Appends the arguments to one flat list, so a path with a space shows up as a single
        // entry only if it was passed as one argument.
        opened << request.arguments;
        ProcessResult result;
        result.started = true;
        result.exitCode = 0;
        return result;
    }
    bool startDetached(const ProcessRequest &) override { return true; }
    QStringList opened;
};

class NullView : public BusyView
{
public:
    void showBusy(const QString &, int) override {}
    void hideBusy() override {}
};

} // namespace

TEST(BrowsePdf, ListsTheDocumentsAndOpensTheChosenOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Created in reverse alphabetical order, so the check on the list below does not just mirror
    // creation order.
    for (const char *name : {"b manual.pdf", "a.pdf"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    NullRunner runner;
    NullView view;
    ScriptedPrompter prompter;
    BusyBox busy(view, prompter);
    BrowsePdf browser(dir.path(), runner, busy, prompter);
    EXPECT_EQ(browser.windowTitle(), manualsBrowserCaption());
    browser.show();
    EXPECT_EQ(browser.listedFiles(), (QStringList{"a.pdf", "b manual.pdf"}));

    browser.viewButton()->click(); // nothing selected
    EXPECT_TRUE(runner.opened.isEmpty());
    browser.list()->setCurrentRow(1);
    browser.viewButton()->click();
    EXPECT_EQ(runner.opened, QStringList{dir.filePath(QStringLiteral("b manual.pdf"))});

    browser.exitButton()->click();
    EXPECT_FALSE(browser.isVisible());
}

TEST(BrowsePdf, MissingFolderIsReportedAndAnEmptyListHidesTheWindow)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    NullRunner runner;
    NullView view;
    ScriptedPrompter prompter;
    BusyBox busy(view, prompter);
    // The folder is passed without a trailing slash but the message must show one: "missing"
    // becomes "missing/".
    prompter.expectMessage(QStringLiteral("PDF Files Not Found"),
                           QStringLiteral("Could not locate PDF Help Files.\r\nPlease make sure that the PDF documents "
                                          "are\r\nlocated in the '")
                               + dir.filePath(QStringLiteral("missing/")) + QStringLiteral("' directory."),
                           MsgButtons::Ok, MsgIcon::Exclamation, MsgAnswer::Ok);
    // The fallback is the current directory, so it has to point at the empty temporary folder
    // while the constructor runs. It is restored right after, because the setting is process-wide
    // and would leak into other tests.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    BrowsePdf browser(dir.filePath(QStringLiteral("missing")), runner, busy, prompter);
    QDir::setCurrent(before);
    EXPECT_EQ(browser.listedFolder(), dir.path() + QLatin1Char('/'));
    browser.show();
    // Lets queued events run first, so that a hide deferred from show() also counts.
    QCoreApplication::processEvents();
    EXPECT_FALSE(browser.isVisible());
}
