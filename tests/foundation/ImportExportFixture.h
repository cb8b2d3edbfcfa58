#pragma once
// What the export and import tests share: an installation inside the test's
// folder (so anything written beside it shows), and export files built byte by
// byte at the header's offsets.
#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "foundation/stores/DrillSessionRec.h"
#include "platform/StringTables.h"
#include "TestSupport.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace impexp {

using Files = std::vector<std::pair<std::string, std::string>>;

inline void put32(std::string& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// A 316-byte header: kind at 0, version 1 at 4, count at 8, name at 12, body size at 112.
inline std::string header(uint32_t kind, uint32_t count, const std::string& name, uint32_t bodySize)
{
    std::string h(316, '\0');
    put32(h, 0, kind);
    h[4] = 1;
    put32(h, 8, count);
    h.replace(12, name.size(), name);
    put32(h, 112, bodySize);
    return h;
}

inline std::string packed(const Files& files)
{
    std::string b;
    for (const auto& [name, content] : files)
        b += "###File-Name###" + name + "###File-Contents###" + content;
    return b;
}

inline std::string section(uint32_t kind, const std::string& name, const std::string& body, uint32_t count = 1)
{
    return header(kind, count, name, uint32_t(body.size())) + body;
}

inline std::string packedSection(uint32_t kind, const std::string& name, const Files& files)
{
    return section(kind, name, packed(files), uint32_t(files.size()));
}

// A drill set file whose one drill has a session per (drill-text set, option set).
inline std::string drillSet(const std::vector<std::pair<std::string, std::string>>& sessions,
                            const std::string& drillName = "Drill 1")
{
    DrillHeader h;
    drillrecords::setName(h.name, drillName, drillrecords::kMaxDrillName);
    h.sessionCount = int16_t(sessions.size());
    const auto hb = drillrecords::encodeHeader(h);
    std::string out(hb.begin(), hb.end());
    for (const auto& [texts, options] : sessions) {
        DrillSessionRec s;
        drillrecords::setName(s.readingMaterialSet, texts, drillrecords::kMaxSessionName);
        drillrecords::setName(s.readingMaterial, "One", drillrecords::kMaxSessionName);
        drillrecords::setName(s.presetOptionsSet, options, drillrecords::kMaxSessionName);
        drillrecords::setName(s.presetOption, "Fast", drillrecords::kMaxSessionName);
        s.speechMarker = drillrecords::kSpeechMarkerValid;
        const auto sb = drillrecords::encodeSession(s);
        out.append(sb.begin(), sb.end());
    }
    return out;
}

// Bytes that differ from record to record, n records of 692 bytes.
inline std::string optionRecords(int n, char seed)
{
    std::string b(size_t(n) * 692, '\0');
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = char(seed + i * 7);
    return b;
}

class ImpExpTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        for (const char* f : {"Tests", "DrillText", "Drills", "CustomOptions3", "ImportExport", "Users/Admin"})
            std::filesystem::create_directories(data() + "Quickleaf/" + f);
        platform::AppPaths::setDataDir(root());
    }
    void TearDown() override
    {
        platform::AtomicFile::setFailureHook(nullptr);
        DataFolderTest::TearDown();
    }

    // The installation's data folder, inside the test's folder.
    std::string root() const { return data() + "Quickleaf/"; }
    void put(const std::string& relative, const std::string& bytes) { writeFile("Quickleaf/" + relative, bytes); }
    std::string get(const std::string& relative) const { return readFile("Quickleaf/" + relative); }
    bool has(const std::string& relative) const { return exists("Quickleaf/" + relative); }
    std::string exp(const std::string& name) const { return root() + "ImportExport/" + name; }

    // Every file and folder of the test's folder (paths relative to it,
    // folders ending in "/") with the files' bytes.
    std::map<std::string, std::string> snapshot() const
    {
        std::map<std::string, std::string> out;
        namespace fs = std::filesystem;
        for (const auto& e : fs::recursive_directory_iterator(data())) {
            const std::string rel = fs::relative(e.path(), data()).string();
            if (e.is_directory())
                out[rel + "/"] = "";
            else
                out[rel] = readFile(rel);
        }
        return out;
    }

    std::vector<std::string> setFiles(const std::string& folder) const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(root() + folder))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static QString errorText(const char* key)
    {
        return platform::StringTables::text(QStringLiteral("Error"), QString::fromLatin1(key));
    }
    // The alerts shown, as the keys whose texts they are ("?" for another text).
    std::vector<std::string> shownKeys(const std::vector<const char*>& candidates) const
    {
        std::vector<std::string> keys;
        for (const auto& a : alerts.shown) {
            std::string key = "?";
            for (const char* c : candidates)
                if (a.text == errorText(c))
                    key = c;
            keys.push_back(key);
        }
        return keys;
    }
    void expectOnly(const char* key)
    {
        ASSERT_EQ(alerts.shown.size(), 1u) << key;
        EXPECT_EQ(alerts.shown[0].text, errorText(key)) << alerts.shown[0].text.toStdString();
        EXPECT_EQ(alerts.shown[0].icon, platform::AlertRequest::Icon::Critical);
    }
};

} // namespace impexp
