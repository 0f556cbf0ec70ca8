// An intrusive circular list. An empty head points to itself; a link that is in no list holds nulls.
#pragma once

struct ListLink {
    ListLink* prev = nullptr;
    ListLink* next = nullptr;
};

inline void Link_MakeEmpty(ListLink& head) {
    head.prev = head.next = &head;
}

inline void Link_Detach(ListLink& link) {
    link.next->prev = link.prev;
    link.prev->next = link.next;
    link = {};
}

// Before the head is the end of the list.
inline void Link_PutBefore(ListLink& link, ListLink& position) {
    link.next = &position;
    link.prev = position.prev;
    link.prev->next = link.next->prev = &link;
}
