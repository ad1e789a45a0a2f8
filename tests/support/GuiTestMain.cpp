#include "ui/ApplicationStyle.h"

#include <QApplication>
#include <gtest/gtest.h>

// The main of test programs that need a QApplication (run them with the offscreen platform); widgets
// get the style the host gives them.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    installApplicationStyle();
    return RUN_ALL_TESTS();
}
