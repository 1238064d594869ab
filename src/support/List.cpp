// List and ListItem: linking, unlinking and positional insertion. Index operations walk from
// the head; none of them allocates.
#include "support/List.h"

// Items are joined through their own link fields, and the list keeps only head, tail and count,
// which each change must update together. An end item has a null link on its outer side, and a
// single item is both head and tail. Pointer-based operations return null when refused,
// index-based ones a negative code.
ListItem *ListItem::Itself() {
    return this;
}

int32 ListItem::ClearLinks() {
    m_pNext = nullptr;
    m_pPrevious = nullptr;
    return 0;
}

List::~List() {
    ListItem *item = m_pHead;
    while (item) {
        // Read before ClearLinks erases it. The items are still touched here, so they must outlive
        // the list or be removed first.
        ListItem *next = item->m_pNext;
        item->ClearLinks();
        item = next;
    }
}

ListItem *List::PopFront() {
    ListItem *item = m_pHead;
    if (!item)
        return nullptr;
    // The removed item keeps its links; pushing or inserting it elsewhere sets both.
    m_pHead = item->m_pNext;
    if (m_pHead)
        m_pHead->m_pPrevious = nullptr;
    else
        m_pTail = nullptr;
    --m_nCount;
    return item;
}

ListItem *List::PopBack() {
    ListItem *item = m_pTail;
    if (!item)
        return nullptr;
    m_pTail = item->m_pPrevious;
    // When the last item goes, both ends must become null.
    if (m_pTail)
        m_pTail->m_pNext = nullptr;
    else
        m_pHead = nullptr;
    --m_nCount;
    return item;
}

void List::DeleteAllItems() {
    // PopBack takes the item out before delete runs, so its destructor sees a list that no longer
    // counts it.
    while (!IsEmpty())
        delete PopBack();
}

ListItem *List::PushFront(ListItem *item) {
    if (!item)
        return nullptr;
    // Both links are overwritten unread, so the item must not be in a list at this point; its old
    // neighbours would keep pointing to it.
    item->m_pPrevious = nullptr;
    item->m_pNext = m_pHead;
    if (m_pHead)
        m_pHead->m_pPrevious = item;
    else
        m_pTail = item;
    m_pHead = item;
    ++m_nCount;
    return item;
}

ListItem *List::PushBack(ListItem *item) {
    if (!item)
        return nullptr;
    item->m_pNext = nullptr;
    item->m_pPrevious = m_pTail;
    if (m_pTail)
        m_pTail->m_pNext = item;
    else
        m_pHead = item;
    m_pTail = item;
    ++m_nCount;
    return item;
}

ListItem *List::Unlink(ListItem *item) {
    if (IsEmpty() || !item || !MayHold(item))
        return nullptr;
    if (item->m_pPrevious)
        item->m_pPrevious->m_pNext = item->m_pNext;
    else
        m_pHead = item->m_pNext;
    if (item->m_pNext)
        item->m_pNext->m_pPrevious = item->m_pPrevious;
    else
        m_pTail = item->m_pPrevious;
    --m_nCount;
    // With null links, a second Unlink of the same item fails MayHold unless it has become this
    // list's only item.
    item->ClearLinks();
    return item;
}

ListItem *List::InsertBeforeItem(ListItem *position, ListItem *item) {
    if (IsEmpty() || !position || !item || !MayHold(position))
        return nullptr;
    if (position == m_pHead)
        return PushFront(item);
    LinkBefore(position, item);
    return item;
}

ListItem *List::InsertAfterItem(ListItem *position, ListItem *item) {
    if (IsEmpty() || !position || !item || !MayHold(position))
        return nullptr;
    if (position == m_pTail)
        return PushBack(item);
    LinkAfter(position, item);
    return item;
}

int32 List::InsertAtIndex(int32 index, ListItem *item) {
    if (IsEmpty() && index > 0)
        return kIndexOutOfRange;
    if (!item)
        return kNoItem;
    // On an empty list FirstIndex is -2, so -2 is the index that inserts there, while 0 finds no
    // item and gives -3. With three items, index 3 also gives -3, as this method does not append.
    if (index == FirstIndex()) {
        PushFront(item);
        return FirstIndex();
    }
    ListItem *position = ItemAt(index);
    if (!position)
        return kIndexOutOfRange;
    LinkBefore(position, item);
    return index;
}

int32 List::InsertAfterIndex(int32 index, ListItem *item) {
    if (IsEmpty() && index > 0)
        return kIndexOutOfRange;
    if (!item)
        return kNoItem;
    if (index == LastIndex()) {
        PushBack(item);
        // Read after the push: with three items, index 2 appends and returns 3.
        return LastIndex();
    }
    ListItem *position = ItemAt(index);
    if (!position)
        return kIndexOutOfRange;
    LinkAfter(position, item);
    return index + 1;
}

ListItem *List::ItemAt(int32 index) const {
    // Without this test a negative index would skip the loop and return the head.
    if (index < 0)
        return nullptr;
    ListItem *item = m_pHead;
    for (int32 i = 0; item && i < index; ++i)
        item = item->m_pNext;
    return item;
}

// Looks only at the ends, without walking: an item with two neighbours passes whichever list holds
// it, so callers must know it belongs here.
bool List::MayHold(const ListItem *item) const {
    return (item->m_pPrevious || item == m_pHead) && (item->m_pNext || item == m_pTail);
}

void List::LinkBefore(ListItem *position, ListItem *item) {
    // The old neighbour is copied before position's link changes. Putting X before C in A, C sets
    // X's links to A and C, then A's next and C's previous to X.
    item->m_pPrevious = position->m_pPrevious;
    item->m_pNext = position;
    if (position->m_pPrevious)
        position->m_pPrevious->m_pNext = item;
    else
        m_pHead = item;
    position->m_pPrevious = item;
    ++m_nCount;
}

void List::LinkAfter(ListItem *position, ListItem *item) {
    item->m_pNext = position->m_pNext;
    item->m_pPrevious = position;
    if (position->m_pNext)
        position->m_pNext->m_pPrevious = item;
    else
        m_pTail = item;
    position->m_pNext = item;
    ++m_nCount;
}
