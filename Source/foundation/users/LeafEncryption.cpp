/*
 * Hashes passwords with libsodium and checks entries against the stored hash. Storing and checking
 * both cut the password through the same helper, so the two sides see the same bytes. A stored
 * form is parsed and its cost checked before the library is asked to compute it.
 */
#include "foundation/users/LeafEncryption.h"

#include <sodium.h>

#include <algorithm>
#include <charconv>

namespace {

bool sodiumReady()
{
    // The static is initialised once, even with several threads; sodium_init gives 1 when the
    // library was already set up, hence >= 0.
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
    // An empty password gives an empty string, which callers must keep apart from nullopt, the
    // sign of failure.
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

bool LeafEncryption::isUsableStoredForm(std::string_view stored)
{
    if (stored.empty())
        return true;
    // crypto_pwhash_STRBYTES counts the closing NUL, so the text itself must be shorter.
    if (stored.size() >= crypto_pwhash_STRBYTES || stored.find('\0') != std::string_view::npos)
        return false;
    // "$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$<salt>$<hash>"
    std::string_view rest = stored;
    for (std::string_view prefix : {"$argon2id$", "$argon2i$"})
        if (rest.substr(0, prefix.size()) == prefix) {
            rest.remove_prefix(prefix.size());
            break;
        }
    // An unchanged length means that neither prefix was found and removed.
    if (rest.size() == stored.size() || rest.substr(0, 5) != "v=19$")
        return false;
    rest.remove_prefix(5);
    // Each call eats its key and digits from the front of rest, so the calls must follow the order
    // of the text: "m=65536,t=2,p=1$" leaves ",t=2,p=1$" after the first. A number too large for
    // 64 bits fails through ec.
    auto number = [&rest](std::string_view key, uint64_t& value) {
        if (rest.substr(0, key.size()) != key)
            return false;
        rest.remove_prefix(key.size());
        const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
        if (ec != std::errc() || end == rest.data())
            return false;
        rest.remove_prefix(size_t(end - rest.data()));
        return true;
    };
    uint64_t memoryKiB = 0, passes = 0, lanes = 0;
    if (!number("m=", memoryKiB) || !number(",t=", passes) || !number(",p=", lanes) || rest.empty() || rest[0] != '$')
        return false;
    // The text gives memory in KiB and the library's limit is in bytes, hence the division by
    // 1024.
    return lanes == 1 && passes >= 1 && passes <= crypto_pwhash_OPSLIMIT_SENSITIVE &&
           memoryKiB <= crypto_pwhash_MEMLIMIT_SENSITIVE / 1024;
}

bool LeafEncryption::verifyPassword(std::string_view entered, std::string_view stored)
{
    entered = counted(entered);
    if (stored.empty())
        return entered.empty();
    if (entered.empty() || !isUsableStoredForm(stored) || !sodiumReady())
        return false;
    const std::string hash(stored); // NUL-terminated for the library
    return crypto_pwhash_str_verify(hash.c_str(), entered.data(), entered.size()) == 0;
}
