/*
 * Checks the key map that turns a key press into a posted notification, and the sheet in which a
 * user rebinds one slot. A press travels through a small widget: the Qt event becomes a stored key
 * code with Shift and Control flags, the map looks that stroke up, and a recorder catches what was
 * posted. Bindings live both in one shared map object and in a keyPrefs file per user, so the
 * tests look at both after a change. A user's file has to be loaded before a press can mean
 * anything. The sheet tests build on the same fixture with Ann's keys already loaded.
 */
#include "reader/keys/KeyMapping.h"

#include "reader/panels/ChangeKeyMapPanel.h"
#include "reader/keys/KeyTranslate.h"
#include "platform/StringTables.h"
#include "StripTestSupport.h"
#include "Unprivileged.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using platform::PlistValue;
using striptest::NoteRecorder;
using Notes = std::vector<std::string>;

// Stands in for the reading window: every key press goes to the map first.
class KeyWindow : public QWidget {
public:
    // The map's answer to the latest press; posted() compares it with what was really sent out.
    bool lastTaken = false;

protected:
    // The base handler is not called, so a key the map leaves ends here with lastTaken false and
    // no further effect.
    void keyPressEvent(QKeyEvent* e) override
    {
        // Translated before the map sees it, so the map compares stored codes and not Qt key
        // numbers: Control D arrives there as code 2 with the control flag set.
        const keytranslate::KeyStroke k = keytranslate::fromEvent(*e);
        lastTaken = KeyMapping::instance().keyPressedShiftKeyControlKey(k.code, k.shift, k.control);
    }
};

// The helpers read and write Ann's file directly, without going through the map, so that what is
// stored can be judged apart from what the map holds in memory.
class KeyMappingTest : public striptest::StripTest {
protected:
    KeyMapping& map() { return KeyMapping::instance(); }
    std::string file() const { return "Users/Ann/keyPrefs"; }
    // Reads the array back from disk, so a change that was made in memory but not saved shows as a
    // mismatch. A file without the array gives a default value instead of a null pointer to
    // follow.
    PlistValue storedArray() const
    {
        PlistValue root;
        // EXPECT and not ASSERT, because a fatal gtest assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(platform::Plist::readFile(data() + file(), root));
        const PlistValue* a = root.find("KeyMapping");
        return a ? *a : PlistValue();
    }
    // Writes a keyPrefs whose array holds these entries.
    void writeBindings(const std::vector<PlistValue>& entries)
    {
        PlistValue a = PlistValue::array();
        for (const PlistValue& e : entries)
            a.append(e);
        PlistValue root = PlistValue::dict();
        root.set("KeyMapping", a);
        writeFile(file(), platform::Plist::toXml(root));
    }
    // Builds one entry with the five keys that a slot has in the file. The code is stored as an
    // integer and the flags as booleans, so the result can be compared whole with an entry of
    // storedArray().
    static PlistValue binding(const char* name, int64_t value, bool shift, bool control, const char* note)
    {
        PlistValue d = PlistValue::dict();
        d.set("KeyName", PlistValue::string(name));
        d.set("value", PlistValue::integer(value));
        d.set("shift", PlistValue::boolean(shift));
        d.set("control", PlistValue::boolean(control));
        d.set("notification", PlistValue::string(note));
        return d;
    }
    // What a key press posts through the window, or "" when the map leaves it.
    std::string press(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Made before the key is sent, so that the posting falls within the recorder's lifetime.
        NoteRecorder rec;
        // keyClick sends a press and a release; only the press is handled, so lastTaken still
        // speaks of it afterwards.
        QTest::keyClick(&window, Qt::Key(qtKey), mods);
        return posted(rec);
    }
    // The same for a key event as the X11 platform sends it, with the key's place.
    std::string pressNative(int qtKey, quint32 scanCode, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        NoteRecorder rec;
        // This form of the constructor carries the scan code, which keyClick has no argument for.
        // The native virtual key and native modifiers stay 0, so the translation has only key,
        // modifiers and place to go by.
        QKeyEvent e(QEvent::KeyPress, qtKey, mods, scanCode, 0, 0);
        QApplication::sendEvent(&window, &e);
        return posted(rec);
    }
    // Holds every press to two rules: the map says "taken" exactly when something was posted, and
    // one press posts one notification at most. The callers can then compare a single name.
    std::string posted(NoteRecorder& rec)
    {
        const Notes posted = rec.take();
        EXPECT_EQ(window.lastTaken, !posted.empty());
        EXPECT_LE(posted.size(), 1u);
        return posted.empty() ? std::string() : posted.front();
    }

    // Needs no show(): both ways of pressing hand the event straight to this widget.
    KeyWindow window;
};

const Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
const Qt::KeyboardModifiers kControl = Qt::ControlModifier;
const Qt::KeyboardModifiers kBoth = Qt::ShiftModifier | Qt::ControlModifier;

// The file is compared with the table's own accessors, and the table with written-out numbers, so
// that a wrong table cannot vouch for itself.
TEST_F(KeyMappingTest, NewUserGetsAFileOfTheEighteenDefaults)
{
    EXPECT_FALSE(exists(file()));
    map().loadPrefsFileForUser("Ann");
    ASSERT_TRUE(exists(file()));
    const std::string xml = readFile(file());
    EXPECT_NE(xml.find("<key>KeyMapping</key>"), std::string::npos);

    const PlistValue a = storedArray();
    ASSERT_EQ(a.size(), 18u);
    // The place in the array is the slot number; the file holds no other index.
    for (int slot = 0; slot < 18; ++slot) {
        const PlistValue& e = a.at(size_t(slot));
        ASSERT_TRUE(e.isDict());
        EXPECT_EQ(e.find("KeyName")->toString(), KeyMapping::functionByIndex(slot));
        EXPECT_EQ(e.find("value")->type(), PlistValue::Type::Integer);
        EXPECT_EQ(e.find("value")->toInt(), KeyMapping::valueByIndex(slot)) << slot;
        EXPECT_EQ(e.find("shift")->type(), PlistValue::Type::Bool);
        EXPECT_EQ(e.find("shift")->toBool(), KeyMapping::shiftByIndex(slot)) << slot;
        EXPECT_EQ(e.find("control")->toBool(), KeyMapping::controlByIndex(slot)) << slot;
        EXPECT_EQ(e.find("notification")->toString(), KeyMapping::notificationByIndex(slot));
    }
    // The defaults as the table gives them.
    EXPECT_EQ(KeyMapping::valueArray(),
              (std::vector<int>{2, 2, 126, 125, 126, 125, 49, 43, 47, 123, 124, 11, 11, 1, 43, 47, 124, 123}));
    // A code alone does not name a slot. Code 11 stands in slots 11 and 12, and only Shift tells
    // them apart: slot 12 has both flags, which is the Shift Control B pressed in the next test.
    const std::vector<bool> shift = KeyMapping::shiftArray(), control = KeyMapping::controlArray();
    for (int slot = 0; slot < 18; ++slot) {
        EXPECT_EQ(shift[slot], slot == 1 || slot == 7 || slot == 8 || slot == 12 || slot == 16 || slot == 17);
        EXPECT_EQ(control[slot], slot == 0 || slot == 1 || slot == 4 || slot == 5 || slot == 11 || slot == 12);
    }
    EXPECT_EQ(KeyMapping::functionByIndex(1), "Hide/Show Button Controls Toggle");
    EXPECT_EQ(KeyMapping::functionByIndex(4), "Faster Speed (one speed unit)");
    EXPECT_EQ(KeyMapping::notificationByIndex(12), "GotoBookMarkNotification");
    EXPECT_EQ(KeyMapping::functionCount(), 18);
    EXPECT_EQ(KeyMapping::functionArray().size(), 18u);
    EXPECT_EQ(KeyMapping::notificationArray().size(), 18u);
}

// The first eighteen rows follow the slots from 0 to 17, so a failing row points at its slot.
TEST_F(KeyMappingTest, EveryDefaultKeyPostsItsCommand)
{
    map().loadPrefsFileForUser("Ann");
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        const char* posts;
    };
    // What Qt delivers for each default: Shift+Comma arrives as Less,
    // Shift+Period as Greater.
    const Case cases[] = {
        {Qt::Key_D, kControl, "ToggleSliderViewNotification"},
        {Qt::Key_D, kBoth, "ToggleControlViewNotification"},
        {Qt::Key_Up, {}, "FasterSpeedBarUnitNotification"},
        {Qt::Key_Down, {}, "SlowerSpeedBarUnitNotification"},
        {Qt::Key_Up, kControl, "FasterSpeedOneUnitNotification"},
        {Qt::Key_Down, kControl, "SlowerSpeedOneUnitNotification"},
        {Qt::Key_Space, {}, "ToggleStopPlayNotification"},
        {Qt::Key_Less, kShift, "PageBackNotification"},
        {Qt::Key_Greater, kShift, "PageForwardNotification"},
        {Qt::Key_Left, {}, "WordBackNotification"},
        {Qt::Key_Right, {}, "WordForwardNotification"},
        {Qt::Key_B, kControl, "SetBookMarkNotification"},
        {Qt::Key_B, kBoth, "GotoBookMarkNotification"},
        {Qt::Key_S, {}, "SentenceSearchNotification"},
        {Qt::Key_Comma, {}, "BurstRepeatNotification"},
        {Qt::Key_Period, {}, "BurstForwardNotification"},
        {Qt::Key_Right, kShift, "ManualForwardNotification"},
        {Qt::Key_Left, kShift, "ManualBackNotification"},
        // Other forms of the same presses.
        {Qt::Key_Comma, kShift, "PageBackNotification"},
        {Qt::Key_Up, Qt::KeypadModifier, "FasterSpeedBarUnitNotification"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(press(c.key, c.mods), c.posts) << "key " << std::hex << c.key << " mods " << c.mods;
}

// Code and both flags must match exactly. Right is bound alone and with Shift, yet with Control it
// belongs to nobody.
TEST_F(KeyMappingTest, KeysWithoutABindingAreLeftToTheWindow)
{
    map().loadPrefsFileForUser("Ann");
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
    };
    // Near misses such as Shift Space, beside the bound plain Space, are mixed with keys that have
    // no stored code, such as Escape.
    const Case cases[] = {
        {Qt::Key_Right, kControl}, {Qt::Key_Space, kShift}, {Qt::Key_S, kShift},   {Qt::Key_D, {}},
        {Qt::Key_Escape, {}},      {Qt::Key_F12, {}},       {Qt::Key_1, {}},       {Qt::Key_Return, {}},
        {Qt::Key_A, {}},           {Qt::Key_Less, {}},      {Qt::Key_Home, {}},    {Qt::Key_B, kShift},
    };
    for (const Case& c : cases)
        EXPECT_EQ(press(c.key, c.mods), "") << "key " << std::hex << c.key << " mods " << c.mods;

    // An unknown key never stands for "A", whose code is 0.
    map().setKeyShiftKeyControlKeyAtIndex(0, false, false, 13);
    EXPECT_EQ(press(Qt::Key_A), "SentenceSearchNotification");
    // Slot 13 now holds code 0, so a translation that gave 0 for a key it does not know would
    // start the sentence search here.
    for (int key : {int(Qt::Key_Escape), int(Qt::Key_F12), int(Qt::Key_1), int(Qt::Key_Tab)})
        EXPECT_EQ(press(key), "") << std::hex << key;
    EXPECT_EQ(pressNative(0x0416, 0), ""); // a Cyrillic letter without its place
    EXPECT_EQ(pressNative(Qt::Key_Escape, 9), "");
    // The map refuses the "no key" code by itself too, for a caller that does not come through the
    // window.
    EXPECT_FALSE(map().keyPressedShiftKeyControlKey(keytranslate::kNoKey, false, false));
}

// Tests the translation alone, without window or bindings. Latin letters and the named keys need
// no scan code, a character of another alphabet needs one, and what cannot be placed gives kNoKey.
TEST_F(KeyMappingTest, QtKeysTranslateToTheStoredCodes)
{
    using keytranslate::macKeyCode;
    const int letters[] = {Qt::Key_A, Qt::Key_B, Qt::Key_C, Qt::Key_D, Qt::Key_E, Qt::Key_F, Qt::Key_G,
                           Qt::Key_H, Qt::Key_I, Qt::Key_J, Qt::Key_K, Qt::Key_L, Qt::Key_M, Qt::Key_N,
                           Qt::Key_O, Qt::Key_P, Qt::Key_Q, Qt::Key_R, Qt::Key_S, Qt::Key_T, Qt::Key_U,
                           Qt::Key_V, Qt::Key_W, Qt::Key_X, Qt::Key_Y, Qt::Key_Z};
    const int others[] = {Qt::Key_Period, Qt::Key_Comma, Qt::Key_Space, Qt::Key_F1,   Qt::Key_F2,
                          Qt::Key_F3,     Qt::Key_F4,    Qt::Key_F5,    Qt::Key_F6,   Qt::Key_F7,
                          Qt::Key_F8,     Qt::Key_Left,  Qt::Key_Right, Qt::Key_Down, Qt::Key_Up};
    // The key list in its order: A to Z, then the others.
    ASSERT_EQ(KeyMapping::descriptionCount(), 41);
    // The codes do not follow the alphabet: A is 0, S is 1, D is 2 and B is 11. Each letter is
    // therefore checked against the list and not computed.
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(macKeyCode(letters[i]), KeyMapping::keyValueFromIndex(i)) << KeyMapping::descriptionByIndex(i);
        EXPECT_EQ(KeyMapping::descriptionByIndex(i), std::string(1, char('A' + i)));
    }
    // The letters fill the first 26 places, so others[0], Period, is list index 26 and others[14],
    // Up, is index 40.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(macKeyCode(others[i]), KeyMapping::keyValueFromIndex(26 + i)) << KeyMapping::descriptionByIndex(26 + i);
    EXPECT_EQ(KeyMapping::descriptionByIndex(28), "SpaceBar");
    EXPECT_EQ(KeyMapping::descriptionByIndex(40), "Up Arrow");

    // Less and Greater are Comma and Period with Shift; their place decides when known.
    EXPECT_EQ(macKeyCode(Qt::Key_Less, 0, true), 43);
    EXPECT_EQ(macKeyCode(Qt::Key_Greater, 0, true), 47);
    // Without a place, only Shift shows that Less came from the Comma key.
    EXPECT_EQ(macKeyCode(Qt::Key_Less, 0, false), keytranslate::kNoKey);
    // 59 is the place of the Comma key. With it known, the character printed above the comma does
    // not matter: Less and Semicolon both come out as 43.
    EXPECT_EQ(macKeyCode(Qt::Key_Less, 59, true), 43);
    EXPECT_EQ(macKeyCode(Qt::Key_Less, 94, false), keytranslate::kNoKey); // a key of its own
    EXPECT_EQ(macKeyCode(Qt::Key_Semicolon, 59, true), 43); // Shift with Comma on a German board
    EXPECT_EQ(macKeyCode(Qt::Key_Semicolon, 47), keytranslate::kNoKey); // ";" on a US board
    // A letter of another alphabet is found by its place on the board ...
    EXPECT_EQ(macKeyCode(0x0424, 38), 0);  // the key where A is
    EXPECT_EQ(macKeyCode(0x044B, 39), 1);  // where S is
    EXPECT_EQ(macKeyCode(0x0432, 40), 2);  // where D is
    // ... but never a key whose meaning does not depend on the layout.
    EXPECT_EQ(macKeyCode(Qt::Key_Escape, 9), keytranslate::kNoKey);
    // Place 38 gave code 0 for a Cyrillic letter above, but a key that Qt cannot name gets no code
    // from the same place.
    EXPECT_EQ(macKeyCode(Qt::Key_unknown, 38), keytranslate::kNoKey);
    EXPECT_EQ(macKeyCode(Qt::Key_1, 10), keytranslate::kNoKey);
    // A scan code of 0 is an event that brought no place, so there is nothing to look up.
    EXPECT_EQ(macKeyCode(0x0424, 0), keytranslate::kNoKey);
    // 9 is where Escape sits, and no letter is found there.
    EXPECT_EQ(macKeyCode(0x0424, 9), keytranslate::kNoKey);

    // Alt is passed as well and does not keep D from becoming code 2 with both flags set.
    const keytranslate::KeyStroke k =
        keytranslate::fromModifiers(Qt::Key_D, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(k.code, 2);
    EXPECT_TRUE(k.shift);
    EXPECT_TRUE(k.control);
}

// The same rules as above, now through event, window and map, so the scan code has to survive the
// whole way. The letter 0x044B at place 39 becomes code 1, the default of slot 13.
TEST_F(KeyMappingTest, KeyEventsFromOtherLayoutsFindTheKeysPlace)
{
    map().loadPrefsFileForUser("Ann");
    EXPECT_EQ(pressNative(0x044B, 39), "SentenceSearchNotification");               // Cyrillic at S
    EXPECT_EQ(pressNative(0x0432, 40, kControl), "ToggleSliderViewNotification");   // Cyrillic at D
    EXPECT_EQ(pressNative(Qt::Key_Semicolon, 59, kShift), "PageBackNotification");   // German Shift+Comma
    EXPECT_EQ(pressNative(Qt::Key_Colon, 60, kShift), "PageForwardNotification");    // German Shift+Period
    EXPECT_EQ(pressNative(Qt::Key_Less, 59, kShift), "PageBackNotification");        // US Shift+Comma
    EXPECT_EQ(pressNative(Qt::Key_Less, 94), "");                                   // the ISO "<" key
}

// Asking whether a stroke is taken and binding it are separate calls, and their arguments differ
// in order: the question takes the slot first, then code, Shift and Control, while the change
// takes the slot last.
TEST_F(KeyMappingTest, RebindingRefusesTakenKeysAndSavesFreeOnes)
{
    map().loadPrefsFileForUser("Ann");
    // "Sentence Search" cannot take Control D from "Hide/Show Top Controls Toggle".
    EXPECT_TRUE(map().isDuplicateAtIndexWithKeyAndShiftAndControl(13, 2, false, true));
    // A slot never clashes with itself.
    EXPECT_FALSE(map().isDuplicateAtIndexWithKeyAndShiftAndControl(0, 2, false, true));
    // Only slot 13 uses code 1, so S is free with any flags.
    EXPECT_FALSE(map().isDuplicateAtIndexWithKeyAndShiftAndControl(13, 1, true, true));

    map().setKeyShiftKeyControlKeyAtIndex(1, true, true, 13);
    EXPECT_EQ(press(Qt::Key_S, kBoth), "SentenceSearchNotification");
    // A slot holds one stroke: taking the new one gives up the old one.
    EXPECT_EQ(press(Qt::Key_S), "");
    EXPECT_EQ(map().keyStrokeByIndex(13), "Shift Control S");

    // No save is called for in between; the change is on disk as soon as it is made.
    const PlistValue a = storedArray();
    ASSERT_EQ(a.size(), 18u);
    // The whole entry is compared, since name and notification must come through a rebinding
    // unchanged.
    EXPECT_EQ(a.at(13), (binding("Sentence Search", 1, true, true, "SentenceSearchNotification")));
    // Loading again replaces what is in memory, so the text below can only come from the file.
    map().loadPrefsFileForUser("Ann");
    EXPECT_EQ(map().keyStrokeByIndex(13), "Shift Control S");
}

// The file is compared byte by byte with the one first written, so order and form must return
// along with the values.
TEST_F(KeyMappingTest, ResetBringsBackAndSavesEveryDefault)
{
    map().loadPrefsFileForUser("Ann");
    const std::string defaults = readFile(file());
    // 122 is the code that F1 translates to.
    map().setKeyShiftKeyControlKeyAtIndex(122, false, false, 6);
    map().setKeyShiftKeyControlKeyAtIndex(0, true, false, 9);
    // Guards the test itself: if the two changes were not saved, the comparison after the reset
    // would hold without proving anything.
    EXPECT_NE(readFile(file()), defaults);
    map().defaultValues();
    EXPECT_EQ(readFile(file()), defaults);
    EXPECT_EQ(press(Qt::Key_Space), "ToggleStopPlayNotification");
    EXPECT_EQ(press(Qt::Key_F1), "");
}

// A stroke reads as Shift, then Control, then the key's name from the list.
TEST_F(KeyMappingTest, KeyStrokeTexts)
{
    map().loadPrefsFileForUser("Ann");
    const std::pair<int, const char*> texts[] = {{0, "Control D"},  {1, "Shift Control D"}, {2, "Up Arrow"},
                                                 {6, "SpaceBar"},   {7, "Shift Comma"},     {13, "S"},
                                                 {17, "Shift Left Arrow"}};
    for (const auto& [slot, text] : texts)
        EXPECT_EQ(map().keyStrokeByIndex(slot), text) << slot;
    // A code outside the key table reads as "A".
    map().setKeyShiftKeyControlKeyAtIndex(200, false, true, 3);
    EXPECT_EQ(map().keyStrokeByIndex(3), "Control A");
    // An unknown code gives index 0, and so does A's own code 0 below. The index alone therefore
    // cannot tell the two apart.
    EXPECT_EQ(KeyMapping::indexFromKeyValue(999), 0);
    EXPECT_EQ(KeyMapping::indexFromKeyValue(47), 26);
    EXPECT_EQ(KeyMapping::indexFromKeyValue(0), 0);
    EXPECT_EQ(KeyMapping::keyValueFromIndex(40), 126);
}

// Follows a six-entry file through loading, pressing, showing and extending. Each damaged entry
// has its own outcome, and none of them may post a command it does not clearly name.
TEST_F(KeyMappingTest, ShortOrOddFilesAreReadAsStoredAndNeverMisfire)
{
    // The five entries begin as true copies of the defaults, so that each edit below spoils one
    // thing only.
    std::vector<PlistValue> entries;
    for (int slot = 0; slot < 5; ++slot)
        entries.push_back(binding(KeyMapping::functionByIndex(slot).c_str(), KeyMapping::valueByIndex(slot),
                                  KeyMapping::shiftByIndex(slot), KeyMapping::controlByIndex(slot),
                                  KeyMapping::notificationByIndex(slot).c_str()));
    entries[2].remove("value");   // Up Arrow: no key code, so it is no binding
    entries[3].remove("shift");   // Down Arrow: the missing flag reads as NO
    entries[4].set("notification", PlistValue::string("LaunchWizardPanelNotification")); // not a key command
    entries.push_back(PlistValue::string("not a binding"));
    writeBindings(entries);
    const std::string stored = readFile(file());

    map().loadPrefsFileForUser("Ann");
    // Read as it is, but for the entry that is no binding: it takes its
    // slot's default, and the file as it was is kept aside.
    EXPECT_EQ(readFile(file() + ".damaged"), stored);
    // One alert for the whole file, though four of its six entries are odd.
    EXPECT_EQ(alerts.shown.size(), 1u);
    // Six and not eighteen: a short file is not filled up with defaults, which is why Space, the
    // default of slot 6, posts nothing below.
    EXPECT_EQ(map().bindingCount(), 6);
    // Slot 5 held the plain string and now has its default, code 125 with Control.
    EXPECT_EQ(press(Qt::Key_Down, kControl), "SlowerSpeedOneUnitNotification");
    EXPECT_EQ(press(Qt::Key_D, kControl), "ToggleSliderViewNotification");
    EXPECT_EQ(press(Qt::Key_Up), "");
    // The entry without a code must not read as code 0, which would bind it to A.
    EXPECT_EQ(press(Qt::Key_A), "");
    EXPECT_EQ(press(Qt::Key_Down), "SlowerSpeedBarUnitNotification");
    // Entry 4 still holds code 126 with Control; only its notification keeps it from posting.
    EXPECT_EQ(press(Qt::Key_Up, kControl), "");
    EXPECT_EQ(press(Qt::Key_Space), "");

    // Every one of the eighteen slots can be shown.
    for (int slot = 0; slot < 18; ++slot)
        map().keyStrokeByIndex(slot);
    // Slot 2 has an entry without a code and slot 10 lies past the end. Both read as empty text,
    // not as "A".
    EXPECT_EQ(map().keyStrokeByIndex(2), "");
    EXPECT_EQ(map().keyStrokeByIndex(10), "");
    EXPECT_EQ(map().dictAtIndex(5).size(), 5u);
    // An index out of range gives an empty dictionary, so a caller need not check the range first.
    EXPECT_EQ(map().dictAtIndex(99).size(), 0u);

    // Binding a slot past the end fills the gap with unbound slots.
    map().setKeyShiftKeyControlKeyAtIndex(124, false, false, 10);
    // Slots 0 to 5 from the file, 6 to 9 as filler and the new slot 10 make eleven.
    EXPECT_EQ(map().bindingCount(), 11);
    EXPECT_EQ(press(Qt::Key_Right), "WordForwardNotification");
    // A filler slot knows its function but has no stroke, so no key can reach it.
    EXPECT_EQ(map().keyStrokeByIndex(8), "");
    EXPECT_EQ(map().dictAtIndex(8).find("KeyName")->toString(), "Page Forward");
    EXPECT_EQ(storedArray().size(), 11u);
}

// XML that breaks off cannot be parsed, so it is moved aside and replaced. A file that parses but
// lacks the array is taken at its word.
TEST_F(KeyMappingTest, DamagedFileIsSetAsideAndReplacedByTheDefaults)
{
    writeFile(file(), "<plist><dict><key>KeyMapping</key><array><dict>");
    map().loadPrefsFileForUser("Ann");
    EXPECT_TRUE(exists(file() + ".damaged"));
    EXPECT_EQ(storedArray().size(), 18u);
    EXPECT_EQ(press(Qt::Key_Space), "ToggleStopPlayNotification");

    // A file without the array is read as it is: no bindings.
    writeFile(file(), platform::Plist::toXml(PlistValue::dict()));
    map().loadPrefsFileForUser("Ann");
    EXPECT_EQ(map().bindingCount(), 0);
    EXPECT_EQ(press(Qt::Key_Space), "");
}

// The map holds one user's keys at a time; loading another user's file replaces them all.
TEST_F(KeyMappingTest, EachUserHasTheirOwnKeys)
{
    map().loadPrefsFileForUser("Ann");
    // Moves Ann's slot 6 from Space to F1, which makes the two users tell apart by these two keys.
    map().setKeyShiftKeyControlKeyAtIndex(122, false, false, 6);
    ASSERT_TRUE(LeafAdmin::instance().setTheUser("Bob"));
    map().loadPrefsFileForUser("Bob");
    EXPECT_EQ(map().userName(), "Bob");
    EXPECT_EQ(press(Qt::Key_F1), "");
    EXPECT_EQ(press(Qt::Key_Space), "ToggleStopPlayNotification");
    map().loadPrefsFileForUser("Ann");
    EXPECT_EQ(press(Qt::Key_F1), "ToggleStopPlayNotification");

    // Before anyone logs on nothing is bound.
    map().resetForTesting();
    EXPECT_EQ(press(Qt::Key_Space), "");
}

// ---------------------------------------------------------------- the sheet

class ChangeKeyMapPanelTest : public KeyMappingTest {
protected:
    // The map is loaded before the sheet is made, because the sheet shows and changes the map's
    // bindings.
    void SetUp() override
    {
        KeyMappingTest::SetUp();
        map().loadPrefsFileForUser("Ann");
        panel = std::make_unique<ChangeKeyMapPanel>();
        // show() and not exec(), so that the test keeps running and can click.
        panel->show();
    }
    void TearDown() override
    {
        // The sheet goes first, while everything it works with is still in place.
        panel.reset();
        KeyMappingTest::TearDown();
    }
    template <typename T>
    T* child(const char* name) const
    {
        // Gives null when no child has both this object name and this type.
        return panel->findChild<T*>(name);
    }
    QListWidget* keys() const { return child<QListWidget>("mKeysView"); }
    QLabel* error() const { return child<QLabel>("mErrorMessageTxt"); }
    void clickRow(int row)
    {
        // A row outside the visible part has to be scrolled in first, or its rectangle would lie
        // where no click can land.
        keys()->scrollToItem(keys()->item(row));
        // The viewport, not the list widget itself, receives the mouse events of an item view.
        QTest::mouseClick(keys()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          keys()->visualItemRect(keys()->item(row)).center());
    }
    void setBox(const char* name, bool on)
    {
        auto* box = child<QCheckBox>(name);
        // A click toggles, so it is sent only when the state differs. It lands near the left edge,
        // on the box and not on empty space beside the text.
        if (box->isChecked() != on)
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
        ASSERT_EQ(box->isChecked(), on);
    }
    void clickOK() { QTest::mouseClick(child<QPushButton>("mOKButton"), Qt::LeftButton); }

    std::unique_ptr<ChangeKeyMapPanel> panel;
};

// One sheet can be filled again and again. The second call must clear what the first one set, here
// the Shift box.
TEST_F(ChangeKeyMapPanelTest, ShowsTheSlotsFunctionAndKey)
{
    panel->initializeWithIndex(1);
    EXPECT_EQ(child<QLabel>("mFunctionName")->text(), "Hide/Show Button Controls Toggle");
    EXPECT_TRUE(child<QCheckBox>("mShiftButton")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("mControlButton")->isChecked());
    EXPECT_EQ(keys()->count(), 41);
    // Slot 1 has code 2, which is D, the fourth row.
    EXPECT_EQ(keys()->currentRow(), 3);
    EXPECT_EQ(keys()->currentItem()->text(), "D");
    EXPECT_TRUE(error()->isHidden());

    panel->initializeWithIndex(9);
    EXPECT_EQ(child<QLabel>("mFunctionName")->text(), "Back");
    EXPECT_FALSE(child<QCheckBox>("mShiftButton")->isChecked());
    EXPECT_EQ(keys()->currentItem()->text(), "Left Arrow");
}

// OK first asks whether another slot holds the stroke. If so, the sheet shows the message and
// stays open; only a free stroke closes it and is stored.
TEST_F(ChangeKeyMapPanelTest, ATakenKeyIsRefusedInsideTheSheet)
{
    panel->initializeWithIndex(13); // Sentence Search
    clickRow(3);                    // D
    setBox("mControlButton", true);
    clickOK();
    EXPECT_FALSE(error()->isHidden());
    EXPECT_EQ(error()->text(), platform::StringTables::text("Error", "DuplicateKey"));
    // Catches a lookup that merely hands back its key, which the comparison above would not
    // notice.
    EXPECT_NE(error()->text(), "DuplicateKey");
    // Rejected is also the result a dialog starts with, so the visibility check below is what
    // shows that it is still open.
    EXPECT_EQ(panel->result(), QDialog::Rejected);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(map().keyStrokeByIndex(13), "S");

    // Any change hides the message again.
    setBox("mShiftButton", true);
    EXPECT_TRUE(error()->isHidden());
    clickOK(); // Shift Control D: taken too
    EXPECT_FALSE(error()->isHidden());
    // Both boxes are still ticked, so the choice is now Shift Control S, which no slot holds.
    clickRow(18); // S
    EXPECT_TRUE(error()->isHidden());
    clickOK();
    EXPECT_EQ(panel->result(), QDialog::Accepted);
    EXPECT_EQ(map().keyStrokeByIndex(13), "Shift Control S");
    EXPECT_EQ(storedArray().at(13), (binding("Sentence Search", 1, true, true, "SentenceSearchNotification")));
}

TEST_F(ChangeKeyMapPanelTest, CancelAndAnEmptyChoiceStoreNothing)
{
    const std::string before = readFile(file());
    panel->initializeWithIndex(6);
    clickRow(29); // F1
    QTest::mouseClick(child<QPushButton>("mCancelButton"), Qt::LeftButton);
    EXPECT_EQ(panel->result(), QDialog::Rejected);
    EXPECT_EQ(readFile(file()), before);

    // Cancel has closed the sheet, so it is shown and filled again before it is used further.
    panel->show();
    panel->initializeWithIndex(6);
    keys()->clearSelection();
    EXPECT_FALSE(child<QPushButton>("mOKButton")->isEnabled());
    // Called directly, because the disabled button would swallow a click. The method has to stand
    // an empty selection by itself.
    panel->OKButton();
    EXPECT_EQ(readFile(file()), before);
    clickRow(29);
    EXPECT_TRUE(child<QPushButton>("mOKButton")->isEnabled());
    clickOK();
    EXPECT_EQ(press(Qt::Key_F1), "ToggleStopPlayNotification");
}

// Brings the sheet to the state with its message showing and saves a picture of it. What the
// picture looks like is not checked here.
TEST_F(ChangeKeyMapPanelTest, PictureOfTheSheet)
{
    panel->initializeWithIndex(13);
    clickRow(3);
    setBox("mControlButton", true);
    clickOK();
    // Lets waiting layout and paint events run, so that the message is in the picture.
    QApplication::processEvents();
    striptest::savePicture(panel.get(), "change-key-sheet.png");
}

} // namespace

namespace {

// A file that cannot be read may still hold good bindings, so it must be neither replaced nor set
// aside.
TEST_F(KeyMappingTest, AnUnreadableFileIsNeitherReplacedByDefaultsNorByAChange)
{
    map().loadPrefsFileForUser("Ann");
    map().setKeyShiftKeyControlKeyAtIndex(1, true, false, 13); // Shift S for the sentence search
    const std::string stored = readFile(file());
    ::chmod((data() + file()).c_str(), 0);
    // Mode 0 does not hold back the superuser, so the steps run without privileges. An empty
    // result means that no check failed.
    EXPECT_EQ(testsupport::runUnprivileged(data(),
                                           [&](testsupport::ChildChecks& c) {
                                               // After the failed load the map does not hold Ann's
                                               // real keys. Writing it out, by a change or by a
                                               // reset, would lose her Shift S.
                                               map().loadPrefsFileForUser("Ann");
                                               map().setKeyShiftKeyControlKeyAtIndex(2, false, false, 13);
                                               map().defaultValues();
                                               // Three calls meet the same file, but the user is
                                               // told once.
                                               c.expect(alerts.shown.size() == 1, "not told once");
                                           }),
              "");
    ::chmod((data() + file()).c_str(), 0644);
    // Read only after the mode is restored, or this read would fail as well.
    EXPECT_EQ(readFile(file()), stored);
}

} // namespace
