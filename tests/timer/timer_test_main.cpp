#include <gtest/gtest.h>

#include <QGuiApplication>

// The timer lives on a Qt event loop, so the tests need an application object.
// Test discovery runs this program too, hence the platform default here.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
