#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reader/layout/BurstCounts.h"
#include "foundation/options/OptionsRec.h"
#include "reader/text/TextData.h"
#include "reader/layout/TextMeasure.h"

// The layout and navigation engine of the reading view, with no widget in it.
//
// It owns the text (TextData), the text measure, a copy of the reading options
// and the view size. From the read position it lays out the next block for the
// display mode and mode option, places it on the page, computes the block's
// extra delay and counts, and it finds the block before the one on screen.
// The reading widgets paint what it leaves: the block's lines at (sX, sY), one
// line height apart; in the highlight options 7-9 the page rows behind the
// block at (marginStart, row x line height); or the countdown character.
//
// Coordinates are the view's: origin at the top-left, y grows downward (as Qt
// widgets), so nothing is flipped here. Text is Mac Roman bytes throughout.
// Geometry keeps single-precision floats, because placement compares positions
// for equality (sX == marginStart, sY == 0) after the same float arithmetic.
class ReadingEngine {
public:
    // Display modes and mode options of DisplayModeRec.
    enum Mode { kCenterText = 0, kUpperLeft = 1, kEyeTrainer = 2, kUnformattedPage = 3, kFormattedPage = 4 };
    enum ModeOpt {
        kWordsOnLine = 0,
        kFixations = 1,
        kWholeLines = 2,
        kSentences = 3,
        kPhrasesNewline = 4,
        kPhrasesPunctuation = 5,
        kWholePage = 6,
        kHighlightWords = 7,
        kHighlightFixations = 8,
        kHighlightLines = 9,
    };

    // The lines a block or page usually needs; the lists grow past these
    // when a tall view or a long line asks for more, never overrun.
    static constexpr int kLines = 100;
    static constexpr int kLineBytes = 255;

    // Measures with a FontTextMeasure unless given another.
    ReadingEngine();
    explicit ReadingEngine(std::unique_ptr<TextMeasure> measure);
    ~ReadingEngine();
    ReadingEngine(const ReadingEngine&) = delete;
    ReadingEngine& operator=(const ReadingEngine&) = delete;

    // --- Set-up -------------------------------------------------------------
    // The measure; its font() is the one to draw with. Change the font with
    // setFontAttribute, so that layouts kept for back-steps are dropped.
    TextMeasure& textMeasure() { return *m_measure; }
    void setTextMeasure(std::unique_ptr<TextMeasure> measure);
    // Where getOptions refreshes the options from before each use (the main
    // window's view: CurrentOptions). Without one the record given to
    // setOptions stays as it is (the screen-test view).
    void setOptionsSource(std::function<void(OptionsRec*)> source);
    // Copies the whole record.
    void setOptions(const OptionsRec& options);
    // Refreshes from the source (if any) and returns the record in use.
    const OptionsRec& getOptions();
    const OptionsRec& options() const { return m_options; }
    int32_t displayMode();
    int32_t displayModeOpt();
    int32_t displayModeOptNum();
    // The view's bounds in points.
    void setViewSize(float width, float height);
    // Copies the font record into m_font and hands the font to the measure.
    void setFontAttribute(const FontAttribRec& font);
    const FontAttribRec& fontAttribute() const { return m_font; }
    // Called whenever what the view shows changed ("mark for redraw").
    void setNeedsDisplayHandler(std::function<void()> handler);

    // --- Geometry -----------------------------------------------------------
    // These read the options as the last layout or navigation step refreshed them.
    float getViewWidth();  // margin - 5
    float getRealWidth() const { return m_boundsWidth; }
    float getViewHeight() const; // bounds height - 13
    float marginStart();   // left edge of the text column
    float lineHeight() const;
    float stringWidth(std::string_view macRoman) const;
    void resetToTopOfPage();
    int32_t linesDown() const;
    int32_t calculateLinesLeft(int32_t y);

    // --- Layout ---------------------------------------------------------------
    // Lays out the block at the read position; returns its words (0 at end of
    // text, which ends a run). counts is zeroed first; delay is in ms; numChars
    // is the block's letter count. With reset the block is placed anew.
    int32_t displayTextBurstDelayCountNumCharsResetLine(BurstCounts& counts, int32_t& delay, int32_t& numChars,
                                                        bool reset);
    // Places the block just laid out (options 0-6); YES when it starts a new screen.
    bool calculateXY(bool reset);
    // The extra delay (ms) one line of a block deserves.
    int32_t analyzeDelays(std::string_view line);
    // Letters of a line: bytes that are no space, punctuation or sentence mark.
    static int32_t getCharCount(std::string_view line);
    // Punctuation and sentence marks of a line.
    static int32_t countPunctuations(std::string_view line);
    // Removes one final space; YES when there was one.
    static bool removeTrailingBlanks(std::string& line);
    static void addTrailingBlank(std::string& line);
    // Clears the countdown character, the block and the page behind it.
    void reset();

    // --- Text and position ------------------------------------------------------
    // Takes over a buffer from malloc with one spare 0 byte after size bytes.
    void initDataWithSize(char* data, int32_t size);
    char* bufferAndSize(int32_t& size);
    bool hasText() const { return m_textdata != nullptr; }
    // Start mark and read position := offset; the block there is laid out anew.
    void setPosition(int32_t offset);
    void refreshDisplay();
    void setPercent(int32_t percent);
    int32_t getPercent() const;
    int32_t getStart() const;
    int32_t position() const { return getStart(); }
    int32_t current() const; // end of the block on screen
    bool endOfText() const;
    void resetData();
    const char* startWords() const;
    int32_t startLen() const;
    // The text after the block on screen, at most maxBytes of it.
    std::string_view upcomingText(int32_t maxBytes) const;
    void forwardOneWord();
    // Moves the read position to the start of the block before the one on
    // screen; NO on the first block. highlighted: the highlight options laid
    // that block out already (with the page behind it).
    bool backBlock(bool& highlighted);
    // Positions the text at an offset for showing again.
    bool backToPosReset(int32_t offset, bool& highlighted);
    // Sentence search from the read position; the block at the found
    // sentence's start is shown. Nothing changes when it is not found.
    void searchString(const QString& text);
    void searchString(std::string_view macRoman);
    void updateMargin();
    void optionsUpdate();
    bool doesXNumLinesFit(int32_t n);
    // Widest formatted line + 15 (0 without text).
    int32_t longestLine();
    // The margin a formatted page needs within width (0: keep the margin).
    int32_t checkForMargin(int32_t width);

    // --- Large texts ----------------------------------------------------------------
    // A line that may be the widest of a formatted page: the sum of its
    // characters' advances, where it starts and its bytes (at most 255).
    struct WidestCandidate {
        float approx;
        int32_t start;
        int32_t length;
    };
    // In the highlight options a back-step replays the page from the start
    // of the text. The layout states of that replay are made ahead, on a
    // thread of their own, whenever the text, options, view or font change
    // (on by default), so a back-step replays only the last few blocks.
    void setBackgroundReplay(bool on);
    // Waits until the states of the whole text are made; NO when none are
    // being made.
    bool waitForReplayStates();
    // Called now and then while a back-step replays for long, with how far
    // it is and where it goes (text offsets); NO stops it, and the block on
    // screen stays as it was. A replay the handler heard of ends with a call
    // whose done equals its total.
    // The handler hears nothing while a replay is younger than quietUs.
    void setLongWorkHandler(std::function<bool(int64_t done, int64_t total)> handler, int64_t quietUs = 150000);
    // Blocks the last back-step laid out to find its block.
    int32_t replayedBlocks() const { return m_replayBlocks; }
    // How many blocks apart the states are kept (its own replays, the thread's).
    void setReplayStridesForTesting(int32_t own, int32_t ahead);

    // --- What the painter reads -------------------------------------------------
    // One string to draw: bytes and top-left position in view coordinates.
    struct DrawnLine {
        std::string_view text;
        float x = 0;
        float y = 0;
    };
    int32_t numLines() const { return m_nLines; }
    // A stored block line as laid out (lines of options 0-5 end in a space).
    std::string_view line(int32_t i) const;
    // Block line i as drawn: options 0-6 without its final space at (sX, sY +
    // i x line height); options 7-9 also without leading spaces, moved right by
    // their width, so the highlight covers exactly the words of the page row.
    DrawnLine drawnLine(int32_t i) const;
    float sX() const { return m_sX; }
    float sY() const { return m_sY; }
    // Options 7-9: the block is drawn highlighted over the page rows.
    bool isHighlightOption();
    // Options 7-9: the page text behind the block; row i at (marginStart,
    // i x line height), drawn with the normal attributes.
    bool backgroundSet() const { return m_bBackGroundSet; }
    int32_t numBackgroundLines() const { return m_nBackgroundLines; }
    std::string_view backgroundLine(int32_t i) const;
    DrawnLine drawnBackgroundLine(int32_t i);
    // The countdown character shown instead of text (a space: none).
    char countdownChar() const { return m_cChar; }
    // A space clears every stored line and goes to the top of the page.
    void displayChar(char c);
    // Top-left of the countdown character, centred in the view.
    DrawnLine drawnCountdown();
    // An image drill is shown instead of text (cleared by initDataWithSize).
    bool graphics() const { return m_bGraphics; }
    void setGraphics(bool shown);

    // --- Layout state (read by the pacing loop and tests) --------------------------
    int32_t fixation() const { return m_fixation; }
    int32_t lastCount() const { return m_lastCount; }
    int32_t totalWordCount() const { return m_totalWordCount; }
    int32_t previousLines() const { return m_nPreviousLines; }
    float lineLen() const { return m_lineLen; }
    TextData* textData() { return m_textdata.get(); }

private:
    static bool isHighlightOpt(int32_t opt) { return opt >= kHighlightWords && opt <= kHighlightLines; }
    // The last character is a sentence mark (a punctuation mark).
    static bool hasSentence(std::string_view word);
    static bool hasPunctuation(std::string_view word);

    // Options 0-6 and 7-9.
    int32_t displayTextOrigBurstDelayCountNumCharsResetLine(BurstCounts& counts, int32_t& delay, int32_t& numChars,
                                                            bool reset);
    int32_t displayTextHighBurstDelayCountNumCharsResetLine(BurstCounts& counts, int32_t& delay, int32_t& numChars,
                                                            bool reset);
    int32_t refreshDisplayNumChars(int32_t& numChars);
    int32_t calculateWordsForSpace();
    // Lines left for the block at sY; at the top of a new page (restarted)
    // when none are; at least 1.
    int32_t linesLeftForBlock(bool& restarted);
    int32_t blockPunctuations();
    static int16_t saturated(int32_t count);
    int32_t blockDelay();
    bool anyDelaySwitch();
    int32_t clampedN();

    // Highlight placement, readers and page (options 7-9).
    int32_t calculateNewXYDidResetToTopLeftXY(bool reset, bool& flag, float& x, float& y);
    int32_t calculateWordsLeftOnLine();
    bool getNextFullWordNumOfSentFoundCR(std::string& word, int32_t& numOfSent, bool& foundCR);
    bool getNextWordFormatedNumOfSentFoundCR(std::string& word, int32_t& numOfSent, bool& foundCR);
    bool getNextWordUnformatedNumOfSentFoundCR(std::string& word, int32_t& numOfSent, bool& foundCR);
    void goBackFullWord();
    void putBackBreak();
    void buildBackground(int32_t from);

    // Backward walks.
    void calculateWordsForSingleLine();
    void calculateWordsForFixation();
    void calculateWordsForWholeLines();
    void calculateWordsForFullPage();
    void calculateWordsForSentences();
    void calculateWordsForPhrasesNL();
    void calculateWordsForPhrasesPunct();
    // NO (nothing changed) when the replay was stopped.
    bool calculateWordsForHighlight(int32_t target);
    int32_t highlightBlockIndex(int32_t target, bool& stopped);
    void replayHighlightBlocks(int32_t index, bool& stopped);

    // The highlight back-step replays the blocks from the start of the text.
    // The replay keeps the whole layout state every kReplayStride blocks, so
    // the next replay under the same text, options, view and font starts from
    // the last kept state before its target: the same blocks, far fewer laid out.
    struct LayoutState {
        std::vector<std::string> line;
        std::vector<std::string> backgroundLine;
        int32_t nPreviousLines, nLines, lineCount, fixation, lastCount, nLastFullPosition, nLastBreakPosition,
            totalWordCount, nBackgroundLines;
        float lineLen, sX, sY;
        bool backGroundSet;
        int32_t current, start, letters;
    };
    struct ReplayKey {
        uint64_t text = 0;
        uint64_t font = 0;
        float boundsWidth = 0, boundsHeight = 0, lineHeight = 0, spaceWidth = 0;
        int32_t mode = 0, modeOpt = 0, modeOptNum = 0, margin = 0;
        bool combine = false;
        bool operator==(const ReplayKey&) const = default;
    };
    int32_t m_replayStride = 256;
    int32_t m_aheadStride = 1024;
    LayoutState saveLayoutState(int32_t letters);
    void restoreLayoutState(const LayoutState& state);
    ReplayKey replayKey();
    // Starts a replay at the last kept state it may use, or at block 0 laid
    // out anew; returns that block's index.
    int32_t startReplay(int32_t& letters, const std::function<bool(int32_t index, const LayoutState&)>& usable);
    void keepReplayState(int32_t index, int32_t letters);
    // Starts making the replay's states ahead when none are made for what is
    // laid out now.
    void ensureReplayStates();
    // NO when the long-work handler says to stop.
    bool longWorkGoesOn(int32_t target);
    // The last state made ahead (for this key) past index that is usable;
    // index and state are left as they are when there is none.
    void latestStateAhead(const ReplayKey& key, const std::function<bool(int32_t, const LayoutState&)>& usable,
                          int32_t& index, LayoutState& state);
    class ReplayWorker;
    void gobackLines(int32_t lines);
    void walkBackByWidth(float limit, int32_t maxWords, bool halfWidthRule);
    void countBack(bool (*counts)(std::string_view word, bool endsWithCR));
    bool readWordBack(std::string_view& word, int32_t& sentences, bool& endsWithCR);
    int32_t widestFormattedLine();

    bool readWord(std::string_view& word, int32_t& sentences, bool& endsWithCR, char& separator,
                  bool ignoreSeparators);
    void storeLine(int32_t index, std::string_view text);
    void needsDisplay();
    TextData& text();

    std::unique_ptr<TextMeasure> m_measure;
    std::function<void(OptionsRec*)> m_optionsSource;
    std::function<void()> m_needsDisplay;
    float m_boundsWidth = 0;
    float m_boundsHeight = 0;

    FontAttribRec m_font;
    std::unique_ptr<TextData> m_textdata;
    std::vector<std::string> m_line;
    std::vector<std::string> m_backgroundLine;
    int32_t m_nPreviousLines = 0;
    int32_t m_nLines = 0;
    float m_lineLen = 0;
    int32_t m_lineCount = 0;
    float m_sX = 0;
    float m_sY = 0;
    int32_t m_fixation = 1;
    int32_t m_lastCount = 0;
    int32_t m_nLastFullPosition = 0;
    int32_t m_nLastBreakPosition = 0; // the carriage return the formatted reader last met
    int32_t m_totalWordCount = 0;
    bool m_bBackGroundSet = false;
    int32_t m_nBackgroundLines = 0;
    char m_cChar = ' ';
    bool m_bGraphics = false;
    OptionsRec m_options;

    // The widest formatted line of the text in the font it was found for.
    struct WidestKey {
        uint64_t text = 0, font = 0;
        float lineHeight = 0, spaceWidth = 0;
        bool operator==(const WidestKey&) const = default;
    };
    std::optional<WidestKey> m_widestKey;
    int32_t m_widest = 0;
    // The search for the widest line, started when a large text or a font
    // is shown, so a switch to Formatted Page finds it done.
    struct WidestSearch {
        WidestKey key;
        std::future<int32_t> widest;
    };
    std::optional<WidestSearch> m_widestSearch;
    WidestKey widestKey();
    void startWidestSearch();
    static constexpr int32_t kSearchAheadBytes = 4 << 20;

    uint64_t m_textGeneration = 0;
    uint64_t m_fontGeneration = 0;
    ReplayKey m_replayKey;
    std::vector<std::pair<int32_t, LayoutState>> m_replayStates; // by block index

    bool m_backgroundReplay = true;
    std::function<bool(int64_t, int64_t)> m_longWork;
    int64_t m_longWorkQuietUs = 150000;
    bool m_longWorkTold = false;
    int64_t m_replayStartedUs = 0;
    int32_t m_replayBlocks = 0;
    // Last: it reads the text, so it goes first.
    struct WorkerDeleter {
        void operator()(ReplayWorker* worker) const;
    };
    std::unique_ptr<ReplayWorker, WorkerDeleter> m_worker;
};
