/*
 * Checks the per-user filter file and the lists of results selected with it. The file is 1200
 * bytes, one half for the view and one for the export, each with a self-paced screen and a filter.
 * FilterOptions loads it for the user logged on in LeafAdmin, and userChanged has to follow a
 * change of user or of the file before the getters are asked. When a filter's alwaysMatchBRS is
 * set, the screen handed out comes from GlobalOptions instead, while the user's own stays in the
 * file. FilteredScoresList then applies the filter and screen to the results of the named user,
 * who need not be the one logged on.
 */
#include "foundation/stores/FilterOptions.h"

#include "platform/AtomicFile.h"
#include "foundation/users/GlobalOptions.h"
#include "foundation/users/LeafAdmin.h"
#include "TestSupport.h"

#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr const char* kAnnFilter = "Users/Ann/filter";

// The file built byte by byte at its offsets, independently of the code under test.
struct FilterFileBytes {
    // A half is a 68-byte screen and a 532-byte filter. The filter is five numbers in 20 bytes and
    // two names of 256 bytes, so the export half starts at 600 and the file ends at 1200.
    std::string bytes = std::string(1200, '\0');

    void put32(size_t at, uint32_t v)
    {
        // The low byte goes first, so 0x01020304 is stored as 04 03 02 01.
        bytes[at] = static_cast<char>(v & 0xFF);
        bytes[at + 1] = static_cast<char>((v >> 8) & 0xFF);
        bytes[at + 2] = static_cast<char>((v >> 16) & 0xFF);
        bytes[at + 3] = static_cast<char>(v >> 24);
    }
    void putText(size_t at, const std::string& text) { bytes.replace(at, text.size(), text); }
    // Seven fields, then the first reserved word; base 0 (view) or 600 (export).
    void brs(size_t base, std::initializer_list<uint32_t> fields, uint32_t reserved0 = 0)
    {
        size_t at = base;
        for (uint32_t v : fields) {
            put32(at, v);
            at += 4;
        }
        put32(base + 28, reserved0);
    }
    // Five fields and two names; base 68 (view) or 668 (export).
    void filter(size_t base, std::initializer_list<uint32_t> fields, const std::string& sp, const std::string& fs)
    {
        // The numbers end at base + 20, where the first name begins; the second follows 256 bytes
        // later, at base + 276. The names are not cut here, so a test can fill a field to its last
        // byte.
        size_t at = base;
        for (uint32_t v : fields) {
            put32(at, v);
            at += 4;
        }
        putText(base + 20, sp);
        putText(base + 276, fs);
    }
};

FilterFileBytes defaultsFile()
{
    FilterFileBytes f;
    // Both halves have the same defaults, and the third filter number, alwaysMatchBRS, is 1 in
    // both.
    for (size_t base : {0u, 600u}) {
        f.brs(base, {1, 1, 1, 1, 20, 1500, 75});
        f.filter(base + 68, {2, 1, 1, 0, 0}, "Level 03", "Level 03");
    }
    return f;
}

class FilterOptionsTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        // The singletons are reset before Ann is logged on, so that nothing kept from an earlier
        // test answers for her.
        DataFolderTest::SetUp();
        LeafAdmin::instance().resetForTesting();
        GlobalOptions::instance().resetForTesting();
        options().resetForTesting();
        ASSERT_TRUE(LeafAdmin::instance().createUsersDirectory());
        ASSERT_TRUE(LeafAdmin::instance().setTheUser("Ann"));
    }
    void TearDown() override
    {
        platform::AtomicFile::setFailureHook({});
        options().resetForTesting();
        LeafAdmin::instance().resetForTesting();
        GlobalOptions::instance().resetForTesting();
        DataFolderTest::TearDown();
    }
    static FilterOptions& options() { return FilterOptions::instance(); }
    static void expectBrs(const BrsRec& r, std::initializer_list<uint32_t> fields, const char* what)
    {
        const uint32_t got[] = {r.bExcludeRepeatCancelled, r.bExcludeLowSpeed, r.bExcludeHighSpeed,
                                r.bRequirePercent, r.lowSpeed, r.highSpeed, r.requiredPercent};
        EXPECT_EQ(std::vector<uint32_t>(std::begin(got), std::end(got)), std::vector<uint32_t>(fields)) << what;
    }
    static void expectFilter(const FilterRec& r, std::initializer_list<int32_t> fields, const char* sp,
                             const char* fs, const char* what)
    {
        const int32_t got[] = {r.viewOption, r.excludeRepeatedCanceledFS, r.alwaysMatchBRS, r.bUsePartialNameSP,
                               r.bUsePartialNameFS};
        EXPECT_EQ(std::vector<int32_t>(std::begin(got), std::end(got)), std::vector<int32_t>(fields)) << what;
        EXPECT_STREQ(r.partialNameSP, sp) << what;
        EXPECT_STREQ(r.partialNameFS, fs) << what;
    }
};

TEST_F(FilterOptionsTest, TheFileIsReadAndWrittenFieldByFieldAtItsOffsets)
{
    FilterFileBytes f;
    // The numbers differ in all four bytes or have the top bit set, so a wrong byte order, a
    // narrower type or a signed read would show. The reserved word and the 0x7F000001 in a flag
    // must come back whole, not reduced to 0 or 1.
    f.brs(0, {0, 1, 0, 1, 0x01020304, 900, 60}, 0xDEADBEEF);
    f.filter(68, {3, 0, 0, 1, 0x7F000001}, "Alpha \x8E", "Beta");
    f.brs(600, {1, 0, 1, 0, 25, 0xA0B0C0D0, 80});
    f.filter(668, {1, 1, 1, 0, 1}, "Gamma", "Delta");
    writeFile(kAnnFilter, f.bytes);
    // The file was written without the help of FilterOptions, so it is told to start over before
    // the getters are asked.
    options().userChanged();

    BrsRec b;
    FilterRec r;
    options().getViewSelfPacedValues(&b);
    expectBrs(b, {0, 1, 0, 1, 0x01020304, 900, 60}, "view screen");
    EXPECT_EQ(b.reserved[0], 0xDEADBEEFu);
    options().getViewFilterValues(&r);
    expectFilter(r, {3, 0, 0, 1, 0x7F000001}, "Alpha \x8E", "Beta", "view filter");
    options().getExportFilterValues(&r);
    expectFilter(r, {1, 1, 1, 0, 1}, "Gamma", "Delta", "export filter");
    // The export filter matches the administrator's screen, so that one is handed out.
    options().getExportSelfPacedValues(&b);
    // The file holds 25 and 0xA0B0C0D0 as the export speeds, but no administrator's screen was
    // saved in this test, so the defaults are handed out. The byte comparison below shows that the
    // file still has the user's own numbers.
    expectBrs(b, {1, 1, 1, 1, 20, 1500, 75}, "export screen (administrator's)");

    // A save rewrites all 1200 bytes; only the changed field differs.
    r.viewOption = 0x11223344;
    std::strcpy(r.partialNameFS, "Eps");
    ASSERT_TRUE(options().saveExportFilterValues(&r));
    // 668 is the first number of the export filter and 944, which is 668 + 276, its second name.
    // "Eps" and its NUL cover the first four letters of "Delta" and leave the "a".
    f.put32(668, 0x11223344);
    f.putText(944, std::string("Eps\0a", 5)); // the old name's tail stays behind the NUL
    EXPECT_EQ(readFile(kAnnFilter), f.bytes);
}

TEST_F(FilterOptionsTest, AMissingFileIsCreatedWithTheDefaults)
{
    FilterRec r;
    options().getViewFilterValues(&r);
    expectFilter(r, {2, 1, 1, 0, 0}, "Level 03", "Level 03", "view filter");
    // The getter alone creates the file; no save is called.
    EXPECT_EQ(readFile(kAnnFilter), defaultsFile().bytes);

    // No user: the defaults, and nothing written.
    LeafAdmin::instance().resetForTesting();
    // Ann's file is removed after she is logged off, so a file found at the end could only have
    // been written without a user.
    fs::remove(data() + kAnnFilter);
    options().userChanged();
    options().getExportFilterValues(&r);
    expectFilter(r, {2, 1, 1, 0, 0}, "Level 03", "Level 03", "no user");
    EXPECT_FALSE(options().saveExportFilterValues(&r));
    EXPECT_FALSE(exists(kAnnFilter));
}

TEST_F(FilterOptionsTest, AShortOrUnterminatedFileGivesTheDefaultsForWhatItLacks)
{
    FilterFileBytes f;
    f.brs(0, {0, 0, 0, 0, 5, 6, 7});
    f.filter(68, {3, 0, 0, 1, 1}, std::string(256, 'A'), "Beta");
    f.brs(600, {0, 1, 0, 1, 8, 9, 10});
    f.filter(668, {1, 0, 0, 0, 0}, "Gamma", "Delta");

    // What the cut file should still give. The first size loses one byte of the export filter's
    // second name, and that name falls back to its default although the letters of "Delta" are
    // present. The second size ends 12 bytes into the view filter's first name, which starts at
    // 88, so both view names and the whole export half are defaults.
    struct Case {
        size_t size;
        const char* viewSP;
        const char* exportFS;
        int32_t exportViewOption;
    };
    // The 256 letters in the file leave no room for a NUL, so 255 of them are kept. The string is
    // declared outside the loop because the cases hold a pointer into it.
    const std::string a255(255, 'A');
    // 1199 bytes cut the last name; 100 bytes hold the view screen and the view
    // filter's numbers only.
    for (const Case& c : {Case{1199, a255.c_str(), "Level 03", 1}, Case{100, "Level 03", "Level 03", 2}}) {
        writeFile(kAnnFilter, f.bytes.substr(0, c.size));
        options().userChanged();
        BrsRec b;
        FilterRec r;
        options().getViewSelfPacedValues(&b);
        expectBrs(b, {0, 0, 0, 0, 5, 6, 7}, "view screen");
        options().getViewFilterValues(&r);
        expectFilter(r, {3, 0, 0, 1, 1}, c.viewSP, c.size > 600 ? "Beta" : "Level 03", "view filter");
        options().getExportFilterValues(&r);
        EXPECT_EQ(r.viewOption, c.exportViewOption);
        EXPECT_STREQ(r.partialNameFS, c.exportFS);

        // The next save writes the whole record, defaults included.
        ASSERT_TRUE(options().saveExportFilterValues(&r));
        // A file that was too short is back at full length after one save.
        EXPECT_EQ(readFile(kAnnFilter).size(), 1200u);
    }
}

TEST_F(FilterOptionsTest, MatchingTheAdministratorsScreenKeepsTheUsersOwn)
{
    const BrsRec admin{0, 1, 0, 1, 100, 1000, 50};
    ASSERT_TRUE(GlobalOptions::instance().saveBRSValues(&admin));
    const BrsRec own{1, 0, 1, 0, 33, 333, 3};
    ASSERT_TRUE(options().saveViewSelfPacedValues(&own));

    BrsRec b;
    // What is handed out here is the administrator's screen. It must not find its way into the
    // user's record, which the filter save below writes out as a whole.
    options().getViewSelfPacedValues(&b); // the default filter matches the administrator's
    expectBrs(b, {0, 1, 0, 1, 100, 1000, 50}, "handed out");
    FilterRec r;
    options().getViewFilterValues(&r);
    r.bUsePartialNameSP = 1;
    ASSERT_TRUE(options().saveViewFilterValues(&r));

    // The user's own screen is what the file keeps, and what shows once matching is off.
    const std::string file = readFile(kAnnFilter);
    FilterFileBytes expected = defaultsFile();
    expected.brs(0, {1, 0, 1, 0, 33, 333, 3});
    // 80 is the fourth number of the view filter: 68 for the start of the filter and 12 for the
    // three numbers before it.
    expected.put32(80, 1);
    EXPECT_EQ(file, expected.bytes);
    r.alwaysMatchBRS = 0;
    ASSERT_TRUE(options().saveViewFilterValues(&r));
    options().getViewSelfPacedValues(&b);
    expectBrs(b, {1, 0, 1, 0, 33, 333, 3}, "own");
}

TEST_F(FilterOptionsTest, EachUserHasTheirOwnFileAndNoneIsLostOnAFailure)
{
    FilterRec r;
    options().getViewFilterValues(&r);
    r.viewOption = 3;
    ASSERT_TRUE(options().saveViewFilterValues(&r));
    const std::string annFile = readFile(kAnnFilter);

    ASSERT_TRUE(LeafAdmin::instance().setTheUser("Bob"));
    options().userChanged();
    options().getViewFilterValues(&r);
    // Ann's 3 must not carry over: Bob has no file yet, so he gets the default of 2 and a file of
    // his own.
    EXPECT_EQ(r.viewOption, 2);
    EXPECT_EQ(readFile("Users/Bob/filter"), defaultsFile().bytes);

    // A failed write keeps the file whole.
    platform::AtomicFile::setFailureHook([](platform::AtomicFile::Stage s, const std::string&) {
        return s == platform::AtomicFile::Stage::Write;
    });
    r.viewOption = 1;
    EXPECT_FALSE(options().saveViewFilterValues(&r));
    EXPECT_EQ(readFile("Users/Bob/filter"), defaultsFile().bytes);
    platform::AtomicFile::setFailureHook({});

    // A file that cannot be read gives the defaults and is never written over.
    ASSERT_TRUE(LeafAdmin::instance().setTheUser("Cid"));
    // A directory in place of the file makes the read fail for any user, root included, which
    // taking away the permission would not.
    fs::create_directories(data() + "Users/Cid/filter");
    EXPECT_FALSE(options().loadOptionsFile());
    options().getViewFilterValues(&r);
    EXPECT_EQ(r.viewOption, 2);
    EXPECT_FALSE(options().saveViewFilterValues(&r));
    EXPECT_TRUE(fs::is_directory(data() + "Users/Cid/filter"));

    // Nothing done as Bob or Cid may reach Ann's file.
    EXPECT_EQ(readFile(kAnnFilter), annFile);
}

// ---------------------------------------------------------------- filtered lists

class FilteredScoresListTest : public FilterOptionsTest {
protected:
    static void add(ScoresList& list, int32_t speed, int32_t percent, const char* story, uint8_t normal,
                    const char* set = "Set A")
    {
        ScoreRec r;
        r.speed = speed;
        r.percent = percent;
        // A result is 100 later than the one before, since the list has grown by one at each call.
        // Repeats depend on which take came first, so the times have to rise in the order of
        // adding.
        r.time = 7.6e8 + list.count() * 100.0;
        r.normalMode = normal;
        ScoreRec::copyName(r.storyName, story);
        ScoreRec::copyName(r.setName, set);
        ASSERT_TRUE(list.addScore(r));
    }
    // The speeds of the selection, which tell the results apart.
    static std::vector<int32_t> speeds(const FilteredScoresList& l)
    {
        std::vector<int32_t> out;
        for (int i = 0; i < l.count(); ++i)
            out.push_back(l.getScoreAtIndex(i)->speed);
        return out;
    }
    // A new list at each call, so a selection cannot contain rows left from the one before.
    static std::vector<int32_t> select(int type, const std::string& user)
    {
        FilteredScoresList l;
        l.initWithFilterTypeAndUserName(type, user);
        return speeds(l);
    }
    // Starts from the defaults, so both partial names are "Level 03" and the two last arguments
    // merely switch them on.
    static FilterRec filter(int32_t view, int32_t repeatFS, int32_t match, int32_t useSP, int32_t useFS)
    {
        FilterRec f;
        FilterOptions::getFilterDefaults(&f);
        f.viewOption = view;
        f.excludeRepeatedCanceledFS = repeatFS;
        f.alwaysMatchBRS = match;
        f.bUsePartialNameSP = useSP;
        f.bUsePartialNameFS = useFS;
        return f;
    }
};

TEST_F(FilteredScoresListTest, SelectionTable)
{
    ScoresList list;
    list.initWithUser("Ann");
    // The speeds are all different, because the expected lists identify a result by its speed. The
    // last argument is 1 for a self-paced test and 0 for a forced-speed one, and a percent of -1
    // means cancelled.
    add(list, 300, 80, "Level 03 A", 1);
    add(list, 320, 90, "Level 03 A", 1); // a repeat
    add(list, 310, -1, "B", 1);          // a cancelled self-paced test
    add(list, 500, -1, "Level 03 C", 0); // a cancelled forced-speed test
    add(list, 520, 90, "Level 03 C", 0); // its repeat
    add(list, 530, 80, "D", 0);
    add(list, 340, 85, "D", 1);          // after a forced-speed take of D
    add(list, 360, 95, "level 03 e", 1); // the partial name in lower case only
    add(list, 10, 95, "E", 1);           // too slow
    add(list, 301, 80, "F", 1);
    add(list, 540, 80, "F", 0);          // forced-speed after a self-paced take of F

    // Drops repeated and cancelled tests, speeds below 20 or above 1500 and results under 75
    // percent.
    const BrsRec defaults{1, 1, 1, 1, 20, 1500, 75};
    struct Case {
        const char* what;
        int type;
        FilterRec filter;
        BrsRec screen;
        std::vector<int32_t> expected;
    };
    const std::vector<int32_t> all = {300, 320, 310, 500, 520, 530, 340, 360, 10, 301, 540};
    // Repeats are not judged alike in the two modes. The self-paced 340 for D is dropped because
    // the forced-speed 530 came first, but the forced-speed 540 for F is kept after the self-paced
    // 301. The screen's limits belong to the self-paced view: the cancelled 500 stays in the
    // forced-speed lists. With the defaults, the self-paced view loses 320 and 340 as repeats, 310
    // as cancelled and 10 as too slow, which leaves 300, 360 and 301.
    const Case cases[] = {
        {"all results for the report", 1, filter(1, 1, 0, 0, 0), defaults, all},
        {"all results for the graphs leave the cancelled out", 4, filter(1, 1, 0, 0, 0), defaults,
         {300, 320, 520, 530, 340, 360, 10, 301, 540}},
        {"another type shows all results", 3, filter(2, 1, 0, 0, 0), defaults, all},
        {"self-paced, first takes only", 1, filter(2, 1, 0, 0, 0), defaults, {300, 360, 301}},
        {"self-paced with repeats: a cancelled test passes the percent", 1, filter(2, 1, 0, 0, 0),
         BrsRec{0, 1, 1, 1, 20, 1500, 75}, {300, 320, 310, 340, 360, 301}},
        {"self-paced with repeats for the graphs", 4, filter(2, 1, 0, 0, 0),
         BrsRec{0, 1, 1, 1, 20, 1500, 75}, {300, 320, 340, 360, 301}},
        {"self-paced, partial name (case counts)", 1, filter(2, 1, 0, 1, 0), defaults, {300}},
        {"self-paced, low speeds kept", 1, filter(2, 1, 0, 0, 0), BrsRec{1, 0, 1, 1, 20, 1500, 75},
         {300, 360, 10, 301}},
        {"forced-speed, first takes, cancelled kept", 1, filter(3, 1, 0, 0, 0), defaults, {500, 530, 540}},
        {"forced-speed with repeats", 1, filter(3, 0, 0, 0, 0), defaults, {500, 520, 530, 540}},
        {"forced-speed, partial name", 1, filter(3, 1, 0, 0, 1), defaults, {500}},
        {"an unknown view option shows nothing", 1, filter(5, 1, 0, 0, 0), defaults, {}},
    };
    // The cases have alwaysMatchBRS at 0; otherwise the screen saved here would be stored but not
    // applied.
    for (const Case& c : cases) {
        ASSERT_TRUE(options().saveViewFilterValues(&c.filter));
        ASSERT_TRUE(options().saveViewSelfPacedValues(&c.screen));
        EXPECT_EQ(select(c.type, "Ann"), c.expected) << c.what;
    }

    // The export type reads the export pair only.
    const FilterRec forced = filter(3, 1, 0, 0, 0);
    const FilterRec everything = filter(1, 1, 0, 0, 0);
    ASSERT_TRUE(options().saveExportFilterValues(&forced));
    ASSERT_TRUE(options().saveViewFilterValues(&everything));
    // The view filter now lets all eleven results through, so three forced-speed ones can only
    // come from the export filter.
    EXPECT_EQ(select(2, "Ann"), std::vector<int32_t>({500, 530, 540}));

    // Matching the administrator: the administrator's screen, not the user's.
    const BrsRec admin{1, 1, 1, 1, 305, 1500, 75};
    ASSERT_TRUE(GlobalOptions::instance().saveBRSValues(&admin));
    const FilterRec matching = filter(2, 1, 1, 0, 0);
    const BrsRec lenient{0, 0, 0, 0, 20, 1500, 75};
    ASSERT_TRUE(options().saveViewFilterValues(&matching));
    ASSERT_TRUE(options().saveViewSelfPacedValues(&lenient));
    // The first takes are 300, 360 and 301, and the administrator's lowest speed of 305 leaves
    // 360. The user's own lenient screen would have let seven self-paced results through.
    EXPECT_EQ(select(1, "Ann"), std::vector<int32_t>({360}));
}

TEST_F(FilteredScoresListTest, TheLoggedOnUsersFilterAppliesToAnyonesResults)
{
    // A new user's first view: self-paced results screened by the administrator.
    ASSERT_TRUE(LeafAdmin::instance().setTheUser("Bob"));
    ASSERT_TRUE(LeafAdmin::instance().logSelfScorePercentSpeedSetNameStoryName(80, 250, "Set A", "One"));
    ASSERT_TRUE(LeafAdmin::instance().logSelfScorePercentSpeedSetNameStoryName(50, 400, "Set A", "Two"));
    ASSERT_TRUE(LeafAdmin::instance().logForcedScorePercentSpeedSetNameStoryNameOptionSetOption(
        90, 600, "Set A", "Three", "# Standard", "Fast"));
    options().userChanged();
    FilteredScoresList bobs;
    bobs.initWithFilterTypeAndUserName(1, "Bob");
    // The default filter shows self-paced results and matches the administrator. "Two" fails with
    // 50 percent where 75 is required, and "Three" is forced-speed, so one row is left. The
    // validity checks that follow answer from this selection, not from the full list of results.
    EXPECT_EQ(speeds(bobs), std::vector<int32_t>({250}));
    EXPECT_EQ(bobs.getCurrentUserBRS(), 250);
    EXPECT_TRUE(bobs.isValidStoryForSet("One", "Set A"));
    EXPECT_FALSE(bobs.isValidStoryForSet("Two", "Set A"));
    EXPECT_EQ(bobs.getScoreAtIndex(1), nullptr);
    EXPECT_EQ(bobs.getScoreAtIndex(-1), nullptr);

    // Ann, logged on, views Bob's results with her filter; the base reading
    // speed stays Bob's.
    ASSERT_TRUE(LeafAdmin::instance().setTheUser("Ann"));
    options().userChanged();
    const FilterRec forced = filter(3, 1, 0, 0, 0);
    ASSERT_TRUE(options().saveViewFilterValues(&forced));
    bobs.initWithFilterTypeAndUserName(1, "Bob");
    // Ann's filter picks Bob's forced-speed result of 600. The base reading speed must not follow
    // the selection, which no longer has the self-paced 250 in it.
    EXPECT_EQ(speeds(bobs), std::vector<int32_t>({600}));
    EXPECT_EQ(bobs.getCurrentUserBRS(), 250);

    // A user without results: nothing, and no base reading speed.
    bobs.initWithFilterTypeAndUserName(1, "Ann");
    // The same object is used again, so the rows and the speed kept from Bob have to be cleared
    // even though Ann has nothing to replace them.
    EXPECT_EQ(bobs.count(), 0);
    EXPECT_EQ(bobs.getCurrentUserBRS(), 0);
}

} // namespace
