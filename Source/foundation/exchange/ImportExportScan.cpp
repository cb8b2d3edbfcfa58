// The scan a drill-set import runs first: which carried sets would replace
// sets of this installation.
#include "foundation/exchange/ImportExport.h"

#include "foundation/options/CustomOptionsSets.h"
#include "foundation/stores/DrillTextSets.h"
#include "platform/MacRoman.h"
#include "foundation/base/ObjUtils.h"

#include <cstring>

using namespace exportfile;

namespace {

// Lines ending in CR in a fixed buffer. A report that does not fit ends with a
// line "   ..." after the last whole line that does.
class Report {
public:
    Report(char* buffer, size_t size) : m_buffer(buffer), m_size(buffer ? size : 0)
    {
        if (m_size)
            m_buffer[0] = '\0';
    }

    void add(const char* heading, bool& headed, const std::string& name)
    {
        if (!headed) {
            line(heading);
            headed = true;
        }
        line("   " + name);
    }

private:
    static constexpr std::string_view kMore = "   ...\r";

    void line(const std::string& text)
    {
        if (m_full || !m_size)
            return;
        // Room is kept for the closing line and the NUL.
        if (m_length + text.size() + 1 + kMore.size() + 1 > m_size) {
            if (m_length + kMore.size() + 1 <= m_size)
                put(kMore);
            m_full = true;
            return;
        }
        put(text);
        put("\r");
    }

    void put(std::string_view s)
    {
        std::memcpy(m_buffer + m_length, s.data(), s.size());
        m_length += s.size();
        m_buffer[m_length] = '\0';
    }

    char* m_buffer;
    size_t m_size;
    size_t m_length = 0;
    bool m_full = false;
};

} // namespace

bool ImportExport::checkForExistingSetsWithBufferExists(const FileRef& exportFile, char* buffer, bool* exists)
{
    if (exists)
        *exists = false;
    if (buffer)
        buffer[0] = '\0';
    std::string bytes;
    return readExportFile(exportFile, bytes) && checkForExistingSetsFromBytes(bytes, buffer, exists);
}

bool ImportExport::checkForExistingSetsFromBytes(std::string_view bytes, char* buffer, bool* exists)
{
    bool found = false;
    Report report(buffer, kReportBufferSize);
    DrillSetExport file;
    if (exists)
        *exists = false;
    if (const char* err = parseDrillSetExport(bytes, file))
        return showError(err);
    // Only sets the import would replace: built-in sets are never replaced.
    auto scan = [&](const std::vector<Section>& sections, const LeafCat& existing, const char* heading) {
        bool headed = false;
        for (const Section& s : sections) {
            const std::string& name = s.header.name;
            if (ObjUtils::readOnlyName(name) || !existing.isDuplicate(platform::MacRoman::toQString(name)))
                continue;
            found = true;
            report.add(heading, headed, name);
        }
    };
    scan(file.optionSets, CustomOptionsSets(), "Custom Option Sets:");
    scan(file.drillTextSets, DrillTextSets(), "Drill Text Sets:");
    if (exists)
        *exists = found;
    return true;
}
