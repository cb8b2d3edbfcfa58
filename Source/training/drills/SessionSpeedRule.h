#pragma once
#include <QString>
#include <cstdint>

#include "foundation/options/OptionsRec.h"
#include "foundation/stores/DrillSessionRec.h"

// The manual speed of drill sessions, as the user last set it in the override
// sheet: the preferences "Override..." of the current user.
struct DrillOverride {
    bool relativeType = false; // YES: relative to the base reading speed; NO: explicit
    double speedFactor = 1.5;
    bool forceToChar = true;   // a relative manual speed runs in characters per minute
    int32_t customSpeed = 200; // explicit manual speed, in speedType
    int32_t speedType = 0;     // 0 words per minute, 1 characters per second, 2 characters per minute
    bool ignoreFineTune = false;

    static DrillOverride fromPreferences();
    // Each key is written at once.
    void store() const;
};

// How a drill session's target speed and unit follow from its record, the
// user's base reading speed (BRS, words per minute) and the manual override,
// and the texts the session panels show for them.
//
// A session labelled with an explicit speed runs in the unit it is labelled
// with ("30 CPS" runs at 30 characters a second whatever the option record's
// unit), and the texts say so. A relative session runs at trunc(BRS x
// multiplier): in characters per minute (five times that) when forced to
// characters, else in the option record's own unit.
class SessionSpeedRule {
public:
    struct Speed {
        int32_t speed = 0;
        uint16_t unit = 0;
        // Only a speed of at least 1 can pace a session.
        bool runnable() const { return speed >= 1; }
    };

    static constexpr const char* kTooSlowKey = "DrillSpeedTooSlowErr";

    // trunc(brs x factor) toward zero, held to 32 bits; 0 for a factor that is no number.
    static int32_t relativeSpeed(int32_t brs, double factor);
    // A unit a session can run in: 0, 1 or 2 as they are, anything else words per minute.
    static uint16_t runUnit(int32_t unit);

    // The speed and unit of the session; optionsUnit is the unit of the
    // session's option record (kept where the rule keeps it).
    static Speed sessionSpeed(const DrillSessionRec& session, bool manual, int32_t brs,
                              const DrillOverride& manualSpeed, uint16_t optionsUnit);
    // The same, written into the session's options; with the manual speed
    // and its ignore-fine-tune switch the whole delay record is cleared.
    static Speed applyToOptions(const DrillSessionRec& session, bool manual, int32_t brs,
                                const DrillOverride& manualSpeed, OptionsRec& options);

    // The info panel's texts: the session's own speed, or the manual one.
    static QString suggestedText(const DrillSessionRec& session, int32_t brs, bool speaking, int32_t speechSpeed);
    static QString manualText(const DrillOverride& manualSpeed, int32_t brs);
    // The detail sheet's speed line.
    static QString detailText(const DrillSessionRec& session, int32_t brs);
    // "WPM", "CPS" or "CPM" (words for any other unit).
    static QString unitName(int32_t unit);
    // The message for a speed below 1.
    static QString tooSlowMessage(int32_t speed);

private:
    static QString withWpm(int32_t speed, int32_t unit);
};
