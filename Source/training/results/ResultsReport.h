#pragma once
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

struct ScoreRec;
class FilteredScoresList;

// The text of the results report, one Mac Roman line per result ending in a
// carriage return, and the lines of the group listing.
class ResultsReport {
public:
    // "Words/Min = 250; Comprehension Score =  70%; Date = 05/04/2024;
    // Time = 09:30; Read Mode = ...; Story Set = ...; Story Name = ...\r"
    static std::string line(const ScoreRec& rec);
    static void appendLine(std::string& out, const ScoreRec& rec);
    // "Self-Paced (Non-Flashing)" or "Paced Flashing (Option Set => s) (Option => o)".
    static std::string readMode(const ScoreRec& rec);
    // The percent in three places ("  7", "100"), or "---" for a cancelled test.
    static std::string scoreText(int32_t percent);
    // Every result of the list, in its order.
    static std::string text(const FilteredScoresList& list);
    // "%d Words/Minute", or "Undetermined" without a base reading speed.
    static QString brsText(int32_t brs);
    // "User:  name, BRS = 250\r", or "User:  name, BRS = Undetermined\r\r".
    static std::string groupLine(const std::string& macRomanUserName, int32_t brs);

    // The lines of a report text (without their carriage returns).
    static std::vector<std::string_view> lines(std::string_view text);
};
