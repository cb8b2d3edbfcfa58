// Feeds arbitrary bytes to the quiz parser as a quiz text.
#include "training/quiz/QuizTool.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > size_t(std::numeric_limits<int32_t>::max()))
        return 0;
    // An exact-size copy with no NUL after it: the parser must stay within the count.
    std::unique_ptr<char[]> text(new char[size ? size : 1]);
    if (size)
        std::memcpy(text.get(), data, size);
    QuizTool tool;
    tool.initalizeCount(text.get(), static_cast<int32_t>(size));
    const int32_t lines = tool.generateLines();
    text.reset();
    if (lines < 0 || lines > QuizTool::kMaxLines)
        __builtin_trap();
    size_t total = 0;
    for (int32_t i = -1; i <= lines; ++i)
        total += std::strlen(tool.getSentence(i)) + tool.isCorrect(i);
    const int32_t questions = tool.numCatagories();
    const auto groups = tool.questions();
    if (questions != static_cast<int32_t>(groups.size()) || total > size)
        __builtin_trap();
    for (const QuizQuestion& q : groups)
        if (q.line < 0 || q.line + q.choiceCount >= lines || q.correctChoice >= q.choiceCount)
            __builtin_trap();
    (void)tool.checkQuiz();
    return 0;
}
