// TrackTable: the filter's table of track-list placeholders, a BSTR key ("#1", "#2", "#3")
// mapped to an owned StringList of lines, looked up by BstrEqual, first match winning.
#pragma once

#include "filter/StringList.h"

#include <memory>

class TrackTable {
public:
    TrackTable() = default;
    TrackTable(const TrackTable &) = delete;
    TrackTable &operator=(const TrackTable &) = delete;
    ~TrackTable();

    // The list stored under the first key equal to key, owned by the table; null when none.
    StringList *Lookup(BSTR key) const;
    // Adds a copy of key with list, which the table owns from now on (on failure it is
    // deleted). Keys are not checked for uniqueness: callers look the key up first. False when
    // memory runs out; the table is then unchanged.
    bool Add(BSTR key, std::unique_ptr<StringList> list);

    int32 Count() const { return m_aKeys.Count(); }

    // Deletes every list, frees every key and empties the table.
    void Clear();

private:
    StringList m_aKeys;
    // The list of the key of the same index.
    StringList **m_pLists = nullptr;
    int32 m_nCapacity = 0;
};
