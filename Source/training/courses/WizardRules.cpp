/*
 * Turns the wizard's state into tab choices, display strings and hit-test results, working from
 * fixed tables and the arguments passed in. A stored label becomes a Tab and then passes through
 * refusalKey, with Course Mode as the fallback because it is never refused. Menu pictures and
 * expert regions are handled as indexes, with -1 for none, and expertKey turns a region's index
 * into its explanation key. The one thing remembered between calls is the highlighted picture in
 * MenuHover.
 */
#include "training/courses/WizardRules.h"

#include <algorithm>
#include <cmath>

#include "foundation/stores/Course.h"
#include "platform/MacRoman.h"

namespace wizard {

namespace {

// Indexed by the value of Tab, so the order must follow the enum. tabFromLabel compares against
// these same strings, so a stored label stops matching once its text here changes.
constexpr const char* kTabLabels[kTabCount] = {"Course Mode", "Menu Mode", "Expert Mode", "Admin"};

const std::array<MenuPicture, kMenuPictureCount> kMenuPictures = {{
    {"comp_self_hi.png", "comp_self_lo.png", "PerformSelfPaced", 100},
    {"comp_forced_hi.png", "comp_forced_lo.png", "PerformForcedSpeed", 101},
    {"view_tests_hi.png", "view_tests_lo.png", "ViewTestResults", 102},
    {"perform_warmup_hi.png", "perform_warmup_lo.png", "PerformWarmupDrills", 103},
    {"perform_drill_hi.png", "perform_drill_lo.png", "PerformDrills", 104},
    {"eye_span_comp_hi.png", "eye_span_comp_lo.png", "PlayEyeSpan", 105},
    {"eye_span_comp_real_hi.png", "eye_span_comp_real_lo.png", "PlayEyeSpanComp", 106},
    {"tach_flash_hi.png", "tach_flash_lo.png", "PlayTach", 107},
    {"search_scan_hi.png", "search_scan_lo.png", "PlaySearchScan", 108},
    {"flash_card_hi.png", "flash_card_lo.png", "PlayFlashCard", 109},
}};

// The controls of the main window in "wizard_expert.png" as
// tools/shots/wizard.cpp prints them (expertpicture::controlRegions: the
// window's reading area and strips at 800 x 575, scaled by 0.6), in the
// order of the "exp01" to "exp36" explanations.
const std::array<QRectF, kExpertRegionCount> kExpertRegions = {{
    {3.6, 3, 15.6, 15},
    {20.4, 3, 15.6, 15},
    {38.4, 3, 192, 15},
    {232.8, 4.2, 32.4, 12.6},
    {268.8, 3, 15.6, 15},
    {285.6, 3, 15.6, 15},
    {302.4, 3, 15.6, 15},
    {319.2, 3, 15.6, 15},
    {340.8, 3, 15.6, 15},
    {357.6, 3, 15.6, 15},
    {69, 23.4, 6.6, 8.4},
    {404.4, 23.4, 6.6, 8.4},
    {0, 34.2, 480, 150.6},
    {9.6, 192, 43.2, 16.8},
    {56.4, 195, 24, 10.8},
    {82.8, 193.2, 10.8, 14.4},
    {96, 194.4, 12, 12},
    {9.6, 211.8, 96, 43.2},
    {5.4, 280.8, 102, 18},
    {118.8, 200.4, 37.2, 15.6},
    {159.6, 200.4, 32.4, 15.6},
    {118.8, 243.6, 49.2, 15.6},
    {172.8, 243, 19.2, 16.8},
    {118.8, 290.4, 49.2, 15.6},
    {172.8, 289.8, 19.2, 16.8},
    {204, 200.4, 24, 16.8},
    {231.6, 200.4, 24, 16.8},
    {204, 240, 24, 16.8},
    {231.6, 240, 24, 16.8},
    {264, 240, 24, 16.8},
    {291.6, 240, 24, 16.8},
    {204, 290.4, 49.2, 15.6},
    {264, 289.2, 51.6, 18},
    {0, 318, 14.4, 13.8},
    {14.4, 318, 14.4, 13.8},
    {405, 318, 75, 13.2},
}};

// The text must be non-null and NUL-terminated, because a std::string is built from it first.
QString fromMac(const char* text) { return platform::MacRoman::toQString(std::string(text)); }

} // namespace

QString tabLabel(Tab tab) { return QString::fromLatin1(kTabLabels[static_cast<int>(tab)]); }

// Case counts in the match. On failure *tab keeps the value the caller gave it.
bool tabFromLabel(const QString& label, Tab* tab)
{
    for (int i = 0; i < kTabCount; ++i)
        if (label == QLatin1String(kTabLabels[i])) {
            *tab = static_cast<Tab>(i);
            return true;
        }
    return false;
}

// The two lockouts bind only users who are not administrators, while the Admin tab depends on
// isAdmin alone.
const char* refusalKey(Tab tab, const Access& access)
{
    switch (tab) {
    case Tab::Menu:
        return !access.isAdmin && access.lockoutMenuMode ? "AdminLockedAccess" : nullptr;
    case Tab::Expert:
        return !access.isAdmin && access.lockoutExpertMode ? "AdminLockedAccess" : nullptr;
    case Tab::Admin:
        return access.isAdmin ? nullptr : "AdminOnlyAccess";
    case Tab::Course:
        break;
    }
    return nullptr;
}

Tab openingTab(bool courseMode, const QString& storedLabel, const Access& access)
{
    Tab tab = Tab::Course;
    // The order of these tests matters: tabFromLabel fills in tab before refusalKey reads it. A
    // stored "Admin" for a user who is not an administrator is recognised, then refused, and gives
    // Course Mode.
    if (courseMode || !tabFromLabel(storedLabel, &tab) || refusalKey(tab, access))
        return Tab::Course;
    return tab;
}

bool goDirectlyChecked(bool lockoutWizardScreen, bool wizardScreenPref)
{
    return !lockoutWizardScreen && !wizardScreenPref;
}

QString teacherText(const CourseDef* course, int index)
{
    // A null course counts as 0 activities. Index 0 then returns at the first test and every other
    // index at the second, so course is not dereferenced below when it is null.
    const int count = course ? course->count : 0;
    if (index == count)
        return QStringLiteral("Congratulation on finishing the course!");
    if (index < 0 || index > count)
        return QString();
    const Activity& a = course->activities[index];
    QString text = QStringLiteral("ACTIVITY:\n");
    // A type outside this range gets the heading alone, without a name or description being asked
    // for.
    if (a.type < READING_TIPS || a.type > GAME5)
        return text;
    return text + fromMac(a.activityName()) + QStringLiteral("\n\n") + fromMac(a.activityDescription());
}

// Halves round away from zero, so 62.5 gives 63.
int roundedPercent(float percent) { return static_cast<int>(std::lround(percent)); }

QString percentText(float percent) { return QStringLiteral("%1 %").arg(roundedPercent(percent)); }

QString baseReadingSpeedLine(int32_t brs)
{
    if (brs == 0)
        return QStringLiteral("Your current Personal Base Reading Speed is: Undefined");
    return QStringLiteral("Your current Personal Base Reading Speed is: %1 Words Per Minute.").arg(brs);
}

int clampIndex(int64_t index, int last)
{
    // std::clamp is undefined when its upper bound is below the lower one, so a negative last is
    // answered first.
    if (last < 0)
        return 0;
    // The clamp runs in 64 bits before the cast. With last 9, an index of 4294967297 gives 9,
    // where casting first would typically give 1.
    return static_cast<int>(std::clamp<int64_t>(index, 0, last));
}

const std::array<MenuPicture, kMenuPictureCount>& menuPictures() { return kMenuPictures; }

int menuPictureAt(const std::vector<QRectF>& frames, const QPointF& point)
{
    int found = -1;
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i].contains(point))
            found = static_cast<int>(i);
    return found;
}

// Remembers the picture so that repeated moves over it change nothing and play no sound. Going
// from picture 2 to 5 returns restore 2 and highlight 5; leaving 5 for empty space returns restore
// 5 and highlight -1, silently. Both fields can be -1, so the caller must check each before using
// it as an index.
MenuHover::Change MenuHover::moveOver(int picture, bool soundOn)
{
    Change change;
    if (picture == m_lastMenuItem)
        return change;
    change.restore = m_lastMenuItem;
    change.highlight = picture;
    change.playSound = picture >= 0 && soundOn;
    m_lastMenuItem = picture;
    return change;
}

const std::array<QRectF, kExpertRegionCount>& expertRegions() { return kExpertRegions; }

int expertRegionAt(const QPointF& point)
{
    int found = -1;
    // The loop runs on after a hit, and QRectF::contains includes the edges. The point (14.4, 320)
    // lies on the border shared by regions 33 and 34 and gives 34.
    for (int i = 0; i < kExpertRegionCount; ++i)
        if (kExpertRegions[i].contains(point))
            found = i;
    return found;
}

QString expertKey(int index)
{
    if (index < 0 || index >= kExpertRegionCount)
        return QStringLiteral("exp00");
    // Padded to two digits: index 6 gives "exp07" and index 35 gives "exp36".
    return QStringLiteral("exp%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

} // namespace wizard
