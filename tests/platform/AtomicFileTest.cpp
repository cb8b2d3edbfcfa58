#include "platform/AtomicFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

using platform::AtomicFile;
namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public testsupport::DataFolderTest {
protected:
    void TearDown() override
    {
        AtomicFile::setFailureHook(nullptr);
        DataFolderTest::TearDown();
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> r;
        for (const auto& e : fs::directory_iterator(data()))
            r.push_back(e.path().filename().string());
        return r;
    }

    static mode_t modeOf(const std::string& path)
    {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
    }
};

// Sets the umask for one test and puts the old one back.
struct Umask {
    mode_t old;
    explicit Umask(mode_t m) : old(::umask(m)) {}
    ~Umask() { ::umask(old); }
};

TEST_F(AtomicFileTest, FailureAtAnyStageKeepsTheOldFileAndLeavesNoTemporary)
{
    const std::string path = data() + "options";
    const std::string old = "old contents, whole";
    ASSERT_TRUE(AtomicFile::write(path, old));

    const AtomicFile::Stage stages[] = {AtomicFile::Stage::Open, AtomicFile::Stage::Write,
                                        AtomicFile::Stage::Sync, AtomicFile::Stage::Rename};
    for (const auto stage : stages) {
        for (const std::string& replacement : {std::string("new"), std::string()}) {
            SCOPED_TRACE(static_cast<int>(stage));
            bool asked = false;
            AtomicFile::setFailureHook([&](AtomicFile::Stage s, const std::string& p) {
                EXPECT_EQ(p, path);
                asked = asked || s == stage;
                return s == stage;
            });
            std::string error;
            EXPECT_FALSE(AtomicFile::write(path, replacement, 0666, &error));
            EXPECT_TRUE(asked) << "the stage was never reached";
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(readFile("options"), old);
            EXPECT_EQ(names(), std::vector<std::string>{"options"});
        }
    }

    AtomicFile::setFailureHook(nullptr);
    ASSERT_TRUE(AtomicFile::write(path, std::string("replaced")));
    EXPECT_EQ(readFile("options"), "replaced");
    EXPECT_EQ(names(), std::vector<std::string>{"options"});
}

TEST_F(AtomicFileTest, ModeIsAppliedUnderTheUmask)
{
    const Umask mask(022);
    struct Case {
        mode_t asked, expected;
    } cases[] = {{0666, 0644}, {0600, 0600}, {0777, 0755}};
    for (const auto& c : cases) {
        const std::string path = data() + "f" + std::to_string(c.asked);
        ASSERT_TRUE(AtomicFile::write(path, std::string("x"), c.asked));
        EXPECT_EQ(modeOf(path), c.expected) << std::oct << c.asked;
    }
    // A rewrite takes the mode asked for now, not the old file's.
    const std::string path = data() + "f" + std::to_string(0600);
    ASSERT_TRUE(AtomicFile::write(path, std::string("y"), 0666));
    EXPECT_EQ(modeOf(path), 0644u);

    const Umask none(0);
    ASSERT_TRUE(AtomicFile::write(path, std::string("z"), 0666));
    EXPECT_EQ(modeOf(path), 0666u);
}

TEST_F(AtomicFileTest, NameOfTheLongestLengthCanBeWritten)
{
    // 80 Mac Roman letters can take 240 bytes in UTF-8; the file system allows 255.
    std::string name;
    for (int i = 0; i < 85; ++i)
        name += "\xE2\x82\xAC";
    ASSERT_TRUE(AtomicFile::write(data() + name, std::string("x")));
    EXPECT_EQ(names(), std::vector<std::string>{name});
}

TEST_F(AtomicFileTest, MissingFolderFails)
{
    std::string error;
    EXPECT_FALSE(AtomicFile::write(data() + "Users/Nobody/prefs", std::string("x"), 0666, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(exists("Users"));
    EXPECT_TRUE(names().empty());
}

TEST_F(AtomicFileTest, WriteReplacesALinkInsteadOfFollowingIt)
{
    writeFile("target", "outside");
    fs::create_symlink(data() + "target", data() + "prefs");
    ASSERT_TRUE(AtomicFile::write(data() + "prefs", std::string("mine")));
    EXPECT_EQ(readFile("target"), "outside");
    EXPECT_EQ(readFile("prefs"), "mine");
    EXPECT_FALSE(fs::is_symlink(data() + "prefs"));
}

TEST_F(AtomicFileTest, ReadsWholeFilesAndFailsOnMissingOnesOrFolders)
{
    std::string big(200000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(AtomicFile::write(data() + "big", big));
    std::string out;
    ASSERT_TRUE(AtomicFile::read(data() + "big", out));
    EXPECT_EQ(out, big);

    out = "kept";
    EXPECT_FALSE(AtomicFile::read(data() + "missing", out));
    fs::create_directory(data() + "folder");
    EXPECT_FALSE(AtomicFile::read(data() + "folder", out));
    EXPECT_EQ(out, "kept");
}

} // namespace
