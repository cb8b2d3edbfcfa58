/*
 * Maps set and test names to files and moves their text between disk and memory. Reading loads the
 * whole file, decodes it, has LeafFile clean it and hands out a malloc buffer with its length.
 * Saving goes the other way through writeStored, which encodes a copy. Quizzes share the read path
 * of the stories. Work on whole sets is passed on to setfolders.
 */
#include "foundation/stores/TestFiles.h"

#include "platform/AtomicFile.h"
#include "foundation/base/LeafFile.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/stores/Scramble.h"
#include "foundation/base/SetFolders.h"
#include "foundation/base/SettingsFile.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

bool writeStored(const std::string& path, int32_t count, const char* buffer)
{
    // A null buffer is accepted only with count 0; that writes a file holding just the marker,
    // which reads back as an empty text.
    if (path.empty() || count < 0 || (count > 0 && !buffer))
        return false;
    return filenotices::writeContentFile(path, scramble::storedForm(std::string_view(buffer ? buffer : "", size_t(count))));
}

} // namespace

int getTestSetFolderPath(const char* setName, char* buffer)
{
    return setName && setfolders::toPathBuffer(TestFiles::setFolderPath(setName), buffer) ? 1 : 0;
}

int32_t decodeTestFileBuffer(char* buffer, int32_t length)
{
    // Zero and negative lengths come back unchanged, before the cast to size_t could turn a
    // negative one into a huge size.
    return length <= 0 ? length : static_cast<int32_t>(scramble::decodeInPlace(buffer, size_t(length)));
}

std::string TestFiles::setFolderPath(const std::string& setName) { return setfolders::setFolderPath(kFolderName, setName); }

std::string TestFiles::testFilePath(const std::string& setName, const std::string& name, const std::string& ext)
{
    return setfolders::filePath(kFolderName, setName, name + ext);
}

int TestFiles::getParentRef(FileRef* ref) { return setfolders::parentRef(kFolderName, ref); }

FileRef TestFiles::getURLRefFromSetAndFileNameAndExt(const char* setName, const char* name, const char* ext)
{
    if (!setName || !name || !ext)
        return {};
    FileRef file(testFilePath(setName, name, ext));
    return file.isValid() ? file : FileRef();
}

char* TestFiles::getStoryFileFromURLReturnCountFromEditorKeepFormat(const FileRef& file, int32_t& count,
                                                                   bool fromEditor, bool keepFormat)
{
    count = 0;
    std::string bytes;
    if (file.path.empty() || !platform::AtomicFile::read(file.path, bytes) ||
        bytes.size() >= size_t(std::numeric_limits<int32_t>::max()))
        return nullptr;
    // The extra byte holds the closing 0 and keeps the request above zero for an empty file.
    char* buffer = static_cast<char*>(std::malloc(bytes.size() + 1));
    if (!buffer)
        return nullptr;
    std::memcpy(buffer, bytes.data(), bytes.size());
    int32_t n = decodeTestFileBuffer(buffer, static_cast<int32_t>(bytes.size()));
    // Cleaning comes after decoding because it works on the text, not the shifted bytes. It works
    // in the same buffer, so the length it returns must stay within the bytes read for the closing
    // 0 to fit.
    n = LeafFile::cleanTestWithSizeFromEditorKeepFormat(buffer, n, fromEditor, keepFormat);
    buffer[n] = '\0';
    count = n;
    return buffer;
}

char* TestFiles::getQuizFileFromURLReturnCount(const FileRef& file, int32_t& count)
{
    return getStoryFileFromURLReturnCountFromEditorKeepFormat(file, count, false, true);
}

bool TestFiles::saveStoryFileCountAndBufferAndTestNameAndTestFolderAndSaveAs(int32_t count, const char* buffer,
                                                                            const char* testName,
                                                                            const char* setName, bool saveAs)
{
    if (!testName || !setName || ObjUtils::readOnlyName(setName))
        return false;
    const std::string path = testFilePath(setName, testName, kStoryExt);
    if (path.empty() || (!saveAs && !FileRef(path).isValid()))
        return false;
    return writeStored(path, count, buffer);
}

bool TestFiles::saveQuizFileCountAndBufferAndTestNameAndTestFolder(int32_t count, const char* buffer,
                                                                  const char* testName, const char* setName)
{
    if (!testName || !setName || ObjUtils::readOnlyName(setName))
        return false;
    // Unlike a story, a quiz need not exist already: the same call creates it or replaces it.
    return writeStored(testFilePath(setName, testName, kQuizExt), count, buffer);
}

bool TestFiles::removeStoryAndTestFromNameAndSetName(const std::string& testName, const std::string& setName)
{
    if (ObjUtils::readOnlyName(setName))
        return false;
    // Each file is looked up and removed on its own, so a missing story does not keep its quiz.
    // The results are not collected: the return value tells only whether the set was open to
    // changes.
    for (const char* ext : {kStoryExt, kQuizExt}) {
        const std::string path = testFilePath(setName, testName, ext);
        if (!path.empty())
            ObjUtils::removeFileWithPath(path);
    }
    return true;
}

bool TestFiles::createTestSet(const std::string& setName) { return setfolders::createSet(kFolderName, setName); }

bool TestFiles::duplicateTestSetNewSet(const std::string& oldSet, const std::string& newSet)
{
    return setfolders::duplicateSet(kFolderName, oldSet, newSet);
}

bool TestFiles::removeTestSet(const std::string& setName) { return setfolders::removeSet(kFolderName, setName); }
