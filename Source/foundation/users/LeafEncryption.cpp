#include "foundation/users/LeafEncryption.h"

#include <sodium.h>

#include <algorithm>

namespace {

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::string_view counted(std::string_view password)
{
    return password.substr(0, std::min(password.size(), LeafEncryption::kMaxPasswordBytes));
}

} // namespace

std::optional<std::string> LeafEncryption::encryptPassword(std::string_view password)
{
    password = counted(password);
    if (password.empty())
        return std::string();
    if (!sodiumReady())
        return std::nullopt;
    char out[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return std::nullopt;
    return std::string(out);
}

bool LeafEncryption::verifyPassword(std::string_view entered, std::string_view stored)
{
    entered = counted(entered);
    if (stored.empty())
        return entered.empty();
    if (entered.empty() || stored.size() >= crypto_pwhash_STRBYTES ||
        stored.find('\0') != std::string_view::npos || !sodiumReady())
        return false;
    const std::string hash(stored); // NUL-terminated for the library
    return crypto_pwhash_str_verify(hash.c_str(), entered.data(), entered.size()) == 0;
}
