#include "platform/LanguageKeywords.h"

#include <QSet>

namespace pw {

namespace {

const char* const kCKeywords[] = {
    "__asm",
    "__automated",
    "__cdecl",
    "__classid",
    "__closure",
    "__declspec",
    "__dispid",
    "__except",
    "__export",
    "__fastcall",
    "__finally",
    "__import",
    "__inline",
    "__int16",
    "__int32",
    "__int64",
    "__int8",
    "__pascal",
    "__property",
    "__published",
    "__rtti",
    "__stdcall",
    "__thread",
    "__try",
    "_asm",
    "_cdecl",
    "_export",
    "_fastcall",
    "_import",
    "_pascal",
    "_stdcall",
    "absolute",
    "asm",
    "at",
    "auto",
    "bit",
    "bool",
    "break",
    "case",
    "catch",
    "cdecl",
    "char",
    "class",
    "code",
    "const",
    "const_cast",
    "continue",
    "data",
    "default",
    "delete",
    "do",
    "double",
    "dynamic_cast",
    "else",
    "enum",
    "explicit",
    "extern",
    "false",
    "float",
    "for",
    "friend",
    "goto",
    "ics",
    "if",
    "inline",
    "int",
    "iv",
    "ldm",
    "long",
    "mutable",
    "namespace",
    "operator",
    "org",
    "pascal",
    "private",
    "protected",
    "public",
    "register",
    "reinterpret_cast",
    "return",
    "rx",
    "sbit",
    "sfr",
    "short",
    "signed",
    "sizeof",
    "static",
    "static_cast",
    "struct",
    "switch",
    "template",
    "this",
    "throw",
    "true",
    "try",
    "typedef",
    "typeid",
    "typename",
    "union",
    "unsigned",
    "using",
    "virtual",
    "void",
    "volatile",
    "while",
};

const char* const kPascalKeywords[] = {
    "Absolute",
    "Abstract",
    "And",
    "Array",
    "As",
    "Asm",
    "Assembler",
    "at",
    "Atomic",
    "Automated",
    "bdata",
    "Begin",
    "Case",
    "Ccm",
    "Cdecl",
    "Class",
    "code",
    "compact",
    "Const",
    "Constructor",
    "contains",
    "data",
    "Default",
    "deprecated",
    "Destructor",
    "Dispid",
    "Dispinterface",
    "Div",
    "dma",
    "Do",
    "Downto",
    "Dynamic",
    "Else",
    "End",
    "Except",
    "Export",
    "Exports",
    "External",
    "Far",
    "File",
    "Final",
    "Finalization",
    "Finally",
    "For",
    "Forward",
    "Function",
    "Goto",
    "Helper",
    "ics",
    "idata",
    "If",
    "ilevel",
    "Implementation",
    "In",
    "Inherited",
    "Initialization",
    "Inline",
    "Interface",
    "io",
    "Is",
    "iv",
    "Label",
    "large",
    "ldm",
    "Library",
    "Message",
    "Mod",
    "Near",
    "Not",
    "Object",
    "Of",
    "on",
    "Operator",
    "Or",
    "org",
    "Out",
    "overload",
    "Override",
    "package",
    "Packed",
    "Pascal",
    "pdata",
    "platform",
    "Private",
    "Procedure",
    "Program",
    "Property",
    "Protected",
    "psvmem",
    "Public",
    "Published",
    "Raise",
    "Record",
    "Register",
    "Reintroduce",
    "Repeat",
    "requires",
    "Resourcestring",
    "rx",
    "Safecall",
    "Sealed",
    "Set",
    "sfr",
    "Shl",
    "Shr",
    "small",
    "Stdcall",
    "String",
    "Stringresource",
    "Then",
    "Threadvar",
    "To",
    "Try",
    "Type",
    "Unit",
    "Until",
    "Uses",
    "Var",
    "Virtual",
    "Volatile",
    "While",
    "With",
    "xdata",
    "Xor",
    "ydata",
};

const char* const kBasicKeywords[] = {
    "absolute",  "and",      "appactivate", "array",     "as",         "asc",          "asm",      "at",
    "atn",       "atomic",   "attribute",   "base",      "bdata",      "begin",        "bit",      "boolean",
    "byref",     "byte",     "call",        "case",      "cbool",      "cbyte",        "ccm",      "ccur",
    "cdbl",      "char",     "chdir",       "chdrive",   "chr",        "cint",         "circle",   "clear",
    "clng",      "close",    "code",        "command",   "compact",    "compare",      "const",    "createobject",
    "csng",      "cstr",     "curdir",      "currency",  "cvar",       "cverr",        "data",     "dateadd",
    "datediff",  "datepart", "dateserial",  "datevalue", "ddb",        "deftype",      "dim",      "dir",
    "div",       "dma",      "do",          "doevents",  "double",     "each",         "eio",      "else",
    "empty",     "end",      "environ",     "eof",       "eqv",        "erase",        "exit",     "explicit",
    "extended",  "external", "far",         "fileattr",  "filecopy",   "filedatetime", "filelen",  "fix",
    "float",     "for",      "form",        "format",    "forward",    "freefile",     "function", "fv",
    "get",       "getattr",  "getobject",   "gosub",     "goto",       "hex",          "ics",      "idata",
    "if",        "iif",      "ilevel",      "imp",       "implements", "include",      "input",    "instr",
    "int",       "int64",    "integer",     "io",        "ipmt",       "irr",          "is",       "isarray",
    "isdate",    "isempty",  "iserror",     "ismissing", "isnull",     "isnumeric",    "isobject", "iv",
    "kill",      "large",    "lbound",      "lcase",     "ldm",        "left",         "let",      "line",
    "loc",       "lock",     "lof",         "long",      "longint",    "longword",     "loop",     "lset",
    "mid",       "mirr",     "mkdir",       "mod",       "module",     "msgbox",       "near",     "next",
    "not",       "nothing",  "now",         "nper",      "npv",        "object",       "oct",      "on",
    "option",    "or",       "org",         "pdata",     "pmt",        "ppmt",         "print",    "private",
    "procedure", "program",  "property",    "pset",      "psvmem",     "public",       "put",      "pv",
    "qbcolor",   "raise",    "randomize",   "rate",      "redim",      "register",     "resume",   "return",
    "rgb",       "right",    "rmdir",       "rnd",       "rset",       "rx",           "sbit",     "seek",
    "select",    "sendkeys", "set",         "setattr",   "sfr",        "sgn",          "shell",    "short",
    "single",    "sln",      "small",       "space",     "spc",        "sqr",          "static",   "step",
    "stop",      "strcomp",  "strconv",     "string",    "structure",  "sub",          "switch",   "syd",
    "symbol",    "system",   "tab",         "then",      "timeserial", "timevalue",    "to",       "typedef",
    "typename",  "ubound",   "ucase",       "uint64",    "unlock",     "until",        "val",      "variant",
    "vartype",   "version",  "volatile",    "weekday",   "wend",       "while",        "with",     "word",
    "write",     "xdata",    "xor",         "ydata",
};

// The memory and interrupt qualifiers of the target compilers, all of them: a reader of C takes them
// for qualifiers, and before a language is chosen no name may be one of them.
const char* const kDialectWords[] = {
    "absolute", "at",    "bdata", "bit", "code",  "compact", "data", "dma", "far",   "ics",   "idata", "ilevel",
    "iv",       "large", "ldm",   "org", "pdata", "rx",      "sbit", "sfr", "small", "xdata", "ydata",
};

// The words of C, and "_asm" and "__asm": the target compilers start assembler with them as they
// do with "asm".
const char* const kCWords[] = {
    "_asm",     "__asm",    "asm",      "auto",       "break",     "case",           "char",          "const",
    "continue", "default",  "do",       "double",     "else",      "enum",           "extern",        "float",
    "for",      "goto",     "if",       "inline",     "int",       "long",           "register",      "restrict",
    "return",   "short",    "signed",   "sizeof",     "static",    "struct",         "switch",        "typedef",
    "union",    "unsigned", "void",     "volatile",   "while",     "_Alignas",       "_Alignof",      "_Atomic",
    "_Bool",    "_Complex", "_Generic", "_Imaginary", "_Noreturn", "_Static_assert", "_Thread_local",
};

const char* const kPascalWords[] = {
    "and",
    "array",
    "as",
    "asm",
    "begin",
    "case",
    "const",
    "constructor",
    "destructor",
    "div",
    "do",
    "downto",
    "else",
    "end",
    "except",
    "exports",
    "external",
    "file",
    "finalization",
    "finally",
    "for",
    "forward",
    "function",
    "goto",
    "if",
    "implementation",
    "in",
    "inherited",
    "initialization",
    "inline",
    "interface",
    "is",
    "label",
    "library",
    "mod",
    "nil",
    "not",
    "object",
    "of",
    "or",
    "out",
    "packed",
    "procedure",
    "program",
    "property",
    "raise",
    "record",
    "register",
    "repeat",
    "resourcestring",
    "set",
    "shl",
    "shr",
    "string",
    "then",
    "threadvar",
    "to",
    "try",
    "type",
    "unit",
    "until",
    "uses",
    "var",
    "volatile",
    "while",
    "with",
    "xor",
};

const char* const kBasicWords[] = {
    "and",     "as",       "asm",      "boolean", "byref",  "byte",   "byval",      "call",    "case",      "char",
    "const",   "dim",      "div",      "do",      "double", "dword",  "else",       "end",     "exit",      "external",
    "float",   "for",      "function", "gosub",   "goto",   "if",     "implements", "include", "integer",   "is",
    "longint", "longword", "loop",     "mod",     "module", "next",   "not",        "or",      "procedure", "program",
    "real",    "rem",      "return",   "select",  "short",  "single", "step",       "string",  "structure", "sub",
    "symbol",  "then",     "to",       "typedef", "until",  "wend",   "while",      "with",    "word",      "xor",
};

// What the compilers know without a declaration and the generated program uses: a screen or
// object declared under one of these names would hide it from the generated routines.
const char* const kCBuiltIns[] = {"main", "memcpy", "memset", "strcat", "strcpy", "strlen"};
// Pascal's types among them: a screen or object named "Word" would hide the type from every
// declaration of the generated units.
const char* const kPascalBuiltIns[] = {
    "break",   "byte",   "char",   "chr",    "continue", "dec",    "dword",  "exit",   "false", "inc",
    "integer", "memcpy", "memset", "result", "sizeof",   "strcat", "strcpy", "strlen", "true",  "word",
};
const char* const kBasicBuiltIns[] = {
    "break",  "chr",    "continue", "dec",    "false",  "inc",    "memcpy",
    "memset", "result", "sizeof",   "strcat", "strcpy", "strlen", "true",
};

// The names the generated program declares itself at file scope, for every controller family and
// architecture: the objects file's types and constants, the driver's routines, variables and
// constants, the touch runtime's variables. A screen, object or event routine under one of them
// would be declared twice. They count for every controller so that a name never has to give way
// when the controller or the compiler's architecture changes.
const char* const kProgramNames[] = {
    "_clClear",
    "_clDraw",
    "_clInvert",
    "_object_count",
    "_taCenter",
    "_taLeft",
    "_taRight",
    "ADC_THRESHOLD",
    "box_order",
    "box_round_order",
    "button_order",
    "Calibrate",
    "cbox_order",
    "cbox_round_order",
    "cbutton_order",
    "ccircle_button_order",
    "ccircle_order",
    "Check_TP",
    "checkBox_order",
    "cimage_order",
    "circle_button_order",
    "circle_order",
    "clabel_order",
    "CScreens",
    "CurrentMyScreen",
    "CurrentScreen",
    "CurrentScreenID",
    "DeleteTrailingSpaces",
    "display_height",
    "display_width",
    "DrawBox",
    "DrawButton",
    "DrawCBox",
    "DrawCButton",
    "DrawCCircle",
    "DrawCCircleButton",
    "DrawCheckBox",
    "DrawCImage",
    "DrawCircle",
    "DrawCircleButton",
    "DrawCLabel",
    "DrawCLine",
    "DrawCRoundBox",
    "DrawCRoundButton",
    "DrawImage",
    "DrawLabel",
    "DrawLine",
    "DrawProgressBar",
    "DrawRadioButton",
    "DrawRoundBox",
    "DrawRoundButton",
    "DrawScreen",
    "DriveA",
    "DriveA_Direction",
    "DriveB",
    "DriveB_Direction",
    "DScreens",
    "exec_box",
    "exec_button",
    "exec_cbox",
    "exec_cbutton",
    "exec_ccircle",
    "exec_ccircle_button",
    "exec_checkBox",
    "exec_cimage",
    "exec_circle",
    "exec_circle_button",
    "exec_clabel",
    "exec_image",
    "exec_label",
    "exec_progress_bar",
    "exec_radio_button",
    "exec_round_box",
    "exec_round_button",
    "exec_round_cbox",
    "exec_round_cbutton",
    "Get_Object",
    "GetBox",
    "GetBox_Round",
    "GetButton",
    "GetCBox",
    "GetCBox_Round",
    "GetCButton",
    "GetCCircle",
    "GetCCircleButton",
    "GetCheckBox",
    "GetCImage",
    "GetCircle",
    "GetCircleButton",
    "GetCLabel",
    "GetCLine",
    "GetCRoundButton",
    "GetImage",
    "GetLabel",
    "GetLine",
    "GetProgressBar",
    "GetRadioButton",
    "GetRoundButton",
    "GLCD_Get_Data",
    "image_order",
    "Init_ADC",
    "Init_Ext_Mem",
    "Init_MCU",
    "InitializeObjects",
    "InitializeTouchPanel",
    "IsInsideObject",
    "label_order",
    "local_box",
    "local_button",
    "local_cbox",
    "local_cbutton",
    "local_ccircle",
    "local_ccircle_button",
    "local_checkBox",
    "local_cimage",
    "local_circle",
    "local_circle_button",
    "local_clabel",
    "local_image",
    "local_label",
    "local_progress_bar",
    "local_radio_button",
    "local_round_box",
    "local_round_button",
    "local_round_cbox",
    "local_round_cbutton",
    "object_pressed",
    "PenDown",
    "PressedObject",
    "PressedObjectType",
    "Process_TP_Down",
    "Process_TP_Press",
    "Process_TP_Up",
    "progress_bar_order",
    "radio_button_order",
    "round_button_order",
    "round_cbutton_order",
    "SetCurrentMyScreenByIndex",
    "Start_TP",
    "T6963C_ctrlce",
    "T6963C_ctrlce_Direction",
    "T6963C_ctrlfs",
    "T6963C_ctrlfs_Direction",
    "T6963C_ctrlmd",
    "T6963C_ctrlmd_Direction",
    "TBox",
    "TBox_Round",
    "TButton",
    "TButton_Round",
    "TCBox",
    "TCBox_Round",
    "TCButton",
    "TCButton_Round",
    "TCCircle",
    "TCCircleButton",
    "TCheckBox",
    "TCImage",
    "TCircle",
    "TCircleButton",
    "TCLabel",
    "TCLine",
    "TCScreen",
    "TImage",
    "TLabel",
    "TLine",
    "TMyScreen",
    "TPointer",
    "TProgressBar",
    "TRadioButton",
    "TScreen",
    "Update_Percentage",
    "Update_Sector",
    "UpdatePBPosition",
    "Xcoord",
    "Ycoord",
};
// The names of the target library that the generated program uses, for every controller family
// (the display routines under the family's prefix, its colours, orientation and built-in font)
// and for the touch panel, the delay, the SPI start-up and the number text. A screen or object
// declared under one of them would hide the library's from the program. The library's other
// routines are not among them.
const char* const kLibraryNames[] = {
    "_GLCD_HORIZONTAL",
    "_S1D13700_HORIZONTAL",
    "_SPI_GLCD_HORIZONTAL",
    "_SPI_T6963C_HORIZONTAL",
    "_T6963C_HORIZONTAL",
    "Delay_ms",
    "Glcd_Box",
    "Glcd_Circle",
    "Glcd_Circle_Fill",
    "Glcd_defaultFont",
    "Glcd_Dot",
    "Glcd_Ext_PartialImage",
    "Glcd_Fill",
    "Glcd_Init",
    "Glcd_Line",
    "Glcd_PartialImage",
    "Glcd_Rectangle",
    "Glcd_Rectangle_Round_Edges",
    "Glcd_Rectangle_Round_Edges_Fill",
    "Glcd_Set_Ext_Buffer",
    "Glcd_Set_Ext_Font_Adv",
    "Glcd_Set_Font_Adv",
    "Glcd_Write_Const_Text_Adv",
    "Glcd_Write_Const_Text_Return_Pos",
    "Glcd_Write_Text_Adv",
    "Glcd_Write_Text_Return_Pos",
    "S1D13700_BLACK",
    "S1D13700_Box",
    "S1D13700_Circle",
    "S1D13700_Circle_Fill",
    "S1D13700_defaultFont",
    "S1D13700_Dot",
    "S1D13700_Ext_PartialImage",
    "S1D13700_GrFill",
    "S1D13700_Init",
    "S1D13700_Line",
    "S1D13700_PartialImage",
    "S1D13700_Rectangle",
    "S1D13700_Rectangle_Round_Edges",
    "S1D13700_Rectangle_Round_Edges_Fill",
    "S1D13700_Set_Ext_Buffer",
    "S1D13700_Set_Ext_Font_Adv",
    "S1D13700_Set_Font_Adv",
    "S1D13700_TxtFill",
    "S1D13700_WHITE",
    "S1D13700_Write_Const_Text_Adv",
    "S1D13700_Write_Const_Text_Return_Pos",
    "S1D13700_Write_Text_Adv",
    "S1D13700_Write_Text_Return_Pos",
    "SPI_Glcd_Box",
    "SPI_Glcd_Circle",
    "SPI_Glcd_Circle_Fill",
    "SPI_Glcd_Dot",
    "SPI_Glcd_Ext_PartialImage",
    "SPI_Glcd_Fill",
    "SPI_Glcd_Init",
    "SPI_Glcd_Line",
    "SPI_Glcd_PartialImage",
    "SPI_Glcd_Rectangle",
    "SPI_Glcd_Rectangle_Round_Edges",
    "SPI_Glcd_Rectangle_Round_Edges_Fill",
    "SPI_Glcd_Set_Ext_Font_Adv",
    "SPI_Glcd_Set_Font_Adv",
    "SPI_Glcd_Write_Const_Text_Adv",
    "SPI_Glcd_Write_Const_Text_Return_Pos",
    "SPI_Glcd_Write_Text_Adv",
    "SPI_Glcd_Write_Text_Return_Pos",
    "SPI_Init",
    "SPI_T6963C_BLACK",
    "SPI_T6963C_box",
    "SPI_T6963C_circle",
    "SPI_T6963C_Circle_Fill",
    "SPI_T6963C_Config",
    "SPI_T6963C_cursor",
    "SPI_T6963C_defaultFont",
    "SPI_T6963C_dot",
    "SPI_T6963C_Ext_PartialImage",
    "SPI_T6963C_graphics",
    "SPI_T6963C_grFill",
    "SPI_T6963C_line",
    "SPI_T6963C_PartialImage",
    "SPI_T6963C_rectangle",
    "SPI_T6963C_Rectangle_Round_Edges",
    "SPI_T6963C_Rectangle_Round_Edges_Fill",
    "SPI_T6963C_Set_Ext_Font_Adv",
    "SPI_T6963C_Set_Font_Adv",
    "SPI_T6963C_text",
    "SPI_T6963C_txtFill",
    "SPI_T6963C_WHITE",
    "SPI_T6963C_Write_Const_Text_Adv",
    "SPI_T6963C_Write_Const_Text_Return_Pos",
    "SPI_T6963C_Write_Text_Adv",
    "SPI_T6963C_Write_Text_Return_Pos",
    "T6963C_BLACK",
    "T6963C_box",
    "T6963C_circle",
    "T6963C_Circle_Fill",
    "T6963C_cursor",
    "T6963C_defaultFont",
    "T6963C_dot",
    "T6963C_Ext_PartialImage",
    "T6963C_graphics",
    "T6963C_grFill",
    "T6963C_init",
    "T6963C_line",
    "T6963C_PartialImage",
    "T6963C_rectangle",
    "T6963C_Rectangle_Round_Edges",
    "T6963C_Rectangle_Round_Edges_Fill",
    "T6963C_Set_Ext_Buffer",
    "T6963C_Set_Ext_Font_Adv",
    "T6963C_Set_Font_Adv",
    "T6963C_text",
    "T6963C_txtFill",
    "T6963C_WHITE",
    "T6963C_Write_Const_Text_Adv",
    "T6963C_Write_Const_Text_Return_Pos",
    "T6963C_Write_Text_Adv",
    "T6963C_Write_Text_Return_Pos",
    "TP_Calibrate_Bottom_Left",
    "TP_Calibrate_Upper_Right",
    "TP_Get_Coordinates",
    "TP_Init",
    "TP_Press_Detect",
    "TP_Set_ADC_Threshold",
    "TP_Set_Calibration_Consts",
    "WordToStr",
};
// The display module's pins the driver declares, as the shipped controllers file and boards name
// them, and the backlight pins of the boards that have one.
const char* const kDisplayPinNames[] = {
    "BacklightBlue",
    "BacklightBlue_Direction",
    "BacklightGreen",
    "BacklightGreen_Direction",
    "BacklightRed",
    "BacklightRed_Direction",
    "GLCD_CS1",
    "GLCD_CS1_Direction",
    "GLCD_CS2",
    "GLCD_CS2_Direction",
    "GLCD_DataPort",
    "GLCD_DataPort_Direction",
    "GLCD_DataPort_Input",
    "GLCD_DataPort_Output",
    "GLCD_EN",
    "GLCD_EN_Direction",
    "GLCD_RS",
    "GLCD_RS_Direction",
    "GLCD_RST",
    "GLCD_RST_Direction",
    "GLCD_RW",
    "GLCD_RW_Direction",
    "S1D13700_A0",
    "S1D13700_A0_Direction",
    "S1D13700_CS",
    "S1D13700_CS_Direction",
    "S1D13700_Data_Port",
    "S1D13700_Data_Port_Direction",
    "S1D13700_Data_Port_Input",
    "S1D13700_Data_Port_Output",
    "S1D13700_RD",
    "S1D13700_RD_Direction",
    "S1D13700_RES",
    "S1D13700_RES_Direction",
    "S1D13700_WR",
    "S1D13700_WR_Direction",
    "SPExpanderCS",
    "SPExpanderCS_Direction",
    "SPExpanderRST",
    "SPExpanderRST_Direction",
    "T6963C_ctrlcd",
    "T6963C_ctrlcd_Direction",
    "T6963C_ctrlrd",
    "T6963C_ctrlrd_Direction",
    "T6963C_ctrlrst",
    "T6963C_ctrlrst_Direction",
    "T6963C_ctrlwr",
    "T6963C_ctrlwr_Direction",
    "T6963C_dataPort",
    "T6963C_dataPort_Direction",
    "T6963C_dataPort_Input",
    "T6963C_dataPort_Output",
};
// C only: the caption variables of the drawing routines and the constants of the T6963C headers
// copied beside the program.
const char* const kCProgramNames[] = {
    "Glcd_caption_height",
    "Glcd_caption_length",
    "PW_SPI_T6963C_CONSTANTS_H",
    "PW_T6963C_CONSTANTS_H",
    "S1D13700_caption_height",
    "S1D13700_caption_length",
    "SPI_Glcd_caption_height",
    "SPI_Glcd_caption_length",
    "SPI_T6963C_BLACK",
    "SPI_T6963C_caption_height",
    "SPI_T6963C_caption_length",
    "SPI_T6963C_INVERT",
    "SPI_T6963C_RAM_MODE_AND",
    "SPI_T6963C_RAM_MODE_OR",
    "SPI_T6963C_RAM_MODE_TEXT",
    "SPI_T6963C_RAM_MODE_XOR",
    "SPI_T6963C_ROM_MODE_AND",
    "SPI_T6963C_ROM_MODE_OR",
    "SPI_T6963C_ROM_MODE_TEXT",
    "SPI_T6963C_ROM_MODE_XOR",
    "SPI_T6963C_WHITE",
    "T6963C_BLACK",
    "T6963C_caption_height",
    "T6963C_caption_length",
    "T6963C_INVERT",
    "T6963C_RAM_MODE_AND",
    "T6963C_RAM_MODE_OR",
    "T6963C_RAM_MODE_TEXT",
    "T6963C_RAM_MODE_XOR",
    "T6963C_ROM_MODE_AND",
    "T6963C_ROM_MODE_OR",
    "T6963C_ROM_MODE_TEXT",
    "T6963C_ROM_MODE_XOR",
    "T6963C_WHITE",
    "TTextAlign",
};
// Basic only: a pointer type for each record type; and the field Left, which the generator writes
// as "Left_" because the Basic compiler reserves the word.
const char* const kBasicProgramNames[] = {
    "TBox_RoundPtr",     "TBoxPtr",     "TButton_RoundPtr",  "TButtonPtr",      "TCBox_RoundPtr", "TCBoxPtr",
    "TCButton_RoundPtr", "TCButtonPtr", "TCCircleButtonPtr", "TCCirclePtr",     "TCheckBoxPtr",   "TCImagePtr",
    "TCircleButtonPtr",  "TCirclePtr",  "TCLabelPtr",        "TCLinePtr",       "TCScreenPtr",    "TImagePtr",
    "TLabelPtr",         "TLinePtr",    "TProgressBarPtr",   "TRadioButtonPtr", "TScreenPtr",     "Left",
};
// Pascal and Basic: the event routine and byte pointer types.
const char* const kPascalBasicProgramNames[] = {"TBytePtr", "TOnEventPtr"};

// The words the generated program writes besides names, on every architecture: the qualifier of
// its constants in code memory and the form of its pins ("sbit X at RC0_bit"). The far forms are
// written on some architectures only (WritesFarForms).
const char* const kGeneratedQualifiers[] = {"code", "sbit", "at"};
const char* const kFarQualifier = "far";

void AddWords(QSet<QString>& set, std::span<const char* const> words, bool anyCase)
{
    for (const char* word : words)
        set.insert(anyCase ? QString::fromLatin1(word).toLower() : QString::fromLatin1(word));
}

// What the generated program of the language declares or calls without being a word of the
// language: the compilers' built-ins it uses and the program's and the library's names.
void AddProgramNames(QSet<QString>& words, int language)
{
    const bool anyCase = language != kKeywordsC;
    AddWords(words, kProgramNames, anyCase);
    AddWords(words, kDisplayPinNames, anyCase);
    AddWords(words, kLibraryNames, anyCase);
    if (language == kKeywordsC) {
        AddWords(words, kCBuiltIns, false);
        AddWords(words, kCProgramNames, false);
    } else if (language == kKeywordsPascal) {
        AddWords(words, kPascalBuiltIns, true);
        AddWords(words, kPascalBasicProgramNames, true);
    } else {
        AddWords(words, kBasicBuiltIns, true);
        AddWords(words, kPascalBasicProgramNames, true);
        AddWords(words, kBasicProgramNames, true);
    }
}

// The words a name of the language may not be on any architecture: the keyword list of its code
// views, the words of the language proper that its compilers read, the qualifiers the generator
// writes everywhere and the program's names. The far qualifier is judged apart.
QSet<QString> OwnWordsOf(int language)
{
    QSet<QString> words;
    const bool anyCase = language != kKeywordsC;
    switch (language) {
    case kKeywordsC:
        AddWords(words, kCKeywords, false);
        AddWords(words, kCWords, false);
        break;
    case kKeywordsPascal:
        AddWords(words, kPascalKeywords, true);
        AddWords(words, kPascalWords, true);
        break;
    default:
        AddWords(words, kBasicKeywords, true);
        AddWords(words, kBasicWords, true);
        break;
    }
    AddWords(words, kGeneratedQualifiers, anyCase);
    AddProgramNames(words, language);
    return words;
}

// Before a language is chosen a name is judged against the words of all three: each language's
// words proper, every compiler's qualifiers and the program's names.
QSet<QString> AnyCompilerWordsOf(int language)
{
    QSet<QString> words;
    const bool anyCase = language != kKeywordsC;
    if (language == kKeywordsC)
        AddWords(words, kCWords, false);
    else
        AddWords(words, language == kKeywordsPascal ? std::span<const char* const>(kPascalWords) : kBasicWords, true);
    AddWords(words, kDialectWords, anyCase);
    AddProgramNames(words, language);
    return words;
}

// Only ASCII letters are folded: a locale-aware lower case could turn other letters into ones
// that spell a keyword.
QString AsciiLower(const QString& word)
{
    QString lower = word;
    for (QChar& c : lower)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() - u'A' + u'a');
    return lower;
}

bool IsChosenLanguage(int language)
{
    return language == kKeywordsC || language == kKeywordsPascal || language == kKeywordsBasic;
}

bool RefusedBeforeALanguageIsChosen(const QString& word)
{
    static const QSet<QString> c = AnyCompilerWordsOf(kKeywordsC);
    static const QSet<QString> pascal = AnyCompilerWordsOf(kKeywordsPascal);
    static const QSet<QString> basic = AnyCompilerWordsOf(kKeywordsBasic);
    const QString lower = AsciiLower(word);
    return c.contains(word) || pascal.contains(lower) || basic.contains(lower);
}

} // namespace

std::span<const char* const> CKeywords()
{
    return kCKeywords;
}

std::span<const char* const> PascalKeywords()
{
    return kPascalKeywords;
}

std::span<const char* const> BasicKeywords()
{
    return kBasicKeywords;
}

std::span<const char* const> CLanguageWords()
{
    return kCWords;
}

std::span<const char* const> DialectWords()
{
    return kDialectWords;
}

bool WritesFarForms(int architecture)
{
    return architecture == kArchitectureDsPIC || architecture == kArchitectureAVR;
}

bool IsKeywordOf(int language, int architecture, const QString& word)
{
    if (!IsChosenLanguage(language))
        return RefusedBeforeALanguageIsChosen(word);
    static const QSet<QString> own[] = {OwnWordsOf(kKeywordsC), OwnWordsOf(kKeywordsPascal),
                                        OwnWordsOf(kKeywordsBasic)};
    const QString key = language == kKeywordsC ? word : AsciiLower(word);
    if (own[language - 1].contains(key))
        return true;
    const bool far = architecture == kAnyArchitecture || WritesFarForms(architecture);
    return far && key == QLatin1String(kFarQualifier);
}

} // namespace pw
