/*
 * Turns a failure into a message box. trapFailures passes the current exception to failureFrom,
 * which reduces it to a QuarnError, and ShowUnhandledError shows that error's description in the
 * text from unhandledErrorText. QuarnErrorAnalysis is a separate path: it starts from a bare
 * number and shows the catalogue's text for it.
 */
#include "base/FailureReport.h"

#include "base/ErrorCatalogue.h"
#include "base/Prompter.h"

#include <new>

namespace quarn {

QString unhandledErrorTitle() { return QStringLiteral("Unhandled Error -- Contact the Authors"); }

QString unhandledErrorText(const QString &operationName, FailureForm form, const QString &description)
{
    const QString first = QStringLiteral("Unhandled error in ") + operationName;
    if (form == FailureForm::Short)
        return first + QStringLiteral("\rPlease restart QUARN");
    return first +
           QStringLiteral("\rQUARN may have become unstable.  For best results, exit QUARN and restart"
                          "\rIf the problem persists, contact the authors\r") +
           description;
}

void ShowUnhandledError(Prompter &prompter, const QString &operationName, FailureForm form,
                        const QString &description)
{
    prompter.message(unhandledErrorText(operationName, form, description), MsgButtons::Ok, MsgIcon::None,
                     unhandledErrorTitle());
}

void ShowUnhandledError(Prompter &prompter, const QString &operationName, FailureForm form,
                        const QuarnError &error)
{
    ShowUnhandledError(prompter, operationName, form, error.description());
}

QuarnError failureFrom(std::exception_ptr failure)
{
    // Rethrowing lets the handlers sort the failure by type. Their order matters: std::bad_alloc
    // derives from std::exception and would lose its number 7 if it were caught after it.
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const QuarnError &e) {
        return e;
    } catch (const std::bad_alloc &) {
        return QuarnError(7, standardErrorDescription(7));
    } catch (const std::exception &e) {
        return QuarnError(0, QString::fromLocal8Bit(e.what()));
    } catch (...) {
    }
    // Reached for a null pointer, which throws nothing above, and for a thrown object of any other
    // type.
    return QuarnError(0, standardErrorDescription(0));
}

void QuarnErrorAnalysis(Prompter &prompter, int Errornumber, const QString &RoutineName)
{
    // 53 gives "File not found (error number 53)"; the last branch below then adds two blanks and
    // RoutineName.
    const QString t = standardErrorDescription(Errornumber) + QStringLiteral(" (error number ") +
                      QString::number(Errornumber) + u')';
    if (Errornumber == 91) {
        prompter.message(t, MsgButtons::Ok, MsgIcon::None, QString());
    } else if (Errornumber == 3051) {
        prompter.message(t + QStringLiteral("\r\r The file might be 'read only'. If the file was copied from, "
                                            "or opened from, a cd, the file will be 'read only'."),
                         MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Read Only File"));
    } else {
        prompter.message(t + QStringLiteral("  ") + RoutineName, MsgButtons::Ok, MsgIcon::Critical, QString());
    }
}

} // namespace quarn
