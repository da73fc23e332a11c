/*
 * Fixes the observable behaviour of HashMap: table sizes, bucket choice, walk order, hooks and key
 * hashing. The walk order is treated as part of the contract, so expectedBucket restates the
 * bucket rule and ChainModel replays insertion and rehashing on plain vectors, giving an
 * independent sequence to compare with. RecordingMap overrides the hooks to log which entries are
 * added, updated, accessed and removed. Other tests cover copying, clearing, removal during a walk
 * and string keys.
 */
#include "core/common/HashMap.h"
#include "core/common/String.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using Vantor::HashMap;
using Vantor::String;

namespace
{
// The bucket rule written out again, independently of the map.
int expectedBucket (std::int64_t hash, int n)
{
    // The remainder is taken on the full 64-bit hash and only then narrowed; it fits because its
    // magnitude is below n. It keeps the sign of the hash.
    const auto r = static_cast<std::int32_t> (hash % n);
    std::int32_t g = r;
    // Both shifts read r, not the partly mixed g, and the second pair likewise reads g. Feeding
    // each result into the next shift would give other buckets.
    g ^= (r >> 12);
    g ^= (r >> 20);
    std::int32_t k = g;
    k ^= (g >> 4);
    k ^= (g >> 7);
    // The mask needs n to be a power of two. It also brings negative values into range: -5 with 16
    // buckets stays -5 through the mixing and ends as 11.
    return k & (n - 1);
}

// Gives the absolute value, except that INT32_MIN stays negative. The negation is done in 64 bits.
std::int64_t intHash (int key)
{
    return key == INT32_MIN ? key : (key < 0 ? -static_cast<std::int64_t> (key) : key);
}

// A model of the chains: new entries go first; a rehash re-adds in walk order.
struct ChainModel
{
    // Starts like a default map, with 16 buckets and a threshold of 16 * 0.75 = 12.
    std::vector<std::vector<int>> buckets = std::vector<std::vector<int>> (16);
    int threshold = 12;

    // Counts the entries before the insertion, so the 13th key finds 12 and doubles the table. The
    // key goes in first and is then re-added along with the others, which affects its place in the
    // chain.
    void add (int key)
    {
        int count = 0;
        for (auto& b : buckets)
            count += static_cast<int> (b.size());
        insertFirst (buckets, key);
        if (count >= threshold)
        {
            // The walk is taken before assign clears the buckets. Since each key is re-added at
            // the front, keys that share a bucket again come out in reverse order.
            const auto old = walk();
            buckets.assign (buckets.size() * 2, {});
            threshold = static_cast<int> (static_cast<float> (buckets.size()) * 0.75f);
            for (int k : old)
                insertFirst (buckets, k);
        }
    }

    // The bucket depends on the size of the table passed in, so the same key may land elsewhere
    // after doubling.
    static void insertFirst (std::vector<std::vector<int>>& table, int key)
    {
        auto& chain = table[static_cast<size_t> (expectedBucket (intHash (key), static_cast<int> (table.size())))];
        chain.insert (chain.begin(), key);
    }

    std::vector<int> walk() const
    {
        std::vector<int> keys;
        for (const auto& b : buckets)
            keys.insert (keys.end(), b.begin(), b.end());
        return keys;
    }
};

// Iterating a map gives entry pointers in bucket order and, inside a bucket, from the head of the
// chain.
template<typename K, typename V>
std::vector<K> walkKeys (const HashMap<K, V>& map)
{
    std::vector<K> keys;
    for (const auto* e : map)
        keys.push_back (e->key);
    return keys;
}

// Records the hooks it is given.
struct RecordingMap : HashMap<int, std::string>
{
    using HashMap::HashMap;
    // One mark and the key per hook, so a single string shows both which hooks ran and their
    // order.
    std::string log;
    void entryAccessed (Entry* e) override { log += "a" + std::to_string (e->key); }
    void entryAdded (Entry* e) override { log += "+" + std::to_string (e->key); }
    void entryUpdated (Entry* e) override { log += "u" + std::to_string (e->key); }
    void entryRemoved (Entry* e) override { log += "-" + std::to_string (e->key); }
};

} // namespace

TEST (HashMap, CapacityRoundsUpToAPowerOfTwo)
{
    struct Case
    {
        int capacity, buckets, threshold;
    };
    // The threshold is the bucket count times the load factor, rounded down: a capacity of 100
    // gives 128 buckets and 96, while a single bucket gives 0.75, which becomes 0.
    for (auto c : {Case{16, 16, 12}, Case{17, 32, 24}, Case{1, 1, 0}, Case{100, 128, 96}})
    {
        HashMap<int, int> map (c.capacity, 0.75f);
        EXPECT_EQ (map.getBucketCount(), c.buckets) << c.capacity;
        EXPECT_EQ (map.getThreshold(), c.threshold) << c.capacity;
        EXPECT_EQ (map.size(), 0);
    }

    HashMap<int, int> tiny (1, 0.75f);
    // With threshold 0 the first entry already doubles the table to 2 buckets and threshold 1
    // (from 1.5). The second finds one entry present and doubles it again.
    tiny.set (1, 1);
    EXPECT_EQ (tiny.getBucketCount(), 2);
    EXPECT_EQ (tiny.getThreshold(), 1);
    tiny.set (2, 2);
    EXPECT_EQ (tiny.getBucketCount(), 4);
}

TEST (HashMap, BucketIndexOfKnownHashes)
{
    struct Case
    {
        std::int64_t hash;
        int buckets, index;
    };
    // Worked for 5000 with 4096 buckets: the remainder is 904, the first two shifts give 0, and
    // 904 ^ 56 ^ 7 = 951. For 48 with 32 buckets, 16 ^ 1 = 17.
    const Case cases[]{{0, 16, 0},   {17, 16, 1},    {-1, 16, 15},     {-5, 16, 11},
                       {48, 32, 17}, {100, 256, 98}, {5000, 4096, 951}};
    for (auto c : cases)
    {
        EXPECT_EQ ((HashMap<int, int>::bucketIndexForHash (c.hash, c.buckets)), c.index) << c.hash;
        // Holds the test's own rule to the same numbers, so the model used further down is checked
        // too.
        EXPECT_EQ (expectedBucket (c.hash, c.buckets), c.index) << c.hash;
    }
}

TEST (HashMap, KeyHashes)
{
    using Vantor::DefaultHashGenerator;
    EXPECT_EQ (DefaultHashGenerator<int>::generateHash (-5), 5);
    EXPECT_EQ (DefaultHashGenerator<int>::generateHash (INT32_MIN), INT32_MIN);
    EXPECT_EQ (DefaultHashGenerator<unsigned char>::generateHash (255), 255);
    const auto* address = reinterpret_cast<const void*> (std::uintptr_t{0x123456789});
    EXPECT_EQ (DefaultHashGenerator<const void*>::generateHash (address), 0x123456789);
    EXPECT_EQ (DefaultHashGenerator<String>::generateHash (String ("ab")), 97 * 31 + 98);
    // Bytes enter the string hash as signed values: 0xC3 counts as -61 and 0xA9 as -87. Treating
    // them as unsigned would change the hash of non-ASCII keys and with it their order.
    EXPECT_EQ (DefaultHashGenerator<String>::generateHash (String ("\xc3\xa9")), -61 * 31 - 87);

    HashMap<int, int> map;
    // Both keys hash to 5, so they share a chain but remain separate entries, told apart by key
    // comparison.
    EXPECT_EQ (map.bucketIndexOf (5), map.bucketIndexOf (-5));
    map.set (5, 1);
    map.set (-5, 2);
    EXPECT_EQ (walkKeys (map), (std::vector<int>{-5, 5})) << "same bucket, newest first";

    // The remainder of a pointer is taken on the whole 64-bit address.
    HashMap<const void*, int> byAddress;
    EXPECT_EQ (byAddress.bucketIndexOf (address), expectedBucket (0x123456789 % 16, 16));
}

TEST (HashMap, WalkOrderFollowsTheBucketsThroughRehashes)
{
    // Mixes negatives, pairs of equal magnitude and large values. The 36 keys take the table past
    // both 12 and 24 entries, giving two rehashes.
    const std::vector<int> keys{5,  -5, 17, 1,  33, 0,  2,  16, -1, 100, 48, 7,  64, 12345, -7, 8,  9,  10,
                                11, 13, 14, 15, 18, 19, 20, 21, 22, 23,  24, 25, 26, 27,    28, 29, 30, 31};
    HashMap<int, int> map;
    ChainModel model;
    for (size_t i = 0; i < keys.size(); ++i)
    {
        map.set (keys[i], static_cast<int> (i));
        model.add (keys[i]);
        // Compared after each insertion, so a failure names the first step at which the order
        // diverges.
        ASSERT_EQ (walkKeys (map), model.walk()) << "after " << i + 1 << " entries";
        ASSERT_EQ (map.getBucketCount(), static_cast<int> (model.buckets.size()));

        const int expectedBuckets = i + 1 <= 12 ? 16 : (i + 1 <= 24 ? 32 : 64);
        EXPECT_EQ (map.getBucketCount(), expectedBuckets) << i + 1;
    }
    EXPECT_EQ (map.getThreshold(), 48);
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ (map.get (keys[i]), static_cast<int> (i));

    const HashMap<int, int> copy (map);
    // A copy that simply re-added entries in walk order would reverse chains of two or more, so
    // the copy has to preserve the chains.
    EXPECT_EQ (walkKeys (copy), walkKeys (map));
    EXPECT_EQ (copy.getThreshold(), map.getThreshold());
    HashMap<int, int> assigned;
    // The earlier entry has to disappear on assignment, not be merged with the new ones.
    assigned.set (99, 1);
    assigned = map;
    EXPECT_EQ (walkKeys (assigned), walkKeys (map));
    EXPECT_FALSE (assigned.containsKey (99));
}

TEST (HashMap, HooksSeeEveryChange)
{
    RecordingMap map;
    map.set (1, "one");
    map.set (2, "two");
    map.set (1, "uno");
    EXPECT_EQ (map.size(), 2);
    EXPECT_EQ (map.get (1), "uno");
    EXPECT_EQ (map.get (3), "") << "a missing key gives the empty value";
    EXPECT_FALSE (map.remove (3));
    EXPECT_TRUE (map.remove (2));
    EXPECT_FALSE (map.containsKey (2));
    // Failed lookups and failed removals leave no mark: get (3), remove (3) and the final
    // containsKey add nothing. A replacement reports an update, not a second addition.
    EXPECT_EQ (map.log, "+1+2u1a1-2");
}

TEST (HashMap, ClearReportsEveryEntryAndKeepsTheTable)
{
    RecordingMap map;
    for (int k = 0; k < 30; ++k)
        map.set (k, "v");
    // More than 24 entries are needed for 64 buckets, so the table is well above its default size
    // when clear runs.
    ASSERT_EQ (map.getBucketCount(), 64);
    map.log.clear();
    map.clear();
    EXPECT_EQ (map.size(), 0);
    EXPECT_EQ (map.getBucketCount(), 64);
    EXPECT_EQ (map.getThreshold(), 48);
    EXPECT_EQ (std::count (map.log.begin(), map.log.end(), '-'), 30);
    for (int b = 0; b < 64; ++b)
        EXPECT_EQ (map.getFirstEntry (b), nullptr);
    EXPECT_EQ (map.begin(), map.end());
}

TEST (HashMap, TheEntryJustWalkedMayBeRemoved)
{
    HashMap<int, int> map;
    for (int k = 0; k < 40; ++k)
        map.set (k, k);
    // Key 32 is already present, so this only replaces its value and the map stays at 40 entries.
    map.set (32, 0); // chains of two and more
    std::vector<int> kept;
    // The iterator must not depend on the entry it has just handed out when it advances, because
    // the body may have destroyed it.
    for (const auto* e : map)
    {
        if (e->key % 3 == 0)
            map.remove (e->key);
    }
    for (const auto* e : map)
        kept.push_back (e->key);
    // Keys 0 to 39 include 14 multiples of three, leaving 26.
    EXPECT_EQ (map.size(), 26);
    EXPECT_EQ (static_cast<int> (kept.size()), 26);
    for (int k : kept)
        EXPECT_NE (k % 3, 0);
}

TEST (HashMap, StringKeysWalkInAPinnedOrder)
{
    // Fourteen keys pass the threshold of 12, so the order checked includes the effect of one
    // rehash.
    const char* keys[]{"Name",   "Author", "Category", "Comment", "Version", "Gain",   "Bass",
                       "Treble", "Middle", "Presence", "Master",  "Volume",  "Reverb", "Drive"};
    HashMap<String, int> map;
    for (const char* key : keys)
        map.set (String (key), 1);
    EXPECT_EQ (map.getBucketCount(), 32);

    std::vector<std::string> walked;
    for (const auto* e : map)
        walked.push_back (e->key.toUTF8());
    // Follows from the string hash, the bucket rule and newest-first chains together; a change to
    // one of them can reorder this list.
    const std::vector<std::string> expected{"Master",  "Drive",  "Name",     "Author", "Reverb", "Treble",  "Middle",
                                            "Version", "Volume", "Presence", "Gain",   "Bass",   "Comment", "Category"};
    EXPECT_EQ (walked, expected);
}

TEST (HashMap, StringKeysCompareExactlyAndPutAll)
{
    HashMap<String, int> map;
    map.set (String ("Gain"), 1);
    map.set (String ("Bass"), 2);
    EXPECT_EQ (map.get (String ("Gain")), 1);
    EXPECT_FALSE (map.containsKey (String ("gain")));

    HashMap<String, int> other;
    other.set (String ("Bass"), 20);
    other.set (String ("Treble"), 3);
    // Bass exists in both maps: the incoming 20 replaces the 2 and the size becomes 3, not 4.
    map.putAll (other);
    EXPECT_EQ (map.size(), 3);
    EXPECT_EQ (map.get (String ("Bass")), 20);
}
