#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

// Whole-file writes that never leave a file half written: the bytes go to a
// hidden temporary file in the same folder, are flushed, and the temporary is
// renamed over the old file. The mode is applied under the umask.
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

    // Tests simulate failures: the hook returns true to make that stage fail.
    using FailureHook = std::function<bool(Stage stage, const std::string& path)>;
    static void setFailureHook(FailureHook hook);
};

} // namespace platform
