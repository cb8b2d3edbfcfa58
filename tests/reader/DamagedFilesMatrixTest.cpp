// Every settings file of a user folder and of the data folder, damaged in
// each of eight ways: the program starts, the user logs on, nothing that
// could be read is lost, and the user is told once. Each case runs the
// program in a child that cannot override file permissions, so an unreadable
// file is unreadable under CI, which runs as root.
#include "ShellTest.h"
#include "Unprivileged.h"

#include "foundation/stores/BookMarks.h"
#include "foundation/stores/CourseActivityLog.h"
#include "foundation/stores/ScoresList.h"
#include "foundation/users/Classes.h"
#include "foundation/users/LeafEncryption.h"
#include "platform/AtomicFile.h"
#include "platform/Plist.h"
#include "reader/app/TipOfTheDayPanel.h"

#include <QComboBox>
#include <filesystem>
#include <random>
#include <sys/stat.h>

namespace fs = std::filesystem;
using platform::PlistValue;

namespace {

enum class Damage { Truncated, Empty, RandomBytes, NulInside, DeepNesting, WrongTypes, FolderInPlace, Unreadable };

const char* const kDamageNames[] = {"Truncated",   "Empty",      "RandomBytes",   "NulInside",
                                    "DeepNesting", "WrongTypes", "FolderInPlace", "Unreadable"};

struct StoreFile {
    const char* name;    // below the data folder
    const char* test;    // for the test's name
    size_t recordSize;   // a binary record file's record (0: a property list)
    bool recordsRepeat;  // any number of records is a whole file
};

const StoreFile kFiles[] = {
    {"globalConfig", "GlobalConfig", 0, false},
    {"classes", "Classes", 0, false},
    {"Users/Ann/prefs", "Prefs", 0, false},
    {"Users/Ann/keyPrefs", "KeyPrefs", 0, false},
    {"Users/Ann/bookmarks", "Bookmarks", 0, false},
    {"Users/Ann/Testres3m.db", "Results", 0, false},
    {"Users/Ann/options", "Options", 436, false},
    {"Users/Ann/filter", "Filter", 1200, false},
    {"Users/Ann/CourseActivityLog", "CourseLog", 264, true},
};

// Every value of a dictionary replaced by one of another kind, containers kept.
PlistValue wrongTypes(const PlistValue& v)
{
    switch (v.type()) {
    case PlistValue::Type::Dict: {
        PlistValue d = PlistValue::dict();
        for (const auto& [key, value] : v.items())
            d.set(key, wrongTypes(value));
        return d;
    }
    case PlistValue::Type::Array: {
        PlistValue a = PlistValue::array();
        for (const PlistValue& e : v.elements())
            a.append(wrongTypes(e));
        return a;
    }
    case PlistValue::Type::String: return PlistValue::dict();
    default: return PlistValue::string("not a number");
    }
}

std::string damaged(Damage kind, const std::string& good, bool plist)
{
    switch (kind) {
    case Damage::Truncated: return good.substr(0, good.size() / 2 + 1);
    case Damage::Empty: return {};
    case Damage::RandomBytes: {
        std::mt19937 random(unsigned(good.size()));
        std::string r(1000, '\0');
        for (char& c : r)
            c = static_cast<char>(random());
        return r;
    }
    case Damage::NulInside: {
        // Inside a string of a property list, as a zero-filled disk block would fall.
        const size_t at = plist ? good.find("<string>") + 9 : good.size() / 2;
        return good.substr(0, at) + '\0' + good.substr(at);
    }
    case Damage::DeepNesting: {
        std::string xml = "<plist version=\"1.0\"><dict><key>Scores</key>";
        for (int i = 0; i < 100000; ++i)
            xml += "<array>";
        for (int i = 0; i < 100000; ++i)
            xml += "</array>";
        return xml + "</dict></plist>";
    }
    case Damage::WrongTypes: {
        PlistValue v;
        if (plist && platform::Plist::parse(good, v))
            return platform::Plist::toXml(wrongTypes(v));
        return "<plist version=\"1.0\"><dict><key>speed</key><string>fast</string></dict></plist>";
    }
    default: return good;
    }
}

class DamagedFilesMatrixTest : public ShellTest, public ::testing::WithParamInterface<std::tuple<int, int>> {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        fillFirstTestSet();
        makeAnnAndHerFiles();
    }

    static const StoreFile& file() { return kFiles[std::get<0>(GetParam())]; }
    static Damage damage() { return Damage(std::get<1>(GetParam())); }

    // Admin and Ann with passwords, and every file with something to lose.
    void makeAnnAndHerFiles()
    {
        LeafAdmin& admin = LeafAdmin::instance();
        ASSERT_TRUE(admin.createUsersDirectory());
        for (const auto& [user, password] : {std::pair{"Admin", "admin"}, std::pair{"Ann", "pw"}}) {
            ASSERT_TRUE(admin.createDirectoryForUser(user));
            ASSERT_TRUE(admin.setPasswordForUser(LeafEncryption::encryptPassword(password)->c_str(), user));
        }
        MiscRec misc;
        GlobalOptions::instance().getMiscValues(&misc); // the defaults, written
        ASSERT_TRUE(admin.setTheUser("Ann"));
        ASSERT_TRUE(CurrentOptions::instance().loadOptionsFile());
        OptionsRec r;
        CurrentOptions::instance().getOptions(&r);
        r.speed = 333;
        CurrentOptions::instance().setOptions(&r);
        CurrentPrefs& prefs = CurrentPrefs::instance();
        prefs.loadPrefsFileForUser("Ann");
        prefs.setIntValueForKey(7, "TipNumber");
        prefs.setBOOLValueForKey(false, "WizardScreen");
        prefs.setBOOLValueForKey(false, "TipStartup");
        KeyMapping::instance().loadPrefsFileForUser("Ann");
        KeyMapping::instance().setKeyShiftKeyControlKeyAtIndex(1, true, false, 13); // Shift S
        FilterOptions::instance().userChanged();
        {
            BookMarks marks;
            ASSERT_TRUE(marks.addBookMarkWithFilePathAndPosition("Chapter 2", "/books/novel.txt", 1234));
        }
        ASSERT_TRUE(admin.logSelfScorePercentSpeedSetNameStoryName(80, 300, "Set", "Story"));
        {
            CourseLog log;
            log.addActivityCourseAndSetNameAndSize("Course", "Courses", 5);
            log.setActivityAtIndex(0);
            ASSERT_TRUE(log.saveChanges());
        }
        {
            Classes classes;
            classes.addClass("Morning");
            classes.addUserToClass("Ann", "Morning");
            ASSERT_TRUE(classes.updateClasses());
        }
        admin.logoff();
        resetSingletons();
        alerts.shown.clear();
    }

    // What each file held before the session, read back now.
    bool stillHolds(const std::string& name)
    {
        const std::string bytes = readFile(name);
        PlistValue v;
        const bool plist = platform::Plist::parse(bytes, v);
        if (name == "globalConfig")
            return plist && v.find("ForceUsersToLogonKey") && v.find("ForceUsersToLogonKey")->toInt() == 1;
        if (name == "classes")
            return plist && bytes.find("Morning") != std::string::npos && bytes.find("Ann") != std::string::npos;
        if (name == "Users/Ann/prefs")
            return plist && v.find("TipNumber") && v.find("TipNumber")->toInt() == 7;
        if (name == "Users/Ann/keyPrefs")
            return plist && v.find("KeyMapping") && v.find("KeyMapping")->size() > 13 &&
                   v.find("KeyMapping")->at(13).find("value")->toInt() == 1;
        if (name == "Users/Ann/bookmarks")
            return plist && bytes.find("Chapter 2") != std::string::npos;
        if (name == "Users/Ann/Testres3m.db")
            return plist && v.find("Scores") && v.find("Scores")->size() >= 1 &&
                   v.find("Scores")->at(0).find("SpeedValue")->toInt() == 300;
        if (name == "Users/Ann/options")
            return bytes.size() == 436 && static_cast<unsigned char>(bytes[optionsfile::kSpeed]) == 333 % 256;
        if (name == "Users/Ann/filter")
            return bytes.size() == 1200;
        if (name == "Users/Ann/CourseActivityLog")
            return bytes.size() >= 264 && bytes.compare(80, 6, "Course") == 0 && bytes[160] != 0;
        return false;
    }

    // Logs on as Ann through the panel, whichever way it asks for the name.
    void whenAnnLogsOn()
    {
        whenModal<LoginPanel>([](LoginPanel& panel) {
            if (panel.mUserNameMenu->isVisible())
                panel.mUserNameMenu->setCurrentText("Ann");
            else
                panel.mUserNameText->setText("Ann");
            panel.mPasswordText->setText("pw");
            panel.StartButton();
            if (panel.isVisible())
                panel.QuitButton(); // refused: the session ends and the child says so
        });
        whenModal<TipOfTheDayPanel>([](TipOfTheDayPanel& tip) { tip.OKButton(); }, true);
    }

    // The program's session in the child: start, log on, and change every store.
    void session(testsupport::ChildChecks& c)
    {
        makeProgram();
        whenAnnLogsOn();
        c.expect(control->awakeFromNib(), "the program did not start");
        c.expect(control->applicationDidFinishLaunching({}), "the program did not come up");
        c.expect(LeafAdmin::instance().validUser() && LeafAdmin::instance().userName() == "Ann", "Ann is not logged on");
        if (!LeafAdmin::instance().validUser())
            return;
        CurrentPrefs::instance().setStringValueForKey("Moby Dick", "LastCourse");
        OptionsRec r;
        CurrentOptions::instance().getOptions(&r);
        r.timer = 90;
        CurrentOptions::instance().setOptions(&r);
        KeyMapping::instance().setKeyShiftKeyControlKeyAtIndex(4, true, false, 12); // Shift F
        FilterRec filter;
        FilterOptions::instance().getViewFilterValues(&filter);
        FilterOptions::instance().saveViewFilterValues(&filter);
        {
            BookMarks marks;
            marks.addBookMarkWithFilePathAndPosition("New", "/books/other.txt", 5);
        }
        LeafAdmin::instance().logSelfScorePercentSpeedSetNameStoryName(90, 350, "Set", "Other");
        {
            CourseLog log;
            log.addActivityCourseAndSetNameAndSize("Second", "Courses", 3);
            log.setActivityAtIndex(1);
        }
        {
            Classes classes;
            classes.addClass("Evening");
            classes.updateClasses();
        }
        control->applicationWillTerminate();
        // Told once: one message names the file.
        const QString shown = QStringLiteral("\"%1\"").arg(QString::fromStdString(file().name));
        int told = 0;
        for (const auto& a : alerts.shown)
            told += a.text.contains(shown) ? 1 : 0;
        c.expect(told == m_expectedTold, "told " + std::to_string(told) + " times");
        // Nothing else is told.
        c.expect(int(alerts.shown.size()) == told + m_otherAlerts, [&] {
            std::string all;
            for (const auto& a : alerts.shown)
                all += "\n  " + a.text.toStdString();
            return "other messages:" + all;
        }());
    }

    int m_expectedTold = 1;
    int m_otherAlerts = 0;
};

TEST_P(DamagedFilesMatrixTest, StartsLogsOnLosesNothingAndTellsOnce)
{
    const std::string name = file().name;
    const std::string path = data() + name;
    const std::string good = readFile(name);
    ASSERT_FALSE(good.empty()) << name;
    ASSERT_TRUE(stillHolds(name)) << name;

    std::string bad;
    if (damage() == Damage::FolderInPlace) {
        fs::remove(path);
        writeFile(name + "/inside", "a file of the folder");
    } else if (damage() == Damage::Unreadable) {
        ::chmod(path.c_str(), 0);
    } else {
        bad = damaged(damage(), good, file().recordSize == 0);
        writeFile(name, bad);
    }
    // A file of a record store is whole when its length is; an empty course
    // log is the store's own empty log, nothing to tell.
    if (file().recordSize && !bad.empty() && damage() != Damage::FolderInPlace && damage() != Damage::Unreadable) {
        const bool whole = file().recordsRepeat ? bad.size() % file().recordSize == 0 : bad.size() == file().recordSize;
        m_expectedTold = whole ? 0 : 1;
    }
    if (file().recordsRepeat && damage() == Damage::Empty)
        m_expectedTold = 0;
    // A classes file that cannot be read cannot take the new class either.
    if (name == "classes" && (damage() == Damage::Unreadable || damage() == Damage::FolderInPlace))
        m_otherAlerts = 1;

    EXPECT_EQ(testsupport::runUnprivileged(data(), [&](testsupport::ChildChecks& c) { session(c); }), "");

    // Nothing that could be read is lost.
    if (damage() == Damage::Unreadable) {
        ::chmod(path.c_str(), 0644);
        EXPECT_EQ(readFile(name), good) << "an unreadable file was replaced";
    } else if (damage() == Damage::FolderInPlace) {
        EXPECT_EQ(readFile(name + "/inside"), "a file of the folder");
    } else {
        bool kept = bad.empty() || readFile(name) == bad; // an empty file holds nothing to lose
        for (const auto& e : fs::directory_iterator(fs::path(path).parent_path()))
            kept |= e.path().filename().string().rfind(fs::path(path).filename().string() + ".damaged", 0) == 0 &&
                    readFile(e.path().string().substr(data().size())) == bad;
        EXPECT_TRUE(kept) << "the damaged file is gone";
    }
    for (const StoreFile& other : kFiles)
        if (other.name != name)
            EXPECT_TRUE(stillHolds(other.name)) << other.name << " lost what it held";
}

INSTANTIATE_TEST_SUITE_P(EveryFileEveryDamage, DamagedFilesMatrixTest,
                         ::testing::Combine(::testing::Range(0, int(std::size(kFiles))), ::testing::Range(0, 8)),
                         [](const auto& info) {
                             return std::string(kFiles[std::get<0>(info.param)].test) + "_" +
                                    kDamageNames[std::get<1>(info.param)];
                         });

} // namespace
