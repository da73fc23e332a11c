#pragma once

#include "core/common/DefaultHashGenerator.h"
#include "core/common/PointersArray.h"

#include <cstdint>
#include <utility>

namespace Vantor
{
// Separately chained hash table with a power-of-two bucket count that doubles when an entry is added
// while the count is at or above the threshold (bucket count x load factor). A new entry goes first in
// its chain, and the walk order is bucket by bucket, each chain from its first entry: text written from
// a map follows that order, so the bucket rule below must not change. Four hooks let a derived class
// follow every addition, update, access and removal. Entries (and references to their values) do not
// survive a rehash. Not synchronised.
// Real time: set, remove, clear and copying allocate or free; findEntry, containsKey and get do not.
template<typename K, typename V, typename HashGenerator = DefaultHashGenerator<K>>
class HashMap
{
public:
    struct Entry
    {
        K key;
        V value;
        Entry* next; // the following entry of the same bucket
    };

    static constexpr int maximumBucketCount = 1 << 30;

    // Every map of the system uses 16 and 0.75. The capacity is rounded up to a power of two.
    explicit HashMap (int initialCapacity = 16, float loadFactor = 0.75f) : buckets (16)
    {
        int capacity = 1;
        while (capacity < initialCapacity && capacity < maximumBucketCount)
            capacity <<= 1;
        this->loadFactor = loadFactor;
        threshold = static_cast<int> (static_cast<float> (capacity) * loadFactor);
        buckets.resize (capacity);
    }

    // Same bucket count and chains in the same order, so the copy walks exactly like the source.
    HashMap (const HashMap& other)
        : buckets (16), count (other.count), threshold (other.threshold), loadFactor (other.loadFactor)
    {
        buckets.resize (other.getBucketCount());
        for (int b = 0; b < other.getBucketCount(); ++b)
        {
            Entry** tail = &buckets.getReference (b);
            for (const Entry* e = other.getFirstEntry (b); e != nullptr; e = e->next)
            {
                *tail = new Entry{e->key, e->value, nullptr};
                tail = &(*tail)->next;
            }
        }
    }

    HashMap& operator= (const HashMap& other)
    {
        if (this != &other)
        {
            HashMap copy (other);
            swapContents (copy);
        }
        return *this;
    }

    // Deletes every entry without reporting to the hooks.
    virtual ~HashMap() { deleteAllEntries(); }

    // Adds or replaces. Replacing keeps the count and reports entryUpdated; adding reports entryAdded
    // and may rehash.
    void set (const K& key, const V& value)
    {
        Entry*& head = buckets.getReference (bucketIndexOf (key));
        for (Entry* e = head; e != nullptr; e = e->next)
        {
            if (e->key == key)
            {
                e->value = value;
                entryUpdated (e);
                return;
            }
        }

        Entry* const added = new Entry{key, value, head};
        head = added;
        entryAdded (added);

        const int old = count++;
        if (old >= threshold && getBucketCount() < maximumBucketCount)
            rehash (2 * getBucketCount());
    }

    Entry* findEntry (const K& key) const
    {
        for (Entry* e = getFirstEntry (bucketIndexOf (key)); e != nullptr; e = e->next)
            if (e->key == key)
                return e;
        return nullptr;
    }

    // The value for key, or a static empty value of V when there is none. Reports entryAccessed, which
    // may reorder an access-ordered linked map. Change values in place through findEntry.
    const V& get (const K& key)
    {
        Entry* const e = findEntry (key);
        if (e == nullptr)
            return emptyValue();
        entryAccessed (e);
        return e->value;
    }

    bool containsKey (const K& key) const { return findEntry (key) != nullptr; }

    bool remove (const K& key)
    {
        Entry** link = &buckets.getReference (bucketIndexOf (key));
        for (Entry* e = *link; e != nullptr; link = &e->next, e = e->next)
        {
            if (e->key == key)
            {
                *link = e->next;
                --count;
                entryRemoved (e);
                delete e;
                return true;
            }
        }
        return false;
    }

    // set of every entry of other, in other's walk order.
    void putAll (const HashMap& other)
    {
        if (&other == this)
            return;
        for (const Entry* e : other)
            set (e->key, e->value);
    }

    // Reports and deletes every entry in walk order; the bucket count and threshold stay.
    void clear()
    {
        for (int b = 0; b < getBucketCount(); ++b)
        {
            Entry*& head = buckets.getReference (b);
            while (head != nullptr)
            {
                Entry* const e = head;
                head = e->next;
                entryRemoved (e);
                --count;
                delete e;
            }
        }
    }

    int size() const noexcept { return count; }
    int getBucketCount() const noexcept { return buckets.size(); }
    int getThreshold() const noexcept { return threshold; }
    float getLoadFactor() const noexcept { return loadFactor; }
    Entry* getFirstEntry (int bucket) const noexcept { return buckets.getReference (bucket); }

    // The bucket of a hash for a power-of-two bucket count: truncating remainder with the sign of the
    // hash (taken on 64 bits for pointer keys), then the bit mixing, then the mask.
    static int bucketIndexForHash (std::int64_t hash, int bucketCount) noexcept
    {
        const auto r = static_cast<std::int32_t> (hash % bucketCount);
        const std::int32_t g = r ^ (r >> 12) ^ (r >> 20);
        const std::int32_t k = g ^ (g >> 4) ^ (g >> 7);
        return k & (bucketCount - 1);
    }

    int bucketIndexOf (const K& key) const noexcept
    {
        return bucketIndexForHash (HashGenerator::generateHash (key), getBucketCount());
    }

    // Walks the map bucket by bucket, each chain from its first entry. The following entry is found
    // before the current one is handed out, so the current entry may be removed during the walk.
    class Iterator
    {
    public:
        Iterator (const HashMap* m, int b) noexcept : map (m), bucket (b)
        {
            if (map != nullptr)
            {
                current = nextNonEmptyFrom (bucket);
                following = findFollowing();
            }
        }

        Entry* operator*() const noexcept { return current; }

        Iterator& operator++() noexcept
        {
            current = following;
            following = findFollowing();
            return *this;
        }

        bool operator== (const Iterator& other) const noexcept { return current == other.current; }

    private:
        Entry* nextNonEmptyFrom (int from) noexcept
        {
            for (bucket = from; bucket < map->getBucketCount(); ++bucket)
                if (Entry* e = map->getFirstEntry (bucket))
                    return e;
            return nullptr;
        }

        Entry* findFollowing() noexcept
        {
            if (current == nullptr)
                return nullptr;
            if (current->next != nullptr)
                return current->next;
            return nextNonEmptyFrom (bucket + 1);
        }

        const HashMap* map = nullptr;
        int bucket = 0;
        Entry* current = nullptr;
        Entry* following = nullptr;
    };

    Iterator begin() const noexcept { return Iterator (this, 0); }
    Iterator end() const noexcept { return Iterator (nullptr, 0); }

protected:
    virtual void entryAccessed (Entry*) {}
    virtual void entryAdded (Entry*) {}
    virtual void entryUpdated (Entry*) {}
    virtual void entryRemoved (Entry*) {}

    // Rebuilds every chain into newBucketCount buckets with new entries, in walk order.
    virtual void rehash (int newBucketCount)
    {
        HashMap rebuilt (newBucketCount, loadFactor);
        for (const Entry* e : *this)
            rebuilt.set (e->key, e->value);
        swapContents (rebuilt);
    }

    // Exchanges bucket tables, counts, thresholds and load factors.
    void swapContents (HashMap& other) noexcept
    {
        buckets.swapWith (other.buckets);
        std::swap (count, other.count);
        std::swap (threshold, other.threshold);
        std::swap (loadFactor, other.loadFactor);
    }

private:
    static const V& emptyValue()
    {
        static const V empty{};
        return empty;
    }

    void deleteAllEntries() noexcept
    {
        for (int b = 0; b < getBucketCount(); ++b)
        {
            Entry* e = buckets.getReference (b);
            while (e != nullptr)
            {
                Entry* const next = e->next;
                delete e;
                e = next;
            }
            buckets.getReference (b) = nullptr;
        }
    }

    PointersArray<Entry> buckets;
    int count = 0;
    int threshold = 0;
    float loadFactor = 0.75f;
};
} // namespace Vantor
