/* A small program in the dialect the code generator writes (compiled with target_shim.h):
   pin declarations with "at", constants in code memory, a font array in the glyph format, a
   button record, a pen poll loop and an event routine. The self-test runs it on a 240 x 128
   display, so coordinates above 127 also check that plain char is unsigned. */
#include "built_in.h"

// Glcd module connections
char GLCD_DataPort at PORTD;
sbit GLCD_CS1 at LATB0_bit;
sbit GLCD_CS1_Direction at TRISB0_bit;
// End Glcd module connections

// Touch Panel module connections
sbit DriveA at RC0_bit;
sbit DriveB at RC1_bit;
sbit DriveA_Direction;
// End Touch Panel module connections

// Global variables
unsigned int Xcoord, Ycoord;
const ADC_THRESHOLD = 900;
char PenDown;
unsigned int Glcd_caption_length, Glcd_caption_height;

enum GlcdColor { _clClear, _clDraw, _clInvert };

// 'A' and 'B', 5 rows high
const code char TinyFont[] = {0,  0, 65, 0,    66,   0,    5,    0,    4,    16,   0,    0,    3,
                              21, 0, 0,  0x02, 0x05, 0x07, 0x05, 0x05, 0x03, 0x05, 0x03, 0x05, 0x03};

typedef struct Button {
    char Left, Top, Width, Height;
    char Active;
    const char* FontName;
    void (*OnPressPtr)();
} TButton;

void Button1OnPress();

TButton Button1 = {200, 10, 20, 20, 1, TinyFont, Button1OnPress};
TButton* const code far Buttons[1] = {&Button1};

void Button1OnPress()
{
    pw_target_note("Button1OnPress");
}

static char IsInsideObject(unsigned int X, unsigned int Y, unsigned int Left, unsigned int Top, unsigned int Width,
                           unsigned int Height)
{
    return X >= Left && X - Left < Width && Y >= Top && Y - Top < Height;
}

void Check_TP()
{
    TButton* b = Buttons[0];
    if (TP_Press_Detect()) {
        if (TP_Get_Coordinates(&Xcoord, &Ycoord) == 0) {
            if (b->Active == 1 && IsInsideObject(Xcoord, Ycoord, b->Left, b->Top, b->Width, b->Height))
                b->OnPressPtr();
            PenDown = 1;
        }
    } else if (PenDown == 1) {
        PenDown = 0;
        pw_target_note("up");
    }
}

void main()
{
    unsigned int word = 0x1234;
    ADCON1 = 0x0F; // what a board's Init_MCU block does
    GLCD_CS1_Direction = 0;
    Lo(word) = 0x56;

    Glcd_Init();
    Glcd_Fill(0);
    Glcd_Box(Button1.Left, Button1.Top, Button1.Left + Button1.Width - 1, Button1.Top + Button1.Height - 1, _clDraw);
    Glcd_Circle(60, 60, 10, _clDraw);
    Glcd_Set_Font_Adv(Button1.FontName, _clDraw, _GLCD_HORIZONTAL);
    Glcd_Write_Text_Adv("AB", 5, 5);
    Glcd_Write_Text_Return_Pos("AB", 0, 0);
    if (word == 0x1256)
        pw_target_note("built_in ok");

    TP_Init(240, 128, 3, 4);
    TP_Set_ADC_Threshold(ADC_THRESHOLD);
    TP_Set_Calibration_Consts(100, 3900, 100, 3900);
    PenDown = 0;

    while (1) {
        Check_TP();
    }
}
