#include "codegen/BoardConnections.h"

#include "codegen/GeneratedFile.h"
#include "codegen/GeneratorState.h"
#include "codegen/RunMessages.h"
#include "model/ProjectSettings.h"

namespace pw {

bool IsBrightslabBoard(const QString& board)
{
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
    PinBlock(GeneratedFile& file, int language) : m_file(file), m_language(language) {}

    void Pin(const QString& name, const QString& type, const QString& pin)
    {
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
    static const char* const c[] = {
        "sbit BacklightRed_Direction   at TRISC2_bit;", "sbit BacklightGreen_Direction at TRISC1_bit;",
        "sbit BacklightBlue_Direction  at TRISG0_bit;", "sbit BacklightRed   at RC2_bit;",
        "sbit BacklightGreen at RC1_bit;",              "sbit BacklightBlue  at RG0_bit;"};
    static const char* const pascal[] = {
        "    BacklightRed_Direction   : sbit at TRISC2_bit;", "    BacklightGreen_Direction : sbit at TRISC1_bit;",
        "    BacklightBlue_Direction  : sbit at TRISG0_bit;", "    BacklightRed   : sbit at RC2_bit;",
        "    BacklightGreen : sbit at RC1_bit;",              "    BacklightBlue  : sbit at RG0_bit;"};
    static const char* const basic[] = {
        "    BacklightRed_Direction   as sbit at TRISC2_bit", "    BacklightGreen_Direction as sbit at TRISC1_bit",
        "    BacklightBlue_Direction  as sbit at TRISG0_bit", "    BacklightRed   as sbit at RC2_bit",
        "    BacklightGreen as sbit at RC1_bit",              "    BacklightBlue  as sbit at RG0_bit"};
    file.WriteLine(QString());
    for (int i = 0; i < 6; ++i) {
        if (language == LanguageC)
            file.WriteLine(QLatin1String(c[i]));
        else
            block.Continued(QLatin1String(language == LanguagePascal ? pascal[i] : basic[i]));
    }
}

// The touch-panel pins, in the order they are declared and checked.
std::vector<const LabeledEdit*> TouchPins(const ProjectSettings& s, TArhitecture architecture)
{
    std::vector<const LabeledEdit*> pins{&s.DRIVEX_LEFT, &s.DRIVEX_RIGHT};
    if (architecture != _arARM_ST) {
        pins.push_back(&s.DRIVEX_LEFT_DIRECTION);
        pins.push_back(&s.DRIVEX_RIGHT_DIRECTION);
    }
    return pins;
}

void WriteTouchPins(GeneratedFile& file, const GeneratorState& g)
{
    const int language = g.Language();
    file.WriteLine(Comment(language) + "Touch Panel module connections");
    for (const LabeledEdit* edit : TouchPins(g.settings(), g.Architecture())) {
        const QString& name = edit->caption;
        const QString& pin = edit->text;
        if (language == LanguageC)
            file.WriteLine(pin.isEmpty() ? "sbit " + name + " " + ";" : "sbit " + name + " at " + pin + ";");
        else if (language == LanguagePascal)
            file.WriteLine("var " + name + " : sbit at " + pin + ";");
        else
            file.WriteLine("dim " + name + " as sbit at " + pin);
    }
    file.WriteLine(Comment(language) + "End Touch Panel module connections");
    file.WriteLine(QString());
}

void WriteGlobalVariables(GeneratedFile& file, const GeneratorState& g)
{
    const int language = g.Language();
    const ProjectSettings& s = g.settings();
    const bool pointerAsNumber = g.HasStaticObjects || !g.HasRamObjects;
    file.WriteLine(Comment(language) + "Global variables");
    if (language == LanguageC) {
        file << "unsigned int Xcoord, Ycoord;" << "const ADC_THRESHOLD = " + s.ADC_THRESHOLD + ";" << "char PenDown;";
        if (pointerAsNumber)
            file << "typedef unsigned long TPointer;" << "TPointer PressedObject;";
        else
            file << "void *PressedObject;";
        file << "int PressedObjectType;";
        const int family = s.GetControllerLibrary();
        const QString& sp = g.SpiPrefix;
        const QString& len = s.CaptionLengthVar;
        const QString& height = s.CaptionHeightVar;
        if (family == 1 || family == 4)
            file << "unsigned int " + sp + "Glcd_" + len + ", " + sp + "Glcd_" + height + ";";
        else if (family == 2 || family == 5)
            file << "unsigned int " + sp + "T6963C_" + len + ", " + sp + "T6963C_" + height + ";";
        else if (family == 3)
            file << "unsigned int S1D13700_" + len + ", S1D13700_" + height + ";";
        file << "unsigned int display_width, display_height;";
    } else if (language == LanguagePascal) {
        file << "var Xcoord, Ycoord : word;" << "const ADC_THRESHOLD = " + s.ADC_THRESHOLD + ";" << "var PenDown : byte;";
        if (pointerAsNumber)
            file << "type TPointer = dword;" << "var PressedObject : TPointer;";
        else
            file << "var PressedObject : TBytePtr;";
        file << "var PressedObjectType : integer;" << "var display_width, display_height : word;";
    } else {
        file << "dim Xcoord, Ycoord as word" << "const ADC_THRESHOLD = " + s.ADC_THRESHOLD << "dim PenDown as byte";
        if (pointerAsNumber)
            file << "typedef TPointer as longword" << "dim PressedObject as TPointer";
        else
            file << "dim PressedObject as TBytePtr";
        file << "dim PressedObjectType as integer" << "dim display_width, display_height as word";
    }
}

// A direction assignment; left out where the architecture has no direction register.
void WriteDirection(GeneratedFile& file, const QString& direction, const QString& head, const QString& tail = QString())
{
    if (!direction.isEmpty())
        file.WriteLine(head + direction + ";" + tail);
}

void WriteDisplayStartUp(GeneratedFile& file, const GeneratorState& g)
{
    const ProjectSettings& s = g.settings();
    const int family = s.GetControllerLibrary();
    const LabeledEdit* moduleField = s.FindConnectionEdit(QStringLiteral("SPI_Module_No"));
    const QString n = moduleField && moduleField->visible ? moduleField->text : QString();
    const QString d = DirectionValue(g.Architecture());
    const QString w = QString::number(s.DisplayWidth);
    const QString h = QString::number(s.DisplayHeight);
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
        if (IsBrightslabBoard(s.BoardCB)) {
            WriteDirection(file, d, "  BacklightRed_Direction   = ", " // Set backlight signals as outputs");
            WriteDirection(file, d, "  BacklightGreen_Direction = ");
            WriteDirection(file, d, "  BacklightBlue_Direction  = ");
            file << "  BacklightRed   = 0;           // Turn on Red component of back light"
                 << "  BacklightGreen = 0;           // Turn on Green component of back light"
                 << "  BacklightBlue  = 0;           // Turn on Blue component of back light" << QString();
        }
        file << "  // Initialize T6963C";
        if (family == 5 && s.DisplayWidth == 240 && s.DisplayHeight == 64)
            file << "  SPI_T6963C_Config(240, 64, 8, 0, 0, 1, 3, 4);";
        else if (family == 5)
            file << "  SPI_T6963C_Config(" + w + ", " + h + ", 8, 0, 2, 1, 0, 4);";
        else
            file << "  T6963C_init(" + w + ", " + h + ", 8);";
        file << "  " + g.SpiPrefix + "T6963C_graphics(1);" << "  " + g.SpiPrefix + "T6963C_text(1);"
             << "  " + g.SpiPrefix + "T6963C_cursor(0);" << QString();
    } else if (family == 3) {
        file << "  // Initialize EPSON S1D13700" << "  S1D13700_Init(" + w + ", " + h + ");";
    }
}

void WriteInitializeTouchPanelC(GeneratedFile& file, GeneratorState& g)
{
    const ProjectSettings& s = g.settings();
    const int family = s.GetControllerLibrary();
    file.WriteLine(QString());
    g.runtime().WriteADCCode(file, g);
    g.runtime().WriteExtMemReadCode(file, g);
    file << "static void InitializeTouchPanel() {";
    if (s.EnableTPCheckBox)
        file << "  Init_ADC();";
    WriteDisplayStartUp(file, g);
    // The read routine is the user's Get Data code, which every board, template and example
    // names GLCD_Get_Data whatever the controller.
    if (s.BinaryRB) {
        if (family == 2)
            file << "  T6963C_Set_Ext_Buffer(GLCD_Get_Data);";
        else if (family == 1)
            file << "  Glcd_Set_Ext_Buffer(GLCD_Get_Data);";
        else if (family == 3)
            file << "  S1D13700_Set_Ext_Buffer(GLCD_Get_Data);";
    }
    if (s.EnableTPCheckBox) {
        file << "  TP_Init(" + QString::number(s.DisplayWidth) + ", " + QString::number(s.DisplayHeight) + ", " + s.READ_X_CH_NO
                    + ", " + s.READ_Y_CH_NO + ");                                  // Initialize touch panel"
             << "  TP_Set_ADC_Threshold(ADC_THRESHOLD" + QStringLiteral(");                              // Set touch panel ADC threshold")
             << QString() << "  PenDown = 0;" << "  PressedObject = 0;" << "  PressedObjectType = -1;";
    }
    file << "}";
}

void WriteCalibrateC(GeneratedFile& file, const GeneratorState& g)
{
    const ProjectSettings& s = g.settings();
    const QString& l = g.Names.LibPrefix;
    const QString& n = g.Names.LibName;
    const QString& d = g.Names.DotSuffix;
    const QString u = l.toUpper();
    const QString draw = g.Names.DrawColorName;
    const QString clear = g.Names.ClearColorName;
    const QString bottom = "  " + l + "_Write_Text_Adv(\"TOUCH BOTTOM LEFT\", 13, 50);";
    const QString h1 = QString::number(s.DisplayHeight - 1);
    const QString w1 = QString::number(s.DisplayWidth - 1);
    file << "void Calibrate() {" << QString()
         << "  " + l + d + "(0," + h1 + "," + draw + ");  // Draw bottom left dot" << bottom
         << "  TP_Calibrate_Bottom_Left();          // Calibration of bottom left corner" << "  Delay_ms(500);" << QString()
         << "  " + l + d + "(0," + h1 + "," + clear + ");                                        // Clear bottom left dot"
         << "  " + l + "_Set_Font_Adv(" + n + "_defaultFont, " + clear + ", _" + u + "_HORIZONTAL);" << bottom
         << "  " + l + d + "(" + w1 + ",0," + draw + ");                                       // Draw upper right dot"
         << "  " + l + "_Set_Font_Adv(" + n + "_defaultFont, " + draw + ", _" + u + "_HORIZONTAL);"
         << "  " + l + "_Write_Text_Adv(\"TOUCH UPPER RIGHT\", 20, 13);"
         << "  TP_Calibrate_Upper_Right();                              // Calibration of upper right corner" << QString()
         << "  Delay_ms(500);" << "}" << QString();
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
    const ProjectSettings& s = g.settings();
    if (!s.BinaryRB)
        return;
    const QString comment = g.Language() == LanguageBasic ? QStringLiteral("' ") : QStringLiteral("// ");
    file.WriteLine(comment + "Extern memory interface");
    for (QString line : s.GlobalDeclMEMO) {
        if (g.CompilerIsRecent && line.contains(QLatin1String("Ext_Data_Buffer")))
            continue;
        file.WriteLine(line.replace(QLatin1String("%FILE_NAME"), g.ResourceFileName, Qt::CaseInsensitive));
    }
    file.WriteLine(comment + "End of extern memory interface");
    file.WriteLine(QString());
}

void WriteModuleConnections(GeneratedFile& file, GeneratorState& g, RunMessages& messages)
{
    const ProjectSettings& s = g.settings();
    const int language = g.Language();
    g.HasMissingFields = false;
    g.MissingBoardFields.clear();
    g.MissingFieldCount = 0;

    const QString title = ModuleTitle(s.GetControllerLibrary(), g.Names.LibPrefix);
    if (!title.isEmpty())
        file.WriteLine(Comment(language) + title);
    PinBlock block(file, language);
    for (const LabeledEdit& edit : s.LabeledEdits) {
        if (!edit.visible || edit.caption == QLatin1String("SPI_Module_No"))
            continue;
        const QString type = edit.caption.toUpper().contains(QLatin1String("PORT")) ? QStringLiteral("char ") : QStringLiteral("sbit ");
        NoteIfUndeclared(g, edit.text, edit.caption);
        block.Pin(edit.caption, type, edit.text);
    }
    if (IsBrightslabBoard(s.BoardCB))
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
        if (s.Manual_RB && s.EnableTPCheckBox)
            WriteCalibrateC(file, g);
    }
    CheckTouchPanelFields(g, messages);
}

void AddMissingBoardField(GeneratorState& g, const QString& name)
{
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
    const ProjectSettings& s = g.settings();
    const bool enabled = s.EnableTPCheckBox;
    // The pin lines and the threshold constant are written with the touch panel off as well, so
    // they are named whenever they would not compile.
    for (const LabeledEdit* pin : TouchPins(s, g.Architecture()))
        NoteIfUndeclared(g, pin->text, pin->caption);
    if (enabled) {
        NoteIfUndeclared(g, s.READ_X_CH_NO, ProjectSettings::LabelCaption(QStringLiteral("READ_X_CH_NO")));
        NoteIfUndeclared(g, s.READ_Y_CH_NO, ProjectSettings::LabelCaption(QStringLiteral("READ_Y_CH_NO")));
    }
    NoteIfUndeclared(g, s.ADC_THRESHOLD, ProjectSettings::LabelCaption(QStringLiteral("ADC_THRESHOLD")));
    if (enabled && s.Preset_RB) {
        NoteIfUndeclared(g, s.XMIN_Edit, QStringLiteral("XMin"));
        NoteIfUndeclared(g, s.XMAX_Edit, QStringLiteral("XMax"));
        NoteIfUndeclared(g, s.YMIN_Edit, QStringLiteral("YMin"));
        NoteIfUndeclared(g, s.YMAX_Edit, QStringLiteral("YMax"));
    }
    if (g.HasMissingFields)
        messages.Warnings << MissingBoardFieldsWarning(g.MissingBoardFields);
}

QString MissingBoardFieldsWarning(const QString& names)
{
    return "Some of the board fields are not declared.\r\n\r\n" + names + "." + "\r\n\r\n"
           + "As a result your code might not work properly." + "\r\n"
           + "Check your board connections in Settings->Project Settings (Advanced Settings Tab).";
}

} // namespace pw
