#pragma once
#include <QString>
#include <string>
#include <string_view>
#include <vector>

// What the game-text editor checks before a text of one of the five games is
// saved, and the bytes it saves and shows.
//
// A text is checked as the editor shows it, converted to Mac Roman one byte
// for each character of the view, with the carriage returns, the blanks at
// the ends of lines and the line feeds at its end taken out (so a line is the
// text between line feeds). The first fault is reported with its fixed
// English text (or an "Error"-table key) and the part of the text to select,
// in positions of the view.
struct GameTextCheck {
    bool ok = true;
    std::string text;         // Mac Roman message, when key is empty
    const char* key = "";     // an "Error"-table message instead
    int severity = 2;
    int selectionStart = -1;  // the view's characters [start, end) to select
    int selectionEnd = -1;
};

class GameTextChecks {
public:
    // The longest line the games read (games 1 to 4).
    static constexpr int kMaxLine = 255;
    // The longest quoted line a message shows before "...".
    static constexpr size_t kQuotedLine = 200;

    // The view's text as Mac Roman, one byte a character (a character with no
    // Mac Roman form becomes its nearest letter or "?").
    static std::string macRomanUnits(const QString& view);

    // Game 1 Eye-Span: four words of at most 12 characters separated by single
    // blanks on each line. Game 2 Eye-Span Comprehension: the same with five.
    // Game 3 Tachistoscope: four texts of at most 30 characters in double
    // quotes, the first quote starting the line, single or more blanks
    // between a closing and the next opening quote, the last quote ending the
    // line. Game 4 Flash Card: six such texts, the first two of at most 60
    // characters, the rest of at most 30; the second may be empty or blank.
    // Game 5 Search/Scan: free text, words of at most 40 characters. Lines of
    // games 1 to 4 hold at most kMaxLine characters, as the games read them.
    static GameTextCheck check(int game, const QString& view);

    // The bytes saved: the view's text in Mac Roman with a carriage return
    // put before every line feed, and a carriage return and line feed after
    // the last line when it has none.
    static std::string savedBytes(const QString& view);
    // A stored text as the editor shows it: carriage returns, blanks at the
    // ends of lines and line feeds at the end taken out.
    static QString shownText(std::string_view stored);
};
