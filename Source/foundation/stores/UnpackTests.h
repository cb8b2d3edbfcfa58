#pragma once
#include <QString>
#include <QTimer>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A packed test set: the files of one comprehension-test set in one resource
// file, unpacked into "Tests/<set>/" at start-up.
//
//   offset 0  int16 LE   number of files N (0 to 32767)
//   offset 2  2 bytes    unused (0)
//   offset 4  lines, each ending in a line feed (at most 10000 bytes with it):
//             per file a name line "!!!" + name + CR + LF, then the file's
//             content lines byte for byte, up to the next line beginning with
//             "!!!". Bytes after the last line feed are not part of any file.
//
// Names are Mac Roman file names (with ".sty"/".tst" for a test set) that pass
// ObjUtils::isValidName. A resource that breaks any of these rules, or whose N
// is not its number of name lines, is refused whole before anything is written.
namespace packedset {

constexpr size_t kHeaderSize = 4;
constexpr size_t kMaxLine = 10000;
constexpr size_t kMaxName = 255;

struct Entry {
    std::string name;         // Mac Roman
    std::string_view content; // into the parsed bytes
};

// NO, with the reason in why, for a malformed resource.
bool parse(std::string_view bytes, std::vector<Entry>& entries, std::string* why = nullptr);
// The resource that holds these files (name, content) in order. Each content
// must be whole lines, none beginning with "!!!", for parse to give it back.
std::string pack(const std::vector<std::pair<std::string, std::string>>& files);

} // namespace packedset

// What the unpacker shows while it works; the window is UnpackProgressWindow.
class UnpackProgressView {
public:
    virtual ~UnpackProgressView() = default;
    virtual void showAndRaise() = 0;
    virtual void setProgressRange(int minimum, int maximum) = 0;
    virtual void setProgressValue(int value) = 0;
    virtual void setTitle(const QString& title) = 0;
    virtual void hideWindow() = 0;
};

// Copies the files of a packed resource into a test set, one step per timer
// tick (kTimerIntervalMs) so the progress window keeps up: one tick creates a
// file, the next writes it. The caller keeps the event loop running until
// isFinished(). One object may run several unpackings one after the other.
class UnpackTests {
public:
    static constexpr int kTimerIntervalMs = 10;

    // The view is not owned; without one nothing is shown.
    explicit UnpackTests(UnpackProgressView* view = nullptr);
    ~UnpackTests();
    UnpackTests(const UnpackTests&) = delete;
    UnpackTests& operator=(const UnpackTests&) = delete;

    // Resource file name (in the resources folder) and set name, Mac Roman.
    // YES when the unpacking is under way; NO when it can't start (a message
    // was shown unless one is still running): the caller must not wait then.
    bool startUnpackingInto(const char* resourceName, const char* setName);

    // The timer's action: openFile or readFiles, as the next step is.
    void myTimer();
    // Ends after the last file, else creates the next one.
    void openFile();
    // Writes the current file's content.
    void readFiles();
    // Sets the finished flag; with stop also hides the window and stops the timer.
    void finish(bool stop);

    bool isFinished() const { return m_bFinished; }
    // YES when the unpacking ended because a file could not be created or written.
    bool hadError() const { return m_bError; }
    bool isRunning() const { return m_pTimer.isActive(); }

private:
    enum Action : uint32_t { kNothing = 0, kOpenFile = 1, kCopyLines = 2 };

    void showError(const char* key, const QString& argument = QString());

    UnpackProgressView* m_pView = nullptr;
    QTimer m_pTimer;
    bool m_bFinished = false;
    bool m_bError = false;
    uint32_t m_nAction = kNothing;
    int32_t m_nFileNum = 0;
    int32_t m_nCurrentFile = 0;
    std::string m_resource; // the packed bytes; entries point into them
    std::vector<packedset::Entry> m_entries;
    std::string m_extPath;    // the set folder (UTF-8, ending in "/")
    std::string m_outputPath; // the file being written
    QString m_shownSet;       // the set's name, for the message when unpacking fails
    void failUnpacking(const std::string& reason);
};
