#pragma once
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "AdminFixture.h"
#include "foundation/stores/FilterOptions.h"
#include "platform/AtomicFile.h"

// The fixture data folder tests/data/admin/results: Ann (a self-paced and a
// cancelled forced-speed result whose option holds a ";" and a tab), Zoë (a
// score of 5 and names that begin like formulas, a set name with a ";"),
// Bob (no results) and Admin; the class Morning (Zoë, Ann) and an empty one.
class ResultsTest : public AdminTest {
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        m_tz = tz ? std::optional<std::string>(tz) : std::nullopt;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        AdminTest::SetUp();
        std::filesystem::copy(fixture(), data(),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        // Every result goes out: the export filter lets all kinds through.
        FilterRec all;
        FilterOptions::instance().getExportFilterValues(&all);
        all.viewOption = 1;
        ASSERT_TRUE(FilterOptions::instance().saveExportFilterValues(&all));
        writeFile("Saved/.keep", "");
    }
    void TearDown() override
    {
        AdminTest::TearDown();
        if (m_tz)
            ::setenv("TZ", m_tz->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    static std::string fixture() { return testsupport::sourceDir() + "/tests/data/admin/results/"; }
    static std::string fixtureFile(const std::string& name)
    {
        std::string bytes;
        EXPECT_TRUE(platform::AtomicFile::read(fixture() + name, bytes)) << name;
        return bytes;
    }
    std::optional<std::string> m_tz;
};
