// Opens the readability statistics of a built-in comprehension story the way
// the editors open them, so the panels can be pictured before the menu that
// leads to them exists. tools/shots/readability.sh runs it on Xvfb.
//
//   quickleaf_shot_readability [story name]   (default "Level 03 - How Bees Make Honey")

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <string>

#include "admin/panels/ReadabilityStatisticsPanel.h"
#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quickleaf"));
    const std::string source = QL_SOURCE_DIR;
    platform::AppPaths::setResourcesDir(source + "/resources/");

    const std::string name = argc > 1 ? argv[1] : "Level 03 - How Bees Make Honey";
    std::string text;
    if (!platform::AtomicFile::read(source + "/content/tests/pktsts/" + name + ".sty.txt", text)) {
        std::fprintf(stderr, "no built-in story \"%s\"\n", name.c_str());
        return 1;
    }
    // The test store keeps a story's lines ended by CR.
    std::replace(text.begin(), text.end(), '\n', '\r');

    ReadabilityStatisticsPanel panel;
    panel.initializeSize(text.c_str(), static_cast<int32_t>(text.size()));
    panel.exec();
    return 0;
}
