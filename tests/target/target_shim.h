/*
 * Force-included (gcc -include target_shim.h) before every generated C file, so that the
 * target compilers' dialect builds with gcc against the host emulation (target_lib.h).
 *
 *   const code char X[]        code, far, near and the memory-space words of the 8051 forms
 *                              (sfr, rx, sdata, xdata, idata, bdata, pdata) mean nothing here
 *                              (code and far: PW_CODE_SPACE, see target_shim_avr.h).
 *   sbit DriveA at RC0_bit;    becomes "unsigned char DriveA ; unsigned long weak RC0_bit;":
 *   char Port at PORTD;        the pin is a plain byte of its own (the emulation never looks at
 *   sbit DriveA ;              pins), and the register after "at" gets a weak definition, so a
 *                              register named by several pins, or also used by the board's code
 *                              blocks, is one variable. Registers are unsigned long everywhere
 *                              (PW_REGISTER_TYPE).
 *                              A dotted pin (GPIOE_ODR.B2, the ARM form) cannot pass a macro:
 *                              TargetRun rewrites it to GPIOE_ODR_B2 before compiling.
 *   common registers           declared below as weak unsigned long variables, for the board
 *                              definitions' Init_MCU / Init_ADC blocks.
 *   void main()                is renamed pw_generated_main; the runner calls it and stops its
 *                              endless loop through pw_target_stop (pen script run dry, time out).
 *                              A test harness that brings its own main() defines
 *                              PW_TARGET_HARNESS to keep it.
 *   memset, strcpy, strcat, strlen, WordToStr and the library routines are declared here, as the
 *   target compilers know them without includes.
 *
 * Compiler flags that go with this header are listed in target_cflags.txt.
 */
/* The register lists below are laid out by hand: keep the formatter away from them. */
/* clang-format off */
#ifndef PW_TARGET_SHIM_H
#define PW_TARGET_SHIM_H

#include <string.h>

#include "target_lib.h"

/* The code-memory words. On the host code and data share one memory and they mean nothing; a
   build for a chip of separate memories maps them to its flash address space first
   (target_shim_avr.h). */
#ifndef PW_CODE_SPACE
#define PW_CODE_SPACE
#endif
#define code PW_CODE_SPACE
#define far PW_CODE_SPACE
#define near
#define sfr
#define rx
#define sdata
#define xdata
#define idata
#define bdata
#define pdata

#ifndef PW_REGISTER_TYPE
#define PW_REGISTER_TYPE unsigned long
#endif
typedef PW_REGISTER_TYPE PwRegister;
#define PW_REGISTER(name) PwRegister __attribute__((weak)) name;

#define sbit unsigned char
#define at ; PwRegister __attribute__((weak))

/* Ports and their direction, latch and analogue-select registers (PIC, dsPIC, PIC32, AVR). */
#define PW_PORT(p)                                                                              \
    PW_REGISTER(PORT##p) PW_REGISTER(TRIS##p) PW_REGISTER(LAT##p) PW_REGISTER(ANSEL##p)         \
    PW_REGISTER(DDR##p) PW_REGISTER(PIN##p)
PW_PORT(A) PW_PORT(B) PW_PORT(C) PW_PORT(D) PW_PORT(E) PW_PORT(F) PW_PORT(G) PW_PORT(H)
PW_PORT(J) PW_PORT(K)
#undef PW_PORT

/* A/D converter, comparator and oscillator set-up registers of the usual boards. */
PW_REGISTER(ANSEL) PW_REGISTER(ANSELH) PW_REGISTER(ANCON0) PW_REGISTER(ANCON1)
PW_REGISTER(ANCON2) PW_REGISTER(ADCON0) PW_REGISTER(ADCON1) PW_REGISTER(ADCON2)
PW_REGISTER(ADCON3) PW_REGISTER(ADCON4) PW_REGISTER(ADCHS) PW_REGISTER(ADPCFG)
PW_REGISTER(AD1PCFG) PW_REGISTER(AD1PCFGL) PW_REGISTER(AD1PCFGH) PW_REGISTER(AD1CON1)
PW_REGISTER(AD1CON2) PW_REGISTER(AD1CON3) PW_REGISTER(AD1CHS) PW_REGISTER(AD1CSSL)
PW_REGISTER(ADCSRA) PW_REGISTER(ADMUX) PW_REGISTER(SFIOR) PW_REGISTER(CMCON)
PW_REGISTER(CM1CON0) PW_REGISTER(CM2CON0) PW_REGISTER(CM1CON) PW_REGISTER(CM2CON)
PW_REGISTER(CVRCON) PW_REGISTER(OSCCON) PW_REGISTER(OSCTUNE) PW_REGISTER(CLKDIV)
PW_REGISTER(PLLFBD) PW_REGISTER(JTAGEN_bit) PW_REGISTER(C1ON_bit) PW_REGISTER(C2ON_bit)
PW_REGISTER(MCUCSR) PW_REGISTER(P0) PW_REGISTER(P1) PW_REGISTER(P2) PW_REGISTER(P3)

#undef PW_REGISTER

/* A test harness with its own main() is compiled with PW_TARGET_HARNESS defined. */
#ifndef PW_TARGET_HARNESS
#define main pw_generated_main
#endif

/* clang-format on */
#endif
