/*
 * Builds a set's test list from two folder listings, stories and quizzes, keeping the stories
 * whose name is in both. The constructor fills the list; generateList can be called again after
 * files change. A test is then read by its index in that list.
 */
#include "foundation/stores/TestFilesList.h"

#include "foundation/base/LeafAlert.h"
#include "foundation/stores/TestFiles.h"

TestFilesList::TestFilesList(const std::string& setName)
    : m_setName(setName.substr(0, 1023))
{
    generateList();
}

void TestFilesList::generateList()
{
    clear();
    const FileRef folder(TestFiles::setFolderPath(m_setName));
    LeafCat quizzes;
    if (folder.path.empty() || !generateFileListSuffixRemoveSuffix(folder, QStringLiteral("sty"), true) ||
        !quizzes.generateFileListSuffixRemoveSuffix(folder, QStringLiteral("tst"), true))
        return;
    // Goes from the end because a deletion moves later items down: after deleting item 2, the old
    // item 3 is number 2 and has been checked already.
    for (int i = count() - 1; i >= 0; --i)
        if (!quizzes.isDuplicate(getStringAtIndex(i)))
            deleteItemAtIndex(i);
}

int TestFilesList::getPath(char* buffer) const { return getTestSetFolderPath(m_setName.c_str(), buffer); }

char* TestFilesList::getFileCountTestNumberTestNameIsTestFromEditorKeepFormat(int32_t& count, int testNumber,
                                                                              char* testName, bool isTest,
                                                                              bool fromEditor, bool keepFormat) const
{
    count = 0;
    if (testNumber < 0 || testNumber >= this->count() || !testName) {
        LeafAlert::debugMessage(QStringLiteral("GetFile Invalid index"));
        return nullptr;
    }
    // The name is fetched first, since the quiz is looked up by it; the list's own references
    // point to stories.
    if (!getCStringMaxLengthAtIndex(testName, 1024, testNumber))
        return nullptr;
    const FileRef file = isTest ? TestFiles::getURLRefFromSetAndFileNameAndExt(m_setName.c_str(), testName,
                                                                               TestFiles::kQuizExt)
                                : getFSRefAtIndex(testNumber);
    return TestFiles::getStoryFileFromURLReturnCountFromEditorKeepFormat(file, count, fromEditor, keepFormat);
}
