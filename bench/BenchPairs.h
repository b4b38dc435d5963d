#pragma once
// A line of a benchmark program run twice in step: in the program's own order (after the lines
// before it, in the same window) and alone in a program of its own started just for it, the two
// taking turns repetition by repetition on the same cores. A machine whose cores differ in speed,
// and whose speed drifts over minutes, then slows both sides alike, and what one side leaves behind
// is what sets them apart.
//
// The program in order starts each line's partner itself when the line begins, if
// PW_BENCH_ALONE_OUT is set: the partner writes its results to that path followed by a number and
// ".json". PW_BENCH_ALONE_RUNNER, when set, is a command the partner is run through (a script giving
// it a window system of its own); PW_BENCH_ALONE_FIRST=1 lets the partner take the first turn of each
// line. The partner learns its side of the turns from PW_BENCH_TURNS, which the program in order sets.
// Without these variables a Turn does nothing.
#include <string>

namespace pw::bench {

// Keeps the program's arguments for its partners (before the benchmark library takes them).
void KeepArgumentsForPartners(int argc, char** argv);

// One repetition of a line, bounded by its turn: made before the repetition's work (the line's
// set-up included), gone after it. `filter` selects the line alone among the program's benchmarks.
class Turn {
public:
    explicit Turn(const std::string& filter);
    ~Turn();
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
};

// Waits for the last line's partner. True when every partner ran and wrote its results.
bool PartnersSucceeded();

} // namespace pw::bench
