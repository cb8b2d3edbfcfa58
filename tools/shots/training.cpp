// Takes the README's pictures of the quiz panel, the results report and the
// two results graphs from the program's own panels on a real X display, so
// they can be pictured before the menu commands that open them exist: a data
// folder with a built-in story and three months of results, each panel shown
// as a user would see it, and the X screen captured around it.
// tools/shots/training.sh runs it on Xvfb.
//
//   quickleaf_shot_training [out folder]   (default docs/images)

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ShotCapture.h"
#include "foundation/stores/FilterOptions.h"
#include "foundation/stores/ScoresList.h"
#include "foundation/stores/UnpackTests.h"
#include "foundation/users/CurrentPrefs.h"
#include "foundation/users/LeafAdmin.h"
#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/Plist.h"
#include "platform/StringTables.h"
#include "training/panels/TestResultsGraphPanel.h"
#include "training/panels/TimedQuizPanel.h"
#include "training/panels/ViewTestResultsPanel.h"

namespace fs = std::filesystem;
using platform::PlistValue;

using shots::capture;

namespace {

constexpr const char* kSet = "# Comprehension Test Set 1";
constexpr const char* kStory = "Level 03 - The Lighthouse Keeper";
constexpr const char* kUser = "Maria";

// Three months of tests: speeds rising, a few cancelled, a forced-speed test now and then.
void writeResults()
{
    PlistValue scores = PlistValue::array();
    double seconds = 7.4e8;
    for (int i = 0; i < 36; ++i) {
        const bool forced = i % 4 == 3;
        PlistValue d = PlistValue::dict();
        const int speed = 210 + i * 9 + (i % 3) * 14 + (forced ? 60 : 0);
        d.set("SpeedValue", PlistValue::integer(speed));
        d.set("PercentComp", PlistValue::integer(i % 11 == 5 ? -1 : 60 + (i * 7) % 41));
        d.set("Seconds", PlistValue::real(seconds += 2.4 * 86400 + 1800));
        d.set("Name", PlistValue::string("Level 0" + std::to_string(1 + i / 9) + " - Story " + std::to_string(i % 9 + 1)));
        d.set("SetName", PlistValue::string(kSet));
        d.set("PreSetOptionSet", PlistValue::string(forced ? "# Standard Options" : ""));
        d.set("PreSetOption", PlistValue::string(forced ? "Center 3 Words" : ""));
        d.set("NormalMode", PlistValue::boolean(!forced));
        scores.append(std::move(d));
    }
    PlistValue root = PlistValue::dict();
    root.set("Scores", std::move(scores));
    platform::Plist::writeFile(LeafAdmin::instance().userFolderPath(kUser) + ScoresList::kFileName, root);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quickleaf"));
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/images");
    const std::string source = QL_SOURCE_DIR;

    QTemporaryDir dir;
    const std::string data = QDir(dir.path()).canonicalPath().toStdString() + "/";
    platform::AppPaths::setDataDir(data);
    platform::AppPaths::setResourcesDir(source + "/resources/");
    platform::StringTables::reload();

    // One built-in story with its quiz, as start-up unpacks them.
    std::string packed;
    std::vector<packedset::Entry> entries;
    if (!platform::AtomicFile::read(source + "/resources/pktsts", packed) || !packedset::parse(packed, entries)) {
        std::fprintf(stderr, "the packed test set cannot be read\n");
        return 1;
    }
    std::string story = kStory;
    bool found = false;
    for (const packedset::Entry& e : entries)
        found = found || e.name.rfind(story, 0) == 0;
    if (!found)
        story = entries.front().name.substr(0, entries.front().name.size() - 4);
    fs::create_directories(data + "Tests/" + kSet);
    for (const packedset::Entry& e : entries)
        if (e.name.rfind(story, 0) == 0)
            platform::AtomicFile::write(data + "Tests/" + kSet + "/" + e.name, std::string(e.content));

    LeafAdmin& admin = LeafAdmin::instance();
    admin.createUsersDirectory();
    admin.setTheUser(kUser);
    CurrentPrefs::instance().loadPrefsFileForUser(kUser);
    FilterOptions::instance().userChanged();
    FilterRec all;
    all.viewOption = 1;
    FilterOptions::instance().saveViewFilterValues(&all);
    writeResults();

    bool ok = true;
    // The quiz once scored: the arrows beside the right answers, one answer wrong.
    TimedQuizPanel quiz;
    quiz.initializeSetNameAndStoryNameFromForced(kSet, story, false);
    quiz.setCompTime(312);
    quiz.resize(640, 600);
    quiz.move(40, 30);
    for (size_t q = 0; q < quiz.quiz().questions.size(); ++q) {
        const QuizModel::Question& question = quiz.quiz().questions[q];
        const int wrong = (question.correct + 1) % int(question.choices.size());
        quiz.choiceGroup(int(q))->button(q == 2 ? wrong : question.correct)->click();
    }
    quiz.OKButton();
    ok = capture(quiz, out + "/quiz-panel.png") && ok;

    ViewTestResultsPanel report;
    report.resize(1180, 420);
    report.move(40, 30);
    report.initializeWithUser(kUser);
    ok = capture(report, out + "/results-report.png") && ok;

    TestResultsGraphPanel graphs;
    graphs.resize(660, 520);
    graphs.move(40, 30);
    graphs.initializeUser(kUser);
    ok = capture(graphs, out + "/results-graphs.png") && ok;
    return ok ? 0 : 1;
}
