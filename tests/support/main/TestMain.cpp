// GoogleTest entry for core tests.  A QGuiApplication exists so that fonts,
// QImage and QPainter work; the offscreen platform keeps the tests headless.
#include <QGuiApplication>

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
    QGuiApplication app(argc, argv);
    // Qt sets the C locale from the environment; file formats must not follow it.
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
