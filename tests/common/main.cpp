#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/RecentDocuments.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // Documents the tests open are noted in a list of their own, never the desktop's.
    QTemporaryDir desktop;
    platform::RecentDocuments::setListPath(desktop.filePath(QStringLiteral("recently-used.xbel")));
    return RUN_ALL_TESTS();
}
