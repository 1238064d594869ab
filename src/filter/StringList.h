// StringList: an ordered, growable list of owned BSTRs, the form of the filter's substitution
// tables, and BstrEqual, the string equality every lookup in those tables uses.
#pragma once

#include "platform/bstr.h"
#include "platform/com.h"
#include "platform/types.h"

// Whole-string, case-sensitive equality by the rules of the user's default locale, as
// VarBstrCmp reports it; a null BSTR equals an empty one.
bool BstrEqual(BSTR a, BSTR b);

class StringList {
public:
    StringList() = default;
    StringList(const StringList &) = delete;
    StringList &operator=(const StringList &) = delete;
    ~StringList();

    // Appends a copy of text (a null BSTR is kept as null). False when memory runs out; the
    // list is then unchanged.
    bool Append(BSTR text);
    // Appends a new BSTR holding length units.
    bool Append(const char16_t *units, uint32 length);
    // Removes and frees the last element, if any.
    void RemoveLast();

    int32 Count() const { return m_nCount; }
    // The element at index (0 to Count() - 1), owned by the list; null outside that range.
    BSTR Element(int32 index) const;
    // Index of the first element equal to text (BstrEqual), or -1.
    int32 Find(BSTR text) const;

    // Frees every element and empties the list.
    void RemoveAll();

private:
    bool AppendOwned(BSTR text);

    BSTR *m_pElements = nullptr;
    int32 m_nCount = 0;
    int32 m_nCapacity = 0;
};
