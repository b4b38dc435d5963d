#include "codegen/BoardConnections.h"

#include "codegen/GeneratedFile.h"
#include "codegen/GenerationHelpers.h"
#include "codegen/GeneratorState.h"
#include "codegen/RunMessages.h"
#include "model/settings/TargetConfig.h"

namespace pw {

bool IsBrightslabBoard(const QString& board)
{
    // Only these two exact board names get the backlight pins and the backlight start-up lines.
    return board == QLatin1String("Brightslab240x128") || board == QLatin1String("Brightslab240x128_hw_rev_1.50");
}

namespace {

QString Comment(int language)
{
    return language == LanguageBasic ? QStringLiteral("' ") : QStringLiteral("// ");
}

// The opening and closing comments of the display-module pins by controller family.
QString ModuleTitle(int family, const QString& libPrefix)
{
    // A family with no title gets an empty string, and WriteModuleConnections then writes neither
    // the opening nor the closing comment.
    switch (family) {
    case 1: return QStringLiteral("Glcd module connections");
    case 4: return QStringLiteral("Port Expander connections");
    case 2:
    case 5: return libPrefix + QStringLiteral(" module connections");
    case 3: return QStringLiteral("Epson ") + libPrefix + QStringLiteral(" module connections");
    default: return {};
    }
}

// One pin declaration of a block: C declares each on its own; Pascal and Basic write one
// var / dim section, whose keyword goes on the first line the block actually writes.
class PinBlock {
public:
    // One block per section: the first line written through it gets the keyword, so a block must
    // not be shared between sections.
    PinBlock(GeneratedFile& file, int language) : m_file(file), m_language(language) {}

    void Pin(const QString& name, const QString& type, const QString& pin)
    {
        // The type passed in ends with a space, so C gives "sbit GLCD_CS at RB0_bit;". Pascal and
        // Basic give "var GLCD_CS : sbit at ...;" on the first line and a four-space indent after.
        if (m_language == LanguageC)
            m_file.WriteLine(type + name + " at " + pin + ";");
        else if (m_language == LanguagePascal)
            m_file.WriteLine(Lead() + name + " : " + type + " at " + pin + ";");
        else
            m_file.WriteLine(Lead() + name + " as " + type + " at " + pin);
    }
    // A fixed line of Pascal or Basic whose first four characters are the continuation indent.
    void Continued(const QString& line) { m_file.WriteLine(Lead() + line.mid(4)); }

private:
    QString Lead()
    {
        if (m_written)
            return QStringLiteral("    ");
        m_written = true;
        return m_language == LanguagePascal ? QStringLiteral("var ") : QStringLiteral("dim ");
    }
    GeneratedFile& m_file;
    int m_language;
    bool m_written = false;
};

void WriteBacklightPins(GeneratedFile& file, int language, PinBlock& block)
{
    static const char* const c[] = {"sbit BacklightRed_Direction   at TRISC2_bit;",
                                    "sbit BacklightGreen_Direction at TRISC1_bit;",
                                    "sbit BacklightBlue_Direction  at TRISG0_bit;",
                                    "sbit BacklightRed   at RC2_bit;",
                                    "sbit BacklightGreen at RC1_bit;",
                                    "sbit BacklightBlue  at RG0_bit;"};
    static const char* const pascal[] = {"    BacklightRed_Direction   : sbit at TRISC2_bit;",
                                         "    BacklightGreen_Direction : sbit at TRISC1_bit;",
                                         "    BacklightBlue_Direction  : sbit at TRISG0_bit;",
                                         "    BacklightRed   : sbit at RC2_bit;",
                                         "    BacklightGreen : sbit at RC1_bit;",
                                         "    BacklightBlue  : sbit at RG0_bit;"};
    static const char* const basic[] = {"    BacklightRed_Direction   as sbit at TRISC2_bit",
                                        "    BacklightGreen_Direction as sbit at TRISC1_bit",
                                        "    BacklightBlue_Direction  as sbit at TRISG0_bit",
                                        "    BacklightRed   as sbit at RC2_bit",
                                        "    BacklightGreen as sbit at RC1_bit",
                                        "    BacklightBlue  as sbit at RG0_bit"};
    // The C lines are written as they stand; Pascal and Basic go through the block so they join
    // the display pins' var or dim section. Each array has six lines, matching the loop.
    file.WriteLine(QString());
    for (int i = 0; i < 6; ++i) {
        if (language == LanguageC)
            file.WriteLine(QLatin1String(c[i]));
        else
            block.Continued(QLatin1String(language == LanguagePascal ? pascal[i] : basic[i]));
    }
}

// Holds references into the target configuration and to the name constants, so a list of these
// must not outlive the TargetConfig it was made from.
struct NamedTouchPin {
    const QString& name;
    const QString& pin;
};

// The touch-panel pins, in the order they are declared and checked.
std::vector<NamedTouchPin> TouchPins(const TargetConfig& s, TArchitecture architecture)
{
    const TouchPanelConfig& tp = s.TouchPanel;
    std::vector<NamedTouchPin> pins{{kDriveAName, tp.DriveA.Pin}, {kDriveBName, tp.DriveB.Pin}};
    // Architectures other than _arARM_ST also get the two direction pins.
    if (architecture != _arARM_ST) {
        pins.push_back({kDriveADirectionName, tp.DriveADirection.Pin});
        pins.push_back({kDriveBDirectionName, tp.DriveBDirection.Pin});
    }
    return pins;
}

// A line of the touch panel's own. With the touch panel off nothing reads it and its fields are
// not checked: one still to be filled in is written as a comment, so the program builds.
QString TouchPanelLine(const GeneratorState& g, const QString& value, const QString& line)
{
    // Example: touch panel off and an empty pin gives "// sbit DriveA ;" in C. With the touch
    // panel on the line is kept as is, and CheckTouchPanelFields reports the field instead.
    if (g.target().TouchPanel.Enabled || !IsUndeclaredField(value))
        return line;
    return Comment(g.Language()) + line;
}

void WriteTouchPins(GeneratedFile& file, const GeneratorState& g)
{
    const int language = g.Language();
    file.WriteLine(Comment(language) + "Touch Panel module connections");
    for (const auto& [name, pin] : TouchPins(g.target(), g.Architecture())) {
        QString line;
        if (language == LanguageC)
            line = pin.isEmpty() ? "sbit " + name + " " + ";" : "sbit " + name + " at " + pin + ";";
        else if (language == LanguagePascal)
            line = "var " + name + " : sbit at " + pin + ";";
        else
            line = "dim " + name + " as sbit at " + pin;
        file.WriteLine(TouchPanelLine(g, pin, line));
    }
    file.WriteLine(Comment(language) + "End Touch Panel module connections");
    file.WriteLine(QString());
}

void WriteGlobalVariables(GeneratedFile& file, const GeneratorState& g)
{
    const int language = g.Language();
    const TargetConfig& s = g.target();
    // PressedObject is declared as a number type when there are static objects or no RAM objects,
    // and as a pointer otherwise.
    const bool pointerAsNumber = g.HasStaticObjects || !g.HasRamObjects;
    const QString& threshold = s.TouchPanel.Threshold;
    const QString thresholdLine =
        TouchPanelLine(g, threshold, "const ADC_THRESHOLD = " + threshold + (language == LanguageBasic ? "" : ";"));
    file.WriteLine(Comment(language) + "Global variables");
    if (language == LanguageC) {
        file << "unsigned int Xcoord, Ycoord;" << thresholdLine << "char PenDown;";
        if (pointerAsNumber)
            file << "typedef unsigned long TPointer;"
                 << "TPointer PressedObject;";
        else
            file << "void *PressedObject;";
        file << "int PressedObjectType;";
        const int family = s.ControllerFamily();
        const QString& sp = g.SpiPrefix;
        const QString len = CaptionLengthVariable(s);
        const QString height = CaptionHeightVariable(s);
        // Families 1 and 4 share the Glcd caption variables and 2 and 5 the T6963C ones, both with
        // the SPI prefix; family 3 uses fixed S1D13700 names, and other families write none.
        if (family == 1 || family == 4)
            file << "unsigned int " + sp + "Glcd_" + len + ", " + sp + "Glcd_" + height + ";";
        else if (family == 2 || family == 5)
            file << "unsigned int " + sp + "T6963C_" + len + ", " + sp + "T6963C_" + height + ";";
        else if (family == 3)
            file << "unsigned int S1D13700_" + len + ", S1D13700_" + height + ";";
        file << "unsigned int display_width, display_height;";
    } else if (language == LanguagePascal) {
        file << "var Xcoord, Ycoord : word;" << thresholdLine << "var PenDown : byte;";
        if (pointerAsNumber)
            file << "type TPointer = dword;"
                 << "var PressedObject : TPointer;";
        else
            file << "var PressedObject : TBytePtr;";
        file << "var PressedObjectType : integer;"
             << "var display_width, display_height : word;";
    } else {
        file << "dim Xcoord, Ycoord as word" << thresholdLine << "dim PenDown as byte";
        if (pointerAsNumber)
            file << "typedef TPointer as longword"
                 << "dim PressedObject as TPointer";
        else
            file << "dim PressedObject as TBytePtr";
        file << "dim PressedObjectType as integer"
             << "dim display_width, display_height as word";
    }
}

// A direction assignment; left out where the architecture has no direction register.
void WriteDirection(GeneratedFile& file, const QString& direction, const QString& head, const QString& tail = QString())
{
    // The tail follows the semicolon, so a trailing comment can sit after the assignment.
    if (!direction.isEmpty())
        file.WriteLine(head + direction + ";" + tail);
}

void WriteDisplayStartUp(GeneratedFile& file, const GeneratorState& g)
{
    const TargetConfig& s = g.target();
    const int family = s.ControllerFamily();
    const DisplayPin* modulePin = s.FindDisplayPin(QStringLiteral("SPI_Module_No"));
    // Without an SPI_Module_No pin the number is empty and the call becomes "SPI_Init();".
    const QString n = modulePin ? modulePin->Pin : QString();
    const QString d = DirectionValue(g.Architecture());
    const QString w = QString::number(s.DisplayWidth);
    const QString h = QString::number(s.DisplayHeight);
    // Families 4 and 1 initialise and clear the Glcd; family 5 only starts SPI here, and family 2
    // sets its control lines low after their direction registers.
    if (family == 4) {
        file << "    SPI" + n + "_Init();                                             // Initialize SPI module"
             << "    SPI_Glcd_Init(0);                                        // Initialize GLCD"
             << "    SPI_Glcd_Fill(0);                                        // Clear GLCD" << QString();
    } else if (family == 1) {
        file << "  Glcd_Init();                                             // Initialize GLCD"
             << "  Glcd_Fill(0);                                            // Clear GLCD" << QString();
    } else if (family == 5) {
        file << "  SPI" + n + "_Init();                                             // Initialize SPI module";
    } else if (family == 2) {
        WriteDirection(file, d, "  T6963C_ctrlce_Direction = ");
        file << "  T6963C_ctrlce = 0;            // Enable T6963C";
        WriteDirection(file, d, "  T6963C_ctrlmd_Direction = ");
        file << "  T6963C_ctrlmd = 0;            // Column number select";
        WriteDirection(file, d, "  T6963C_ctrlfs_Direction = ");
        file << "  T6963C_ctrlfs = 0;            // Wide Font" << QString();
    }
    if (family == 2 || family == 5) {
        // The backlight pins are declared by WriteBacklightPins for the same boards, so these
        // assignments have declarations to refer to.
        if (IsBrightslabBoard(s.Board)) {
            WriteDirection(file, d, "  BacklightRed_Direction   = ", " // Set backlight signals as outputs");
            WriteDirection(file, d, "  BacklightGreen_Direction = ");
            WriteDirection(file, d, "  BacklightBlue_Direction  = ");
            file << "  BacklightRed   = 0;           // Turn on Red component of back light"
                 << "  BacklightGreen = 0;           // Turn on Green component of back light"
                 << "  BacklightBlue  = 0;           // Turn on Blue component of back light" << QString();
        }
        file << "  // Initialize T6963C";
        // A 240 by 64 display on family 5 gets its own fixed configuration; other sizes use the
        // width and height with the general arguments.
        if (family == 5 && s.DisplayWidth == 240 && s.DisplayHeight == 64)
            file << "  SPI_T6963C_Config(240, 64, 8, 0, 0, 1, 3, 4);";
        else if (family == 5)
            file << "  SPI_T6963C_Config(" + w + ", " + h + ", 8, 0, 2, 1, 0, 4);";
        else
            file << "  T6963C_init(" + w + ", " + h + ", 8);";
        file << "  " + g.SpiPrefix + "T6963C_graphics(1);"
             << "  " + g.SpiPrefix + "T6963C_text(1);"
             << "  " + g.SpiPrefix + "T6963C_cursor(0);" << QString();
    } else if (family == 3) {
        file << "  // Initialize EPSON S1D13700"
             << "  S1D13700_Init(" + w + ", " + h + ");";
    }
}

void WriteInitializeTouchPanelC(GeneratedFile& file, GeneratorState& g)
{
    const TargetConfig& s = g.target();
    const int family = s.ControllerFamily();
    file.WriteLine(QString());
    // The ADC and external memory read code is written ahead of the routine, not inside it.
    g.runtime().WriteADCCode(file, g);
    g.runtime().WriteExtMemReadCode(file, g);
    file << "static void InitializeTouchPanel() {";
    // With the touch panel off, the routine holds only the display start-up and, with external
    // resources, the buffer hook.
    if (s.TouchPanel.Enabled)
        file << "  Init_ADC();";
    WriteDisplayStartUp(file, g);
    // The read routine is the user's Get Data code, which every board, template and example
    // names GLCD_Get_Data whatever the controller.
    if (s.Resources.External) {
        // Families 4 and 5 get no external buffer call.
        if (family == 2)
            file << "  T6963C_Set_Ext_Buffer(GLCD_Get_Data);";
        else if (family == 1)
            file << "  Glcd_Set_Ext_Buffer(GLCD_Get_Data);";
        else if (family == 3)
            file << "  S1D13700_Set_Ext_Buffer(GLCD_Get_Data);";
    }
    if (s.TouchPanel.Enabled) {
        file << "  TP_Init(" + QString::number(s.DisplayWidth) + ", " + QString::number(s.DisplayHeight) + ", " +
                    s.TouchPanel.ReadXChannel + ", " + s.TouchPanel.ReadYChannel +
                    ");                                  // Initialize touch panel"
             << "  TP_Set_ADC_Threshold(ADC_THRESHOLD" +
                    QStringLiteral(");                              // Set touch panel ADC threshold")
             << QString() << "  PenDown = 0;"
             << "  PressedObject = 0;"
             << "  PressedObjectType = -1;";
    }
    file << "}";
}

void WriteCalibrateC(GeneratedFile& file, const GeneratorState& g)
{
    const TargetConfig& s = g.target();
    const QString& l = g.Names.LibPrefix;
    const QString& n = g.Names.LibName;
    const QString& d = g.Names.DotSuffix;
    const QString u = l.toUpper();
    const QString draw = g.Names.DrawColorName;
    const QString clear = g.Names.ClearColorName;
    // The same text is written twice: once in the draw colour, then again after the font is
    // switched to the clear colour, which erases it.
    const QString bottom = "  " + l + "_Write_Text_Adv(\"TOUCH BOTTOM LEFT\", 13, 50);";
    // Dots go to the corners: on a 240 by 128 display, bottom left is (0,127) and upper right is
    // (239,0).
    const QString h1 = QString::number(s.DisplayHeight - 1);
    const QString w1 = QString::number(s.DisplayWidth - 1);
    file << "void Calibrate() {" << QString() << "  " + l + d + "(0," + h1 + "," + draw + ");  // Draw bottom left dot"
         << bottom << "  TP_Calibrate_Bottom_Left();          // Calibration of bottom left corner"
         << "  Delay_ms(500);" << QString()
         << "  " + l + d + "(0," + h1 + "," + clear +
                ");                                        // Clear bottom left dot"
         << "  " + l + "_Set_Font_Adv(" + n + "_defaultFont, " + clear + ", _" + u + "_HORIZONTAL);" << bottom
         << "  " + l + d + "(" + w1 + ",0," + draw + ");                                       // Draw upper right dot"
         << "  " + l + "_Set_Font_Adv(" + n + "_defaultFont, " + draw + ", _" + u + "_HORIZONTAL);"
         << "  " + l + "_Write_Text_Adv(\"TOUCH UPPER RIGHT\", 20, 13);"
         << "  TP_Calibrate_Upper_Right();                              // Calibration of upper right corner"
         << QString() << "  Delay_ms(500);"
         << "}" << QString();
}

void NoteIfUndeclared(GeneratorState& g, const QString& text, const QString& name)
{
    if (!IsUndeclaredField(text))
        return;
    g.HasMissingFields = true;
    AddMissingBoardField(g, name);
}

} // namespace

QString DirectionValue(int architecture)
{
    // Architectures not listed get an empty value, and WriteDirection then writes no direction
    // assignment.
    switch (architecture) {
    case _arPIC:
    case _arDsPIC:
    case _arPIC32: return QStringLiteral("0");
    case _arAVR:
    case _arARM: return QStringLiteral("1");
    default: return {};
    }
}

bool IsUndeclaredField(const QString& text)
{
    return text.isEmpty() || text.toUpper().contains(QLatin1String("TODO"));
}

void WriteExtMemInterface(GeneratedFile& file, GeneratorState& g)
{
    const TargetConfig& s = g.target();
    if (!s.Resources.External)
        return;
    const QString comment = g.Language() == LanguageBasic ? QStringLiteral("' ") : QStringLiteral("// ");
    file.WriteLine(comment + "Extern memory interface");
    // Each line is a copy, so replacing %FILE_NAME does not change the settings.
    for (QString line : s.Resources.DeclarationCode) {
        // With a recent compiler, lines naming Ext_Data_Buffer are left out.
        if (g.CompilerIsRecent && line.contains(QLatin1String("Ext_Data_Buffer")))
            continue;
        file.WriteLine(line.replace(QLatin1String("%FILE_NAME"), g.ResourceFileName, Qt::CaseInsensitive));
    }
    file.WriteLine(comment + "End of extern memory interface");
    file.WriteLine(QString());
}

void WriteModuleConnections(GeneratedFile& file, GeneratorState& g, RunMessages& messages)
{
    const TargetConfig& s = g.target();
    const int language = g.Language();
    // The missing-field state is cleared here because NoteIfUndeclared only appends; without it a
    // second run would report the first run's names again.
    g.HasMissingFields = false;
    g.MissingBoardFields.clear();
    g.MissingFieldNames.clear();
    g.MissingFieldCount = 0;

    const QString title = ModuleTitle(s.ControllerFamily(), g.Names.LibPrefix);
    if (!title.isEmpty())
        file.WriteLine(Comment(language) + title);
    PinBlock block(file, language);
    for (const DisplayPin& pin : s.DisplayPins) {
        // SPI_Module_No is used as a number by WriteDisplayStartUp, not declared as a pin.
        if (pin.Name == QLatin1String("SPI_Module_No"))
            continue;
        // A name containing "PORT" in any case is declared as a whole port (char), others as
        // single bits (sbit).
        const QString type =
            pin.Name.toUpper().contains(QLatin1String("PORT")) ? QStringLiteral("char ") : QStringLiteral("sbit ");
        NoteIfUndeclared(g, pin.Pin, pin.Name);
        block.Pin(pin.Name, type, pin.Pin);
    }
    if (IsBrightslabBoard(s.Board))
        WriteBacklightPins(file, language, block);
    if (!title.isEmpty())
        file.WriteLine(Comment(language) + "End " + title);
    file.WriteLine(QString());

    WriteTouchPins(file, g);
    WriteGlobalVariables(file, g);
    file.WriteLine(QString());
    g.runtime().WriteTouchVariables(file, g);
    file.WriteLine(QString());
    if (language == LanguageC) {
        WriteInitializeTouchPanelC(file, g);
        // Calibrate is written only when the touch panel is on and no preset calibration is given.
        if (!s.TouchPanel.Calibration.Preset && s.TouchPanel.Enabled)
            WriteCalibrateC(file, g);
    }
    // Runs after the display pins were noted, so the warning lists display and touch fields
    // together.
    CheckTouchPanelFields(g, messages);
}

void AddMissingBoardField(GeneratorState& g, const QString& name)
{
    g.MissingFieldNames << name;
    // Names are joined with ", ", five per line; the sixth starts a new line. Example: A to F
    // gives "A, B, C, D, E, \r\nF", with the count back at 1.
    if (g.MissingBoardFields.isEmpty()) {
        g.MissingBoardFields = name;
        g.MissingFieldCount = 1;
    } else if (g.MissingFieldCount < 5) {
        g.MissingBoardFields += ", " + name;
        ++g.MissingFieldCount;
    } else {
        g.MissingBoardFields += ", \r\n" + name;
        g.MissingFieldCount = 1;
    }
}

void CheckTouchPanelFields(GeneratorState& g, RunMessages& messages)
{
    const TargetConfig& s = g.target();
    // Touch fields are only checked with the touch panel on; the calibration limits only when a
    // preset calibration is used.
    if (s.TouchPanel.Enabled) {
        for (const auto& [name, pin] : TouchPins(s, g.Architecture()))
            NoteIfUndeclared(g, pin, name);
        NoteIfUndeclared(g, s.TouchPanel.ReadXChannel, QStringLiteral("READ-X: A/D Channel"));
        NoteIfUndeclared(g, s.TouchPanel.ReadYChannel, QStringLiteral("READ-Y: A/D Channel"));
        NoteIfUndeclared(g, s.TouchPanel.Threshold, QStringLiteral("ADC Threshold Value"));
        if (s.TouchPanel.Calibration.Preset) {
            NoteIfUndeclared(g, s.TouchPanel.Calibration.XMin, QStringLiteral("XMin"));
            NoteIfUndeclared(g, s.TouchPanel.Calibration.XMax, QStringLiteral("XMax"));
            NoteIfUndeclared(g, s.TouchPanel.Calibration.YMin, QStringLiteral("YMin"));
            NoteIfUndeclared(g, s.TouchPanel.Calibration.YMax, QStringLiteral("YMax"));
        }
    }
    // The flag also covers display pins noted by WriteModuleConnections before this call.
    if (g.HasMissingFields) {
        messages.Warnings << MissingBoardFieldsWarning(g.MissingBoardFields);
        messages.UnsetBoardFields = g.MissingFieldNames;
    }
}

QString MissingBoardFieldsWarning(const QString& names)
{
    // The names arrive already joined by AddMissingBoardField; a full stop is added after them.
    return "Some of the board fields are not declared.\r\n\r\n" + names + "." + "\r\n\r\n" +
           "As a result your code might not work properly." + "\r\n" +
           "Check your board connections in Options > Project Settings, Advanced Settings (GLCD and Touch Panel "
           "pages).";
}

} // namespace pw
