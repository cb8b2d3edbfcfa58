#pragma once
#include <QPointF>
#include <QRectF>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

struct CourseDef;

// What the wizard panel decides without showing anything: its tabs and who
// may open them, the texts of its read-outs, the Menu Mode pictures and the
// Expert Mode regions with their hit tests.
namespace wizard {

enum class Tab { Course = 0, Menu = 1, Expert = 2, Admin = 3 };
constexpr int kTabCount = 4;

// "Course Mode", "Menu Mode", "Expert Mode", "Admin".
QString tabLabel(Tab tab);
// The tab of that label (exactly), or NO.
bool tabFromLabel(const QString& label, Tab* tab);

struct Access {
    bool isAdmin = false;
    bool lockoutMenuMode = false;
    bool lockoutExpertMode = false;
};
// The "Error" key of the refusal of a tab, or nullptr when it may be opened.
const char* refusalKey(Tab tab, const Access& access);
// The tab the wizard opens on: Course Mode when asked, else the stored label
// when it names a tab the user may open, else Course Mode.
Tab openingTab(bool courseMode, const QString& storedLabel, const Access& access);

// The go-directly-to-Expert-Mode box: checked exactly when the wizard is not
// to open at logon, and never while the administrator locks that choice.
bool goDirectlyChecked(bool lockoutWizardScreen, bool wizardScreenPref);

// The teacher text of activity index of the course: "ACTIVITY:" with the
// activity's name and description, the congratulation one past the last,
// nothing outside the course. Lines end with "\n".
QString teacherText(const CourseDef* course, int index);
// "%d %c": the percent rounded to the nearest integer, and "%".
int roundedPercent(float percent);
QString percentText(float percent);
// The base-reading-speed line of Course Mode and Menu Mode.
QString baseReadingSpeedLine(int32_t brs);

// A stored index kept within 0..last (0 when last is negative).
int clampIndex(int64_t index, int last);

// ---- Menu Mode ----
struct MenuPicture {
    const char* highlighted; // image of the resources
    const char* normal;
    const char* explainKey;  // "Display" table
    int taskCode;            // "PerformMenuTaskNotification"
};
constexpr int kMenuPictureCount = 10;
const std::array<MenuPicture, kMenuPictureCount>& menuPictures();
constexpr const char* kGeneralMenuMessage = "GeneralMenuMessage";

// The picture whose frame holds the point; the last one wins (a point on the
// edge two frames share belongs to the later picture). -1 for none.
int menuPictureAt(const std::vector<QRectF>& frames, const QPointF& point);

// The one highlighted picture as the mouse moves over the Menu Mode pictures.
class MenuHover {
public:
    struct Change {
        int restore = -1;   // back to its normal form
        int highlight = -1; // now highlighted
        bool playSound = false;
    };
    // The mouse is over picture (or -1 for none); soundOn is the "MenuSound" preference.
    Change moveOver(int picture, bool soundOn);
    // The mouse moved while another tab is shown.
    Change leaveTab() { return moveOver(-1, false); }
    int highlighted() const { return m_lastMenuItem; }

private:
    int m_lastMenuItem = -1;
};

// ---- Expert Mode ----
constexpr int kExpertRegionCount = 36;
// The picture of the main window that Expert Mode shows ("wizard_expert.png"),
// and the regions of its controls, in the picture's pixels, y down.
constexpr int kExpertPictureWidth = 480;
constexpr int kExpertPictureHeight = 345;
const std::array<QRectF, kExpertRegionCount>& expertRegions();
// The region holding the point (last wins), -1 for none.
int expertRegionAt(const QPointF& point);
// "exp%02d" with index + 1; "exp00" for -1. "Wizard" table.
QString expertKey(int index);

} // namespace wizard
