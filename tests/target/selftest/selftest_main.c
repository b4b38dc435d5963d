/* Self-test of the host emulation: the pixel rules of the primitives, pictures, text, the pen
   and calibration, the run control, and a program in the generated dialect run end to end. */
#include "target_lib.h"

#include <stdio.h>
#include <string.h>

/* defined by the program in the dialect (selftest_program.c) */
extern unsigned int Glcd_caption_length, Glcd_caption_height;

static int g_failed, g_passed;

#define CHECK(condition)                                                                                               \
    do {                                                                                                               \
        if (condition) {                                                                                               \
            ++g_passed;                                                                                                \
        } else {                                                                                                       \
            ++g_failed;                                                                                                \
            printf("%s:%d: CHECK failed: %s\n", __FILE__, __LINE__, #condition);                                       \
        }                                                                                                              \
    } while (0)

static void start_glcd(int width, int height)
{
    pw_target_reset(width, height);
    Glcd_Init();
}

static void test_shapes(void)
{
    /* Each row: one call on an empty 32 x 16 display, then the count of drawn pixels, and
       pixels that must be drawn (1) or clear (0). */
    static const struct {
        int kind, a, b, c, d, e, count;
        int probes[4][3];
    } cases[] = {
        /* box: both corners included */
        {0, 2, 3, 5, 6, 0, 16, {{2, 3, 1}, {5, 6, 1}, {6, 6, 0}, {4, 4, 1}}},
        /* rectangle: outline only, corners in any order */
        {1, 5, 4, 1, 1, 0, 14, {{1, 1, 1}, {5, 4, 1}, {3, 2, 0}, {5, 2, 1}}},
        /* line: Bresenham, both end points */
        {2, 0, 0, 4, 2, 0, 5, {{0, 0, 1}, {4, 2, 1}, {2, 1, 1}, {4, 0, 0}}},
        /* circle: midpoint, radius 3 */
        {3, 10, 8, 3, 0, 0, 16, {{13, 8, 1}, {10, 5, 1}, {10, 8, 0}, {12, 10, 1}}},
        /* filled circle: outline and inside */
        {4, 10, 8, 3, 0, 0, 37, {{10, 8, 1}, {13, 8, 1}, {12, 10, 1}, {13, 10, 0}}},
        /* rounded rectangle: corners cut by the radius */
        {5, 0, 0, 10, 6, 2, 28, {{0, 0, 0}, {1, 0, 1}, {0, 2, 1}, {5, 3, 0}}},
        /* filled rounded rectangle */
        {6, 0, 0, 10, 6, 2, 73, {{0, 0, 0}, {1, 1, 1}, {5, 3, 1}, {10, 6, 0}}},
        /* radius larger than the rectangle allows is limited to half its smaller side */
        {5, 0, 0, 10, 4, 9, 24, {{0, 0, 0}, {0, 2, 1}, {5, 0, 1}, {5, 2, 0}}},
    };
    size_t i;
    for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        int j;
        start_glcd(32, 16);
        switch (cases[i].kind) {
        case 0: Glcd_Box(cases[i].a, cases[i].b, cases[i].c, cases[i].d, 1); break;
        case 1: Glcd_Rectangle(cases[i].a, cases[i].b, cases[i].c, cases[i].d, 1); break;
        case 2: Glcd_Line(cases[i].a, cases[i].b, cases[i].c, cases[i].d, 1); break;
        case 3: Glcd_Circle(cases[i].a, cases[i].b, cases[i].c, 1); break;
        case 4: Glcd_Circle_Fill(cases[i].a, cases[i].b, cases[i].c, 1); break;
        case 5: Glcd_Rectangle_Round_Edges(cases[i].a, cases[i].b, cases[i].c, cases[i].d, cases[i].e, 1); break;
        case 6: Glcd_Rectangle_Round_Edges_Fill(cases[i].a, cases[i].b, cases[i].c, cases[i].d, cases[i].e, 1); break;
        }
        CHECK(pw_target_count_pixels(0, 0, 31, 15) == cases[i].count);
        for (j = 0; j < 4; ++j)
            CHECK(pw_target_pixel(cases[i].probes[j][0], cases[i].probes[j][1]) == cases[i].probes[j][2]);
        CHECK(pw_target_error_count() == 0);
    }
}

static void test_colours_and_errors(void)
{
    /* invert flips each pixel of the shape exactly once, also where the circle's octants meet */
    start_glcd(32, 16);
    Glcd_Box(0, 0, 3, 3, 1);
    Glcd_Box(2, 2, 5, 5, 2);
    CHECK(pw_target_pixel(1, 1) == 1 && pw_target_pixel(2, 2) == 0 && pw_target_pixel(5, 5) == 1);
    Glcd_Circle(20, 8, 5, 2);
    Glcd_Circle(20, 8, 5, 2);
    CHECK(pw_target_count_pixels(16, 0, 31, 15) == 0);
    Glcd_Box(0, 0, 31, 15, 0);
    CHECK(pw_target_count_pixels(0, 0, 31, 15) == 0);
    CHECK(pw_target_error_count() == 0);

    /* a shape partly off the display: the visible part is drawn and one error recorded */
    Glcd_Box(-1, 0, 3, 3, 1);
    CHECK(pw_target_count_pixels(0, 0, 31, 15) == 16);
    CHECK(pw_target_error_count() == 1);
    CHECK(strstr(pw_target_log_text(), "ERROR Glcd_Box(-1, 0, 3, 3, 1): 4 pixel(s) outside the 32x16 display") != 0);
    Glcd_Circle(30, 8, 2, 1);
    Glcd_Dot(0, 0, 3);
    Glcd_Circle(5, 5, -1, 1);
    CHECK(pw_target_error_count() == 4);

    /* another family than the one started, and drawing before any start */
    T6963C_box(0, 0, 1, 1, 1);
    CHECK(strstr(pw_target_log_text(), "ERROR T6963C_box(0, 0, 1, 1, 1): the display was "
                                       "started by Glcd") != 0);
    pw_target_reset(32, 16);
    Glcd_Dot(1, 1, 1);
    CHECK(pw_target_error_count() == 1 && pw_target_pixel(1, 1) == 1);

    /* fills: KS0108 page bytes, T6963C and S1D13700 row bytes */
    start_glcd(16, 16);
    Glcd_Fill(0x01);
    CHECK(pw_target_pixel(3, 0) == 1 && pw_target_pixel(3, 8) == 1 && pw_target_pixel(3, 1) == 0);
    pw_target_reset(16, 16);
    T6963C_init(16, 8, 8);
    T6963C_grFill(0x80);
    CHECK(pw_target_width() == 16 && pw_target_height() == 8);
    CHECK(pw_target_pixel(0, 5) == 1 && pw_target_pixel(8, 5) == 1 && pw_target_pixel(1, 5) == 0);
    CHECK(pw_target_error_count() == 0);
}

static void test_pictures_and_text(void)
{
    /* pages: bit k of byte (page * width + column) is row 8 * page + k */
    static const unsigned char pages[] = {0x01, 0x02, 0x80, 0x01, 0x00, 0x00};
    /* rows: bit 7 - j of byte (row * 2 + column / 8) is column 8 * (column / 8) + j */
    static const unsigned char rows[] = {0x80, 0x40, 0x01, 0x00};
    static const unsigned char tiny[] = {0,  0, 65, 0,    66,   0,    5,    0,    4,    16,   0,    0,    3,
                                         21, 0, 0,  0x02, 0x05, 0x07, 0x05, 0x05, 0x03, 0x05, 0x03, 0x05, 0x03};
    start_glcd(16, 16);
    Glcd_Box(0, 0, 15, 15, 1);
    Glcd_PartialImage(0, 0, 3, 9, 3, 9, pages);
    CHECK(pw_target_pixel(0, 0) == 1 && pw_target_pixel(1, 1) == 1 && pw_target_pixel(2, 7) == 1);
    CHECK(pw_target_pixel(0, 8) == 1 && pw_target_pixel(1, 8) == 0 && pw_target_pixel(1, 0) == 0);
    CHECK(pw_target_pixel(3, 0) == 1 && pw_target_pixel(0, 9) == 1); /* outside stays */
    /* a part of the picture only: the object is smaller than the picture */
    Glcd_Box(0, 0, 15, 15, 0);
    Glcd_PartialImage(4, 4, 1, 1, 3, 9, pages);
    CHECK(pw_target_count_pixels(0, 0, 15, 15) == 1 && pw_target_pixel(4, 4) == 1);

    pw_target_reset(16, 16);
    S1D13700_Init(16, 8);
    S1D13700_PartialImage(0, 0, 10, 2, 10, 2, rows);
    CHECK(pw_target_pixel(0, 0) == 1 && pw_target_pixel(9, 0) == 1 && pw_target_pixel(7, 1) == 1);
    CHECK(pw_target_count_pixels(0, 0, 15, 7) == 3);
    CHECK(pw_target_error_count() == 0);

    /* text: glyph rows, least significant bit leftmost, each glyph advancing by its width */
    start_glcd(32, 16);
    Glcd_Set_Font_Adv(tiny, 1, _GLCD_HORIZONTAL);
    Glcd_Write_Text_Adv("AB", 3, 2);
    CHECK(pw_target_pixel(4, 2) == 1 && pw_target_pixel(3, 2) == 0 && pw_target_pixel(3, 3) == 1);
    CHECK(pw_target_pixel(7, 2) == 1 && pw_target_pixel(9, 3) == 1 && pw_target_pixel(9, 2) == 0);
    CHECK(pw_target_count_pixels(0, 0, 31, 15) == 10 + 10);
    Glcd_Write_Text_Return_Pos("ABZ", 0, 0); /* Z is not in the font: no width */
    CHECK(Glcd_caption_length == 7 && Glcd_caption_height == 5);
    CHECK(pw_target_log_contains("Glcd_Write_Text_Return_Pos(\"ABZ\", 0, 0) -> 7x5"));
    Glcd_Set_Font_Adv(tiny, 2, 0);
    Glcd_Write_Text_Adv("AB", 3, 2);
    CHECK(pw_target_count_pixels(0, 0, 31, 15) == 0);
    CHECK(pw_target_error_count() == 0);
    Glcd_Write_Text_Adv("AB", 30, 2);
    Glcd_Set_Font_Adv(pages, 1, 0);
    CHECK(pw_target_error_count() == 2);

    /* the built-in font is in the glyph format too */
    start_glcd(32, 16);
    Glcd_Set_Font_Adv(Glcd_defaultFont, 1, _GLCD_HORIZONTAL);
    Glcd_Write_Text_Return_Pos("Hi!", 0, 0);
    CHECK(Glcd_caption_length == 18 && Glcd_caption_height == 8);
    Glcd_Write_Text_Adv("I", 0, 0);
    CHECK(pw_target_count_pixels(0, 0, 31, 15) == 11 && pw_target_pixel(2, 3) == 1);
}

/* External memory: the tiny font at 10, a row-layout picture (2 x 2, one byte a row) at 40. */
static unsigned char g_external[64];

static char* read_external(unsigned long offset, unsigned int count, unsigned int* available)
{
    /* hands out at most 5 bytes a call, as a sector-wise reader would */
    if (offset >= sizeof g_external)
        return 0;
    *available = count < 5 ? count : 5;
    return (char*)g_external + offset;
}

static void test_external_resources(void)
{
    static const unsigned char tiny[] = {0, 0, 65, 0, 65, 0, 2, 0, 2, 12, 0, 0, 0x01, 0x02};
    const char* path = "selftest_external.bin";
    FILE* file;
    memset(g_external, 0, sizeof g_external);
    memcpy(g_external + 10, tiny, sizeof tiny);
    g_external[40] = 0x80;
    g_external[41] = 0x40;

    pw_target_reset(16, 8);
    S1D13700_Init(16, 8);
    S1D13700_Set_Ext_Buffer(read_external);
    S1D13700_Set_Ext_Font_Adv(10, 1, _S1D13700_HORIZONTAL);
    S1D13700_Write_Text_Adv("A", 0, 0);
    S1D13700_Ext_PartialImage(4, 4, 2, 2, 2, 2, 40);
    CHECK(pw_target_pixel(0, 0) == 1 && pw_target_pixel(1, 1) == 1);
    CHECK(pw_target_count_pixels(0, 0, 3, 3) == 2);
    CHECK(pw_target_pixel(4, 4) == 1 && pw_target_pixel(5, 5) == 1);
    CHECK(pw_target_count_pixels(4, 4, 15, 7) == 2);
    CHECK(pw_target_error_count() == 0);
    S1D13700_Ext_PartialImage(0, 0, 2, 2, 2, 2, 1000);
    CHECK(pw_target_error_count() == 1);

    /* without a reader the program's resource file is served */
    file = fopen(path, "wb");
    CHECK(file && fwrite(g_external, 1, sizeof g_external, file) == sizeof g_external);
    if (file)
        fclose(file);
    pw_target_reset(16, 8);
    CHECK(pw_target_load_ext_memory(path) == 0);
    remove(path);
    T6963C_init(16, 8, 8);
    T6963C_Set_Ext_Font_Adv(10, 1, _T6963C_HORIZONTAL);
    T6963C_Write_Text_Adv("AA", 0, 0);
    CHECK(pw_target_count_pixels(0, 0, 15, 7) == 4 && pw_target_pixel(3, 1) == 1);
    CHECK(pw_target_error_count() == 0);
}

static void test_pen(void)
{
    unsigned int x = 0, y = 0;
    static const int positions[][2] = {{0, 0}, {319, 239}, {123, 45}, {0, 239}, {160, 120}};
    size_t i;

    /* preset constants equal to the panel's edges give back every position exactly */
    pw_target_reset(320, 240);
    TP_Init(320, 240, 0, 1);
    TP_Set_Calibration_Consts(100, 3900, 100, 3900);
    for (i = 0; i < sizeof positions / sizeof positions[0]; ++i)
        pw_target_pen_push(positions[i][0], positions[i][1], PW_PEN_DOWN, 1);
    for (i = 0; i < sizeof positions / sizeof positions[0]; ++i) {
        CHECK(TP_Press_Detect() == 1);
        CHECK(TP_Get_Coordinates(&x, &y) == 0);
        CHECK((int)x == positions[i][0] && (int)y == positions[i][1]);
    }
    /* the raw readings: X grows to the right, Y upwards */
    CHECK(ADC_Read(0) == 2006 && ADC_Read(1) == 1992 && ADC_Read(7) == 0);
    CHECK(TP_Press_Detect() == 0); /* the one "up" poll after the script */
    CHECK(TP_Get_Coordinates(&x, &y) == 1);
    CHECK(pw_target_error_count() == 0);

    /* manual calibration on a panel with other edges: the two corners, then a position */
    pw_target_reset(320, 240);
    pw_target_panel_edges(300, 3700, 250, 3800);
    TP_Init(320, 240, 0, 1);
    pw_target_pen_push(0, 0, PW_PEN_UP, 2);
    pw_target_pen_push(0, 239, PW_PEN_DOWN, 3);
    pw_target_pen_push(0, 239, PW_PEN_UP, 1);
    pw_target_pen_push(319, 0, PW_PEN_DOWN, 1);
    pw_target_pen_push(319, 0, PW_PEN_UP, 1);
    pw_target_pen_push(77, 100, PW_PEN_UNREADABLE, 1);
    pw_target_pen_push(77, 100, PW_PEN_DOWN, 1);
    TP_Calibrate_Bottom_Left();
    TP_Calibrate_Upper_Right();
    CHECK(TP_Press_Detect() == 1 && TP_Get_Coordinates(&x, &y) == 1); /* unreadable */
    CHECK(TP_Press_Detect() == 1 && TP_Get_Coordinates(&x, &y) == 0 && x == 77 && y == 100);
    CHECK(pw_target_log_contains("TP_Calibrate_Bottom_Left() -> (0, 239) raw 300, 250"));
    CHECK(pw_target_error_count() == 0);

    /* constants in the wrong order cannot be used; a pen without TP_Init is an error */
    pw_target_reset(128, 64);
    TP_Init(128, 64, 0, 1);
    TP_Set_Calibration_Consts(100, 100, 3900, 3900);
    pw_target_pen_push(5, 5, PW_PEN_DOWN, 1);
    CHECK(TP_Press_Detect() == 1 && TP_Get_Coordinates(&x, &y) == 1);
    CHECK(pw_target_error_count() == 1);
    pw_target_reset(128, 64);
    TP_Press_Detect();
    CHECK(pw_target_error_count() == 1);
}

static void spin(void)
{
    for (;;)
        Delay_ms(1);
}

static void poll_forever(void)
{
    for (;;)
        TP_Press_Detect();
}

extern void pw_generated_main(void);
extern char GLCD_DataPort;
extern unsigned long PORTD, ADCON1;

static void test_program(void)
{
    pw_target_reset(240, 128);
    pw_target_pen_push(205, 15, PW_PEN_DOWN, 2);
    pw_target_pen_push(205, 15, PW_PEN_UP, 1);
    pw_target_pen_push(10, 100, PW_PEN_DOWN, 1);
    CHECK(pw_target_run(pw_generated_main, 5000) == PW_STOP_PEN_DONE);
    CHECK(pw_target_error_count() == 0);
    /* the button face (x 200..219 needs unsigned char), the circle, the text */
    CHECK(pw_target_count_pixels(200, 10, 219, 29) == 400);
    CHECK(pw_target_pixel(70, 60) == 1 && pw_target_pixel(60, 60) == 0);
    CHECK(pw_target_pixel(6, 5) == 1 && pw_target_pixel(5, 6) == 1);
    CHECK(Glcd_caption_length == 7 && Glcd_caption_height == 5);
    /* the event routine ran on both polls over the button, not over empty space */
    {
        const char* log = pw_target_log_text();
        const char* first = strstr(log, "NOTE Button1OnPress");
        CHECK(first && strstr(first + 1, "NOTE Button1OnPress") &&
              !strstr(strstr(first + 1, "NOTE Button1OnPress") + 1, "NOTE Button1OnPress"));
    }
    CHECK(pw_target_log_contains("NOTE up"));
    CHECK(pw_target_log_contains("NOTE built_in ok"));
    CHECK(pw_target_log_contains("TP_Get_Coordinates() -> 0 (205, 15)"));
    CHECK(pw_target_log_contains("END pen-done"));
    CHECK(ADCON1 == 0x0F);
    (void)GLCD_DataPort;
    (void)PORTD;

    /* runaway programs end by the time budget or the log budget */
    pw_target_reset(16, 16);
    /* the time budget is generous: on a busy machine filling the log takes a while */
    CHECK(pw_target_run(spin, 5000) == PW_STOP_LOG_FULL);
    pw_target_reset(16, 16);
    TP_Init(16, 16, 0, 1);
    pw_target_pen_push(1, 1, PW_PEN_DOWN, 3);
    CHECK(pw_target_run(poll_forever, 0) == PW_STOP_PEN_DONE);
    {
        char text[8];
        WordToStr(42, text);
        CHECK(strcmp(text, "   42") == 0);
        WordToStr(65535UL + 43, text);
        CHECK(strcmp(text, "   42") == 0);
    }
}

static volatile int g_forever = 1;
static void empty_loop(void)
{
    while (g_forever) {
    }
}

int main(void)
{
    test_shapes();
    test_colours_and_errors();
    test_pictures_and_text();
    test_external_resources();
    test_pen();
    test_program();
    pw_target_reset(16, 16);
    CHECK(pw_target_run(empty_loop, 100) == PW_STOP_TIMEOUT);
    printf("%d passed, %d failed\n", g_passed, g_failed);
    return g_failed ? 1 : 0;
}
