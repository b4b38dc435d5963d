/*
 * Force-included (avr-gcc -include target_shim_avr.h) before every generated C file in a build for
 * an AVR device (flags in target_cflags_avr.txt, -mmcu given by TargetRun), linked with the empty
 * library routines of avr_stub.c. The program is built, not run: what counts is that the chip's
 * compiler takes it without a warning and that it fits the chip's flash and RAM.
 *
 * The dialect is target_shim.h's, with these differences:
 *   code, far    the flash address space __memx, so that a table or text meant for code memory
 *                lies in flash, and a pointer into it that is not marked so is a conversion
 *                between address spaces (-Waddr-space-convert);
 *   registers    8-bit, as the chip's I/O registers are;
 *   main         the program's own main() stays (the generated one is the program's entry).
 *
 * Every warning is an error but those the dialect gives gcc anyway, as on the host
 * (target_cflags.txt): implicit int, incompatible pointer types and pointer/integer conversions,
 * and casts between pointers and the 32-bit TPointer, which differ in size only because gcc's
 * __memx pointers have 24 bits. TargetRun declares a generated header's "const code" arrays
 * extern, as the target compilers read them.
 */
#ifndef PW_TARGET_SHIM_AVR_H
#define PW_TARGET_SHIM_AVR_H

#define PW_CODE_SPACE __memx
#define PW_REGISTER_TYPE volatile unsigned char
#define PW_TARGET_HARNESS

#include "target_shim.h"

#endif
