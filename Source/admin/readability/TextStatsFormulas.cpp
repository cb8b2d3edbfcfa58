// The readability scores, read from the counts of TextStats. Each keeps the
// order of its operations, so the figures match the formulas' to the last bit.

#include <algorithm>
#include <cstring>

#include "admin/readability/TextStats.h"

using namespace readability;

// Turns the word, letter, syllable and sentence-end counts into averages, scores, grades and graph
// points. The methods are const and guard their divisors, so a text without words gives zeros, or
// "N/A" as its description. Two sentence counts are in use and must not be exchanged: the Flesch
// scores and the Fry point read m_nSentenceEndsWithColons, while wordsPerSentence, Spache and
// Dale-Chall read m_nSentenceEnds.
double TextStats::wordsPerSentence() const
{
    return m_nSentenceEnds == 0 ? 0.0 : static_cast<double>(m_nWords) / m_nSentenceEnds;
}

double TextStats::charactersPerWord() const
{
    return (m_nLetters == 0 || m_nWords == 0) ? 0.0 : static_cast<double>(m_nLetters) / m_nWords;
}

double TextStats::fleschReadingEase() const
{
    if (m_nSentenceEndsWithColons == 0 || m_nWords == 0)
        return 0.0;
    const double w = m_nWords;
    const double y = m_nSyllables;
    // With 100 words, 5 sentence ends and 150 syllables this is 206.835 - (20.3 + 126.9) = 59.635.
    const double ease = 206.835 - (1.015 * w / m_nSentenceEndsWithColons + (y / w) * 0.846 * 100);
    return std::clamp(ease, 0.0, 100.0);
}

void TextStats::fleschDescription(char* buffer) const
{
    // Without words there is nothing the score could describe.
    const bool nothing = m_nTextLength == 0 || m_nWords == 0;
    const char* label = nothing ? "N/A" : fleschLabel(fleschReadingEase());
    std::strcpy(buffer, label);
}

double TextStats::fleschKincaidGrade() const
{
    if (m_nSentenceEndsWithColons == 0 || m_nWords == 0)
        return 0.0;
    const double w = m_nWords;
    // The same counts give 7.8 + 17.7 - 15.59 = 9.91; very short sentences and words can fall
    // below 0, hence the floor.
    const double grade = 0.39 * w / m_nSentenceEndsWithColons + 11.8 * m_nSyllables / w - 15.59;
    return std::max(grade, 0.0);
}

double TextStats::spacheGrade() const
{
    if (m_nWords == 0 || m_nSentenceEnds == 0)
        return 0.0;
    // Both averages are whole numbers before they enter the formula.
    const int64_t wordsPerSentence = m_nWords / m_nSentenceEnds;
    // Times 100 before the division, or any share below the whole would become 0. With 30 words, 7
    // sentence ends and 25 familiar words the averages are 4 and 16, and the grade is 0.484 +
    // 1.312 + 0.659 = 2.455.
    const int64_t unfamiliarPercent = (static_cast<int64_t>(m_nWords) - m_nSpacheFamiliar) * 100 / m_nWords;
    return 0.121 * static_cast<double>(wordsPerSentence) + 0.082 * static_cast<double>(unfamiliarPercent) + 0.659;
}

void TextStats::daleChallGrade(int16_t* low, int16_t* high) const
{
    *low = *high = 0;
    if (m_nWords == 0 || m_nSentenceEnds == 0)
        return;
    const double w = m_nWords;
    const double unfamiliarPercent = static_cast<double>(m_nDaleChallUnfamiliarTotal) * 100 / w;
    // With 100 words, 5 sentence ends and 10 unfamiliar words: 64 - 9.5 - 13.8 = 40.7.
    const double cloze = 64 - 0.95 * unfamiliarPercent - 0.69 * w / m_nSentenceEnds;
    const GradeRange range = daleChallGradeFromCloze(cloze);
    *low = range.low;
    *high = range.high;
}

void TextStats::fryGraphPoint(double* syllablesPer100Words, double* sentencesPer100Words, int16_t* x,
                              int16_t* y) const
{
    *syllablesPer100Words = *sentencesPer100Words = 0.0;
    *x = *y = 0;
    if (m_nWords == 0)
        return;
    *syllablesPer100Words = static_cast<double>(m_nSyllables) * 100 / m_nWords;
    *sentencesPer100Words = static_cast<double>(m_nSentenceEndsWithColons) * 100 / m_nWords;
    *x = fryColumn(*syllablesPer100Words);
    *y = fryRow(*sentencesPer100Words);
}
