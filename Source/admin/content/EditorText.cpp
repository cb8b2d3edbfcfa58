/*
 * Carries editor text between stored Mac Roman bytes and the view. A caller takes lineEndsOf from
 * the stored bytes, shows the text with shown, and hands the same line ends back to stored, since
 * the view's text no longer tells them.
 */
#include "admin/content/EditorText.h"

#include "admin/sets/SetNameRules.h"
#include "platform/MacRoman.h"

EditorText::LineEnds EditorText::lineEndsOf(std::string_view text)
{
    const size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos || text[at] == '\n')
        return LineEnds::LF;
    // A carriage return as the very last byte has nothing after it and counts as CR.
    return at + 1 < text.size() && text[at + 1] == '\n' ? LineEnds::CRLF : LineEnds::CR;
}

QString EditorText::shown(std::string_view text)
{
    std::string lf;
    lf.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            lf += text[i];
            continue;
        }
        lf += '\n';
        // The line feed of a pair is skipped, or each CR LF would show as two line ends and leave
        // an empty line between.
        if (i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    return platform::MacRoman::toQString(lf);
}

std::string EditorText::stored(const QString& view, LineEnds ends, bool* lossless)
{
    const std::string mac = platform::MacRoman::fromQString(view, lossless);
    if (ends == LineEnds::LF)
        return mac;
    std::string out;
    out.reserve(mac.size() + mac.size() / 32);
    for (const char c : mac) {
        if (c != '\n') {
            out += c;
            continue;
        }
        out += '\r';
        if (ends == LineEnds::CRLF)
            out += '\n';
    }
    return out;
}

const char* EditorText::itemNameRefusal(const QString& name, std::string* macRoman)
{
    if (name.isEmpty())
        return "BlankName";
    std::string mac;
    if (!SetNameRules::validSetName(name, &mac))
        return "InvalidSetName";
    if (macRoman)
        *macRoman = mac;
    return "";
}
