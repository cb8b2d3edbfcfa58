/*
 * Builds a resources folder inside the test's data folder and points the program at it. Word lists
 * are joined into plain bytes, which are then shifted byte by byte and written as the word file.
 * The folder is prepared before the file is written or removed.
 */
#include "ReadabilityFixture.h"

#include <filesystem>

#include "foundation/stores/Scramble.h"
#include "platform/AppPaths.h"
#include "platform/StringTables.h"

std::string ReadabilityTest::resources()
{
    const std::string dir = data() + "res/";
    // The link is made once, because creating it again would throw when a test sets its word file
    // twice.
    if (!std::filesystem::exists(dir + "strings")) {
        std::filesystem::create_directories(dir);
        std::filesystem::create_directory_symlink(testsupport::sourceResources() + "strings", dir + "strings");
    }
    platform::AppPaths::setResourcesDir(dir);
    platform::StringTables::reload();
    return dir;
}

void ReadabilityTest::useWordFileBytes(const std::string& plain)
{
    std::string stored = plain;
    // Going through unsigned char keeps bytes above 127 from counting as negative.
    for (char& c : stored)
        c = static_cast<char>(static_cast<unsigned char>(c) + scramble::kShift);
    resources();
    writeFile("res/wrds", stored);
}

void ReadabilityTest::useWordLists(const std::vector<std::string>& spache, const std::vector<std::string>& daleChall)
{
    std::string plain;
    for (const std::string& w : spache)
        plain += w + "\r\n";
    plain += "!!!\r\n";
    for (const std::string& w : daleChall)
        plain += w + "\r\n";
    useWordFileBytes(plain);
}

void ReadabilityTest::useNoWordFile()
{
    resources();
    std::filesystem::remove(data() + "res/wrds");
}

void ReadabilityTest::useShippedWordFile()
{
    platform::AppPaths::setResourcesDir(testsupport::sourceResources());
    platform::StringTables::reload();
}
