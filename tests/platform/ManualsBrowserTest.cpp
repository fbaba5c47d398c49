/*
 * Checks the listing of PDF manuals in a folder and the handing over of a chosen one to the
 * system's viewer. The listing runs on temporary folders filled with empty files. LaunchPDF is
 * given a runner and a busy view that only record, so no viewer opens and the tests can compare
 * the requested program, its argument and the showing and hiding of the busy box. An error message
 * has to be announced to the scripted prompter before the call that causes it.
 */
#include "platform/ManualsBrowser.h"

#include "base/BusyBox.h"
#include "base/BusyView.h"

#include "ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quarn;
using quarn::test::ScriptedPrompter;

namespace {

// Starts nothing: it keeps each request and returns the result set beforehand, so the test decides
// whether the viewer seems to start.
class RecordingRunner : public ProcessRunner
{
public:
    ProcessResult runAndWait(const ProcessRequest &request) override
    {
        requests << request;
        return result;
    }
    // A detached start fails and leaves no record, so a launch can succeed here only through
    // runAndWait.
    bool startDetached(const ProcessRequest &) override { return false; }

    QList<ProcessRequest> requests;
    ProcessResult result;
};

// Puts shows and hides into one list, so that their order can be checked along with text and
// width.
class RecordingBusyView : public BusyView
{
public:
    void showBusy(const QString &text, int widthTwips) override { calls << QStringLiteral("show %1 %2").arg(text).arg(widthTwips); }
    void hideBusy() override { calls << QStringLiteral("hide"); }
    QStringList calls;
};

// Opening for writing is enough to create the file, which stays empty.
void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

TEST(ManualsBrowser, ListsPdfFilesOfAnyCaseSorted)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *name : {"Tutorial.PDF", "manual.pdf", "Getting Started.pdf", "README.TXT", "notes.pdf.bak"})
        touch(dir.filePath(QString::fromLatin1(name)));
    // A folder whose name ends in .pdf must not be listed as a manual.
    QDir(dir.path()).mkdir(QStringLiteral("folder.pdf"));
    const ManualsListing listing = listManuals(dir.path(), QStringLiteral("/"));
    EXPECT_FALSE(listing.folderMissing);
    EXPECT_EQ(listing.folder, dir.path() + QLatin1Char('/'));
    // The order ignores case: by character codes "Tutorial.PDF" would come before "manual.pdf".
    EXPECT_EQ(listing.files, (QStringList{"Getting Started.pdf", "manual.pdf", "Tutorial.PDF"}));
}

TEST(ManualsBrowser, MissingFolderFallsBackAndSaysSo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    touch(dir.filePath(QStringLiteral("here.pdf")));
    // The first folder was never created, so the second is listed and the flag tells the caller
    // about the switch.
    const ManualsListing listing = listManuals(dir.filePath(QStringLiteral("QUARN")), dir.path());
    EXPECT_TRUE(listing.folderMissing);
    EXPECT_EQ(listing.files, QStringList{QStringLiteral("here.pdf")});
    // The folder looked in, as this system names it.
    EXPECT_EQ(manualsMissingText(QStringLiteral("/home/u/.local/share/QUARN")),
              QStringLiteral("Could not locate PDF Help Files.\r\n"
                             "Please make sure that the PDF documents are\r\n"
                             "located in the '/home/u/.local/share/QUARN/' directory."));
    EXPECT_EQ(manualsBrowserCaption(), QStringLiteral("PDF Help Files") + QString(57, QLatin1Char(' ')) +
                                           QStringLiteral("(F1 for Help)"));
}

TEST(ManualsBrowser, LaunchHandsTheWholePathToTheViewerBehindTheBusyBox)
{
    RecordingRunner runner;
    runner.result.started = true;
    runner.result.exitCode = 0;
    RecordingBusyView view;
    ScriptedPrompter prompter;
    BusyBox busy(view, prompter);
    EXPECT_TRUE(LaunchPDF(QStringLiteral("/home/u/.local/share/QUARN"), QStringLiteral("User Manual 2.pdf"), runner,
                          busy, prompter));
    ASSERT_EQ(runner.requests.size(), 1);
    EXPECT_EQ(runner.requests[0].program, QStringLiteral("xdg-open"));
    // The path is one argument, so the blanks in the file name need no quotes. The slash missing
    // after the folder has been added.
    EXPECT_EQ(runner.requests[0].arguments, QStringList{QStringLiteral("/home/u/.local/share/QUARN/User Manual 2.pdf")});
    EXPECT_EQ(view.calls, (QStringList{"show Loading PDF... 2520", "hide"}));

    // Nothing selected: nothing happens.
    EXPECT_FALSE(LaunchPDF(QStringLiteral("/x/"), QString(), runner, busy, prompter));
    // Still the one request from the first launch: an empty file name returns before the runner is
    // asked.
    EXPECT_EQ(runner.requests.size(), 1);
}

TEST(ManualsBrowser, ViewerThatDoesNotStartIsReported)
{
    RecordingRunner runner;
    runner.result.started = false;
    runner.result.errorText = QStringLiteral("execvp: No such file or directory");
    RecordingBusyView view;
    ScriptedPrompter prompter;
    BusyBox busy(view, prompter);
    // The lines are separated by \r alone, and the last one is the runner's own error text.
    prompter.expectMessage(QStringLiteral("Unhandled Error -- Contact the Authors"),
                           QStringLiteral("Unhandled error in LaunchPDF\r"
                                          "QUARN may have become unstable.  For best results, exit QUARN and restart\r"
                                          "If the problem persists, contact the authors\r"
                                          "execvp: No such file or directory"));
    EXPECT_FALSE(LaunchPDF(QStringLiteral("/x/"), QStringLiteral("a.pdf"), runner, busy, prompter));
    // The busy box is taken down after a failed start too, just as after a successful one.
    EXPECT_EQ(view.calls, (QStringList{"show Loading PDF... 2520", "hide"}));
}
