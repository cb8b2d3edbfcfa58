// Takes the README's pictures of the administrator's user, class and
// results panels from the program's own panels on a real X display, before
// the administrator's menu that opens them exists: a data folder with a
// class of pupils and their results, "Admin" logged on, each panel shown as
// the administrator would see it and the X screen captured around it.
// tools/shots/admin.sh runs it on Xvfb.
//
//   quickleaf_shot_admin [out folder]   (default docs/images)

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <string>

#include "admin/panels/ClassPanels.h"
#include "admin/panels/ResultsPanels.h"
#include "admin/panels/UserPanels.h"
#include "ShotCapture.h"
#include "foundation/stores/FilterOptions.h"
#include "foundation/stores/ScoresList.h"
#include "foundation/users/Classes.h"
#include "foundation/users/CurrentPrefs.h"
#include "foundation/users/LeafAdmin.h"
#include "platform/AppPaths.h"
#include "platform/MacRoman.h"
#include "platform/StringTables.h"

using shots::capture;

namespace {

constexpr const char* kPupils[] = {"Amira Haddad", "Ben Okafor", "Chloé Martin", "Daniel Kim", "Elena Rossi",
                                   "Farid Nasser", "Grace Liu",   "Hannah Berg",  "Ivan Petrov", "Jonas Weber"};

std::string mac(const char* utf8)
{
    std::string out;
    platform::MacRoman::fromUtf8Strict(utf8, out);
    return out;
}

// Ten pupils in two classes, each with a few weeks of self-paced tests.
void makePupils()
{
    LeafAdmin& admin = LeafAdmin::instance();
    Classes classes;
    classes.addClass(QStringLiteral("Year 7 Reading"));
    classes.addClass(QStringLiteral("Year 8 Reading"));
    int n = 0;
    for (const char* pupil : kPupils) {
        const std::string name = mac(pupil);
        admin.createDirectoryForUser(name);
        classes.addUserToClass(QString::fromUtf8(pupil), n < 6 ? QStringLiteral("Year 7 Reading")
                                                               : QStringLiteral("Year 8 Reading"));
        ScoresList scores;
        scores.initWithUser(name);
        for (int i = 0; i < 6 + n % 4; ++i) {
            ScoreRec rec;
            rec.speed = 180 + n * 11 + i * 17;
            rec.percent = i == 3 && n % 3 == 0 ? -1 : 60 + (n * 7 + i * 9) % 41;
            rec.time = 7.4e8 + (n * 13 + i) * 86400.0 * 2 + 3600 * (i % 5) + 60 * (7 * i % 50);
            ScoreRec::copyName(rec.setName, "# Comprehension Test Set 1");
            ScoreRec::copyName(rec.storyName, "Level 0" + std::to_string(2 + i / 3) + " - Story " + std::to_string(i + 1));
            rec.normalMode = 1;
            scores.addScore(rec);
        }
        ++n;
    }
    classes.updateClasses();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quickleaf"));
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/images");

    QTemporaryDir dir;
    if (shots::adminDataFolder(dir, false).empty())
        return 1;
    FilterOptions::instance().userChanged();
    makePupils();

    bool ok = true;
    AddUserPanel users;
    users.initialize();
    users.mUserListTableView->selectRow(2);
    users.mAdminCreatePassword->click();
    users.mUserName->setText(QStringLiteral("Kofi Mensah"));
    users.mPassword1->setText(QStringLiteral("secret"));
    users.mPassword2->setText(QStringLiteral("secret"));
    ok &= capture(users, out + "/admin-users.png");

    AddToClassesPanel classes;
    classes.initialize();
    classes.mUserTableView->selectRow(6);
    classes.mClassTableView->selectRow(1);
    ok &= capture(classes, out + "/admin-classes.png");

    ClearTestResultsPanel results;
    results.initializeWithUser(QString::fromUtf8(kPupils[2]));
    results.mTextView->selectRow(2);
    ok &= capture(results, out + "/admin-results.png");

    ExportUserTestResultsPanel exportPanel;
    exportPanel.initialize();
    exportPanel.mExportTypeRadioButton->button(1)->setChecked(true);
    ok &= capture(exportPanel, out + "/admin-results-export.png");
    return ok ? 0 : 1;
}
