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

// The report's lines, each ending in CR.
class Report {
public:
    void add(const char* heading, bool& headed, const std::string& name)
    {
        if (!headed) {
            line(heading);
            headed = true;
        }
        line("   " + name);
    }
    std::string text;

private:
    void line(const std::string& s)
    {
        text += s;
        text += '\r';
    }
};

// The report into a buffer of size bytes with its NUL. One that does not fit
// ends with a line "   ..." after the last whole line that does.
void copyCut(const std::string& report, char* buffer, size_t size)
{
    if (!buffer || !size)
        return;
    constexpr std::string_view kMore = "   ...\r";
    size_t length = report.size();
    if (length + 1 > size) {
        // Whole lines that leave room for the closing line and the NUL.
        length = 0;
        for (size_t end = report.find('\r'); end != std::string::npos; end = report.find('\r', end + 1)) {
            if (end + 1 + kMore.size() + 1 > size)
                break;
            length = end + 1;
        }
    }
    std::memcpy(buffer, report.data(), length);
    if (length < report.size() && length + kMore.size() + 1 <= size) {
        std::memcpy(buffer + length, kMore.data(), kMore.size());
        length += kMore.size();
    }
    buffer[length] = '\0';
}

} // namespace

bool ImportExport::checkForExistingSetsWithBufferExists(const FileRef& exportFile, char* buffer, bool* exists)
{
    if (buffer)
        buffer[0] = '\0';
    std::string report;
    const bool ok = checkForExistingSetsReportExists(exportFile, report, exists);
    copyCut(report, buffer, kReportBufferSize);
    return ok;
}

bool ImportExport::checkForExistingSetsReportExists(const FileRef& exportFile, std::string& report, bool* exists)
{
    if (exists)
        *exists = false;
    report.clear();
    std::string bytes;
    return readExportFile(exportFile, bytes) && checkForExistingSetsReportFromBytes(bytes, report, exists);
}

bool ImportExport::checkForExistingSetsFromBytes(std::string_view bytes, char* buffer, bool* exists)
{
    std::string report;
    const bool ok = checkForExistingSetsReportFromBytes(bytes, report, exists);
    copyCut(report, buffer, kReportBufferSize);
    return ok;
}

bool ImportExport::checkForExistingSetsReportFromBytes(std::string_view bytes, std::string& text, bool* exists)
{
    bool found = false;
    Report report;
    DrillSetExport file;
    if (exists)
        *exists = false;
    text.clear();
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
    text = std::move(report.text);
    if (exists)
        *exists = found;
    return true;
}
