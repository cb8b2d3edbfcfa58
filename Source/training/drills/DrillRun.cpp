/*
 * Runs drills as a loop: the host selects a drill, each session is prepared into a DrillSession,
 * and the host shows it. prepareSession gathers the text, options and speed and reports problems
 * as a result code, which runSessions turns into a message or a quiet return. Leaving runSessions
 * leads back to the selection panel; the command itself ends when that panel is closed or a needed
 * base reading speed is lacking.
 */
#include "training/drills/DrillRun.h"

#include <cstring>

#include "foundation/base/LeafAlert.h"
#include "foundation/base/LeafFile.h"
#include "foundation/base/LeafFileDecode.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/options/CustomOptionsFiles.h"
#include "foundation/stores/DrillFiles.h"
#include "foundation/stores/DrillSessionRec.h"
#include "platform/StringTables.h"

namespace {

// A name field of a session record, up to its NUL.
std::string field(const char (&name)[drillrecords::kNameField])
{
    // strnlen stops at the field's size, so a name that fills the whole field without a NUL is
    // still read within bounds.
    return std::string(name, strnlen(name, drillrecords::kNameField));
}

void showError(const QString& text) { LeafAlert::messageWithTypeAndSeverity(text, 0, 1); }

} // namespace

bool DrillRun::isImageDrill(const DrillRec& drill)
{
    if (drill.sessions.empty())
        return false;
    // The first session decides for the whole drill; the later ones are not looked at.
    const DrillSessionRec& first = drill.sessions.front();
    return ObjUtils::isGraphicsFileFromSetAndFile(field(first.readingMaterialSet).c_str(),
                                                  field(first.readingMaterial).c_str());
}

// On success the caller owns the buffer and must release it with std::free. Test the pointer
// rather than size to detect failure.
char* DrillRun::clipboardText(int32_t& size)
{
    size = 0;
    if (!ObjUtils::validPasteBoardData())
        return nullptr;
    const QString text = ObjUtils::clipboardString();
    if (text.isEmpty())
        return nullptr;
    // Reading material is held as Mac Roman, whatever the clipboard's encoding.
    const std::string bytes = leaffile::decodeText(text.toUtf8().toStdString());
    // The extra zeroed byte keeps the text NUL-terminated, and makes the request at least one byte
    // long.
    auto* buffer = static_cast<char*>(std::calloc(bytes.size() + 1, 1));
    if (!buffer)
        return nullptr;
    std::memcpy(buffer, bytes.data(), bytes.size());
    // Cleaning works on the buffer itself and its result replaces the byte count. Text with
    // nothing left after cleaning is freed and treated like an empty clipboard.
    size = LeafFile::cleanDataWithSizeRemoveAtSign(buffer, static_cast<int32_t>(bytes.size()), false);
    if (size > 0)
        return buffer;
    std::free(buffer);
    return nullptr;
}

// Fills out in stages, so after a result other than Ready it may be only partly set. An image
// session keeps its null text and zero size, since neither text source is read for it.
DrillRun::Prepared DrillRun::prepareSession(const DrillSessionRec& record, bool images, bool useClipboard,
                                            bool manual, int32_t brs, DrillSession& out)
{
    out.images = images;
    out.materialSet = field(record.readingMaterialSet);
    out.material = field(record.readingMaterial);
    out.storyLine = "Drill Text Set: " + out.materialSet + ", Drill Text: " + out.material;
    if (!images) {
        char* text = nullptr;
        if (useClipboard) {
            text = clipboardText(out.size);
            if (!text)
                return Prepared::NoClipboardText;
        } else {
            text = DrillFiles::getDrillTextBySetNameAndFileNameWithSize(
                out.materialSet.c_str(), (out.material + DrillFiles::kSuffix).c_str(), out.size);
            if (!text)
                return Prepared::NoText;
        }
        // From here out owns the buffer and frees it with std::free, also when the speed check
        // below fails.
        out.text.reset(text);
    }
    // A set that holds no such option gives its first, or the defaults.
    OptionFileRec options;
    CustomOptionsFiles::getOptionsBySetNameAndOptionName(&options, field(record.presetOptionsSet),
                                                         field(record.presetOption));
    // The preset must be copied in before the speed rule runs, because the rule is given
    // out.options to work on.
    out.options = options.options;
    // Stored in out even when it cannot pace a text, because runSessions quotes this speed in the
    // too-slow message.
    out.speed = SessionSpeedRule::applyToOptions(record, manual, brs, DrillOverride::fromPreferences(), out.options);
    // Pictures keep their own times; a text needs a speed to pace it.
    if (!images && !out.speed.runnable())
        return Prepared::TooSlow;
    return Prepared::Ready;
}

bool DrillRun::haveBaseSpeed(int32_t brs)
{
    if (brs > 0)
        return true;
    if (m_host.askTakeTest())
        m_host.selfPacedTest();
    // NO even when the test has just been taken, so the command ends and the user starts it again
    // with the new speed.
    return false;
}

void DrillRun::perform(bool warmup)
{
    for (;;) {
        // Read afresh on each pass, so a base speed that changed between drills takes effect at
        // the next selection.
        int32_t brs = 0;
        if (!warmup) {
            brs = m_host.baseReadingSpeed();
            if (!haveBaseSpeed(brs))
                return;
        }
        DrillRunHost::Choice choice;
        if (!m_host.selectDrill(warmup, choice))
            return;
        // A drill without sessions has nothing to run.
        if (!choice.drill || choice.drill->sessions.empty())
            continue;
        // Warm-up checks the speed only after the choice, because an image drill runs without one.
        // Other drills need it before the panel opens.
        if (warmup) {
            brs = m_host.baseReadingSpeed();
            if (!isImageDrill(*choice.drill) && !haveBaseSpeed(brs))
                return;
        }
        runSessions(choice, warmup, brs);
    }
}

void DrillRun::runSessions(const DrillRunHost::Choice& choice, bool warmup, int32_t brs)
{
    const DrillRec& drill = *choice.drill;
    // Only warm-up drills show pictures; then every session does.
    const bool images = warmup && isImageDrill(drill);
    const bool clipboard = !warmup && choice.useClipboard;
    // choice.drill belongs to the selection panel, which is not opened again until this loop has
    // finished.
    for (size_t i = 0; i < drill.sessions.size(); ++i) {
        bool manual = false;
        // Image sessions skip the info panel, so they cannot be aborted there and manual stays NO.
        if (!images) {
            const DrillRunHost::Start start = m_host.sessionInfo(drill, static_cast<int>(i) + 1, choice.setName, brs);
            if (!start.begin)
                return;
            manual = start.manual;
        }
        // A new record for each session, so no text or options carry over. In a clipboard run the
        // clipboard is read again each time, and a copy made between sessions changes the next
        // text.
        DrillSession session;
        switch (prepareSession(drill.sessions[i], images, clipboard, manual, brs, session)) {
        case Prepared::Ready: break;
        case Prepared::NoText: return; // the read said why
        case Prepared::NoClipboardText:
            showError(platform::StringTables::text(QStringLiteral("Error"), QStringLiteral("ClipboardEmpty")));
            return;
        case Prepared::TooSlow: showError(SessionSpeedRule::tooSlowMessage(session.speed.speed)); return;
        }
        // Cancelled or not, the next session follows.
        m_host.showSession(session);
    }
}
