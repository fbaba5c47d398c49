// The last guard of the event loop: a failure that leaves a handler is handed
// to the reporter with the object it was for, and the program goes on.

#include "platform/gui/GuardedApplication.h"

#include "base/FailureReport.h"
#include "base/QuarnError.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quarn;

namespace {

// Fails on its first user event and accepts the later ones, so a second event shows whether the
// loop survived the failure.
class Thrower : public QObject
{
public:
    int handled = 0;
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        // Counted before the throw, so the failing event is included and two posted events give 2.
        ++handled;
        if (handled == 1)
            throw QuarnError(61, QStringLiteral("Disk full"));
        return true;
    }
};

// Puts the test's own reporter in place for one test.
class ReporterScope
{
public:
    // setReporter hands back the reporter it replaces. Keeping it lets the destructor restore it
    // however the test ends, a failed ASSERT included.
    explicit ReporterScope(GuardedApplication::Reporter reporter)
        : mOuter(GuardedApplication::setReporter(std::move(reporter)))
    {
    }
    ~ReporterScope() { GuardedApplication::setReporter(std::move(mOuter)); }

private:
    GuardedApplication::Reporter mOuter;
};

} // namespace

TEST(GuardedApplication, AFailureLeavingAHandlerIsReportedAndTheLoopGoesOn)
{
    // The guard belongs to the application object, so the test means nothing unless the running
    // one is a GuardedApplication.
    ASSERT_NE(dynamic_cast<GuardedApplication *>(QCoreApplication::instance()), nullptr);
    QObject *reportedFor = nullptr;
    QString description;
    ReporterScope scope([&](QObject *receiver, std::exception_ptr failure) {
        reportedFor = receiver;
        description = failureFrom(failure).description();
    });
    Thrower thrower;
    // The event queue takes ownership of posted events and deletes them, hence new without a
    // delete.
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    EXPECT_EQ(reportedFor, &thrower);
    EXPECT_EQ(description, QStringLiteral("Disk full"));
    // The event after the failing one is still delivered.
    EXPECT_EQ(thrower.handled, 2);
}

TEST(GuardedApplication, AFailingButtonLeavesItsDialogOpen)
{
    int reports = 0;
    ReporterScope scope([&](QObject *, std::exception_ptr) { ++reports; });
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("GUIOptions"));
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    QObject::connect(ok, &QPushButton::clicked, &dialog, [] { throw QuarnError(0, QStringLiteral("refused")); });
    // The click has to wait until exec() runs its loop, so that the throw happens inside an event
    // the guard delivers.
    QTimer::singleShot(0, ok, &QPushButton::click);
    // Runs after the failed click. The reject() is also what ends exec(), which would otherwise
    // wait for ever.
    QTimer::singleShot(20, &dialog, [&] {
        EXPECT_TRUE(dialog.isVisible());
        dialog.reject();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(reports, 1);
}

TEST(GuardedApplication, HandlersAreNamedByTheirWindow)
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("RestoreWindow"));
    auto *box = new QLineEdit(&dialog);
    // The line edit has no name of its own, so its window's object name is used.
    EXPECT_EQ(GuardedApplication::handlerNameOf(box), QStringLiteral("RestoreWindow"));
    GuardedApplication::setHandlerName(&dialog, QStringLiteral("BBMGroup_OK"));
    // A name set with setHandlerName comes before the object name, for the controls inside the
    // window too.
    EXPECT_EQ(GuardedApplication::handlerNameOf(box), QStringLiteral("BBMGroup_OK"));
    QDialog unnamed;
    // With neither name set, the class name is what remains.
    EXPECT_EQ(GuardedApplication::handlerNameOf(&unnamed), QStringLiteral("QDialog"));
}
