#pragma once

namespace Vantor
{
// Doubly linked list held by its last node; index 0 is the front. Lookup by index walks from the last
// node backwards. Used by LinkedHashMap for its entry order.
// Real time: append, insert allocate; removeAt frees.
template<typename T>
class LinkedList
{
public:
    struct Node
    {
        T value;
        Node* next;     // towards the end
        Node* previous; // towards the front
    };

    LinkedList() noexcept = default;
    LinkedList (const LinkedList&) = delete;
    LinkedList& operator= (const LinkedList&) = delete;

    ~LinkedList() { clear(); }

    int size() const noexcept { return count; }
    Node* getLastNode() const noexcept { return last; }

    void append (const T& value)
    {
        Node* node = new Node{value, nullptr, last};
        if (last != nullptr)
            last->next = node;
        last = node;
        ++count;
    }

    // Links a node before the one at index, or appends when index equals the count.
    void insert (int index, const T& value)
    {
        if (index >= count)
        {
            append (value);
            return;
        }
        Node* const at = nodeAt (index);
        Node* node = new Node{value, at, at->previous};
        if (at->previous != nullptr)
            at->previous->next = node;
        at->previous = node;
        ++count;
    }

    T removeAt (int index)
    {
        Node* const node = nodeAt (index);
        if (node->previous != nullptr)
            node->previous->next = node->next;
        if (node->next != nullptr)
            node->next->previous = node->previous;
        else
            last = node->previous;
        --count;
        T value = node->value;
        delete node;
        return value;
    }

    T& get (int index) const noexcept { return nodeAt (index)->value; }

    // Index of the first node from the front holding value, or -1.
    int indexOf (const T& value) const noexcept
    {
        int found = -1;
        int index = count - 1;
        for (Node* node = last; node != nullptr; node = node->previous, --index)
            if (node->value == value)
                found = index;
        return found;
    }

    // Frees every node, from the last one to the front.
    void clear() noexcept
    {
        while (last != nullptr)
        {
            Node* const previous = last->previous;
            delete last;
            last = previous;
        }
        count = 0;
    }

    void swapWith (LinkedList& other) noexcept
    {
        Node* const otherLast = other.last;
        const int otherCount = other.count;
        other.last = last;
        other.count = count;
        last = otherLast;
        count = otherCount;
    }

private:
    Node* nodeAt (int index) const noexcept
    {
        Node* node = last;
        for (int i = count - 1; i > index; --i)
            node = node->previous;
        return node;
    }

    int count = 0;
    Node* last = nullptr;
};
} // namespace Vantor
