/*
 * Supplies the titles and the two catalogs with which LoadSetFilePanel lists test sets and their
 * files; selecting and storing stay in the base classes.
 */
#include "reader/panels/LoadCompTestStory.h"

#include "platform/StringTables.h"
#include "foundation/stores/TestFilesList.h"
#include "foundation/stores/TestSets.h"

using platform::StringTables;

LoadCompTestStory::LoadCompTestStory(QWidget* parent)
    : LoadSetFilePanel(StringTables::text("Display", "LoadTestStoryTitle"),
                       StringTables::text("Display", "LoadTestStorySet"), false, parent)
{
    // Second names for the base class's widgets, which must exist by now.
    mCompTestStoryMenu = m_setMenu;
    mCompTestStoryList = m_itemList;
}

std::unique_ptr<LeafCat> LoadCompTestStory::makeSetCatalog() const { return std::make_unique<TestSets>(); }

std::unique_ptr<LeafCat> LoadCompTestStory::makeFileList(const std::string& setName) const
{
    return std::make_unique<TestFilesList>(setName);
}
