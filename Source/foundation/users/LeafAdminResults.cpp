// The result operations of LeafAdmin: they all work on the current user's results.

#include "foundation/users/LeafAdmin.h"

#include "platform/Clock.h"
#include "foundation/users/GlobalOptions.h"
#include "foundation/stores/ScoresList.h"

#include <cstring>

namespace {

// Completes a record its caller has begun: it adds the time and both names, then loads the user's
// list and adds the record to it. The caller must have set percent, speed and mode already, as
// nothing here touches them. An empty user is refused before any list is read.
bool logScore(const char* user, ScoreRec& rec, const std::string& setName, const std::string& storyName)
{
    if (!user || user[0] == '\0')
        return false;
    rec.time = platform::Clock::instance().absoluteTime();
    ScoreRec::copyName(rec.setName, setName);
    ScoreRec::copyName(rec.storyName, storyName);
    ScoresList list;
    list.initWithUser(user);
    return list.addScore(rec);
}

// Builds a list for each call. With no current user the list is never loaded, so the queries below
// need no test of their own for that case.
ScoresList currentList(const char* user)
{
    ScoresList list;
    if (user && user[0] != '\0')
        list.initWithUser(user);
    return list;
}

} // namespace

bool LeafAdmin::logSelfScorePercentSpeedSetNameStoryName(int32_t percent, int32_t speed, const std::string& setName,
                                                         const std::string& storyName)
{
    ScoreRec rec;
    rec.percent = percent;
    rec.speed = speed;
    // This flag tells the two kinds of result apart: 1 here, 0 for the forced kind, which also
    // fills optionSet and option.
    rec.normalMode = 1;
    return logScore(m_cUserName, rec, setName, storyName);
}

bool LeafAdmin::logForcedScorePercentSpeedSetNameStoryNameOptionSetOption(int32_t percent, int32_t speed,
                                                                          const std::string& setName,
                                                                          const std::string& storyName,
                                                                          const std::string& optionSet,
                                                                          const std::string& option)
{
    ScoreRec rec;
    rec.percent = percent;
    rec.speed = speed;
    rec.normalMode = 0;
    ScoreRec::copyName(rec.optionSet, optionSet);
    ScoreRec::copyName(rec.option, option);
    return logScore(m_cUserName, rec, setName, storyName);
}

// The filter is fetched from GlobalOptions on each call and is not kept here.
bool LeafAdmin::isValidScore(const ScoreRec& rec)
{
    BrsRec brs;
    GlobalOptions::instance().getBRSValues(&brs);
    return ScoresList::isValidScoreWithFilter(rec, brs);
}

bool LeafAdmin::testTakenSetName(const std::string& storyName, const std::string& setName)
{
    return currentList(m_cUserName).isValidStoryForSet(storyName, setName);
}

bool LeafAdmin::isValidFromPartialSetName(const std::string& text, const std::string& setName)
{
    const ScoresList list = currentList(m_cUserName);
    // The wanted set name goes through the same copyName as the stored ones, so a name too long
    // for the field is cut alike and still matches.
    ScoreRec wanted;
    ScoreRec::copyName(wanted.setName, setName);
    for (const ScoreRec& r : list.scores()) {
        // An empty text is found in every story name, so then any counting result of the set will
        // do.
        if (std::strcmp(r.setName, wanted.setName) == 0 && std::strstr(r.storyName, text.c_str()) && isValidScore(r))
            return true;
    }
    return false;
}

bool LeafAdmin::lastScoreValid()
{
    const ScoresList list = currentList(m_cUserName);
    // The empty test must come first, since back() on an empty vector is undefined.
    return !list.scores().empty() && isValidScore(list.scores().back());
}

int32_t LeafAdmin::getCurrentBRS() { return getCurrentBRSFromUser(m_cUserName); }

int32_t LeafAdmin::getCurrentBRSFromUser(const std::string& name)
{
    // Without a current user getCurrentBRS passes "" and gets 0 here, before any list is loaded.
    if (name.empty())
        return 0;
    ScoresList list;
    list.initWithUser(name);
    return list.getCurrentUserBRS();
}
