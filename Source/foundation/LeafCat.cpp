#include "LeafCat.h"

bool LeafCat::generateFileListSuffixRemoveSuffix(const FileRef&, const QString&, bool) { return false; }
bool LeafCat::generateDirectoryList(const FileRef&) { return false; }
QString LeafCat::getStringAtIndex(int) const { return {}; }
FileRef LeafCat::getFSRefAtIndex(int) const { return {}; }
bool LeafCat::getCStringMaxLengthAtIndex(char*, int, int) const { return false; }
std::string LeafCat::macRomanAtIndex(int) const { return {}; }
bool LeafCat::isDuplicate(const QString&) const { return false; }
bool LeafCat::isDuplicateCString(const char*) const { return false; }
int LeafCat::indexOfEqualString(const QString&) const { return -1; }
bool LeafCat::deleteItemAtIndex(int) { return true; }
bool LeafCat::deleteItemWithName(const QString&) { return true; }
void LeafCat::clear()
{
    m_pStringArray.clear();
    m_pFSRefArray.clear();
}
