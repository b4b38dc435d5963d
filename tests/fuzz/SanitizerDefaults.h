#pragma once
// AddressSanitizer's defaults for a fuzz target that opens whole files each run; expanded once, in
// the target's own file. The quarantine keeps freed memory out of use to catch a late use: at its
// default of 256 MB a fuzzer's memory climbs by that much (and more) for nothing our code holds,
// and every allocation gets fresh pages. 16 MB still outlives a run many times over. Fresh
// allocations are not filled with a pattern: the filling took the larger part of a run's time.
// Allocation stacks keep two frames: the fast unwinder walks on through Qt's frames, which have no
// frame pointers, and records stack garbage, so nearly every allocation stored a new stack and the
// sanitizer's stack store grew by hundreds of megabytes an hour (two million stacks in 40 s; a
// slow unwind finds fewer than a thousand real ones). A report's own stack stays whole; replay a
// crash with ASAN_OPTIONS=fast_unwind_on_malloc=0 for whole allocation stacks.
#define PW_FUZZ_SANITIZER_DEFAULTS                                                                                     \
    extern "C" const char* __asan_default_options()                                                                    \
    {                                                                                                                  \
        return "quarantine_size_mb=16:max_malloc_fill_size=0:malloc_context_size=2";                                   \
    }
