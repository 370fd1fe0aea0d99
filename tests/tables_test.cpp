// SPDX-License-Identifier: GPL-2.0-or-later
// The wave and step tables and the random source behind the step tables.
#include "show/tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

namespace vantrel {
namespace {

// Checks the filled tables against known entries, a separately computed wave and the draws of a
// fixed seed. The first call of filled() builds the tables once, and the tests then share them
// read-only. The random source is also tested alone, with a new object per test, because the step
// tables' expected values depend on its sequence.
const Tables& filled() {
  static const Tables tables = [] {
    Tables t;
    fillTables(t);
    return t;
  }();
  return tables;
}

struct Probe {
  const char* table;
  int index;
  int value;
};

// A name that matches none of the five above falls through to cos200, so a further table needs its
// own line before the last.
int lookup(const Tables& t, const std::string& name, int i) {
  if (name == "wave640") return t.wave640.at(i);
  if (name == "wave400") return t.wave400.at(i);
  if (name == "sin320") return t.sin320.at(i);
  if (name == "cos320") return t.cos320.at(i);
  if (name == "sin200") return t.sin200.at(i);
  return t.cos200.at(i);
}

TEST(Tables, KnownEntries) {
  const Probe probes[] = {
      {"wave640", 0, 0},     {"wave640", 160, 640}, {"wave640", 320, 0},   {"wave640", 480, -640}, {"wave640", 640, 0},
      {"wave640", 800, 640}, {"wave640", 1280, 0},  {"wave400", 100, 400}, {"wave400", 300, -400}, {"wave400", 800, 0},
      {"sin320", 0, 31},     {"sin320", 80, 62},    {"sin320", 240, 0},    {"cos320", 0, 62},      {"cos320", 80, 31},
      {"cos320", 160, 0},    {"sin200", 50, 62},    {"sin200", 150, 0},    {"cos200", 100, 0},     {"cos200", 400, 62},
  };
  for (const Probe& p : probes)
    EXPECT_EQ(lookup(filled(), p.table, p.index), p.value) << p.table << "[" << p.index << "]";
}

TEST(Tables, CosineTablesOpenSlowly) {
  // Rounding keeps the peak flat: entry 9 is 31 * cos(2*pi*9/320) + 31, about 61.52, and rounds to
  // 62, while entry 10 gives 61.40 and so 61. With the period of 200 the drop comes at entry 6.
  const std::vector<int16_t> cos320Start = {62, 62, 62, 62, 62, 62, 62, 62, 62, 62, 61, 61};
  const std::vector<int16_t> cos200Start = {62, 62, 62, 62, 62, 62, 61, 61, 61, 61, 60, 60};
  EXPECT_EQ(std::vector<int16_t>(filled().cos320.begin(), filled().cos320.begin() + 12), cos320Start);
  EXPECT_EQ(std::vector<int16_t>(filled().cos200.begin(), filled().cos200.begin() + 12), cos200Start);
}

// The show's constant is not exactly 2*pi, yet every entry must come out as
// a true sine would give it: compare each table against an independent
// computation over its whole length.
template <size_t N>
void expectWave(std::span<const int16_t, N> table, double amplitude, double offset, double period, bool cosine,
                const char* name) {
  int mismatches = 0;
  for (size_t i = 0; i < N; ++i) {
    const double angle = 2.0 * std::numbers::pi * double(i) / period;
    const double expected = std::nearbyint(amplitude * (cosine ? std::cos(angle) : std::sin(angle)) + offset);
    // The count rises only on a mismatch, so at most three failures are printed per table.
    if (table[i] != expected && ++mismatches <= 3)
      ADD_FAILURE() << name << "[" << i << "] = " << table[i] << ", want " << expected;
  }
}

TEST(Tables, EveryEntryMatchesTheTrueWave) {
  const Tables& t = filled();
  expectWave(std::span(t.wave640), 640, 0, 640, false, "wave640");
  expectWave(std::span(t.wave400), 400, 0, 400, false, "wave400");
  expectWave(std::span(t.sin320), 31, 31, 320, false, "sin320");
  expectWave(std::span(t.cos320), 31, 31, 320, true, "cos320");
  expectWave(std::span(t.sin200), 31, 31, 200, false, "sin200");
  expectWave(std::span(t.cos200), 31, 31, 200, true, "cos200");
}

TEST(RandomSource, FirstDrawsFromTheFixedSeed) {
  // Each draw is a 24-bit whole number over 2^24, which a float holds exactly, so plain equality
  // works. The first step: 0x50000 * 0xFD43FD leaves 0xF10000 in the low 24 bits, and adding
  // 0xC39EC3 gives 0xB49EC3, which is 11837123.
  RandomSource random;
  // seed <- (seed * 0xFD43FD + 0xC39EC3) mod 2^24, from 0x50000.
  EXPECT_EQ(random.next(), 11837123.0f / 16777216.0f);
  EXPECT_EQ(random.next(), 8949370.0f / 16777216.0f);
  EXPECT_EQ(random.next(), 9722709.0f / 16777216.0f);
}

TEST(RandomSource, StaysInTheUnitInterval) {
  RandomSource random;
  for (int i = 0; i < 1 << 16; ++i) {
    const float r = random.next();
    ASSERT_GE(r, 0.0f);
    // The highest possible draw, 16777215 / 16777216, is still a float below 1, so the bound can
    // be strict.
    ASSERT_LT(r, 1.0f);
  }
}

TEST(StepTables, BeginAsTheSeedDictates) {
  const Tables& t = filled();
  // The first three draws, about 0.71, 0.53 and 0.58, fit 1 + floor(3 * draw): 3, 2, 2.
  EXPECT_EQ(std::vector<int16_t>(t.slowSteps.begin(), t.slowSteps.begin() + 8),
            (std::vector<int16_t>{3, 2, 2, 1, 1, 3, 1, 3}));
  // fastSteps takes draws 257 onwards, after all of slowSteps.
  EXPECT_EQ(std::vector<int16_t>(t.fastSteps.begin(), t.fastSteps.begin() + 8),
            (std::vector<int16_t>{3, 6, 6, 5, 10, 9, 8, 6}));
}

TEST(StepTables, EntriesStayInRangeAndReachBothEnds) {
  const Tables& t = filled();
  // Equality on the lowest entry proves two things: nothing lies below 1, and 1 does occur.
  EXPECT_EQ(*std::min_element(t.slowSteps.begin(), t.slowSteps.end()), 1);
  EXPECT_EQ(*std::max_element(t.slowSteps.begin(), t.slowSteps.end()), 3);
  EXPECT_EQ(*std::min_element(t.fastSteps.begin(), t.fastSteps.end()), 3);
  EXPECT_EQ(*std::max_element(t.fastSteps.begin(), t.fastSteps.end()), 10);
}

}  // namespace
}  // namespace vantrel
