// Takes the README's pictures of the content editors from the program's own
// panels on a real X display: the comprehension-test editor with a story and
// its quiz, the drill-text editor, the drill editor on a set of two drills
// and the game-text editor of Tachistoscope with its check's message
// selection. tools/shots/editors.sh runs it on Xvfb.
//
//   quickleaf_shot_editors [out folder]   (default docs/images)

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "ShotCapture.h"
#include "admin/content/GameTextChecks.h"
#include "admin/panels/CompTestEditorPanels.h"
#include "admin/panels/DrillEditorPanels.h"
#include "admin/panels/DrillTextEditorPanels.h"
#include "admin/panels/GameTextEditorPanels.h"
#include "foundation/options/CustomOptionsFilesList.h"
#include "foundation/stores/DrillFiles.h"
#include "foundation/stores/DrillSessionFiles.h"
#include "foundation/stores/DrillSessionFilesList.h"
#include "foundation/users/CurrentPrefs.h"
#include "foundation/users/LeafAdmin.h"
#include "platform/AppPaths.h"
#include "platform/StringTables.h"

using shots::capture;

namespace {

// Plain ASCII, so it gives the same text as raw bytes in the drill files and through fromUtf8 in
// the panels. The blank line splits it into two paragraphs.
const char* kStory =
    "The harbour was quiet before dawn. Old Tomas checked his nets twice, as he had every morning for forty "
    "years, and pushed the boat into the grey water.\n\n"
    "By the time the sun cleared the hills he was far past the lighthouse. The gulls followed him, loud and "
    "hopeful, and he threw them the small fish that were not worth keeping.";

// Missing parent folders are made first, since fopen creates only the file itself. Binary mode
// keeps the line ends as they stand in bytes. If the file cannot be opened, nothing is written and
// the caller is not told.
void write(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// A drill set of two drills over a drill-text set of three texts.
void makeDrills(const std::string& data)
{
    // The three files hold the same story under different names. The sessions below refer to
    // "Harbour Morning" and "City Lights" by file name without ".txt", so the names must agree.
    for (const char* t : {"Harbour Morning", "City Lights", "Mountain Road"})
        write(data + "DrillText/Practice Texts/" + t + ".txt", kStory);
    // The set is created before DrillSessionFilesList is opened on the same name.
    DrillSessionFiles::createDrillSessionSet("Class Drills");
    DrillSessionFilesList drills("Class Drills");
    CustomOptionsFilesList options("# Standard Options");
    DrillSessionRec s;
    std::strcpy(s.readingMaterialSet, "Practice Texts");
    std::strcpy(s.readingMaterial, "Harbour Morning");
    std::strcpy(s.presetOptionsSet, "# Standard Options");
    // The option's name is read from the set itself instead of being spelled out here, so it
    // follows whatever the set lists first.
    std::strncpy(s.presetOption, options.nameAtIndex(0).c_str(), 79);
    s.bExplicit = 1;
    s.explicitSpeed = 250;
    s.relativeMultiplier = 1.0;
    s.speechMarker = drillrecords::kSpeechMarkerValid;
    s.textToSpeechSpeed = 11;
    // Both drills are added from the same record, so they are given the same session: 250 as an
    // explicit speed on "Harbour Morning".
    drills.addNewDrillFromSessionWithName(s, "Steady Pace");
    drills.addNewDrillFromSessionWithName(s, "Faster Each Time");
    // The record is reused for the further sessions: explicitSpeed still holds 250, but bExplicit
    // is now 0 and the multiplier becomes 1.5, then 2.0.
    s.bExplicit = 0;
    s.relativeMultiplier = 1.5;
    std::strcpy(s.readingMaterial, "City Lights");
    drills.addSessionAtIndex(s, 0);
    s.relativeMultiplier = 2.0;
    drills.addSessionAtIndex(s, 0);
    // Saved here because this list object ends with the function, while main opens the set again
    // by its name.
    drills.saveToFile();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quickleaf"));
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/images");

    // Declared before the panels, so it is destroyed after them: the folder is removed only once
    // they are gone.
    QTemporaryDir dir;
    // The path ends in "/", which makeDrills relies on when it appends "DrillText/..." directly.
    // Passing true copies the shipped content in as well.
    const std::string data = shots::adminDataFolder(dir, true);
    if (data.empty())
        return 1;
    makeDrills(data);

    // Results are gathered with &=, which, unlike &&, still evaluates its right side: a picture
    // that fails does not stop the later ones from being taken.
    bool ok = true;
    CreateEditCompTestPanel test;
    test.initialize();
    test.initializeBufWithSetNameAndCompStoryName(QString::fromUtf8(kStory), QStringLiteral("Harbour Tests"),
                                                  QStringLiteral("Old Tomas"));
    test.mQuestionText->setText(QStringLiteral("Where did Tomas go after checking his nets?"));
    test.mAnswerText[0]->setText(QStringLiteral("Back to bed"));
    test.mAnswerText[1]->setText(QStringLiteral("Out to sea past the lighthouse"));
    test.mAnswerText[2]->setText(QStringLiteral("To the market"));
    // click() emits the button's clicked signal as a user's press would; setChecked() would not.
    test.mAnswerRadio[1]->click();
    ok &= capture(test, out + "/editor-comprehension-test.png");

    CreateEditDrillTextPanel text;
    text.initialize();
    // The story names Tomas once, so the text handed to the editor differs from the "Harbour
    // Morning" file in a single word, "Tomass".
    text.initializeBufWithSetNameAndDrillTextName(QString::fromUtf8(kStory).replace("Tomas", "Tomass"),
                                                  QStringLiteral("Practice Texts"), QStringLiteral("Harbour Morning"));
    ok &= capture(text, out + "/editor-drill-text.png");

    DrillEditorPanel drills;
    drills.initializeName(QStringLiteral("Class Drills"));
    // Rows count from 0: the first drill is selected, then the second row of the session table.
    drills.mDrillTableView->selectRow(0);
    drills.mSessionTableView->selectRow(1);
    ok &= capture(drills, out + "/editor-drills.png");

    EditGameTextPanel game;
    game.setGameNameFromNumberAndGameDescription(
        3, QStringLiteral("Each line holds four texts of at most 30 characters in double quotes, separated by blanks."));
    game.initialize();
    // The second line holds three quoted texts where the description above asks for four; "north
    // wind" is one text, as its blank lies inside the quotes.
    game.initializeBufWithGameTextName(
        QStringLiteral("\"river\" \"stone\" \"bridge\" \"meadow\"\n\"north wind\" \"south\" \"east\"\n"
                       "\"a quick look\" \"twice\" \"again\" \"gone\""),
        QStringLiteral("Landscapes"));
    // Where the check finds the fault: the line of three texts.
    const GameTextCheck fault = GameTextChecks::check(3, game.mTextView->toPlainText());
    // The offsets were found in the view's own plain text, so they fit what the panel holds.
    // Checking the literal above instead would break this if the view altered the text.
    game.highlightTextAtEndingAt(fault.selectionStart, fault.selectionEnd);
    ok &= capture(game, out + "/editor-game-text.png");
    return ok ? 0 : 1;
}
