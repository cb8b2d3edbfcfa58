#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// How the answers of games 3 to 5 are checked (Mac Roman texts).
namespace gameanswers {

// The longest answer compared: what the answer field gives is cut to this.
constexpr size_t kMaxAnswer = 255;

// Game 3, Tachistoscope: the answer, cut to 255 characters, is the flashed
// text exactly (capitals count).
bool tachistoscopeAnswerIsRight(std::string_view answer, std::string_view flashed);
// Game 4, Flash Card: the answer is the right one without regard to case.
bool flashCardAnswerIsRight(std::string_view answer, std::string_view right);
// Equal without regard to case, accented Mac Roman letters included
// ("ÉTÉ" and "été"). Games 4 and 5.
bool sameIgnoringCase(std::string_view a, std::string_view b);

// Game 3's question: "The last flash occurred at 240 Words per Minute" and,
// on a second line, what to do for the kind of answer (1 buttons, else typed).
std::string tachistoscopeDescription(int32_t flashTime, int32_t questionType);

} // namespace gameanswers
