#pragma once

#include <cstdint>

// A doubly linked list of at most N values whose nodes come from a pool
// inside the list itself, between a head and a tail sentinel. Nothing is
// allocated; a full pool refuses the value.
template <typename T, uint32_t N>
class CAiPooledList
{
public:
    struct Node
    {
        T value{};
        Node* prev = nullptr;
        Node* next = nullptr;
    };

    CAiPooledList() { Reset(); }
    CAiPooledList(const CAiPooledList&) = delete;
    CAiPooledList& operator=(const CAiPooledList&) = delete;

    // Returns every node to the pool.
    void Reset()
    {
        m_head.next = &m_tail;
        m_tail.prev = &m_head;
        m_free = nullptr;
        for (uint32_t i = N; i > 0; --i) {
            m_nodes[i - 1].next = m_free;
            m_free = &m_nodes[i - 1];
        }
        m_count = 0;
    }

    // Links value before the tail; false (nothing linked) when the pool is
    // exhausted.
    bool PushBack(const T& value)
    {
        Node* node = m_free;
        if (node == nullptr)
            return false;
        m_free = node->next;
        node->value = value;
        node->prev = m_tail.prev;
        node->next = &m_tail;
        m_tail.prev->next = node;
        m_tail.prev = node;
        ++m_count;
        return true;
    }

    // Links value after the head; false when the pool is exhausted.
    bool PushFront(const T& value)
    {
        Node* node = m_free;
        if (node == nullptr)
            return false;
        m_free = node->next;
        node->value = value;
        node->prev = &m_head;
        node->next = m_head.next;
        m_head.next->prev = node;
        m_head.next = node;
        ++m_count;
        return true;
    }

    // Unlinks node and returns it to the pool; answers its successor.
    Node* Erase(Node* node)
    {
        Node* next = node->next;
        node->prev->next = next;
        next->prev = node->prev;
        node->next = m_free;
        node->prev = nullptr;
        m_free = node;
        --m_count;
        return next;
    }

    void Clear()
    {
        while (First() != End())
            Erase(First());
    }

    Node* First() { return m_head.next; }
    const Node* First() const { return m_head.next; }
    Node* End() { return &m_tail; }
    const Node* End() const { return &m_tail; }
    Node* Last() { return m_tail.prev; }
    uint32_t GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    static constexpr uint32_t kCapacity = N;

private:
    Node m_nodes[N];
    Node m_head;
    Node m_tail;
    Node* m_free = nullptr;
    uint32_t m_count = 0;
};
