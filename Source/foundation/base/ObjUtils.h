#pragma once
#include <QFont>
#include <QRect>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/base/FileRef.h"

// Class operations on the program's folders, files, names, characters, speeds,
// numbers, colours, fonts, dates, the screen and the clipboard.
//
// Conventions:
// - A std::string that is a path (or a path component) is UTF-8, the form names
//   have on disk. getExternalDir and getInternalDir fill Mac Roman buffers
//   and fail for a folder whose path has no Mac Roman form, so nothing that
//   reaches the disk is built on them; every name/text byte string is Mac
//   Roman; convert with platform::MacRoman.
// - An "open file" (forkGetS) is a stdio FILE*, so reads are buffered.
// - Nothing here shows a message; callers decide what the user sees.
class ObjUtils {
public:
    // Codes of the file operations (kept from the original file system so
    // callers can branch on them).
    static constexpr int kNoErr = 0;
    static constexpr int kDupFNErr = -48;       // the file or folder exists
    static constexpr int kErrFSNotAFolder = -4960; // parent folder missing or empty name
    static constexpr int kFnfErr = -43;
    static constexpr int kBdNamErr = -37;       // a name the validator refuses
    static constexpr int kIoErr = -36;
    static constexpr int kDskFulErr = -34;
    static constexpr int kOpWrErr = -49;
    static constexpr int kSrvrNotRespondingErr = -5016;
    static constexpr int kPermErr = -5000;      // access denied
    static constexpr int kWrPermErr = -61;
    static constexpr int kVLckdErr = -46;
    static constexpr int kFileReadUnknownErr = 256; // the alternate code callers pass to LeafAlert

    static constexpr size_t kPathBufferSize = 1024; // Mac Roman path buffers, NUL included

    // --- Folders of the application (each ends in "/") ---
    static std::string externalPath();          // the data folder
    static bool getExternalDir(char* buffer);   // 1024 bytes; NO when too long or not Mac Roman
    static std::string internalPath();          // the resources folder
    static bool getInternalDir(char* buffer);
    static std::string sharedSupport();

    // --- Existence and creation ---
    static bool fileOrDirExists(const std::string& path);
    // Creates an empty file (0666 under the umask). 0 and its reference; -48 and
    // the existing file's reference; -4960 when the parent is missing or the name
    // is empty; -37 for "." or ".."; else osErrFromErrno. The creator and type
    // codes are accepted and not stored.
    static int createFileUsingCFURLAndCreatorAndSignatureResultFSRef(const std::string& filePath,
                                                                     std::string_view creator,
                                                                     std::string_view type,
                                                                     FileRef* result);
    // Creates parentPath/dirName (0777 under the umask); codes as above, and -37
    // for a dirName holding "/" or NUL.
    static int createFolderUsingCFURLAndDirNameResultFSRef(const std::string& parentPath,
                                                           const std::string& dirName,
                                                           FileRef* result);
    // YES when a file exists at the path or was created there empty (0666).
    static bool createFileAtPath(const std::string& path);
    // The file-system code of an errno value: EEXIST -48, ENOENT -43, EACCES and
    // EPERM -5000, EROFS -46, ENOSPC -34, EBUSY -49, ENAMETOOLONG -37, network
    // losses -5016, anything else -36.
    static int16_t osErrFromErrno(int err);

    // --- Names ---
    // First character "#": a built-in, read-only name. NO for nil or empty.
    static bool readOnlyName(const char* name);
    static bool readOnlyName(const std::string& name);
    static bool readOnlyName(const QString& name);
    // First character a blank. NO for nil or empty.
    static bool startsWithBlank(const char* name);
    static bool startsWithBlank(const std::string& name);
    static bool startsWithBlank(const QString& name);
    // Every "\" becomes "/".
    static void cleanMicrosoftPath(char* path);
    static void cleanMicrosoftPath(std::string& path);

    // The one check for every name that becomes a path: not empty, no "/", "\",
    // NUL, no leading ".", not "." or "..", at most maxLen bytes, and at most
    // 255 bytes in its UTF-8 disk form.
    static bool isValidName(const std::string& macRomanName, size_t maxLen);
    // The existing entry of folderPath (UTF-8) whose name equals macRomanName
    // without regard to case, as its Mac Roman spelling (the exact spelling when
    // it exists); nullopt when there is none. Stores use it to find names and
    // to refuse creating a case-only variant.
    static std::optional<std::string> findEntryIgnoringCase(const std::string& folderPath,
                                                            const std::string& macRomanName);
    // The same entry's name as the disk holds it (UTF-8, and decomposed when
    // the name was copied from a disk that decomposes), for building paths;
    // the name's own UTF-8 form when there is no such entry.
    static std::string diskNameIgnoringCase(const std::string& folderPath, const std::string& macRomanName);
    // YES when path lies strictly below folder, comparing resolved components
    // ("..", and symlinks of the folders on the way; the last component itself
    // is not followed, so a link inside the folder counts as inside).
    static bool isInsideFolder(const std::string& path, const std::string& folder);

    // --- Deletion (direct file-system calls; only inside the data folder) ---
    // A missing file is no error; nothing is reported. Paths outside the data
    // folder are left alone.
    static void removeFileWithPath(const std::string& path);
    static void removeFolderWithPath(const std::string& path);
    // Deletes the items LeafCat lists (not dot-files; a subfolder only when
    // empty), then the folder itself unless keepFolder (it stays when not empty).
    // Always YES.
    static bool removeFolderWithFSRefKeepFolder(const FileRef& folder, bool keepFolder);

    // --- Copying ---
    // Replaces dest's content with src's and copies src's times and mode.
    // NO when either cannot be opened or src's size cannot be read.
    static bool copyFileFromTo(const FileRef& src, const FileRef& dest);
    // Copies access and modification times and the permissions.
    static void copyFileDatesFromTo(const FileRef& src, const FileRef& dest);
    // Flat copy: each listed item of src becomes a file of dest; files that
    // exist in dest stay unchanged. NO when src lists nothing.
    static bool copyFolderFromTo(const FileRef& src, const FileRef& dest);

    // --- Reading lines ---
    // Reads up to and including a LF, or limit bytes, or to the end; NUL after
    // it (buffer holds limit + 1). nullptr when nothing was read.
    static char* forkGetSLengthRefNum(char* buffer, int limit, std::FILE* file);

    // --- Export destination ---
    // YES for a path in the data folder's "ImportExport" (or below it) or outside
    // the data folder; NO elsewhere inside it. Compares resolved path components.
    static bool checkOutSide(const std::string& destPath);

    // --- Platform and help ---
    static bool isLeopardOrGreater() { return true; }
    // The application's version (QCoreApplication's when set).
    static QString version();
    // Opens the data folder's help document with its default application;
    // NO when it is missing or nothing could open it.
    static bool displayHelp();
    static constexpr const char* kHelpDocument = "Quickleaf Solo Help.pdf";
    static std::string helpDocumentPath();
    // Opens onlineHelpAddress() in the browser; with no address set, the
    // help document instead.
    static bool onlineHelp();
    // Tells the user help could not be shown: the document is missing, or
    // nothing on this machine opens it (it names the file to open by hand).
    static void sayHelpNotShown();
    // The installation's online support page; empty when none is set.
    static QString onlineHelpAddress();
    static void setOnlineHelpAddress(const QString& url);

    // --- Byte order hooks: records are little-endian already ---
    static int32_t swap32bits(int32_t v) { return v; }
    static int16_t swap16bits(int16_t v) { return v; }
    static double swapDouble(double v) { return v; }

    // --- Character classes (Mac Roman bytes) ---
    static bool validAlphaChar(unsigned char c);
    static bool validAlphaNumericChar(unsigned char c);
    static bool punctuation(unsigned char c); // , : ;
    static bool sentence(unsigned char c);    // . ! ?
    static bool hasSentence(const char* s);
    static bool hasPunctuation(const char* s);

    // --- Trims (in place) ---
    static int16_t removeCharFromBeginningOfString(char c, char* s);
    static void removeCharFromEndOfString(char c, char* s);
    // Writes no terminator; returns the new length.
    static int removeCharFromBufferWithSize(char c, char* buffer, int size);

    // --- Speeds: 0 words/min, 1 chars/s, 2 chars/min, 3 speech pace ---
    static int speedConversionFromTo(int value, int from, int to);

    // --- Numbers ---
    static int32_t minValue(int32_t a, int32_t b);
    static int32_t maxValue(int32_t a, int32_t b);
    static int32_t roundDivNomDenom(int32_t nom, int32_t denom);

    // --- Colours and font attributes ---
    static int32_t colorFloatToInt(float component);
    static float colorIntToFloat(int32_t component);
    // Works on any record with r, g, b (a is not compared).
    template <class Color>
    static bool equalColorAndColor(const Color& x, const Color& y)
    {
        return x.r == y.r && x.g == y.g && x.b == y.b;
    }
    // Copies the four colours, size and fontName up to its NUL; margin, style
    // and the bytes after the NUL keep their values.
    template <class Font>
    static void copyFontTraitFromTrait(Font& dest, const Font& src)
    {
        dest.fontColor = src.fontColor;
        dest.backgroundColor = src.backgroundColor;
        dest.highlightBackgroundColor = src.highlightBackgroundColor;
        dest.highlightFontColor = src.highlightFontColor;
        dest.size = src.size;
        constexpr size_t n = sizeof(dest.fontName);
        size_t i = 0;
        for (; i + 1 < n && src.fontName[i] != '\0'; ++i)
            dest.fontName[i] = src.fontName[i];
        dest.fontName[i] = '\0';
    }

    // --- Fonts ---
    // The font of that PostScript name at size pixels (one point of the
    // layout is one pixel), through the fall-back table; a name of the Arial,
    // Helvetica, Times or Courier kind that is not installed gets the face that
    // stands in for its kind (Liberation, else DejaVu) with the weight and slant
    // it names; any other name gets Helvetica's.
    static QFont fontWithNameSize(const QString& postScriptName, double size);
    static QFont fontWithNameSize(const char* macRomanName, double size);
    // True when the platform has a font of that PostScript name or family.
    static bool fontExists(const QString& name);
    // The PostScript name of the face a font draws with ("" when it has none).
    static QString postScriptNameOfFont(const QFont& font);

    // --- Dates and times: seconds since 2001-01-01 00:00 GMT, local zone ---
    // "MM/DD/YYYY" in a static buffer that the next call overwrites.
    static const char* formatDateDT(double seconds);
    // "HH:MM" in a static buffer of its own.
    static const char* formatTimeDT(double seconds);

    // --- Screen and clipboard ---
    static QRect visibleRect();
    static bool validPasteBoardData();
    // The clipboard's plain text; a null QString when there is none or it is not UTF-8.
    static QString clipboardString();

    // --- Image drill texts ---
    // Set and name are Mac Roman. YES when the second line of
    // DrillText/<set>/<name>.txt holds the image drill marker.
    static bool isGraphicsFileFromSetAndFile(const char* set, const char* name);
};
