#include <QApplication>
#include <gtest/gtest.h>

// The main of test programs that need a QApplication (run them with the offscreen platform).
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
