/*
 * Pins the wording of the failure boxes and the way exceptions turn into them. ShowUnhandledError
 * builds the text from a routine name and a description, trapFailures runs a piece of work and
 * shows such a box for what it throws, and failureFrom maps an exception to a number and a
 * description. QuarnErrorAnalysis starts from a bare number and writes that number into its text.
 * In the box tests the expected message is queued at a ScriptedPrompter first, and the call
 * follows.
 */
#include "base/ErrorCatalogue.h"
#include "base/FailureReport.h"

#include "ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

using namespace quarn;

namespace {

QString s(const char *text) { return QString::fromLatin1(text); }

const QString Title = s("Unhandled Error -- Contact the Authors");
// The leading and trailing \r make this two whole lines: with the routine line before it and the
// description after it, the long form has four.
const QString LongMiddle = s("\rQUARN may have become unstable.  For best results, exit QUARN and restart"
                             "\rIf the problem persists, contact the authors\r");

TEST(ShowUnhandledError, LongFormHasFourLines)
{
    test::ScriptedPrompter prompter;
    prompter.expectMessage(Title, s("Unhandled error in PleaseWaitShow") + LongMiddle + s("Disk full"),
                           MsgButtons::Ok, MsgIcon::None, MsgAnswer::Ok);
    ShowUnhandledError(prompter, s("PleaseWaitShow"), FailureForm::Long, QuarnError(61, s("Disk full")));
}

TEST(ShowUnhandledError, EmptyDescriptionLeavesAnEmptyFourthLine)
{
    test::ScriptedPrompter prompter;
    prompter.expectMessage(Title, s("Unhandled error in ZoomActions") + LongMiddle, MsgButtons::Ok, MsgIcon::None,
                           MsgAnswer::Ok);
    ShowUnhandledError(prompter, s("ZoomActions"), FailureForm::Long, QString());
    // Stops the test here if nothing was recorded, since first() on an empty list is undefined.
    ASSERT_EQ(prompter.records().size(), 1);
    // split keeps empty parts, so the nothing after the last \r counts as line four.
    EXPECT_EQ(prompter.records().first().text.split(u'\r').size(), 4);
}

TEST(ShowUnhandledError, ShortFormHidesTheDescription)
{
    test::ScriptedPrompter prompter;
    prompter.expectMessage(Title, s("Unhandled error in ModelSettings.OK_Click\rPlease restart QUARN"),
                           MsgButtons::Ok, MsgIcon::None, MsgAnswer::Ok);
    ShowUnhandledError(prompter, s("ModelSettings.OK_Click"), FailureForm::Short, s("Type mismatch"));
}

TEST(TrapFailures, ShowsTheBoxAndTellsTheCaller)
{
    struct Case
    {
        std::function<void()> work;
        QString description;
    };
    // A QuarnError gives its own description and a runtime_error its what(), but bad_alloc is
    // turned into the standard Out of memory. A thrown int carries no text and gets the general
    // description.
    const Case cases[] = {
        {[] { throw QuarnError(76, s("Path not found")); }, s("Path not found")},
        {[] { throw std::runtime_error("disk went away"); }, s("disk went away")},
        {[] { throw std::bad_alloc(); }, s("Out of memory")},
        {[] { throw 42; }, s("Application-defined or object-defined error")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description.toStdString());
        // A new prompter for each case keeps one case's queued box from answering for the next.
        test::ScriptedPrompter prompter;
        prompter.expectMessage(Title, s("Unhandled error in FileOpenProject") + LongMiddle + c.description);
        int stepsDone = 0;
        const bool ok = trapFailures(prompter, s("FileOpenProject"), FailureForm::Long, [&] {
            ++stepsDone;
            c.work();
            ++stepsDone; // never reached
        });
        EXPECT_FALSE(ok);
        // 1 means the work started and was cut off at the throw; 2 would mean it ran on, 0 that it
        // never ran.
        EXPECT_EQ(stepsDone, 1);
    }
    test::ScriptedPrompter quiet;
    EXPECT_TRUE(trapFailures(quiet, s("FileOpenProject"), FailureForm::Long, [] {}));
}

TEST(TrapFailures, KeepsTheFailureNumber)
{
    const QuarnError e = failureFrom(std::make_exception_ptr(QuarnError(3051, s("cannot open"))));
    EXPECT_EQ(e.number(), 3051);
    EXPECT_EQ(e.description(), s("cannot open"));
    // bad_alloc has no number of its own, so 7, the number of Out of memory, is supplied.
    EXPECT_EQ(failureFrom(std::make_exception_ptr(std::bad_alloc())).number(), 7);
}

struct AnalysisCase
{
    int number;
    const char *routine;
    const char *title; // "" for the default title
    const char *text;
    MsgIcon icon;
};

// Number 76 gives the description, the number and, after two blanks, the routine; with an empty
// routine, as for 53, the two blanks stay. Number 91 leaves out both the routine and the icon.
// Number 3051 has its own title and a hint after two \r in place of the routine. The unlisted
// numbers 12345 and -1 get the general description.
TEST(QuarnErrorAnalysis, TextsTitlesAndIcons)
{
    const AnalysisCase cases[] = {
        {76, "FileOpenProject", "", "Path not found (error number 76)  FileOpenProject", MsgIcon::Critical},
        {53, "", "", "File not found (error number 53)  ", MsgIcon::Critical},
        {91, "ToolbarClick", "", "Object variable or With block variable not set (error number 91)", MsgIcon::None},
        {3051, "FileOpenProject", "Read Only File",
         "The database engine cannot open the file; it is already opened exclusively by another user, or you "
         "need permission to view its data. (error number 3051)\r\r The file might be 'read only'. If the file was "
         "copied from, or opened from, a cd, the file will be 'read only'.",
         MsgIcon::Critical},
        {12345, "X", "", "Application-defined or object-defined error (error number 12345)  X", MsgIcon::Critical},
        {-1, "X", "", "Application-defined or object-defined error (error number -1)  X", MsgIcon::Critical},
    };
    for (const AnalysisCase &c : cases) {
        SCOPED_TRACE(c.number);
        test::ScriptedPrompter prompter;
        // a null title is not checked by the script; the records hold the exact one
        prompter.expectMessage(*c.title ? s(c.title) : QString(), QString::fromUtf8(c.text), MsgButtons::Ok, c.icon,
                               MsgAnswer::Ok);
        QuarnErrorAnalysis(prompter, c.number, s(c.routine));
        ASSERT_EQ(prompter.records().size(), 1);
        const auto &shown = prompter.records().first();
        EXPECT_EQ(shown.title, s(c.title)); // empty: the Prompter shows the program's default title
        EXPECT_EQ(shown.title.isEmpty(), *c.title == 0);
        EXPECT_EQ(shown.text, QString::fromUtf8(c.text));
        EXPECT_EQ(shown.buttons, MsgButtons::Ok);
        EXPECT_EQ(shown.icon, c.icon);
    }
}

TEST(ErrorCatalogue, ClassicNumbers)
{
    const std::pair<int, const char *> cases[] = {
        {3, "Return without GoSub"},
        {5, "Invalid procedure call or argument"},
        {6, "Overflow"},
        {7, "Out of memory"},
        {9, "Subscript out of range"},
        {11, "Division by zero"},
        {13, "Type mismatch"},
        {52, "Bad file name or number"},
        {55, "File already open"},
        {57, "Device I/O error"},
        {58, "File already exists"},
        {61, "Disk full"},
        {62, "Input past end of file"},
        {70, "Permission denied"},
        {71, "Disk not ready"},
        {75, "Path/File access error"},
        {0, "Application-defined or object-defined error"},
    };
    for (const auto &[number, text] : cases)
        EXPECT_EQ(standardErrorDescription(number), s(text)) << number;
    // Only checks that these have a text of their own, not what it says.
    for (const int number : {3021, 3022, 3024, 3044})
        EXPECT_NE(standardErrorDescription(number), standardErrorDescription(0)) << number;
}

} // namespace
