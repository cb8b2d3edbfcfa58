/*
 * Runs Classes against a real "classes" property list in a data folder. A test writes the file and
 * constructs a Classes, which reads the list, drops members that have no folder under Users and
 * saves the shortened list itself. Later edits stay in memory until updateClasses() writes them,
 * so the tests compare shape(), the view from the object, with fileShape(), the view from the
 * disk. Members must have a folder before the object is made, or they are missing from both views.
 */
#include "foundation/users/Classes.h"

#include "platform/AtomicFile.h"
#include "foundation/users/LeafAdmin.h"
#include "platform/Plist.h"
#include "TestSupport.h"

namespace {

class ClassesTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // The empty prefs file is there to bring the user's folder into being. Without these
        // folders the constructor would drop the names from the lists, as it does with "Gone1".
        for (const char* user : {"Admin", "Ann", "Bob", "Cy", "Dee"})
            writeFile(std::string("Users/") + user + "/prefs", "");
    }
    void TearDown() override
    {
        // The hook is set on the class, not on an object, so it would outlive the test. One test's
        // hook also refers to that test's local variables, which no longer exist at this point.
        platform::AtomicFile::setFailureHook({});
        DataFolderTest::TearDown();
    }

    // A "classes" file written by the test itself.
    void writeClasses(const std::vector<std::pair<std::string, std::vector<std::string>>>& classes)
    {
        // Names go into the XML unescaped, so a test must not put "&" or "<" in them.
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                          "<key>Classes</key>\n<array>\n";
        for (const auto& [name, users] : classes) {
            xml += "<dict><key>Class</key><string>" + name + "</string><key>Users</key><array>";
            for (const std::string& u : users)
                xml += "<string>" + u + "</string>";
            xml += "</array></dict>\n";
        }
        xml += "</array>\n</dict>\n</plist>\n";
        writeFile("classes", xml);
    }

    // The classes as "name:user,user|name:" from the object or from the file.
    static std::string shape(const Classes& c)
    {
        std::string out;
        for (int i = 0; i < c.count(); ++i) {
            // An empty class keeps its colon: One without members and Two with Cy and ann give
            // "One:|Two:Cy,ann".
            out += (i ? "|" : "") + c.getClassNameAtIndex(i).toStdString() + ":";
            for (int u = 0; u < c.userCountAtClassIndex(i); ++u)
                out += (u ? "," : "") + c.getUserAtIndexForClassAtIndex(u, i).toStdString();
        }
        return out;
    }
    std::string fileShape() const
    {
        platform::PlistValue root;
        // The texts in angle brackets cannot equal an expected shape, so a failed comparison also
        // tells which check stopped the reading.
        if (!platform::Plist::readFile(data() + "classes", root))
            return "<unreadable>";
        const platform::PlistValue* list = root.find("Classes");
        // The root must hold Classes and nothing else; an additional key in a saved file fails the
        // test.
        if (root.size() != 1 || !list || !list->isArray())
            return "<bad root>";
        std::string out;
        for (size_t i = 0; i < list->size(); ++i) {
            const platform::PlistValue& entry = list->at(i);
            const platform::PlistValue* users = entry.find("Users");
            if (entry.size() != 2 || !entry.find("Class") || !users || !users->isArray())
                return "<bad entry>";
            out += (i ? "|" : "") + entry.find("Class")->toString() + ":";
            for (size_t u = 0; u < users->size(); ++u)
                out += (u ? "," : "") + users->at(u).toString();
        }
        return out;
    }
};

TEST_F(ClassesTest, ReadsTheFileAndAnswersOutOfRangeQuietly)
{
    {
        // The block destroys this object before the file is written, so the second one starts from
        // the disk.
        Classes none;
        EXPECT_EQ(none.count(), 0);
        EXPECT_TRUE(none.getClassNameAtIndex(0).isNull());
        EXPECT_FALSE(exists("classes")) << "nothing to clean, nothing written";
    }
    writeClasses({{"Morning", {"Ann", "bob"}}, {"Evening", {}}});
    Classes c;
    // "bob" survives although the folder is "Bob": the check ignores case and the list keeps its
    // own spelling.
    EXPECT_EQ(shape(c), "Morning:Ann,bob|Evening:");
    EXPECT_EQ(c.userCountAtClassIndex(2), 0);
    EXPECT_EQ(c.userCountAtClassIndex(-1), 0);
    // The user's index comes first, the class's second: this asks for user 0 of Evening, which is
    // empty, and the next line for user 2 of Morning, which has two.
    EXPECT_TRUE(c.getUserAtIndexForClassAtIndex(0, 1).isNull());
    EXPECT_TRUE(c.getUserAtIndexForClassAtIndex(2, 0).isNull());
    EXPECT_TRUE(c.getClassNameAtIndex(-1).isNull());
    EXPECT_FALSE(c.deleteClassAtIndex(5));
    EXPECT_TRUE(c.isDuplicateClass("MORNING"));
    EXPECT_FALSE(c.isDuplicateClass("Noon"));
}

TEST_F(ClassesTest, AUserBelongsToOneClassAtATime)
{
    writeClasses({{"One", {"Ann", "Bob"}}, {"Two", {"Cy"}}});
    Classes c;
    // Joining a class takes the user out of the former one. The name goes to the end of the list
    // in the spelling given here, "ann".
    EXPECT_TRUE(c.addUserToClass("ann", "two"));
    EXPECT_EQ(shape(c), "One:Bob|Two:Cy,ann");
    // Already a member (in any case): nothing changes.
    EXPECT_FALSE(c.addUserToClassAtIndex("ANN", 1));
    EXPECT_EQ(shape(c), "One:Bob|Two:Cy,ann");
    EXPECT_FALSE(c.addUserToClass("Dee", "Three"));
    // Index 2 equals the count and is refused; the same call succeeds below once addClass has made
    // a third class.
    EXPECT_FALSE(c.addUserToClassAtIndex("Dee", 2));

    EXPECT_TRUE(c.addClass("Three"));
    EXPECT_TRUE(c.addUserToClassAtIndex("Dee", 2));
    EXPECT_TRUE(c.removeUser("BOB"));
    EXPECT_FALSE(c.removeUser("Bob"));
    EXPECT_EQ(shape(c), "One:|Two:Cy,ann|Three:Dee");
    // Changes reach the file only when the panel saves.
    EXPECT_EQ(fileShape(), "One:Ann,Bob|Two:Cy");
    EXPECT_TRUE(c.updateClasses());
    EXPECT_EQ(fileShape(), "One:|Two:Cy,ann|Three:Dee");
}

TEST_F(ClassesTest, EmptyingAClassRenamesItToTheGivenSpelling)
{
    writeClasses({{"Evening", {"Ann"}}, {"evening", {"Bob"}}});
    Classes c;
    EXPECT_TRUE(c.removeAllUsersFromClass("EVENING"));
    // The two names differ in case alone. The first match is emptied and takes the caller's
    // spelling, while the second keeps its name and its member.
    EXPECT_EQ(shape(c), "EVENING:|evening:Bob");
    EXPECT_FALSE(c.removeAllUsersFromClass("Noon"));
}

TEST_F(ClassesTest, MembersWhoseFolderWentAreDroppedWhenTheNextObjectIsMade)
{
    writeClasses({{"One", {"Ann", "Gone1", "Bob", "Gone2"}}, {"Two", {"gone3", "Admin", "cy"}}});
    Classes c;
    EXPECT_EQ(shape(c), "One:Ann,Bob|Two:Admin,cy");
    // The constructor has saved the cleaned list by itself; updateClasses() was not called.
    EXPECT_EQ(fileShape(), "One:Ann,Bob|Two:Admin,cy");
    EXPECT_TRUE(exists("Users/Ann"));
}

TEST_F(ClassesTest, RemovingFromDiskNeverDeletesAdminInBulk)
{
    writeClasses({{"One", {"Ann", "Admin"}}, {"one", {"Bob"}}, {"Two", {"Cy"}}});
    {
        Classes c;
        ASSERT_TRUE(c.deleteClassAtIndex(2));
        EXPECT_TRUE(exists("Users/Cy")) << "deleting a class keeps its members' folders";
        // The name matches "One" and "one", and the folders of both classes' members go, except
        // Admin's. The list changes in the first match alone, so Bob is still named below.
        c.removeUsersInClassFromDisk("ONE");
        EXPECT_EQ(shape(c), "ONE:|one:Bob");
        EXPECT_FALSE(exists("Users/Ann"));
        EXPECT_FALSE(exists("Users/Bob")) << "members of every class of that name";
        EXPECT_TRUE(exists("Users/Admin"));
    }
    // Cy can be listed again because deleting class Two left the folder in place.
    writeClasses({{"One", {"Admin", "Dee"}}, {"Two", {"Cy"}}});
    Classes c;
    EXPECT_TRUE(c.removeAllUsersFromDisk());
    EXPECT_EQ(shape(c), "One:|Two:");
    EXPECT_TRUE(exists("Users/Admin"));
    EXPECT_FALSE(exists("Users/Dee"));
    EXPECT_FALSE(exists("Users/Cy"));

    writeFile("Users/Eve/prefs", "");
    ASSERT_TRUE(c.addUserToClassAtIndex("Eve", 0));
    c.removeUserFromDisk("eve");
    EXPECT_FALSE(exists("Users/Eve"));
    EXPECT_EQ(c.userCountAtClassIndex(0), 0);
}

TEST_F(ClassesTest, AFailedWriteIsReportedOnceAndNeverRetried)
{
    // Three missing members make sure that cleaning saves once for the whole list and not once per
    // name.
    writeClasses({{"One", {"Ann", "Gone1", "Gone2", "Gone3"}}});
    const std::string before = readFile("classes");
    int writes = 0;
    platform::AtomicFile::setFailureHook([&](platform::AtomicFile::Stage s, const std::string& path) {
        // Returning true makes the step fail. The path test limits this to the classes file, and
        // counting at the rename gives one count per attempt to save.
        if (s == platform::AtomicFile::Stage::Rename && path == data() + "classes") {
            ++writes;
            return true;
        }
        return false;
    });
    Classes c; // cleaning cannot write: one attempt, the list held is clean
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(shape(c), "One:Ann");
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_EQ(readFile("classes"), before);

    ASSERT_TRUE(c.addClass("Two"));
    EXPECT_FALSE(c.updateClasses());
    EXPECT_EQ(writes, 2);
    // This alert comes from updateClasses(); the failed save during cleaning stayed silent.
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_TRUE(alerts.lastText().contains("could not be saved"));
    EXPECT_EQ(readFile("classes"), before);
}

TEST_F(ClassesTest, ADamagedFileIsKeptAsideBeforeItIsReplaced)
{
    writeFile("classes", "<plist><dict><key>Classes</key><array><dict>");
    Classes c;
    EXPECT_EQ(c.count(), 0);
    // The copy is made while loading, before a save could replace the damaged bytes.
    EXPECT_EQ(readFile("classes.damaged"), "<plist><dict><key>Classes</key><array><dict>");
    ASSERT_TRUE(c.addClass("New"));
    ASSERT_TRUE(c.updateClasses());
    EXPECT_EQ(fileShape(), "New:");
    EXPECT_TRUE(exists("classes.damaged"));
}

} // namespace
