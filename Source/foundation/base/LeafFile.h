#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/base/FileRef.h"
#include "foundation/base/LeafFileDecode.h"

// Whole-file reads and writes, and the cleaning that turns raw text into what
// the reading engine and the word counts expect.
//
// Buffers are Mac Roman bytes from malloc; the caller frees every buffer it
// receives with free(). Every buffer returned here has at least one 0 byte
// after the size it reports. Paths are UTF-8, the form names have on disk.
//
// After cleanDataWithSizeRemoveAtSign a line ends with a single carriage
// return, words are separated by blanks, tabs and carriage returns, no word is
// longer than 255 bytes, and no byte below 32 other than tab and carriage
// return remains, nor 255.
class LeafFile {
public:
    // --- Whole files ---
    // Replaces the file's content with the bytes (atomically; an existing file
    // keeps its mode, under the umask, and one that may not be written is left
    // alone). 0, or the file-system code of the failure.
    static int saveFileFromBufferBufferWithSize(const FileRef& file, const char* buffer, int32_t size);
    // The whole file with one 0 byte after it, size its length; nullptr with
    // size 0 when it cannot be opened or read whole.
    static char* readBufferFromFileWithSize(const FileRef& file, int32_t& size);
    // A drill text: the file read whole and cleaned with the at-sign rule on;
    // size is the cleaned length, a 0 byte follows. A missing file, one the
    // system reports busy, or a buffer that cannot be had ("Err021") are
    // reported here; other failures, a failed read included, give nullptr
    // silently. An empty file gives an empty buffer, not nullptr.
    static char* loadFileFromPathWithSize(const std::string& path, int32_t& size);
    // Reading material as Mac Roman text, decoded as leaffile::decodeInPlace
    // says (UTF-16 with its mark, UTF-8, else Windows-1252). size is the
    // length of the text; a 0 byte follows it.
    // With isPDF: the document's text; a locked document gives "The following
    // file is locked: " + path, one without pages or text "No Text Found in
    // File (PDF maybe image only): " + path (those two sizes count the 0 after
    // the text). A file that cannot be read is reported with
    // LeafAlert::displayNSError, one that holds no text (a program, a
    // picture) or, asked for a PDF, no PDF is refused with a message; each
    // gives nullptr.
    static char* readBufferFromFileCFWithSizeIsPDF(const std::string& path, int32_t& size, bool isPDF);
    struct MaterialReport {
        leaffile::DecodeReport decode;
        bool notText = false;   // refused: it looks like a program or a picture
        bool cancelled = false; // progress stopped the reading (nothing shown)
    };
    // The same, telling how the text was read; progress is called as the
    // work goes on, and stops it (nullptr, no message) when it answers false.
    static char* readMaterialFromFile(const std::string& path, bool isPDF, int32_t& size, MaterialReport* report,
                                      const leaffile::Progress& progress);
    // The bytes of a text file decoded as reading material is (above), for
    // files read as text of their own kind, such as image drills.
    static std::string textAsMacRoman(std::string_view bytes);

    // --- Cleaning and counting, in place on the caller's buffer ---
    // Returns the new length; the bytes from it to the old size become 0.
    static int32_t cleanDataWithSizeRemoveAtSign(char* buffer, int32_t size, bool removeAtSign);
    // A test story or quiz: tabs removed and trailing bytes below 32 dropped;
    // from the editor that is all. Otherwise keepFormat applies the at-sign rule
    // only, else the words are joined with single blanks (at-sign rule on).
    static int32_t cleanTestWithSizeFromEditorKeepFormat(char* buffer, int32_t size, bool fromEditor,
                                                         bool keepFormat);
    // Joins the runs of bytes above 32 with single blanks (none after a run that
    // reaches the end); a run is broken by a blank after every 254 bytes.
    static int32_t cleanTestDataWithSizeRemoveAtSign(char* buffer, int32_t size, bool removeAtSign);
    // Removes an "@" followed by an ASCII letter or digit when it starts the
    // text or follows a tab, carriage return, blank or double quote. Returns
    // the new length; nothing after it is cleared.
    static int32_t removeAtSignsWithSize(char* buffer, int32_t size);
    // Removes every carriage return; the freed bytes become 0.
    static void stripCRWithSize(char* buffer, int32_t& size);
    // Removes every carriage return, the blanks at the end of every line and the
    // line feeds at the end of the text; the freed bytes become 0.
    static void stripTrailingBlanksCRLFWithSize(char* buffer, int32_t& size);
    // Marks with 3 the line feed right after each carriage return and the run
    // of blanks right before it.
    static void turnCRLFintoCRHex03WithSize(char* buffer, int32_t size);
    // Words separated by blanks and carriage returns only. A run of one byte
    // counts only for "A", "I", "a", "i"; the run that reaches the end counts
    // whatever its length, so an empty buffer, or one ending in separators,
    // adds one.
    static int32_t getWordCountWithSize(const char* buffer, int32_t size);

    static constexpr bool greaterThanSpace(unsigned char c) { return c > 32; }
    // Tab, line feed, carriage return and 32 to 254.
    static constexpr bool formatedChar(unsigned char c)
    {
        return c == 9 || c == 10 || c == 13 || (c >= 32 && c <= 254);
    }
};
