#pragma once

#include "foundation/memory/BlockPool.h"

#include <cstdint>

// A doubly linked list of item pointers whose nodes come from a block pool
// of exactly Capacity nodes kept inside the list, between a head and a tail
// sentinel. The free and active lists of the item, bullet and hit-area pools.
template <typename T, uint32_t Capacity>
class CPooledList
{
public:
    CPooledList()
    {
        m_pool.Init(m_storage, sizeof m_storage, sizeof(Node));
        m_head.next = &m_tail;
        m_tail.previous = &m_head;
    }
    CPooledList(const CPooledList&) = delete;
    CPooledList& operator=(const CPooledList&) = delete;
    ~CPooledList() { Clear(); }

    // False (nothing linked) when every node is in use.
    bool PushFront(T* item)
    {
        Node* node = static_cast<Node*>(m_pool.Alloc());
        if (node == nullptr)
            return false;
        node->item = item;
        node->previous = &m_head;
        node->next = m_head.next;
        m_head.next->previous = node;
        m_head.next = node;
        return true;
    }
    // The item of the last node, whose node goes back to the pool; null when
    // the list is empty.
    T* PopBack()
    {
        Node* node = m_tail.previous;
        if (node == &m_head)
            return nullptr;
        T* item = node->item;
        Unlink(node);
        return item;
    }
    // Unlinks and frees every node.
    void Clear()
    {
        while (m_head.next != &m_tail)
            Unlink(m_head.next);
    }

    // The item of the last node; null when the list is empty.
    T* Back() const { return m_tail.previous != &m_head ? m_tail.previous->item : nullptr; }
    // False (nothing linked) when every node is in use.
    bool PushBack(T* item)
    {
        Node* node = static_cast<Node*>(m_pool.Alloc());
        if (node == nullptr)
            return false;
        node->item = item;
        node->next = &m_tail;
        node->previous = m_tail.previous;
        m_tail.previous->next = node;
        m_tail.previous = node;
        return true;
    }
    // The item of the first node, whose node goes back to the pool; null
    // when the list is empty.
    T* PopFront()
    {
        Node* node = m_head.next;
        if (node == &m_tail)
            return nullptr;
        T* item = node->item;
        Unlink(node);
        return item;
    }
    // The first item; null when the list is empty.
    T* Front() const { return m_head.next != &m_tail ? m_head.next->item : nullptr; }
    // Unlinks the first node holding item; false when none does.
    bool Remove(const T* item)
    {
        for (Node* node = m_head.next; node != &m_tail; node = node->next) {
            if (node->item == item) {
                Unlink(node);
                return true;
            }
        }
        return false;
    }
    // Calls f(item) for each item in order; the next node is taken before f
    // runs, so f may remove the item it is given.
    template <typename F>
    void ForEach(F&& f)
    {
        for (Node* node = m_head.next; node != &m_tail;) {
            Node* next = node->next;
            f(node->item);
            node = next;
        }
    }
    // Calls f on each item from the back to the front; f may unlink the item
    // it is given (and only that one).
    template <typename F>
    void ForEachFromBack(F&& f)
    {
        for (Node* node = m_tail.previous; node != &m_head;) {
            Node* previous = node->previous;
            f(node->item);
            node = previous;
        }
    }

    uint32_t GetSize() const { return m_pool.GetUsedCount(); }
    bool IsEmpty() const { return m_head.next == &m_tail; }

private:
    struct Node
    {
        T* item = nullptr;
        Node* next = nullptr;
        Node* previous = nullptr;
    };

    void Unlink(Node* node)
    {
        node->previous->next = node->next;
        node->next->previous = node->previous;
        m_pool.Free(node);
    }

    alignas(Node) uint8_t m_storage[sizeof(Node) * Capacity];
    CBlockPool m_pool;
    Node m_head;
    Node m_tail;
};
