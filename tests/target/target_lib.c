/* Host emulation of the target display and touch-panel libraries; see target_lib.h for the
 * routines, the pixel rules and the pen model. */
#define _POSIX_C_SOURCE 200809L
#include "target_lib.h"

#include "glyph_font.h"

#include <setjmp.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>

/* ------------------------------------------------------------------------------------------ */
/* Display families                                                                           */

enum { PW_GLCD, PW_SPI_GLCD, PW_T6963C, PW_SPI_T6963C, PW_S1D13700, PW_FAMILY_COUNT };
/* The two byte layouts used by fills and pictures. PAGES packs eight pixels of one column into a
   byte with bit 0 at the top row. ROWS packs eight pixels of one row into a byte with bit 7 at the
   leftmost column. */
enum { PW_LAYOUT_PAGES, PW_LAYOUT_ROWS };

/* The program declares the caption-size globals of its own family; these weak ones stand in for
   the other families so that every program links. */
unsigned int Glcd_caption_length __attribute__((weak));
/* When the program defines one of these variables itself, as the self-test program does for the
   Glcd pair, the linker uses that strong definition. pw_measure_text then writes the caption size
   straight into the program's own variable. */
unsigned int Glcd_caption_height __attribute__((weak));
unsigned int SPI_Glcd_caption_length __attribute__((weak));
unsigned int SPI_Glcd_caption_height __attribute__((weak));
unsigned int T6963C_caption_length __attribute__((weak));
unsigned int T6963C_caption_height __attribute__((weak));
unsigned int SPI_T6963C_caption_length __attribute__((weak));
unsigned int SPI_T6963C_caption_height __attribute__((weak));
unsigned int S1D13700_caption_length __attribute__((weak));
unsigned int S1D13700_caption_height __attribute__((weak));

/* Per-family facts. name appears in "started by" error lines, layout picks how fill patterns and
   picture bytes map to pixels, and the two pointers are where that family's measuring routines
   store the text size. */
typedef struct {
    const char* name;
    int layout;
    unsigned int* captionLength;
    unsigned int* captionHeight;
} PwFamily;

/* Indexed by the PW_GLCD.. family constants, so the rows must stay in the same order as that enum. */
static const PwFamily g_families[PW_FAMILY_COUNT] = {
    {"Glcd", PW_LAYOUT_PAGES, &Glcd_caption_length, &Glcd_caption_height},
    {"SPI_Glcd", PW_LAYOUT_PAGES, &SPI_Glcd_caption_length, &SPI_Glcd_caption_height},
    {"T6963C", PW_LAYOUT_ROWS, &T6963C_caption_length, &T6963C_caption_height},
    {"SPI_T6963C", PW_LAYOUT_ROWS, &SPI_T6963C_caption_length, &SPI_T6963C_caption_height},
    {"S1D13700", PW_LAYOUT_ROWS, &S1D13700_caption_length, &S1D13700_caption_height},
};

/* ------------------------------------------------------------------------------------------ */
/* Built-in font: printable ASCII in 6 x 8 cells (5 x 7 glyphs, a blank column on the right),   */
/* written as columns (bit 0 = top row) and turned into glyph rows by the preprocessor.         */

#define PW_FONT_FIRST 32
#define PW_FONT_LAST 126
/* 126 - 32 + 1 = 95 glyphs. */
#define PW_FONT_COUNT (PW_FONT_LAST - PW_FONT_FIRST + 1)
/* Offset of the first glyph's bitmap: the 8-byte header plus one 4-byte table entry per glyph, 8 +
   4 * 95 = 388. */
#define PW_FONT_GLYPHS (8 + 4 * PW_FONT_COUNT)
/* Builds row r of a glyph by taking bit r of each of the five column bytes, with column a landing
   in bit 0. For '!' (third column 0x5F), row 0 gives 1 << 2 = 0x04, and row 7 gives 0 because bit
   7 of 0x5F is clear. */
#define PW_ROW(a, b, c, d, e, r)                                                                                       \
    (((a) >> (r)&1) | ((b) >> (r)&1) << 1 | ((c) >> (r)&1) << 2 | ((d) >> (r)&1) << 3 | ((e) >> (r)&1) << 4)
/* Expands five column bytes into eight row bytes, top row first. Only bits 0 to 4 can be set, so
   the sixth column of the 6-pixel-wide cell is always blank. */
#define G(a, b, c, d, e)                                                                                               \
    PW_ROW(a, b, c, d, e, 0), PW_ROW(a, b, c, d, e, 1), PW_ROW(a, b, c, d, e, 2), PW_ROW(a, b, c, d, e, 3),            \
        PW_ROW(a, b, c, d, e, 4), PW_ROW(a, b, c, d, e, 5), PW_ROW(a, b, c, d, e, 6), PW_ROW(a, b, c, d, e, 7)
/* One table entry: width 6, then the glyph's offset as three bytes, low byte first, with the top
   byte fixed at 0. For i = 0 the offset 388 becomes 0x84, 0x01, 0. For the last glyph, i = 94, the
   offset 1140 becomes 0x74, 0x04, 0. */
#define E(i) 6, (PW_FONT_GLYPHS + 8 * (i)) & 0xFF, (PW_FONT_GLYPHS + 8 * (i)) >> 8, 0
/* Ten consecutive entries. Nine of these plus E(90) to E(94) give exactly the 95 entries that
   PW_FONT_COUNT calls for. */
#define E10(i) E(i), E(i + 1), E(i + 2), E(i + 3), E(i + 4), E(i + 5), E(i + 6), E(i + 7), E(i + 8), E(i + 9)

/* Header layout checked by pw_font_valid: bytes 0, 1 and 7 are zero, the first and last codes sit
   in bytes 2 and 4, each followed by a zero byte, and byte 6 holds the glyph height of 8. The
   table entries follow, then the glyph rows in character order starting at space. */
#define PW_DEFAULT_FONT                                                                                                \
    {                                                                                                                  \
        0, 0, PW_FONT_FIRST, 0, PW_FONT_LAST, 0, 8, 0, E10(0), E10(10), E10(20), E10(30), E10(40), E10(50), E10(60),   \
            E10(70), E10(80), E(90), E(91), E(92), E(93), E(94), G(0x00, 0x00, 0x00, 0x00, 0x00),                      \
            G(0x00, 0x00, 0x5F, 0x00, 0x00), G(0x00, 0x07, 0x00, 0x07, 0x00), G(0x14, 0x7F, 0x14, 0x7F, 0x14),         \
            G(0x24, 0x2A, 0x7F, 0x2A, 0x12), G(0x23, 0x13, 0x08, 0x64, 0x62), G(0x36, 0x49, 0x56, 0x20, 0x50),         \
            G(0x00, 0x08, 0x07, 0x03, 0x00), G(0x00, 0x1C, 0x22, 0x41, 0x00), G(0x00, 0x41, 0x22, 0x1C, 0x00),         \
            G(0x2A, 0x1C, 0x7F, 0x1C, 0x2A), G(0x08, 0x08, 0x3E, 0x08, 0x08), G(0x00, 0x80, 0x70, 0x30, 0x00),         \
            G(0x08, 0x08, 0x08, 0x08, 0x08), G(0x00, 0x00, 0x60, 0x60, 0x00), G(0x20, 0x10, 0x08, 0x04, 0x02),         \
            G(0x3E, 0x51, 0x49, 0x45, 0x3E), G(0x00, 0x42, 0x7F, 0x40, 0x00), G(0x72, 0x49, 0x49, 0x49, 0x46),         \
            G(0x21, 0x41, 0x49, 0x4D, 0x33), G(0x18, 0x14, 0x12, 0x7F, 0x10), G(0x27, 0x45, 0x45, 0x45, 0x39),         \
            G(0x3C, 0x4A, 0x49, 0x49, 0x31), G(0x41, 0x21, 0x11, 0x09, 0x07), G(0x36, 0x49, 0x49, 0x49, 0x36),         \
            G(0x46, 0x49, 0x49, 0x29, 0x1E), G(0x00, 0x00, 0x14, 0x00, 0x00), G(0x00, 0x40, 0x34, 0x00, 0x00),         \
            G(0x00, 0x08, 0x14, 0x22, 0x41), G(0x14, 0x14, 0x14, 0x14, 0x14), G(0x00, 0x41, 0x22, 0x14, 0x08),         \
            G(0x02, 0x01, 0x59, 0x09, 0x06), G(0x3E, 0x41, 0x5D, 0x59, 0x4E), G(0x7C, 0x12, 0x11, 0x12, 0x7C),         \
            G(0x7F, 0x49, 0x49, 0x49, 0x36), G(0x3E, 0x41, 0x41, 0x41, 0x22), G(0x7F, 0x41, 0x41, 0x41, 0x3E),         \
            G(0x7F, 0x49, 0x49, 0x49, 0x41), G(0x7F, 0x09, 0x09, 0x09, 0x01), G(0x3E, 0x41, 0x41, 0x51, 0x73),         \
            G(0x7F, 0x08, 0x08, 0x08, 0x7F), G(0x00, 0x41, 0x7F, 0x41, 0x00), G(0x20, 0x40, 0x41, 0x3F, 0x01),         \
            G(0x7F, 0x08, 0x14, 0x22, 0x41), G(0x7F, 0x40, 0x40, 0x40, 0x40), G(0x7F, 0x02, 0x1C, 0x02, 0x7F),         \
            G(0x7F, 0x04, 0x08, 0x10, 0x7F), G(0x3E, 0x41, 0x41, 0x41, 0x3E), G(0x7F, 0x09, 0x09, 0x09, 0x06),         \
            G(0x3E, 0x41, 0x51, 0x21, 0x5E), G(0x7F, 0x09, 0x19, 0x29, 0x46), G(0x26, 0x49, 0x49, 0x49, 0x32),         \
            G(0x03, 0x01, 0x7F, 0x01, 0x03), G(0x3F, 0x40, 0x40, 0x40, 0x3F), G(0x1F, 0x20, 0x40, 0x20, 0x1F),         \
            G(0x3F, 0x40, 0x38, 0x40, 0x3F), G(0x63, 0x14, 0x08, 0x14, 0x63), G(0x03, 0x04, 0x78, 0x04, 0x03),         \
            G(0x61, 0x59, 0x49, 0x4D, 0x43), G(0x00, 0x7F, 0x41, 0x41, 0x41), G(0x02, 0x04, 0x08, 0x10, 0x20),         \
            G(0x00, 0x41, 0x41, 0x41, 0x7F), G(0x04, 0x02, 0x01, 0x02, 0x04), G(0x40, 0x40, 0x40, 0x40, 0x40),         \
            G(0x00, 0x03, 0x07, 0x08, 0x00), G(0x20, 0x54, 0x54, 0x78, 0x40), G(0x7F, 0x28, 0x44, 0x44, 0x38),         \
            G(0x38, 0x44, 0x44, 0x44, 0x28), G(0x38, 0x44, 0x44, 0x28, 0x7F), G(0x38, 0x54, 0x54, 0x54, 0x18),         \
            G(0x00, 0x08, 0x7E, 0x09, 0x02), G(0x18, 0xA4, 0xA4, 0x9C, 0x78), G(0x7F, 0x08, 0x04, 0x04, 0x78),         \
            G(0x00, 0x44, 0x7D, 0x40, 0x00), G(0x20, 0x40, 0x40, 0x3D, 0x00), G(0x7F, 0x10, 0x28, 0x44, 0x00),         \
            G(0x00, 0x41, 0x7F, 0x40, 0x00), G(0x7C, 0x04, 0x78, 0x04, 0x78), G(0x7C, 0x08, 0x04, 0x04, 0x78),         \
            G(0x38, 0x44, 0x44, 0x44, 0x38), G(0xFC, 0x18, 0x24, 0x24, 0x18), G(0x18, 0x24, 0x24, 0x18, 0xFC),         \
            G(0x7C, 0x08, 0x04, 0x04, 0x08), G(0x48, 0x54, 0x54, 0x54, 0x24), G(0x04, 0x04, 0x3F, 0x44, 0x24),         \
            G(0x3C, 0x40, 0x40, 0x20, 0x7C), G(0x1C, 0x20, 0x40, 0x20, 0x1C), G(0x3C, 0x40, 0x30, 0x40, 0x3C),         \
            G(0x44, 0x28, 0x10, 0x28, 0x44), G(0x4C, 0x90, 0x90, 0x90, 0x7C), G(0x44, 0x64, 0x54, 0x4C, 0x44),         \
            G(0x00, 0x08, 0x36, 0x41, 0x00), G(0x00, 0x00, 0x77, 0x00, 0x00), G(0x00, 0x41, 0x36, 0x08, 0x00),         \
            G(0x02, 0x01, 0x02, 0x04, 0x02)                                                                            \
    }

/* pw_start and pw_target_reset always install Glcd_defaultFont, whatever the family. The other
   three identical arrays exist so that programs naming their own family's default font still link
   and can pass it to _Set_Font_Adv. */
const unsigned char Glcd_defaultFont[] = PW_DEFAULT_FONT;
const unsigned char T6963C_defaultFont[] = PW_DEFAULT_FONT;
const unsigned char SPI_T6963C_defaultFont[] = PW_DEFAULT_FONT;
const unsigned char S1D13700_defaultFont[] = PW_DEFAULT_FONT;

#undef G
#undef E
#undef E10

/* ------------------------------------------------------------------------------------------ */
/* State                                                                                      */

#define PW_MAX_SIDE 4096       /* largest display side accepted */
/* Shapes whose coordinates stay within plus or minus this bound are walked point by point even off
   screen, so their outside pixels can be counted. Beyond it, pw_walkable refuses to walk at all. */
#define PW_FAR 16384           /* coordinates beyond this are not even walked */
/* 8 << 20 is 8388608 bytes, checked by pw_append only while a run is armed. */
#define PW_LOG_LIMIT (8 << 20) /* a log this long means the program runs away */

/* One step of the pen script. x and y are a display position, pressed is one of the PW_PEN_
   states, and polls is how many consecutive polls report this step; pw_target_pen_push forces it
   to at least 1. */
typedef struct {
    int x, y, pressed, polls;
} PwPenEvent;

/* The whole emulated target. pw_target_reset frees its buffers and zeroes it, so every field
   starts at 0 or NULL except those that reset sets explicitly. */
static struct {
    /* Size given to pw_target_reset. The Glcd and SPI_Glcd init routines take no size and use it,
       while the other families pass their own. */
    int configuredWidth, configuredHeight;
    int width, height;
    unsigned char* pixels; /* one byte per pixel: 1 drawn, 0 clear */
    unsigned char* mask;   /* pixels of the shape being drawn */
    /* Bounding box of the marked pixels, used so pw_apply scans only that area. The empty box is
       X1/Y1 = 1 << 30 and X2/Y2 = -1, which makes pw_apply's loops run zero times. */
    int maskX1, maskY1, maskX2, maskY2;
    long outside; /* pixels of the shape that fall outside the display */
    int family;   /* started family, -1 none */

    /* Font used for text and measuring. It points at Glcd_defaultFont after reset or start, so it
       is never NULL. */
    const unsigned char* font;
    /* 0 clear, 1 draw or 2 invert. It is only changed after pw_colour_ok accepts a value. */
    unsigned int fontColour;
    unsigned char* extFont; /* font read from external memory */

    /* Callback set by the _Set_Ext_Buffer routines. When set, pw_ext_read uses it instead of
       extMemory. */
    PwExtDataReader reader;
    /* Image of external memory loaded from a file by pw_target_load_ext_memory. It is owned here
       and freed on reload or reset. */
    unsigned char* extMemory;
    size_t extMemorySize;

    /* Text log, one entry per line, each ending in a newline, and always NUL-terminated after the
       first append. logCapacity is the allocated size in bytes. */
    char* log;
    size_t logLength, logCapacity;
    int errors;
    /* Text of the call in progress, truncated to 511 characters. It prefixes error lines and lets
       pw_result find and rewrite that call's line. */
    char call[512];

    /* tpWidth and tpHeight come from TP_Init, or from the display size at reset, and scale every
       pen position to raw values and back. */
    int tpStarted, tpWidth, tpHeight;
    /* ADC_Read compares its channel with these to decide whether to return an X or a Y reading. */
    unsigned int xChannel, yChannel;
    /* Raw readings that the simulated panel produces at the display edges. pw_target_panel_edges
       sets them, and reset sets 100..3900 on both axes. */
    unsigned int panelXMin, panelXMax, panelYMin, panelYMax;
    /* Calibration the program gave, either directly or through the two calibration touches.
       TP_Get_Coordinates maps raw readings back to pixels with it. */
    unsigned int calXMin, calXMax, calYMin, calYMax;
    /* bottomLeftDone stays set until reset, so TP_Calibrate_Upper_Right can mark the panel
       calibrated only after a bottom-left touch. */
    int calibrated, bottomLeftDone;
    PwPenEvent* pen;
    /* penNext indexes the next script step, penPollsLeft counts the remaining repeats of the
       current one, and penFinalUpServed records that the extra "up" poll after the script has been
       given. */
    int penCount, penCapacity, penNext, penPollsLeft, penFinalUpServed;
    /* Pen state that the latest poll produced. TP_Get_Coordinates and ADC_Read read it without
       advancing the script. */
    PwPenEvent sample;
} g;

/* Jump target set by pw_target_run. It is only valid while g_armed is set. */
static sigjmp_buf g_jump;
/* Set only while the program's entry function runs. It is volatile sig_atomic_t because the
   SIGALRM handler reads it through pw_target_stop. */
static volatile sig_atomic_t g_armed;

/* ------------------------------------------------------------------------------------------ */
/* Call log                                                                                   */

static void pw_append(const char* text)
{
    size_t n = strlen(text);
    /* The +2 covers the newline and the terminating NUL. During a run, an entry that would push
       the log past 8 MiB ends the run through pw_target_stop. Outside a run there is no limit, so
       the END line written after the jump always lands. */
    if (g_armed && g.logLength + n + 2 > PW_LOG_LIMIT) {
        pw_target_stop(PW_STOP_LOG_FULL);
        return;
    }
    /* Capacity starts at 4096 and doubles until the entry fits. With 4000 bytes used, a 200-byte
       entry needs 4202, so 4096 becomes 8192. */
    if (g.logLength + n + 2 > g.logCapacity) {
        size_t capacity = g.logCapacity ? g.logCapacity : 4096;
        while (capacity < g.logLength + n + 2)
            capacity *= 2;
        g.log = (char*)realloc(g.log, capacity);
        g.logCapacity = capacity;
    }
    /* Copies the text, adds the newline and re-terminates, which keeps g.log a single C string for
       pw_target_log_text and pw_result's tail check. */
    memcpy(g.log + g.logLength, text, n);
    g.logLength += n;
    g.log[g.logLength++] = '\n';
    g.log[g.logLength] = 0;
}

static void pw_logf(const char* format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    /* Lines longer than 1023 characters are cut short by vsnprintf rather than overrun the buffer. */
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    pw_append(line);
}

static void pw_error(const char* format, ...)
{
    char what[512];
    va_list args;
    va_start(args, format);
    vsnprintf(what, sizeof what, format, args);
    va_end(args);
    /* The counter rises even when the call goes on to do its work. Errors never stop a routine;
       they only record it. */
    ++g.errors;
    /* Each error line names the call it belongs to, for example "ERROR Glcd_Dot(300, 0, 1): 1
       pixel(s) outside the 240x128 display". */
    pw_logf("ERROR %s: %s", g.call, what);
}

/* Starts a call: remembers its text for error lines and writes it to the log. */
static void pw_begin(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    /* Must run before any pw_error of the same call, because error lines and pw_result both read
       g.call. */
    vsnprintf(g.call, sizeof g.call, format, args);
    va_end(args);
    /* Logged at once, so a call that never returns, for instance one that ended the run, still
       appears in the log. */
    pw_append(g.call);
}

/* The result of the current call, written behind the call on its line (the call's line is
   rewritten when nothing was logged after it). */
static void pw_result(const char* format, ...)
{
    char text[256];
    size_t n = strlen(g.call);
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    /* Checks that the log ends with exactly "<call>\n" and that this text starts a line: either it
       is the whole log, or a newline precedes it. Only then is it the call's own line with nothing
       logged after it. */
    if (g.logLength >= n + 1 && memcmp(g.log + g.logLength - 1 - n, g.call, n) == 0 &&
        (g.logLength == n + 1 || g.log[g.logLength - 2 - n] == '\n')) {
        /* Drops that line so "TP_Press_Detect()" becomes "TP_Press_Detect() -> 1". When an error
           or note came in between, the call line stays and the result goes on a second line after
           it. */
        g.logLength -= n + 1;
        g.log[g.logLength] = 0;
    }
    pw_logf("%s -> %s", g.call, text);
}

/* A display call of `family`: the display must have been started by that family. */
static void pw_display_call(int family)
{
    /* Only logs. The caller still draws, so a call to the wrong family still changes the pixels. */
    if (g.family < 0)
        pw_error("the display is not started");
    else if (g.family != family)
        pw_error("the display was started by %s", g_families[g.family].name);
}

/* A C-string literal of the text for the log ("NULL" for a null pointer). */
static const char* pw_quote(const char* text)
{
    /* Static buffer: the result is valid only until the next pw_quote call, which is enough
       because each routine uses it once inside pw_begin. */
    static char buffer[300];
    size_t n = 0;
    if (!text)
        return "NULL";
    buffer[n++] = '"';
    /* Stops copying at 292 characters. The longest step adds 4 ("\xNN"), reaching 295, then "..."
       reaches 298, the closing quote 299 and the NUL sits at index 299 of the 300-byte buffer. */
    for (; *text && n < sizeof buffer - 8; ++text) {
        unsigned char c = (unsigned char)*text;
        if (c == '"' || c == '\\')
            n += (size_t)sprintf(buffer + n, "\\%c", c);
        else if (c < 32 || c > 126)
            n += (size_t)sprintf(buffer + n, "\\x%02X", c);
        else
            buffer[n++] = (char)c;
    }
    /* A character still waiting here means the text was cut, which is marked with "...". */
    if (*text)
        n += (size_t)sprintf(buffer + n, "...");
    buffer[n++] = '"';
    buffer[n] = 0;
    return buffer;
}

/* ------------------------------------------------------------------------------------------ */
/* Framebuffer and shape masks                                                                */

static void pw_allocate(int width, int height)
{
    /* pw_start and pw_target_reset only pass sides from 1 to 4096, and calloc still gets at least
       one byte, so both buffers are never NULL on success. */
    size_t n = (size_t)width * (size_t)height;
    free(g.pixels);
    free(g.mask);
    g.width = width;
    g.height = height;
    /* calloc clears the display, so starting or restarting a family always begins with a blank
       screen and an empty mask. */
    g.pixels = (unsigned char*)calloc(n ? n : 1, 1);
    g.mask = (unsigned char*)calloc(n ? n : 1, 1);
    /* Empty bounding box; see the maskX1 field. */
    g.maskX1 = g.maskY1 = 1 << 30;
    g.maskX2 = g.maskY2 = -1;
    g.outside = 0;
}

static int pw_inside(int x, int y)
{
    return x >= 0 && y >= 0 && x < g.width && y < g.height;
}

/* Points off the display are counted rather than stored, so a shape can be partly visible and
   pw_apply reports the count. Marking the same pixel twice stores it once. */
static void pw_mark(int x, int y)
{
    if (!pw_inside(x, y)) {
        ++g.outside;
        return;
    }
    g.mask[y * g.width + x] = 1;
    if (x < g.maskX1)
        g.maskX1 = x;
    if (x > g.maskX2)
        g.maskX2 = x;
    if (y < g.maskY1)
        g.maskY1 = y;
    if (y > g.maskY2)
        g.maskY2 = y;
}

/* Marks x1..x2 inclusive on row y, in either order, so (5, 2, y) marks x = 2, 3, 4, 5. */
static void pw_mark_span(int x1, int x2, int y)
{
    int x;
    if (x1 > x2) {
        int t = x1;
        x1 = x2;
        x2 = t;
    }
    for (x = x1; x <= x2; ++x)
        pw_mark(x, y);
}

/* The three valid colours. Anything else is logged once per call and the shape is not painted. */
static int pw_colour_ok(unsigned int colour)
{
    if (colour <= 2)
        return 1;
    pw_error("colour %u is none of 0 (clear), 1 (draw), 2 (invert)", colour);
    return 0;
}

/* Caller guarantees (x, y) is inside and colour is at most 2. Colour 2 flips the pixel, while 0
   and 1 store the value itself. */
static void pw_paint(int x, int y, unsigned int colour)
{
    unsigned char* p = &g.pixels[y * g.width + x];
    *p = colour == 2 ? (unsigned char)(*p ^ 1) : (unsigned char)colour;
}

/* Colours the marked pixels once each, then reports what fell outside the display. */
static void pw_apply(unsigned int colour)
{
    /* The mask makes every pixel of a shape change exactly once. Without it, invert would flip
       pixels that several points share twice and leave them unchanged: circle octant ends,
       overlapping spans, line ends. */
    int x, y;
    int ok = pw_colour_ok(colour);
    for (y = g.maskY1; y <= g.maskY2; ++y)
        for (x = g.maskX1; x <= g.maskX2; ++x)
            if (g.mask[y * g.width + x]) {
                /* The mask is cleared even when the colour was rejected, so the next shape does
                   not inherit this one's pixels. */
                g.mask[y * g.width + x] = 0;
                if (ok)
                    pw_paint(x, y, colour);
            }
    /* One error per shape with the total count. The inside part has already been painted. */
    if (g.outside)
        pw_error("%ld pixel(s) outside the %dx%d display", g.outside, g.width, g.height);
    g.maskX1 = g.maskY1 = 1 << 30;
    g.maskX2 = g.maskY2 = -1;
    g.outside = 0;
}

/* True for a coordinate beyond plus or minus 16384. */
static int pw_far(int v)
{
    return v < -PW_FAR || v > PW_FAR;
}

/* Keeps the shape walkers from stepping through huge coordinate ranges one point at a time. Values
   within the bound are walked even when off screen. */
static int pw_walkable(int a, int b, int c, int d)
{
    if (pw_far(a) || pw_far(b) || pw_far(c) || pw_far(d)) {
        pw_error("coordinates far outside the %dx%d display", g.width, g.height);
        return 0;
    }
    return 1;
}

/* A negative radius is logged and the shape is skipped. Radius 0 is allowed and gives a single
   point. */
static int pw_radius_ok(int radius)
{
    if (radius < 0) {
        pw_error("negative radius %d", radius);
        return 0;
    }
    return 1;
}

/* ------------------------------------------------------------------------------------------ */
/* Primitives                                                                                 */

static void pw_dot(int x, int y, unsigned int colour)
{
    /* A dot goes through the mask like any shape, so an off-screen dot is reported as one outside
       pixel. */
    pw_mark(x, y);
    pw_apply(colour);
}

/* Integer line walk (Bresenham) for all directions, ends included. From (0,0) to (3,1): dx 3, dy
   -1 and err 2 visit (0,0), (1,0), (2,1), (3,1). */
static void pw_line(int x1, int y1, int x2, int y2, unsigned int colour)
{
    int dx, dy, sx, sy, err;
    if (!pw_walkable(x1, y1, x2, y2))
        return;
    dx = abs(x2 - x1);
    dy = -abs(y2 - y1);
    sx = x1 < x2 ? 1 : -1;
    sy = y1 < y2 ? 1 : -1;
    err = dx + dy;
    for (;;) {
        int e2;
        pw_mark(x1, y1);
        if (x1 == x2 && y1 == y2)
            break;
        e2 = 2 * err;
        /* Step in x when twice the error has not fallen below dy, and in y when it has not risen
           above dx. Both can happen in one pass, giving a diagonal step. */
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
    pw_apply(colour);
}

/* Swaps so *a <= *b, letting rectangles accept corners in any order. */
static void pw_order(int* a, int* b)
{
    if (*a > *b) {
        int t = *a;
        *a = *b;
        *b = t;
    }
}

/* Corners are inclusive, so Box(200, 10, 219, 29) covers 20 x 20 pixels. The outline marks full
   top and bottom rows and two side pixels on each row between them. */
static void pw_rectangle(int x1, int y1, int x2, int y2, int filled, unsigned int colour)
{
    int y;
    if (!pw_walkable(x1, y1, x2, y2))
        return;
    pw_order(&x1, &x2);
    pw_order(&y1, &y2);
    for (y = y1; y <= y2; ++y) {
        if (filled || y == y1 || y == y2) {
            pw_mark_span(x1, x2, y);
        } else {
            pw_mark(x1, y);
            pw_mark(x2, y);
        }
    }
    pw_apply(colour);
}

/* Walks one octant of the midpoint circle and hands each point (x <= y) to `visit`. */
static void pw_octant(int radius, void (*visit)(int x, int y, const int* ctx), const int* ctx)
{
    /* Midpoint circle walk from (0, r) until x passes y, with d as the decision value. For r = 2:
       d starts at -1, visits (0,2), d becomes 2, visits (1,2), d becomes 5 and y drops to 1, then
       x = 2 > y ends the walk. */
    int x = 0, y = radius, d = 1 - radius;
    while (x <= y) {
        visit(x, y, ctx);
        if (d < 0) {
            d += 2 * x + 3;
        } else {
            d += 2 * (x - y) + 5;
            --y;
        }
        ++x;
    }
}

/* ctx: centre x, centre y */
static void pw_circle_points(int x, int y, const int* c)
{
    /* Mirrors one octant point into all eight octants. At x == 0 or x == y several mirrors
       coincide, and the mask absorbs the repeats. */
    pw_mark(c[0] + x, c[1] + y);
    pw_mark(c[0] - x, c[1] + y);
    pw_mark(c[0] + x, c[1] - y);
    pw_mark(c[0] - x, c[1] - y);
    pw_mark(c[0] + y, c[1] + x);
    pw_mark(c[0] - y, c[1] + x);
    pw_mark(c[0] + y, c[1] - x);
    pw_mark(c[0] - y, c[1] - x);
}

static void pw_disc_spans(int x, int y, const int* c)
{
    /* Four horizontal spans per octant point. Together they cover every row of the disc, with
       overlaps absorbed by the mask. */
    pw_mark_span(c[0] - x, c[0] + x, c[1] + y);
    pw_mark_span(c[0] - x, c[0] + x, c[1] - y);
    pw_mark_span(c[0] - y, c[0] + y, c[1] + x);
    pw_mark_span(c[0] - y, c[0] + y, c[1] - x);
}

static void pw_circle(int cx, int cy, int radius, int filled, unsigned int colour)
{
    int centre[2];
    /* Checks the bounding square, so a circle whose centre is on screen but whose edge lies beyond
       16384 is refused. */
    if (!pw_radius_ok(radius) || !pw_walkable(cx - radius, cy - radius, cx + radius, cy + radius))
        return;
    centre[0] = cx;
    centre[1] = cy;
    /* centre is the ctx array read by both visitors as c[0] = x and c[1] = y. */
    pw_octant(radius, filled ? pw_disc_spans : pw_circle_points, centre);
    pw_apply(colour);
}

/* ctx: left centre x, right centre x, top centre y, bottom centre y */
static void pw_corner_points(int x, int y, const int* c)
{
    /* Each octant point is placed at all four corners, two mirror images per corner, around the
       corner centres in c. */
    pw_mark(c[0] - x, c[2] - y);
    pw_mark(c[0] - y, c[2] - x);
    pw_mark(c[1] + x, c[2] - y);
    pw_mark(c[1] + y, c[2] - x);
    pw_mark(c[0] - x, c[3] + y);
    pw_mark(c[0] - y, c[3] + x);
    pw_mark(c[1] + x, c[3] + y);
    pw_mark(c[1] + y, c[3] + x);
}

static void pw_corner_spans(int x, int y, const int* c)
{
    /* Fills the rows above c[2] and below c[3] between the left and right arc edges. The middle
       rows come from pw_round_rectangle's own loop. */
    pw_mark_span(c[0] - x, c[1] + x, c[2] - y);
    pw_mark_span(c[0] - y, c[1] + y, c[2] - x);
    pw_mark_span(c[0] - x, c[1] + x, c[3] + y);
    pw_mark_span(c[0] - y, c[1] + y, c[3] + x);
}

static void pw_round_rectangle(int x1, int y1, int x2, int y2, int radius, int filled, unsigned int colour)
{
    int c[4], y;
    if (!pw_radius_ok(radius) || !pw_walkable(x1, y1, x2, y2))
        return;
    pw_order(&x1, &x2);
    pw_order(&y1, &y2);
    /* Clamps the radius to half the width and half the height so opposite arcs cannot cross. For
       0..10 by 0..4 with radius 5, it stays 5, then drops to 2, giving centres 2, 8, 2, 2. */
    if (radius > (x2 - x1) / 2)
        radius = (x2 - x1) / 2;
    if (radius > (y2 - y1) / 2)
        radius = (y2 - y1) / 2;
    c[0] = x1 + radius;
    c[1] = x2 - radius;
    c[2] = y1 + radius;
    c[3] = y2 - radius;
    if (filled) {
        /* Fills the full-width rows between the top and bottom arc centres. The corner spans then
           add the rounded rows above and below. */
        for (y = c[2]; y <= c[3]; ++y)
            pw_mark_span(x1, x2, y);
        pw_octant(radius, pw_corner_spans, c);
    } else {
        /* Straight edges run only between the arc centres. The octant walk supplies the curved
           corners that join them. */
        pw_mark_span(c[0], c[1], y1);
        pw_mark_span(c[0], c[1], y2);
        for (y = c[2]; y <= c[3]; ++y) {
            pw_mark(x1, y);
            pw_mark(x2, y);
        }
        pw_octant(radius, pw_corner_points, c);
    }
    pw_apply(colour);
}

/* Fill of the whole display: KS0108 patterns are page bytes, the others row bytes. */
static void pw_fill(int layout, unsigned int pattern)
{
    /* Writes pixels directly without the mask, so nothing is counted outside and colour is not
       involved. Only the low 8 bits of the pattern matter. */
    int x, y;
    for (y = 0; y < g.height; ++y)
        for (x = 0; x < g.width; ++x)
            g.pixels[y * g.width + x] = layout == PW_LAYOUT_PAGES ? (unsigned char)((pattern >> (y % 8)) & 1)
                                                                  : (unsigned char)((pattern >> (7 - x % 8)) & 1);
}

/* ------------------------------------------------------------------------------------------ */
/* Start-up                                                                                   */

static void pw_start(int family, int width, int height)
{
    /* Starting a second family is logged but still takes over the display, and restarting the same
       family simply clears it. */
    if (g.family >= 0 && g.family != family)
        pw_error("the display was started by %s", g_families[g.family].name);
    /* An out-of-range size leaves family, display and font exactly as they were. */
    if (width < 1 || height < 1 || width > PW_MAX_SIDE || height > PW_MAX_SIDE) {
        pw_error("display size %dx%d out of range", width, height);
        return;
    }
    g.family = family;
    pw_allocate(width, height);
    /* Every start resets the text font to the built-in one and the text colour to draw. */
    g.font = Glcd_defaultFont;
    g.fontColour = 1;
}

/* ------------------------------------------------------------------------------------------ */
/* External resources                                                                         */

static int pw_ext_read(unsigned long address, size_t count, unsigned char* out)
{
    /* Asks the reader for at most 65535 bytes at a time and accepts fewer, looping until count is
       met. A NULL or empty answer fails the whole read, and any bytes already copied stay in out. */
    if (g.reader) {
        while (count > 0) {
            unsigned int available = 0;
            unsigned int ask = count > 0xFFFF ? 0xFFFF : (unsigned int)count;
            const char* p = g.reader(address, ask, &available);
            if (!p || available == 0)
                return 0;
            /* A reader that reports more than was asked is trimmed, so out never receives extra
               bytes. */
            if (available > ask)
                available = ask;
            memcpy(out, p, available);
            out += available;
            address += available;
            count -= available;
        }
        return 1;
    }
    /* Written to avoid overflow in address + count. With 100 bytes, address 90 and count 10 pass,
       while count 11 fails. */
    if (g.extMemory && address <= g.extMemorySize && count <= g.extMemorySize - address) {
        memcpy(out, g.extMemory + address, count);
        return 1;
    }
    return 0;
}

/* ------------------------------------------------------------------------------------------ */
/* Fonts and text                                                                             */

static int pw_font_valid(const unsigned char* font)
{
    /* Checks only the 8-byte header: zero bytes 0, 1 and 7, a positive height in byte 6, and a
       non-empty code range. The glyph table and bitmaps are not checked. */
    return font && font[0] == 0 && font[1] == 0 && font[7] == 0 && font[6] > 0 &&
           GlyphFont_Last(font) >= GlyphFont_First(font);
}

static const char* pw_font_text(const unsigned char* font)
{
    /* Static buffer, valid until the next call. */
    static char buffer[64];
    if (!font)
        return "NULL";
    if (!pw_font_valid(font))
        return "font(not in the glyph format)";
    snprintf(buffer, sizeof buffer, "font[%d-%d,h%d]", GlyphFont_First(font), GlyphFont_Last(font),
             GlyphFont_Height(font));
    return buffer;
}

/* Font, colour and orientation are handled separately. A bad font keeps the previous font but a
   good colour is still taken, and a non-zero orientation is logged while text stays horizontal. */
static void pw_set_font(const unsigned char* font, unsigned int colour, unsigned int orientation)
{
    if (!pw_font_valid(font))
        pw_error("not a font in the glyph format");
    else
        g.font = font;
    if (pw_colour_ok(colour))
        g.fontColour = colour;
    if (orientation != 0)
        pw_error("orientation %u: only horizontal text exists", orientation);
}

/* Sum of the per-character widths from the current font, as GlyphFont_CharWidth reports them. */
static int pw_text_width(const char* text)
{
    int width = 0;
    for (; *text; ++text)
        width += GlyphFont_CharWidth(g.font, (unsigned char)*text);
    return width;
}

/* Called by GlyphFont_DrawText for each pixel of a glyph cell. Only ink pixels are painted,
   directly and clipped to the display, so the background under text is left untouched. */
static void pw_text_pixel(void* context, int x, int y, int ink)
{
    (void)context;
    if (ink && pw_inside(x, y))
        pw_paint(x, y, g.fontColour);
}

static void pw_write_text(const char* text, int x, int y)
{
    int width, height;
    if (!text) {
        pw_error("no text");
        return;
    }
    width = pw_text_width(text);
    height = GlyphFont_Height(g.font);
    /* Empty or zero-width text is never reported. Text that leaves the display is logged but still
       drawn, clipped pixel by pixel. */
    if (width > 0 && (x < 0 || y < 0 || x + width > g.width || y + height > g.height))
        pw_error("text %dx%d at (%d, %d) leaves the %dx%d display", width, height, x, y, g.width, g.height);
    /* Positions beyond plus or minus 16384 are not drawn at all. */
    if (!pw_far(x) && !pw_far(y))
        GlyphFont_DrawText(g.font, text, x, y, pw_text_pixel, 0);
}

/* Measures and does not draw, which is all the _Return_Pos routines do here. NULL text measures as
   width 0 after an error, but the font height is still reported. */
static void pw_measure_text(int family, const char* text)
{
    unsigned int width = text ? (unsigned int)pw_text_width(text) : 0;
    unsigned int height;
    if (!text)
        pw_error("no text");
    height = (unsigned int)GlyphFont_Height(g.font);
    *g_families[family].captionLength = width;
    *g_families[family].captionHeight = height;
    /* The result lands on the call's line, for example "... -> 12x8". */
    pw_result("%ux%u", width, height);
}

/* Reads a whole glyph font from external memory into g.extFont. */
static const unsigned char* pw_read_ext_font(unsigned long address)
{
    /* Reads in three steps: the header, the glyph table, then the whole font from its start up to
       the furthest byte any glyph uses. */
    unsigned char header[8];
    unsigned char *table, *font;
    unsigned long size = 0;
    int count, i;
    if (!pw_ext_read(address, 8, header) || !pw_font_valid(header))
        return 0;
    /* Valid headers guarantee last >= first, so count is at least 1. */
    count = GlyphFont_Last(header) - GlyphFont_First(header) + 1;
    table = (unsigned char*)malloc((size_t)count * 4);
    if (!pw_ext_read(address + 8, (size_t)count * 4, table)) {
        free(table);
        return 0;
    }
    size = 8 + (unsigned long)count * 4;
    for (i = 0; i < count; ++i) {
        const unsigned char* e = table + 4 * i;
        /* A glyph ends at its 24-bit offset plus one byte per started 8 pixels of width, times the
           height. A 6-wide, 8-high glyph at 388 ends at 388 + 1 * 8 = 396. */
        unsigned long end = ((unsigned long)e[1] | (unsigned long)e[2] << 8 | (unsigned long)e[3] << 16) +
                            (unsigned long)((e[0] + 7) / 8) * header[6];
        if (end > size)
            size = end;
    }
    free(table);
    font = (unsigned char*)malloc(size);
    if (!pw_ext_read(address, size, font)) {
        free(font);
        return 0;
    }
    /* The old font is freed only after the new one is read, so a failed read leaves g.font, which
       may point at g.extFont, still valid. The caller then points g.font at the new copy. */
    free(g.extFont);
    g.extFont = font;
    return font;
}

/* ------------------------------------------------------------------------------------------ */
/* Pictures                                                                                   */

static size_t pw_picture_size(int layout, int pictureWidth, int pictureHeight)
{
    /* Pages: width times the number of 8-row bands. Rows: bytes per row times height. A 20 x 13
       picture takes 20 * 2 = 40 bytes as pages and 3 * 13 = 39 as rows. */
    if (layout == PW_LAYOUT_PAGES)
        return (size_t)pictureWidth * (size_t)((pictureHeight + 7) / 8);
    return (size_t)((pictureWidth + 7) / 8) * (size_t)pictureHeight;
}

static const char* pw_picture_text(const unsigned char* picture, size_t size)
{
    static char buffer[32];
    /* 32-bit FNV-1a over the picture bytes, so the log can tell pictures apart without dumping
       them. Size 0 gives the bare starting value. */
    unsigned long hash = 2166136261UL;
    size_t i;
    if (!picture)
        return "NULL";
    for (i = 0; i < size; ++i)
        hash = ((hash ^ picture[i]) * 16777619UL) & 0xFFFFFFFFUL;
    snprintf(buffer, sizeof buffer, "picture#%08lx", hash);
    return buffer;
}

/* Pages: byte (row / 8) * width + column, bit row % 8, so column 3, row 10 of a 20-wide picture is
   bit 2 of byte 23. Rows: byte row * bytesPerRow + column / 8, with bit 7 as the leftmost column. */
static int pw_picture_bit(int layout, const unsigned char* picture, int pictureWidth, int column, int row)
{
    if (layout == PW_LAYOUT_PAGES)
        return (picture[(row / 8) * pictureWidth + column] >> (row % 8)) & 1;
    return (picture[row * ((pictureWidth + 7) / 8) + column / 8] >> (7 - column % 8)) & 1;
}

static void pw_image(int layout, int x, int y, int width, int height, int pictureWidth, int pictureHeight,
                     const unsigned char* picture)
{
    /* Only the top-left w x h part of the picture is shown, the smaller of the requested area and
       the picture itself. */
    int w = width < pictureWidth ? width : pictureWidth;
    int h = height < pictureHeight ? height : pictureHeight;
    int row, column;
    if (!picture) {
        pw_error("no picture");
        return;
    }
    if (width < 0 || height < 0 || pictureWidth < 0 || pictureHeight < 0) {
        pw_error("negative size");
        return;
    }
    /* A zero-sized area draws nothing and reports nothing. */
    if (w == 0 || h == 0)
        return;
    /* Logged, but the visible part is still drawn. */
    if (x < 0 || y < 0 || x + w > g.width || y + h > g.height)
        pw_error("picture %dx%d at (%d, %d) leaves the %dx%d display", w, h, x, y, g.width, g.height);
    if (pw_far(x) || pw_far(y))
        return;
    /* Writes each bit as the pixel value, so 0 bits clear pixels. Pictures are opaque and ignore
       the text colour. */
    for (row = 0; row < h; ++row)
        for (column = 0; column < w; ++column)
            if (pw_inside(x + column, y + row))
                g.pixels[(y + row) * g.width + x + column] =
                    (unsigned char)pw_picture_bit(layout, picture, pictureWidth, column, row);
}

static void pw_ext_image(int layout, int x, int y, int width, int height, int pictureWidth, int pictureHeight,
                         unsigned long address)
{
    size_t size;
    unsigned char* picture;
    /* Bounds the size before allocating: 4096 x 4096 as rows is at most 512 x 4096 bytes. */
    if (pictureWidth < 0 || pictureHeight < 0 || pictureWidth > PW_MAX_SIDE || pictureHeight > PW_MAX_SIDE) {
        pw_error("picture size %dx%d out of range", pictureWidth, pictureHeight);
        return;
    }
    size = pw_picture_size(layout, pictureWidth, pictureHeight);
    /* A 0-byte picture still gets one byte so the buffer is never NULL. The read of 0 bytes then
       succeeds only when a reader or external memory is present. */
    picture = (unsigned char*)malloc(size ? size : 1);
    if (!pw_ext_read(address, size, picture))
        pw_error("external memory cannot give %lu bytes at %lu", (unsigned long)size, address);
    else
        pw_image(layout, x, y, width, height, pictureWidth, pictureHeight, picture);
    free(picture);
}

/* ------------------------------------------------------------------------------------------ */
/* The routines of every family                                                               */

#define PW_DEFINE_FAMILY(F, P, DOT, LINE, RECTANGLE, BOX, CIRCLE)                                                      \
    void P##DOT(int x, int y, unsigned int colour)                                                                     \
    {                                                                                                                  \
        pw_begin(#P #DOT "(%d, %d, %u)", x, y, colour);                                                                \
        pw_display_call(F);                                                                                            \
        pw_dot(x, y, colour);                                                                                          \
    }                                                                                                                  \
    void P##LINE(int x1, int y1, int x2, int y2, unsigned int colour)                                                  \
    {                                                                                                                  \
        pw_begin(#P #LINE "(%d, %d, %d, %d, %u)", x1, y1, x2, y2, colour);                                             \
        pw_display_call(F);                                                                                            \
        pw_line(x1, y1, x2, y2, colour);                                                                               \
    }                                                                                                                  \
    void P##RECTANGLE(int x1, int y1, int x2, int y2, unsigned int colour)                                             \
    {                                                                                                                  \
        pw_begin(#P #RECTANGLE "(%d, %d, %d, %d, %u)", x1, y1, x2, y2, colour);                                        \
        pw_display_call(F);                                                                                            \
        pw_rectangle(x1, y1, x2, y2, 0, colour);                                                                       \
    }                                                                                                                  \
    void P##BOX(int x1, int y1, int x2, int y2, unsigned int colour)                                                   \
    {                                                                                                                  \
        pw_begin(#P #BOX "(%d, %d, %d, %d, %u)", x1, y1, x2, y2, colour);                                              \
        pw_display_call(F);                                                                                            \
        pw_rectangle(x1, y1, x2, y2, 1, colour);                                                                       \
    }                                                                                                                  \
    void P##CIRCLE(int cx, int cy, int radius, unsigned int colour)                                                    \
    {                                                                                                                  \
        pw_begin(#P #CIRCLE "(%d, %d, %d, %u)", cx, cy, radius, colour);                                               \
        pw_display_call(F);                                                                                            \
        pw_circle(cx, cy, radius, 0, colour);                                                                          \
    }                                                                                                                  \
    void P##_Circle_Fill(int cx, int cy, int radius, unsigned int colour)                                              \
    {                                                                                                                  \
        pw_begin(#P "_Circle_Fill(%d, %d, %d, %u)", cx, cy, radius, colour);                                           \
        pw_display_call(F);                                                                                            \
        pw_circle(cx, cy, radius, 1, colour);                                                                          \
    }                                                                                                                  \
    void P##_Rectangle_Round_Edges(int x1, int y1, int x2, int y2, int radius, unsigned int colour)                    \
    {                                                                                                                  \
        pw_begin(#P "_Rectangle_Round_Edges(%d, %d, %d, %d, %d, %u)", x1, y1, x2, y2, radius, colour);                 \
        pw_display_call(F);                                                                                            \
        pw_round_rectangle(x1, y1, x2, y2, radius, 0, colour);                                                         \
    }                                                                                                                  \
    void P##_Rectangle_Round_Edges_Fill(int x1, int y1, int x2, int y2, int radius, unsigned int colour)               \
    {                                                                                                                  \
        pw_begin(#P "_Rectangle_Round_Edges_Fill(%d, %d, %d, %d, %d, %u)", x1, y1, x2, y2, radius, colour);            \
        pw_display_call(F);                                                                                            \
        pw_round_rectangle(x1, y1, x2, y2, radius, 1, colour);                                                         \
    }                                                                                                                  \
    void P##_Set_Font_Adv(const void* font, unsigned int colour, unsigned int orientation)                             \
    {                                                                                                                  \
        pw_begin(#P "_Set_Font_Adv(%s, %u, %u)", pw_font_text((const unsigned char*)font), colour, orientation);       \
        pw_display_call(F);                                                                                            \
        pw_set_font((const unsigned char*)font, colour, orientation);                                                  \
    }                                                                                                                  \
    void P##_Set_Ext_Font_Adv(unsigned long address, unsigned int colour, unsigned int orientation)                    \
    {                                                                                                                  \
        const unsigned char* font;                                                                                     \
        pw_begin(#P "_Set_Ext_Font_Adv(%lu, %u, %u)", address, colour, orientation);                                   \
        pw_display_call(F);                                                                                            \
        font = pw_read_ext_font(address);                                                                              \
        if (!font)                                                                                                     \
            pw_error("no glyph font in external memory at %lu", address);                                              \
        else                                                                                                           \
            pw_set_font(font, colour, orientation);                                                                    \
    }                                                                                                                  \
    void P##_Write_Text_Adv(const char* text, int x, int y)                                                            \
    {                                                                                                                  \
        pw_begin(#P "_Write_Text_Adv(%s, %d, %d)", pw_quote(text), x, y);                                              \
        pw_display_call(F);                                                                                            \
        pw_write_text(text, x, y);                                                                                     \
    }                                                                                                                  \
    void P##_Write_Const_Text_Adv(const char* text, int x, int y)                                                      \
    {                                                                                                                  \
        pw_begin(#P "_Write_Const_Text_Adv(%s, %d, %d)", pw_quote(text), x, y);                                        \
        pw_display_call(F);                                                                                            \
        pw_write_text(text, x, y);                                                                                     \
    }                                                                                                                  \
    void P##_Write_Text_Return_Pos(const char* text, int x, int y)                                                     \
    {                                                                                                                  \
        pw_begin(#P "_Write_Text_Return_Pos(%s, %d, %d)", pw_quote(text), x, y);                                       \
        pw_display_call(F);                                                                                            \
        pw_measure_text(F, text);                                                                                      \
    }                                                                                                                  \
    void P##_Write_Const_Text_Return_Pos(const char* text, int x, int y)                                               \
    {                                                                                                                  \
        pw_begin(#P "_Write_Const_Text_Return_Pos(%s, %d, %d)", pw_quote(text), x, y);                                 \
        pw_display_call(F);                                                                                            \
        pw_measure_text(F, text);                                                                                      \
    }                                                                                                                  \
    void P##_PartialImage(int x, int y, int width, int height, int pictureWidth, int pictureHeight,                    \
                          const void* picture)                                                                         \
    {                                                                                                                  \
        int layout = g_families[F].layout;                                                                             \
        size_t size =                                                                                                  \
            pictureWidth > 0 && pictureHeight > 0 && pictureWidth <= PW_MAX_SIDE && pictureHeight <= PW_MAX_SIDE       \
                ? pw_picture_size(layout, pictureWidth, pictureHeight)                                                 \
                : 0;                                                                                                   \
        pw_begin(#P "_PartialImage(%d, %d, %d, %d, %d, %d, %s)", x, y, width, height, pictureWidth, pictureHeight,     \
                 pw_picture_text((const unsigned char*)picture, size));                                                \
        pw_display_call(F);                                                                                            \
        pw_image(layout, x, y, width, height, pictureWidth, pictureHeight, (const unsigned char*)picture);             \
    }                                                                                                                  \
    void P##_Ext_PartialImage(int x, int y, int width, int height, int pictureWidth, int pictureHeight,                \
                              unsigned long address)                                                                   \
    {                                                                                                                  \
        pw_begin(#P "_Ext_PartialImage(%d, %d, %d, %d, %d, %d, %lu)", x, y, width, height, pictureWidth,               \
                 pictureHeight, address);                                                                              \
        pw_display_call(F);                                                                                            \
        pw_ext_image(g_families[F].layout, x, y, width, height, pictureWidth, pictureHeight, address);                 \
    }                                                                                                                  \
    void P##_Set_Ext_Buffer(PwExtDataReader getData)                                                                   \
    {                                                                                                                  \
        pw_begin(#P "_Set_Ext_Buffer(%s)", getData ? "reader" : "NULL");                                               \
        pw_display_call(F);                                                                                            \
        g.reader = getData;                                                                                            \
    }

/* Each expansion defines the shared routine set for one family. Every routine logs its call first,
   so any error line names it, then checks the family, then works. T6963C families spell the shape
   routines in lower case. */
PW_DEFINE_FAMILY(PW_GLCD, Glcd, _Dot, _Line, _Rectangle, _Box, _Circle)
PW_DEFINE_FAMILY(PW_SPI_GLCD, SPI_Glcd, _Dot, _Line, _Rectangle, _Box, _Circle)
PW_DEFINE_FAMILY(PW_T6963C, T6963C, _dot, _line, _rectangle, _box, _circle)
PW_DEFINE_FAMILY(PW_SPI_T6963C, SPI_T6963C, _dot, _line, _rectangle, _box, _circle)
PW_DEFINE_FAMILY(PW_S1D13700, S1D13700, _Dot, _Line, _Rectangle, _Box, _Circle)

/* ---- KS0108 family ---- */

void Glcd_Init(void)
{
    /* Takes its size from pw_target_reset, because this routine has no size arguments. */
    pw_begin("Glcd_Init()");
    pw_start(PW_GLCD, g.configuredWidth, g.configuredHeight);
}

void SPI_Glcd_Init(unsigned int deviceAddress)
{
    pw_begin("SPI_Glcd_Init(%u)", deviceAddress);
    pw_start(PW_SPI_GLCD, g.configuredWidth, g.configuredHeight);
}

/* The extra KS0108 routines. H_Line takes (xStart, xEnd, y) and V_Line takes (yStart, yEnd, x), so
   both reorder their arguments into a pw_line endpoint pair. */
#define PW_DEFINE_GLCD_EXTRAS(F, P)                                                                                    \
    void P##_Fill(unsigned int pattern)                                                                                \
    {                                                                                                                  \
        pw_begin(#P "_Fill(%u)", pattern);                                                                             \
        pw_display_call(F);                                                                                            \
        pw_fill(PW_LAYOUT_PAGES, pattern);                                                                             \
    }                                                                                                                  \
    void P##_H_Line(int xStart, int xEnd, int y, unsigned int colour)                                                  \
    {                                                                                                                  \
        pw_begin(#P "_H_Line(%d, %d, %d, %u)", xStart, xEnd, y, colour);                                               \
        pw_display_call(F);                                                                                            \
        pw_line(xStart, y, xEnd, y, colour);                                                                           \
    }                                                                                                                  \
    void P##_V_Line(int yStart, int yEnd, int x, unsigned int colour)                                                  \
    {                                                                                                                  \
        pw_begin(#P "_V_Line(%d, %d, %d, %u)", yStart, yEnd, x, colour);                                               \
        pw_display_call(F);                                                                                            \
        pw_line(x, yStart, x, yEnd, colour);                                                                           \
    }

PW_DEFINE_GLCD_EXTRAS(PW_GLCD, Glcd)
PW_DEFINE_GLCD_EXTRAS(PW_SPI_GLCD, SPI_Glcd)

/* ---- T6963C family: graphics and text layers; only the graphics layer is emulated ---- */

void T6963C_init(int width, int height, int fontWidth)
{
    /* fontWidth is only logged. The graphics size comes from the arguments and must lie within
       1..4096. */
    pw_begin("T6963C_init(%d, %d, %d)", width, height, fontWidth);
    pw_start(PW_T6963C, width, height);
}

void SPI_T6963C_Config(int width, int height, int fontWidth, unsigned int deviceAddress, unsigned int wr,
                       unsigned int rd, unsigned int cd, unsigned int rst)
{
    pw_begin("SPI_T6963C_Config(%d, %d, %d, %u, %u, %u, %u, %u)", width, height, fontWidth, deviceAddress, wr, rd, cd,
             rst);
    /* The SPI wiring arguments are only logged; only width and height affect the emulation. */
    pw_start(PW_SPI_T6963C, width, height);
}

/* grFill uses row bytes. The text-layer, graphics, text and cursor routines only log and check the
   family because the text layer is not emulated. */
#define PW_DEFINE_T6963C_EXTRAS(F, P)                                                                                  \
    void P##_grFill(unsigned int pattern)                                                                              \
    {                                                                                                                  \
        pw_begin(#P "_grFill(%u)", pattern);                                                                           \
        pw_display_call(F);                                                                                            \
        pw_fill(PW_LAYOUT_ROWS, pattern);                                                                              \
    }                                                                                                                  \
    void P##_txtFill(unsigned int pattern)                                                                             \
    {                                                                                                                  \
        pw_begin(#P "_txtFill(%u)", pattern);                                                                          \
        pw_display_call(F);                                                                                            \
    }                                                                                                                  \
    void P##_graphics(unsigned int on)                                                                                 \
    {                                                                                                                  \
        pw_begin(#P "_graphics(%u)", on);                                                                              \
        pw_display_call(F);                                                                                            \
    }                                                                                                                  \
    void P##_text(unsigned int on)                                                                                     \
    {                                                                                                                  \
        pw_begin(#P "_text(%u)", on);                                                                                  \
        pw_display_call(F);                                                                                            \
    }                                                                                                                  \
    void P##_cursor(unsigned int on)                                                                                   \
    {                                                                                                                  \
        pw_begin(#P "_cursor(%u)", on);                                                                                \
        pw_display_call(F);                                                                                            \
    }

PW_DEFINE_T6963C_EXTRAS(PW_T6963C, T6963C)
PW_DEFINE_T6963C_EXTRAS(PW_SPI_T6963C, SPI_T6963C)

/* ---- S1D13700 ---- */

void S1D13700_Init(int width, int height)
{
    pw_begin("S1D13700_Init(%d, %d)", width, height);
    pw_start(PW_S1D13700, width, height);
}

/* The S1D13700 fill uses row bytes like the T6963C graphics layer. */
void S1D13700_GrFill(unsigned int pattern)
{
    pw_begin("S1D13700_GrFill(%u)", pattern);
    pw_display_call(PW_S1D13700);
    pw_fill(PW_LAYOUT_ROWS, pattern);
}

/* Text layer not emulated, so this only logs and checks the family. */
void S1D13700_TxtFill(unsigned int pattern)
{
    pw_begin("S1D13700_TxtFill(%u)", pattern);
    pw_display_call(PW_S1D13700);
}

/* ------------------------------------------------------------------------------------------ */
/* Touch panel                                                                                */

static long pw_round_div(long long numerator, long long denominator)
{
    /* Division rounding half away from zero, with the sign moved onto the numerator. 7 / 2 gives
       4, -7 / 2 gives -4, 5 / -2 gives -3. Callers keep the denominator non-zero. */
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    if (numerator >= 0)
        return (long)((numerator + denominator / 2) / denominator);
    return -(long)((-numerator + denominator / 2) / denominator);
}

static long pw_clamp(long v, long low, long high)
{
    return v < low ? low : v > high ? high : v;
}

/* Raw A/D readings of the panel for a display position. */
static unsigned int pw_raw_x(int x)
{
    /* Maps x = 0 to panelXMin and x = width - 1 to panelXMax. With 100..3900 on 240 pixels, x =
       120 gives 100 + round(120 * 3800 / 239) = 2008. Panels narrower than 2 always read the
       minimum. */
    if (g.tpWidth < 2)
        return g.panelXMin;
    return (unsigned int)((long)g.panelXMin +
                          pw_round_div((long long)x * ((long)g.panelXMax - (long)g.panelXMin), g.tpWidth - 1));
}

static unsigned int pw_raw_y(int y)
{
    if (g.tpHeight < 2)
        return g.panelYMin;
    /* Y runs the other way: the bottom row y = height - 1 reads panelYMin and the top row
       panelYMax, which is why the bottom-left touch supplies the minimums. */
    return (unsigned int)((long)g.panelYMin +
                          pw_round_div((long long)(g.tpHeight - 1 - y) * ((long)g.panelYMax - (long)g.panelYMin),
                                       g.tpHeight - 1));
}

static void pw_touch_call(void)
{
    /* Only logs; the touch routines carry on regardless. */
    if (!g.tpStarted)
        pw_error("the touch panel is not started (TP_Init)");
}

/* Moves the pen to its next poll; when the script has run dry it serves one more "up" poll and
   then ends the run. */
static void pw_pen_next_poll(void)
{
    /* Each script step is reported for its polls count, so a step with polls 3 answers three
       consecutive polls. Once the script is used up, one extra poll reports up. The poll after
       that ends the run, or just reports up again if no run is armed. */
    if (g.penPollsLeft > 0) {
        --g.penPollsLeft;
        return;
    }
    if (g.penNext < g.penCount) {
        g.sample = g.pen[g.penNext++];
        g.penPollsLeft = g.sample.polls - 1;
        return;
    }
    if (!g.penFinalUpServed) {
        g.penFinalUpServed = 1;
        g.sample.pressed = PW_PEN_UP;
        return;
    }
    g.sample.pressed = PW_PEN_UP;
    pw_target_stop(PW_STOP_PEN_DONE);
}

void TP_Init(unsigned int displayWidth, unsigned int displayHeight, unsigned int xChannel, unsigned int yChannel)
{
    pw_begin("TP_Init(%u, %u, %u, %u)", displayWidth, displayHeight, xChannel, yChannel);
    g.tpStarted = 1;
    g.tpWidth = (int)displayWidth;
    g.tpHeight = (int)displayHeight;
    g.xChannel = xChannel;
    g.yChannel = yChannel;
    /* The size check is made only when a display is already started, so calling TP_Init before the
       display init skips it. */
    if (g.family >= 0 && (g.tpWidth != g.width || g.tpHeight != g.height))
        pw_error("touch panel %dx%d on a %dx%d display", g.tpWidth, g.tpHeight, g.width, g.height);
}

void TP_Set_ADC_Threshold(unsigned int threshold)
{
    pw_begin("TP_Set_ADC_Threshold(%u)", threshold);
    /* The threshold has no effect in the emulation; pen state comes from the script. */
    pw_touch_call();
}

char TP_Press_Detect(void)
{
    pw_begin("TP_Press_Detect()");
    pw_touch_call();
    /* Every call consumes one poll, so a program's poll loop drives the script forward. Unreadable
       steps count as pressed here. */
    pw_pen_next_poll();
    pw_result("%d", g.sample.pressed != PW_PEN_UP);
    return (char)(g.sample.pressed != PW_PEN_UP);
}

char TP_Get_Coordinates(unsigned int* x, unsigned int* y)
{
    long cx, cy;
    pw_begin("TP_Get_Coordinates()");
    pw_touch_call();
    /* Does not advance the script. Anything but a readable press, including an unreadable one,
       returns 1 as a failed read. */
    if (g.sample.pressed != PW_PEN_DOWN) {
        pw_result("1");
        return 1;
    }
    /* Only logged. With reset's zero calibration, the empty-range check below then refuses the
       reading. */
    if (!g.calibrated)
        pw_error("the touch panel is not calibrated");
    if (g.calXMax <= g.calXMin || g.calYMax <= g.calYMin) {
        pw_error("calibration %u..%u, %u..%u is empty", g.calXMin, g.calXMax, g.calYMin, g.calYMax);
        pw_result("1");
        return 1;
    }
    /* Inverts the panel mapping. With panel and calibration both 100..3900 on 240 x 128, pen (120,
       10) reads raw (2008, 3601) and maps back to round(1908 * 239 / 3800) = 120 and 127 -
       round(3501 * 127 / 3800) = 10. */
    cx =
        pw_round_div(((long long)pw_raw_x(g.sample.x) - g.calXMin) * (g.tpWidth - 1), (long long)g.calXMax - g.calXMin);
    cy = (g.tpHeight - 1) - pw_round_div(((long long)pw_raw_y(g.sample.y) - g.calYMin) * (g.tpHeight - 1),
                                         (long long)g.calYMax - g.calYMin);
    *x = (unsigned int)pw_clamp(cx, 0, g.tpWidth - 1);
    *y = (unsigned int)pw_clamp(cy, 0, g.tpHeight - 1);
    /* The result is clamped to the panel size, so readings outside the calibrated range stick to
       the edges. */
    pw_result("0 (%u, %u)", *x, *y);
    return 0;
}

void TP_Set_Calibration_Consts(unsigned int xMin, unsigned int xMax, unsigned int yMin, unsigned int yMax)
{
    pw_begin("TP_Set_Calibration_Consts(%u, %u, %u, %u)", xMin, xMax, yMin, yMax);
    pw_touch_call();
    /* Taken as given; an empty or reversed range is only rejected when coordinates are read. */
    g.calXMin = xMin;
    g.calXMax = xMax;
    g.calYMin = yMin;
    g.calYMax = yMax;
    g.calibrated = 1;
}

/* Waits for a press whose position can be read, hands back its raw values, waits for the
   release. */
static void pw_calibration_touch(unsigned int* rawX, unsigned int* rawY)
{
    /* Unreadable and up polls are skipped until a readable press. If the script runs out first,
       pw_pen_next_poll ends the run. */
    do
        pw_pen_next_poll();
    while (g.sample.pressed != PW_PEN_DOWN);
    *rawX = pw_raw_x(g.sample.x);
    *rawY = pw_raw_y(g.sample.y);
    /* The pen position and its raw readings go on the calibration call's line. */
    pw_result("(%d, %d) raw %u, %u", g.sample.x, g.sample.y, *rawX, *rawY);
    do
        pw_pen_next_poll();
    while (g.sample.pressed != PW_PEN_UP);
}

void TP_Calibrate_Bottom_Left(void)
{
    pw_begin("TP_Calibrate_Bottom_Left()");
    pw_touch_call();
    /* The bottom-left touch supplies the X and Y minimums, matching pw_raw_y's orientation where
       the bottom row reads lowest. */
    pw_calibration_touch(&g.calXMin, &g.calYMin);
    g.bottomLeftDone = 1;
}

void TP_Calibrate_Upper_Right(void)
{
    pw_begin("TP_Calibrate_Upper_Right()");
    pw_touch_call();
    pw_calibration_touch(&g.calXMax, &g.calYMax);
    /* Calibrated only if a bottom-left touch happened at some point since reset; the order of the
       two calls is not otherwise checked. */
    if (g.bottomLeftDone)
        g.calibrated = 1;
}

void ADC_Init(void)
{
    pw_begin("ADC_Init()");
}

unsigned int ADC_Read(unsigned int channel)
{
    unsigned int value = 0;
    pw_begin("ADC_Read(%u)", channel);
    /* Does not advance the script. While the pen is not up, including unreadable steps, the X
       channel wins when both channel numbers are equal, and any other channel reads 0. */
    if (g.sample.pressed != PW_PEN_UP && channel == g.xChannel)
        value = pw_raw_x(g.sample.x);
    else if (g.sample.pressed != PW_PEN_UP && channel == g.yChannel)
        value = pw_raw_y(g.sample.y);
    pw_result("%u", value);
    return value;
}

/* ------------------------------------------------------------------------------------------ */
/* SPI, delays, strings                                                                       */

void SPI_Init(void)
{
    /* The SPI init routines only log, so a program's start-up sequence appears in the log. */
    pw_begin("SPI_Init()");
}
void SPI1_Init(void)
{
    pw_begin("SPI1_Init()");
}
void SPI2_Init(void)
{
    pw_begin("SPI2_Init()");
}
void SPI3_Init(void)
{
    pw_begin("SPI3_Init()");
}
void SPI4_Init(void)
{
    pw_begin("SPI4_Init()");
}

void Delay_ms(unsigned long milliseconds)
{
    /* Logged without waiting, so programs run at host speed and only the timeout limits real time. */
    pw_begin("Delay_ms(%lu)", milliseconds);
}

/* Writes a right-aligned 5-character field plus NUL, so the caller's buffer needs 6 bytes. 42
   gives "   42", and 70000 wraps to 4464, giving " 4464". */
void WordToStr(unsigned long value, char* text)
{
    /* The target's word is 16 bits wide. */
    sprintf(text, "%5u", (unsigned int)(value & 0xFFFFu));
}

/* ------------------------------------------------------------------------------------------ */
/* Host side                                                                                  */

void pw_target_reset(int width, int height)
{
    /* Out-of-range sizes fall back to 128 x 64. */
    if (width < 1 || width > PW_MAX_SIDE)
        width = 128;
    if (height < 1 || height > PW_MAX_SIDE)
        height = 64;
    /* Frees every owned buffer before zeroing, which also clears the reader, the error count and
       the pen script. */
    free(g.log);
    free(g.extFont);
    free(g.pen);
    free(g.extMemory);
    free(g.pixels);
    free(g.mask);
    memset(&g, 0, sizeof g);
    g.configuredWidth = width;
    g.configuredHeight = height;
    /* -1 means no family started, so every display call logs an error until an init routine runs. */
    g.family = -1;
    pw_allocate(width, height);
    g.font = Glcd_defaultFont;
    g.fontColour = 1;
    /* Until TP_Init, the panel is assumed to match the display. */
    g.tpWidth = width;
    g.tpHeight = height;
    /* The same 100..3900 edges that the self-test program passes as calibration, so pen positions
       round-trip exactly by default. */
    pw_target_panel_edges(100, 3900, 100, 3900);
}

int pw_target_width(void)
{
    return g.width;
}
int pw_target_height(void)
{
    return g.height;
}

int pw_target_pixel(int x, int y)
{
    /* Positions off the display read as clear. */
    return pw_inside(x, y) ? g.pixels[y * g.width + x] : 0;
}

/* Inclusive on both corners and expects x1 <= x2 and y1 <= y2; reversed corners count 0. */
int pw_target_count_pixels(int x1, int y1, int x2, int y2)
{
    int x, y, n = 0;
    for (y = y1; y <= y2; ++y)
        for (x = x1; x <= x2; ++x)
            n += pw_target_pixel(x, y);
    return n;
}

int pw_target_write_pbm(const char* path)
{
    int x, y, ok;
    FILE* f = fopen(path, "wb");
    if (!f)
        return -1;
    /* PBM P4 header. In that format 1 is black, so drawn pixels come out black. */
    fprintf(f, "P4\n%d %d\n", g.width, g.height);
    for (y = 0; y < g.height; ++y) {
        /* Each row is packed eight pixels per byte, leftmost in bit 7, and padded to a whole byte.
           A 240-wide row takes 30 bytes and a 10-wide row takes 2. */
        for (x = 0; x < g.width; x += 8) {
            int bit, byte = 0;
            for (bit = 0; bit < 8; ++bit)
                if (x + bit < g.width && g.pixels[y * g.width + x + bit])
                    byte |= 0x80 >> bit;
            fputc(byte, f);
        }
    }
    ok = !ferror(f);
    /* Reports failure when either a write or the close failed. */
    return fclose(f) == 0 && ok ? 0 : -1;
}

const char* pw_target_log_text(void)
{
    return g.log ? g.log : "";
}

/* Matches whole lines only. "END pen-done" matches that exact line, not a line that merely
   contains it. */
int pw_target_log_contains(const char* line)
{
    const char* p = pw_target_log_text();
    size_t n = strlen(line);
    while (*p) {
        const char* end = strchr(p, '\n');
        size_t length = end ? (size_t)(end - p) : strlen(p);
        if (length == n && memcmp(p, line, n) == 0)
            return 1;
        if (!end)
            break;
        p = end + 1;
    }
    return 0;
}

int pw_target_write_log(const char* path)
{
    int ok;
    FILE* f = fopen(path, "wb");
    if (!f)
        return -1;
    fputs(pw_target_log_text(), f);
    ok = !ferror(f);
    return fclose(f) == 0 && ok ? 0 : -1;
}

int pw_target_error_count(void)
{
    return g.errors;
}

void pw_target_note(const char* text)
{
    /* A NULL note is logged as an empty note rather than dereferenced. */
    pw_logf("NOTE %s", text ? text : "");
}

void pw_target_pen_clear(void)
{
    /* Keeps the script array and its capacity, so pushes after a clear reuse the memory. */
    g.penCount = g.penNext = g.penPollsLeft = g.penFinalUpServed = 0;
    memset(&g.sample, 0, sizeof g.sample);
}

void pw_target_pen_push(int x, int y, int pressed, int polls)
{
    PwPenEvent e;
    if (g.penCount == g.penCapacity) {
        /* Capacity grows 16, 32, 64 ... entries. */
        g.penCapacity = g.penCapacity ? 2 * g.penCapacity : 16;
        g.pen = (PwPenEvent*)realloc(g.pen, (size_t)g.penCapacity * sizeof *g.pen);
    }
    e.x = x;
    e.y = y;
    e.pressed = pressed;
    /* A step with 0 or fewer polls still answers one poll. */
    e.polls = polls < 1 ? 1 : polls;
    g.pen[g.penCount++] = e;
}

void pw_target_panel_edges(unsigned int xMin, unsigned int xMax, unsigned int yMin, unsigned int yMax)
{
    g.panelXMin = xMin;
    g.panelXMax = xMax;
    g.panelYMin = yMin;
    g.panelYMax = yMax;
}

/* Appends steps from a text script: "press x y [polls]", "unreadable x y [polls]", "release
   [polls]" and "panel xmin xmax ymin ymax", with '#' lines and blank lines skipped. Returns -1 if
   the file cannot be opened, 0 on success, or the number of the first line it cannot read. */
int pw_target_pen_load(const char* path)
{
    char line[256];
    int number = 0, lastX = 0, lastY = 0;
    FILE* f = fopen(path, "r");
    if (!f)
        return -1;
    while (fgets(line, sizeof line, f)) {
        char word[32];
        int a = 0, b = 0, c = 1, d = 0, n;
        ++number;
        /* n counts the fields read, which decides whether optional numbers were given; the
           defaults in a..d are not relied on for that. */
        n = sscanf(line, "%31s %d %d %d %d", word, &a, &b, &c, &d);
        if (n < 1 || word[0] == '#')
            continue;
        if (strcmp(word, "press") == 0 && n >= 3) {
            pw_target_pen_push(a, b, PW_PEN_DOWN, n >= 4 ? c : 1);
            lastX = a;
            lastY = b;
        } else if (strcmp(word, "unreadable") == 0 && n >= 3) {
            pw_target_pen_push(a, b, PW_PEN_UNREADABLE, n >= 4 ? c : 1);
        } else if (strcmp(word, "release") == 0) {
            /* A release repeats the last press position, 0, 0 before any press. Its optional
               number is the poll count. */
            pw_target_pen_push(lastX, lastY, PW_PEN_UP, n >= 2 ? a : 1);
        } else if (strcmp(word, "panel") == 0 && n == 5) {
            pw_target_panel_edges((unsigned int)a, (unsigned int)b, (unsigned int)c, (unsigned int)d);
        } else {
            fclose(f);
            /* Steps pushed from earlier lines stay in the script. */
            return number;
        }
    }
    fclose(f);
    return 0;
}

int pw_target_load_ext_memory(const char* path)
{
    long size;
    FILE* f = fopen(path, "rb");
    if (!f)
        return -1;
    free(g.extMemory);
    g.extMemory = 0;
    g.extMemorySize = 0;
    /* The size comes from seeking to the end. On failure, external memory is left empty. */
    if (fseek(f, 0, SEEK_END) != 0 || (size = ftell(f)) < 0 || fseek(f, 0, SEEK_SET) != 0) {
        fclose(f);
        return -1;
    }
    /* An empty file still gets a one-byte buffer and a size of 0. */
    g.extMemory = (unsigned char*)malloc(size ? (size_t)size : 1);
    g.extMemorySize = (size_t)size;
    if (fread(g.extMemory, 1, (size_t)size, f) != (size_t)size) {
        fclose(f);
        return -1;
    }
    fclose(f);
    return 0;
}

static void pw_on_alarm(int signal)
{
    (void)signal;
    /* Runs pw_target_stop from the signal handler, which jumps straight back into pw_target_run
       out of the program's code. */
    pw_target_stop(PW_STOP_TIMEOUT);
}

static void pw_set_timer(int milliseconds)
{
    struct itimerval timer;
    memset(&timer, 0, sizeof timer);
    /* A one-shot timer with no repeat interval. 2500 ms becomes 2 s plus 500000 µs, and 0 disarms
       it. */
    timer.it_value.tv_sec = milliseconds / 1000;
    timer.it_value.tv_usec = (milliseconds % 1000) * 1000;
    setitimer(ITIMER_REAL, &timer, 0);
}

int pw_target_run(void (*entry)(void), int timeoutMs)
{
    /* Indexed by the stop reason; reasons 1 to 4 have names and anything else is logged as "?". */
    static const char* names[] = {"", "returned", "pen-done", "timeout", "log-full"};
    struct sigaction action, previous;
    int reason;
    memset(&action, 0, sizeof action);
    action.sa_handler = pw_on_alarm;
    sigemptyset(&action.sa_mask);
    /* Installs the alarm handler and keeps the old one so it can be put back after the run. */
    sigaction(SIGALRM, &action, &previous);
    /* Returns 0 when first called, and the stop reason after a jump. The saved signal mask is
       restored on the jump, so SIGALRM is not left blocked after leaving the handler. */
    reason = sigsetjmp(g_jump, 1);
    if (reason == 0) {
        /* Armed only after the jump buffer is set, so a stop outside this window never jumps to a
           stale buffer. */
        g_armed = 1;
        if (timeoutMs > 0)
            pw_set_timer(timeoutMs);
        entry();
        /* Reached only when the entry function returns by itself. */
        reason = PW_STOP_RETURNED;
    }
    /* Runs on every exit path: disarm first, so a late alarm cannot jump again, then cancel the
       timer and restore the old handler. */
    g_armed = 0;
    pw_set_timer(0);
    sigaction(SIGALRM, &previous, 0);
    /* Logged while disarmed, so the log limit cannot stop this line. */
    pw_logf("END %s", reason >= 1 && reason <= 4 ? names[reason] : "?");
    return reason;
}

void pw_target_stop(int reason)
{
    /* Disarms before jumping, so only the first stop ends the run. Outside a run it returns and
       the caller carries on. */
    if (g_armed) {
        g_armed = 0;
        siglongjmp(g_jump, reason);
    }
}
