/*
 * Checks the figures the engine previews before a run: which parameter rule fails first, the
 * formation, full-wheel, lower-bound and memory counts, saturation at the 128-bit maximum for huge
 * fields, and the text forms (guarantee labels, sentence, JSON and decimal digits). Parameters are
 * written in the order v, k, t, m, as the failure messages print them. build_preview must fill
 * every figure even for sets check_params rejects, so the figure tests cover both.
 */
#include "engine/preview.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <vector>

#include "engine/combinatorics.hpp"

namespace zelmor {
namespace {

// The expected texts are compared with check_params' result as text, so they must match it
// character for character, accents included.
constexpr const char* kRule1 = "Dezenas deve ficar entre 3 e 64";
constexpr const char* kRule2 = "Por jogo deve ficar entre 1 e Dezenas-1";
constexpr const char* kRule3 = "Garantia deve ficar entre 1 e Por jogo";
constexpr const char* kRule4 = "Condição deve ficar entre Garantia e Dezenas-1";
constexpr const char* kRule5 = "C(Dezenas,Condição) acima de 120 milhões de formações";

TEST(CheckParams, ReportsTheFirstRuleThatFails) {
  struct Case {
    ParamsDto p;
    const char* error;
  };  // nullptr: valid
  // {2,0,0,0} breaks rules 1 to 4 but must report rule 1, and {10,5,0,5} passes rule 2 before t =
  // 0 breaks rule 3, so the rows pin the order of the checks. For rule 5, {64,6,6,8} gives C(64,8)
  // = 4,426,165,368 formations, above the limit, while C(64,6) stays under it.
  const Case cases[] = {
      {{15, 6, 4, 5}, nullptr},  {{2, 0, 0, 0}, kRule1},     {{65, 6, 4, 5}, kRule1},  {{3, 2, 1, 2}, nullptr},
      {{10, 9, 3, 9}, nullptr},  // k = v-1 and m = v-1
      {{10, 5, 5, 6}, nullptr},  // t = k
      {{10, 10, 3, 5}, kRule2},  {{10, 0, 0, 5}, kRule2},    {{10, 5, 0, 5}, kRule3},  {{10, 5, 6, 6}, kRule3},
      {{10, 5, 3, 10}, kRule4},  {{10, 5, 3, 2}, kRule4},    {{64, 6, 6, 6}, nullptr},  // C(64,6), about 75 million
      {{64, 6, 6, 8}, kRule5},   {{64, 63, 1, 63}, nullptr},                            // 64 formations
      {{64, 10, 2, 32}, kRule5},
  };
  for (const Case& c : cases) {
    const auto error = check_params(c.p);
    if (c.error == nullptr) {
      // The message dereferences the error only when the expectation fails, which is exactly when
      // an error exists.
      EXPECT_FALSE(error.has_value()) << c.p.v << "," << c.p.k << "," << c.p.t << "," << c.p.m << ": " << *error;
    } else {
      EXPECT_EQ(error.value_or("(valid)"), c.error) << c.p.v << "," << c.p.k << "," << c.p.t << "," << c.p.m;
    }
  }
}

TEST(BuildPreview, FillsEveryFigureForValidAndInvalidSets) {
  struct Case {
    ParamsDto p;
    bool valid;
    u128 formations, full_wheel, lower_bound;
    bool schonheim;
  };
  // Formations are C(v,m) and the full wheel C(v,k): for {15,6,4,5}, C(15,5) = 3003 and C(15,6) =
  // 5005. In these rows the Schönheim flag is set exactly where t equals m, and {8,3,1,1} gives
  // the bound ceil(8/3) = 3.
  const Case cases[] = {
      {{15, 6, 4, 5}, true, 3003, 5005, 22, false},  // S = 141
      {{10, 5, 3, 3}, true, 120, 252, 14, true},
      {{8, 3, 1, 1}, true, 8, 56, 3, true},
      {{9, 4, 2, 2}, true, 36, 126, 7, true},
      {{70, 6, 4, 5}, false, 12103014, 131115985, 12529, false},      // out of range, bound still computed
      {{15, 6, 0, 5}, false, 3003, 5005, 0, false},                   // t = 0: no bound
      {{10, 10, 3, 5}, false, 252, 1, 0, false},                      // k = v: no bound
      {{10, 5, 3, 11}, false, 0, 252, 0, false},                      // m > v: no formations
      {{64, 6, 6, 8}, false, 4426165368u, 74974368, 2677656, false},  // only rule 5 fails
      {{100, 6, 4, 5}, false, 75287520, 1192052400, 53170, false},
      {{99, 98, 97, 97}, false, 4851, 99, 98, true},
  };
  for (const Case& c : cases) {
    const Preview pv = build_preview(c.p);
    SCOPED_TRACE(std::to_string(c.p.v) + "," + std::to_string(c.p.k) + "," + std::to_string(c.p.t) + "," +
                 std::to_string(c.p.m));
    EXPECT_EQ(pv.valid, c.valid);
    EXPECT_EQ(pv.error.has_value(), !c.valid);
    EXPECT_TRUE(pv.formations == c.formations) << u128_decimal(pv.formations);
    EXPECT_TRUE(pv.full_wheel == c.full_wheel) << u128_decimal(pv.full_wheel);
    EXPECT_TRUE(pv.lower_bound == c.lower_bound) << u128_decimal(pv.lower_bound);
    // Memory is 14 bytes per formation, so 3003 formations give 42,042 bytes, the figure the JSON
    // test expects.
    EXPECT_TRUE(pv.memory_bytes == c.formations * 14) << u128_decimal(pv.memory_bytes);
    EXPECT_EQ(pv.lower_bound_is_schonheim, c.schonheim);
  }
  EXPECT_EQ(build_preview({70, 6, 4, 5}).error, kRule1);
  EXPECT_EQ(build_preview({15, 6, 4, 5}).sentence, "se 5 das sorteadas estiverem entre as 15, garanto quadra");
  EXPECT_EQ(build_preview({15, 6, 0, 5}).sentence, "se 5 das sorteadas estiverem entre as 15, garanto 0 acertos");
}

TEST(BuildPreview, GivesDefinedSaturatedFiguresForHugeFields) {
  constexpr std::uint32_t kBig = 4'000'000'000u;
  // Formations far beyond 128 bits: saturated, and no counting bound from them.
  Preview pv = build_preview({kBig, kBig / 2, kBig / 4, kBig / 4 * 3});
  EXPECT_FALSE(pv.valid);
  EXPECT_TRUE(pv.formations == kU128Max);
  EXPECT_TRUE(pv.full_wheel == kU128Max);
  EXPECT_TRUE(pv.memory_bytes == kU128Max);
  EXPECT_TRUE(pv.lower_bound == 0);
  // A small formation count but a Schönheim recursion billions of levels deep.
  pv = build_preview({kBig, kBig - 1, kBig - 2, kBig - 2});
  EXPECT_TRUE(pv.formations == u128{kBig} * (kBig - 1) / 2);
  // A 0 bound with the flag set means the Schönheim kind was chosen but no figure was produced.
  EXPECT_TRUE(pv.lower_bound == 0);
  EXPECT_TRUE(pv.lower_bound_is_schonheim);
  // Few numbers outside the game: the counting bound's sum stays short.
  pv = build_preview({kBig, kBig - 1, 1, kBig - 3});
  EXPECT_TRUE(pv.lower_bound == 1);
  // A Schönheim bound that outgrows 128 bits stays a true bound.
  EXPECT_TRUE(schonheim_bound(1000, 2, 2) == 499500);
  EXPECT_TRUE(schonheim_bound(kBig, 5, 5) == kU128Max);
  EXPECT_TRUE(schonheim_bound(kBig, 1, 1) == kBig);
  EXPECT_TRUE(schonheim_bound(1024, 130, 130) > 0);
  EXPECT_TRUE(schonheim_bound(10, 3, 4) == 0);
}

TEST(Binomial128, IsExactUpToTheLastFittingValueAndSaturatesAbove) {
  EXPECT_TRUE(binomial128(15, 5) == 3003);
  EXPECT_TRUE(binomial128(5, 6) == 0);
  EXPECT_TRUE(binomial128(0, 0) == 1);
  // C(131,65) still fits below 2^128 while C(132,66) does not, so the latter reads as kU128Max.
  EXPECT_EQ(u128_decimal(binomial128(128, 64)), "23951146041928082866135587776380551750");
  EXPECT_EQ(u128_decimal(binomial128(131, 65)), "188694833082770476622296176145946360850");
  EXPECT_TRUE(binomial128(132, 66) == kU128Max);
  EXPECT_TRUE(binomial128(4'000'000'000u, 2'000'000'000u) == kU128Max);
  // A huge n with j = 1 must stay exact, so the size of n alone must not trigger saturation.
  EXPECT_TRUE(binomial128(~std::uint64_t{0}, 1) == ~std::uint64_t{0});
}

// Above 64 numbers the figures are computed, not looked up: they must go on
// from the table's last row by Pascal's rule, saturating where it does.
TEST(Binomial128, ContinuesTheTableByPascalsRuleAndSaturatesWhereItDoes) {
  // Row 64 of kBinomials starts at index 64*65, as each row holds 65 entries for j = 0..64.
  std::vector<u128> row(kBinomials.data() + 64 * 65, kBinomials.data() + 64 * 65 + 65);
  for (std::uint64_t n = 65; n <= 140; ++n) {
    std::vector<u128> next(n + 1, 1);
    // The overflow test comes before the addition because unsigned 128-bit addition would wrap; a
    // saturated parent makes every sum it feeds saturate too.
    for (std::uint64_t j = 1; j < n; ++j) next[j] = row[j - 1] > kU128Max - row[j] ? kU128Max : row[j - 1] + row[j];
    for (std::uint64_t j = 0; j <= n; ++j) {
      ASSERT_TRUE(binomial128(n, j) == next[j]) << n << " " << j << " " << u128_decimal(binomial128(n, j));
    }
    row = std::move(next);
  }
}

TEST(GuaranteeLabel, NamesTheHitsAndSpellsOutTheRest) {
  const char* expected[] = {"0 acertos", "1 acerto", "duque", "terno", "quadra", "quina", "sena", "7 acertos"};
  // Only 1 takes the singular form; 2 to 6 have names, and every other count is spelled out with
  // "acertos".
  for (std::uint32_t t = 0; t < 8; ++t) EXPECT_EQ(guarantee_label(t), expected[t]) << t;
  EXPECT_EQ(guarantee_label(4'294'967'295u), "4294967295 acertos");
}

TEST(WritePreview, WritesTheKeysInOrderWithPlainIntegers) {
  EXPECT_EQ(write_preview(build_preview({15, 6, 4, 5})),
            "{\"valid\":true,\"error\":null,\"formations\":3003,\"full_wheel\":5005,\"lower_bound\":22,"
            "\"lower_bound_is_schonheim\":false,\"memory_bytes\":42042,"
            "\"sentence\":\"se 5 das sorteadas estiverem entre as 15, garanto quadra\"}");
  // An invalid set still carries its figures: for v = 2, C(2,0) = 1 formation and 14 bytes, and t
  // = m = 0 sets the Schönheim flag with a bound of 0.
  EXPECT_EQ(write_preview(build_preview({2, 0, 0, 0})),
            "{\"valid\":false,\"error\":\"Dezenas deve ficar entre 3 e 64\",\"formations\":1,\"full_wheel\":1,"
            "\"lower_bound\":0,\"lower_bound_is_schonheim\":true,\"memory_bytes\":14,"
            "\"sentence\":\"se 0 das sorteadas estiverem entre as 2, garanto 0 acertos\"}");
  // A default Preview with hand-set fields tests the escaping of quotes, backslash and newline,
  // and that non-ASCII UTF-8 text passes through.
  Preview odd;
  odd.formations = kU128Max;
  odd.error = "a \"quoted\" \\ text\n";
  odd.sentence = "Condição";
  const std::string text = write_preview(odd);
  const auto parsed = nlohmann::ordered_json::parse(text);  // valid JSON, texts round-trip
  EXPECT_EQ(parsed["error"], *odd.error);
  EXPECT_EQ(parsed["sentence"], "Condição");
  // The maximum is looked for in the raw text, because nlohmann's parser cannot hold a value above
  // 64 bits as an integer.
  EXPECT_NE(text.find("\"formations\":340282366920938463463374607431768211455,"), std::string::npos);
}

TEST(U128Decimal, WritesEveryDigit) {
  EXPECT_EQ(u128_decimal(0), "0");
  EXPECT_EQ(u128_decimal(42042), "42042");
  EXPECT_EQ(u128_decimal(u128{10'000'000'000'000'000'000u} * 10), "100000000000000000000");
  EXPECT_EQ(u128_decimal(kU128Max), "340282366920938463463374607431768211455");
}

}  // namespace
}  // namespace zelmor
