#pragma once
#include <QString>
#include <string>
#include <string_view>

// The text of the story and drill-text editors between the stores (Mac
// Roman bytes) and the text view, which knows only line feeds. A text keeps
// the line ends it was read with: the first line end of the stored text
// (CR LF, CR or LF) is the one every line gets back when it is saved; a new
// text keeps the line feeds typed. Nothing is added at the end.
class EditorText {
public:
    enum class LineEnds { LF, CRLF, CR };

    static LineEnds lineEndsOf(std::string_view macRoman);
    // Every CR LF and lone CR becomes a line feed.
    static QString shown(std::string_view macRoman);
    // The view's text as Mac Roman with its line feeds as ends; lossless
    // tells whether every character had its own Mac Roman form.
    static std::string stored(const QString& view, LineEnds ends, bool* lossless = nullptr);

    // What a save dialog refuses in the name of a test or a drill text, as an
    // "Error"-table key: "BlankName" for none, "InvalidSetName" for a name
    // that cannot name its file (ObjUtils::isValidName, the 80 bytes a result
    // or drill record holds). "" accepts it; macRoman gets its form.
    static const char* itemNameRefusal(const QString& name, std::string* macRoman = nullptr);
};
