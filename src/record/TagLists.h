// The tags a document declares atomic or essential, as the reader collects them from the tag
// list records: one list item per distinct declared tag, in the order of first declaration.
// Nothing in reading consults them; the reader keeps them for as long as it lives.
#pragma once

#include "platform/types.h"
#include "support/List.h"

class AtomicTagListItem : public ListItem {
public:
    explicit AtomicTagListItem(uint32 tag) : m_nTag(tag) {}
    uint32 Tag() const { return m_nTag; }

private:
    uint32 m_nTag;
};

class EssentialTagListItem : public ListItem {
public:
    explicit EssentialTagListItem(uint32 tag) : m_nTag(tag) {}
    uint32 Tag() const { return m_nTag; }

private:
    uint32 m_nTag;
};

class AtomicTagList : public List {};

class EssentialTagList : public List {};
