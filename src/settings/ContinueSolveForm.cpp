#include "settings/ContinueSolveForm.h"

#include "base/FailureReport.h"
#include "base/NumberFormat.h"
#include "base/Prompter.h"
#include "base/QuarnError.h"
#include "base/WholeNumberFit.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "settings/ModelParameters.h"
#include "settings/ModelSettingsForm.h"

namespace quarn {

namespace {

QString operationName() { return QStringLiteral("formcontinuesolve.cmdOK"); }

} // namespace

void ContinueSolveForm::fill(Database &db)
{
    const ModelParameters row = loadModelParameters(db);
    mValues.iterations = cstrNumber(row.SOLVERIterations);
    mValues.outerIterations = cstrNumber(row.OuterIterations);
    mValues.viewErrorLog = row.ViewErrorLog != 0;
    mValues.viewMessageLog = row.ViewMessageLog != 0;
    mValues.storeMatrixOnDisk = row.StoreMatrixOnDisk != 0;
    mValues.fastSolution = row.FastSolution;
    mValues.outsideIterations = row.OuterIterationsFlag;
}

void ContinueSolveForm::load(Database &db)
{
    fill(db);
    mLoaded = true;
}

bool ContinueSolveForm::ok(Database &db, ModelSettingsForm *settings, Prompter &prompter)
{
    // A count beyond its field is refused here, naming the box, before
    // anything is written; the dialog stays shown.
    const auto refuse = [&](const char *text) {
        prompter.message(MessageRequest{badEntryTitle(), QString::fromLatin1(text), MsgButtons::Ok,
                                        MsgIcon::Exclamation, 1});
        return false;
    };
    // A text beyond the range of numbers altogether ("1e999") does not fit
    // either; reading it must not throw out of the dialog's OK.
    const auto fits = [](const QString &text, bool (*field)(double)) {
        try {
            return field(leadingNumber(text));
        } catch (const QuarnError &) {
            return false;
        }
    };
    if (!fits(mValues.iterations, fitsInteger))
        return refuse("Number of additional iterations is too large.\rPlease enter a value up to 32767.");
    if (!fits(mValues.outerIterations, fitsLong))
        return refuse("Number of outside loop iterations is too large.\rPlease enter a value up to 2147483647.");
    return trapFailures(prompter, operationName(), FailureForm::Short, [&] {
        mCancel = 0;
        // Both counts are converted before anything is written, so a count
        // beyond its field leaves the row as it was.
        const qint16 iterations = cInt(leadingNumber(mValues.iterations));
        const qint32 outer = cLng(leadingNumber(mValues.outerIterations));
        {
            Transaction tx(db);
            db.execute(QStringLiteral("UPDATE Model SET SOLVERIterations = ?, OuterIterations = ?, "
                                      "FastSolution = ?, OuterIterationsFlag = ?, ViewErrorLog = ?, "
                                      "ViewMessageLog = ?, StoreMatrixOnDisk = ?"),
                       {int(iterations), outer, mValues.fastSolution ? 1 : 0, mValues.outsideIterations ? 1 : 0,
                        mValues.viewErrorLog ? 1 : 0, mValues.viewMessageLog ? 1 : 0,
                        mValues.storeMatrixOnDisk ? 1 : 0});
            tx.commit();
        }
        if (settings && settings->isLoaded()) {
            // None of these sets a change flag of the settings: the solution
            // they describe is the one about to be continued.
            settings->setStoreMatrixOnDisk(mValues.storeMatrixOnDisk);
            settings->setViewErrorLog(mValues.viewErrorLog);
            settings->setViewMessageLog(mValues.viewMessageLog);
            settings->setOutsideLoop(mValues.outsideIterations);
            settings->setFastSolution(mValues.fastSolution);
            settings->setText(SettingsBox::OuterIterations, mValues.outerIterations);
        }
    });
}

bool ContinueSolveForm::cancel(Database &db, Prompter &prompter)
{
    return trapFailures(prompter, operationName(), FailureForm::Short, [&] {
        mCancel = 1;
        fill(db);
        mLoaded = true;
    });
}

void ContinueSolveForm::copyFromSettings(bool viewErrorLog, bool viewMessageLog, bool storeMatrixOnDisk)
{
    mValues.viewErrorLog = viewErrorLog;
    mValues.viewMessageLog = viewMessageLog;
    mValues.storeMatrixOnDisk = storeMatrixOnDisk;
}

} // namespace quarn
