#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Turning the bytes of a text file into the Mac Roman text the reader holds.
//
// A file is read as UTF-16 when it starts with a byte-order mark; else as
// UTF-8 when it holds at least as many well-formed non-ASCII characters as
// malformed bytes (each malformed byte becomes "?", the rest is kept); else as
// Windows-1252, which holds Latin-1. A character Mac Roman cannot hold is
// transliterated where a close form exists, else it becomes "?"; accents
// written as combining marks are composed first. The decoding works in place
// on the file's own buffer, ASCII stretches untouched, so loading a large text
// needs little more memory than its bytes.
namespace leaffile {

struct DecodeReport {
    enum class Encoding { Ascii, Utf8, Utf16, Windows1252 };
    Encoding encoding = Encoding::Ascii;
    // Characters Mac Roman cannot hold, and malformed bytes: each shows as
    // "?" or a close form.
    int64_t lostCharacters = 0;
};

// Called now and then with the bytes done; false stops the work.
using Progress = std::function<bool(int64_t done, int64_t total)>;

// Bytes that are no text: many NULs, or mostly control bytes, near the start
// (a program, a picture). UTF-16 (with its mark) is text.
bool looksBinary(const unsigned char* data, size_t size);

// Decodes the size bytes at *buffer (malloc'd, room for one byte after them)
// into Mac Roman in place; size becomes the text's length and a 0 follows it.
// In the rare case the text grows (a long transliteration) the buffer is
// replaced by a larger one. false when progress stopped the work or memory
// ran out; the buffer then holds nothing useful, but stays the caller's.
bool decodeInPlace(char*& buffer, size_t& size, DecodeReport& report, const Progress& progress = {});

// The same for bytes held elsewhere (course files, image drills).
std::string decodeText(std::string_view bytes, DecodeReport* report = nullptr);

} // namespace leaffile
