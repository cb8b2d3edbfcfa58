#include "foundation/base/LeafAlert.h"

#include "platform/AlertPresenter.h"
#include "foundation/base/LeafVersion.h"
#include "platform/MacRoman.h"
#include "platform/StringTables.h"

namespace {

QString errorText(const char* key) { return platform::StringTables::text(QStringLiteral("Error"), QString::fromLatin1(key)); }

// Button keys of each type, from the default button on, and the button that
// Escape or the close box presses.
struct TypeSpec {
    std::vector<const char*> keys;
    int escape;
};

TypeSpec typeSpec(int type)
{
    switch (type) {
    case 1: return {{"Yes", "No"}, 1};
    case 2: return {{"Yes", "No", "Cancel"}, 2};
    case 3: return {{"Replace", "DoNotReplace", "ReplaceAll"}, 1};
    default: return {{"OK"}, 0};
    }
}

// Puts the argument in place of the first "%s" or "%@" of a table text, so a
// stray "%" in the text cannot act as a format.
QString withArgument(QString format, const QString& arg)
{
    qsizetype at = format.indexOf(QStringLiteral("%s"));
    const qsizetype at2 = format.indexOf(QStringLiteral("%@"));
    if (at < 0 || (at2 >= 0 && at2 < at))
        at = at2;
    if (at < 0)
        return format;
    return format.replace(at, 2, arg);
}

} // namespace

LeafError LeafError::fromCode(int code)
{
    QString text;
    switch (code) {
    case 256: text = QStringLiteral("The file could not be opened."); break;
    case 257: text = QStringLiteral("The file could not be opened because you do not have permission to view it."); break;
    case 260: text = QStringLiteral("The file could not be opened because there is no such file."); break;
    case 512: text = QStringLiteral("The file could not be saved."); break;
    default: text = QStringLiteral("The operation could not be completed. (error %1)").arg(code); break;
    }
    return {code, text};
}

int LeafAlert::messageWithTypeAndSeverity(const QString& text, int type, int severity)
{
    const TypeSpec spec = typeSpec(type);
    platform::AlertRequest request;
    for (const char* key : spec.keys)
        request.buttons << errorText(key);
    request.escapeButton = spec.escape;
    request.text = text;
    switch (severity) {
    case 0: request.icon = platform::AlertRequest::Icon::Warning; break;
    case 1: request.icon = platform::AlertRequest::Icon::Information; break;
    case 2: request.icon = platform::AlertRequest::Icon::Critical; break;
    default: break; // the presenter's default style
    }
    const int pressed = platform::AlertPresenter::instance().present(request);
    if (type < 1 || type > 3)
        return 0;
    const int buttons = int(spec.keys.size());
    return (pressed >= 0 && pressed < buttons ? pressed : spec.escape) + 1;
}

int LeafAlert::messageWithTypeAndSeverity(const std::string& macRomanText, int type, int severity)
{
    return messageWithTypeAndSeverity(platform::MacRoman::toQString(macRomanText), type, severity);
}

int LeafAlert::messageWithTypeAndSeverity(const char* macRomanText, int type, int severity)
{
    return messageWithTypeAndSeverity(platform::MacRoman::toQString(macRomanText ? macRomanText : ""), type,
                                      severity);
}

int LeafAlert::questionAndType(const QString& text, int type) { return messageWithTypeAndSeverity(text, type, 1); }
int LeafAlert::questionAndType(const std::string& macRomanText, int type)
{
    return messageWithTypeAndSeverity(macRomanText, type, 1);
}
int LeafAlert::questionAndType(const char* macRomanText, int type)
{
    return messageWithTypeAndSeverity(macRomanText, type, 1);
}

void LeafAlert::displayNSError(const LeafError& error) { messageWithTypeAndSeverity(error.description, 0, 1); }

void LeafAlert::displayNSErrorCode(int code) { displayNSError(LeafError::fromCode(code)); }

void LeafAlert::displayOSErrAlternateErr(int16_t err, int alternateErr)
{
    QString text;
    switch (err) {
    case -5031: text = QStringLiteral("The server volume is Read-Only. Please contact your System Administrator."); break;
    case -5029: text = QStringLiteral("Unknown directory specified. Please contact your System Administrator."); break;
    case -5016: text = QStringLiteral("Server not responding. Please contact your System Administrator."); break;
    case -5000: text = withArgument(errorText("AccessDenied"), LeafVersion::leafVersionString()); break;
    case -61: text = QStringLiteral("Write permission error."); break;
    case -49: text = QStringLiteral("File already open with write permission."); break;
    case -46: text = QStringLiteral("The volume is locked."); break;
    default: displayNSErrorCode(alternateErr); return;
    }
    messageWithTypeAndSeverity(text, 0, 0);
}
