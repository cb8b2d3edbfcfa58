#pragma once
#include <QString>
#include <cstdint>

// The speed a forced-speed test runs at, from the set-up panel's choices,
// and the texts the panel shows for it.
class ForcedSpeedRule {
public:
    static constexpr const char* kStandardVoiceSet = "# Standard Voice Options";
    static constexpr const char* kFluencyVoiceSet = "# Fluency Voice Drill Options";
    static constexpr const char* kStandardSet = "# Standard Options";
    static constexpr int32_t kLowestSpeechRate = 1;
    static constexpr int32_t kHighestSpeechRate = 20;
    // Shown when the chosen speed is below 1 (explicit, or the base speed times the factor).
    static constexpr const char* kTooSlowKey = "ForcedSpeedTooSlowErr";

    enum Row { kRelative = 0, kExplicit = 1 };

    struct Choice {
        int row = kExplicit;
        int32_t brs = 0;            // the user's base reading speed, words per minute
        double factor = 1.0;        // of the relative row
        bool forceToChar = false;   // relative speed in characters per minute
        int64_t explicitSpeed = 0;  // of the explicit row
        uint32_t explicitUnit = 0;  // 0 wpm, 1 cps, 2 cpm
    };
    struct Speed {
        int32_t speed = 0;
        uint32_t unit = 0;
    };

    // trunc(brs x factor), held to the 32-bit range.
    static int32_t relativeWpm(int32_t brs, double factor);
    // Relative: that speed in words per minute, or five times it in characters
    // per minute when forced to characters. Explicit: the field in its unit.
    static Speed selectedSpeed(const Choice& choice);
    // A speed of 0 or less cannot be shown: every block would be due at once.
    static bool acceptable(const Speed& speed) { return speed.speed > 0; }

    // "%d Words Per Minute", or "%d CPM (Approximately %d WPM)" when forced.
    static QString relativeText(int32_t brs, double factor, bool forceToChar);
    // "Approximately %d Words Per Minute" for an explicit speed in characters;
    // empty (the text is hidden) in words per minute.
    static QString approximateText(int64_t speed, uint32_t unit);

    static bool isVoiceSet(const QString& setName);
    // The speech rate after a step of the stepper, within 1 to 20.
    static int32_t steppedSpeechRate(int32_t rate, int32_t step);
};
