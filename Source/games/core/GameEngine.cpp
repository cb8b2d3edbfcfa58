#include "games/core/GameEngine.h"

#include <algorithm>
#include <limits>

#include "foundation/base/LeafAlert.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/base/UserStorePath.h"
#include "games/core/GameOptions.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/PacingTimer.h"
#include "platform/StringTables.h"

namespace {

constexpr GameInfo kGames[] = {
    {"Eye-Span Game - Text: %s", "smiley1.png", "EyeSpanLoadingErr"},
    {"Eye-Span Comprehension Game - Text: %s", "smiley2.png", "EyeSpanCompLoadingErr"},
    {"Tachistoscope Flash & Recall Game - Text: %s", "smiley3.png", "TachistoscopeLoadingErr"},
    {"Flash Card Game - Text: %s", "smiley4.png", "FlashCardLoadingErr"},
    {"Search/Scan Game - Text: %s", "smiley5.png", "SearchScanLoadingErr"},
};
constexpr GameInfo kNoGame = {"%s", "", ""};

void scoreFileMessage(const char* key)
{
    LeafAlert::messageWithTypeAndSeverity(platform::StringTables::text("Error", key), 0, 2);
}

// Counts stay within their 16 bits.
void addOne(int16_t& count)
{
    if (count < std::numeric_limits<int16_t>::max())
        ++count;
}

} // namespace

const GameInfo& gameInfo(int game) { return isGameNumber(game) ? kGames[game - 1] : kNoGame; }

GameEngine::GameEngine(int game, const GameServices& services, GameHost& host)
    : m_services(services), m_host(host), m_gameNumber(game)
{
    m_pGameTextFileList = std::make_unique<GameTextFileList>(game);
}

GameEngine::~GameEngine()
{
    if (m_services.ticks) {
        m_services.ticks->stop();
        m_services.ticks->setHandler({});
    }
    if (m_services.flashTimer) {
        m_services.flashTimer->cancel();
        m_services.flashTimer->setHandler({});
    }
}

// ---------------------------------------------------------------- a run

bool GameEngine::initialize()
{
    m_services.ticks->setHandler([this] { myTimer(); });
    m_services.flashTimer->setHandler([this] { flashClockDue(); });
    m_services.ticks->stop();
    m_services.flashTimer->cancel();
    m_bCompleted = false;
    m_bFromCourse = false;
    m_shown = GameScores{};
    m_curState = kIdle;
    m_prevState = kIdle;
    m_bDisplaying = false;
    m_nUserAnswer = kNoAnswer;
    m_nNoAnswer = 0;
    m_host.setMainButtonsEnabled(true);
    display().initialize();
    // As the games do when their view is initialised: seeded from the tick count.
    m_services.random->seed(static_cast<uint32_t>(m_services.clock->ticks()));

    createGameTextFileList();
    // A failure is reported and the game goes on with the defaults loadDB left.
    loadDB();
    m_finished = false;
    if (!loadWords()) {
        showLoadingMessage();
        // Nothing was played: nothing to save, no tick to stop.
        m_finished = true;
        return false;
    }
    display().setOptions(m_GameVals.options);
    updateTitle();
    updateScores();
    gameInitialized();
    m_services.ticks->start();
    return true;
}

void GameEngine::setFromCourse()
{
    m_bFromCourse = true;
    m_menuVals = m_GameVals;
    resetCurrentGame();
    platform::NotificationCenter::instance().post("ChangeGameButtonNotification");
}

void GameEngine::setGameOptionsTextFileWithGameLevelAndGameColor(std::string_view name, int level, int color)
{
    GameOptionsRec& o = m_GameVals.options;
    o.setTextFile(name);
    // A course file may name any level: only 1 to 11 index anything.
    const int clamped = std::clamp(level, kFirstLevel, kChallengeLevel);
    o.colors = color;
    GameOptions::getValuesForGameAndLevelGameOptionsList(m_gameNumber, clamped, &o, &textList().list());
    resetCurrentGame();
    changeConfiguration();
    updateTitle();
    display().setOptions(o);
}

void GameEngine::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_services.ticks->stop();
    stopDisplayTimer();
    saveDB();
}

void GameEngine::backToCourse()
{
    // The win is kept: the course's Cancel would have saved as much.
    finish();
    m_host.endForCourse();
}

// ---------------------------------------------------------------- buttons and keys

void GameEngine::resetCurrentGame()
{
    m_GameVals.numCorrect = 0;
    m_GameVals.numIncorrect = 0;
    updateScores();
}

void GameEngine::resetGamesWon()
{
    if (LeafAlert::questionAndType(QStringLiteral("Are you sure you want to reset Games Won score?"), 1) == 2)
        return;
    m_GameVals.totalWins[m_GameVals.options.gamelevel - 1] = 0;
    updateScores();
}

void GameEngine::applyOptions(const GameOptionsRec& options)
{
    GameValsRec vals = m_GameVals;
    vals.options = options;
    GameOptions::repairRecord(m_gameNumber, vals, &textList().list());
    m_GameVals.options = vals.options;
    display().setOptions(m_GameVals.options);
    resetCurrentGame();
    changeConfiguration();
    updateTitle();
    updateScores();
}

bool GameEngine::keyDown(Key key)
{
    switch (key) {
    case Key::Space:
        button_StartStop(m_curState == kIdle);
        return true;
    case Key::Left:
    case Key::Right:
        m_nUserAnswer = m_curState != kFlash ? kNoAnswer : key == Key::Left ? kLeftAnswer : kRightAnswer;
        return true;
    default:
        return false;
    }
}

void GameEngine::button_StartStop(bool start)
{
    if (start) {
        if (m_finished)
            return;
        // A text that could not be loaded again leaves nothing to flash.
        if (m_pWordList.empty()) {
            showLoadingMessage();
            return;
        }
        m_bCompleted = false;
        m_curState = kStart;
        // A start always comes from idle, even when no tick has run since the
        // answer that stopped the last turn: the next tick enters the start,
        // and the one after it the flash.
        m_prevState = kIdle;
        m_countDownPercent = 100;
        m_host.setMainButtonsEnabled(false);
        m_nNoAnswer = 0;
        m_nUserAnswer = kNoAnswer;
    } else {
        m_curState = kIdle;
        // A stopped game leaves no flash to end.
        stopDisplayTimer();
        m_host.setMainButtonsEnabled(true);
    }
}

// ---------------------------------------------------------------- timers

void GameEngine::runStateBody(bool entry)
{
    switch (m_curState) {
    case kIdle:
        if (entry)
            display().idle();
        break;
    case kStart:
        startStateTick(entry);
        break;
    case kWait:
        if (entry)
            startWaitTimer();
        else if (waitTimerExpired())
            m_curState = kFlash;
        break;
    case kFlash:
        flashStateTick(entry);
        break;
    default:
        otherStateTick(m_curState, entry);
        break;
    }
}

void GameEngine::myTimer()
{
    // A message shown from a tick runs an event loop of its own, in which the
    // timer fires again: those ticks wait for this one.
    if (m_inTick || m_finished)
        return;
    m_inTick = true;
    const int before = m_curState;
    runStateBody(m_curState != m_prevState);
    if (m_curState == before)
        m_prevState = m_curState;
    m_inTick = false;
}

void GameEngine::flashClockDue()
{
    // The flash's moment: the flash state's body runs now, as a later tick
    // would. In the middle of a tick (a message is up) the next tick sees the
    // expired clock instead.
    if (m_inTick || m_finished || m_curState != kFlash || m_prevState != kFlash || !m_bDisplaying)
        return;
    m_inTick = true;
    flashStateTick(false);
    if (m_curState == kFlash)
        m_prevState = kFlash;
    m_inTick = false;
}

void GameEngine::startStateTick(bool) { m_curState = kFlash; }

void GameEngine::startDisplayTimer()
{
    m_nDisplayTimerStart = m_services.clock->microseconds();
    m_bDisplaying = true;
    m_services.flashTimer->armAt(m_nDisplayTimerStart + int64_t(m_GameVals.options.flashTime) * 1000);
}

void GameEngine::stopDisplayTimer()
{
    m_bDisplaying = false;
    m_services.flashTimer->cancel();
}

bool GameEngine::displayTimerExpired()
{
    if (!m_bDisplaying)
        return false;
    const int64_t elapsedMs = (m_services.clock->microseconds() - m_nDisplayTimerStart) / 1000;
    if (elapsedMs < m_GameVals.options.flashTime)
        return false;
    stopDisplayTimer();
    return true;
}

uint32_t GameEngine::getDisplayPercent() const
{
    if (!m_bDisplaying)
        return 0;
    const int64_t elapsedMs = (m_services.clock->microseconds() - m_nDisplayTimerStart) / 1000;
    const int64_t flash = std::max<int32_t>(m_GameVals.options.flashTime, 1);
    return static_cast<uint32_t>(std::clamp<int64_t>(elapsedMs * 100 / flash, 0, std::numeric_limits<uint32_t>::max()));
}

void GameEngine::startWaitTimer() { m_nWaitTimerStart = m_services.clock->microseconds(); }

bool GameEngine::waitTimerExpired() const
{
    if (m_curState != kWait)
        return true;
    return (m_services.clock->microseconds() - m_nWaitTimerStart) / 1000 >= m_GameVals.options.delayTime;
}

// ---------------------------------------------------------------- scoring

void GameEngine::scoreAnswer(bool right)
{
    if (m_GameVals.options.bEnableSound)
        m_services.sounds->play(right ? GameSounds::Sound::Correct : GameSounds::Sound::Incorrect);
    addOne(right ? m_GameVals.numCorrect : m_GameVals.numIncorrect);
    updateScores();
}

bool GameEngine::winIfDue()
{
    if (m_GameVals.numCorrect < m_GameVals.numIncorrect + kWinMargin)
        return false;
    button_StartStop(false);
    wonGame();
    display().setOptions(m_GameVals.options);
    return true;
}

void GameEngine::wonGame()
{
    m_bCompleted = true;
    LeafAlert::messageWithTypeAndSeverity(
        platform::StringTables::text("Display", m_bFromCourse ? "GameFinishedFromCourse" : "GameCongratulations"), 0,
        1);
    GameOptionsRec& o = m_GameVals.options;
    addOne(m_GameVals.totalWins[o.gamelevel - 1]);
    m_GameVals.numCorrect = 0;
    m_GameVals.numIncorrect = 0;
    if (o.gamelevel <= 10) {
        const int level = o.gamelevel + 1;
        o.gamelevel = static_cast<int16_t>(level);
        // Only up to 9: a win at 9 shows level 10 with the values of 9, and a
        // win at 10 moves to the Challenge level with the values of 10.
        if (level <= 9)
            GameOptions::getValuesForGameAndLevelGameOptionsList(m_gameNumber, level, &o, &textList().list());
    }
    resetCurrentGame();
    changeConfiguration();
    updateTitle();
    updateScores();
    if (m_bFromCourse)
        backToCourse();
}

void GameEngine::updateScores()
{
    const GameValsRec& v = m_GameVals;
    const int level = std::clamp<int>(v.options.gamelevel, kFirstLevel, kChallengeLevel);
    m_shown.level = level == kChallengeLevel ? "Challenge" : std::to_string(level);
    m_shown.correct = v.numCorrect;
    m_shown.incorrect = v.numIncorrect;
    m_shown.gamesWon = v.totalWins[level - 1];
    m_shown.smileys = std::clamp(v.numCorrect - v.numIncorrect, 0, kSmileyCount);
    m_host.showScores(m_shown);
}

void GameEngine::updateTitle()
{
    std::string title = gameInfo(m_gameNumber).titleFormat;
    const size_t at = title.find("%s");
    if (at != std::string::npos)
        title.replace(at, 2, m_GameVals.options.textFileName());
    m_host.showTitle(title);
}

// ---------------------------------------------------------------- text

bool GameEngine::createGameTextFileList()
{
    m_pGameTextFileList = std::make_unique<GameTextFileList>(m_gameNumber);
    return m_pGameTextFileList->getListCount() > 0;
}

bool GameEngine::loadWords()
{
    deleteWordList();
    return true;
}

bool GameEngine::loadGameWords()
{
    deleteWordList();
    const GameTextFileUtils::Loaded loaded =
        GameTextFileUtils::loadGameText(m_gameNumber, m_GameVals.options.textFile, textList().list());
    m_loadedText = loaded.name;
    if (loaded.name.empty())
        return false; // no text in the game's folder
    if (!loaded.opened) {
        LeafAlert::messageWithTypeAndSeverity(platform::StringTables::text("Error", "GameWordFileErr"), 0, 2);
        return false;
    }
    if (loaded.parse.status == GameTextStatus::LineTooLong) {
        LeafAlert::messageWithTypeAndSeverity(platform::StringTables::text("Error", "GameLineLengthErr"), 0, 2);
        return false;
    }
    if (loaded.parse.status != GameTextStatus::Ok)
        return false;
    m_pWordList = loaded.parse.units;
    return true;
}

bool GameEngine::changeConfiguration()
{
    if (loadWords())
        return true;
    showLoadingMessage();
    return false;
}

void GameEngine::showLoadingMessage() const
{
    LeafAlert::messageWithTypeAndSeverity(platform::StringTables::text("Error", gameInfo(m_gameNumber).loadingKey), 0,
                                          1);
}

const GameWordRec* GameEngine::nextLine()
{
    if (m_pWordList.empty())
        return nullptr;
    // 64-bit: an index at the 32-bit limit wraps to the first line too.
    int64_t next = int64_t(m_GameVals.currentTextIdx) + 1;
    if (next < 0 || next >= static_cast<int64_t>(m_pWordList.size()))
        next = 0;
    m_GameVals.currentTextIdx = static_cast<int32_t>(next);
    return &m_pWordList[static_cast<size_t>(next)];
}

// ---------------------------------------------------------------- score file

std::string GameEngine::scoreFilePath() const
{
    return userstore::filePath(userstore::currentUserName(), gamescorefile::fileName(m_gameNumber).c_str());
}

int GameEngine::loadDB()
{
    const LeafCat& list = textList().list();
    // The defaults first: whatever fails below, no earlier record (another
    // user's) and no zeros stay in play.
    GameValsRec defaults;
    GameOptions::getDefaultsForGameAndLevelGameOptionsList(m_gameNumber, kFirstLevel, &defaults.options, &list);
    m_GameVals = defaults;
    m_keepFile = false;

    const std::string path = scoreFilePath();
    if (path.empty()) {
        scoreFileMessage("GameDataBaseOpenErr");
        return -1;
    }
    if (!ObjUtils::fileOrDirExists(path)) {
        if (!platform::AtomicFile::write(path, encodeGameValsRec(m_GameVals))) {
            scoreFileMessage("GameDataBaseCreateErr");
            return -1;
        }
        return 0;
    }
    std::string bytes;
    if (!platform::AtomicFile::read(path, bytes)) {
        // Left as it is: a file that could not be read is not replaced unseen.
        m_keepFile = true;
        scoreFileMessage("GameDataBaseReadErr");
        return -1;
    }
    if (!decodeGameValsRec(bytes, m_GameVals)) {
        scoreFileMessage("GameDataBaseInvalidErr");
        // The short file is replaced by a whole record at once.
        if (!platform::AtomicFile::write(path, encodeGameValsRec(m_GameVals)))
            scoreFileMessage("GameDataBaseWriteErr");
        return 0;
    }
    GameOptions::repairRecord(m_gameNumber, m_GameVals, &list);
    return 0;
}

int GameEngine::saveDB()
{
    const std::string path = scoreFilePath();
    if (path.empty()) {
        scoreFileMessage("GameDataBaseOpenErr");
        return ObjUtils::kFnfErr;
    }
    if (m_keepFile)
        return ObjUtils::kIoErr;
    GameValsRec out = m_GameVals;
    if (m_bFromCourse) {
        // The user's own options, counts and place in the text, with the wins.
        out = m_menuVals;
        std::copy(std::begin(m_GameVals.totalWins), std::end(m_GameVals.totalWins), std::begin(out.totalWins));
    }
    std::string error;
    if (!platform::AtomicFile::write(path, encodeGameValsRec(out), 0666, &error)) {
        scoreFileMessage(error.rfind("open", 0) == 0 ? "GameDataBaseOpenErr" : "GameDataBaseWriteErr");
        return ObjUtils::kIoErr;
    }
    return 0;
}
