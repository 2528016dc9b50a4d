#include "TestSupport.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test binary runs with a QApplication so that painting, fonts and widgets work; the
// offscreen platform keeps it independent of any display, and private XDG folders keep run
// files, profiles and menu entries out of the machine and apart from other test programs.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const kest::test::CTemporaryXdgFolders xdg;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
