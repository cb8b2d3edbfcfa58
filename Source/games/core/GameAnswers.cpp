/*
 * Compares answers with the expected text and words the Tachistoscope question. Only the given
 * answer is cut to kMaxAnswer; the case-blind comparison goes through QString, so that accented
 * letters fold as well.
 */
#include "games/core/GameAnswers.h"

#include <QString>

#include <algorithm>

#include "platform/MacRoman.h"

namespace gameanswers {

bool tachistoscopeAnswerIsRight(std::string_view answer, std::string_view flashed)
{
    return answer.substr(0, kMaxAnswer) == flashed;
}

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    return platform::MacRoman::toQString(a).compare(platform::MacRoman::toQString(b), Qt::CaseInsensitive) == 0;
}

bool flashCardAnswerIsRight(std::string_view answer, std::string_view right)
{
    return sameIgnoringCase(answer.substr(0, kMaxAnswer), right);
}

// The division drops the remainder: 350 ms gives 171. A flashTime of 0 or less counts as 1, which
// avoids dividing by zero.
std::string tachistoscopeDescription(int32_t flashTime, int32_t questionType)
{
    // 60000 / flashTime: one text per flash, as words a minute.
    const int32_t wpm = 60000 / std::max<int32_t>(flashTime, 1);
    return "The last flash occurred at " + std::to_string(wpm) + " Words per Minute\n" +
           (questionType == 1 ? "Pick the text that just flashed on the screen"
                              : "Enter the text that just flashed on the screen, then press OK");
}

} // namespace gameanswers
