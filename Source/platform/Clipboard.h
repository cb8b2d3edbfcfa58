#pragma once
#include <QString>
#include <optional>

namespace platform {

// Plain text of the general clipboard. Without a GUI application there is no
// clipboard: no text.
class Clipboard {
public:
    // True when the clipboard offers plain text (possibly empty).
    static bool hasText();
    // That text (Qt decodes the clipboard's UTF-8); nullopt when it offers none.
    static std::optional<QString> text();
};

} // namespace platform
