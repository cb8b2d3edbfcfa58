#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/options/OptionsRec.h"
#include "training/drills/SessionSpeedRule.h"

struct DrillRec;
struct DrillSessionRec;

// One drill session made ready for the screen test window: its text (or the
// image drill it shows), the story line, and the option record at the
// session's speed.
struct DrillSession {
    struct FreeText {
        void operator()(char* p) const { std::free(p); }
    };

    bool images = false;
    std::string materialSet; // Mac Roman
    std::string material;    // without ".txt"
    std::unique_ptr<char, FreeText> text; // malloc'd, a 0 byte after size bytes
    int32_t size = 0;
    std::string storyLine;   // "Drill Text Set: %s, Drill Text: %s", Mac Roman
    OptionsRec options;
    SessionSpeedRule::Speed speed;
};

// What a drill run asks of its panels and windows.
class DrillRunHost {
public:
    struct Choice {
        const DrillRec* drill = nullptr; // owned by the selection panel until its next initialize
        std::string setName;             // Mac Roman
        bool useClipboard = false;
    };
    struct Start {
        bool begin = false;  // NO: the drill was aborted
        bool manual = false; // the manual speed was chosen
    };

    virtual ~DrillRunHost() = default;
    // The warm-up or the drill selection panel; NO when it was closed with Done.
    virtual bool selectDrill(bool warmup, Choice& choice) = 0;
    // The info panel of a session (numbered from 1).
    virtual Start sessionInfo(const DrillRec& drill, int session, const std::string& setName, int32_t brs) = 0;
    // "TestNotTaken": YES to take a self-paced test now.
    virtual bool askTakeTest() = 0;
    virtual void selfPacedTest() = 0;
    // The session in the screen test window; its text is handed over.
    virtual void showSession(DrillSession& session) = 0;
    virtual int32_t baseReadingSpeed() = 0;
};

// The drill runs: a loop of the selection panel, then for each session of
// the chosen drill its info panel and its reading in the screen test window,
// until the selection is closed with Done. Abort, a missing text, an empty
// clipboard or a speed that cannot pace a session go back to the selection;
// a run records no results.
class DrillRun {
public:
    enum class Prepared { Ready, NoText, NoClipboardText, TooSlow };

    explicit DrillRun(DrillRunHost& host) : m_host(host) {}

    // The drills of "# Warm-up" (image drills among them), then every other set.
    void performWarmupDrill() { perform(true); }
    void performDrill() { perform(false); }

    // YES when the drill shows pictures: it has sessions and its first
    // session's material is an image drill.
    static bool isImageDrill(const DrillRec& drill);
    // A session's text (the drill text, or the clipboard's text read now),
    // option record and speed. Nothing is shown here but the read's own
    // message about a missing text.
    static Prepared prepareSession(const DrillSessionRec& record, bool images, bool useClipboard, bool manual,
                                   int32_t brs, DrillSession& out);
    // The clipboard's plain text as Mac Roman, cleaned with at-signs kept;
    // nullptr when it holds no text.
    static char* clipboardText(int32_t& size);

private:
    void perform(bool warmup);
    // NO when the command ends (no base reading speed).
    bool haveBaseSpeed(int32_t brs);
    void runSessions(const DrillRunHost::Choice& choice, bool warmup, int32_t brs);

    DrillRunHost& m_host;
};
