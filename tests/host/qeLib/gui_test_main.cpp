#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

// Widget tests need one application object; settings paths point into the test area, never
// at the user's own configuration.
int main(int argc, char** argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
