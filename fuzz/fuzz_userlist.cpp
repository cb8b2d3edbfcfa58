// Feeds arbitrary bytes to the user-list parser as a user list, with either
// delimiter: every user it keeps may name a user folder, and a stopped list
// keeps nobody.
#include "admin/users/UserListImport.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/users/LeafAdmin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const char delimiter : {';', '\t'}) {
        const UserListParse parsed = UserListParser::parse(bytes, delimiter);
        if (!parsed.ok() && (!parsed.records.empty() || parsed.badLine < 1 || parsed.reason.isEmpty()))
            __builtin_trap();
        int lastLine = 0;
        for (const ImportUserRec& r : parsed.records) {
            if (!LeafAdmin::isValidUserName(r.name) || r.name == "Admin" || r.line <= lastLine)
                __builtin_trap();
            if (r.password != UserListParser::kNone && r.password.size() > UserListParser::kMaxPasswordLength)
                __builtin_trap();
            for (const std::string* f : {&r.name, &r.password, &r.className})
                if (f->find_first_of("\r\n") != std::string::npos || f->size() > UserListParser::kMaxLineLength)
                    __builtin_trap();
            lastLine = r.line;
        }
    }
    return 0;
}
