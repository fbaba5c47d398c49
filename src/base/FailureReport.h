#pragma once

// The failure boxes every operation ends with when something inside it fails.
//
// ShowUnhandledError is the standard box: title "Unhandled Error -- Contact the
// Authors", an OK button, no icon.  Its long form (the default: main-window
// operations and most dialogs) reads
//     Unhandled error in <operation>
//     QUARN may have become unstable.  For best results, exit QUARN and restart
//     If the problem persists, contact the authors
//     <the failure's description>
// and its short form (dialog handlers that say so; the operation name is then
// "<Dialog>.<Handler>")
//     Unhandled error in <operation>
//     Please restart QUARN
// Lines are joined by a single "\r".
//
// QuarnErrorAnalysis explains a failure by its number (Project menu, toolbar,
// project open, database upgrade, adding a base map).
//
// Boxes "with the program's default title" are passed to the Prompter with an
// EMPTY title; the Prompter shows defaultMessageTitle() ("QUARN") for it.
// Tests therefore expect an empty title for those boxes.
//
// An operation that traps failures shows the box and ends; it must still tell
// its caller that it failed (returning as if all went well would let callers
// carry on with half-done work).  trapFailures does both:
//
//     if (!trapFailures(prompter, QStringLiteral("ToolsWriteQuarnElements"),
//                       FailureForm::Long, [&] { writeElements(...); }))
//         return false; // the box has been shown
//
// These functions run on the user-interface thread only.

#include "base/QuarnError.h"

#include <QString>

#include <exception>

namespace quarn {

class Prompter;

enum class FailureForm { Long, Short };

// "Unhandled Error -- Contact the Authors"
QString unhandledErrorTitle();

// The text of the standard failure box; the description is ignored by the short form.
QString unhandledErrorText(const QString &operationName, FailureForm form, const QString &description);

void ShowUnhandledError(Prompter &prompter, const QString &operationName, FailureForm form,
                        const QString &description);
void ShowUnhandledError(Prompter &prompter, const QString &operationName, FailureForm form,
                        const QuarnError &error);

// The failure being handled (inside a catch block, or from an exception_ptr) as
// a QuarnError: a QuarnError as it is, std::bad_alloc as 7 "Out of memory",
// another std::exception as number 0 with its what() text, anything else as 0
// "Application-defined or object-defined error".
QuarnError failureFrom(std::exception_ptr failure);

// Runs work; on any failure shows the standard box for operationName and
// returns false.  Returns true when work ended normally.
template <typename Work>
bool trapFailures(Prompter &prompter, const QString &operationName, FailureForm form, Work &&work)
{
    try {
        work();
        return true;
    } catch (...) {
        ShowUnhandledError(prompter, operationName, form, failureFrom(std::current_exception()));
        return false;
    }
}

// A handler of the user interface (a slot, a dialog's button, an event
// handler) as no failure may leave it: Qt's event loop does not let an
// exception pass, and one that does ends the program at a later event.  The
// handler's failures show the failure box named for it, and the program goes
// on; a dialog stays open.  For connect():
//
//     connect(ok, &QPushButton::clicked, this,
//             guarded(prompter, QStringLiteral("GUIOptions_OkCancel"), FailureForm::Short, [this] { clickOk(); }));
//
// A handler that takes the signal's arguments calls trapFailures itself.
template <typename Work>
auto guarded(Prompter &prompter, QString operationName, FailureForm form, Work work)
{
    return [&prompter, operationName = std::move(operationName), form, work = std::move(work)]() mutable {
        trapFailures(prompter, operationName, form, work);
    };
}

// The explanation box for a failure number.  T is the standard description of
// the number followed by " (error number <n>)".
//   91:    T; OK, no icon, default title; RoutineName not shown.
//   3051:  T, "\r\r", " The file might be 'read only'. If the file was copied from,
//          or opened from, a cd, the file will be 'read only'."; critical icon,
//          title "Read Only File"; RoutineName not shown.
//   other: T, two blanks, RoutineName; critical icon, default title.
// Traps nothing; the caller goes on with its own steps.
void QuarnErrorAnalysis(Prompter &prompter, int Errornumber, const QString &RoutineName);

} // namespace quarn
