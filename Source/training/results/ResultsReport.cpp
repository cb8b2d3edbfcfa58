/*
 * Turns score records into report text and cuts such text back into lines. A single line and a
 * whole report both go through appendLine, so they have the same form, ending in a carriage
 * return. The splitter looks for that same carriage return, so the two must change together.
 */
#include "training/results/ResultsReport.h"

#include <cmath>
#include <cstdio>

#include "foundation/base/ObjUtils.h"
#include "foundation/stores/FilterOptions.h"
#include "foundation/stores/ScoresList.h"

std::string ResultsReport::scoreText(int32_t percent)
{
    // Only -1 gives the dashes; appendLine still puts its percent sign after them, so the report
    // reads "---%".
    if (percent == -1)
        return "---";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%3d", percent);
    return buffer;
}

std::string ResultsReport::readMode(const ScoreRec& rec)
{
    if (rec.normalMode)
        return "Self-Paced (Non-Flashing)";
    return std::string("Paced Flashing (Option Set => ") + rec.optionSet + ") (Option => " + rec.option + ")";
}

void ResultsReport::appendLine(std::string& out, const ScoreRec& rec)
{
    // Date and time are both made from this one whole second.
    const double seconds = std::floor(rec.time);
    out += "Words/Min = ";
    out += std::to_string(rec.speed);
    out += "; Comprehension Score = ";
    out += scoreText(rec.percent);
    out += "%; Date = ";
    out += ObjUtils::formatDateDT(seconds);
    out += "; Time = ";
    out += ObjUtils::formatTimeDT(seconds);
    out += "; Read Mode = ";
    out += readMode(rec);
    out += "; Story Set = ";
    out += rec.setName;
    out += "; Story Name = ";
    out += rec.storyName;
    out += '\r';
}

std::string ResultsReport::line(const ScoreRec& rec)
{
    std::string out;
    appendLine(out, rec);
    return out;
}

std::string ResultsReport::text(const FilteredScoresList& list)
{
    std::string out;
    out.reserve(static_cast<size_t>(list.count()) * 200);
    for (int i = 0; i < list.count(); ++i)
        appendLine(out, *list.getScoreAtIndex(i));
    return out;
}

QString ResultsReport::brsText(int32_t brs)
{
    return brs == 0 ? QStringLiteral("Undetermined") : QStringLiteral("%1 Words/Minute").arg(brs);
}

std::string ResultsReport::groupLine(const std::string& macRomanUserName, int32_t brs)
{
    // Mac Roman has one byte per character, so the cut cannot split one.
    const std::string name = macRomanUserName.substr(0, 254);
    // Zero and negative speeds take the second form, whose double carriage return makes lines()
    // yield an empty line after it.
    if (brs > 0)
        return "User:  " + name + ", BRS = " + std::to_string(brs) + "\r";
    return "User:  " + name + ", BRS = Undetermined\r\r";
}

// The views point into the caller's text, which must outlive them. "a\r\rb" gives "a", "" and "b";
// empty text gives no lines.
std::vector<std::string_view> ResultsReport::lines(std::string_view text)
{
    std::vector<std::string_view> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\r', start);
        if (end == std::string_view::npos)
            end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}
