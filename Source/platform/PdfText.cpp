#include "platform/PdfText.h"

#include "platform/MediaModule.h"

namespace platform {

struct PdfText::Impl {
    std::unique_ptr<media::PdfDocument> doc;
};

PdfText::PdfText(const std::string& path) : m_impl(std::make_unique<Impl>())
{
    if (const media::Api* module = media::api())
        m_impl->doc = module->openPdf(path);
}

PdfText::~PdfText() = default;

bool PdfText::isOpen() const { return m_impl->doc != nullptr; }

bool PdfText::isLocked() const { return m_impl->doc && m_impl->doc->isLocked(); }

int PdfText::pageCount() const
{
    // A locked document has no page tree to ask.
    if (!isOpen() || isLocked())
        return 0;
    return m_impl->doc->pageCount();
}

std::string PdfText::text() const
{
    std::string out;
    const int pages = pageCount();
    for (int i = 0; i < pages; ++i) {
        const std::string utf8 = m_impl->doc->pageText(i);
        // poppler ends every page with a form feed; without it a page of images
        // is empty, and pages without text add nothing.
        size_t n = utf8.size();
        while (n > 0 && utf8[n - 1] == '\f')
            --n;
        if (n == 0)
            continue;
        if (!out.empty())
            out.push_back('\n');
        out.append(utf8.data(), n);
    }
    return out;
}

} // namespace platform
