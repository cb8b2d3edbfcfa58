#pragma once
#include <QString>
#include <optional>
#include <string>

#include "foundation/stores/DrillSessionRec.h"

class DrillSessionFilesList;

// A session of the drill editor as its controls show it: the chosen
// drill-text set and option set (Mac Roman titles), the rows selected in
// their tables, the speed rule and the speech pace.
struct DrillSessionControls {
    std::string textSet;
    std::optional<std::string> text; // the selected drill text, none without a row
    std::string optionSet;
    std::optional<std::string> option;
    bool explicitSpeed = true;  // row 1 of the speed rule; NO: relative to the base reading speed
    QString multiplier;         // as typed, in the user's number format
    bool forceToChar = false;
    QString speed;              // the explicit speed as typed
    int speedType = 0;          // 0 words per minute, 1 characters per second, 2 characters per minute
    int speechPace = 11;        // 1 to 20
    bool spoken = false;        // a voice option set: the speech sets the pace, the rule is not used
};

// Why the controls make no session. The session stays as it was.
enum class DrillSessionRefusal {
    None,
    NoText,       // "DrillSessionNoTextErr": the drill-text set shows no text to read
    NoOption,     // "DrillSessionNoOptionErr": the option set shows no option
    SpeedTooLow,  // "DrillSpeedErr": an explicit speed below 1
    BadFactor,    // "DrillFactorErr": a factor of the base reading speed that is no number above 0
};

// How the drill editor builds the session records it stores.
class DrillSessionRebuild {
public:
    static constexpr int kMinSpeechPace = 1;
    static constexpr int kMaxSpeechPace = 20;

    // The "Error"-table key of a refusal ("" for None).
    static const char* refusalKey(DrillSessionRefusal refusal);

    // The session the controls show, from a record of zeros: names cut to 80
    // bytes, the factor read in the user's number format and widened from
    // single precision, the pace kept within 1 to 20. A session is never made
    // without a text and an option, nor with a speed that reads as 0: the
    // rule in use must give one (an explicit speed of 1 or more, a factor
    // above 0); a spoken session's rule is not used. The field of the rule
    // not in use keeps the value of previous when it holds no number.
    static DrillSessionRefusal currentSession(const DrillSessionControls& controls, const DrillSessionRec& previous,
                                              DrillSessionRec& out);
    // The first session of a new drill: the set and text, the option set and
    // option given (the selected or first ones), explicit 250 words per
    // minute, factor 1.0, not forced to characters, speech pace 11. NoText or
    // NoOption when there is none to give.
    static DrillSessionRefusal newSession(const std::string& textSet, const std::optional<std::string>& text,
                                          const std::string& optionSet, const std::optional<std::string>& option,
                                          DrillSessionRec& out);

    // The factor as the editor shows it ("%3.1f" in the user's number format).
    static QString factorText(double factor);

    // The refusal of a name typed for a new or duplicated drill: "BlankName"
    // for an empty name, "DrillNameTooLongErr" for one longer than a drill
    // record holds or with a character it cannot hold, "UniqueName" for a
    // name the set holds (exact comparison); "" accepts it. macRoman gets
    // the accepted name.
    static const char* drillNameRefusal(const QString& name, const DrillSessionFilesList& drills,
                                        std::string* macRoman = nullptr);
};
