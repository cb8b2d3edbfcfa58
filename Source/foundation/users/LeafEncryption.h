#pragma once
#include <optional>
#include <string>
#include <string_view>

// Turns a password into the form kept in ".PSWD" and checks an entry against
// it. The stored form is a salted Argon2id hash (printable ASCII, well under
// 128 bytes, no NUL), so the file never holds the password itself. An empty
// password is stored as the empty string and is matched by an empty entry
// only. Only the first kMaxPasswordBytes bytes of a password count, the same
// for storing and checking, so a longer password never locks its user out.
class LeafEncryption {
public:
    static constexpr size_t kMaxPasswordBytes = 127;

    // The stored form of the password; nullopt when hashing failed (out of
    // memory): the caller must then store nothing.
    static std::optional<std::string> encryptPassword(std::string_view password);
    // YES when the entry is the password whose stored form is given. A stored
    // form that is no hash (damaged file) matches nothing.
    static bool verifyPassword(std::string_view entered, std::string_view stored);
    // YES for the empty form and for an Argon2 hash whose cost stays within
    // the library's "sensitive" limits; a planted hash of a higher cost would
    // hang the logon, so it counts as damage and is never computed.
    static bool isUsableStoredForm(std::string_view stored);
};
