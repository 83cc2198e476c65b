/*
 * Exercises ParticleInfoList, which keeps one position per distinct spray-style key with a
 * reference count and links the positions in use into a tree ordered by the bits where keys
 * differ. Register finds or adds a key and counts one more reference. Release drops one and, at
 * zero, frees the position onto a free list that the next new key reuses. CheckTree walks from
 * GetRoot through the FirstChild and NextSibling links, checks the bit order at every step and
 * returns the number of items it saw.
 */
#include "engine/ParticleInfoList.h"
#include "foundation/Buffer.h"
#include "foundation/Exception.h"
#include "foundation/Random.h"

#include "tests/unit/engine_test_support.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

// The sequence this file's test data are drawn from.
app::RandomGenerator Dice;

using app::ParticleInfoList;
using app::SPRAYSTYLE;

// Only Life differs from the shared test style, so the bit-position tests below see keys that
// differ inside Life's bytes alone.
SPRAYSTYLE WithLife(int32_t life) {
  SPRAYSTYLE style = enginetest::EngineStyle();
  style.Life = life;
  return style;
}

// Walks the tree and checks its invariants; returns the number of items in it.
int32_t CheckTree(const ParticleInfoList &list, int32_t at, int32_t &depthGuard) {
  const app::PARTICLE_INFO_ITEM &a = list.GetItem(at);
  EXPECT_GT(a.References, 0) << "item " << at << " in the tree must be in use";
  int32_t count = 1;
  int32_t previousBit = a.Bit;
  // Siblings form a chain ending at -1; their bits must rise strictly and all lie above the
  // parent's.
  for (int32_t x = a.FirstChild; x != -1; x = list.GetItem(x).NextSibling) {
    if (++depthGuard > 100000) {
      ADD_FAILURE() << "cycle in the tree";
      return count;
    }
    const app::PARTICLE_INFO_ITEM &child = list.GetItem(x);
    EXPECT_GT(child.Bit, previousBit) << "children in increasing bit order, above the parent";
    // Compared from bit 0, a child's key must first differ from its parent's exactly at the
    // child's bit.
    EXPECT_EQ(app::FirstDifference(a.Key, child.Key, 0), child.Bit)
        << "a child equals its parent below its bit and differs at it";
    previousBit = child.Bit;
    count += CheckTree(list, x, depthGuard);
  }
  return count;
}

// An empty list has root -1 and counts 0; otherwise the root carries bit -1 and has no siblings.
int32_t CheckTree(const ParticleInfoList &list) {
  if (list.GetRoot() == -1)
    return 0;
  EXPECT_EQ(list.GetItem(list.GetRoot()).Bit, -1);
  EXPECT_EQ(list.GetItem(list.GetRoot()).NextSibling, -1);
  int32_t guard = 0;
  return CheckTree(list, list.GetRoot(), guard);
}

// a is all zero and b has the listed bits set, so the result is the lowest listed bit at or after
// start, or -1: with {3, 900}, start 4 skips bit 3 and finds 900, and start 901 finds nothing.
TEST(ParticleKeyBits, FirstDifferenceFindsTheLowestDifferingBitFromTheStart) {
  struct Case {
    std::vector<int32_t> flipped; // bits set in b only
    int32_t start;
    int32_t expected;
  } cases[] = {
      {{}, 0, -1},          {{0}, 0, 0},         {{5}, 0, 5},        {{63}, 0, 63},
      {{64}, 0, 64},        {{1343}, 0, 1343},   {{3, 900}, 0, 3},   {{3, 900}, 4, 900},
      {{3, 900}, 900, 900}, {{3, 900}, 901, -1}, {{1343}, 1344, -1}, {{70, 71}, 71, 71},
  };
  for (const Case &c : cases) {
    unsigned char a[app::ParticleKeySize] = {};
    unsigned char b[app::ParticleKeySize] = {};
    // Bit n is bit n % 8 of byte n / 8, so bit 900 is bit 4 of byte 112.
    for (int32_t bit : c.flipped)
      b[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
    EXPECT_EQ(app::FirstDifference(a, b, c.start), c.expected) << "start " << c.start;
  }
}

TEST(ParticleInfoList, SharesIdenticalRecordsAndEmptiesOnTheLastRelease) {
  ParticleInfoList list;
  EXPECT_TRUE(list.IsEmpty());
  const SPRAYSTYLE style = enginetest::EngineStyle();
  EXPECT_EQ(list.Register(style), 0);
  // The same record again returns the same position with its count raised to 2, and the first
  // registration reserves 64 positions.
  EXPECT_EQ(list.Register(style), 0);
  EXPECT_EQ(list.GetItem(0).References, 2);
  EXPECT_EQ(list.GetItemCount(), 1);
  EXPECT_EQ(list.GetCapacity(), 64);

  SPRAYSTYLE read = app::DefaultSprayStyle();
  app::ReadKey(list.GetItem(0), read);
  EXPECT_EQ(read.Brake, style.Brake);
  EXPECT_EQ(read.Life, style.Life);
  EXPECT_EQ(read.Color.Colors[0], style.Color.Colors[0]);

  list.Release(0);
  EXPECT_FALSE(list.IsEmpty());
  // Only the release that brings the count to 0 frees the position, which then heads the free
  // list.
  list.Release(0);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetFreeHead(), 0);

  // A list that became empty starts over at position 0.
  const SPRAYSTYLE other = WithLife(7);
  EXPECT_EQ(list.Register(other), 0);
  EXPECT_EQ(list.GetItemCount(), 1);
  EXPECT_EQ(list.GetFreeHead(), -1);
  EXPECT_EQ(list.GetCapacity(), 64);
}

TEST(ParticleInfoList, RecordsDifferingInLifeBranchInsideLifesBytes) {
  ParticleInfoList list;
  EXPECT_EQ(list.Register(WithLife(20)), 0);
  EXPECT_EQ(list.Register(WithLife(21)), 1);
  const int32_t bit = list.GetItem(1).Bit;
  EXPECT_GE(bit, int32_t(offsetof(SPRAYSTYLE, Life) * 8));
  EXPECT_LT(bit, int32_t((offsetof(SPRAYSTYLE, Life) + 4) * 8));
  // 20 is 10100b and 21 is 10101b, so the first difference is bit 0 of Life, expected in Life's
  // first byte.
  EXPECT_EQ(bit, int32_t(offsetof(SPRAYSTYLE, Life) * 8)); // 20 and 21 differ in bit 0
  EXPECT_EQ(list.GetItem(0).FirstChild, 1);
  EXPECT_EQ(CheckTree(list), 2);
}

TEST(ParticleInfoList, ReleasingAParentPromotesTheChildWithTheLargestBit) {
  ParticleInfoList list;
  // 20 = 10100b; 21, 22 and 16 each differ from it in one bit (0, 1 and 2) of Life.
  const int32_t root = list.Register(WithLife(20));
  const int32_t b0 = list.Register(WithLife(21));
  const int32_t b1 = list.Register(WithLife(22));
  const int32_t b2 = list.Register(WithLife(16));
  const int32_t lifeBit = int32_t(offsetof(SPRAYSTYLE, Life) * 8);
  EXPECT_EQ(list.GetItem(root).FirstChild, b0);
  EXPECT_EQ(list.GetItem(b0).NextSibling, b1);
  EXPECT_EQ(list.GetItem(b1).NextSibling, b2);
  EXPECT_EQ(list.GetItem(b2).Bit, lifeBit + 2);

  // 21, 22 and 16 sit under the root at bits 0, 1 and 2 of Life. 16 = 10000b has the largest bit
  // and takes the root's place with bit -1. 21 and 22 still first differ from 16 at bits 0 and 1,
  // so they stay its children in the same order.
  list.Release(root);
  EXPECT_EQ(list.GetRoot(), b2);
  EXPECT_EQ(list.GetItem(b2).Bit, -1);
  EXPECT_EQ(list.GetItem(b2).FirstChild, b0);
  EXPECT_EQ(list.GetItem(b0).NextSibling, b1);
  EXPECT_EQ(list.GetItem(b1).NextSibling, -1);
  EXPECT_EQ(CheckTree(list), 3);
  EXPECT_EQ(list.GetFreeHead(), root);

  // Every remaining key is still found; the freed position is reused for a new one.
  EXPECT_EQ(list.Register(WithLife(21)), b0);
  EXPECT_EQ(list.Register(WithLife(22)), b1);
  EXPECT_EQ(list.Register(WithLife(16)), b2);
  EXPECT_EQ(list.Register(WithLife(99)), root);
  EXPECT_EQ(list.GetItemCount(), 4);
  EXPECT_EQ(CheckTree(list), 4);
}

TEST(ParticleInfoList, GrowsInStepsOf64) {
  ParticleInfoList list;
  for (int32_t i = 0; i < 64; ++i)
    EXPECT_EQ(list.Register(WithLife(i)), i);
  EXPECT_EQ(list.GetCapacity(), 64);
  EXPECT_EQ(list.Register(WithLife(64)), 64);
  EXPECT_EQ(list.GetCapacity(), 128);
  EXPECT_EQ(list.GetItemCount(), 65);
  EXPECT_EQ(CheckTree(list), 65);
}

TEST(ParticleInfoList, FailuresChangeNothing) {
  ParticleInfoList list;
  for (int32_t i = 0; i < 64; ++i)
    list.Register(WithLife(i));
  // With FailCountdown at 0 the growth for the 65th record fails; setting it to -1 lets
  // allocations pass again, and the list must still hold 64 items and then accept the record.
  app::GetBufferHeapStatistics().FailCountdown = 0;
  try {
    list.Register(WithLife(64));
    ADD_FAILURE() << "growing without memory must throw";
  } catch (const app::Exception &e) {
    EXPECT_EQ(e.GetCode(), app::ErrorOutOfMemory);
  }
  app::GetBufferHeapStatistics().FailCountdown = -1;
  EXPECT_EQ(list.GetItemCount(), 64);
  EXPECT_EQ(CheckTree(list), 64);
  EXPECT_EQ(list.Register(WithLife(64)), 64);

  // Releasing what is not in use is refused: out of range, or free already.
  list.Release(3);
  EXPECT_THROW(list.Release(3), std::out_of_range);
  EXPECT_THROW(list.Release(-1), std::out_of_range);
  EXPECT_THROW(list.Release(65), std::out_of_range);
  EXPECT_EQ(list.GetFreeHead(), 3);
  EXPECT_EQ(CheckTree(list), 64);
}

// Random registrations and releases against a plain model of the reference counts: the tree
// keeps its invariants and holds exactly the keys in use, each once, with its count.
TEST(ParticleInfoList, KeepsItsInvariantsThroughRandomUse) {
  ParticleInfoList list;
  std::map<int32_t, int32_t> references; // index -> count
  std::map<int32_t, int32_t> indexOfVariant;
  std::map<int32_t, int32_t> variantOfIndex;
  Dice.Seed(12345);
  for (int32_t step = 0; step < 4000; ++step) {
    // variant packs the fields: bits 0-1 colour, bits 2-3 Repulsion, bit 4 UseSplit, the rest
    // Life. For example, 45 = 101101b gives colour 1, Repulsion 3, no split and Life 1.
    const int32_t variant = Dice.Next() % 160;
    if (Dice.Next() % 3 != 0 || references.empty()) {
      SPRAYSTYLE style = enginetest::EngineStyle();
      // One key for each variant, with differences spread over the key: colour, a double, a
      // flag and an int.
      style.Color.Colors[0] = static_cast<uint32_t>(variant & 3);
      style.Repulsion = (variant >> 2) & 3;
      style.UseSplit = ((variant >> 4) & 1) != 0;
      style.Life = variant >> 5;
      const int32_t index = list.Register(style);
      auto known = indexOfVariant.find(variant);
      // indexOfVariant can be stale once a freed position goes to another variant, so finding the
      // same index is expected only while the position is in use and still maps back to this
      // variant.
      if (known != indexOfVariant.end() && references.count(known->second) != 0 &&
          variantOfIndex[known->second] == variant)
        EXPECT_EQ(index, known->second) << "a key in use is found again";
      else
        EXPECT_EQ(references.count(index), 0u) << "a new key gets a position not in use";
      indexOfVariant[variant] = index;
      variantOfIndex[index] = variant;
      ++references[index];
    } else {
      auto it = references.begin();
      // A random position in use loses one reference; the model erases it at 0, so its size
      // matches the tree's item count.
      std::advance(it, Dice.Next() % static_cast<int32_t>(references.size()));
      const int32_t index = it->first;
      list.Release(index);
      if (--it->second == 0)
        references.erase(it);
    }
    ASSERT_EQ(CheckTree(list), static_cast<int32_t>(references.size())) << "step " << step;
    ASSERT_EQ(list.IsEmpty(), references.empty());
    for (const auto &r : references)
      ASSERT_EQ(list.GetItem(r.first).References, r.second);
  }
}

} // namespace
