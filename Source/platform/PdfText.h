#pragma once
#include <memory>
#include <string>

namespace platform {

// The text of a PDF file, read through poppler (in the media module, loaded
// at first use). A document that cannot be opened is not open; one that
// needs a user password is open and locked, and shows neither pages nor text.
class PdfText {
public:
    explicit PdfText(const std::string& path);
    ~PdfText();
    PdfText(const PdfText&) = delete;
    PdfText& operator=(const PdfText&) = delete;

    bool isOpen() const;
    bool isLocked() const;
    // 0 when not open or locked.
    int pageCount() const;
    // The text of every page in reading order as UTF-8, pages separated by a
    // line feed (pages without text add nothing); "" when not open or locked.
    std::string text() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform
