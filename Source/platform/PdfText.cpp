#include "platform/PdfText.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <mutex>

namespace platform {
namespace {

// poppler reports damaged files on stderr; the caller decides what the user sees.
void quiet(const std::string&, void*) {}

void silencePoppler()
{
    static std::once_flag once;
    std::call_once(once, [] { poppler::set_debug_error_function(quiet, nullptr); });
}

} // namespace

struct PdfText::Impl {
    std::unique_ptr<poppler::document> doc;
};

PdfText::PdfText(const std::string& path) : m_impl(std::make_unique<Impl>())
{
    silencePoppler();
    m_impl->doc.reset(poppler::document::load_from_file(path));
}

PdfText::~PdfText() = default;

bool PdfText::isOpen() const { return m_impl->doc != nullptr; }

bool PdfText::isLocked() const { return m_impl->doc && m_impl->doc->is_locked(); }

int PdfText::pageCount() const
{
    // A locked document has no page tree to ask.
    if (!isOpen() || isLocked())
        return 0;
    return m_impl->doc->pages();
}

std::string PdfText::text() const
{
    std::string out;
    const int pages = pageCount();
    for (int i = 0; i < pages; ++i) {
        std::unique_ptr<poppler::page> page(m_impl->doc->create_page(i));
        if (!page)
            continue;
        const poppler::byte_array utf8 =
            page->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout).to_utf8();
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
