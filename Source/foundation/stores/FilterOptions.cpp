/*
 * Keeps the current user's viewing and exporting filters in memory and on disk, and picks the test
 * results that pass them. The get and save calls for the four records load the file first if
 * needed; a save replaces one record and then rewrites all four. Between memory and disk the
 * records go through the swap functions and through encode or decode, so the two directions must
 * change together. FilteredScoresList reads a user's results afresh, asks the holder for the
 * screen and filter that fit the type, and keeps its own copies of the results chosen.
 */
#include "foundation/stores/FilterOptions.h"

#include "platform/AtomicFile.h"
#include "foundation/users/LeafAdmin.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/base/SettingsFile.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kFilterFileName = "filter";
constexpr const char* kDefaultPartialName = "Level 03";

// Low byte first: 0x01020304 is stored as 04 03 02 01. It writes in place, so out must already
// reach to at + 4.
void put32(std::string& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Reads the fields that lie wholly inside the bytes; the others keep their values.
class FieldReader {
public:
    explicit FieldReader(std::string_view bytes) : m_bytes(bytes) {}

    template <class T>
    void read32(size_t at, T& field) const
    {
        // A field cut by the end counts as absent: of 10 bytes, the field at 4 is read (it ends at
        // 8) and the one at 8 is skipped (it would end at 12).
        if (at + 4 > m_bytes.size())
            return;
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(m_bytes[at + static_cast<size_t>(i)]);
        field = static_cast<T>(v);
    }
    void readName(size_t at, char (&field)[FilterRec::kNameSize]) const
    {
        if (at + FilterRec::kNameSize > m_bytes.size())
            return;
        std::memcpy(field, m_bytes.data() + at, FilterRec::kNameSize);
        // The file's bytes may fill the field without a NUL, and the strstr calls of the selection
        // need one.
        field[FilterRec::kNameSize - 1] = '\0';
    }

private:
    // Only a view: the bytes must outlive the reader.
    std::string_view m_bytes;
};

void encodeBrs(std::string& out, size_t at, const BrsRec& r)
{
    // The array order is the file order, and decodeBrs has to list the same one. Seven fields take
    // bytes 0 to 27 and the ten reserved words 28 to 67, which makes the 68 of kBrsSize.
    const uint32_t fields[] = {r.bExcludeRepeatCancelled, r.bExcludeLowSpeed, r.bExcludeHighSpeed, r.bRequirePercent,
                               r.lowSpeed, r.highSpeed, r.requiredPercent};
    size_t offset = at;
    for (uint32_t v : fields) {
        put32(out, offset, v);
        offset += 4;
    }
    for (uint32_t v : r.reserved) {
        put32(out, offset, v);
        offset += 4;
    }
}

void decodeBrs(const FieldReader& in, size_t at, BrsRec& r)
{
    uint32_t* fields[] = {&r.bExcludeRepeatCancelled, &r.bExcludeLowSpeed, &r.bExcludeHighSpeed, &r.bRequirePercent,
                          &r.lowSpeed, &r.highSpeed, &r.requiredPercent};
    size_t offset = at;
    for (uint32_t* f : fields) {
        in.read32(offset, *f);
        offset += 4;
    }
    for (uint32_t& v : r.reserved) {
        in.read32(offset, v);
        offset += 4;
    }
}

void encodeFilter(std::string& out, size_t at, const FilterRec& r)
{
    using namespace filterfile;
    put32(out, at + kViewOption, static_cast<uint32_t>(r.viewOption));
    put32(out, at + kExcludeRepeatedCanceledFS, static_cast<uint32_t>(r.excludeRepeatedCanceledFS));
    put32(out, at + kAlwaysMatchBRS, static_cast<uint32_t>(r.alwaysMatchBRS));
    put32(out, at + kUsePartialNameSP, static_cast<uint32_t>(r.bUsePartialNameSP));
    put32(out, at + kUsePartialNameFS, static_cast<uint32_t>(r.bUsePartialNameFS));
    // Whole fields are copied, including what follows the NUL. In the export filter the second
    // name starts at 668 + 276 = 944 and ends at 1200, the end of the file.
    std::memcpy(out.data() + at + kPartialNameSP, r.partialNameSP, FilterRec::kNameSize);
    std::memcpy(out.data() + at + kPartialNameFS, r.partialNameFS, FilterRec::kNameSize);
}

void decodeFilter(const FieldReader& in, size_t at, FilterRec& r)
{
    using namespace filterfile;
    in.read32(at + kViewOption, r.viewOption);
    in.read32(at + kExcludeRepeatedCanceledFS, r.excludeRepeatedCanceledFS);
    in.read32(at + kAlwaysMatchBRS, r.alwaysMatchBRS);
    in.read32(at + kUsePartialNameSP, r.bUsePartialNameSP);
    in.read32(at + kUsePartialNameFS, r.bUsePartialNameFS);
    in.readName(at + kPartialNameSP, r.partialNameSP);
    in.readName(at + kPartialNameFS, r.partialNameFS);
}

uint32_t swapU(uint32_t v) { return static_cast<uint32_t>(ObjUtils::swap32bits(static_cast<int32_t>(v))); }

} // namespace

// ---------------------------------------------------------------- the file format

std::string FilterOptions::encode(const BrsRec& viewBrs, const FilterRec& viewFilter, const BrsRec& exportBrs,
                                  const FilterRec& exportFilter)
{
    using namespace filterfile;
    // Sized in full first, because the encoders write at fixed offsets and do not grow the string.
    std::string out(kSize, '\0');
    encodeBrs(out, kViewBrs, viewBrs);
    encodeFilter(out, kViewFilter, viewFilter);
    encodeBrs(out, kExportBrs, exportBrs);
    encodeFilter(out, kExportFilter, exportFilter);
    return out;
}

bool FilterOptions::decode(std::string_view bytes, BrsRec& viewBrs, FilterRec& viewFilter, BrsRec& exportBrs,
                           FilterRec& exportFilter)
{
    using namespace filterfile;
    const FieldReader in(bytes);
    decodeBrs(in, kViewBrs, viewBrs);
    decodeFilter(in, kViewFilter, viewFilter);
    decodeBrs(in, kExportBrs, exportBrs);
    decodeFilter(in, kExportFilter, exportFilter);
    // False means that some fields kept what the caller's records held. Bytes past kSize are
    // ignored, so a longer file also gives true.
    return bytes.size() >= kSize;
}

// ---------------------------------------------------------------- the holder

FilterOptions& FilterOptions::instance()
{
    static FilterOptions holder;
    return holder;
}

void FilterOptions::resetForTesting()
{
    // With the flag cleared, the next get or save call loads the file again.
    m_bFileLoaded = false;
    m_viewBrsRec = BrsRec{};
    m_viewFilterRec = FilterRec{};
    m_exportBrsRec = BrsRec{};
    m_exportFilterRec = FilterRec{};
    m_unreadPath.clear();
}

std::string FilterOptions::filterFilePath()
{
    LeafAdmin& admin = LeafAdmin::instance();
    if (!admin.validUser())
        return {};
    const std::string folder = admin.userFolderPath(admin.getCstrUserName());
    // Joined with no separator, so the folder path has to end in its own.
    return folder.empty() ? std::string() : folder + kFilterFileName;
}

void FilterOptions::loadOnce()
{
    if (!m_bFileLoaded)
        loadOptionsFile();
}

void FilterOptions::selfPacedValues(const BrsRec& held, const FilterRec& filter, BrsRec* rec)
{
    if (!rec)
        return;
    // The administrator's filter is handed out, not put in place of the
    // user's: a later save would otherwise store it as the user's own.
    if (filter.alwaysMatchBRS)
        GlobalOptions::instance().getBRSValues(rec);
    else
        *rec = held;
}

void FilterOptions::getViewSelfPacedValues(BrsRec* rec)
{
    loadOnce();
    selfPacedValues(m_viewBrsRec, m_viewFilterRec, rec);
}

void FilterOptions::getViewFilterValues(FilterRec* rec)
{
    loadOnce();
    if (rec)
        *rec = m_viewFilterRec;
}

// The export pair has its own alwaysMatchBRS, so viewing can follow the administrator's filter
// while exporting uses the user's values.
void FilterOptions::getExportSelfPacedValues(BrsRec* rec)
{
    loadOnce();
    selfPacedValues(m_exportBrsRec, m_exportFilterRec, rec);
}

void FilterOptions::getExportFilterValues(FilterRec* rec)
{
    loadOnce();
    if (rec)
        *rec = m_exportFilterRec;
}

// A null rec changes no values but still rewrites the file. When the write fails the new values
// stay in memory, and the getters work from them until the next load. The other three save calls
// behave the same way.
bool FilterOptions::saveViewSelfPacedValues(const BrsRec* rec)
{
    // Loaded first, so one save never writes the other records as zeros.
    loadOnce();
    if (rec)
        m_viewBrsRec = *rec;
    return saveOptionsFile();
}

bool FilterOptions::saveViewFilterValues(const FilterRec* rec)
{
    loadOnce();
    if (rec)
        m_viewFilterRec = *rec;
    return saveOptionsFile();
}

bool FilterOptions::saveExportSelfPacedValues(const BrsRec* rec)
{
    loadOnce();
    if (rec)
        m_exportBrsRec = *rec;
    return saveOptionsFile();
}

bool FilterOptions::saveExportFilterValues(const FilterRec* rec)
{
    loadOnce();
    if (rec)
        m_exportFilterRec = *rec;
    return saveOptionsFile();
}

void FilterOptions::userChanged() { loadOptionsFile(); }

// Self-paced results, screened by the administrator's filter. The partial names are filled in but
// switched off, so they have no effect until their flags are set.
void FilterOptions::getFilterDefaults(FilterRec* rec)
{
    if (!rec)
        return;
    *rec = FilterRec{};
    rec->viewOption = 2;
    rec->excludeRepeatedCanceledFS = 1;
    rec->alwaysMatchBRS = 1;
    rec->bUsePartialNameSP = 0;
    rec->bUsePartialNameFS = 0;
    std::strcpy(rec->partialNameSP, kDefaultPartialName);
    std::strcpy(rec->partialNameFS, kDefaultPartialName);
}

void FilterOptions::setDefaults()
{
    GlobalOptions::getBRSDefaults(&m_viewBrsRec);
    getFilterDefaults(&m_viewFilterRec);
    GlobalOptions::getBRSDefaults(&m_exportBrsRec);
    getFilterDefaults(&m_exportFilterRec);
}

bool FilterOptions::loadOptionsFile()
{
    // Set before anything can fail, so a failed load is not tried again at each call; the defaults
    // serve until loadOptionsFile runs again, as it does in userChanged.
    m_bFileLoaded = true;
    m_unreadPath.clear();
    // Defaults come first, so that an early return below does not leave the previous user's
    // filters in force.
    setDefaults();
    const std::string path = filterFilePath();
    if (path.empty())
        return false;

    struct stat st;
    // lstat does not follow links, so a link at this path is no regular file and is handled as
    // unreadable.
    if (::lstat(path.c_str(), &st) == 0) {
        std::string bytes;
        if (!S_ISREG(st.st_mode) || !platform::AtomicFile::read(path, bytes)) {
            m_unreadPath = path;
            filenotices::unreadable(path);
            return false;
        }
        // What a short file lacks keeps the defaults.
        BrsRec viewBrs = m_viewBrsRec, exportBrs = m_exportBrsRec;
        FilterRec viewFilter = m_viewFilterRec, exportFilter = m_exportFilterRec;
        // The result is not needed, as the length is compared below. A file of 600 bytes holds
        // just the view pair (68 + 532), and decode then leaves the export pair untouched.
        decode(bytes, viewBrs, viewFilter, exportBrs, exportFilter);
        swapBRSValuesFromTo(&viewBrs, &m_viewBrsRec);
        swapFilterValuesFromTo(&viewFilter, &m_viewFilterRec);
        swapBRSValuesFromTo(&exportBrs, &m_exportBrsRec);
        swapFilterValuesFromTo(&exportFilter, &m_exportFilterRec);
        // A file of another length is damaged: kept aside, and the filters
        // read from it written whole in its place.
        if (bytes.size() != filterfile::kSize && settingsfile::setAside(path) &&
            ObjUtils::createFileUsingCFURLAndCreatorAndSignatureResultFSRef(path, "????", "bina", nullptr) ==
                ObjUtils::kNoErr)
            saveOptionsFile();
        // True because the filters were read, whatever became of the rewrite above.
        return true;
    }
    // errno still comes from lstat, as nothing ran in between. Only a missing file is created;
    // after another error the defaults are held and nothing is written.
    if (errno != ENOENT)
        return false;
    // Created first, because saveOptionsFile refuses a path that does not exist yet.
    if (ObjUtils::createFileUsingCFURLAndCreatorAndSignatureResultFSRef(path, "????", "bina", nullptr) !=
        ObjUtils::kNoErr)
        return false;
    return saveOptionsFile();
}

bool FilterOptions::saveOptionsFile()
{
    const std::string path = filterFilePath();
    // The access test also fails for a missing file, which is why a save does not create one. A
    // file that could not be read blocks saving until a later load clears m_unreadPath.
    if (path.empty() || path == m_unreadPath || ::access(path.c_str(), W_OK) != 0)
        return false;
    // Converted copies go to the file; the members stay in the form the getters hand out.
    BrsRec viewBrs, exportBrs;
    FilterRec viewFilter, exportFilter;
    swapBRSValuesFromTo(&m_viewBrsRec, &viewBrs);
    swapFilterValuesFromTo(&m_viewFilterRec, &viewFilter);
    swapBRSValuesFromTo(&m_exportBrsRec, &exportBrs);
    swapFilterValuesFromTo(&m_exportFilterRec, &exportFilter);
    // Written whole through a temporary: a failed write keeps the old file.
    return platform::AtomicFile::write(path, encode(viewBrs, viewFilter, exportBrs, exportFilter));
}

// Each field is read before it is written, so src and dst may be the same record.
void FilterOptions::swapBRSValuesFromTo(const BrsRec* src, BrsRec* dst)
{
    if (!src || !dst)
        return;
    dst->bExcludeRepeatCancelled = swapU(src->bExcludeRepeatCancelled);
    dst->bExcludeLowSpeed = swapU(src->bExcludeLowSpeed);
    dst->bExcludeHighSpeed = swapU(src->bExcludeHighSpeed);
    dst->bRequirePercent = swapU(src->bRequirePercent);
    dst->lowSpeed = swapU(src->lowSpeed);
    dst->highSpeed = swapU(src->highSpeed);
    dst->requiredPercent = swapU(src->requiredPercent);
    for (size_t i = 0; i < std::size(src->reserved); ++i)
        dst->reserved[i] = swapU(src->reserved[i]);
}

void FilterOptions::swapFilterValuesFromTo(const FilterRec* src, FilterRec* dst)
{
    if (!src || !dst)
        return;
    *dst = *src;
    // The names are plain bytes and need only the copy above; the five numbers are converted one
    // by one.
    dst->viewOption = ObjUtils::swap32bits(src->viewOption);
    dst->excludeRepeatedCanceledFS = ObjUtils::swap32bits(src->excludeRepeatedCanceledFS);
    dst->alwaysMatchBRS = ObjUtils::swap32bits(src->alwaysMatchBRS);
    dst->bUsePartialNameSP = ObjUtils::swap32bits(src->bUsePartialNameSP);
    dst->bUsePartialNameFS = ObjUtils::swap32bits(src->bUsePartialNameFS);
}

// ---------------------------------------------------------------- filtered results

void FilteredScoresList::initWithFilterTypeAndUserName(int type, const std::string& macRomanUserName)
{
    m_pList.clear();
    m_BRS = 0;
    ScoresList list;
    list.initWithUser(macRomanUserName);
    // Taken from all results before the filter is applied, so the base reading speed does not
    // depend on what the view shows.
    m_BRS = list.getCurrentUserBRS();
    if (list.count() == 0)
        return;

    FilterOptions& options = FilterOptions::instance();
    BrsRec screen;
    FilterRec filter;
    if (type == kExportType) {
        options.getExportSelfPacedValues(&screen);
        options.getExportFilterValues(&filter);
    } else {
        options.getViewSelfPacedValues(&screen);
        options.getViewFilterValues(&filter);
    }
    // A type outside the three constants gets all results, whatever the view filter says. A
    // viewOption outside 1 to 3 leaves the list empty.
    const bool known = type == kReportType || type == kExportType || type == kGraphType;
    switch (known ? filter.viewOption : 1) {
    case 1:
        m_pList = list.scores();
        break;
    case 2:
        selectSelfPaced(list, screen, filter);
        break;
    case 3:
        selectForcedSpeed(list, filter);
        break;
    default:
        break;
    }
    // The graphs show completed tests only: a cancelled test has no score to draw.
    if (type == kGraphType)
        std::erase_if(m_pList, [](const ScoreRec& r) { return r.percent == -1; });
}

// The pointer leads into m_pList and holds only until the next selection replaces the list.
const ScoreRec* FilteredScoresList::getScoreAtIndex(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return &m_pList[static_cast<size_t>(index)];
}

// Searches the selection, not the user's whole history: a story the filter removed is not found.
bool FilteredScoresList::isValidStoryForSet(std::string_view storyName, std::string_view setName) const
{
    ScoreRec wanted;
    ScoreRec::copyName(wanted.storyName, storyName);
    ScoreRec::copyName(wanted.setName, setName);
    for (const ScoreRec& r : m_pList)
        if (ScoresList::compTestEqualTo(r, wanted))
            return true;
    return false;
}

// Replaces the selection only; m_BRS keeps the value from the last initWithFilterTypeAndUserName.
void FilteredScoresList::createSelfPacedResultsWithBRSAndFilter(const std::string& macRomanUserName,
                                                                const BrsRec& brs, const FilterRec& filter)
{
    ScoresList list;
    list.initWithUser(macRomanUserName);
    selectSelfPaced(list, brs, filter);
}

void FilteredScoresList::createForcedSpeedResultsWithFilter(const std::string& macRomanUserName,
                                                            const FilterRec& filter)
{
    ScoresList list;
    list.initWithUser(macRomanUserName);
    selectForcedSpeed(list, filter);
}

void FilteredScoresList::selectSelfPaced(const ScoresList& list, const BrsRec& brs, const FilterRec& filter)
{
    m_pList.clear();
    ScoreTestKeys seen(list.scores().size());
    for (const ScoreRec& r : list.scores()) {
        // Repeats are judged against every result taken in this pass, forced-speed
        // ones included; the screen below removes those afterwards.
        if (brs.bExcludeRepeatCancelled && seen.contains(r))
            continue;
        // strstr minds case: "level 03" does not find "Level 03". A result that fails the name
        // test is not noted as seen either.
        if (!filter.bUsePartialNameSP || std::strstr(r.storyName, filter.partialNameSP)) {
            m_pList.push_back(r);
            // The keys are hashed and compared through ScoreRec pointers, so the list's own record
            // goes in, not the copy in m_pList, which moves when the vector grows.
            seen.insert(r);
        }
    }
    // With repeats excluded, a forced-speed take of a story followed by a self-paced one leaves
    // neither: the second was skipped as a repeat, and the first goes here because its normalMode
    // is 0.
    std::erase_if(m_pList, [&](const ScoreRec& r) {
        const auto speed = static_cast<uint32_t>(r.speed);
        // A cancelled test's percent of -1 becomes 4294967295 and so meets the required percent;
        // it is bExcludeRepeatCancelled that drops such tests.
        const auto percent = static_cast<uint32_t>(r.percent);
        return (brs.bRequirePercent && percent < brs.requiredPercent) ||
               (brs.bExcludeRepeatCancelled && r.percent == -1) || (brs.bExcludeLowSpeed && speed < brs.lowSpeed) ||
               (brs.bExcludeHighSpeed && speed > brs.highSpeed) || r.normalMode == 0;
    });
}

void FilteredScoresList::selectForcedSpeed(const ScoresList& list, const FilterRec& filter)
{
    m_pList.clear();
    ScoreTestKeys seen(list.scores().size());
    for (const ScoreRec& r : list.scores()) {
        if (filter.excludeRepeatedCanceledFS && seen.contains(r))
            continue;
        // Unlike the self-paced pass, normalMode is tested before a result is noted as seen, so a
        // self-paced take does not hide a later forced-speed one. A cancelled forced-speed take
        // does count: it stays, and with repeats excluded the later takes of that story are
        // skipped.
        if ((!filter.bUsePartialNameFS || std::strstr(r.storyName, filter.partialNameFS)) && r.normalMode == 0) {
            m_pList.push_back(r);
            seen.insert(r);
        }
    }
}
