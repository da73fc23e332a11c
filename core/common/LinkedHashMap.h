#pragma once

#include "core/common/HashMap.h"
#include "core/common/LinkedList.h"

namespace Vantor
{
// A HashMap that also keeps its entries in a list: in insertion order (a replaced value does not move
// its entry), or with accessOrder the most recently added or accessed entry at the front. The list is
// walked from index 0 to size() - 1 through getList(); its count always equals the map's. List nodes
// are found by walking, so a rehash is quadratic in the entry count. Not synchronised: in access order
// even get reorders the list.
// Real time: as HashMap; get also allocates in access order.
template<typename K, typename V, typename HashGenerator = DefaultHashGenerator<K>>
class LinkedHashMap : public HashMap<K, V, HashGenerator>
{
public:
    using Base = HashMap<K, V, HashGenerator>;
    using Entry = typename Base::Entry;

    explicit LinkedHashMap (int initialCapacity = 16, float loadFactor = 0.75f, bool accessOrder = false)
        : Base (initialCapacity, loadFactor), accessOrder (accessOrder)
    {
    }

    // Same chains as the source and the same list order, over the new entries.
    LinkedHashMap (const LinkedHashMap& other) : Base (other), accessOrder (other.accessOrder)
    {
        for (auto* node = other.frontNode(); node != nullptr; node = node->next)
            list.append (this->findEntry (node->value->key));
    }

    LinkedHashMap& operator= (const LinkedHashMap& other)
    {
        if (this != &other)
        {
            LinkedHashMap copy (other);
            this->swapContents (copy);
            list.swapWith (copy.list);
            std::swap (accessOrder, copy.accessOrder);
        }
        return *this;
    }

    // The list nodes go first (from the last to the front), then the entries as in HashMap.
    ~LinkedHashMap() override { list.clear(); }

    const LinkedList<Entry*>& getList() const noexcept { return list; }
    bool isAccessOrder() const noexcept { return accessOrder; }

protected:
    void entryAdded (Entry* entry) override
    {
        if (accessOrder)
            list.insert (0, entry);
        else
            list.append (entry);
    }

    void entryAccessed (Entry* entry) override
    {
        if (!accessOrder)
            return;
        const int index = list.indexOf (entry);
        if (index > 0)
        {
            list.removeAt (index);
            list.insert (0, entry);
        }
    }

    void entryUpdated (Entry* entry) override { entryAccessed (entry); }

    void entryRemoved (Entry* entry) override
    {
        const int index = list.indexOf (entry);
        if (index >= 0)
            list.removeAt (index);
    }

    // Re-adds the entries in list order into an insertion-ordered map, so the new list matches the old.
    void rehash (int newBucketCount) override
    {
        LinkedHashMap rebuilt (newBucketCount, this->getLoadFactor(), false);
        for (auto* node = frontNode(); node != nullptr; node = node->next)
            rebuilt.set (node->value->key, node->value->value);
        this->swapContents (rebuilt);
        list.swapWith (rebuilt.list);
    }

private:
    typename LinkedList<Entry*>::Node* frontNode() const noexcept
    {
        auto* node = list.getLastNode();
        while (node != nullptr && node->previous != nullptr)
            node = node->previous;
        return node;
    }

    LinkedList<Entry*> list;
    bool accessOrder = false;
};
} // namespace Vantor
