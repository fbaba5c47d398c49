// GoogleTest entry for widget tests, run on the offscreen platform, on the
// program's own application object.
#include "platform/gui/GuardedApplication.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Each test program has a configuration folder of its own: the user's
    // settings and remembered folders stay untouched, and programs running
    // side by side do not share them.
    QTemporaryDir configuration;
    qputenv("XDG_CONFIG_HOME", configuration.path().toLocal8Bit());
    quarn::GuardedApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    // Without a main window a failure that leaves a handler fails the test
    // that let it through; a main window reports it in its own box.
    quarn::GuardedApplication::setReporter([](QObject *receiver, std::exception_ptr) {
        ADD_FAILURE() << "a failure left a handler of " << qPrintable(quarn::GuardedApplication::handlerNameOf(receiver));
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
