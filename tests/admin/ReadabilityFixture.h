#pragma once
#include <string>
#include <vector>

#include "TestSupport.h"

// n copies of s.
inline std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// 100 words, 130 syllables, 5 sentence ends: a sentence is 14 CAT (1 syllable
// each) and 6 TABLE (2 each).
inline std::string oneHundredWords() { return repeat(repeat("cat ", 14) + repeat("table ", 5) + "table. ", 5); }

// A data folder whose resources hold a word file of the test's own making (the
// string tables stay those of the source tree).
class ReadabilityTest : public testsupport::DataFolderTest {
protected:
    // A word file of these words (one CR LF line each, "!!!" between the lists).
    void useWordLists(const std::vector<std::string>& spache, const std::vector<std::string>& daleChall);
    // A word file of these plain bytes, stored as the program stores it.
    void useWordFileBytes(const std::string& plain);
    // Resources without a word file.
    void useNoWordFile();
    // The shipped word file of the source tree.
    void useShippedWordFile();

private:
    std::string resources();
};
