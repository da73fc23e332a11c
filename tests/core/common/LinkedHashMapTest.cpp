/*
 * Checks that LinkedHashMap keeps a list of its entries in step with the hash table. Lookups go
 * through the table, while listKeys reads the order from the list, which follows either insertion
 * or latest use. The tests force rehashes, replacements, copies and removals, and the list has to
 * keep its order through them.
 */
#include "core/common/LinkedHashMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Vantor::LinkedHashMap;

namespace
{
// Walks the list by index and not the buckets, so the result is independent of hashing.
template<typename K, typename V>
std::vector<K> listKeys (const LinkedHashMap<K, V>& map)
{
    std::vector<K> keys;
    for (int i = 0; i < map.getList().size(); ++i)
        keys.push_back (map.getList().get (i)->key);
    return keys;
}
} // namespace

TEST (LinkedHashMap, InsertionOrderSurvivesReplacementAndRehash)
{
    LinkedHashMap<int, int> map;
    std::vector<int> order;
    for (int i = 0; i < 30; ++i)
    {
        // 101 is prime, so the 30 keys are distinct; they jump about, starting -50, -13, 24, -40,
        // so insertion order cannot be confused with sorted order.
        const int key = (i * 37) % 101 - 50;
        map.set (key, i);
        order.push_back (key);
    }
    EXPECT_EQ (map.getBucketCount(), 64);
    // In insertion order neither replacing a value nor reading one moves the entry.
    map.set (order[3], -1);
    map.get (order[0]);
    EXPECT_EQ (listKeys (map), order);
    EXPECT_EQ (map.get (order[3]), -1);

    const LinkedHashMap<int, int> copy (map);
    EXPECT_EQ (listKeys (copy), order);
    // Compares pointers: the copy's list has to refer to the entries in the copy's own table, not
    // to those of the source.
    for (int i = 0; i < copy.getList().size(); ++i)
        EXPECT_EQ (copy.findEntry (order[static_cast<size_t> (i)]), copy.getList().get (i));
}

TEST (LinkedHashMap, AccessOrderPutsTheLatestFirst)
{
    // The last argument turns on access order. New, read and updated entries then all move to the
    // front, so the list ends with the one unused longest.
    LinkedHashMap<char, int> map (1, 0.75f, true); // tiny: every few entries rehash
    map.set ('A', 1);
    map.set ('B', 2);
    map.set ('C', 3);
    EXPECT_EQ (listKeys (map), (std::vector<char>{'C', 'B', 'A'}));
    map.get ('A');
    EXPECT_EQ (listKeys (map), (std::vector<char>{'A', 'C', 'B'}));
    map.set ('B', 20);
    EXPECT_EQ (listKeys (map), (std::vector<char>{'B', 'A', 'C'}));

    const int buckets = map.getBucketCount();
    // Rehashing relinks the buckets but must leave the list alone: only D is new at the front, and
    // the other three keep their order.
    map.set ('D', 4); // rehashes
    EXPECT_GT (map.getBucketCount(), buckets);
    EXPECT_TRUE (map.isAccessOrder());
    EXPECT_EQ (listKeys (map), (std::vector<char>{'D', 'B', 'A', 'C'}));
    map.get ('C');
    EXPECT_EQ (listKeys (map), (std::vector<char>{'C', 'D', 'B', 'A'}));
}

TEST (LinkedHashMap, RemovalKeepsTheListInStep)
{
    LinkedHashMap<int, std::string> map;
    for (int k = 1; k <= 5; ++k)
        map.set (k, std::to_string (k));
    // Removes from the middle and then the head of the list, with a failed removal between them
    // that must change nothing.
    EXPECT_TRUE (map.remove (3));
    EXPECT_FALSE (map.remove (3));
    EXPECT_TRUE (map.remove (1));
    EXPECT_EQ (listKeys (map), (std::vector<int>{2, 4, 5}));
    EXPECT_EQ (map.getList().size(), map.size());

    LinkedHashMap<int, std::string> assigned;
    assigned = map;
    EXPECT_EQ (listKeys (assigned), listKeys (map));

    map.clear();
    EXPECT_EQ (map.getList().size(), 0);
    // An insertion after clear shows that the list holds no leftover entries and can be used
    // again.
    map.set (9, "9");
    EXPECT_EQ (listKeys (map), (std::vector<int>{9}));
}
