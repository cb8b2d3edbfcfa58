/*
 * Writes quiz records as numbered text lines and reads such text back into records. fieldText
 * prepares what was typed, canWrite guards quizText, and readQuiz lets a QuizTool split the text
 * and tell questions, choices and correct answers apart, while lineText takes the label off each
 * line.
 */
#include "admin/content/QuizWriter.h"

#include <cstdio>

#include "platform/MacRoman.h"
#include "training/quiz/QuizTool.h"

int QuizQuestionRec::choicesWithText() const
{
    int n = 0;
    for (const std::string& a : sAnswer)
        n += a.empty() ? 0 : 1;
    return n;
}

std::string QuizWriter::fieldText(const QString& typed)
{
    std::string text = platform::MacRoman::fromQString(typed);
    // A break or tab would end the line or vanish when the quiz is read.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 32)
            c = ' ';
    // Control characters are blanks by now, so a leading tab goes too, and a field of nothing but
    // blanks becomes empty. Trimming before the cut keeps leading blanks from using up
    // kFieldBytes.
    const size_t first = text.find_first_not_of(' ');
    text.erase(0, first == std::string::npos ? text.size() : first);
    if (text.size() > kFieldBytes)
        text.resize(kFieldBytes);
    return text;
}

bool QuizWriter::canWrite(const QuizRecords& questions)
{
    if (!questions[0].hasText())
        return false;
    for (const QuizQuestionRec& q : questions)
        if (q.hasText() && q.choicesWithText() == 0)
            return false;
    return true;
}

std::string QuizWriter::quizText(const QuizRecords& questions)
{
    std::string out;
    if (!canWrite(questions))
        return out;
    int number = 0;
    for (const QuizQuestionRec& q : questions) {
        if (!q.hasText())
            continue;
        // Numbers count the questions written, not their places in the records, so a blank record
        // leaves no gap. Lines end with a carriage return alone.
        out += std::to_string(++number) + ". " + q.sQuestion + '\r';
        for (int slot = 0; slot < QuizQuestionRec::kChoices; ++slot) {
            if (q.sAnswer[slot].empty())
                continue;
            char label[8];
            // The letter comes from the slot, so slot 2 is "C". The longer label, "  *C. ", takes
            // 6 characters and the terminator, which fits in 8.
            std::snprintf(label, sizeof label, slot == q.nCorrectAnswer ? "  *%c. " : "   %c. ", 'A' + slot);
            out += label + q.sAnswer[slot] + '\r';
        }
    }
    return out;
}

std::string QuizWriter::lineText(std::string_view line)
{
    std::string_view text;
    const size_t blank = line.find(' ');
    if (blank != std::string_view::npos) {
        text = line.substr(blank);
        // When only blanks follow, find_first_not_of gives npos; the min turns that into the whole
        // length and the text becomes empty.
        text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    } else {
        // No blank after the label: a label ending in "." is dropped, the rest kept.
        const size_t dot = line.find('.');
        // "12.Why" gives "Why", since only digits and letters stand before the dot. "Why?" has no
        // dot and is kept whole, as is a line that begins with a dot.
        bool label = dot != std::string_view::npos && dot > 0;
        for (size_t i = 0; label && i < dot; ++i) {
            const unsigned char c = static_cast<unsigned char>(line[i]);
            label = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        }
        text = label ? line.substr(dot + 1) : line;
    }
    return std::string(text.substr(0, kFieldBytes));
}

void QuizWriter::readQuiz(const char* text, int32_t count, QuizRecords& out)
{
    out = QuizRecords{};
    QuizTool tool;
    tool.initalizeCount(text, count);
    const int32_t lines = tool.generateLines();
    const int32_t questions = tool.numCatagories();
    int32_t i = 0;
    for (int32_t q = 0; q < questions && i < lines; ++q) {
        // A question beyond kQuizQuestions has no record, but its lines are still walked so that i
        // moves on.
        QuizQuestionRec* rec = q < kQuizQuestions ? &out[size_t(q)] : nullptr;
        if (rec)
            rec->sQuestion = lineText(tool.getSentence(i));
        ++i;
        int slot = 0;
        for (; i < lines && !tool.isQuestion(i); ++i, ++slot) {
            // Surplus choices are passed over; the loop still advances to the next question line.
            if (!rec || slot >= QuizQuestionRec::kChoices)
                continue;
            rec->sAnswer[size_t(slot)] = lineText(tool.getSentence(i));
            if (tool.isCorrect(i))
                rec->nCorrectAnswer = slot;
        }
    }
}
