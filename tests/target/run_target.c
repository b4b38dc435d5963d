/*
 * Host runner of a generated program: linked with the generated C files (compiled with
 * target_shim.h) and the emulation, it runs the program against a pen script and writes the
 * framebuffer and the call log.
 *
 *   run_target [--size WxH] [--pen FILE] [--out DIR] [--ext FILE] [--mode main|start]
 *              [--timeout-ms N]
 *
 *   --size      display size for controllers whose start-up takes none (KS0108 family);
 *               default 128x64
 *   --pen       pen script, one event a line ('#' starts a comment):
 *                 press X Y [POLLS]        pen down at display pixel (X, Y) for POLLS polls
 *                 release [POLLS]          pen up
 *                 unreadable X Y [POLLS]   pen down, but its position cannot be read
 *                 panel XMIN XMAX YMIN YMAX  raw A/D readings at the panel's left, right,
 *                                          bottom and top edge (default 100 3900 100 3900)
 *               a poll is one call of TP_Press_Detect; default POLLS is 1. A program with
 *               manual calibration takes its first two presses for TP_Calibrate_Bottom_Left
 *               and TP_Calibrate_Upper_Right (touch (0, H - 1), release, (W - 1, 0), release).
 *   --out       folder for framebuffer.pbm (drawn pixels black) and calls.log; default "."
 *   --ext       file served as external memory (the binary resource file)
 *   --mode      main: run the program's main (its loop ends when the pen script runs dry);
 *               start: call Start_TP, then Check_TP until the pen script runs dry.
 *               Default: main when the program has Check_TP, start otherwise (a main loop
 *               without Check_TP would never end).
 *   --timeout-ms  time budget of the run; default 5000
 *
 * The log ends with "END <reason>" (returned, pen-done, timeout, log-full). Exit status 0 when
 * the run ended and both files were written, 2 on bad arguments or pen script, 3 when the
 * program has nothing to run, 4 when an output file cannot be written.
 */
#include "target_lib.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

extern void pw_generated_main(void) __attribute__((weak));
extern void Start_TP(void) __attribute__((weak));
extern void Check_TP(void) __attribute__((weak));

static void start_and_poll(void)
{
    Start_TP();
    if (Check_TP)
        for (;;)
            Check_TP();
}

static int usage(const char* message)
{
    fprintf(stderr, "run_target: %s\n", message);
    return 2;
}

int main(int argc, char** argv)
{
    int width = 128, height = 64, timeoutMs = 5000, i, reason;
    const char *pen = 0, *out = ".", *ext = 0, *mode = 0;
    char path[4096];
    void (*entry)(void) = 0;

    for (i = 1; i < argc; ++i) {
        const char* value = i + 1 < argc ? argv[i + 1] : 0;
        if (!value)
            return usage("an option lacks its value");
        if (strcmp(argv[i], "--size") == 0) {
            if (sscanf(value, "%dx%d", &width, &height) != 2)
                return usage("--size wants WxH");
        } else if (strcmp(argv[i], "--pen") == 0) {
            pen = value;
        } else if (strcmp(argv[i], "--out") == 0) {
            out = value;
        } else if (strcmp(argv[i], "--ext") == 0) {
            ext = value;
        } else if (strcmp(argv[i], "--mode") == 0) {
            mode = value;
        } else if (strcmp(argv[i], "--timeout-ms") == 0) {
            timeoutMs = atoi(value);
        } else {
            return usage("unknown option");
        }
        ++i;
    }

    pw_target_reset(width, height);
    if (pen) {
        int bad = pw_target_pen_load(pen);
        if (bad != 0) {
            fprintf(stderr, "run_target: pen script %s: %s %d\n", pen, bad < 0 ? "cannot be read" : "bad line", bad);
            return 2;
        }
    }
    if (ext && pw_target_load_ext_memory(ext) != 0) {
        fprintf(stderr, "run_target: cannot read %s\n", ext);
        return 2;
    }

    if (mode && strcmp(mode, "main") == 0)
        entry = pw_generated_main;
    else if (mode && strcmp(mode, "start") == 0)
        entry = Start_TP ? start_and_poll : 0;
    else if (mode)
        return usage("--mode is main or start");
    else if (pw_generated_main && Check_TP)
        entry = pw_generated_main;
    else if (Start_TP)
        entry = start_and_poll;
    else
        entry = pw_generated_main;
    if (!entry) {
        fprintf(stderr, "run_target: the program has no %s\n",
                mode && strcmp(mode, "start") == 0 ? "Start_TP" : "main");
        return 3;
    }

    reason = pw_target_run(entry, timeoutMs);

    snprintf(path, sizeof path, "%s/framebuffer.pbm", out);
    if (pw_target_write_pbm(path) != 0) {
        fprintf(stderr, "run_target: cannot write %s\n", path);
        return 4;
    }
    snprintf(path, sizeof path, "%s/calls.log", out);
    if (pw_target_write_log(path) != 0) {
        fprintf(stderr, "run_target: cannot write %s\n", path);
        return 4;
    }
    printf("run_target: stop %d, %d error(s)\n", reason, pw_target_error_count());
    return 0;
}
