// The engine's speed on the workloads its speed goals name, against the
// plain reading of the algorithm (the engine as first written, every step as
// the rules read, with byte-table ranks): the same runs, seeds and settings,
// so the same work, because every speed-up keeps every decision.
//
// Run: build/bench/bench-goals (the large set's case takes over a
// minute; --benchmark_filter=-Large leaves it out). Each case prints its
// figure and "x_plain", the plain reading's recorded time (or rate) over this
// build's; the summary at the end gives the median ratio of each workload and
// the geometric mean over the five that the goal names.
//
// The plain figures below were measured with this same file built against
// the plain reading (bench/goals_plain.sh builds it), side by side
// with this build on the shared 8-core build machine, medians of five runs;
// its load average is noted, as it moves every figure.
//
// What each step bought (CPU seconds of whole zelmor-engine runs of these
// workloads, medians of 3-5 runs taken in turn with the build before the step;
// load average 9-15, so about +-15 %):
//
// 0. Start (the first speed round, see engine_bench.cpp), side by side with
//    the plain reading at load 10-15: anneal (12,6,4,4) 2.57x, (15,6,4,5)
//    2.62x, (15,6,4,6) 2.75x; Rule (20,10,5,5) 1.73x, Rule (30,6,3,6) 0.88x
//    (its exchange search then cost more than the plain one); (25,15,14,15)
//    reduction 3.8 M tries/s against 18.9 k, construction 1.6 s against 0.94 s.
// 1. Greedy choice: common numbers counted eight games at a time (AVX-512,
//    chosen at run time; POPCNT or portable elsewhere), the draws of ties
//    below the top skipped in one step of the generator, the top ties weighed
//    from the last back: anneal (15,6,4,5) 1.70-2.00 -> 1.45-1.50 s, (15,6,4,6)
//    0.83 -> 0.70 s; (12,6,4,4) has t = m and no greedy choice.
// 2. One dispatch on the rank's byte count for all hot loops, with the byte
//    loop unrolled (GCC had left it a loop with a variable shift), and
// 3. a bit per formation for "has one cover", which the reduction's exchange
//    search reads instead of the 16-bit counts (74 KB against 1.2 MB for
//    (30,6,3,6)): Rule (30,6,3,6) 3.76 -> 2.68 s; Rule (20,10,5,5) unchanged
//    (0.22 s).
// 4. The sole-cover bits kept only during the reduction (rebuilt from the
//    counts at its start), the count updates forced inline again, and the
//    greedy choice's plain scan kept where AVX-512 is missing (its counting
//    pass and tie marks cost more than they save without it): annealing
//    (15,6,4,5) without AVX-512 (callgrind, 200,000 moves per pass) 2.35 G ->
//    2.15 G instructions, the first round's 2.08 G; with it, 2.33 -> 2.01 s
//    against the first round at load 22.
//
// The annealing's steps below were measured as whole bench-goals runs of each
// build in turn, the best of five repetitions, at load 9-10 (CPU s). Most of
// its moves are rejected and leave the design as it was, so what a move asks
// of the design is kept until a change can move it:
// 5. The greedy choice's top slots kept per formation, the losses per game
//    and number taken out kept per (slot, out) with a count per number that
//    could come in, the gains counted among the few uncovered formations,
//    and the acceptance shortcut bounded without a logarithm: anneal
//    (15,6,4,5) 0.688 -> 0.360 s, (15,6,4,6) 0.439 -> 0.176 s, (12,6,4,4)
//    unchanged (0.228 -> 0.225 s).
// 6. Those loss counts brought up to date by each accepted move instead of
//    dropped (only the slots whose single covers it changes, and only their
//    entries of the numbers such a formation holds), the greedy memo kept
//    across exchanges that leave a formation's common numbers as they were,
//    and sets of up to 16 numbers weighed from a cover count clamped to 2 per
//    formation mask (one load where a rank and a count take two):
//    (15,6,4,5) 0.360 -> 0.291 s (callgrind, no AVX-512, 200,000 moves per
//    pass: 1.27 G -> 0.78 G instructions), (15,6,4,6) 0.176 -> 0.111 s,
//    (12,6,4,4) 0.225 -> 0.217 s.
// 7. Most acceptance tests decided from the draw's leading zeros (no
//    division or exponential), gains counted through per-number sets of the
//    uncovered formations, the short weighings' A subsets made by one pdep
//    each where pdep is quick (not on AMD before family 19h), and a member
//    drawn without a loop over the numbers it skips (that loop's end was
//    mispredicted every other move): (15,6,4,5) 0.291 -> 0.251 s, (15,6,4,6)
//    0.111 -> 0.094 s, (12,6,4,4) 0.217 -> 0.164 s.
// 8. The generator in a local through the moves: within the noise (3 %).
//
// Result, side by side with the plain reading, seven runs of each in turn at
// load 5-10 (CPU s, medians): anneal (12,6,4,4) 0.172 against 0.712 (4.1x),
// (15,6,4,5) 0.274 against 2.018 (7.4x), (15,6,4,6) 0.104 against 1.378
// (13.2x); the best runs: 0.159 against 0.601 (3.8x), 0.249 against 1.632
// (6.6x), 0.096 against 1.031 (10.7x). The annealing's plain constants below
// are these medians (before, 0.61, 1.61 and 1.15 s from the start of the
// round). Before the annealing's steps, at load 13: Rule (20,10,5,5) 0.204
// against 0.388 (1.9x), Rule (30,6,3,6) 2.35 against 4.91 (2.1x);
// (25,15,14,15): construction 0.89 s against 1.08 s, reduction 9.6 M exchange
// tries/s against 20 k (3.8 M at the start of this round).
//
// The construction and the reduction, a round of their own (CPU seconds of
// whole zelmor-engine runs, the least of five taken in turn with the build
// before the step, load 2-12; bench figures where they say so):
//
// 9. Each game's sole formations in a list of its own, kept through every
//    count change of the reduction (their places take the storage of the
//    uncovered list, empty then): an exchange try reads the game's few sole
//    formations instead of ranking the thousands through the number it takes
//    out, of which one in two thousand had one cover for (30,6,3,6). The
//    sole-cover bits and their upkeep in every count update went. Bench at
//    load 3: Rule (30,6,3,6) 2.10 -> 0.90 s, Rule (20,10,5,5) 0.186 ->
//    0.092 s; (25,15,14,15) 9.6 M -> 14.1 M tries/s.
// 10. best recorded after a removal only when read (a publication, the end),
//    patched by copying the runs of best between the changes; member draws
//    by PDEP and bit counts by POPCNT where they are fast (chosen at run time,
//    not on Zen 1 and 2): (22,12,11,12) at effort 1, the large set's shape at
//    a fifth of its formations, 7.2 (before 9) -> 5.6 (after 9) -> 2.8 s.
// 11. add_game and remove_game on sets past 65,536 formations: a batch of 256
//    formations listed and ranked ahead, their counts fetched early: the
//    construction and validation of (25,15,14,15) 1.07 -> 0.75 s.
// 12. An exchange counted as it is ranked, a batch ahead with its counts
//    fetched early, without the lists of ranks in between; with t = m the
//    union of a game's sole formations answers for all its numbers at once:
//    Rule (30,6,3,6) 0.86 -> 0.79 s (medians of seven), Rule (20,10,5,5)
//    0.05 -> 0.04 s (least of nine, in the clock's 10 ms steps).
//
// Result of this round, side by side with the plain reading (medians of five
// per run, five pairs of runs taken in turn at load 4-11; the two builds'
// figures move apart with the load, the plain one from 3.27 to 5.59 s on
// (30,6,3,6)): Rule (20,10,5,5) 0.045-0.074 s against 0.242-0.474 s, ratio
// of the pairs 3.3x-10.5x, median 5.0x; Rule (30,6,3,6) 0.82-1.62 s against
// 3.27-5.59 s, 2.4x-5.1x, median 3.5x (at load 3 0.82-0.90 s against the
// recorded 4.09 s, 4.5x-5.0x). Both at the same time, the plain run once
// and this build four times meanwhile, at load 5-6: Rule (20,10,5,5) 0.064 s
// (median of the four) against 0.406 s (6.3x), Rule (30,6,3,6) 1.19 s
// against 5.50 s (4.6x). So 4x on (30,6,3,6) holds side by side, but not in
// every pair of runs taken in turn: what is left of it (two thirds in the
// exchanges' ranks and count updates) waits on the counts in memory, which
// the load slows most.
// (25,15,14,15) with a 60 s limit, one run each at load 6-9: construction
// 0.58 s against 0.91 s, reduction 16.0 M exchange tries/s against 25.9 k.
//
// Both rounds together, both builds at the same time on a quiet machine
// (load 0.7-0.9, medians of five, 2026-12-16 18:44): anneal (12,6,4,4) 0.160
// against 0.587 s (3.7x), (15,6,4,5) 0.250 against 1.41 s (5.6x), (15,6,4,6)
// 0.099 against 1.00 s (10.1x); Rule (20,10,5,5) 0.044 against 0.250 s
// (5.7x), Rule (30,6,3,6) 0.767 against 2.79 s (3.6x); geometric mean 5.3x.
// Quiet, the plain reading runs 1.2-1.6x faster than its recorded figures,
// which were taken under load, so this build's printed ratios (7.5x here)
// stand above the side-by-side ones.
//
// The annealing, a second round (bench-goals, CPU s, the least of fifteen
// repetitions, three runs of each build taken in turn at load 2-3):
// 13. The moves compiled a second time for POPCNT, BMI2 and LZCNT, chosen at
//    run time where PDEP is quick, with a member drawn by one deposit of the
//    drawn bit and the bit counts of the gains and the loss memo's upkeep
//    kept inline: anneal (12,6,4,4) 0.155 -> 0.117 s, (15,6,4,5) 0.243 ->
//    0.199 s, (15,6,4,6) 0.092 -> 0.080 s.
// 14. An accepted exchange applied by the annealing itself: each game's
//    single-cover count moved by a select and an addition of 0 or 1 (whether
//    a formation had one cover is even odds, a branch mispredicted every
//    other time), the slot's own count in a register, and the mask states
//    written as each count changes instead of in a second pass that unranks
//    (least of twenty, four runs in turn at load 3): (12,6,4,4) 0.119 ->
//    0.112 s, (15,6,4,5) 0.202 -> 0.192 s, (15,6,4,6) 0.082 -> 0.077 s.
// 15. The uncovered formations' masks kept beside their list through the
//    annealing's own exchanges (a move draws its formation in one load, not
//    an index and its unrank in a row; the gain sets read them too), and an
//    accepted short move ranked by the same deposits that weighed it
//    instead of listing its subsets first: whole runs (cachegrind, no
//    AVX-512) (12,6,4,4) 1.575 G -> 1.475 G instructions, (15,6,4,5) and
//    (15,6,4,6) unchanged (2.22 G, 0.92-0.93 G); the time moved within the
//    noise of a machine at load 3-4.
// 16. The mask states coded so that a short weighing adds them up (one 1,
//    none 32: the sum's low five bits count the single covers, the bits
//    above the empty ones) instead of comparing each, and its deposit loop
//    unrolled twice: (12,6,4,4) 1.475 G -> 1.387 G instructions, 0.114 ->
//    0.101 s (least of 25, five runs in turn at load 3-4); (15,6,4,5) and
//    (15,6,4,6), which weigh otherwise, unchanged.
// 17. The greedy choice's tie walk tests each draw a step short of it: the
//    generator's last step keeps the top 31 bits of the mix, and those decide
//    against a table of bounds but about once in 2^31 draws (no product, and
//    a shorter wait before the walk's end, mispredicted once per choice):
//    (15,6,4,5) 2.24 G -> 2.10 G instructions, 0.206 -> 0.198 s (least of
//    30, both builds at the same time at load 4); (15,6,4,6) 0.946 G ->
//    0.913 G, 0.086 -> 0.084 s.
// 18. The loss memo's look-up inline in the move and its fill out of line,
//    and the greedy memo's choice from a kept entry apart from its refill
//    (which had given the whole call a frame of six saved registers):
//    (15,6,4,5) 2.08 G -> 1.94 G instructions, 0.192 -> 0.185 s; (15,6,4,6)
//    0.909 G -> 0.865 G, 0.081 -> 0.079 s (least of 25, both builds at the
//    same time at load 4).
// 19. What a move reads of the settings and the set's shape held in locals
//    (the counters each move stores might otherwise alias them, and they
//    were loaded again every move), and the exchange scratch sized once:
//    (12,6,4,4) 1.385 G -> 1.344 G instructions; the others within 0.5 %;
//    the time within the noise at load 5-8.
// 20. A short weighing's two look-ups addressed from the mask states offset
//    by out|b and in|b (a holds none of their numbers, so out|b|a is
//    out|b + a, which the load's address adds): (12,6,4,4) 1.344 G ->
//    1.240 G instructions, 0.103 -> 0.097 s (median of 25, both builds at
//    the same time at load 3-5); without quick PDEP 2.34 G (before step 16)
//    -> 2.18 G.
// 21. The loss memo's fill reads the mask states the same way: (15,6,4,6)
//    0.870 G -> 0.852 G instructions, (15,6,4,5) 1.933 G -> 1.923 G.
//
// Result of the annealing's second round, side by side with the plain
// reading (bench-goals and goals_plain.sh's build run at the same time, five
// pairs of runs, the median of each run's five repetitions, then the median
// of the five; 2026-12-16): at load 2-3.5 (20:53) anneal (12,6,4,4) 0.102
// against 0.608 s (5.9x; the pairs 4.6x-8.7x), (15,6,4,5) 0.194 against
// 1.574 s (8.1x; 5.5x-11.7x), (15,6,4,6) 0.083 against 1.326 s (16x;
// 9.9x-19.8x); at load 5-6 (20:41) 0.112 against 0.630 s (5.6x), 0.214
// against 1.545 s (7.2x), 0.101 against 1.156 s (11.4x). Against the plain
// figures of the quiet machine at 18:44 (0.587, 1.41 and 1.00 s): 5.8x,
// 7.3x and 12.0x. The plain constants below are unchanged.
//
// The construction and the reduction, a second round (numbered apart from
// the annealing's; CPU seconds of whole zelmor-engine runs, seven to eleven
// of each build taken in turn at load 2-6, least and median; instructions by
// callgrind, which the load does not move):
// 30. During the reduction each formation's count and XOR sit side by side
//    in one 6-byte entry (built when the sole lists are taken and given back
//    when they are dropped, so every other phase reads the dense counts as
//    before): an update waits on one cache line, not two. An exchange's
//    formations are ranked as sums, each A subset's at once: the colex rank
//    of base | B is the base's rank plus one table entry per member of B
//    (UnionRanks), four ranks an SSE2 add. The few updates that change a
//    sole list (a gain with at most one cover, a loss with at most two) go
//    out of line, the rest are a load, a compare and two stores:
//    Rule (30,6,3,6) 0.79 -> 0.51 s least, 0.91 -> 0.55 s median
//    (11.85 G -> 6.61 G instructions); Rule (20,10,5,5) 0.66 G -> 0.47 G.
// 31. add_game and remove_game on large sets ranked by the same sums, and
//    the reduction's removals with the common case inline:
//    (30,6,3,6) 0.49 -> 0.37 s least, 0.67 -> 0.41 s median (6.61 G ->
//    4.68 G).
// 32. The sums on sets of every size, a game's formations inside it (j = m)
//    all at once, the last two levels of a union's ranks as loops, and sums
//    only where an A subset has at least 16 formations (the byte tables rank
//    the rest a batch at a time: with sums for the 10 per A subset of
//    (25,15,14,15) its construction took 1.02-1.14 s against 0.50-0.84 s):
//    Rule (20,10,5,5) 0.46 G -> 0.34 G, (30,6,3,6) 4.68 G -> 4.41 G,
//    0.48 -> 0.33 s least against step 30's build.
// 33. The reduction's count entries in transparent huge pages on Linux
//    (madvise before they are first touched), so that scattered updates
//    seldom miss the TLB: (30,6,3,6) least of eleven 0.36 -> 0.35 s, lower
//    quartile 0.38-0.41 -> 0.35-0.38 s at load 5-6; small.
// 34. Memory: the lists the reduction drops give their storage back
//    (assigning {} to a vector had kept its capacity: the counts' 6 bytes per
//    formation stayed during the whole reduction), the sole lists start at
//    their exact lengths, and on glibc their freed pages go back before the
//    counts move back: (25,15,14,15), 3 s runs, peak RSS 88 -> 73 MB (start
//    of the round 67 MB; the 6 bytes per formation above it are the moment
//    the counts move into their entries).
//
// Result of this round, both builds at the same time (each plain run of five
// repetitions against two runs of this build meanwhile, five such pairs,
// load 3.8-4.1, 2026-12-16 20:24): Rule (20,10,5,5) 0.032 s (median of the
// ten runs' medians) against 0.257 s (median of five), 8.0x, the pairs
// 6.7x-9.9x; Rule (30,6,3,6) 0.368 s against 3.11 s, 8.5x, the pairs
// 6.8x-13.2x. (25,15,14,15) with a 60 s limit, one run each at the same time
// at load 3.2-3.6: construction 0.48 s against 0.88 s, reduction 20.6 M
// exchange tries/s against 24.4 k, peak RSS 74 MB against 54 MB (the plain
// reading keeps no sole lists); an earlier run of the round's build at load
// 3.5-3.8: 0.91 s (the construction's time moves with the load: two thirds
// of it make the lists and fault their pages in, the rest ranks 151
// formations a game by the byte tables) and 22.0 M tries/s. At the start of
// the round, both builds at the same time: 0.48-0.81 s, 17.4-19.4 M tries/s.
// With the annealing's quiet figures above (3.7x, 5.6x, 10.1x) the
// geometric mean of the five is 6.8x.
//
// With the annealing's second round (the figures at load 5-6 above: 5.6x,
// 7.2x, 11.4x) and this round's Rule figures (8.0x, 8.5x), the geometric
// mean of the five is 7.9x; with those at load 2-3.5 (5.9x, 8.1x, 16x), 8.8x.
//
// The engine after both second rounds, all five workloads in one pair: the
// plain reading's five repetitions of each while this build ran three times
// in turn (load about 3, 2026-12-16 21:20; this build's figure the median of
// its three runs' medians): anneal (12,6,4,4) 0.098 against 0.639 s (6.5x),
// (15,6,4,5) 0.203 against 1.66 s (8.2x), (15,6,4,6) 0.088 against 1.25 s
// (14.2x); Rule (20,10,5,5) 0.031 against 0.258 s (8.3x), Rule (30,6,3,6)
// 0.379 against 3.13 s (8.3x); geometric mean 8.8x. These plain figures are
// the constants below.
//
// The default set, as the program runs it (seed 59087, the default cooling
// 0.9999995, 1,000,000 moves per pass), is a workload of its own: a pass
// stays hot (the temperature falls from 1 to 0.6), so one move in sixteen
// is accepted (377,564 of 5,837,491, 46 games), where the memos above were
// tuned for passes that reject nearly all. At the start of this round,
// bench-goals pinned to one core: 1.59-2.09 s against the plain reading's
// 3.39-3.46 s (1.6x-2.1x). The move of m - t = 1, profiled (cachegrind,
// which offers no AVX-512, 15.70 G instructions a whole zelmor-engine run,
// 2,690 a move; perf cpu-clock for the time): 87.5 % of the moves choose
// greedily, and half of those refilled a greedy memo entry (dropped by an
// exchange that met its formation, or met by another formation in 64
// entries): 5.8 G, the ties marked a byte at a time without AVX-512. Each
// accepted move paid the loss memo's upkeep, a search of four entries per
// changed single cover (a third of the time by perf), and a fifth of the
// moves refilled an entry (1.25 M fills of 90 look-ups, 1.5 G); the count
// updates of the accepted moves 2.1 G (5,600 a move, a fifth of them the
// single covers per game). All but 299 moves weighed MemoLosses, with 22.7
// formations uncovered on average. Steps (CPU s of whole zelmor-engine
// runs of the default set, three of each build in turn on one core;
// instructions of the same runs):
// 22. With m - t = 1 on up to 16 numbers, per t-number mask the numbers
//    that extend it to a formation of one cover (cover_extensions.hpp): a
//    move's losses are a load and a bit count per A subset, and an accepted
//    exchange flips the m entries of each formation it moves across one
//    cover (37 % of those it changes, listed without a branch); no loss
//    memo and no mask states: bench-goals in turn with the build before
//    1.68 -> 0.95 s, (15,6,4,5) 0.194 -> 0.182 s; 15.70 G -> 13.46 G.
// 23. The greedy memo's entries brought up to date through an exchange
//    instead of dropped (a slot past the first top slot joins or leaves the
//    ties, the draws before it stay), the entries it meets found by
//    per-number sets of them: 0.96 -> 0.86 s, 13.46 G -> 11.53 G.
// 24. unique_count left to lag through the annealing's own exchanges,
//    recounted at a completion and when the annealing returns: 0.90 ->
//    0.84 s, 11.53 G -> 10.68 G.
// 25. Without AVX-512, the greedy refill's counts by POPCNT and its ties
//    marked slot by slot (they were marked 64 bytes a word): 10.68 G ->
//    9.60 G; with AVX-512 nothing changes.
// 26. The gains by extensions to formations of no cover as well, in the same
//    pass as the losses: no per-number sets of the uncovered formations
//    rebuilt after each accepted move, and no weighing of every pair while
//    more than 64 are uncovered: 0.82 -> 0.71 s, 9.60 G -> 9.08 G.
// 27. 256 greedy memo entries, not 64 (0.68 M of the 5.1 M greedy choices
//    met another formation's entry): 9.08 G -> 8.49 G, the time within the
//    noise.
// 28. An accepted m - t = 1 exchange ranked by the deposits that weighed it,
//    without listing its subsets: 8.49 G -> 8.37 G, the time within the
//    noise.
// 29. With up to 64 slots, a greedy memo entry holds every slot, a set of
//    slots per count of common numbers: an exchange moves its slot between
//    two sets and drops only an entry whose formation it covers; the ties
//    are the top set, the i-th by one pdep: 0.72 -> 0.70 s, 8.37 G ->
//    7.88 G.
//
// Result, side by side with the plain reading (bench-goals and
// goals_plain.sh's build, pinned to one core, in turn, load 6-7,
// 2026-12-17 05:37-05:54): the default set 0.669-0.694 s (four runs of
// five repetitions) against 3.29-3.57 s (nine), medians 0.686 against
// 3.44 s (5.0x; the four pairs 5.0x-5.2x); at the same time on two cores,
// 0.68 s (median of four) against 3.51 s (5.2x). So the 6x asked of it is
// not reached by CPU time. Instructions (bench/goals_instructions.sh, one
// run of the case, cachegrind): 7.88 G against 55.84 G, 7.1x (8.37 G,
// 6.7x, before step 29). The other
// workloads in one more pair (plain, this build, main's build before the
// round): anneal (12,6,4,4) 0.594, 0.096, 0.096 s (6.2x); (15,6,4,5) 1.53,
// 0.180, 0.195 s (8.5x); (15,6,4,6) 1.05, 0.082, 0.083 s (12.7x); Rule
// (20,10,5,5) 0.259, 0.031, 0.029 s (8.5x); Rule (30,6,3,6) 3.19, 0.369,
// 0.335 s (8.6x; the reduction was not touched, and earlier pairs with
// main's build gave 0.34-0.38 s for both). The default set's plain constant
// below is the median above.
// Tried and dropped in this round: the flips with a branch per formation
// instead of the list (no difference), or written for every formation the
// exchange meets with an exclusive or of 0 (1.42 s, against 1.28 s once
// listed); a slot that comes to top a formation alone kept as its one tie
// (0.70 -> 0.73 s: nearly always it covers the formation then); 128 greedy
// entries (as 256 in time); the AVX-512 count of the greedy refill with a
// masked last step instead of its POPCNT tail (no difference, and GCC 12's
// uninitialised-value warnings in the reduction of the lanes); the listed
// ties moved by passes of a fixed length instead of a search and a move
// (0.91 -> 0.93 s); an accepted m - t = 1 exchange ranked inside its count
// updates (no difference). What is left of a move (perf): the weighing's
// twenty look-ups in two tables of 64 KB and the draws 29 %, the accepted
// exchanges' count updates and flips 25 %, the greedy choices from kept
// entries 19 % (the tie walk's draws), their refills 8 %, the greedy
// memo's upkeep 7 %.
//
// The default set's second round, against the greedy choice above all.
// Steps (bench-goals' default-set case pinned to one core, in turn with
// the build before, medians of rounds of three unless said otherwise;
// instructions of one run by goals_instructions.sh):
// 35. With up to 64 slots, no greedy memo entries: per number the present
//    slots whose game holds it, summed bit-sliced into three planes of a
//    count per slot for each choice, the draws before the first top slot
//    counted level by level from the planes (a fifth of the 5.1 M choices
//    had refilled an entry, 1.2 M more recounted those draws, and every
//    accepted exchange brought the entries up to date): 0.698 -> 0.610 s
//    against main's build, 7.88 G -> 7.36 G; anneal (15,6,4,5) seed 1, which
//    accepts few moves and hit its entries, 0.177 -> 0.187 s.
// 36. That choice inline in the move loop, compiled for its bit operations:
//    0.706 -> 0.599 s (a noisy pair), 7.36 G -> 7.10 G.
// 37. The draws before the first top slot over every count below min(k, m),
//    without a branch: 0.615 -> 0.595 s, 7.10 G -> 7.24 G.
// 38. The ties settled with every tie drawn, eight at a time with AVX-512
//    (the walk from the last tie ended at a different place each choice):
//    0.586 -> 0.570 s; (15,6,4,5) seed 1 0.185 -> 0.178 s.
// 39. In the draws before the first top slot, the slots before the first
//    above a count carried as a mask: 0.799 -> 0.786 s (a slow phase).
// 40. The accepted exchanges applied by a copy compiled for BMI (the flips
//    by BLSI and BLSR): 0.750 -> 0.724 s (a slow phase), 7.15 G -> 6.73 G.
//
// Result, three rounds of five repetitions each of the plain reading
// (built as goals_plain.sh builds it), this build and main's build before
// the round, pinned to one core, in turn, load 4.7-4.9, 2026-12-17
// 07:08-07:11: the first two rounds 3.34-3.52 s, 0.539-0.581 s and
// 0.659-0.677 s (medians 3.43, 0.552 and 0.665 s: 6.2x, against 5.2x for
// main's build at the same time); the third round, at a slow phase of the
// machine, 4.49-4.82 s, 0.695-0.726 s and 0.896-0.928 s (6.6x), left out of
// the constant below. Instructions: 6.73 G against 55.84 G, 8.3x. The other
// workloads in two more pairs with main's build, medians: anneal (12,6,4,4)
// 0.099-0.100 against 0.100-0.109 s; (15,6,4,5) 0.180-0.184 against
// 0.188-0.205 s; (15,6,4,6) 0.091-0.093 against 0.086-0.103 s; the Rule
// cases, untouched, within the noise.
// Tried and dropped in this round: the ties settled eight at a time only up
// to the first block with a success (within the noise, as in the first
// round); the draws before the first top slot counted only below t while
// the top lies below it (no difference); each A subset's crossing
// formations flipping their shared entry once, with the other entries of
// each one by one (0.54 -> 0.78 s, 6.73 G -> 7.04 G). What is left
// (perf): the accepted exchanges' count updates and flips 32 % (the flips
// a third of it), their ranks 6 %; the tie draws 12 %; the weighing's
// look-ups 11 %; the rest of the choice and the move's draws.
//
// Tried and dropped: byte-table ranks instead of whole-mask tables for 13-16
// numbers (anneal (15,6,4,5) 1.5 -> 2.0 s); per-mask bits of "no cover" and
// "one cover" for the annealing's weighing (no gain measurable under the load,
// more upkeep per count change); the reduction's once-per-attempt listing for
// m = t (Rule (20,10,5,5) 3.25 G -> 3.57 G instructions).
// The annealing's, measured as its steps were: with t = m, the losses as one
// count per slot and number kept exact through every change, and the loss
// memo with the gain sets for the short moves ((12,6,4,4) 0.23 -> 0.26 s:
// their upkeep per accepted move and their misses out of the first-level
// cache cost more than the ten look-ups of a short weighing); four slot
// draws at a time for the uniform choice (0.157 -> 0.192 s: the first draw
// mostly finds a present slot); the greedy ties settled eight at a time with
// AVX-512 (its chain of 64-bit multiplies is no faster than the scalar walk
// that stops at the first success); the publication pace counted down in a
// local, and the member draw's steps bounded by k or m (no difference
// measurable). Weighing candidate moves on other threads was not tried: a
// move now costs 45-90 ns, less than handing work to another core and back,
// and the figures here are CPU seconds, which more threads would only raise.
// In the annealing's second round: the short weighing sixteen subsets at a
// time with AVX-512 (the kept numbers compressed into lanes, each subset
// permuted together from them, its states gathered: (12,6,4,4) 0.113 ->
// 0.148 s, the gathers cost more than twenty scalar loads); the gains over a
// few uncovered formations weighed without a loop (no gain measurable); the
// tie walk's two tests of the top bits as one (0.5 % more instructions); the
// deposit loop unrolled four times (more instructions than twice). The two
// short weighings now share one walk over the A subsets with the inner
// weighing as a lambda, at no cost in instructions on the goal workloads,
// with or without quick PDEP, and 0.2 % on (64,3,2,2), which ranks.
// In the construction and reduction round: fetching the counts early in
// apply_swap from ranks listed beforehand (no gain measurable, min of five).
// In its second: fetching the entries 32 or 64 formations ahead instead of
// 16 (no difference); sums for A subsets of any number of formations (the
// large set's construction 0.50-0.84 -> 1.02-1.14 s: the tables cost more
// than ten byte-table ranks).
// Not done: the validation ranked by sums (5 % of Rule (30,6,3,6); the
// cross-check keeps plain ranks of its own, apart from the engine's);
// spreading one exchange try over cores (a try now reads a handful
// of listed formations, far below what a hand-over between threads costs,
// and these figures are CPU time); the counts and their XOR side by side in
// every phase (the reduction has them since step 30; the annealing reads
// the counts alone, three times as dense apart); the entries moved into
// their layout without the moment of 6 more bytes per formation (a vector
// cannot give its storage back a part at a time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_phases.hpp"
#include "engine/engine_state.hpp"
#include "engine/run_engine.hpp"

namespace zelmor {
namespace {

// Plain reading, run at the same time as this build at load average about
// 3 (2026-12-16 21:20): CPU seconds per whole run, medians of five; the
// large set's from the same kind of pair at load 3.2-3.6 (20:24); the
// default set's the median of ten runs in turn with this build at load
// 4.7-4.9 (2026-12-17 07:08-07:11; 3.44 s from nine at 05:37-05:54).
// Earlier constants, taken under a load of
// 5-15, were 0.712, 2.018, 1.378, 0.39 and 4.09 s, 0.94 s and 18,900
// tries/s: they made every ratio printed here larger than the one measured
// side by side.
constexpr double kPlainAnneal12644 = 0.639;      // (12,6,4,4), seed 1, 1,000,000 moves per pass
constexpr double kPlainAnneal15645 = 1.66;       // (15,6,4,5), seed 1, 1,000,000 moves per pass
constexpr double kPlainAnneal15646 = 1.25;       // (15,6,4,6), seed 1, 300,000 moves per pass
constexpr double kPlainRule201055 = 0.258;       // Rule (20,10,5,5), seed 1
constexpr double kPlainRule30636 = 3.13;         // Rule (30,6,3,6), seed 1
constexpr double kPlainAnnealDefaultSet = 3.43;  // (15,6,4,5), seed 59087, cooling 0.9999995, 1,000,000 moves per pass
// Not yet measured side by side: 1 s each until they are.
constexpr double kPlainAnneal17633 = 1;
constexpr double kPlainAnneal20633 = 1;
constexpr double kPlainAnneal201055 = 1;
constexpr double kPlainAnneal18646 = 1;
constexpr double kPlainAnneal17646 = 1;
constexpr double kPlainAnneal19645 = 1;
constexpr double kPlainAnneal22633 = 1;
constexpr double kPlainAnneal25633 = 1;
// (25,15,14,15) with a 60 s limit: construction seconds, reduction exchange tries per second.
constexpr double kPlainLargeConstruction = 0.88;
constexpr double kPlainLargeTries = 24'400;

std::map<std::string, std::vector<double>>& ratios() {
  static std::map<std::string, std::vector<double>> all;
  return all;
}

double cpu_seconds(std::clock_t from, std::clock_t to) { return static_cast<double>(to - from) / CLOCKS_PER_SEC; }

// One whole engine run on this thread; the figure is its CPU time.
void whole_run(benchmark::State& state, const std::string& name, ParamsDto params, std::uint64_t iterations,
               bool anneal, double plain_seconds, std::uint64_t seed = 1, double cooling = 0) {
  double seconds = 0;
  Progress end;
  for (auto _ : state) {
    RunRequest r;
    r.params = params;
    r.seed = seed;
    r.iterations = iterations;
    r.cooling = cooling != 0 ? cooling : std::exp(-10.0 / static_cast<double>(iterations));
    r.anneal = anneal;
    r.shared = std::make_shared<SharedProgress>();
    const std::clock_t t0 = std::clock();
    run_engine(r);
    seconds = cpu_seconds(t0, std::clock());
    end = r.shared->copy();
  }
  state.counters["cpu_s"] = seconds;
  state.counters["moves/s"] = static_cast<double>(end.moves) / seconds;
  state.counters["games"] = static_cast<double>(end.best_total);
  state.counters["x_plain"] = plain_seconds / seconds;
  ratios()[name].push_back(plain_seconds / seconds);
}

void BM_Anneal12644(benchmark::State& s) {
  whole_run(s, "anneal (12,6,4,4)", {12, 6, 4, 4}, 1'000'000, true, kPlainAnneal12644);
}
void BM_Anneal15645(benchmark::State& s) {
  whole_run(s, "anneal (15,6,4,5)", {15, 6, 4, 5}, 1'000'000, true, kPlainAnneal15645);
}
void BM_Anneal15646(benchmark::State& s) {
  whole_run(s, "anneal (15,6,4,6)", {15, 6, 4, 6}, 300'000, true, kPlainAnneal15646);
}
void BM_Rule201055(benchmark::State& s) {
  whole_run(s, "Rule (20,10,5,5)", {20, 10, 5, 5}, 1'000'000, false, kPlainRule201055);
}
void BM_Rule30636(benchmark::State& s) {
  whole_run(s, "Rule (30,6,3,6)", {30, 6, 3, 6}, 1'000'000, false, kPlainRule30636);
}
// The set a new user runs first, as the program runs it: seed 59087 and the
// default cooling, under which a pass of 1,000,000 moves stays hot and
// accepts far more moves than the cases above.
void BM_AnnealDefaultSet(benchmark::State& s) {
  whole_run(s, "anneal default set (15,6,4,5)", {15, 6, 4, 5}, 1'000'000, true, kPlainAnnealDefaultSet, 59087,
            0.9999995);
}

// Sets of 17 to 25 numbers, where the whole-mask tables of the smaller sets
// end: t = m (short moves), the greedy choice with m - t = 1 and 2, and
// t = m with long moves.
void BM_Anneal17633(benchmark::State& s) {
  whole_run(s, "anneal (17,6,3,3)", {17, 6, 3, 3}, 2'000'000, true, kPlainAnneal17633);
}
void BM_Anneal20633(benchmark::State& s) {
  whole_run(s, "anneal (20,6,3,3)", {20, 6, 3, 3}, 2'000'000, true, kPlainAnneal20633);
}
void BM_Anneal201055(benchmark::State& s) {
  whole_run(s, "anneal (20,10,5,5)", {20, 10, 5, 5}, 200'000, true, kPlainAnneal201055);
}
void BM_Anneal18646(benchmark::State& s) {
  whole_run(s, "anneal (18,6,4,6)", {18, 6, 4, 6}, 200'000, true, kPlainAnneal18646);
}
void BM_Anneal17646(benchmark::State& s) {
  whole_run(s, "anneal (17,6,4,6)", {17, 6, 4, 6}, 200'000, true, kPlainAnneal17646);
}
void BM_Anneal19645(benchmark::State& s) {
  whole_run(s, "anneal (19,6,4,5)", {19, 6, 4, 5}, 500'000, true, kPlainAnneal19645);
}
void BM_Anneal22633(benchmark::State& s) {
  whole_run(s, "anneal (22,6,3,3)", {22, 6, 3, 3}, 2'000'000, true, kPlainAnneal22633);
}
void BM_Anneal25633(benchmark::State& s) {
  whole_run(s, "anneal (25,6,3,3)", {25, 6, 3, 3}, 2'000'000, true, kPlainAnneal25633);
}

// (25,15,14,15): its construction, then its reduction up to a 60 s limit
// counted from the end of the construction; the figure is exchange tries
// ("moves" of the reduction) per second.
void BM_LargeConstructionAndReduction(benchmark::State& state) {
  RunRequest r;
  r.params = {25, 15, 14, 15};
  r.seed = 59087;
  r.time_limit = std::chrono::seconds(60);
  r.shared = std::make_shared<SharedProgress>();
  double construction = 0;
  double tries = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    EngineState s = new_engine_state(r.params, r.seed);
    construct_wheel(s, *r.shared);
    const auto t1 = std::chrono::steady_clock::now();
    s.started_at = t1;
    const std::uint64_t before = s.moves;
    reduce_wheel(s, *r.shared, r);
    const auto t2 = std::chrono::steady_clock::now();
    construction = std::chrono::duration<double>(t1 - t0).count();
    tries = static_cast<double>(s.moves - before) / std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["construction_s"] = construction;
  state.counters["tries/s"] = tries;
  state.counters["x_plain_construction"] = kPlainLargeConstruction / construction;
  state.counters["x_plain_tries"] = tries / kPlainLargeTries;
  ratios()["(25,15,14,15) reduction tries/s"].push_back(tries / kPlainLargeTries);
}

// Five repetitions unless --benchmark_repetitions says otherwise (see main);
// the large set's case runs once.
BENCHMARK(BM_Anneal12644)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Anneal15645)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Anneal15646)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Rule201055)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Rule30636)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_AnnealDefaultSet)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Anneal17633)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Anneal20633)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Anneal201055)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Anneal18646)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Anneal17646)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Anneal19645)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Anneal22633)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Anneal25633)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_LargeConstructionAndReduction)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(1);

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 != 0 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The workloads by benchmark, and which goal each belongs to: the five
// first ones, and the annealing of 17 to 25 numbers.
struct Workload {
  const char* benchmark;
  const char* name;
  bool past_sixteen;
};
constexpr Workload kWorkloads[] = {
    {"BM_Anneal12644", "anneal (12,6,4,4)", false},   {"BM_Anneal15645", "anneal (15,6,4,5)", false},
    {"BM_Anneal15646", "anneal (15,6,4,6)", false},   {"BM_Rule201055", "Rule (20,10,5,5)", false},
    {"BM_Rule30636", "Rule (30,6,3,6)", false},       {"BM_Anneal17633", "anneal (17,6,3,3)", true},
    {"BM_Anneal20633", "anneal (20,6,3,3)", true},    {"BM_Anneal201055", "anneal (20,10,5,5)", true},
    {"BM_Anneal18646", "anneal (18,6,4,6)", true},    {"BM_Anneal17646", "anneal (17,6,4,6)", true},
    {"BM_Anneal19645", "anneal (19,6,4,5)", true},    {"BM_Anneal22633", "anneal (22,6,3,3)", true},
    {"BM_Anneal25633", "anneal (25,6,3,3)", true},
};

void print_geometric_means(const std::map<std::string, double>& ratio) {
  for (const bool past : {false, true}) {
    double log_sum = 0;
    double least = 0;
    int count = 0;
    int wanted = 0;
    for (const Workload& w : kWorkloads) {
      if (w.past_sixteen != past) continue;
      ++wanted;
      const auto found = ratio.find(w.name);
      if (found == ratio.end()) continue;
      log_sum += std::log(found->second);
      least = count == 0 ? found->second : std::min(least, found->second);
      ++count;
    }
    if (count != wanted) continue;
    const char* label = past ? "17 to 25 numbers" : "the first five";
    std::printf("  %-34s %6.2fx (least %.2fx)\n", (std::string("geometric mean, ") + label).c_str(),
                std::exp(log_sum / count), least);
  }
}

void print_summary() {
  std::printf("\nAgainst the plain reading's recorded figures (median of the repetitions):\n");
  std::map<std::string, double> ratio;
  for (const auto& [name, values] : ratios()) {
    ratio[name] = median(values);
    std::printf("  %-34s %6.2fx\n", name.c_str(), ratio[name]);
  }
  print_geometric_means(ratio);
}

// The figure of each repetition of each case in benchmark JSON files (their
// --benchmark_out), by benchmark: CPU seconds, or for the large set the
// reduction's tries per second as its inverse, so that less is faster.
std::map<std::string, std::vector<double>> read_figures(const std::string& files) {
  std::map<std::string, std::vector<double>> figures;
  std::size_t from = 0;
  while (from <= files.size()) {
    const std::size_t comma = std::min(files.find(',', from), files.size());
    const std::string file = files.substr(from, comma - from);
    from = comma + 1;
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file);
    const nlohmann::json doc = nlohmann::json::parse(in);
    for (const auto& b : doc.at("benchmarks")) {
      if (b.value("run_type", "") != "iteration") continue;
      const std::string name = b.at("run_name").get<std::string>();
      const std::string bench = name.substr(0, name.find('/'));
      if (b.contains("cpu_s")) {
        figures[bench].push_back(b.at("cpu_s").get<double>());
      } else if (b.contains("tries/s")) {
        figures[bench].push_back(1 / b.at("tries/s").get<double>());
      }
    }
  }
  return figures;
}

// bench-goals --compare PLAIN.json[,...] THIS.json[,...]: runs nothing, and
// prints each workload's median figure in both sets of runs and their ratio
// (bench/goals_side_by_side.sh takes both builds' runs at the same time).
int compare(const std::string& plain_files, const std::string& this_files) {
  const auto plain = read_figures(plain_files);
  const auto ours = read_figures(this_files);
  std::printf("Side by side with the plain reading (medians of the repetitions; CPU s):\n");
  std::printf("  %-34s %9s %9s %8s\n", "workload", "plain", "this", "ratio");
  std::map<std::string, double> ratio;
  for (const Workload& w : kWorkloads) {
    const auto p = plain.find(w.benchmark);
    const auto t = ours.find(w.benchmark);
    if (p == plain.end() || t == ours.end()) continue;
    const double a = median(p->second);
    const double b = median(t->second);
    ratio[w.name] = a / b;
    std::printf("  %-34s %9.3f %9.3f %7.2fx\n", w.name, a, b, a / b);
  }
  for (const char* bench : {"BM_AnnealDefaultSet", "BM_LargeConstructionAndReduction"}) {
    const auto p = plain.find(bench);
    const auto t = ours.find(bench);
    if (p == plain.end() || t == ours.end()) continue;
    const double a = median(p->second);
    const double b = median(t->second);
    std::printf("  %-34s %9.3g %9.3g %7.2fx\n", bench + 3, a, b, a / b);
  }
  print_geometric_means(ratio);
  return 0;
}

}  // namespace
}  // namespace zelmor

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--compare") return zelmor::compare(argv[2], argv[3]);
  // Five repetitions by default; a --benchmark_repetitions given later wins
  // (bench/goals_instructions.sh runs one under cachegrind).
  std::vector<char*> args(argv, argv + argc);
  static char kFive[] = "--benchmark_repetitions=5";
  args.insert(args.begin() + 1, kFive);
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  zelmor::print_summary();
  return 0;
}
