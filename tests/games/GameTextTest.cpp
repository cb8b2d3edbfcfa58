// The game texts: the line formats of the five games, the store's names and
// files, and the export file that carries a text to another installation.

#include <gtest/gtest.h>

#include <filesystem>

#include "GameTestSupport.h"
#include "games/core/GameTextFormat.h"
#include "games/core/GameTextStore.h"

namespace fs = std::filesystem;

namespace {

// Follows a game text from raw bytes to units and from the library folder to an export file and
// back. The format tests feed strings straight to the parser and compare its status, its unit
// count and the slots copied out here as strings. The store tests work on a fresh data folder
// holding the shipped texts, so they may add, delete and import files freely. Failing calls are
// checked twice: for the result they return, and for the files or alerts they leave behind.
std::vector<std::string> texts(const GameWordRec& rec, int n)
{
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.emplace_back(rec.textAt(i));
    return out;
}

using V = std::vector<std::string>;

TEST(GameTextFormat, LinesOfEachGameSplitIntoTheirSlots)
{
    auto game1 = parseGameText(1, "cat cot cut cap\r\nbig bag bog a bug\r\n");
    ASSERT_EQ(game1.status, GameTextStatus::Ok);
    ASSERT_EQ(game1.units.size(), 2u);
    EXPECT_EQ(texts(game1.units[0], 4), (V{"cat", "cot", "cut", "cap"}));
    EXPECT_EQ(texts(game1.units[1], 4), (V{"big", "bag", "bog", "a bug"})); // the fourth runs to the end

    auto game2 = parseGameText(2, "house horse mouse hose louse\r\n");
    ASSERT_EQ(game2.status, GameTextStatus::Ok);
    EXPECT_EQ(texts(game2.units[0], 5), (V{"house", "horse", "mouse", "hose", "louse"}));

    // Only what stands between quotes counts: the x, the comma and the word tail are skipped, and
    // two texts may touch, as "413""433" do. Once four slots are filled, a further quoted text is
    // ignored.
    auto game3 = parseGameText(3, "x\"831\" , \"413\"\"433\" \"431\" tail \"ignored\"\r\n");
    ASSERT_EQ(game3.status, GameTextStatus::Ok);
    EXPECT_EQ(texts(game3.units[0], 4), (V{"831", "413", "433", "431"}));

    // Six texts fill a line here, and an empty pair of quotes is a valid text that keeps its slot.
    auto game4 = parseGameText(4, "\"Paris\" \"Capital of?\" \"Paris\" \"\" \"Lyon\" \"Nice\"\r\n");
    ASSERT_EQ(game4.status, GameTextStatus::Ok);
    EXPECT_EQ(texts(game4.units[0], 6), (V{"Paris", "Capital of?", "Paris", "", "Lyon", "Nice"}));
}

TEST(GameTextFormat, TheLineLayerTakesAnyLineEndAndStopsWhereThePartSays)
{
    // The limits are met from both sides. Four words of 63 and three spaces make 255 characters,
    // which pass; "a b c " and 250 letters make 256, which do not. An unfinished last line is
    // dropped when short, but one of 256 characters fails the whole text.
    struct Case {
        const char* what;
        std::string text;
        GameTextStatus status;
        // Units expected. Any status but Ok goes with 0, even when a good line came before the bad
        // one: a text is taken as a whole or not at all.
        size_t lines;
    } const cases[] = {
        {"CR LF", "a b c d\r\ne f g h\r\n", GameTextStatus::Ok, 2},
        {"LF only", "a b c d\ne f g h\n", GameTextStatus::Ok, 2},
        {"CR only keeps each first letter", "a b c d\re f g h\r", GameTextStatus::Ok, 2},
        {"mixed", "a b c d\r\ne f g h\ri j k l\n", GameTextStatus::Ok, 3},
        {"last line without its end is dropped", "a b c d\r\ne f g h", GameTextStatus::Ok, 1},
        {"an empty line ends the text", "a b c d\r\n\r\ne f g h\r\n", GameTextStatus::Ok, 1},
        {"empty text", "", GameTextStatus::NoLines, 0},
        {"no line end at all", "a b c d", GameTextStatus::NoLines, 0},
        {"empty first line", "\r\na b c d\r\n", GameTextStatus::NoLines, 0},
        {"255 characters", std::string(63, 'a') + " " + std::string(63, 'b') + " " + std::string(63, 'c') + " " +
                               std::string(63, 'd') + "\r\n",
         GameTextStatus::Ok, 1},
        {"256 characters", "a b c " + std::string(250, 'd') + "\r\n", GameTextStatus::LineTooLong, 0},
        {"256 unfinished", "a b c d\r\n" + std::string(256, 'd'), GameTextStatus::LineTooLong, 0},
        {"too few words", "a b c d\r\na b c\r\n", GameTextStatus::BadLine, 0},
        {"double space", "a  b c d\r\n", GameTextStatus::BadLine, 0},
        {"empty last word", "a b c \r\n", GameTextStatus::BadLine, 0},
        {"a word of 64", "a b c " + std::string(64, 'd') + "\r\n", GameTextStatus::BadLine, 0},
        {"a word of 63", "a b c " + std::string(63, 'd') + "\r\n", GameTextStatus::Ok, 1},
        {"a NUL", std::string("a b\0 c d\r\n", 10), GameTextStatus::BadLine, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GameTextParse p = parseGameText(1, c.text);
        EXPECT_EQ(p.status, c.status);
        EXPECT_EQ(p.units.size(), c.lines);
    }
    // A lone CR does not eat the next line's first byte.
    EXPECT_EQ(parseGameText(1, "a b c d\re f g h\r").units[1].textAt(0), "e");
    // The same holds for quoted lines: the quote right after a lone CR still opens the second
    // line's first text.
    EXPECT_EQ(parseGameText(3, "\"a\" \"b\" \"c\" \"d\"\r\"e\" \"f\" \"g\" \"h\"\r").units.size(), 2u);
}

TEST(GameTextFormat, QuotedLinesMustCloseEveryText)
{
    // The fourth text is never closed; in the next case it is absent. Both are bad lines.
    EXPECT_EQ(parseGameText(3, "\"a\" \"b\" \"c\" \"d\r\n").status, GameTextStatus::BadLine);
    EXPECT_EQ(parseGameText(3, "\"a\" \"b\" \"c\"\r\n").status, GameTextStatus::BadLine);
    // Five quoted texts are not a Flash Card line.
    const GameTextParse five = parseGameText(4, "\"1\" \"2\" \"3\" \"4\" \"5\"\r\n\"1\" \"2\" \"3\" \"4\" \"5\" \"6\"\r\n");
    // The good second line neither lends its texts to the first nor saves the parse; the failing
    // line is reported, counted from 1.
    EXPECT_EQ(five.status, GameTextStatus::BadLine);
    EXPECT_EQ(five.line, 1);
    // Quotes do not lift the limit on a slot: 64 characters are refused, as for a bare word.
    EXPECT_EQ(parseGameText(3, "\"" + std::string(64, 'x') + "\" \"b\" \"c\" \"d\"\r\n").status,
              GameTextStatus::BadLine);
}

TEST(GameTextFormat, SearchTextsAreWordsSpacesAndLineEnds)
{
    // CR LF, a lone CR and a lone LF each become one "\r" token, and the two blanks stay together
    // as one.
    const GameTextParse p = parseGameText(5, "Two  words\r\nend\rx\n");
    ASSERT_EQ(p.status, GameTextStatus::Ok);
    std::vector<std::string> tokens;
    for (const GameWordRec& r : p.units)
        tokens.emplace_back(r.wordText());
    EXPECT_EQ(tokens, (V{"Two", "  ", "words", "\r", "end", "\r", "x", "\r"}));

    // Tokens are held whole: a long run of spaces is one token, a long word is one word.
    const GameTextParse spaces = parseGameText(5, "a" + std::string(100, ' ') + "b\r\n");
    ASSERT_EQ(spaces.status, GameTextStatus::Ok);
    // The four units are "a", the blanks, "b" and the line end.
    ASSERT_EQ(spaces.units.size(), 4u);
    EXPECT_EQ(spaces.units[1].wordText().size(), 100u);
    // At 303 characters this line would be too long for game 1; game 5 has neither that line limit
    // nor the 63-character limit on a word.
    const GameTextParse longWord = parseGameText(5, "ok " + std::string(300, 'w') + "\r\n");
    ASSERT_EQ(longWord.status, GameTextStatus::Ok);
    EXPECT_EQ(longWord.units[2].wordText(), std::string(300, 'w'));

    // No word, or no line end: nothing to search in.
    EXPECT_EQ(parseGameText(5, "   \r\n \r\n").status, GameTextStatus::NoLines);
    EXPECT_EQ(parseGameText(5, "").status, GameTextStatus::NoLines);
    EXPECT_EQ(parseGameText(5, "words but no line end").status, GameTextStatus::NoLines);
    // The length 5 carries the NUL into the string; without it the text would end after the a.
    EXPECT_EQ(parseGameText(5, std::string("a\0b\r\n", 5)).status, GameTextStatus::BadLine);
}

// ---------------------------------------------------------------- the store

class GameTextStoreTest : public GameTest {};

TEST_F(GameTextStoreTest, EveryShippedTextReadsAsItsGame)
{
    for (int game = 1; game <= 5; ++game) {
        SCOPED_TRACE(game);
        GameTextFileList list(game);
        // An empty list would let the loop below pass without reading anything.
        ASSERT_GT(list.getListCount(), 0);
        for (int i = 0; i < list.getListCount(); ++i) {
            std::string bytes;
            ASSERT_TRUE(platform::AtomicFile::read(list.list().getFSRefAtIndex(i).path, bytes));
            const GameTextParse p = parseGameText(game, bytes);
            EXPECT_EQ(p.status, GameTextStatus::Ok) << list.list().macRomanAtIndex(i) << " line " << p.line;
            // Units are lines for games 1 to 4 but tokens for game 5, so the floor says less about
            // the length of a game 5 text.
            EXPECT_GE(p.units.size(), game == 4 ? 40u : 100u);
        }
    }
    GameTextFileList game4(4);
    // The search is exact in case: the same name in small letters gives -1. Deleting and creating,
    // tested further down, ignore case.
    EXPECT_EQ(game4.findFileName("# 01 - US State Capitals 1"), 0);
    EXPECT_EQ(game4.findFileName("# 01 - us state capitals 1"), -1);
    EXPECT_EQ(GameTextFileUtils::getGameNameByNumber(3), "Tachistoscope Flash and Recall");
    // A number outside 1 to 5 gives an empty name.
    EXPECT_EQ(GameTextFileUtils::getGameNameByNumber(6), "");
}

TEST_F(GameTextStoreTest, TheCatalogListsFilesOnly)
{
    writeFile("Library/Game1/b text", "a b c d\r\n");
    writeFile("Library/Game1/.hidden", "a b c d\r\n");
    fs::create_directories(data() + "Library/Game1/A folder");
    GameTextFileList list(1);
    // The shipped text and "b text" count; the hidden file and the folder do not.
    ASSERT_EQ(list.getListCount(), 2);
    EXPECT_EQ(list.list().macRomanAtIndex(0), "# Game Text 1");
    EXPECT_EQ(list.list().macRomanAtIndex(1), "b text");
    EXPECT_EQ(list.findNSFileName("b text"), 1);
}

TEST_F(GameTextStoreTest, NamesBecomePathsOnlyThroughTheValidator)
{
    // These two files are the bait: "../Other" taken as a path from Library/Game1 would reach
    // Library/Other, so a name that slipped through could do visible harm.
    writeFile("Library/Game1/Mine", "a b c d\r\n");
    writeFile("Library/Other", "keep");
    for (const char* bad : {"", ".", "..", "../Other", "a/b", ".hidden"}) {
        SCOPED_TRACE(bad);
        FileRef ref;
        // A bad name gets its own error code here, while deleting and creating only answer false.
        EXPECT_EQ(GameTextFileUtils::getFileRefFromGameNameAndGameNumber(&ref, bad, 1), ObjUtils::kBdNamErr);
        EXPECT_FALSE(GameTextFileUtils::deleteGameTextFileForGame(bad, 1));
        EXPECT_FALSE(GameTextFileUtils::createFileRefFromGameNameAndGameNumber(&ref, bad, 1));
    }
    EXPECT_TRUE(exists("Library/Game1/Mine"));
    EXPECT_TRUE(exists("Library/Game1/# Game Text 1"));
    EXPECT_TRUE(exists("Library/Other"));

    // Built-in texts stay; a missing text is no success; one file goes, found in any case.
    EXPECT_FALSE(GameTextFileUtils::deleteGameTextFileForGame("# Game Text 1", 1));
    EXPECT_FALSE(GameTextFileUtils::deleteGameTextFileForGame("Nobody", 1));
    EXPECT_TRUE(GameTextFileUtils::deleteGameTextFileForGame("MINE", 1));
    EXPECT_FALSE(exists("Library/Game1/Mine"));
    EXPECT_TRUE(exists("Library/Game1/# Game Text 1"));
    // Already deleted above as "MINE", so a second try finds nothing.
    EXPECT_FALSE(GameTextFileUtils::deleteGameTextFileForGame("Mine", 1));

    FileRef made;
    EXPECT_TRUE(GameTextFileUtils::createFileRefFromGameNameAndGameNumber(&made, "New", 1));
    EXPECT_TRUE(exists("Library/Game1/New"));
    // "New" exists, and names that differ only in case count as the same text.
    EXPECT_FALSE(GameTextFileUtils::createFileRefFromGameNameAndGameNumber(&made, "NEW", 1));
    // No such file exists; the leading # alone is refused, since it marks the built-in texts.
    EXPECT_FALSE(GameTextFileUtils::createFileRefFromGameNameAndGameNumber(&made, "# Mine", 1));
}

// One text of each game, exported and imported back under a new name.
TEST_F(GameTextStoreTest, ExportThenImportGivesEveryKindBackByteForByte)
{
    // Indexed by game - 1.
    const char* names[] = {"# Game Text 1", "# Game Text 1", "# Game Text 1", "# 01 - US State Capitals 1",
                           "# Reading 1"};
    // The folder must exist first: export does not create it, and a missing one gives WriteFailed.
    fs::create_directories(data() + "ImportExport");
    for (int game = 1; game <= 5; ++game) {
        SCOPED_TRACE(game);
        const std::string original = readFile("Library/Game" + std::to_string(game) + "/" + names[game - 1]);
        const std::string exportPath = data() + "ImportExport/game" + std::to_string(game) + ".exp";
        ASSERT_EQ(GameTextFileUtils::exportGameTextFileForGameAndExportName(names[game - 1], game, exportPath),
                  GameTextTransfer::Done);
        const std::string exported = readFile("ImportExport/game" + std::to_string(game) + ".exp");
        // A header of 208 bytes, then the text unchanged: 8 bytes checked below and 200 zeros.
        ASSERT_EQ(exported.size(), 208 + original.size());
        // The first byte tells the game: 0x32 for game 1 up to 0x36 for game 5. Import uses it to
        // tell whose file it has.
        EXPECT_EQ(static_cast<unsigned char>(exported[0]), 0x31u + game);
        // The length is needed because the literal begins with a NUL. The 3 lands at byte 4 of the
        // file, the version.
        EXPECT_EQ(exported.substr(1, 7), std::string("\0\0\0\3\0\0\0", 7));
        EXPECT_EQ(exported.substr(8, 200), std::string(200, '\0'));
        EXPECT_EQ(exported.substr(208), original);

        ASSERT_EQ(GameTextFileUtils::importGameTextFileForGameNumberAndGameName(exportPath, game, "Copy"),
                  GameTextTransfer::Done);
        EXPECT_EQ(readFile("Library/Game" + std::to_string(game) + "/Copy"), original);
    }
    // Success is silent; only refusals put up an alert.
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(GameTextStoreTest, ImportRefusesFilesOfAnotherKindWithTheirSentences)
{
    const std::string path = data() + "tach.exp";
    // A valid file of game 3, so the import into game 1 can fail only on its kind, and the alert
    // can name the game it belongs to.
    ASSERT_EQ(GameTextFileUtils::exportGameTextFileForGameAndExportName("# Game Text 1", 3, path),
              GameTextTransfer::Done);
    EXPECT_EQ(GameTextFileUtils::importGameTextFileForGameNumberAndGameName(path, 1, "Copy"),
              GameTextTransfer::WrongGame);
    EXPECT_EQ(alerts.lastText(),
              "Error - Specified file is not an Eye-Span import file or is not compatible with this version of "
              "software. Game Text file appears to be a Tachistoscope Flash and Recall file.");

    // A file of no game's kind (a set export file) gives the first sentence only.
    writeFile("set.exp", "###File-Name###" + std::string(300, 'x'));
    EXPECT_EQ(GameTextFileUtils::importGameTextFileForGameNumberAndGameName(data() + "set.exp", 5, "Copy"),
              GameTextTransfer::NotExportFile);
    EXPECT_EQ(alerts.lastText(), "Error - Specified file is not a Search/Scan import file or is not compatible with "
                                 "this version of software.");
    // Neither refusal may leave a file, in the game asked for or in the one the file belongs to.
    for (int game = 1; game <= 5; ++game)
        EXPECT_FALSE(exists("Library/Game" + std::to_string(game) + "/Copy"));
}

TEST_F(GameTextStoreTest, ImportRefusesShortHostileOrTakenFilesBeforeWritingAnything)
{
    // Valid in every respect, so the cases that use it unchanged fail on the name alone.
    std::string good = GameTextFileUtils::exportHeader(1) + "a b c d\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        const char* name;
        // "# GAME TEXT 1" gives BadName and not NameTaken: the # is refused before the folder is
        // searched for the name.
        GameTextTransfer result;
    } const cases[] = {
        {"empty", "", "Copy", GameTextTransfer::NotExportFile},
        {"a header cut short", good.substr(0, 100), "Copy", GameTextTransfer::NotExportFile},
        {"a header and no text", good.substr(0, 208), "Copy", GameTextTransfer::Unreadable},
        {"a line too long", GameTextFileUtils::exportHeader(1) + std::string(300, 'a') + "\r\n", "Copy",
         GameTextTransfer::Unreadable},
        {"a line of three words", GameTextFileUtils::exportHeader(1) + "a b c\r\n", "Copy",
         GameTextTransfer::Unreadable},
        {"a path for a name", good, "../../Users/Ann/game1.db", GameTextTransfer::BadName},
        {"a built-in name", good, "# Game Text 2", GameTextTransfer::BadName},
        {"a taken name in another case", good, "# GAME TEXT 1", GameTextTransfer::BadName},
        {"a taken name", good, "Taken", GameTextTransfer::NameTaken},
    };
    // Written in small letters while the case asks for "Taken", so the clash must be found
    // regardless of case.
    writeFile("Library/Game1/taken", "x y z w\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("in.exp", c.bytes);
        // Cleared each time, so the count below means one alert for this case alone.
        alerts.shown.clear();
        EXPECT_EQ(GameTextFileUtils::importGameTextFileForGameNumberAndGameName(data() + "in.exp", 1, c.name),
                  c.result);
        EXPECT_EQ(alerts.shown.size(), 1u);
        GameTextFileList list(1);
        // Still the shipped text and "taken": a refused import adds no file, not even an empty
        // one.
        EXPECT_EQ(list.getListCount(), 2);
    }
    EXPECT_EQ(readFile("Library/Game1/taken"), "x y z w\r\n");
    EXPECT_EQ(GameTextFileUtils::importGameTextFileForGameNumberAndGameName(data() + "missing.exp", 1, "Copy"),
              GameTextTransfer::ReadFailed);

    // The version is not looked at.
    std::string version2 = good;
    // Byte 4 holds the version, which export writes as 3. The name "Copy" is still free here
    // because every import above was refused.
    version2[4] = 2;
    writeFile("v2.exp", version2);
    EXPECT_EQ(GameTextFileUtils::importGameTextFileForGameNumberAndGameName(data() + "v2.exp", 1, "Copy"),
              GameTextTransfer::Done);
    EXPECT_EQ(readFile("Library/Game1/Copy"), "a b c d\r\n");
}

TEST_F(GameTextStoreTest, ExportRefusesATextThatWouldNotReadBack)
{
    // The third text is not closed and the fourth is absent.
    writeFile("Library/Game3/Broken", "\"a\" \"b\" \"c\r\n");
    writeFile("Library/Game3/Empty", "");
    for (const char* name : {"Broken", "Empty"}) {
        // The text is parsed before the output is opened, so a refusal leaves no file at the
        // export path.
        EXPECT_EQ(GameTextFileUtils::exportGameTextFileForGameAndExportName(name, 3, data() + "out.exp"),
                  GameTextTransfer::Unreadable);
        EXPECT_FALSE(exists("out.exp"));
    }
    // A well-formed name without a file is NotFound; one that is no valid name, as below, is
    // BadName.
    EXPECT_EQ(GameTextFileUtils::exportGameTextFileForGameAndExportName("Nobody", 3, data() + "out.exp"),
              GameTextTransfer::NotFound);
    EXPECT_EQ(GameTextFileUtils::exportGameTextFileForGameAndExportName("../x", 3, data() + "out.exp"),
              GameTextTransfer::BadName);
    EXPECT_EQ(GameTextFileUtils::exportGameTextFileForGameAndExportName("# Game Text 1", 3, data() + "no/such/out.exp"),
              GameTextTransfer::WriteFailed);
}

} // namespace
