/*
 * Runs the file helpers against real files, folders and links in the fixture's data folder,
 * checking both the answer and what is left on disk. Paths go in as UTF-8, while names and fixed
 * buffers come back as Mac Roman. Many cases turn on where a path really leads: removal has to
 * stay within the data folder, and export targets have to avoid it except for one folder. Sibling
 * folders stand for the outside in these cases and are deleted on teardown.
 */
#include "foundation/base/ObjUtils.h"

#include "platform/AppPaths.h"
#include "TestSupport.h"
#include "Unprivileged.h"

#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ObjUtilsFiles : public testsupport::DataFolderTest {
protected:
    // Masks off the file type and keeps the permission bits, so the result compares directly with
    // values such as 0666. stat follows links, so a link would report the mode of its target.
    mode_t modeOf(const std::string& path)
    {
        struct stat st;
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return st.st_mode & 07777;
    }
    // A folder beside the data folder, removed afterwards.
    std::string sibling(const std::string& suffix)
    {
        // data() ends in a slash, and dropping it joins the suffix to the folder's own name:
        // "/t/d/" with "-out" gives "/t/d-out/". Such a path shares the data folder's leading text
        // yet lies outside it, which a plain prefix comparison would get wrong.
        std::string d = data();
        d.pop_back();
        d += suffix;
        fs::create_directories(d);
        m_siblings.push_back(d);
        return d + "/";
    }
    void TearDown() override
    {
        // Teardown also runs when an ASSERT ends a test early, so the siblings do not pile up.
        // remove_all deletes links without following them, so links kept in a sibling cannot take
        // their targets along.
        for (const auto& s : m_siblings)
            fs::remove_all(s);
        DataFolderTest::TearDown();
    }
    std::vector<std::string> m_siblings;
};

TEST_F(ObjUtilsFiles, FoldersEndInSlashAndFitTheBuffer)
{
    EXPECT_EQ(ObjUtils::externalPath(), data());
    char buf[ObjUtils::kPathBufferSize];
    ASSERT_TRUE(ObjUtils::getExternalDir(buf));
    EXPECT_EQ(std::string(buf), data());
    ASSERT_TRUE(ObjUtils::getInternalDir(buf));
    EXPECT_EQ(std::string(buf).back(), '/');

    // A name with no Mac Roman form, and a path longer than the buffer.
    platform::AppPaths::setDataDir(data() + "\xE4\xB8\xAD/");
    EXPECT_FALSE(ObjUtils::getExternalDir(buf));
    // A refused path leaves an empty string, not a cut or half converted one.
    EXPECT_EQ(buf[0], '\0');
    platform::AppPaths::setDataDir("/" + std::string(1100, 'a'));
    EXPECT_FALSE(ObjUtils::getExternalDir(buf));
    // Latin letters are Mac Roman: the buffer holds the Mac Roman byte.
    platform::AppPaths::setDataDir(data() + "caf\xC3\xA9/");
    ASSERT_TRUE(ObjUtils::getExternalDir(buf));
    // The folder's é is two bytes in UTF-8 (C3 A9) but one in the buffer (8E), so the buffer's
    // text is not the path's spelling on disk.
    EXPECT_EQ(std::string(buf), data() + "caf\x8E/");
}

TEST_F(ObjUtilsFiles, CreateFileCodesAndModes)
{
    // With a mask of 0 the modes below show exactly what the helpers ask for. The mask belongs to
    // the whole process, so the old one has to be put back before other tests create files.
    const mode_t old = ::umask(0);
    FileRef ref;
    EXPECT_EQ(ObjUtils::createFileUsingCFURLAndCreatorAndSignatureResultFSRef(data() + "new", "????", "bina", &ref), 0);
    EXPECT_TRUE(ref.isValid());
    EXPECT_EQ(ref.path, data() + "new");
    EXPECT_EQ(modeOf(ref.path), 0666u);
    EXPECT_EQ(ObjUtils::createFolderUsingCFURLAndDirNameResultFSRef(data(), "Dir", &ref), 0);
    EXPECT_EQ(modeOf(data() + "Dir"), 0777u);
    ::umask(old);

    // Existing file: -48 with its reference, content untouched.
    writeFile("keep.txt", "content");
    EXPECT_EQ(ObjUtils::createFileUsingCFURLAndCreatorAndSignatureResultFSRef(data() + "keep.txt", "ttxt", "TEXT", &ref),
              -48);
    EXPECT_EQ(ref.path, data() + "keep.txt");
    EXPECT_TRUE(ref.isValid());
    EXPECT_EQ(readFile("keep.txt"), "content");
    EXPECT_EQ(ObjUtils::createFolderUsingCFURLAndDirNameResultFSRef(data(), "Dir", &ref), -48);
    EXPECT_EQ(ref.path, data() + "Dir");

    // Parent missing or empty name.
    EXPECT_EQ(ObjUtils::createFileUsingCFURLAndCreatorAndSignatureResultFSRef(data() + "nope/x", "", "", &ref), -4960);
    // ref was valid after the call before, so this shows that a failure clears it instead of
    // leaving the earlier reference in place.
    EXPECT_FALSE(ref.isValid());
    // The trailing slash leaves the last component empty. Dir does exist, but the answer is still
    // -4960 and not -48.
    EXPECT_EQ(ObjUtils::createFileUsingCFURLAndCreatorAndSignatureResultFSRef(data() + "Dir/", "", "", &ref), -4960);
    EXPECT_EQ(ObjUtils::createFolderUsingCFURLAndDirNameResultFSRef(data() + "nope", "x", &ref), -4960);
    // Names that are not one component.
    EXPECT_EQ(ObjUtils::createFolderUsingCFURLAndDirNameResultFSRef(data(), "../escape", &ref), -37);
    // ".." names an entry that exists, yet the answer is -37 and not -48: the name is judged
    // before the disk is asked.
    EXPECT_EQ(ObjUtils::createFolderUsingCFURLAndDirNameResultFSRef(data(), "..", &ref), -37);
    EXPECT_FALSE(fs::exists(data() + "../escape"));
}

TEST_F(ObjUtilsFiles, CreateFileDoesNotFollowAPlantedLink)
{
    const std::string outside = sibling("-target") + "victim";
    fs::create_symlink(outside, data() + "link");
    FileRef ref;
    // The link's target does not exist, so a check that follows links would find the name free,
    // and creating the file would then make it in the other folder. The link itself has to count
    // as the existing entry.
    EXPECT_EQ(ObjUtils::createFileUsingCFURLAndCreatorAndSignatureResultFSRef(data() + "link", "", "", &ref), -48);
    EXPECT_FALSE(fs::exists(outside));
}

TEST_F(ObjUtilsFiles, CreateFileAtPath)
{
    EXPECT_TRUE(ObjUtils::createFileAtPath(data() + "a"));
    EXPECT_TRUE(ObjUtils::fileOrDirExists(data() + "a"));
    writeFile("b", "x");
    // An existing file counts as success here, where the FSRef variant answers -48. In both, the
    // content must survive.
    EXPECT_TRUE(ObjUtils::createFileAtPath(data() + "b"));
    EXPECT_EQ(readFile("b"), "x");
    EXPECT_FALSE(ObjUtils::createFileAtPath(data() + "missing/c"));
    EXPECT_FALSE(ObjUtils::fileOrDirExists(data() + "missing"));
    EXPECT_FALSE(ObjUtils::fileOrDirExists(""));
}

TEST_F(ObjUtilsFiles, NamesReadOnlyBlankAndBackslash)
{
    EXPECT_TRUE(ObjUtils::readOnlyName("# Standard"));
    EXPECT_FALSE(ObjUtils::readOnlyName(" #x"));
    // Null and empty text both answer false, so the pointer form has to test for null before it
    // reads the first character.
    EXPECT_FALSE(ObjUtils::readOnlyName(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(ObjUtils::readOnlyName(std::string()));
    EXPECT_TRUE(ObjUtils::readOnlyName(QStringLiteral("#1")));
    EXPECT_TRUE(ObjUtils::startsWithBlank(" x"));
    EXPECT_FALSE(ObjUtils::startsWithBlank("x "));
    EXPECT_FALSE(ObjUtils::startsWithBlank(QString()));
    // The text is changed in place, hence a writable array and not a literal. One character
    // replaces another, so the length stays the same.
    char p[] = "C:\\Users\\me\\file.txt";
    ObjUtils::cleanMicrosoftPath(p);
    EXPECT_STREQ(p, "C:/Users/me/file.txt");
}

TEST_F(ObjUtilsFiles, NameValidator)
{
    struct Case {
        // A std::string with an explicit length carries the embedded zero byte; built from a plain
        // literal, that case would shrink to the valid name "a".
        std::string name;
        // Counts bytes of the Mac Roman name: 80 pass at a limit of 80 and 81 do not. A separate
        // limit applies to the UTF-8 form, where each é takes two bytes, so 200 of them fail even
        // with a max of 255.
        size_t max;
        bool ok;
    } cases[] = {
        {"Bob", 80, true},
        {"caf\x8E", 80, true}, // Mac Roman letter above 127
        {"# Standard", 80, true},
        {"", 80, false},
        {"a/b", 80, false},
        {"a\\b", 80, false},
        {std::string("a\0b", 3), 80, false},
        {".", 80, false},
        {"..", 80, false},
        {".hidden", 80, false},
        {"../Users", 80, false},
        {std::string(80, 'x'), 80, true},
        {std::string(81, 'x'), 80, false},
        {std::string(200, '\x8E'), 255, false}, // 400 bytes on disk
    };
    for (const auto& c : cases)
        EXPECT_EQ(ObjUtils::isValidName(c.name, c.max), c.ok) << c.name;
}

TEST_F(ObjUtilsFiles, FindEntryIgnoringCase)
{
    writeFile("Users/Bob/x", "");
    writeFile("Users/caf\xC3\xA9/x", "");
    // The answer is the spelling stored on disk, not the one asked for, so callers can build a
    // real path from it.
    EXPECT_EQ(ObjUtils::findEntryIgnoringCase(data() + "Users", "bob"), std::optional<std::string>("Bob"));
    EXPECT_EQ(ObjUtils::findEntryIgnoringCase(data() + "Users", "CAF\x83"), std::optional<std::string>("caf\x8E"));
    EXPECT_EQ(ObjUtils::findEntryIgnoringCase(data() + "Users", "Bobby"), std::nullopt);
    EXPECT_EQ(ObjUtils::findEntryIgnoringCase(data() + "Missing", "Bob"), std::nullopt);
    // The exact spelling wins when case variants exist.
    writeFile("Users/bob/x", "");
    // Bob and bob can exist side by side only on a case-sensitive file system, which this step
    // needs.
    EXPECT_EQ(ObjUtils::findEntryIgnoringCase(data() + "Users", "bob"), std::optional<std::string>("bob"));
}

TEST_F(ObjUtilsFiles, IsInsideFolderComparesComponents)
{
    writeFile("Users/Bob/prefs", "");
    const std::string sib = sibling("Users"); // "<data>Users/"
    // One link leads out of Users and the next one back into it. The cases show that links are
    // resolved in the leading components but not in the last: "/out" counts as inside, while
    // "/out/file" is really the sibling's file.
    fs::create_symlink(sib, data() + "Users/out");
    fs::create_symlink(data() + "Users/Bob", data() + "Users/bobLink");
    const std::string users = data() + "Users";
    struct Case {
        std::string path;
        bool inside;
    } cases[] = {
        {users + "/Bob", true},
        {users + "/Bob/prefs", true},
        {users + "/new", true},
        {users + "/Bob/../Bob", true},
        {users + "/out", true},              // the link itself lies inside
        {users + "/bobLink/prefs", true},
        {users, false},
        {users + "/", false},
        {users + "/Bob/../..", false},
        {users + "/../x", false},
        {users + "/out/file", false},        // through the link: outside
        {sib + "file", false},
        {"", false},
    };
    // The folder is not inside itself, with or without a trailing slash, and a path such as "/new"
    // need not exist to be judged.
    for (const auto& c : cases)
        EXPECT_EQ(ObjUtils::isInsideFolder(c.path, users), c.inside) << c.path;
}

TEST_F(ObjUtilsFiles, RemoveStaysInsideTheDataFolder)
{
    writeFile("f", "x");
    ObjUtils::removeFileWithPath(data() + "f");
    EXPECT_FALSE(exists("f"));
    ObjUtils::removeFileWithPath(data() + "f"); // missing: no error

    writeFile("Set/a", "1");
    writeFile("Set/sub/b", "2");
    ObjUtils::removeFolderWithPath(data() + "Set");
    EXPECT_FALSE(exists("Set"));

    // Outside, through "..", or the data folder itself: left alone.
    const std::string out = sibling("-out");
    writeFile("Inner/x", "");
    // Creating a file outside the data folder is allowed; the limit tested here applies to removal
    // alone.
    ASSERT_TRUE(ObjUtils::createFileAtPath(out + "keep"));
    ObjUtils::removeFileWithPath(out + "keep");
    // The path starts with the data folder's text, climbs out through "..", and comes down into
    // the sibling. parent_path only strips the trailing slash of out, so that filename yields the
    // folder's name and not an empty string.
    ObjUtils::removeFileWithPath(data() + "Inner/../../" + fs::path(out).parent_path().filename().string() + "/keep");
    ObjUtils::removeFolderWithPath(out);
    ObjUtils::removeFolderWithPath(data());
    ObjUtils::removeFolderWithPath(data() + "Inner/..");
    EXPECT_TRUE(fs::exists(out + "keep"));
    EXPECT_TRUE(exists("Inner/x"));

    // A link inside to a folder outside: the link goes, the target stays.
    fs::create_symlink(out, data() + "link");
    // Following the link would empty the folder outside, so the link has to be removed as an entry
    // of its own.
    ObjUtils::removeFolderWithPath(data() + "link");
    EXPECT_FALSE(fs::is_symlink(data() + "link"));
    EXPECT_TRUE(fs::exists(out + "keep"));
}

TEST_F(ObjUtilsFiles, RemoveFolderWithFSRefKeepsNonEmptySubfolders)
{
    writeFile("T/a.txt", "1");
    writeFile("T/b.txt", "2");
    writeFile("T/sub/c.txt", "3");
    writeFile("T/empty/.keep", "");
    // Writing a file and deleting it again leaves T/empty as a truly empty folder.
    fs::remove(data() + "T/empty/.keep");
    // Files directly in T go, and so does a subfolder that is already empty, but nothing below a
    // filled one is touched. T then cannot go either, and the answer is still true, so true does
    // not mean that the folder is gone.
    EXPECT_TRUE(ObjUtils::removeFolderWithFSRefKeepFolder(FileRef(data() + "T"), false));
    EXPECT_FALSE(exists("T/a.txt"));
    EXPECT_FALSE(exists("T/b.txt"));
    EXPECT_FALSE(exists("T/empty"));
    EXPECT_TRUE(exists("T/sub/c.txt"));
    EXPECT_TRUE(exists("T"));

    // Dot-files are not listed, so they and the folder stay.
    writeFile("U/.PSWD", "x");
    writeFile("U/prefs", "x");
    EXPECT_TRUE(ObjUtils::removeFolderWithFSRefKeepFolder(FileRef(data() + "U"), false));
    EXPECT_FALSE(exists("U/prefs"));
    EXPECT_TRUE(exists("U/.PSWD"));

    writeFile("V/x", "x");
    // With true the files go but the emptied folder stays; the same call with false then removes
    // it.
    EXPECT_TRUE(ObjUtils::removeFolderWithFSRefKeepFolder(FileRef(data() + "V"), true));
    EXPECT_TRUE(exists("V"));
    EXPECT_FALSE(exists("V/x"));
    EXPECT_TRUE(ObjUtils::removeFolderWithFSRefKeepFolder(FileRef(data() + "V"), false));
    EXPECT_FALSE(exists("V"));
}

TEST_F(ObjUtilsFiles, CopyFileReplacesContentAndCopiesMode)
{
    // Seven bytes with a zero in the middle show that the copy goes by length and not by
    // terminator. The old target is longer, so leftover bytes would show if it were not cut to the
    // new size.
    writeFile("src", std::string("abc\0def", 7));
    writeFile("dst", "a much longer old content");
    ::chmod((data() + "src").c_str(), 0640);
    EXPECT_TRUE(ObjUtils::copyFileFromTo(FileRef(data() + "src"), FileRef(data() + "dst")));
    EXPECT_EQ(readFile("dst"), std::string("abc\0def", 7));
    EXPECT_EQ(modeOf(data() + "dst"), 0640u);
    struct stat a, b;
    ::stat((data() + "src").c_str(), &a);
    ::stat((data() + "dst").c_str(), &b);
    EXPECT_EQ(a.st_mtim.tv_sec, b.st_mtim.tv_sec);

    EXPECT_FALSE(ObjUtils::copyFileFromTo(FileRef(data() + "missing"), FileRef(data() + "dst")));
    // The target has to exist beforehand: a missing one makes the copy fail and is not created.
    EXPECT_FALSE(ObjUtils::copyFileFromTo(FileRef(data() + "src"), FileRef(data() + "missing")));
    EXPECT_FALSE(fs::exists(data() + "missing"));
}

TEST_F(ObjUtilsFiles, CopyFolderKeepsExistingFiles)
{
    writeFile("Tests/S1/one.tst", "new one");
    writeFile("Tests/S1/two.tst", "new two");
    writeFile("Tests/S1/.hidden", "h");
    writeFile("Tests/S1/sub/x", "x");
    writeFile("Tests/S2/one.tst", "old one");
    // The answer is true although one.tst was skipped, so it does not tell the caller that the
    // source's version arrived. Dot-files and subfolders are left out of the copy.
    EXPECT_TRUE(ObjUtils::copyFolderFromTo(FileRef(data() + "Tests/S1"), FileRef(data() + "Tests/S2")));
    EXPECT_EQ(readFile("Tests/S2/one.tst"), "old one");
    EXPECT_EQ(readFile("Tests/S2/two.tst"), "new two");
    EXPECT_FALSE(exists("Tests/S2/.hidden"));
    EXPECT_FALSE(exists("Tests/S2/sub"));

    fs::create_directories(data() + "Tests/Empty");
    // An empty source answers false just as a missing one does, so false alone does not tell the
    // two apart.
    EXPECT_FALSE(ObjUtils::copyFolderFromTo(FileRef(data() + "Tests/Empty"), FileRef(data() + "Tests/S2")));
    EXPECT_FALSE(ObjUtils::copyFolderFromTo(FileRef(data() + "Tests/None"), FileRef(data() + "Tests/S2")));
}

TEST_F(ObjUtilsFiles, ForkGetSReadsLines)
{
    writeFile("lines", "first\nsecond line that is long\nlast");
    std::FILE* f = std::fopen((data() + "lines").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // The length passed counts characters without the terminator, so a limit of 10 needs 11 bytes.
    // The long line comes back in pieces of 10, 10 and 5, and only the last piece carries the line
    // feed, which is how a caller can tell that a line is complete.
    char buf[11];
    EXPECT_STREQ(ObjUtils::forkGetSLengthRefNum(buf, 10, f), "first\n");
    EXPECT_STREQ(ObjUtils::forkGetSLengthRefNum(buf, 10, f), "second lin"); // the limit
    EXPECT_STREQ(ObjUtils::forkGetSLengthRefNum(buf, 10, f), "e that is ");
    EXPECT_STREQ(ObjUtils::forkGetSLengthRefNum(buf, 10, f), "long\n");
    EXPECT_STREQ(ObjUtils::forkGetSLengthRefNum(buf, 10, f), "last"); // no LF at the end
    EXPECT_EQ(ObjUtils::forkGetSLengthRefNum(buf, 10, f), nullptr);
    // At the end of the file the buffer is emptied too, so the previous line does not linger in
    // it.
    EXPECT_EQ(buf[0], '\0');
    std::fclose(f);
    EXPECT_EQ(ObjUtils::forkGetSLengthRefNum(buf, 10, nullptr), nullptr);
}

TEST_F(ObjUtilsFiles, CheckOutSide)
{
    fs::create_directories(data() + "ImportExport/sub");
    fs::create_directories(data() + "Users/Admin");
    const std::string sib = sibling("x"); // "<data>x/": begins with the data folder's name
    const std::string out = sibling("-other");
    fs::create_symlink(data() + "Users", out + "toUsers");
    // Users/Admin/prefs is never created, so this link dangles. It still has to be resolved, since
    // writing through it would create the file inside Users.
    fs::create_symlink(data() + "Users/Admin/prefs", data() + "ImportExport/trap.exp");

    struct Case {
        std::string path;
        bool ok;
    } cases[] = {
        {data() + "ImportExport/a.exp", true},
        {data() + "ImportExport/sub/a.exp", true},
        {data() + "ImportExport/new/deeper/a.exp", true},
        {data() + "a.exp", false},
        {data() + "ImportExport", false},
        {data() + "ImportExportX/a.exp", false},
        {data() + "ImportExport.exp", false},
        {data() + "Users/Admin/a.exp", false},
        {data() + "ImportExport/../Users/Admin/.PSWD", false},
        {data() + "ImportExport/trap.exp", false},   // a link pointing inside
        {out + "toUsers/Admin/prefs", false},         // a linked folder outside
        {sib + "a.exp", true},
        {out + "a.exp", true},
        {"/nonexistent-volume/a.exp", true},
    };
    // A path passes when it really ends up below ImportExport or wholly outside the data folder.
    // Whole components are compared, so ImportExportX gains nothing from its first letters, while
    // the sibling that begins with the data folder's name is still outside. Folders that do not
    // exist yet are no obstacle.
    for (const auto& c : cases)
        EXPECT_EQ(ObjUtils::checkOutSide(c.path), c.ok) << c.path;
}

TEST_F(ObjUtilsFiles, UnreadableFolder)
{
    writeFile("Locked/a.txt", "1");
    ::chmod((data() + "Locked").c_str(), 0);
    // Permission bits do not hold back root, so a mode of 0 would prove nothing if the tests ran
    // as root. The empty string expected here stands for no failed check.
    EXPECT_EQ(testsupport::runUnprivileged(data(),
                                           [&](testsupport::ChildChecks& c) {
                                               // Removal answers true even when the folder cannot
                                               // be listed and nothing was deleted, while copying
                                               // from the same folder answers false.
                                               c.expect(ObjUtils::removeFolderWithFSRefKeepFolder(
                                                            FileRef(data() + "Locked"), false),
                                                        "removing answered NO");
                                               c.expect(!ObjUtils::copyFolderFromTo(FileRef(data() + "Locked"),
                                                                                    FileRef(data())),
                                                        "an unreadable folder was copied");
                                           }),
              "");
    ::chmod((data() + "Locked").c_str(), 0755);
    // The mode has to be restored first, because without search permission an ordinary user could
    // not see a.txt even if it were there.
    EXPECT_TRUE(exists("Locked/a.txt"));
}

TEST_F(ObjUtilsFiles, HelpOpensTheDocumentAndOnlineHelpItsAddressOrElseTheDocument)
{
    testsupport::DesktopCatcher desktop;
    const QUrl document = QUrl::fromLocalFile(QString::fromStdString(data() + "Quickleaf Solo Help.pdf"));
    ASSERT_EQ(ObjUtils::onlineHelpAddress(), QString()) << "no address unless the installation sets one";
    EXPECT_FALSE(ObjUtils::displayHelp()) << "no document yet";
    // With neither an address nor a document, both calls fail and no URL may reach the desktop.
    EXPECT_FALSE(ObjUtils::onlineHelp());
    EXPECT_TRUE(desktop.urls.isEmpty());

    writeFile("Quickleaf Solo Help.pdf", "%PDF-1.4\n");
    EXPECT_TRUE(ObjUtils::displayHelp());
    // No address is set, so online help falls back to the document; that is why it is listed twice
    // below.
    EXPECT_TRUE(ObjUtils::onlineHelp());
    EXPECT_EQ(desktop.urls, QList<QUrl>({document, document}));

    ObjUtils::setOnlineHelpAddress(" https://example.net/help ");
    // The blanks around the address are trimmed when it is set or read.
    EXPECT_EQ(ObjUtils::onlineHelpAddress(), "https://example.net/help");
    EXPECT_TRUE(ObjUtils::onlineHelp());
    EXPECT_EQ(desktop.urls.back(), QUrl("https://example.net/help"));
    // The address is set through a static call and not held by the fixture, so it is cleared here;
    // the check for no address at the top of this test depends on that.
    ObjUtils::setOnlineHelpAddress(QString());
    EXPECT_EQ(ObjUtils::onlineHelpAddress(), QString());
    EXPECT_TRUE(ObjUtils::isLeopardOrGreater());
    EXPECT_FALSE(ObjUtils::version().isEmpty());
}

} // namespace
