// The filter's string list: owned BSTR copies in a block that grows by doubling, allocated
// without exceptions so that running out of memory is an ordinary false result.
#include "filter/StringList.h"

#include <cstring>
#include <new>

// Both public Append forms end in AppendOwned, which stores the pointer it is given, so a copy is
// made first and freed again if the block cannot grow. Find scans linearly from the front, and its
// -1 may go straight to Element, which answers null for it.
bool BstrEqual(BSTR a, BSTR b) {
    return VarBstrCmp(a, b, LOCALE_USER_DEFAULT, 0) == VARCMP_EQ;
}

StringList::~StringList() {
    RemoveAll();
}

bool StringList::Append(BSTR text) {
    if (text == nullptr)
        return AppendOwned(nullptr);
    return Append(platform::Units(text), SysStringLen(text));
}

bool StringList::Append(const char16_t *units, uint32 length) {
    BSTR copy = SysAllocStringLen(platform::AsOle(units), length);
    if (copy == nullptr)
        return false;
    if (!AppendOwned(copy)) {
        SysFreeString(copy);
        return false;
    }
    return true;
}

bool StringList::AppendOwned(BSTR text) {
    if (m_nCount == m_nCapacity) {
        // Doubling from 8 lands exactly on this limit after 25 steps; a full list of that size
        // refuses the next element before the int32 capacity could overflow.
        const int32 kMaxCapacity = 0x10000000;
        if (m_nCapacity >= kMaxCapacity)
            return false;
        const int32 capacity = m_nCapacity == 0 ? 8 : m_nCapacity * 2;
        BSTR *elements = new (std::nothrow) BSTR[capacity];
        if (elements == nullptr)
            return false;
        if (m_nCount > 0)
            std::memcpy(elements, m_pElements, sizeof(BSTR) * static_cast<size_t>(m_nCount));
        // Frees only the pointer array, since the strings now belong to the new one.
        delete[] m_pElements;
        m_pElements = elements;
        m_nCapacity = capacity;
    }
    m_pElements[m_nCount++] = text;
    return true;
}

void StringList::RemoveLast() {
    if (m_nCount > 0)
        SysFreeString(m_pElements[--m_nCount]);
}

BSTR StringList::Element(int32 index) const {
    return index >= 0 && index < m_nCount ? m_pElements[index] : nullptr;
}

int32 StringList::Find(BSTR text) const {
    for (int32 i = 0; i < m_nCount; ++i) {
        if (BstrEqual(m_pElements[i], text))
            return i;
    }
    return -1;
}

void StringList::RemoveAll() {
    // Null elements need no test, as SysFreeString ignores null.
    for (int32 i = 0; i < m_nCount; ++i)
        SysFreeString(m_pElements[i]);
    delete[] m_pElements;
    // The reset lets the list be filled again and makes a second call, such as the destructor's,
    // harmless.
    m_pElements = nullptr;
    m_nCount = 0;
    m_nCapacity = 0;
}
