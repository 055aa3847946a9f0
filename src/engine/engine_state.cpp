#include "engine/engine_state.hpp"

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <new>
#include <numeric>

#include "engine/fetch_ahead.hpp"
#include "engine/subset_walk.hpp"
#include "engine/union_ranks.hpp"

namespace zelmor {

namespace {

// Visits the index of every formation meeting the game in at least t numbers,
// in the order of for_each_covered_formation: j = t..min(m, k), then the
// j-subsets of the game (outer), then the (m-j)-subsets of the other numbers
// (inner). Its own copy of that walk: built on the shared one, add_game and
// remove_game ran 1-2 % more instructions.
template <class Visit>
void for_each_covered_mask(const EngineState& state, NumberMask game, Visit&& visit) {
  const ParamsDto& p = state.params;
  const NumberMask outside = state.full_mask & ~game;
  const unsigned top = std::min(p.m, p.k);
  for (unsigned j = p.t; j <= top; ++j) {
    if (p.m - j > p.v - p.k) continue;
    for_each_subset(game, j, [&](NumberMask a) {
      return for_each_subset(outside, p.m - j, [&](NumberMask b) {
        visit(a | b);
        return true;
      });
    });
  }
}

template <class Visit>
void for_each_covered_index(const EngineState& state, NumberMask game, Visit&& visit) {
  for_each_covered_mask(state, game, [&](NumberMask f) { visit(state.rank(f), f); });
}

// The sets large enough for their counts to be fetched ahead (their counts
// outgrow the second-level cache).
constexpr std::size_t kAheadFormations = std::size_t{1} << 16;

// Formations ranked by the byte tables ahead of their counts, and the most
// B subsets per A subset ranked together as sums.
constexpr std::size_t kBatch = 256;
constexpr std::size_t kUnionBatch = 4096;

// Calls visit(ranks[i], formation_of(i)) for i < n, fetching the counts a
// few ahead where the set is large enough for it. The lists an update
// writes are chosen here, once per call: chosen per formation, the fetch
// took more instructions than the update. Outside a reduction the fetch
// leaves out the places in the uncovered list, which only the few updates
// that cover or uncover a formation write.
template <bool Ahead, class FormationOf, class Visit>
[[gnu::always_inline]] inline void visit_counted(const EngineState& state, const std::uint32_t* ranks, std::size_t n,
                                                 FormationOf&& formation_of, Visit&& visit) {
  if constexpr (Ahead) {
    if (state.sole_lists_kept) {
      const bool bytes = state.xor_dropped;
      const char* const entries = bytes ? reinterpret_cast<const char*>(state.cover_bytes.data())
                                        : reinterpret_cast<const char*>(state.covers.data());
      const std::size_t size = bytes ? 1 : sizeof(EngineState::Cover);
      return visit_ranked<true>(
          n, [&](std::size_t i) { return FetchList{{entries + ranks[i] * size}, 1}; },
          [&](std::size_t i) { visit(ranks[i], formation_of(i)); });
    }
  }
  const std::uint16_t* const counts = state.cover_count.data();
  const std::uint32_t* const xors = state.cover_xor.data();
  visit_ranked<Ahead>(
      n, [&](std::size_t i) { return FetchList{{counts + ranks[i], xors + ranks[i]}, 2}; },
      [&](std::size_t i) { visit(ranks[i], formation_of(i)); });
}

// for_each_covered_index in the same order, ranked ahead of the visits: each
// A subset's formations together as sums (UnionRanks) where it has enough of
// them, with j = m (each A subset one formation) all the game's at once,
// and otherwise a batch at a time by the byte tables.
template <bool Ahead, unsigned Chunks, class Visit>
void for_each_covered_ranked(const EngineState& state, NumberMask game, Visit&& visit) {
  const ParamsDto& p = state.params;
  const unsigned top = std::min(p.m, p.k);
  const NumberMask outside = state.full_mask & ~game;
  const FormationRanker::View rank = state.rank.view();
  std::uint32_t ranks[kUnionBatch + UnionRanks::kSlack];
  NumberMask others[kUnionBatch];
  NumberMask formations[kBatch];
  std::size_t n = 0;
  const auto flush = [&] {
    visit_counted<Ahead>(
        state, ranks, n, [&](std::size_t i) { return formations[i]; }, visit);
    n = 0;
  };
  const auto sums = [](std::uint64_t count) { return count >= UnionRanks::kWorth && count <= kUnionBatch; };
  for (unsigned j = p.t; j <= top; ++j) {
    if (p.m - j > p.v - p.k) continue;
    if (j == p.m && sums(state.binomial(p.k, p.m))) {
      flush();
      const UnionRanks unions(state.binomial, 0, game, p.m);
      const std::size_t inside = unions.write<true>(ranks, 0, others);
      visit_counted<Ahead>(
          state, ranks, inside, [&](std::size_t i) { return others[i]; }, visit);
    } else if (sums(state.binomial(p.v - p.k, p.m - j))) {
      flush();
      std::size_t listed = 0;
      for_each_subset(outside, p.m - j, [&](NumberMask b) {
        others[listed++] = b;
        return true;
      });
      for_each_subset(game, j, [&](NumberMask a) {
        const UnionRanks unions(state.binomial, a, outside, p.m - j);
        const std::size_t per_a = unions.write<false>(ranks, a, nullptr);
        visit_counted<Ahead>(
            state, ranks, per_a, [&](std::size_t i) { return a | others[i]; }, visit);
        return true;
      });
    } else {
      for_each_subset(game, j, [&](NumberMask a) {
        return for_each_subset(outside, p.m - j, [&](NumberMask b) {
          formations[n] = a | b;
          ranks[n] = rank.rank<Chunks>(a | b);
          if (++n == kBatch) flush();
          return true;
        });
      });
    }
  }
  flush();
}

// for_each_covered_index in the same order, for the updates of add_game and
// remove_game: ranked ahead, and on a large set with the scattered counts
// fetched early. Small sets of whole-mask ranks rank as they walk.
template <class Visit>
void for_each_covered_index_ahead(const EngineState& state, NumberMask game, Visit&& visit) {
  const bool large = state.formation_count() > kAheadFormations;
  if (!large && state.rank.direct()) return for_each_covered_index(state, game, visit);
  with_rank_chunks(state.rank, [&](auto chunks) {
    constexpr unsigned kChunks = decltype(chunks)::value;
    if (large) {
      for_each_covered_ranked<true, kChunks>(state, game, visit);
    } else {
      for_each_covered_ranked<false, kChunks>(state, game, visit);
    }
  });
}

bool before(NumberMask a, NumberMask b) { return wheel_before(a, b); }

void settle_deferred(EngineState& state);

// Notes a change of the design for the patching of best; a log longer than a
// fraction of the design costs more than a fresh sort and is dropped (after
// a deferred best has taken in its part).
void note_change(EngineState& state, std::vector<NumberMask>& log, NumberMask game) {
  log.push_back(game);
  const auto too_long = [&] { return state.came.size() + state.gone.size() > 32 + state.game_count / 8; };
  if (!too_long()) return;
  if (state.best_deferred) settle_deferred(state);
  if (!too_long()) return;
  state.best_is_design = false;
  state.came.clear();
  state.gone.clear();
}

// base with the games of came added and those of gone taken out, in Wheel
// order (came and gone are sorted in place); false when gone does not fit
// base.
bool patch(const Wheel& base, std::vector<NumberMask>& came, std::vector<NumberMask>& gone, Wheel& out) {
  std::sort(came.begin(), came.end(), before);
  std::sort(gone.begin(), gone.end(), before);
  // A game that came and went again cancels out.
  std::size_t c = 0, g = 0, kept_came = 0, kept_gone = 0;
  while (c < came.size() || g < gone.size()) {
    if (c < came.size() && g < gone.size() && came[c] == gone[g]) {
      ++c;
      ++g;
    } else if (g == gone.size() || (c < came.size() && before(came[c], gone[g]))) {
      came[kept_came++] = came[c++];
    } else {
      gone[kept_gone++] = gone[g++];
    }
  }
  came.resize(kept_came);
  gone.resize(kept_gone);
  out.clear();
  out.reserve(base.size() + came.size());
  // The log is short and base long: the runs of base between the changes
  // are found by binary search and copied whole.
  auto from = base.begin();
  c = 0;
  g = 0;
  while (c < came.size() || g < gone.size()) {
    if (g < gone.size()) {
      const auto at = std::lower_bound(from, base.end(), gone[g], before);
      if (at == base.end() || *at != gone[g]) return false;
      if (c == came.size() || !before(came[c], *at)) {
        out.insert(out.end(), from, at);
        from = at + 1;
        ++g;
        continue;
      }
    }
    const auto at = std::upper_bound(from, base.end(), came[c], before);
    out.insert(out.end(), from, at);
    out.push_back(came[c++]);
    from = at;
  }
  out.insert(out.end(), from, base.end());
  return true;
}

// best with the logged changes applied; false when the log does not fit best
// (then the caller sorts the design afresh).
bool patch_best(EngineState& state, Wheel& out) {
  return patch(state.best, state.came, state.gone, out) && out.size() == state.game_count;
}

// Brings best up to the deferred record: the log's entries before the marks
// go into best, those after them stay as the log since.
void settle_deferred(EngineState& state) {
  state.best_deferred = false;
  std::vector<NumberMask> came_since(state.came.begin() + static_cast<std::ptrdiff_t>(state.came_mark),
                                     state.came.end());
  std::vector<NumberMask> gone_since(state.gone.begin() + static_cast<std::ptrdiff_t>(state.gone_mark),
                                     state.gone.end());
  state.came.resize(state.came_mark);
  state.gone.resize(state.gone_mark);
  Wheel patched;
  if (!patch(state.best, state.came, state.gone, patched) || patched.size() != state.best_total) {
    // The design of that moment is today's without what came since and with what went.
    Wheel today = sorted_games(state);
    std::vector<NumberMask> came_back = gone_since;
    std::vector<NumberMask> gone_again = came_since;
    patch(today, came_back, gone_again, patched);
  }
  state.best = std::move(patched);
  state.came = std::move(came_since);
  state.gone = std::move(gone_since);
}

}  // namespace

namespace {

// Gives a list's storage back: assigning {} to a vector keeps its capacity.
template <class List>
void release(List& list) {
  List().swap(list);
}

// Entries filled between two looks at the cancel flag: a few milliseconds.
constexpr std::size_t kFillChunk = std::size_t{1} << 20;

// Fills the per-formation lists a chunk at a time; false when `cancel` was
// found set between two chunks (a set of one chunk never looks).
bool fill_formation_lists(EngineState& state, std::size_t count, const std::atomic<bool>* cancel) {
  state.cover_count.reserve(count);
  state.cover_xor.reserve(count);
  state.uncovered.reserve(count);
  state.uncovered_pos.reserve(count);
  for (std::size_t done = 0; done < count;) {
    if (done != 0 && cancel != nullptr && cancel->load(std::memory_order_relaxed)) return false;
    const std::size_t end = std::min(count, done + kFillChunk);
    state.cover_count.resize(end, 0);
    state.cover_xor.resize(end, 0);
    state.uncovered.resize(end);
    std::iota(state.uncovered.begin() + static_cast<std::ptrdiff_t>(done), state.uncovered.end(),
              static_cast<std::uint32_t>(done));
    state.uncovered_pos.resize(end);
    std::iota(state.uncovered_pos.begin() + static_cast<std::ptrdiff_t>(done), state.uncovered_pos.end(),
              static_cast<std::uint32_t>(done));
    done = end;
  }
  return true;
}

std::optional<EngineState> build_engine_state(const ParamsDto& params, std::uint64_t seed, std::uint64_t memory_limit,
                                              const std::atomic<bool>* cancel) {
  EngineState state;
  // The run's time counts its set-up, which can take seconds.
  state.started_at = EngineClock::now();
  const std::uint64_t n = state.binomial(params.v, params.m);
  // Formation indices and list positions are 32-bit (kNoPosition excluded).
  if (n >= kNoPosition || n * kPeakBytesPerFormation > memory_limit) throw std::bad_alloc();
  state.params = params;
  state.rank = FormationRanker(state.binomial, params.v, params.m);
  if (!fill_formation_lists(state, static_cast<std::size_t>(n), cancel)) return std::nullopt;
  state.full_mask = full_mask(params.v);
  state.rng.state = seed ^ SplitMix64::kIncrement;
  return state;
}

}  // namespace

EngineState new_engine_state(const ParamsDto& params, std::uint64_t seed, std::uint64_t memory_limit) {
  return *build_engine_state(params, seed, memory_limit, nullptr);
}

std::optional<EngineState> new_engine_state(const ParamsDto& params, std::uint64_t seed, std::uint64_t memory_limit,
                                            const std::atomic<bool>& cancel) {
  return build_engine_state(params, seed, memory_limit, &cancel);
}

namespace {

// The slot's game joins the games other_cover searches, or leaves them (the
// last one takes its place).
void search_later(EngineState& state, std::uint32_t slot) {
  if (slot >= state.searched_place.size()) state.searched_place.resize(slot + 1, kNoPosition);
  state.searched_place[slot] = static_cast<std::uint32_t>(state.searched_games.size());
  state.searched_games.push_back(state.games[slot]);
  state.searched_slots.push_back(slot);
}

void search_no_more(EngineState& state, std::uint32_t slot) {
  const std::uint32_t place = state.searched_place[slot];
  const std::uint32_t last = state.searched_slots.back();
  state.searched_games[place] = state.searched_games.back();
  state.searched_slots[place] = last;
  state.searched_place[last] = place;
  state.searched_games.pop_back();
  state.searched_slots.pop_back();
  state.searched_place[slot] = kNoPosition;
}

}  // namespace

std::uint32_t add_game(EngineState& state, NumberMask game) {
  std::uint32_t slot;
  if (!state.free_slots.empty()) {
    slot = state.free_slots.back();
    state.free_slots.pop_back();
    state.games[slot] = game;
    state.present[slot] = 1;
    state.unique_count[slot] = 0;
  } else {
    slot = static_cast<std::uint32_t>(state.games.size());
    state.games.push_back(game);
    state.present.push_back(1);
    state.unique_count.push_back(0);
  }
  if (state.sole_lists_kept) {
    if (slot == state.sole_formations.size()) state.sole_formations.emplace_back();
    if (state.xor_dropped) search_later(state, slot);
    for_each_covered_index_ahead(
        state, game, [&](std::uint32_t f, NumberMask formation) { cover_listed(state, f, formation, slot); });
  } else if (state.uncovered_unlisted) {
    for_each_covered_index_ahead(
        state, game, [&](std::uint32_t f, NumberMask) { cover_formation<Uncovered::kCounted>(state, f, slot); });
  } else {
    for_each_covered_index_ahead(state, game, [&](std::uint32_t f, NumberMask) { cover_formation(state, f, slot); });
  }
  ++state.game_count;
  state.max_total = std::max(state.max_total, state.game_count);
  if (state.best_is_design) note_change(state, state.came, game);
  if (state.unique_count[slot] == 0 && state.collect_redundant) state.redundant.push_back(slot);
  return slot;
}

void cover_listed_apart(EngineState& state, std::uint32_t f, NumberMask formation, std::uint32_t s) {
  cover_listed(state, f, formation, s);
}

void uncover_listed_apart(EngineState& state, std::uint32_t f, NumberMask formation, std::uint32_t s) {
  uncover_listed(state, f, formation, s);
}

void remove_game(EngineState& state, std::uint32_t slot) {
  if (state.sole_lists_kept) {
    for_each_covered_index_ahead(state, state.games[slot], [&](std::uint32_t f, NumberMask formation) {
      lose_listed(
          state, f, [formation] { return formation; }, slot);
    });
  } else if (state.uncovered_unlisted) {
    for_each_covered_index_ahead(state, state.games[slot], [&](std::uint32_t f, NumberMask) {
      uncover_formation<Uncovered::kCounted>(state, f, slot);
    });
  } else {
    for_each_covered_index_ahead(state, state.games[slot],
                                 [&](std::uint32_t f, NumberMask) { uncover_formation(state, f, slot); });
  }
  if (state.xor_dropped) search_no_more(state, slot);
  state.present[slot] = 0;
  state.free_slots.push_back(slot);
  --state.game_count;
  ++state.deleted;
  if (state.best_is_design) note_change(state, state.gone, state.games[slot]);
}

void apply_swap(EngineState& state, std::uint32_t slot, NumberMask out, NumberMask in, const std::uint32_t* gains,
                const std::uint32_t* losses, std::size_t pairs, const NumberMask* gain_formations,
                const NumberMask* loss_formations) {
  // Gains before losses: a formation is never counted uncovered in between.
  if (state.sole_lists_kept) {
    for (std::size_t i = 0; i < pairs; ++i) cover_listed(state, gains[i], gain_formations[i], slot);
    for (std::size_t i = 0; i < pairs; ++i) uncover_listed(state, losses[i], loss_formations[i], slot);
  } else {
    for (std::size_t i = 0; i < pairs; ++i) cover_formation(state, gains[i], slot);
    for (std::size_t i = 0; i < pairs; ++i) uncover_formation(state, losses[i], slot);
  }
  finish_swap(state, slot, out, in);
}

void finish_swap(EngineState& state, std::uint32_t slot, NumberMask out, NumberMask in) {
  const NumberMask old_game = state.games[slot];
  state.games[slot] = (old_game & ~out) | in;
  if (state.xor_dropped) state.searched_games[state.searched_place[slot]] = state.games[slot];
  ++state.moved;
  if (state.best_is_design) {
    note_change(state, state.gone, old_game);
    if (state.best_is_design) note_change(state, state.came, state.games[slot]);
  }
}

void recount_unique(EngineState& state) {
  std::fill(state.unique_count.begin(), state.unique_count.end(), std::uint32_t{0});
  for (std::size_t f = 0; f < state.cover_count.size(); ++f) {
    if (state.cover_count[f] == 1) ++state.unique_count[state.cover_xor[f]];
  }
}

void swap_number(EngineState& state, std::uint32_t slot, NumberMask out, NumberMask in) {
  const ParamsDto& p = state.params;
  const NumberMask game = state.games[slot];
  const NumberMask others = state.full_mask & ~game & ~in;
  state.gain_ranks.clear();
  state.loss_ranks.clear();
  std::vector<NumberMask> gained;
  std::vector<NumberMask> lost;
  // Without B subsets no formation changes; walking the A subsets for nothing
  // would cost C(k-1, t-1) steps, up to C(62, 31) (about 2^59).
  if (p.m - p.t <= p.v - p.k - 1) {
    for_each_subset(game & ~out, p.t - 1, [&](NumberMask a) {
      return for_each_subset(others, p.m - p.t, [&](NumberMask b) {
        state.gain_ranks.push_back(state.rank(in | a | b));
        state.loss_ranks.push_back(state.rank(out | a | b));
        if (state.sole_lists_kept) {
          gained.push_back(in | a | b);
          lost.push_back(out | a | b);
        }
        return true;
      });
    });
  }
  apply_swap(state, slot, out, in, state.gain_ranks.data(), state.loss_ranks.data(), state.gain_ranks.size(),
             gained.data(), lost.data());
}

void unlist_uncovered(EngineState& state) {
  if (state.uncovered_unlisted) return;
  state.uncovered_left = state.uncovered.size();
  state.uncovered_unlisted = true;
}

void list_uncovered(EngineState& state) {
  if (!state.uncovered_unlisted) return;
  state.uncovered_unlisted = false;
  state.uncovered.clear();
  const std::size_t n = state.formation_count();
  for (std::size_t f = 0; f < n; ++f) {
    std::uint32_t place = kNoPosition;
    if (state.cover_count[f] == 0) {
      place = static_cast<std::uint32_t>(state.uncovered.size());
      state.uncovered.push_back(static_cast<std::uint32_t>(f));
    }
    state.uncovered_pos[f] = place;
  }
}

void keep_sole_lists(EngineState& state) {
  const std::size_t n = state.formation_count();
  state.sole_formations.assign(state.games.size(), {});
  // Each list as long as its game's sole count, without the slack of growing.
  for (std::size_t slot = 0; slot < state.games.size(); ++slot) {
    if (state.present[slot] != 0) state.sole_formations[slot].reserve(state.unique_count[slot]);
  }
  // Nothing is uncovered during a reduction: the places then borrow the
  // empty uncovered list's storage, allocated for every formation, and the
  // lists cost only their entries.
  if (state.uncovered.empty()) state.sole_place.swap(state.uncovered);
  state.sole_place.resize(n);
  const ParamsDto& p = state.params;
  std::uint32_t f = 0;
  // The i-th m-subset of the colex walk is formation i.
  for (u128 x = (u128{1} << p.m) - 1; (x >> p.v) == 0; x = next_combination(x), ++f) {
    if (state.cover_count[f] != 1) continue;
    const std::uint32_t slot = state.cover_xor[f];
    state.sole_place[f] = static_cast<std::uint32_t>(state.sole_formations[slot].size());
    state.sole_formations[slot].push_back(static_cast<NumberMask>(x));
  }
  state.xor_dropped = state.games.size() <= kMostSlotsSearched;
  if (!state.xor_dropped) {
    // The counts move into covers: on the way the lists hold 20 bytes per
    // formation, before and after 14.
    state.covers.resize(n);
    for (std::size_t g = 0; g < n; ++g) state.covers[g] = {state.cover_count[g], state.cover_xor[g]};
    release(state.cover_count);
    release(state.cover_xor);
  } else {
    release(state.cover_xor);
    state.searched_place.assign(state.games.size(), kNoPosition);
    for (std::size_t slot = 0; slot < state.games.size(); ++slot) {
      if (state.present[slot] != 0) search_later(state, static_cast<std::uint32_t>(slot));
    }
    state.cover_bytes.resize(n);
    for (std::size_t g = 0; g < n; ++g)
      state.cover_bytes[g] = static_cast<std::uint8_t>(std::min<std::uint16_t>(state.cover_count[g], kSaturated));
  }
  state.sole_lists_kept = true;
}

void drop_sole_lists(EngineState& state, CountsAfterSoleLists counts) {
  state.sole_lists_kept = false;
  release(state.sole_formations);
  if (state.uncovered.empty()) {
    state.sole_place.clear();
    state.sole_place.swap(state.uncovered);
  }
  release(state.sole_place);
  release(state.searched_games);
  release(state.searched_slots);
  release(state.searched_place);
  if (counts == CountsAfterSoleLists::kDropped) {
    release(state.covers);
    release(state.cover_bytes);
    release(state.cover_count);
    release(state.cover_xor);
    state.xor_dropped = false;
    return;
  }
#ifdef __GLIBC__
  // The lists' many small blocks would stay with the process, and the
  // XORs coming back take fresh pages: the pages go back first.
  malloc_trim(0);
#endif
  // The XORs, let go while the sole lists were kept, counted afresh from
  // the games: each present game's slot into every formation it covers.
  const std::size_t n = state.formation_count();
  if (!state.xor_dropped) {
    state.cover_count.resize(n);
    state.cover_xor.resize(n);
    for (std::size_t f = 0; f < n; ++f) {
      state.cover_count[f] = state.covers[f].count;
      state.cover_xor[f] = state.covers[f].slots;
    }
    release(state.covers);
    return;
  }
  for (std::size_t f = 0; f < state.formation_count(); ++f) {
    if (state.cover_bytes[f] < kSaturated) state.cover_count[f] = state.cover_bytes[f];
  }
  release(state.cover_bytes);
  state.xor_dropped = false;
  state.cover_xor.assign(state.formation_count(), 0);
  for (std::size_t slot = 0; slot < state.games.size(); ++slot) {
    if (state.present[slot] == 0) continue;
    const auto s = static_cast<std::uint32_t>(slot);
    for_each_covered_index_ahead(state, state.games[slot],
                                 [&](std::uint32_t f, NumberMask) { state.cover_xor[f] ^= s; });
  }
}

Wheel sorted_games(const EngineState& state) {
  Wheel wheel;
  wheel.reserve(static_cast<std::size_t>(state.game_count));
  for (std::size_t s = 0; s < state.games.size(); ++s) {
    if (state.present[s] != 0) wheel.push_back(state.games[s]);
  }
  // Wheel order.
  std::sort(wheel.begin(), wheel.end(), before);
  return wheel;
}

void settle_best(EngineState& state) {
  if (state.best_deferred) settle_deferred(state);
}

void defer_best(EngineState& state) {
  if (!state.uncovered.empty() || state.game_count >= state.best_total) return;
  if (!state.best_is_design) return record_best(state);
  state.best_total = state.game_count;
  state.best_deferred = true;
  state.came_mark = state.came.size();
  state.gone_mark = state.gone.size();
}

void record_best(EngineState& state) {
  settle_best(state);
  if (!state.uncovered.empty() || state.game_count >= state.best_total) return;
  state.best_total = state.game_count;
  Wheel patched;
  if (state.best_is_design && patch_best(state, patched)) {
    state.best = std::move(patched);
  } else {
    state.best = sorted_games(state);
  }
  state.best_is_design = true;
  state.came.clear();
  state.gone.clear();
}

}  // namespace zelmor
