#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/users/GlobalOptions.h"
#include "foundation/stores/ScoresList.h"

// Which results a view shows.
struct FilterRec {
    static constexpr size_t kNameSize = 256; // Mac Roman, NUL-terminated

    int32_t viewOption = 0;                // 1 all, 2 self-paced, 3 forced-speed results
    int32_t excludeRepeatedCanceledFS = 0; // forced-speed: only the first take of a story
    int32_t alwaysMatchBRS = 0;            // screen self-paced results with the administrator's filter
    int32_t bUsePartialNameSP = 0;
    int32_t bUsePartialNameFS = 0;
    char partialNameSP[kNameSize] = {};
    char partialNameFS[kNameSize] = {};
};

// The "filter" file of a user folder: 1200 bytes, little-endian.
namespace filterfile {
constexpr size_t kBrsSize = 68; // seven fields, ten reserved words
constexpr size_t kFilterRecSize = 532;
constexpr size_t kViewBrs = 0;
constexpr size_t kViewFilter = 68;
constexpr size_t kExportBrs = 600;
constexpr size_t kExportFilter = 668;
constexpr size_t kSize = 1200;
// Inside a FilterRec.
constexpr size_t kViewOption = 0;
constexpr size_t kExcludeRepeatedCanceledFS = 4;
constexpr size_t kAlwaysMatchBRS = 8;
constexpr size_t kUsePartialNameSP = 12;
constexpr size_t kUsePartialNameFS = 16;
constexpr size_t kPartialNameSP = 20;
constexpr size_t kPartialNameFS = 276;

static_assert(kViewFilter == kViewBrs + kBrsSize && kExportBrs == kViewFilter + kFilterRecSize);
static_assert(kExportFilter == kExportBrs + kBrsSize && kSize == kExportFilter + kFilterRecSize);
static_assert(kPartialNameFS + FilterRec::kNameSize == kFilterRecSize);
} // namespace filterfile

// The current user's two result filters, one for viewing (the report and the
// graphs) and one for exporting, kept in the user's "filter" file. Loaded at
// first use and again when the user changes; every save rewrites the file.
// Main thread only.
class FilterOptions {
public:
    static FilterOptions& instance();

    // With the view filter's alwaysMatchBRS set this hands out the
    // administrator's filter; the user's own stays stored.
    void getViewSelfPacedValues(BrsRec* rec);
    void getViewFilterValues(FilterRec* rec);
    void getExportSelfPacedValues(BrsRec* rec);
    void getExportFilterValues(FilterRec* rec);
    // Copy the record in and rewrite the file; NO when it could not be written.
    bool saveViewSelfPacedValues(const BrsRec* rec);
    bool saveViewFilterValues(const FilterRec* rec);
    bool saveExportSelfPacedValues(const BrsRec* rec);
    bool saveExportFilterValues(const FilterRec* rec);

    // Reloads for the user who just logged on.
    void userChanged();
    void setDefaults();
    static void getFilterDefaults(FilterRec* rec);

    // Reads the current user's file; a missing one is created with the
    // defaults. A file shorter than 1200 bytes gives the defaults for what it
    // does not hold. NO when there is no current user or the file exists but
    // cannot be read (the defaults are held and the file is left alone).
    bool loadOptionsFile();
    // Writes the four records over the existing file (never creates it).
    bool saveOptionsFile();

    static void swapBRSValuesFromTo(const BrsRec* src, BrsRec* dst);
    static void swapFilterValuesFromTo(const FilterRec* src, FilterRec* dst);

    // The file's bytes of the four records, and back (fields beyond size keep
    // what the records hold).
    static std::string encode(const BrsRec& viewBrs, const FilterRec& viewFilter, const BrsRec& exportBrs,
                              const FilterRec& exportFilter);
    static bool decode(std::string_view bytes, BrsRec& viewBrs, FilterRec& viewFilter, BrsRec& exportBrs,
                       FilterRec& exportFilter);

    // The current user's "filter" path; empty without a valid user.
    static std::string filterFilePath();

    // Tests start each case with an unloaded holder.
    void resetForTesting();

private:
    FilterOptions() = default;
    void loadOnce();
    void selfPacedValues(const BrsRec& held, const FilterRec& filter, BrsRec* rec);

    bool m_bFileLoaded = false;
    BrsRec m_viewBrsRec;
    FilterRec m_viewFilterRec;
    BrsRec m_exportBrsRec;
    FilterRec m_exportFilterRec;
    // A file that exists but could not be read: never written over.
    std::string m_unreadPath;
};

// The results of one user that a view shows, chosen by the logged-on user's
// filter (whoever's results they are).
class FilteredScoresList {
public:
    static constexpr int kReportType = 1; // view filter
    static constexpr int kExportType = 2; // export filter
    static constexpr int kGraphType = 4;  // view filter; cancelled tests left out

    FilteredScoresList() = default;
    void initWithFilterTypeAndUserName(int type, const std::string& macRomanUserName);

    int count() const { return static_cast<int>(m_pList.size()); }
    // nullptr when the index is outside the selection.
    const ScoreRec* getScoreAtIndex(int index) const;
    int32_t getCurrentUserBRS() const { return m_BRS; }
    bool isValidStoryForSet(std::string_view storyName, std::string_view setName) const;

    void createSelfPacedResultsWithBRSAndFilter(const std::string& macRomanUserName, const BrsRec& brs,
                                                const FilterRec& filter);
    void createForcedSpeedResultsWithFilter(const std::string& macRomanUserName, const FilterRec& filter);

private:
    void selectSelfPaced(const ScoresList& list, const BrsRec& brs, const FilterRec& filter);
    void selectForcedSpeed(const ScoresList& list, const FilterRec& filter);

    std::vector<ScoreRec> m_pList;
    int32_t m_BRS = 0;
};
