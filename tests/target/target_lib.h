/*
 * Host emulation of the target display and touch-panel libraries.
 *
 * The generated C program calls the display library of its controller, the touch-panel
 * library, Delay_ms, the SPI start-up routines and WordToStr. On the host all of them land
 * here: every display family draws into one framebuffer with one bit of meaning per pixel
 * (1 = drawn, 0 = clear), the touch panel is served from a scripted pen, and every call is
 * written to a call log that tests read back.
 *
 * Display families and their routine names (P = prefix):
 *   Glcd, SPI_Glcd         P_Dot P_Line P_Rectangle P_Box P_Circle, P_Init() / SPI_Glcd_Init(addr),
 *                          P_Fill(pattern), P_H_Line, P_V_Line; picture layout: pages (see below)
 *   T6963C, SPI_T6963C     P_dot P_line P_rectangle P_box P_circle, T6963C_init(w, h, fontWidth) /
 *                          SPI_T6963C_Config(w, h, fontWidth, addr, wr, rd, cd, rst),
 *                          P_grFill(n), P_txtFill(n), P_graphics(on), P_text(on), P_cursor(on);
 *                          picture layout: rows
 *   S1D13700               S1D13700_Dot ... S1D13700_Circle, S1D13700_Init(w, h),
 *                          S1D13700_GrFill(n), S1D13700_TxtFill(n); picture layout: rows
 * and for every family:
 *   P_Circle_Fill(cx, cy, r, colour)
 *   P_Rectangle_Round_Edges(x1, y1, x2, y2, radius, colour), P_Rectangle_Round_Edges_Fill(...)
 *   P_Set_Font_Adv(font, colour, orientation), P_Set_Ext_Font_Adv(address, colour, orientation)
 *   P_Write_Text_Adv(text, x, y), P_Write_Const_Text_Adv(text, x, y)
 *   P_Write_Text_Return_Pos(text, x, y), P_Write_Const_Text_Return_Pos(text, x, y)
 *   P_PartialImage(x, y, width, height, pictureWidth, pictureHeight, picture)
 *   P_Ext_PartialImage(x, y, width, height, pictureWidth, pictureHeight, address)
 *   P_Set_Ext_Buffer(getData)
 *   fonts Glcd_defaultFont, T6963C_defaultFont, SPI_T6963C_defaultFont, S1D13700_defaultFont
 *   orientation constants _GLCD_HORIZONTAL, _SPI_GLCD_HORIZONTAL, _T6963C_HORIZONTAL,
 *   _SPI_T6963C_HORIZONTAL, _S1D13700_HORIZONTAL
 *
 * Signatures the generated code does not pin down, chosen here:
 *   - coordinates and sizes are int: an expression that wraps below zero on the target shows up
 *     as a negative coordinate and is reported instead of being drawn far away;
 *   - colours are unsigned int: 0 clear, 1 draw, 2 invert. The KS0108 family gets these values
 *     from the program's own enum GlcdColor {_clClear, _clDraw, _clInvert};
 *     T6963C_BLACK/WHITE/INVERT and S1D13700_BLACK/WHITE/INVERT (and the SPI_ forms) are
 *     defined here as 0, 1, 2, because the generator uses ..._WHITE as its draw colour and
 *     ..._BLACK as its clear colour;
 *   - fonts and pictures are const void * (the generated arrays are char arrays, their address is
 *     taken with and without &); external resources are unsigned long addresses;
 *   - P_Set_Ext_Buffer takes char *getData(unsigned long offset, unsigned int count,
 *     unsigned int *available): a pointer to at least *available bytes of the resource file
 *     starting at offset. Without a reader, external resources come from the file that
 *     pw_target_load_ext_memory loaded;
 *   - text measuring stores the width (sum of the glyph widths) and the font's cell height in the
 *     program's globals P_caption_length and P_caption_height; the program defines them, and
 *     weak stand-ins here keep programs of other families linkable.
 *
 * Pixel rules (all primitives colour each pixel at most once, so invert is exact):
 *   Dot        the one pixel.
 *   Line       Bresenham from the first point to the second, both end points included.
 *   Rectangle  one-pixel outline of the rectangle spanned by the two corners, corners included,
 *              corners in any order.
 *   Box        the same rectangle filled.
 *   Circle     midpoint circle of radius r around (cx, cy): the points (x, y) of the octant walk
 *              x = 0.., y = r.., d = 1 - r (d < 0: d += 2x + 3, else d += 2(x - y) + 5, y--),
 *              mirrored into the eight octants; r = 0 is the single centre pixel.
 *   Circle_Fill  every pixel on or between the mirrored outline points of each row.
 *   Rectangle_Round_Edges  the radius is limited to half the smaller side (x2 - x1, y2 - y1);
 *              corners are the quarter circles (midpoint rule) of that radius centred r pixels
 *              inside each corner, joined by straight edges; the _Fill form fills row spans.
 *              Radius 0 gives the plain rectangle or box.
 *   Fill(p)    KS0108 family: pixel (x, y) = bit (y mod 8) of p (pages, least significant bit on
 *              top); grFill/GrFill(n): pixel (x, y) = bit 7 - (x mod 8) of n (rows).
 *   text       the glyph format of the font importer: an 8-byte header (0, 0, first char as u16
 *              LE, last char as u16 LE, cell height, 0), 4 bytes per character (width, 24-bit LE
 *              offset of the glyph from the start of the array), glyph rows top to bottom,
 *              ceil(width / 8) bytes per row, least significant bit leftmost. The text's top-left
 *              corner is (x, y); each glyph advances x by its width; characters outside the
 *              font's range are skipped. Set bits are coloured in the font colour, clear bits are
 *              left alone. Only the horizontal orientation exists.
 *   PartialImage  the top-left min(width, pictureWidth) x min(height, pictureHeight) part of the
 *              picture at (x, y); set bits drawn, clear bits cleared. KS0108 family (pages):
 *              pictureWidth bytes per page of 8 rows, bit k of byte (page * pictureWidth + column)
 *              is row 8 * page + k. Other families (rows): ceil(pictureWidth / 8) bytes per row,
 *              bit 7 - j of byte (row * bytesPerRow + column / 8) is column 8 * (column / 8) + j.
 *
 * Errors are recorded, never fatal: any pixel of a shape outside the display, a text or picture
 * rectangle leaving the display, a drawing call before its family's initialisation or of another
 * family than the one started, a colour other than 0, 1, 2, an orientation other than horizontal,
 * a font that is not in the glyph format, a negative radius, touch calls before TP_Init. Each is
 * one "ERROR <call>: <what>" line in the call log; pixels outside the display are dropped.
 *
 * Touch panel: TP_Init(width, height, xChannel, yChannel) gives the panel its size. The pen is a
 * queue of events {x, y, pressed, polls}: each call of TP_Press_Detect takes one poll of the
 * current event (pressed = PW_PEN_UP, PW_PEN_DOWN, or PW_PEN_UNREADABLE: pressed but the
 * position cannot be read) and TP_Get_Coordinates and ADC_Read answer for that poll. The panel
 * turns a display position into raw A/D values through its own edges (pw_target_panel_edges,
 * default 100..3900 on both axes, X growing to the right, Y growing upwards); TP_Get_Coordinates
 * turns them back through the calibration constants the program set (TP_Set_Calibration_Consts
 * or the two TP_Calibrate_ corners), rounding to the nearest pixel. The calibration routines
 * wait for the next press, take its raw values and wait for the release. When the queue runs
 * dry one more "up" poll is served, then the run stops (pw_target_stop).
 */
#ifndef PW_TARGET_LIB_H
#define PW_TARGET_LIB_H

#ifdef __cplusplus
extern "C" {
#endif

/* ---- colours and orientation of the display families ---- */
#define T6963C_BLACK 0
#define T6963C_WHITE 1
#define T6963C_INVERT 2
#define SPI_T6963C_BLACK 0
#define SPI_T6963C_WHITE 1
#define SPI_T6963C_INVERT 2
#define S1D13700_BLACK 0
#define S1D13700_WHITE 1
#define S1D13700_INVERT 2

#define _GLCD_HORIZONTAL 0
#define _SPI_GLCD_HORIZONTAL 0
#define _T6963C_HORIZONTAL 0
#define _SPI_T6963C_HORIZONTAL 0
#define _S1D13700_HORIZONTAL 0

/* The address space of code memory: fonts, pictures and constant texts live there. Nothing on the
   host; the flash address space in a build for a chip (target_shim_avr.h). */
#ifndef PW_CODE_SPACE
#define PW_CODE_SPACE
#endif

typedef char* (*PwExtDataReader)(unsigned long offset, unsigned int count, unsigned int* available);

/* ---- the routines every display family has ---- */
#define PW_DECLARE_FAMILY(P, DOT, LINE, RECTANGLE, BOX, CIRCLE)                                                        \
    void P##DOT(int x, int y, unsigned int colour);                                                                    \
    void P##LINE(int x1, int y1, int x2, int y2, unsigned int colour);                                                 \
    void P##RECTANGLE(int x1, int y1, int x2, int y2, unsigned int colour);                                            \
    void P##BOX(int x1, int y1, int x2, int y2, unsigned int colour);                                                  \
    void P##CIRCLE(int cx, int cy, int radius, unsigned int colour);                                                   \
    void P##_Circle_Fill(int cx, int cy, int radius, unsigned int colour);                                             \
    void P##_Rectangle_Round_Edges(int x1, int y1, int x2, int y2, int radius, unsigned int colour);                   \
    void P##_Rectangle_Round_Edges_Fill(int x1, int y1, int x2, int y2, int radius, unsigned int colour);              \
    void P##_Set_Font_Adv(const PW_CODE_SPACE void* font, unsigned int colour, unsigned int orientation);              \
    void P##_Set_Ext_Font_Adv(unsigned long address, unsigned int colour, unsigned int orientation);                   \
    void P##_Write_Text_Adv(const char* text, int x, int y);                                                           \
    void P##_Write_Const_Text_Adv(const PW_CODE_SPACE char* text, int x, int y);                                       \
    void P##_Write_Text_Return_Pos(const char* text, int x, int y);                                                    \
    void P##_Write_Const_Text_Return_Pos(const PW_CODE_SPACE char* text, int x, int y);                                \
    void P##_PartialImage(int x, int y, int width, int height, int pictureWidth, int pictureHeight,                    \
                          const PW_CODE_SPACE void* picture);                                                          \
    void P##_Ext_PartialImage(int x, int y, int width, int height, int pictureWidth, int pictureHeight,                \
                              unsigned long address);                                                                  \
    void P##_Set_Ext_Buffer(PwExtDataReader getData);

PW_DECLARE_FAMILY(Glcd, _Dot, _Line, _Rectangle, _Box, _Circle)
PW_DECLARE_FAMILY(SPI_Glcd, _Dot, _Line, _Rectangle, _Box, _Circle)
PW_DECLARE_FAMILY(T6963C, _dot, _line, _rectangle, _box, _circle)
PW_DECLARE_FAMILY(SPI_T6963C, _dot, _line, _rectangle, _box, _circle)
PW_DECLARE_FAMILY(S1D13700, _Dot, _Line, _Rectangle, _Box, _Circle)

/* ---- family-specific start-up and fills ---- */
void Glcd_Init(void);
void Glcd_Fill(unsigned int pattern);
void Glcd_H_Line(int xStart, int xEnd, int y, unsigned int colour);
void Glcd_V_Line(int yStart, int yEnd, int x, unsigned int colour);
void SPI_Glcd_Init(unsigned int deviceAddress);
void SPI_Glcd_Fill(unsigned int pattern);
void SPI_Glcd_H_Line(int xStart, int xEnd, int y, unsigned int colour);
void SPI_Glcd_V_Line(int yStart, int yEnd, int x, unsigned int colour);

void T6963C_init(int width, int height, int fontWidth);
void SPI_T6963C_Config(int width, int height, int fontWidth, unsigned int deviceAddress, unsigned int wr,
                       unsigned int rd, unsigned int cd, unsigned int rst);
void T6963C_grFill(unsigned int pattern);
void T6963C_txtFill(unsigned int pattern);
void T6963C_graphics(unsigned int on);
void T6963C_text(unsigned int on);
void T6963C_cursor(unsigned int on);
void SPI_T6963C_grFill(unsigned int pattern);
void SPI_T6963C_txtFill(unsigned int pattern);
void SPI_T6963C_graphics(unsigned int on);
void SPI_T6963C_text(unsigned int on);
void SPI_T6963C_cursor(unsigned int on);

void S1D13700_Init(int width, int height);
void S1D13700_GrFill(unsigned int pattern);
void S1D13700_TxtFill(unsigned int pattern);

/* The libraries' built-in fonts, in the glyph format (printable ASCII, 6 x 8 cells). */
extern const PW_CODE_SPACE unsigned char Glcd_defaultFont[];
extern const PW_CODE_SPACE unsigned char T6963C_defaultFont[];
extern const PW_CODE_SPACE unsigned char SPI_T6963C_defaultFont[];
extern const PW_CODE_SPACE unsigned char S1D13700_defaultFont[];

/* ---- touch panel, A/D converter, SPI, delays, strings ---- */
void TP_Init(unsigned int displayWidth, unsigned int displayHeight, unsigned int xChannel, unsigned int yChannel);
void TP_Set_ADC_Threshold(unsigned int threshold);
char TP_Press_Detect(void);
char TP_Get_Coordinates(unsigned int* x, unsigned int* y);
void TP_Set_Calibration_Consts(unsigned int xMin, unsigned int xMax, unsigned int yMin, unsigned int yMax);
void TP_Calibrate_Bottom_Left(void);
void TP_Calibrate_Upper_Right(void);
void ADC_Init(void);
unsigned int ADC_Read(unsigned int channel);

void SPI_Init(void);
void SPI1_Init(void);
void SPI2_Init(void);
void SPI3_Init(void);
void SPI4_Init(void);

void Delay_ms(unsigned long milliseconds);

/* Decimal text of a 16-bit word, right-aligned in five characters (blanks in front). */
void WordToStr(unsigned long value, char* text);

/* ---- the host side: what runners and tests use ---- */
enum PwPenState { PW_PEN_UP = 0, PW_PEN_DOWN = 1, PW_PEN_UNREADABLE = 2 };

enum PwStopReason {
    PW_STOP_RETURNED = 1, /* the entry routine returned */
    PW_STOP_PEN_DONE = 2, /* the pen script ran dry */
    PW_STOP_TIMEOUT = 3,  /* the time budget ran out */
    PW_STOP_LOG_FULL = 4  /* the call log outgrew its budget (a runaway loop) */
};

/* Forget everything: framebuffer, log, pen, calibration. Families without a size argument
   (KS0108 and its SPI form) start a display of this size. */
void pw_target_reset(int width, int height);

int pw_target_width(void);
int pw_target_height(void);
int pw_target_pixel(int x, int y);                          /* 1 drawn, 0 clear (0 outside) */
int pw_target_count_pixels(int x1, int y1, int x2, int y2); /* drawn pixels in the inclusive box */
int pw_target_write_pbm(const char* path);                  /* 0 on success; drawn pixels are black */

const char* pw_target_log_text(void);         /* the call log, one call a line */
int pw_target_log_contains(const char* line); /* 1 when some log line equals it */
int pw_target_write_log(const char* path);    /* 0 on success */
int pw_target_error_count(void);
void pw_target_note(const char* text); /* a "NOTE text" line, for event routines under test */

void pw_target_pen_clear(void);
void pw_target_pen_push(int x, int y, int pressed, int polls);
void pw_target_panel_edges(unsigned int xMin, unsigned int xMax, unsigned int yMin, unsigned int yMax);
/* Reads a pen script (see run_target.c); returns 0, or the number of the first bad line. */
int pw_target_pen_load(const char* path);

/* Serves external resources from a file when the program installs no reader. 0 on success. */
int pw_target_load_ext_memory(const char* path);

/* Runs entry until it returns, the pen runs dry, the log overflows or timeoutMs passes
   (0 = no time limit). Returns a PwStopReason and notes it as the log's "END <reason>" line. */
int pw_target_run(void (*entry)(void), int timeoutMs);
void pw_target_stop(int reason);

#ifdef __cplusplus
}
#endif

#endif
