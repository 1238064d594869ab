// The intrusive doubly linked list: elements derive from ListItem and carry their own links,
// so the list never allocates or copies. The list does not own its items; only
// DeleteAllItems deletes them.
#pragma once

#include "platform/types.h"

class ListItem {
public:
    ListItem() = default;
    // A copy is a new item: it belongs to no list, whatever the original's links are.
    ListItem(const ListItem &) {}
    ListItem &operator=(const ListItem &) { return *this; }
    virtual ~ListItem() = default;

    virtual ListItem *Itself();
    virtual int32 ClearLinks();

    ListItem *Next() const { return m_pNext; }
    ListItem *Previous() const { return m_pPrevious; }

private:
    friend class List;

    ListItem *m_pNext = nullptr;
    ListItem *m_pPrevious = nullptr;
};

class List {
public:
    // Results of the index operations that are not indexes.
    static const int32 kEmptyIndex = -2;
    static const int32 kIndexOutOfRange = -3;
    static const int32 kNoItem = -4;

    List() = default;
    List(const List &) = delete;
    List &operator=(const List &) = delete;
    // Unlinks the remaining items and deletes none of them.
    virtual ~List();

    virtual ListItem *PopFront();
    virtual ListItem *PopBack();
    virtual void DeleteAllItems();
    virtual ListItem *PushFront(ListItem *item);
    virtual ListItem *PushBack(ListItem *item);
    virtual ListItem *Unlink(ListItem *item);
    virtual ListItem *InsertBeforeItem(ListItem *position, ListItem *item);
    virtual int32 InsertAtIndex(int32 index, ListItem *item);
    virtual ListItem *InsertAfterItem(ListItem *position, ListItem *item);
    virtual int32 InsertAfterIndex(int32 index, ListItem *item);

    BOOL IsEmpty() const { return m_nCount == 0; }
    ListItem *Front() const { return m_pHead; }
    ListItem *Back() const { return m_pTail; }
    int32 Count() const { return m_nCount; }
    int32 FirstIndex() const { return IsEmpty() ? kEmptyIndex : 0; }
    int32 LastIndex() const { return IsEmpty() ? kEmptyIndex : m_nCount - 1; }

private:
    // The item at index, counting from the head, or null past the end.
    ListItem *ItemAt(int32 index) const;
    // False for an item that certainly is not linked into this list: one without a
    // neighbour on a side where it is not the end of this list.
    bool MayHold(const ListItem *item) const;
    void LinkBefore(ListItem *position, ListItem *item);
    void LinkAfter(ListItem *position, ListItem *item);

    ListItem *m_pHead = nullptr;
    ListItem *m_pTail = nullptr;
    int32 m_nCount = 0;
};
