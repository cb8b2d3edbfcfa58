#pragma once
#include <QString>
#include <string>
#include <string_view>

namespace platform {

// 8-bit Mac Roman (Apple's mapping: 0xDB euro sign, 0xF0 U+F8FF) to and from Unicode.
namespace MacRoman {

char32_t toUnicode(unsigned char c);
// The Mac Roman byte of a code point; false when it has none.
bool fromUnicode(char32_t cp, unsigned char& out);

std::string toUtf8(std::string_view macRoman);
QString toQString(std::string_view macRoman);

// A letter written as a base letter and combining marks (as macOS writes
// names) is composed first, so "e" + U+0301 gives the byte of "é".
// Strict: false (out untouched) when a character has no Mac Roman form or the
// UTF-8 is malformed.
bool fromUtf8Strict(std::string_view utf8, std::string& out);
bool fromQStringStrict(const QString& s, std::string& out);

// Lossy: transliterates where it can (e.g. "ł" -> "l"), else "?". Malformed
// UTF-8 bytes become "?" as well. lossless (optional) tells whether nothing changed.
std::string fromUtf8(std::string_view utf8, bool* lossless = nullptr);
std::string fromQString(const QString& s, bool* lossless = nullptr);

bool isValidUtf8(std::string_view bytes);

} // namespace MacRoman
} // namespace platform
