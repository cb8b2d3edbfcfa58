#pragma once
#include <string>

// A reference to a file or folder: its absolute path as UTF-8 (the disk form of
// the Mac Roman names). It names one item; whether that item is still there is
// asked with isValid().
struct FileRef {
    std::string path;

    FileRef() = default;
    explicit FileRef(std::string p) : path(std::move(p)) {}

    // True when the path is set and something exists there (symlinks not followed).
    bool isValid() const;
    bool isDirectory() const;
    // The last component of the path, "" for an empty reference.
    std::string name() const;

    bool operator==(const FileRef& other) const { return path == other.path; }
};
