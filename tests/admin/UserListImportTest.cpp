/*
 * Takes a list of users through its three steps: parsing the text into records, planning which
 * existing users to replace, and applying the plan to the users' folders and the classes file.
 * Each step works on the previous one's result, so most tests run a short list through all of them
 * and then look at the files on disk. AtomicFile's failure hook is used both to count writes and
 * to make chosen ones fail. The last test checks the folder look-up on its own.
 */
#include "admin/users/UserListImport.h"

#include <QStringList>

#include "AdminFixture.h"
#include "foundation/base/LeafStringList.h"
#include "foundation/users/Classes.h"
#include "foundation/users/LeafEncryption.h"
#include "foundation/users/UsersUtils.h"
#include "platform/AtomicFile.h"

namespace {

using platform::AtomicFile;

std::string fields(const ImportUserRec& r) { return r.name + "|" + r.password + "|" + r.className; }

// Flattens a parse result to one string per record, "name|password|class@line", with the stop
// reason last. Because records are listed even when parsing stopped, an expected list holding just
// the stop also proves that no earlier record was handed out.
std::vector<std::string> parsed(const std::string& text, char d = ';')
{
    const UserListParse p = UserListParser::parse(text, d);
    std::vector<std::string> out;
    for (const ImportUserRec& r : p.records)
        out.push_back(fields(r) + "@" + std::to_string(r.line));
    if (!p.ok())
        out.push_back("stop@" + std::to_string(p.badLine) + ": " + p.reason.toStdString());
    return out;
}

// Must build exactly the text that parsed() writes for a failure, as the two are compared as
// strings.
std::string stop(int line, const QString& reason) { return "stop@" + std::to_string(line) + ": " + reason.toStdString(); }

// The two users differ in the case of their first letter, so the tests can check that names match
// regardless of case while the folder's own spelling is kept.
class UserListTest : public AdminTest {
protected:
    std::vector<std::string> users() const override { return {"Ann", "bob"}; }
    void TearDown() override
    {
        // The hook outlives the test body, whose locals it may hold by reference, so it is removed
        // before the base class does its own cleanup.
        AtomicFile::setFailureHook(nullptr);
        AdminTest::TearDown();
    }
    static QString err(const char* key) { return error(key); }
    std::string password(const std::string& user) { return readFile("Users/" + user + "/.PSWD"); }
    bool passwordIs(const std::string& user, const std::string& typed)
    {
        // The stored hash has to end in a zero byte, which is taken off before verifying. An empty
        // or unterminated file counts as no match.
        std::string stored = password(user);
        if (stored.empty() || stored.back() != '\0')
            return false;
        stored.pop_back();
        return LeafEncryption::verifyPassword(typed, stored);
    }
    static QStringList userList()
    {
        return UsersUtils::getUserListFromTypeIncludeAdmin(UsersUtils::kAllUsers, false)->stringList();
    }
};

TEST_F(UserListTest, ParsesLinesFieldsAndLineEnds)
{
    const std::string semicolonStop = "The line of data was missing the ';' delimiter after the user name.";
    struct Case {
        std::string text;
        char d;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // Every line end: LF, CR and CR LF (one line end, not an empty line), one after the last line.
        {"a;1;X\nb;2;Y\rc;3;Z\r\nd;4;W\n", ';', {"a|1|X@1", "b|2|Y@2", "c|3|Z@3", "d|4|W@4"}},
        {"a\t1\tX\r\nb\t2\tY", '\t', {"a|1|X@1", "b|2|Y@2"}},
        // Cleaning: leading blanks and delimiters go, trailing blanks stay.
        {" bob ; pw;  ;Morning ", ';', {"bob |pw|Morning @1"}},
        {"bob;;", ';', {"bob||@1"}},
        {"bob;none;none", ';', {"bob|none|none@1"}},
        {"bob;None;None", ';', {"bob|None|None@1"}},
        // The class is the rest of the line, delimiters and all.
        {"bob;pw;A;B", ';', {"bob|pw|A;B@1"}},
        // A name of blanks only: the line is skipped.
        {"   ;x;y\nann;p;none", ';', {"ann|p|none@2"}},
        // The line that stops the import, and nobody before it is kept.
        {"", ';', {stop(1, err("MissingSemiColonErr"))}},
        {"", '\t', {stop(1, err("MissingTabErr"))}},
        {"a;1;X\n\nb;2;Y", ';', {stop(2, err("MissingSemiColonErr"))}},
        {"a;1;X\r\rb;2;Y", ';', {stop(2, err("MissingSemiColonErr"))}},
        {"a;1;X\nbob;pw", ';', {stop(2, QString::fromStdString(semicolonStop))}},
        {"bob\tpw", '\t', {stop(1, "The line of data was missing the Tab delimiter after the user name.")}},
        {"bob;1;" + std::string(249, 'c'), ';', {"bob|1|" + std::string(249, 'c') + "@1"}},
        {"bob;1;" + std::string(250, 'c'), ';', {stop(1, err("ImportLineLengthErr"))}},
        // What no import may do: reach the administrator or leave the users' folder.
        {"a;1;X\nAdmin;x;none", ';', {stop(2, err("UserNameExists"))}},
        {"ADMIN;x;none", ';', {stop(1, err("UserNameExists"))}},
        {"admin ;x;none", ';', {stop(1, err("UserNameExists"))}},
        {"../Tests/x;p;none", ';', {stop(1, err("InvalidUserName"))}},
        {".hidden;p;none", ';', {stop(1, err("InvalidUserName"))}},
        {std::string(64, 'n') + ";p;none", ';', {stop(1, err("InvalidUserName"))}},
        {std::string(63, 'n') + ";p;none", ';', {std::string(63, 'n') + "|p|none@1"}},
        {"bob;" + std::string(128, 'p') + ";none", ';', {stop(1, err("ImportPasswordLengthErr"))}},
        {"bob;" + std::string(127, 'p') + ";none", ';', {"bob|" + std::string(127, 'p') + "|none@1"}},
        // UTF-8 files (a byte-order mark dropped) become Mac Roman; other bytes are Mac Roman already.
        {"\xEF\xBB\xBFJos\xC3\xA9;pw;\xC3\x87", ';', {"Jos\x8E|pw|\x82@1"}},
        {"Jos\x8E;pw;none", ';', {"Jos\x8E|pw|none@1"}},
        {"\xE6\x9D\x8E;pw;none", ';', {stop(1, err("ImportCharactersErr"))}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parsed(c.text, c.d), c.expected) << c.text;

    const UserListParse bad = UserListParser::parse("a;1;X\nb", ';');
    EXPECT_EQ(bad.message(), err("ImportLineNumber").arg(2) + "\n\n" + err("MissingSemiColonErr"));
}

TEST_F(UserListTest, PlanAsksForEveryExistingUserUntilReplaceAll)
{
    // Cy and cy are both new to the store, so the second one tests a clash within the list itself.
    const UserListParse list =
        UserListParser::parse("ann;1;none\nCy;2;none\nBOB;3;none\ncy;4;none\nDee;5;none\nbob;6;none", ';');
    ASSERT_TRUE(list.ok());
    struct Run {
        std::vector<int> answers; // 1 Replace, 2 Do Not Replace, 3 Replace All
        std::vector<std::string> asked;
        std::vector<std::string> planned;
    };
    // In the first run ann is replaced, Cy is new, BOB is refused, cy clashes with the Cy planned
    // before it and is replaced, and bob is refused again. In the second, Replace All at BOB holds
    // for all that follows but does not bring back ann, refused earlier. A "+" marks a user that
    // replaces another.
    const Run runs[] = {
        {{1, 2, 1, 2}, {"ann", "BOB", "cy", "bob"}, {"ann+", "Cy", "cy+", "Dee"}},
        {{2, 3}, {"ann", "BOB"}, {"Cy", "BOB+", "cy+", "Dee", "bob+"}},
        {{3}, {"ann"}, {"ann+", "Cy", "BOB+", "cy+", "Dee", "bob+"}},
    };
    for (const Run& run : runs) {
        std::vector<std::string> asked;
        size_t next = 0;
        const std::vector<PlannedUser> plan =
            UserImportPlan::plan(list.records, {"Ann", "bob"}, [&](const ImportUserRec& r) {
                // at() throws if the plan asks more often than the run has answers, so a question
                // too many fails the test instead of reading past the end.
                asked.push_back(r.name);
                return run.answers.at(next++);
            });
        std::vector<std::string> planned;
        for (const PlannedUser& p : plan)
            planned.push_back(p.rec.name + (p.replaces ? "+" : ""));
        EXPECT_EQ(asked, run.asked);
        EXPECT_EQ(planned, run.planned);
    }
    EXPECT_EQ(UserImportPlan::replaceQuestion("bob"),
              "Warning - The user \"bob\" already exists. Do you want to continue and overwrite existing password "
              "and class association?\nNote: if you proceed, this will not affect any user/test data.");
}

TEST_F(UserListTest, AThousandUsersWithClassesAreMadeAndClassesWrittenOnce)
{
    writeFile("Users/bob/notes", "kept");
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        // i is a multiple of 250 at 0, 250, 500 and 750. Those four passwords and bob's are the
        // five hashes that the progress total below stands for.
        const std::string name = "pupil" + std::to_string(i);
        // A few passwords: each hash takes its moment on purpose.
        const std::string pw = i % 250 == 0 ? "pw" + std::to_string(i) : "none";
        // 334 of the numbers 0 to 999 divide by 3, which leaves 666 pupils with a class, spread
        // over Form 0 to Form 9.
        const std::string cls = i % 3 == 0 ? "none" : "Form " + std::to_string(i % 10);
        text += name + ";" + pw + ";" + cls + "\n";
    }
    text += "bob;secret;Form 1\n";
    const UserListParse list = UserListParser::parse(text, ';');
    ASSERT_TRUE(list.ok()) << list.reason.toStdString();
    const std::vector<PlannedUser> plan = UserImportPlan::plan(list.records, {"Ann", "bob"}, [](const auto&) { return 1; });

    int classWrites = 0;
    // Counts how often the classes file is renamed into place. Returning false lets the write go
    // on; true would make it fail.
    AtomicFile::setFailureHook([&](AtomicFile::Stage s, const std::string& path) {
        classWrites += s == AtomicFile::Stage::Rename && path == data() + "classes";
        return false;
    });
    // Starting at -1 lets a first report of 0 pass, and shows up below if progress is never
    // reported.
    int lastDone = -1, lastTotal = -1;
    const ImportOutcome outcome = UserImport::apply(plan, [&](int done, int total) {
        EXPECT_GE(done, lastDone);
        lastDone = done;
        lastTotal = total;
        return true;
    });
    EXPECT_FALSE(outcome.canceled);
    EXPECT_EQ(outcome.added, 1000);
    EXPECT_EQ(outcome.replaced, 1);
    EXPECT_TRUE(outcome.failed.empty());
    EXPECT_EQ(lastTotal, 5);
    EXPECT_EQ(lastDone, 5);
    EXPECT_EQ(classWrites, 1);

    // The two users of the fixture and 1000 new ones; bob was replaced, not added a second time.
    EXPECT_EQ(userList().size(), 1002);
    EXPECT_TRUE(passwordIs("pupil250", "pw250"));
    // The password "none" in the list means that no password file is written.
    EXPECT_FALSE(exists("Users/pupil251/.PSWD"));
    EXPECT_TRUE(passwordIs("bob", "secret"));
    EXPECT_EQ(readFile("Users/bob/notes"), "kept") << "a replaced user keeps its data";

    const Classes classes;
    ASSERT_EQ(classes.count(), 10);
    int members = 0;
    for (int c = 0; c < classes.count(); ++c)
        members += classes.userCountAtClassIndex(c);
    EXPECT_EQ(members, 666 + 1);
    // Classes stand in the order the list first names them. pupil0 has none, so pupil1's Form 1
    // comes first, and bob, on the last line, is its last member.
    EXPECT_EQ(classes.getClassNameAtIndex(0), "Form 1");
    EXPECT_EQ(classes.getUserAtIndexForClassAtIndex(0, 0), "pupil1");
    EXPECT_EQ(classes.getUserAtIndexForClassAtIndex(classes.userCountAtClassIndex(0) - 1, 0), "bob");
}

TEST_F(UserListTest, FailedWritesAreToldAndLeaveWhatWasThere)
{
    writeFile("classes", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Classes</key>"
                         "<array><dict><key>Class</key><string>Old</string><key>Users</key><array><string>Ann</string>"
                         "</array></dict></array></dict></plist>\n");
    const std::string before = readFile("classes");
    const UserListParse list = UserListParser::parse("Cy;cyspw;New\nDee;none;New\n", ';');
    ASSERT_TRUE(list.ok());
    // No users are given as existing and the two names differ, so there is nothing to ask and an
    // empty callback will do.
    const std::vector<PlannedUser> plan = UserImportPlan::plan(list.records, {}, {});
    // Two separate writes fail: Cy's password and the classes file. Dee, who has no password to
    // write, must still be made.
    AtomicFile::setFailureHook([&](AtomicFile::Stage s, const std::string& path) {
        return s == AtomicFile::Stage::Write && (path == data() + "classes" || path.ends_with("/Cy/.PSWD"));
    });
    const ImportOutcome outcome = UserImport::apply(plan);
    EXPECT_EQ(outcome.failed, std::vector<std::string>{"Cy"});
    // Cy's folder has to go again, or the user would exist and be open without a password.
    EXPECT_FALSE(exists("Users/Cy")) << "no new user is left without the password meant for it";
    EXPECT_TRUE(exists("Users/Dee"));
    EXPECT_FALSE(outcome.classesSaved);
    EXPECT_EQ(shownTexts(), (std::vector<QString>{error("ClassesWriteErr")}));
    EXPECT_EQ(readFile("classes"), before);
}

TEST_F(UserListTest, StoppingWhileHashingWritesNothing)
{
    const UserListParse list = UserListParser::parse("Cy;a;X\nDee;b;X\nEd;none;X\n", ';');
    // Returning false from the progress callback cancels the import. Ed has no password to hash,
    // yet is not made either: folders and classes wait until the hashing is done.
    const ImportOutcome outcome =
        UserImport::apply(UserImportPlan::plan(list.records, {}, {}), [](int, int) { return false; });
    EXPECT_TRUE(outcome.canceled);
    EXPECT_EQ(userList(), (QStringList{"Ann", "bob"}));
    EXPECT_FALSE(exists("classes"));
}

TEST_F(UserListTest, ACaseVariantOfAUserJoinsTheClassUnderTheUsersOwnName)
{
    // The list spells existing users otherwise: they are replaced, and their
    // classes name them as the users' lists do, not as the list typed them.
    const UserListParse list = UserListParser::parse("ANN;none;Form 1\nBOB;none;Form 2\nCy;none;Form 1\n", ';');
    ASSERT_TRUE(list.ok()) << list.reason.toStdString();
    const ImportOutcome outcome =
        UserImport::apply(UserImportPlan::plan(list.records, {"Ann", "bob"}, [](const auto&) { return 1; }));
    // ANN and BOB count as replacements although no folder is spelled that way.
    EXPECT_EQ(outcome.replaced, 2);
    EXPECT_EQ(outcome.added, 1);
    EXPECT_EQ(userList(), (QStringList{"Ann", "bob", "Cy"}));
    const Classes classes;
    ASSERT_EQ(classes.count(), 2);
    // The first index is the member, the second the class: (1, 0) is Cy, second in Form 1, and (0,
    // 1) is bob, first in Form 2.
    EXPECT_EQ(classes.getUserAtIndexForClassAtIndex(0, 0), "Ann");
    EXPECT_EQ(classes.getUserAtIndexForClassAtIndex(1, 0), "Cy");
    EXPECT_EQ(classes.getUserAtIndexForClassAtIndex(0, 1), "bob");
}

TEST_F(UserListTest, FolderIndexFindsUsersAsTheStoreDoes)
{
    // A plain file occupies this name, so it is neither found as a user nor can a folder be made
    // under it.
    writeFile("Users/stray", "a file, no user");
    UserFolderIndex index;
    // Paths come back with a closing slash and with the spelling on disk; an empty string means no
    // such user or no folder made.
    EXPECT_EQ(index.folderOf("Ann"), data() + "Users/Ann/");
    EXPECT_EQ(index.folderOf("ANN"), data() + "Users/Ann/") << "a case variant finds the user";
    EXPECT_EQ(index.folderOf("Cy"), "");
    EXPECT_EQ(index.folderOf("stray"), "");
    // This path would lead to Ann's real folder, but a name has to match an entry of the users'
    // folder itself.
    EXPECT_EQ(index.folderOf("../Users/Ann"), "");
    EXPECT_EQ(index.makeFolder("BOB"), data() + "Users/bob/") << "no second folder for a case variant";
    EXPECT_EQ(index.makeFolder("Cy"), data() + "Users/Cy/");
    EXPECT_EQ(index.makeFolder("stray"), "");
    EXPECT_EQ(index.makeFolder("Adm\xF5n"), "") << "a look-alike of the administrator";
    // Of the four names tried, Cy alone adds a user; the refused ones leave nothing behind.
    EXPECT_EQ(userList(), (QStringList{"Ann", "bob", "Cy"}));
}

} // namespace
