// The program: the main window with its strips, the menu bar, and the
// application controller that starts the session.

#include "app/Program.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <memory>

#include "admin/commands/AdminMenu.h"
#include "foundation/base/ObjUtils.h"
#include "reader/app/LeafControl.h"
#include "reader/app/LeafWindow.h"
#include "platform/FontWarmup.h"
#include "platform/SingleInstance.h"
#include "platform/StringTables.h"
#include "training/commands/TestsDrillsGamesMenu.h"
#include "training/panels/TrainingWizard.h"

namespace {

QString menuText(const char* key) { return platform::StringTables::text(QStringLiteral("Menu"), QString::fromLatin1(key)); }

template <class Slot>
QAction* addItem(QMenu* menu, const char* key, LeafControl& control, Slot slot, const QKeySequence& keys = {})
{
    QAction* item = menu->addAction(menuText(key));
    item->setShortcut(keys);
    QObject::connect(item, &QAction::triggered, &control, slot);
    return item;
}

// A preset item: its tag picks the option set.
void addPreset(QMenu* menu, const char* key, int tag, LeafControl& control, void (LeafControl::*command)(int))
{
    QAction* item = menu->addAction(menuText(key));
    item->setData(tag);
    QObject::connect(item, &QAction::triggered, &control, [&control, command, tag] { (control.*command)(tag); });
}

void buildMenuBar(QMenuBar* bar, LeafControl& control)
{
    QMenu* file = bar->addMenu(menuText("FileMenu"));
    addItem(file, "Open", control, &LeafControl::openFile, QKeySequence::Open);
    file->addAction(control.mPasteMenu);
    control.mPasteMenu->setShortcut(QKeySequence::Paste);
    addItem(file, "LoadDrillText", control, &LeafControl::loaddrillText);
    addItem(file, "LoadTestStory", control, &LeafControl::loadComprehensionTestStory);
    file->addSeparator();
    addItem(file, "OpenAtBookmark", control, &LeafControl::loadFileAndGoToBookmark);
    addItem(file, "RemoveBookmarks", control, &LeafControl::removeBookmarks);
    file->addSeparator();
    addItem(file, "SaveAs", control, &LeafControl::saveAs, QKeySequence::SaveAs);
    addItem(file, "Close", control, &LeafControl::closeMenu, QKeySequence::Close);
    file->addSeparator();
    addItem(file, "LogOnAs", control, &LeafControl::logonAs);
    addItem(file, "Preferences", control, &LeafControl::preferences, QKeySequence::Preferences);
    addItem(file, "About", control, &LeafControl::about);
    file->addSeparator();
    QAction* quit = file->addAction(menuText("Quit"));
    quit->setShortcut(QKeySequence::Quit);
    QObject::connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);

    QMenu* options = bar->addMenu(menuText("OptionsMenu"));
    addItem(options, "FontAndColors", control, &LeafControl::setFontAndColors);
    addItem(options, "DisplayMode", control, &LeafControl::setDisplayOptions);
    addItem(options, "Speed", control, &LeafControl::setSpeedOptions);
    addItem(options, "Burst", control, &LeafControl::setBurstOptions);
    addItem(options, "FineTune", control, &LeafControl::setFineTuneOptions);
    options->addSeparator();
    options->addAction(control.mTextToSpeechOnMenu);
    options->addAction(control.mTextToSpeechOffMenu);
    addItem(options, "SpeechSpeed", control, &LeafControl::setSpeechSpeedOptions);
    addItem(options, "SpeechVoice", control, &LeafControl::setTextToSpeechVoice);
    options->addSeparator();
    options->addAction(control.mShowSliderMenu);
    options->addAction(control.mHideSliderMenu);
    options->addAction(control.mShowControlMenu);
    options->addAction(control.mHideControlMenu);

    QMenu* presets = bar->addMenu(menuText("PresetsMenu"));
    addItem(presets, "OriginalSettings", control, &LeafControl::originalOptionSettings);
    QMenu* productivity = presets->addMenu(menuText("ProductivityMenu"));
    for (int tag = 10; tag <= 80; tag += 10)
        addPreset(productivity, QStringLiteral("Productivity%1").arg(tag).toLatin1().constData(), tag, control,
                  &LeafControl::productivityModeSettings);
    QMenu* highlight = presets->addMenu(menuText("EducationHighlightMenu"));
    for (int tag : {10, 20, 30, 35, 40, 50, 60, 70, 80, 90, 100})
        addPreset(highlight, QStringLiteral("EducationHighlight%1").arg(tag).toLatin1().constData(), tag, control,
                  &LeafControl::educationHighlightModeSettings);
    QMenu* plain = presets->addMenu(menuText("EducationNonHighlightMenu"));
    for (int tag : {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110})
        addPreset(plain, QStringLiteral("EducationNonHighlight%1").arg(tag).toLatin1().constData(), tag, control,
                  &LeafControl::educationNonHighlightModeSettings);
    presets->addSeparator();
    addItem(presets, "CustomOptions", control, &LeafControl::customOptionSettings);

    QMenu* help = bar->addMenu(menuText("HelpMenu"));
    addItem(help, "Help", control, &LeafControl::showHelp, QKeySequence::HelpContents);
    addItem(help, "OnlineHelp", control, &LeafControl::onlineHelp);
    addItem(help, "TipOfTheDay", control, &LeafControl::tipOfTheDay);

    // Items are checked and enabled as each menu opens.
    for (QMenu* menu : {file, options, presets})
        QObject::connect(menu, &QMenu::aboutToShow, &control, &LeafControl::validateMenus);
}

} // namespace

namespace quickleaf {

int run(int argc, char** argv, const std::function<void(QApplication&)>& harness)
{
    // The font configuration is read beside the rest of start-up.
    platform::FontWarmup fonts;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quickleaf"));
    QApplication::setApplicationVersion(QStringLiteral(QL_VERSION));
    // The main window decides when the program ends, not the last window closed.
    QApplication::setQuitOnLastWindowClosed(false);
    if (harness)
        harness(app);

    // Documents the desktop hands over arrive as arguments. A copy running
    // already on this data folder takes them, and this one ends.
    QStringList documents = QApplication::arguments();
    documents.removeFirst();
    platform::SingleInstance instance(QString::fromStdString(ObjUtils::externalPath()));
    if (!instance.claimOrHandOver(documents))
        return 0;

    // The main window, its strips and its menus are made once the logon
    // panel has closed: the panel needs none of them.
    std::unique_ptr<LeafWindow> window;
    LeafControl control(nullptr);
    control.setWindowMaker([&window, &control] {
        window = std::make_unique<LeafWindow>();
        window->awakeFromNib();
        buildMenuBar(window->menuBar(), control);
        // The command groups of the later parts register here, each with its own menu.
        auto training = std::make_unique<TestsDrillsGamesMenu>(window.get());
        training->addMenuTo(window->menuBar());
        control.registerCommandGroup(std::move(training));
        auto admin = std::make_unique<AdminMenu>(window.get());
        admin->addMenuTo(window->menuBar());
        control.registerCommandGroup(std::move(admin));
        return window.get();
    });
    // The wizard makes its panel at first use.
    control.setWizard(std::make_unique<TrainingWizard>());

    QObject::connect(&app, &QCoreApplication::aboutToQuit, &control, &LeafControl::applicationWillTerminate);
    QObject::connect(&instance, &platform::SingleInstance::documentsReceived, &control,
                     &LeafControl::receiveDocuments);
    if (!control.awakeFromNib())
        return control.exitCode();
    // From here on panels show text.
    fonts.join();
    if (!control.applicationDidFinishLaunching(documents))
        return control.exitCode();
    return app.exec();
}

} // namespace quickleaf
