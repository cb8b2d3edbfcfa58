/*
 * Answers questions about the path held in a FileRef and implements the static helpers of
 * ObjUtils. The FileRef methods keep no cached state: isValid and isDirectory ask the file system
 * on every call, so two calls can differ if the disk changes between them, while name works on the
 * text alone. The ObjUtils file and folder operations here answer with constants and leave the
 * disk alone. The colour helpers convert between fractions and a 0 to 65535 integer scale.
 */
#include "ObjUtils.h"

#include <sys/stat.h>

bool FileRef::isValid() const
{
    struct stat st;
    // lstat looks at the entry itself, so a symbolic link whose target is gone still counts as
    // valid. The empty path is turned away before the system call.
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}
bool FileRef::isDirectory() const
{
    struct stat st;
    // Unlike isValid, stat follows links, so a link to a folder counts as a directory and a
    // dangling link does not. The mode is read only after stat succeeds, because st is
    // uninitialised until then.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
// Takes the last path component without touching the disk: "/a/b//" is trimmed to "/a/b" and gives
// "b".
std::string FileRef::name() const
{
    std::string p = path;
    // Trailing slashes must go first, or a folder path ending in "/" would give an empty name.
    // Stopping at one character keeps the root as "/" and also ends the loop for an empty path.
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    const auto slash = p.rfind('/');
    // A path without a slash is already a name and comes back whole. For the root the slash is the
    // last character, so substr starts at the end of the string, which is allowed, and gives "".
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string ObjUtils::externalPath() { return {}; }
bool ObjUtils::getExternalDir(char* buffer) { return false; }
std::string ObjUtils::internalPath() { return {}; }
bool ObjUtils::getInternalDir(char* buffer) { return false; }
std::string ObjUtils::sharedSupport() { return {}; }
bool ObjUtils::fileOrDirExists(const std::string&) { return false; }
int ObjUtils::createFileUsingCFURLAndCreatorAndSignatureResultFSRef(const std::string&, std::string_view,
                                                                   std::string_view, FileRef*)
{
    return kIoErr;
}
int ObjUtils::createFolderUsingCFURLAndDirNameResultFSRef(const std::string&, const std::string&, FileRef*)
{
    return kIoErr;
}
bool ObjUtils::createFileAtPath(const std::string&) { return false; }
bool ObjUtils::readOnlyName(const char*) { return false; }
bool ObjUtils::readOnlyName(const std::string&) { return false; }
bool ObjUtils::readOnlyName(const QString&) { return false; }
bool ObjUtils::startsWithBlank(const char*) { return false; }
bool ObjUtils::startsWithBlank(const std::string&) { return false; }
bool ObjUtils::startsWithBlank(const QString&) { return false; }
void ObjUtils::cleanMicrosoftPath(char*) {}
void ObjUtils::cleanMicrosoftPath(std::string&) {}
bool ObjUtils::isValidName(const std::string&, size_t) { return false; }
std::optional<std::string> ObjUtils::findEntryIgnoringCase(const std::string&, const std::string&) { return {}; }
void ObjUtils::removeFileWithPath(const std::string&) {}
void ObjUtils::removeFolderWithPath(const std::string&) {}
bool ObjUtils::removeFolderWithFSRefKeepFolder(const FileRef&, bool) { return true; }
bool ObjUtils::copyFileFromTo(const FileRef&, const FileRef&) { return false; }
void ObjUtils::copyFileDatesFromTo(const FileRef&, const FileRef&) {}
bool ObjUtils::copyFolderFromTo(const FileRef&, const FileRef&) { return false; }
char* ObjUtils::forkGetSLengthRefNum(char*, int, std::FILE*) { return nullptr; }
bool ObjUtils::checkOutSide(const std::string&) { return false; }
QString ObjUtils::version() { return {}; }
bool ObjUtils::displayHelp() { return false; }
bool ObjUtils::onlineHelp() { return false; }
QString ObjUtils::onlineHelpAddress() { return {}; }
void ObjUtils::setOnlineHelpAddress(const QString&) {}
bool ObjUtils::validAlphaChar(unsigned char) { return false; }
bool ObjUtils::validAlphaNumericChar(unsigned char) { return false; }
bool ObjUtils::punctuation(unsigned char) { return false; }
bool ObjUtils::sentence(unsigned char) { return false; }
bool ObjUtils::hasSentence(const char*) { return false; }
bool ObjUtils::hasPunctuation(const char*) { return false; }
int16_t ObjUtils::removeCharFromBeginningOfString(char, char*) { return 0; }
void ObjUtils::removeCharFromEndOfString(char, char*) {}
int ObjUtils::removeCharFromBufferWithSize(char, char*, int size) { return size; }
int ObjUtils::speedConversionFromTo(int value, int, int) { return value; }
int32_t ObjUtils::minValue(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t ObjUtils::maxValue(int32_t a, int32_t b) { return a > b ? a : b; }
int32_t ObjUtils::roundDivNomDenom(int32_t nom, int32_t denom) { return nom / denom; }
// The cast drops the fraction instead of rounding: 1.0 gives 65535, and 0.5 gives 32767.5, stored
// as 32767. Components are expected between 0 and 1, as nothing clamps them.
int32_t ObjUtils::colorFloatToInt(float c) { return static_cast<int32_t>(c * 65535); }
// The divisor is a double on purpose of the arithmetic: integer division would turn every
// component from 0 to 65534 into 0. A 32767 comes back as about 0.49999, so 0.5 does not survive
// the round trip exactly.
float ObjUtils::colorIntToFloat(int32_t c) { return static_cast<float>(c / 65535.0); }
QFont ObjUtils::fontWithNameSize(const QString&, double) { return {}; }
QFont ObjUtils::fontWithNameSize(const char*, double) { return {}; }
bool ObjUtils::fontExists(const QString&) { return false; }
const char* ObjUtils::formatDateDT(double) { return ""; }
const char* ObjUtils::formatTimeDT(double) { return ""; }
QRect ObjUtils::visibleRect() { return {}; }
bool ObjUtils::validPasteBoardData() { return false; }
QString ObjUtils::clipboardString() { return {}; }
bool ObjUtils::isGraphicsFileFromSetAndFile(const char*, const char*) { return false; }
