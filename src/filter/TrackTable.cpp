// The filter's track table: keys in a StringList, their lists in a parallel block of owned
// pointers that grows with it.
#include "filter/TrackTable.h"

#include <cstring>
#include <new>

// The key list's count is the table's only count, so a key may be appended only once the pointer
// block has room for its list.
TrackTable::~TrackTable() {
    Clear();
}

StringList *TrackTable::Lookup(BSTR key) const {
    const int32 index = m_aKeys.Find(key);
    return index < 0 ? nullptr : m_pLists[index];
}

bool TrackTable::Add(BSTR key, std::unique_ptr<StringList> list) {
    const int32 count = m_aKeys.Count();
    if (count == m_nCapacity) {
        const int32 capacity = m_nCapacity == 0 ? 4 : m_nCapacity * 2;
        StringList **lists = new (std::nothrow) StringList *[capacity];
        if (lists == nullptr)
            return false;
        if (count > 0)
            std::memcpy(lists, m_pLists, sizeof(StringList *) * static_cast<size_t>(count));
        delete[] m_pLists;
        m_pLists = lists;
        m_nCapacity = capacity;
    }
    // On failure the count is unchanged, a grown block is merely spare room, and the unique_ptr
    // still deletes the list.
    if (!m_aKeys.Append(key))
        return false;
    m_pLists[count] = list.release();
    return true;
}

void TrackTable::Clear() {
    for (int32 i = 0; i < m_aKeys.Count(); ++i)
        delete m_pLists[i];
    delete[] m_pLists;
    m_pLists = nullptr;
    m_nCapacity = 0;
    // Keys go last because their count bounds the loop that deletes the lists.
    m_aKeys.RemoveAll();
}
