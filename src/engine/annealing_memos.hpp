#pragma once
// What the annealing keeps between its moves: the formations an exchange
// changes, every formation's cover state by mask, the uncovered formations
// as masks, and the losses per game and number taken out. Most moves are
// rejected and leave the design as it was, so what a move asks of the design
// is kept until a change can move it; each structure says how it is kept up.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/annealing_triple_sums.hpp"
#include "engine/engine_state.hpp"
#include "engine/formation_rank.hpp"
#include "engine/number_mask.hpp"
#include "engine/params.hpp"
#include "engine/subset_lister.hpp"
#include "engine/tuning.hpp"
#include "engine/zeroed_table.hpp"

namespace zelmor {

// The formations an exchange changes, pair by pair (a outer, b inner): the
// ranks of in|a|b and out|a|b, as apply_swap takes them, and their masks;
// where the mask states lie by triple sums, also their indices there.
struct ExchangeFormations {
  std::vector<std::uint32_t> gains, losses;
  std::vector<NumberMask> gain_masks, loss_masks;
  std::vector<std::uint32_t> gain_sums, loss_sums;

  void reserve(std::size_t pairs) {
    if (gains.size() >= pairs) return;
    gains.resize(pairs);
    losses.resize(pairs);
    gain_masks.resize(pairs);
    loss_masks.resize(pairs);
    gain_sums.resize(pairs);
    loss_sums.resize(pairs);
  }
};

// A formation's mask state: kNoCover when no game covers it, kOneCover when
// one does, 0 for two or more. The short weighings add states up, up to 31
// of each kind: their ones are the sum's low five bits and their nones the
// bits above, one load and one addition per formation where a comparison and
// its flag take three.
inline constexpr std::uint8_t kOneCover = 1;
inline constexpr std::uint8_t kNoCover = 32;
inline constexpr std::size_t kMostSummed = kNoCover - 1;

inline std::uint8_t cover_state(std::uint16_t count) {
  return static_cast<std::uint8_t>((count == 1 ? kOneCover : 0) | (count == 0 ? kNoCover : 0));
}

// The single covers (low bits) less the uncovered (high bits) of a short weighing's sums.
inline std::int64_t summed_delta(std::uint64_t lost, std::uint64_t gained) {
  return static_cast<std::int64_t>(lost % kNoCover) - static_cast<std::int64_t>(gained / kNoCover);
}

// For sets whose ranks are whole-mask look-ups, every formation's mask
// state, indexed by its mask (2^v entries, mapped only where formations
// lie), or for the short moves of three numbers by its triple sum
// (ShortSums): the weighing asks only "none"
// and "one" of each formation it meets, and one load answers that where a
// rank and a count take two dependent ones. Kept up by the annealing itself
// as each count of an exchange changes; rebuilt after any other change,
// which is rare against the weighings. Anneal (12,6,4,4), which weighs from
// these alone, took 1.24 G instructions with states that add up and loads
// offset by out|b and in|b, against 1.475 G comparing each state.
class MaskStates {
 public:
  // By mask: 2^v entries, for sets with whole-mask ranks; by sums: the
  // formations of three numbers at their triple_index.
  enum class Layout { None, ByMask, BySums };

  explicit MaskStates(const EngineState& state, Layout layout = Layout::ByMask) {
    if (layout == Layout::ByMask && state.rank.direct()) {
      states_ = ZeroedTable<std::uint8_t>(std::size_t{1} << state.params.v);
    } else if (layout == Layout::BySums) {
      states_ = ZeroedTable<std::uint8_t>(triple_index_count(state.params.v));
      by_sums_ = true;
    }
  }
  bool on() const { return !states_.empty(); }
  bool by_sums() const { return by_sums_; }
  const std::uint8_t* data() const { return states_.data(); }
  std::uint8_t* data() { return states_.data(); }

  void rebuild(const EngineState& state) {
    if (!on()) return;
    for (std::uint32_t f = 0; f < state.cover_count.size(); ++f) set(state, f);
  }
  // After a change of the counts of these formations.
  void refresh(const EngineState& state, const std::uint32_t* formations, std::size_t n) {
    if (!on()) return;
    for (std::size_t i = 0; i < n; ++i) set(state, formations[i]);
  }

 private:
  void set(const EngineState& state, std::uint32_t f) {
    const std::uint16_t c = state.cover_count[f];
    const NumberMask mask = state.rank.unrank(f);
    states_[by_sums_ ? triple_index(mask) : mask] = cover_state(c);
  }
  ZeroedTable<std::uint8_t> states_;
  bool by_sums_ = false;
};

// Whether formation x has a single cover: from the mask states where ranks
// are whole-mask look-ups (Chunks 0), else from its count.
template <unsigned Chunks>
[[gnu::always_inline]] inline bool single_cover(const FormationRanker::View& rank, const std::uint16_t* count,
                                                const std::uint8_t* states, NumberMask x) {
  if constexpr (Chunks == 0) {
    (void)rank;
    (void)count;
    return states[x] == kOneCover;
  } else {
    (void)states;
    return count[rank.rank<Chunks>(x)] == 1;
  }
}

// The masks of the uncovered formations, place by place as in
// state.uncovered: a move draws its formation with one load from them, where
// the formation's index and its unrank take two in a row.
void list_uncovered(const EngineState& state, std::vector<NumberMask>& masks);

// The uncovered formations as masks, unranked again only when the design has
// changed since (a rejected move changes nothing), with, per number, the
// set of those that hold it. Moves late in a repair, nearly all of them, see
// a handful of uncovered formations, and the gains of an exchange are
// exactly those of them it would cover: far fewer than the pairs it would
// rank.
class UncoveredMasks {
 public:
  static constexpr std::size_t kWords = 4;           // 64-formation words per number
  static constexpr std::size_t kMost = 64 * kWords;  // formations the number sets can hold

  static constexpr std::size_t kFew = 64;

  // Sets of at most `most` formations (up to kMost): past it, every pair is
  // weighed instead.
  explicit UncoveredMasks(std::size_t most) : most_(std::min(most, kMost)) {}

  // The most formations worth the sets for moves of this many pairs: about
  // as many as the pairs, between kFew and kMost. Past them, a scan of the
  // sets and their rebuilding after each accepted move cost more than the
  // ranks of every pair: anneal (18,8,4,4), of 35 pairs, 0.46 s with 32 or
  // 64 and 0.58 s with 128; (21,7,4,5), of 260 pairs, 0.40 s with 64 and
  // 0.30 s with 128 or 256; (19,6,4,5), of 120, 0.91 s with 64 and 0.75 s
  // with 128 (bench/HISTORY.md).
  static std::size_t worth(std::size_t pairs) { return std::clamp(pairs, kFew, kMost); }

  // False when more than `most` formations are uncovered.
  bool refresh(const std::vector<NumberMask>& uncovered, std::uint64_t version) {
    if (version != version_) {
      version_ = version;
      const std::size_t n = uncovered.size();
      if (n > most_) return held_ = false;
      // Only the words that hold formations are read: the sets clear those.
      words_ = (n + 63) / 64;
      for (std::size_t number = 0; number < 64; ++number) {
        for (std::size_t w = 0; w < words_; ++w) holding_[number][w] = 0;
      }
      for (std::size_t i = 0; i < n; ++i) {
        const NumberMask f = uncovered[i];
        masks_[i] = f;
        for (NumberMask rest = f; rest != 0; rest &= rest - 1)
          holding_[std::countr_zero(rest)][i / 64] |= std::uint64_t{1} << (i % 64);
      }
      held_ = true;
    }
    return held_;
  }

  // The uncovered formations that the exchange of out for in in `game` would
  // cover: those that hold in, not out, and t - 1 numbers of the game (an
  // uncovered formation holds fewer than t). Each is one pair in|a|b with
  // count 0, a its numbers in the game and b the rest.
  template <class Bits>
  [[gnu::always_inline]] std::int64_t gains(NumberMask game, NumberMask out, NumberMask in, unsigned t) const {
    std::int64_t gains = 0;
    const std::uint64_t* with_in = holding_[std::countr_zero(in)];
    const std::uint64_t* with_out = holding_[std::countr_zero(out)];
    for (std::size_t w = 0; w < words_; ++w) {
      const NumberMask* masks = masks_ + 64 * w;
      for (std::uint64_t i = with_in[w] & ~with_out[w]; i != 0; i &= i - 1) {
        gains += Bits::count(masks[std::countr_zero(i)] & game) + 1 == t;
      }
    }
    return gains;
  }

 private:
  NumberMask masks_[kMost] = {};
  std::uint64_t holding_[64][kWords] = {};  // per number: bit i of word i / 64 when formation i holds it
  std::size_t most_;
  std::size_t words_ = 0;  // words that hold formations
  std::uint64_t version_ = ~std::uint64_t{0};
  bool held_ = false;
};

// Per (slot, out): the formations out|a|b with a single cover, b over all
// m - t numbers outside the game, counted in all and per number they hold,
// so the losses of any in are one subtraction (the pairs of a move are those
// whose b leaves in out). A rejected move leaves everything as it was, and
// the next moves weigh the same few games and numbers again; an accepted one
// drops the entries of its own slot and brings the others up to date with
// the formations whose single cover it changes. It came with the gain sets
// and the greedy memo, its look-up inline and its fill out of line later
// (goals steps 5, 6 and 18 in bench/HISTORY.md).
class LossMemo {
 public:
  // a_lister: the t - 1 of k - 1; all_b_lister: the m - t of the v - k outside.
  LossMemo(const SubsetLister& a_lister, const SubsetLister& all_b_lister, const ParamsDto& p, std::size_t slots)
      : a_(a_lister.count()),
        b_(all_b_lister.count()),
        t_(p.t),
        stride_(3 + (std::size_t{p.v} + 3) / 4),
        a_lister_(a_lister),
        b_lister_(all_b_lister) {
    // One entry per slot and number where that is not too many, else a
    // direct-mapped table of them.
    direct_ = slots * 64 <= kMaxEntries;
    entries_ = direct_ ? slots * 64 : kMaxEntries;
    table_.assign(entries_ * stride_, 0);
    for (std::size_t i = 0; i < entries_; ++i) table_[i * stride_] = kEmpty;
  }

  // Inline, with the rare fill out of line: a move asks this once.
  template <unsigned Chunks>
  [[gnu::always_inline]] std::int64_t losses(const EngineState& state, const std::uint8_t* states, std::uint32_t slot,
                                             NumberMask out, NumberMask in) {
    const std::uint64_t key = std::uint64_t{slot} * 64 + static_cast<unsigned>(std::countr_zero(out));
    std::uint64_t* e = entry(key);
    if (e[0] != key) fill<Chunks>(state, states, slot, out, e, key);
    return static_cast<std::int64_t>(e[1]) - per_number(e)[std::countr_zero(in)];
  }

  // The slot's game changed: its entries are of another game.
  void forget(std::uint32_t slot, NumberMask game) {
    for (NumberMask rest = game; rest != 0; rest &= rest - 1) {
      const std::uint64_t key = std::uint64_t{slot} * 64 + static_cast<unsigned>(std::countr_zero(rest));
      std::uint64_t* e = entry(key);
      if (e[0] == key) e[0] = kEmpty;
    }
  }
  // Formation f (a mask) gained (by +1) or lost (-1) its single cover by the
  // slot with this game.
  template <class Bits>
  [[gnu::always_inline]] void sole_changed(std::uint32_t slot, NumberMask game, NumberMask f, int by) {
    const NumberMask inside = f & game;
    if (Bits::count(inside) != t_) return;  // met in more than t numbers: in no entry
    const NumberMask outside = f & ~game;
    for (NumberMask rest = inside; rest != 0; rest &= rest - 1) {
      const std::uint64_t key = std::uint64_t{slot} * 64 + static_cast<unsigned>(std::countr_zero(rest));
      std::uint64_t* e = entry(key);
      if (e[0] != key) continue;
      e[1] = static_cast<std::uint64_t>(static_cast<std::int64_t>(e[1]) + by);
      std::uint16_t* per = per_number(e);
      for (NumberMask b = outside; b != 0; b &= b - 1)
        per[std::countr_zero(b)] = static_cast<std::uint16_t>(per[std::countr_zero(b)] + by);
    }
  }
  // An accepted exchange in the slot, whose game was `game`, before its
  // counts are applied: the slot's entries go, and the slots whose single
  // covers it changes are brought up to date: the sole cover of a formation
  // it gains a second cover for, and the other cover of one it leaves with one.
  template <class Bits>
  [[gnu::always_inline]] void exchanging(const EngineState& state, std::uint32_t slot, NumberMask game,
                                         const ExchangeFormations& formations, std::size_t pairs) {
    const std::uint32_t* gains = formations.gains.data();
    const std::uint32_t* losses = formations.losses.data();
    const std::uint16_t* count = state.cover_count.data();
    const std::uint32_t* cover = state.cover_xor.data();
    const NumberMask* games = state.games.data();
    forget(slot, game);
    for (std::size_t i = 0; i < pairs; ++i) {
      if (count[gains[i]] == 1) {
        const std::uint32_t d = cover[gains[i]];
        sole_changed<Bits>(d, games[d], formations.gain_masks[i], -1);
      }
      if (count[losses[i]] == 2) {
        const std::uint32_t d = cover[losses[i]] ^ slot;
        sole_changed<Bits>(d, games[d], formations.loss_masks[i], +1);
      }
    }
  }
  void forget_all() {
    for (std::size_t i = 0; i < entries_; ++i) table_[i * stride_] = kEmpty;
  }

  // Whether an entry's fill, which ranks this many formations, is cheap enough
  // against the loss count that stops at a sure rejection (and fits 16 bits).
  static bool fits(std::size_t formations) { return formations <= kMostMemoFill; }

 private:
  static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
  static constexpr std::size_t kMaxEntries = std::size_t{1} << 14;
  // An entry: key, total, then 16-bit counts per number (v of them).
  std::uint64_t* entry(std::uint64_t key) {
    const std::size_t i =
        direct_ ? static_cast<std::size_t>(key) : static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ULL) >> 50);
    return table_.data() + i * stride_;
  }
  static std::uint16_t* per_number(std::uint64_t* e) { return reinterpret_cast<std::uint16_t*>(e + 2); }

  template <unsigned Chunks>
  [[gnu::noinline]] void fill(const EngineState& state, const std::uint8_t* states, std::uint32_t slot, NumberMask out,
                              std::uint64_t* e, std::uint64_t key) {
    const NumberMask game = state.games[slot];
    a_list_.resize(a_);
    b_list_.resize(b_);
    a_lister_.list(game & ~out, a_list_.data());
    b_lister_.list(state.full_mask & ~game, b_list_.data());
    const FormationRanker::View rank = state.rank.view();
    const std::uint16_t* count = state.cover_count.data();
    std::uint16_t* per = per_number(e);
    std::fill(per, per + (stride_ - 2) * 4, std::uint16_t{0});
    std::uint64_t total = 0;
    for (std::size_t x = 0; x < a_; ++x) {
      const NumberMask with_out = out | a_list_[x];
      // b holds none of with_out's numbers: with the mask states, with_out | b
      // is with_out + b, which the load's address adds.
      const std::uint8_t* row = states != nullptr ? states + with_out : nullptr;
      for (std::size_t y = 0; y < b_; ++y) {
        const bool single = Chunks == 0 ? row[b_list_[y]] == kOneCover
                                        : single_cover<Chunks>(rank, count, states, with_out | b_list_[y]);
        if (!single) continue;
        ++total;
        for (NumberMask rest = b_list_[y]; rest != 0; rest &= rest - 1) ++per[std::countr_zero(rest)];
      }
    }
    e[0] = key;
    e[1] = total;
  }

  std::size_t a_, b_;
  unsigned t_;
  std::size_t stride_;  // words per entry
  const SubsetLister& a_lister_;
  const SubsetLister& b_lister_;
  std::vector<NumberMask> a_list_, b_list_;
  bool direct_ = false;
  std::size_t entries_ = 0;
  std::vector<std::uint64_t> table_;
};

}  // namespace zelmor
