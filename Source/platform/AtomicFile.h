#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

// Whole-file writes that never leave a file half written: the bytes go to a
// hidden temporary file in the same folder, are flushed, and the temporary is
// renamed over the old file. A new file gets the mode under the umask; a file
// that is replaced keeps its mode and its owner, and one this account may not
// write is not replaced. Below the data folder no link is followed, neither a
// folder on the way nor the file itself (a link in the file's place is
// replaced by the file), so nothing is written outside it or read from outside
// it; the resources and shared-support folders are read as they are.
class AtomicFile {
public:
    enum class Stage { Open, Write, Sync, Rename };

    static bool write(const std::string& path, const void* data, size_t size, mode_t mode = 0666,
                      std::string* error = nullptr);
    static bool write(const std::string& path, std::string_view bytes, mode_t mode = 0666,
                      std::string* error = nullptr)
    {
        return write(path, bytes.data(), bytes.size(), mode, error);
    }

    // Reads a whole file; false when it cannot be opened or read.
    static bool read(const std::string& path, std::string& out);

    // The hidden temporaries that write() makes, by their name.
    static bool isTemporaryName(std::string_view name);
    // Removes the temporaries that interrupted writes left in folder and in
    // its folders down to depth levels (links are not followed), those last
    // changed at least minAgeSeconds ago (a copy of the program on another
    // computer may be writing one now). Answers how many were removed.
    static int removeLeftovers(const std::string& folder, int depth, long minAgeSeconds);

    // Tests simulate failures: the hook returns true to make that stage fail.
    using FailureHook = std::function<bool(Stage stage, const std::string& path)>;
    static void setFailureHook(FailureHook hook);
};

} // namespace platform
