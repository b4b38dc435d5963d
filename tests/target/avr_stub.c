/* The display, touch-panel and helper routines of target_lib.h as bodies that do next to
   nothing, for the build of a generated program for an AVR device (target_shim_avr.h): they make
   it link, so that its size on the chip can be measured. Compiled with PW_CODE_SPACE = __memx. */
#include "target_lib.h"

/* Pastes the prefix P onto seventeen routine names. The first five suffixes come in as arguments
   because their case differs between families (Glcd_Dot but T6963C_dot), while the other twelve
   are spelled the same for every family, so T6963C also gets T6963C_Circle_Fill. Each body only
   casts its parameters to void, which keeps unused-parameter warnings away and leaves a function
   that returns at once. The font and picture pointers carry PW_CODE_SPACE, so under __memx they
   are avr-gcc's 24-bit pointers that reach flash as well as RAM. */
#define PW_STUB_FAMILY(P, DOT, LINE, RECTANGLE, BOX, CIRCLE)                                                           \
    void P##DOT(int x, int y, unsigned int colour)                                                                     \
    {                                                                                                                  \
        (void)x, (void)y, (void)colour;                                                                                \
    }                                                                                                                  \
    void P##LINE(int x1, int y1, int x2, int y2, unsigned int colour)                                                  \
    {                                                                                                                  \
        (void)x1, (void)y1, (void)x2, (void)y2, (void)colour;                                                          \
    }                                                                                                                  \
    void P##RECTANGLE(int x1, int y1, int x2, int y2, unsigned int colour)                                             \
    {                                                                                                                  \
        (void)x1, (void)y1, (void)x2, (void)y2, (void)colour;                                                          \
    }                                                                                                                  \
    void P##BOX(int x1, int y1, int x2, int y2, unsigned int colour)                                                   \
    {                                                                                                                  \
        (void)x1, (void)y1, (void)x2, (void)y2, (void)colour;                                                          \
    }                                                                                                                  \
    void P##CIRCLE(int cx, int cy, int radius, unsigned int colour)                                                    \
    {                                                                                                                  \
        (void)cx, (void)cy, (void)radius, (void)colour;                                                                \
    }                                                                                                                  \
    void P##_Circle_Fill(int cx, int cy, int radius, unsigned int colour)                                              \
    {                                                                                                                  \
        (void)cx, (void)cy, (void)radius, (void)colour;                                                                \
    }                                                                                                                  \
    void P##_Rectangle_Round_Edges(int x1, int y1, int x2, int y2, int radius, unsigned int colour)                    \
    {                                                                                                                  \
        (void)x1, (void)y1, (void)x2, (void)y2, (void)radius, (void)colour;                                            \
    }                                                                                                                  \
    void P##_Rectangle_Round_Edges_Fill(int x1, int y1, int x2, int y2, int radius, unsigned int colour)               \
    {                                                                                                                  \
        (void)x1, (void)y1, (void)x2, (void)y2, (void)radius, (void)colour;                                            \
    }                                                                                                                  \
    void P##_Set_Font_Adv(const PW_CODE_SPACE void* font, unsigned int colour, unsigned int orientation)               \
    {                                                                                                                  \
        (void)font, (void)colour, (void)orientation;                                                                   \
    }                                                                                                                  \
    void P##_Set_Ext_Font_Adv(unsigned long address, unsigned int colour, unsigned int orientation)                    \
    {                                                                                                                  \
        (void)address, (void)colour, (void)orientation;                                                                \
    }                                                                                                                  \
    void P##_Write_Text_Adv(const char* text, int x, int y)                                                            \
    {                                                                                                                  \
        (void)text, (void)x, (void)y;                                                                                  \
    }                                                                                                                  \
    void P##_Write_Const_Text_Adv(const PW_CODE_SPACE char* text, int x, int y)                                        \
    {                                                                                                                  \
        (void)text, (void)x, (void)y;                                                                                  \
    }                                                                                                                  \
    void P##_Write_Text_Return_Pos(const char* text, int x, int y)                                                     \
    {                                                                                                                  \
        (void)text, (void)x, (void)y;                                                                                  \
    }                                                                                                                  \
    void P##_Write_Const_Text_Return_Pos(const PW_CODE_SPACE char* text, int x, int y)                                 \
    {                                                                                                                  \
        (void)text, (void)x, (void)y;                                                                                  \
    }                                                                                                                  \
    void P##_PartialImage(int x, int y, int width, int height, int pictureWidth, int pictureHeight,                    \
                          const PW_CODE_SPACE void* picture)                                                           \
    {                                                                                                                  \
        (void)x, (void)y, (void)width, (void)height, (void)pictureWidth, (void)pictureHeight, (void)picture;           \
    }                                                                                                                  \
    void P##_Ext_PartialImage(int x, int y, int width, int height, int pictureWidth, int pictureHeight,                \
                              unsigned long address)                                                                   \
    {                                                                                                                  \
        (void)x, (void)y, (void)width, (void)height, (void)pictureWidth, (void)pictureHeight, (void)address;           \
    }                                                                                                                  \
    void P##_Set_Ext_Buffer(PwExtDataReader getData)                                                                   \
    {                                                                                                                  \
        (void)getData;                                                                                                 \
    }

/* Five expansions give 85 routines in all; the suffix arguments make the names lowercase for the
   two T6963C families and capitalised for Glcd, SPI_Glcd and S1D13700. A further family needs one
   more line here with its prefix and its five suffixes spelled as its routines are. */
PW_STUB_FAMILY(Glcd, _Dot, _Line, _Rectangle, _Box, _Circle)
PW_STUB_FAMILY(SPI_Glcd, _Dot, _Line, _Rectangle, _Box, _Circle)
PW_STUB_FAMILY(T6963C, _dot, _line, _rectangle, _box, _circle)
PW_STUB_FAMILY(SPI_T6963C, _dot, _line, _rectangle, _box, _circle)
PW_STUB_FAMILY(S1D13700, _Dot, _Line, _Rectangle, _Box, _Circle)

#define PW_STUB_FILLS(P)                                                                                               \
    void P##_grFill(unsigned int pattern)                                                                              \
    {                                                                                                                  \
        (void)pattern;                                                                                                 \
    }                                                                                                                  \
    void P##_txtFill(unsigned int pattern)                                                                             \
    {                                                                                                                  \
        (void)pattern;                                                                                                 \
    }                                                                                                                  \
    void P##_graphics(unsigned int on)                                                                                 \
    {                                                                                                                  \
        (void)on;                                                                                                      \
    }                                                                                                                  \
    void P##_text(unsigned int on)                                                                                     \
    {                                                                                                                  \
        (void)on;                                                                                                      \
    }                                                                                                                  \
    void P##_cursor(unsigned int on)                                                                                   \
    {                                                                                                                  \
        (void)on;                                                                                                      \
    }
PW_STUB_FILLS(T6963C)
PW_STUB_FILLS(SPI_T6963C)

void Glcd_Init(void) {}
/* Glcd and SPI_Glcd share the fill and straight-line routines that the family macro does not
   cover, so each pair is written out by hand; of the two start-ups only SPI_Glcd_Init takes an
   argument, the device address. */
void Glcd_Fill(unsigned int pattern)
{
    (void)pattern;
}
/* The x range comes first, then the row y. */
void Glcd_H_Line(int xStart, int xEnd, int y, unsigned int colour)
{
    (void)xStart, (void)xEnd, (void)y, (void)colour;
}
/* The order is swapped against the horizontal line: the y range first, then the column x, so
   arguments cannot be carried over unchanged from one call to the other. */
void Glcd_V_Line(int yStart, int yEnd, int x, unsigned int colour)
{
    (void)yStart, (void)yEnd, (void)x, (void)colour;
}
void SPI_Glcd_Init(unsigned int deviceAddress)
{
    (void)deviceAddress;
}
void SPI_Glcd_Fill(unsigned int pattern)
{
    (void)pattern;
}
void SPI_Glcd_H_Line(int xStart, int xEnd, int y, unsigned int colour)
{
    (void)xStart, (void)xEnd, (void)y, (void)colour;
}
void SPI_Glcd_V_Line(int yStart, int yEnd, int x, unsigned int colour)
{
    (void)yStart, (void)yEnd, (void)x, (void)colour;
}
/* T6963C starts with its size and font width; the SPI variant has a Config routine instead, which
   also takes a device address and four control-pin values, and no SPI_T6963C_init exists here. */
void T6963C_init(int width, int height, int fontWidth)
{
    (void)width, (void)height, (void)fontWidth;
}
/* All eight parameters are unused; only their count and types matter for the program to link. */
void SPI_T6963C_Config(int width, int height, int fontWidth, unsigned int deviceAddress, unsigned int wr,
                       unsigned int rd, unsigned int cd, unsigned int rst)
{
    (void)width, (void)height, (void)fontWidth, (void)deviceAddress, (void)wr, (void)rd, (void)cd, (void)rst;
}
/* S1D13700 spells its fills GrFill and TxtFill with capitals, unlike the _grFill and _txtFill that
   PW_STUB_FILLS gives the T6963C families, so they are written out here; it gets no graphics, text
   or cursor switches. */
void S1D13700_Init(int width, int height)
{
    (void)width, (void)height;
}
void S1D13700_GrFill(unsigned int pattern)
{
    (void)pattern;
}
void S1D13700_TxtFill(unsigned int pattern)
{
    (void)pattern;
}

/* An empty font: a header of characters 32..32, one cell high, and its one empty glyph. */
#define PW_EMPTY_FONT                                                                                                  \
    {                                                                                                                  \
        0, 0, 32, 0, 32, 0, 1, 0, 0, 12, 0, 0                                                                          \
    }
/* The four default fonts share one empty content but are separate arrays, one per family name.
   Read by the layout in glyph_font.h, the entry after the header is width 0 with bitmap offset 12,
   the array's own length: a glyph zero pixels wide has zero bytes per row, so no bitmap byte lies
   past the end. */
const PW_CODE_SPACE unsigned char Glcd_defaultFont[] = PW_EMPTY_FONT;
const PW_CODE_SPACE unsigned char T6963C_defaultFont[] = PW_EMPTY_FONT;
const PW_CODE_SPACE unsigned char SPI_T6963C_defaultFont[] = PW_EMPTY_FONT;
const PW_CODE_SPACE unsigned char S1D13700_defaultFont[] = PW_EMPTY_FONT;

/* The display size and the two A/D channel numbers are dropped and no state is kept, so calling
   this twice, or not at all, changes nothing here. */
void TP_Init(unsigned int displayWidth, unsigned int displayHeight, unsigned int xChannel, unsigned int yChannel)
{
    (void)displayWidth, (void)displayHeight, (void)xChannel, (void)yChannel;
}
/* The threshold is dropped; nothing below depends on it. */
void TP_Set_ADC_Threshold(unsigned int threshold)
{
    (void)threshold;
}
/* Every call reports no press, so a program's branch for a pressed pen never runs in this build,
   though it is still compiled and linked, which is all the size measurement needs. */
char TP_Press_Detect(void)
{
    return 0;
}
/* Writes 0 through both pointers, which therefore must not be null, and returns 1; in the host
   emulation 1 is the result when the pen position cannot be read and 0 a valid position, so a
   caller that checks the result treats these zeros as unusable. */
char TP_Get_Coordinates(unsigned int* x, unsigned int* y)
{
    *x = *y = 0;
    return 1;
}
void TP_Set_Calibration_Consts(unsigned int xMin, unsigned int xMax, unsigned int yMin, unsigned int yMax)
{
    (void)xMin, (void)xMax, (void)yMin, (void)yMax;
}
/* Both calibration steps return at once: they wait for no press and set no constants, whereas in
   the host emulation each one takes a press from the pen script. */
void TP_Calibrate_Bottom_Left(void) {}
void TP_Calibrate_Upper_Right(void) {}
/* The A/D converter needs no start-up here. */
void ADC_Init(void) {}
/* Every channel reads 0, including channels the panel does not use. */
unsigned int ADC_Read(unsigned int channel)
{
    (void)channel;
    return 0;
}

/* The start-ups of the plain and the four numbered SPI modules are all empty, so a program may
   call any of them in this build. */
void SPI_Init(void) {}
void SPI1_Init(void) {}
void SPI2_Init(void) {}
void SPI3_Init(void) {}
void SPI4_Init(void) {}

/* Returns without waiting; a loop paced by Delay_ms would spin at full speed, which is of no
   concern for a build that is only measured. */
void Delay_ms(unsigned long milliseconds)
{
    (void)milliseconds;
}

/* The host's note in the call log, which test programs' event routines write. */
void pw_target_note(const char* text)
{
    (void)text;
}

/* The value is ignored and text becomes an empty string, so the buffer needs room for at least one
   byte; the host emulation's result, right-aligned in five places as in "   42" and taken modulo
   65536, is not produced here. */
void WordToStr(unsigned long value, char* text)
{
    (void)value;
    /* Only the terminator is written; the rest of the caller's buffer keeps its contents. */
    text[0] = 0;
}
