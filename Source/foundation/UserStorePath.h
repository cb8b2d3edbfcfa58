#pragma once
#include <string>

// Where the per-user stores keep their files.
namespace userstore {

// The current user's name (Mac Roman) when one is logged on and the name can
// name a folder; "" otherwise.
std::string currentUserName();
// <data>/Users/<user>/<fileName> as a disk path; "" when it cannot be formed.
std::string filePath(const std::string& user, const char* fileName);

} // namespace userstore
