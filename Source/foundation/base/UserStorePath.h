#pragma once
#include <string>

// Where the per-user stores keep their files.
namespace userstore {

// The current user's name (Mac Roman) when one is logged on; "" otherwise.
std::string currentUserName();
// <data>/Users/<user>/<fileName> as a disk path; "" when the name is refused
// (LeafAdmin checks every user name before it becomes a path).
std::string filePath(const std::string& user, const char* fileName);

} // namespace userstore
