#include "LeafStringList.h"

void LeafStringList::addString(const QString& s) { m_pArray.append(s); }
void LeafStringList::addCString(const char*) {}
void LeafStringList::replaceCStringAtIndex(const char*, int) {}
void LeafStringList::deleteStringAtIndex(int) {}
QString LeafStringList::getStringAtIndex(int) const { return {}; }
bool LeafStringList::getCStringAtIndexWithSize(char*, int, int) const { return false; }
bool LeafStringList::isDuplicate(const QString&) const { return false; }
bool LeafStringList::isDuplicateCString(const char*) const { return false; }
int LeafStringList::indexOfEqualString(const QString&) const { return -1; }
