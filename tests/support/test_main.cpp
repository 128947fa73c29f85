#include <QApplication>
#include <gtest/gtest.h>

// Shared main of every test program: a QApplication on the offscreen platform
// (set by CTest, and here when a test is started by hand).
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setApplicationName("kelvara-test");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
