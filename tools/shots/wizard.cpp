// Makes the wizard's picture of the main window, "wizard_expert.png" of the
// resources, from the program's own window: logged on as a new user with
// the first text loaded, laid out at the picture's window size and scaled
// down. It prints the frames of the 36 controls the Expert Mode regions
// stand for, as the table of Source/training/courses/WizardRules.cpp takes
// them (WizardPanelTest.EveryExpertRegionExplainsItsControlAndMatchesTheMainWindow checks them).
//
//   QT_QPA_PLATFORM=offscreen build/tools/quickleaf_shot_wizard [resources folder]

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

#include "ShotCapture.h"
#include "foundation/users/CurrentPrefs.h"
#include "foundation/users/LeafAdmin.h"
#include "platform/AppPaths.h"
#include "platform/StringTables.h"
#include "reader/app/LeafControl.h"
#include "reader/app/LeafWindow.h"
#include "training/panels/ExpertPicture.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(QL_SOURCE_DIR "/resources");
    QTemporaryDir data;
    platform::AppPaths::setDataDir(QDir(data.path()).canonicalPath().toStdString() + "/");
    platform::AppPaths::setResourcesDir(std::string(QL_SOURCE_DIR) + "/resources/");
    platform::StringTables::reload();
    LeafAdmin& admin = LeafAdmin::instance();
    if (!admin.createUsersDirectory() || !admin.setTheUser("Ann"))
        return 1;
    // Straight to the main window, without the tip of the day.
    CurrentPrefs::instance().loadPrefsFileForUser("Ann");
    CurrentPrefs::instance().setBOOLValueForKey(false, "WizardScreen");
    CurrentPrefs::instance().setBOOLValueForKey(false, "TipStartup");

    LeafWindow window;
    window.awakeFromNib();
    LeafControl control(&window);
    control.initUserPrefs(QStringLiteral("Ann"));
    window.resize(expertpicture::kWindowArea);
    shots::waitMs(300);

    const QString path = out + QStringLiteral("/wizard_expert.png");
    const bool ok = expertpicture::picture(window).save(path, "PNG");
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    for (const QRectF& r : expertpicture::controlRegions(window))
        std::printf("    {%g, %g, %g, %g},\n", r.x(), r.y(), r.width(), r.height());
    return ok ? 0 : 1;
}
