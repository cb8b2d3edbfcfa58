/*
 * Keeps strings as QString, converting Mac Roman bytes on the way in and out; both duplicate
 * checks go through one linear search that ignores case.
 */
#include "foundation/base/LeafStringList.h"

#include "platform/MacRoman.h"

#include <cstring>

void LeafStringList::addString(const QString& s) { m_pArray.append(s); }

void LeafStringList::addCString(const char* macRoman)
{
    if (macRoman)
        m_pArray.append(platform::MacRoman::toQString(macRoman));
}

void LeafStringList::replaceCStringAtIndex(const char* macRoman, int index)
{
    if (macRoman && index >= 0 && index < count())
        m_pArray[index] = platform::MacRoman::toQString(macRoman);
}

void LeafStringList::deleteStringAtIndex(int index)
{
    if (index >= 0 && index < count())
        m_pArray.removeAt(index);
}

QString LeafStringList::getStringAtIndex(int index) const
{
    return index >= 0 && index < count() ? m_pArray[index] : QString();
}

bool LeafStringList::getCStringAtIndexWithSize(char* buffer, int index, int size) const
{
    if (!buffer || size <= 0)
        return false;
    // Cleared before the index, conversion and length checks, so a call they refuse leaves an
    // empty string; the zero left after the copied bytes is the terminator.
    std::memset(buffer, 0, size_t(size));
    std::string mac;
    // The index is tested first because the lookup needs a valid one. The added 1 is room for the
    // NUL: five bytes fit a size of 6, not 5.
    if (index < 0 || index >= count() || !platform::MacRoman::fromQStringStrict(m_pArray[index], mac) ||
        mac.size() + 1 > size_t(size))
        return false;
    std::memcpy(buffer, mac.data(), mac.size());
    return true;
}

bool LeafStringList::isDuplicate(const QString& s) const { return indexOfEqualString(s) >= 0; }

bool LeafStringList::isDuplicateCString(const char* macRoman) const
{
    return macRoman && isDuplicate(platform::MacRoman::toQString(macRoman));
}

// The lowest index wins: with "Abc" and "abc" stored, "ABC" gives 0.
int LeafStringList::indexOfEqualString(const QString& s) const
{
    for (int i = 0; i < count(); ++i)
        if (m_pArray[i].compare(s, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
