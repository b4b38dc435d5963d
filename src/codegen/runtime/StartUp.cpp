/*
 * Writes the start-up part of the driver file. That part holds copies of the board's user code
 * blocks, the Start_TP routine that runs the whole start sequence, and, for Pascal and Basic, the
 * InitializeTouchPanel and Calibrate routines. What gets written depends on the target settings
 * (external resources, touch panel, preset or manual calibration), on the controller family and on
 * the language. The test that decides whether a block is copied also decides whether Start_TP
 * calls it, so Init_MCU and Init_Ext_Mem are called only when their code is present. Each public
 * function builds its own RuntimeWriter over the shared file, so the output order is the order of
 * the calls.
 */
#include "codegen/runtime/StartUp.h"

#include "codegen/BoardConnections.h"
#include "codegen/GeneratedFile.h"
#include "codegen/GenerationHelpers.h"
#include "codegen/GeneratorState.h"
#include "codegen/runtime/RuntimeText.h"
#include "model/settings/TargetConfig.h"
#include "model/Screen.h"

namespace pw {

namespace {

bool ExternalResources(const GeneratorState& g)
{
    return g.target().Resources.External;
}
bool TouchPanelUsed(const GeneratorState& g)
{
    return g.target().TouchPanel.Enabled;
}

// A code block as it stands, after one empty line.
void CopyBlock(RuntimeWriter& w, const QStringList& block)
{
    w << QString();
    for (const QString& line : block)
        w << line;
}

QString WithFileName(QString line, const QString& fileName)
{
    // Replaces every %FILE_NAME marker, in any letter case, with the resource file name. A line
    // without the marker comes back unchanged.
    return line.replace(QLatin1String("%FILE_NAME"), fileName, Qt::CaseInsensitive);
}

// The number of the SPI module that drives the display: the board's "SPI_Module_No" connection,
// empty when the board has none (as the board connections read it).
QString SpiModuleNumber(const TargetConfig& s)
{
    const DisplayPin* pin = s.FindDisplayPin(QStringLiteral("SPI_Module_No"));
    return pin ? pin->Pin : QString();
}

// Statement pieces of Start_TP: indentation and statement end.
QString Indent(const RuntimeWriter& w)
{
    // Pascal bodies sit inside begin and end, so they get four spaces. C and Basic get two.
    return w.isPascal() ? QStringLiteral("    ") : QStringLiteral("  ");
}
QString End(const RuntimeWriter& w)
{
    // Basic statements have no terminator.
    return w.isBasic() ? QString() : QStringLiteral(";");
}

// The display clearing around the manual calibration in Start_TP.
void WriteCalibrationClear(RuntimeWriter& w)
{
    const QString i = Indent(w);
    const QString& lib = w.names().LibPrefix;
    const QString spi = w.state().SpiPrefix;
    // Families 1 and 4 clear through Glcd_Fill with the state's SPI prefix. Families 2, 3 and 5
    // clear both the graphics layer and the text layer. Any other family writes nothing.
    switch (w.family()) {
    case 1:
    case 4:
        w.line(i + spi + QStringLiteral("Glcd_Fill(0);                                            // Clear GLCD"),
               i + spi + QStringLiteral("Glcd_Fill(0);                                            // Clear GLCD"),
               i + spi + QStringLiteral("Glcd_Fill(0)                                            ' Clear GLCD"));
        break;
    case 2:
    case 3:
    case 5: {
        // Only C with family 3 takes the capitalised _GrFill and _TxtFill names. Every other case
        // uses the lower-case names.
        const bool epsonC = w.isC() && w.family() == 3;
        const QString gr = epsonC ? QStringLiteral("_GrFill(0)") : QStringLiteral("_grFill(0)");
        const QString txt = epsonC ? QStringLiteral("_TxtFill(0)") : QStringLiteral("_txtFill(0)");
        w.line(i + lib + gr + QStringLiteral(";                                        // Clear display"),
               i + lib + gr + QStringLiteral(";                                        // Clear display"),
               i + lib + gr + QStringLiteral("                                        ' Clear display"));
        // Written with << rather than line(), so it has no trailing comment and End supplies the
        // terminator for each language.
        w << i + lib + txt + End(w);
        break;
    }
    default: break;
    }
}

void WriteManualCalibration(RuntimeWriter& w)
{
    const QString i = Indent(w);
    const QString spi = w.state().SpiPrefix;
    // Pascal strings use single quotes; C and Basic use double quotes.
    const QString quote = w.isPascal() ? QStringLiteral("'") : QStringLiteral("\"");
    const QString text = quote + QStringLiteral("CALIBRATION") + quote;
    // Family 3 writes without the SPI prefix. The text goes to 32, 25 for families 1 and 4, and to
    // 80, 60 for families 2, 3 and 5. Other families get no message but still get the delay and
    // the calibration.
    switch (w.family()) {
    case 1:
    case 4: w << i + spi + QStringLiteral("Glcd_Write_Text_Adv(") + text + QStringLiteral(", 32, 25)") + End(w); break;
    case 2:
    case 5:
        w << i + spi + QStringLiteral("T6963C_Write_Text_Adv(") + text + QStringLiteral(", 80, 60)") + End(w);
        break;
    case 3: w << i + QStringLiteral("S1D13700_Write_Text_Adv(") + text + QStringLiteral(", 80, 60)") + End(w); break;
    default: break;
    }
    // The message stays up for one second. Then the display is cleared, Calibrate runs, and the
    // display is cleared again before the start screens are drawn.
    w << i + QStringLiteral("Delay_ms(1000)") + End(w);
    WriteCalibrationClear(w);
    w << i + QStringLiteral("Calibrate()") + End(w);
    WriteCalibrationClear(w);
}

void WritePresetCalibration(RuntimeWriter& w)
{
    const TargetConfig& s = w.state().target();
    // The values are joined in the order XMin, XMax, YMin, YMax. The settings 100, 900, 120 and
    // 880 give TP_Set_Calibration_Consts(100, 900, 120, 880).
    const QString values = s.TouchPanel.Calibration.XMin + QStringLiteral(", ") + s.TouchPanel.Calibration.XMax +
                           QStringLiteral(", ") + s.TouchPanel.Calibration.YMin + QStringLiteral(", ") +
                           s.TouchPanel.Calibration.YMax;
    w.line(QStringLiteral("  // You can get calibration constants using touch panel calibration example"),
           QStringLiteral("    // You can get calibration constants using touch panel calibration example"),
           QStringLiteral("  ' You can get calibration constants using touch panel calibration example"));
    w.line(
        QStringLiteral("  TP_Set_Calibration_Consts(") + values + QStringLiteral(");    // Set calibration constants"),
        QStringLiteral("    TP_Set_Calibration_Consts(") + values +
            QStringLiteral(");    // Set calibration constants"),
        QStringLiteral("  TP_Set_Calibration_Consts(") + values + QStringLiteral(")    ' Set calibration constants"));
    w << QString();
}

// The start screens, each drawn in project order. A project without a start screen draws its first
// screen, whichever the addressing: the display would otherwise stay empty, and with pointers
// CurrentScreen would stay null and the first touch would read through it.
void WriteStartScreens(RuntimeWriter& w)
{
    const GeneratorState& g = w.state();
    std::vector<const TMyScreen*> starts;
    for (const TMyScreen* screen : g.Screens)
        if (screen->StartScreen)
            starts.push_back(screen);
    if (starts.empty() && !g.Screens.empty())
        starts.push_back(g.Screens.front());
    const QString i = Indent(w);
    for (const TMyScreen* screen : starts) {
        QString argument;
        // Identifier addressing passes the number from GetScreenID. Pointer addressing passes the
        // screen's address: &Screen1 in C, @Screen1 in Pascal and Basic. A project with no screens
        // gets no DrawScreen call.
        if (w.idAddressing())
            argument = QString::number(GetScreenID(g, screen));
        else
            argument = (w.isC() ? QStringLiteral("&") : QStringLiteral("@")) + screen->Name;
        w << i + QStringLiteral("DrawScreen(") + argument + u')' + End(w);
    }
}

// A direction assignment; left out where the architecture has no direction register.
void WriteDirection(RuntimeWriter& w, const QString& direction, const QString& head, const QString& tail = QString())
{
    // An empty direction drops the whole assignment, tail included.
    if (!direction.isEmpty())
        w << head + direction + tail;
}

void WriteKS0108StartUp(RuntimeWriter& w, int family)
{
    // The number is pasted between SPI and _Init: module 2 gives SPI2_Init, and an empty number
    // gives SPI_Init.
    const QString n = SpiModuleNumber(w.state().target());
    if (family == 4) {
        // The C texts are empty because only the Pascal and Basic InitializeTouchPanel reaches
        // this writer. Family 4 starts SPI and uses the SPI_Glcd routines; family 1 uses the
        // parallel Glcd ones.
        w.line({},
               QStringLiteral("    SPI") + n +
                   QStringLiteral("_Init();                                             // Initialize SPI module"),
               QStringLiteral("    SPI") + n +
                   QStringLiteral("_Init()                                             ' Initialize SPI module"));
        w.line({}, QStringLiteral("    SPI_Glcd_Init(0);                                        // Initialize GLCD"),
               QStringLiteral("    SPI_Glcd_Init(0)                                        ' Initialize GLCD"));
        w.line({}, QStringLiteral("    SPI_Glcd_Fill(0);                                        // Clear GLCD"),
               QStringLiteral("    SPI_Glcd_Fill(0)                                        ' Clear GLCD"));
    } else {
        w.line({}, QStringLiteral("    Glcd_Init();                                             // Initialize GLCD"),
               QStringLiteral("    Glcd_Init()                                             ' Initialize GLCD"));
        w.line({}, QStringLiteral("    Glcd_Fill(0);                                            // Clear GLCD"),
               QStringLiteral("    Glcd_Fill(0)                                            ' Clear GLCD"));
    }
    w << QString();
}

void WriteT6963CStartUp(RuntimeWriter& w, int family)
{
    const GeneratorState& g = w.state();
    const TargetConfig& s = g.target();
    // When this is empty, WriteDirection drops every direction line below and only the pin levels
    // are written.
    const QString d = DirectionValue(g.Architecture());
    const QString width = QString::number(s.DisplayWidth);
    const QString height = QString::number(s.DisplayHeight);
    const bool pascal = w.isPascal();
    // Family 5 only starts its SPI module. The control pin set-up in the else branch runs only for
    // family 2.
    if (family == 5) {
        const QString n = SpiModuleNumber(s);
        w.line({},
               QStringLiteral("    SPI") + n +
                   QStringLiteral("_Init();                                             // Initialize SPI module"),
               QStringLiteral("  SPI") + n +
                   QStringLiteral("_Init()                                              ' Initialize SPI module"));
    } else {
        // Each pin's direction line, when there is one, comes before the line that sets its level.
        if (pascal) {
            WriteDirection(w, d, QStringLiteral("    T6963C_ctrlce_Direction := "), QStringLiteral(";"));
            w << QStringLiteral("    T6963C_ctrlce := 0;            // Enable T6963C");
            WriteDirection(w, d, QStringLiteral("    T6963C_ctrlmd_Direction := "), QStringLiteral(";"));
            w << QStringLiteral("    T6963C_ctrlmd := 0;            // Column number select");
            WriteDirection(w, d, QStringLiteral("    T6963C_ctrlfs_Direction := "), QStringLiteral(";"));
            w << QStringLiteral("    T6963C_ctrlfs := 0;            // Wide Font");
        } else {
            WriteDirection(w, d, QStringLiteral("  T6963C_ctrlce_Direction = "));
            w << QStringLiteral("  T6963C_ctrlce = 0            ' Enable T6963C");
            WriteDirection(w, d, QStringLiteral("  T6963C_ctrlmd_Direction = "));
            w << QStringLiteral("  T6963C_ctrlmd = 0            ' Column number select");
            WriteDirection(w, d, QStringLiteral("  T6963C_ctrlfs_Direction = "));
            w << QStringLiteral("  T6963C_ctrlfs = 0            ' Wide Font");
        }
        w << QString();
    }
    // Pascal output gets no extra blank line here.
    if (!pascal)
        w << QString();
    // These boards also get their three backlight components set, with the direction lines first.
    if (IsBrightslabBoard(s.Board)) {
        if (pascal) {
            WriteDirection(w, d, QStringLiteral("    BacklightRed_Direction   := "),
                           QStringLiteral("; // Set backlight signals as outputs"));
            WriteDirection(w, d, QStringLiteral("    BacklightGreen_Direction := "), QStringLiteral(";"));
            WriteDirection(w, d, QStringLiteral("    BacklightBlue_Direction  := "), QStringLiteral(";"));
            w << QStringLiteral("    BacklightRed   := 0;           // Turn on Red component of back light")
              << QStringLiteral("    BacklightGreen := 0;           // Turn on Green component of back light")
              << QStringLiteral("    BacklightBlue  := 0;           // Turn on Blue component of back light");
        } else {
            WriteDirection(w, d, QStringLiteral("  BacklightRed_Direction   = "),
                           QStringLiteral(" ' Set backlight signals as outputs"));
            WriteDirection(w, d, QStringLiteral("  BacklightGreen_Direction = "));
            WriteDirection(w, d, QStringLiteral("  BacklightBlue_Direction  = "));
            w << QStringLiteral("  BacklightRed   = 0           ' Turn on Red component of back light")
              << QStringLiteral("  BacklightGreen = 0           'Turn on Green component of back light")
              << QStringLiteral("  BacklightBlue  = 0           ' Turn on Blue component of back light");
        }
        w << QString();
    }
    const QString i = Indent(w);
    const QString end = End(w);
    w.line({}, QStringLiteral("    // Initialize T6963C"), QStringLiteral("  ' Initialize T6963C"));
    // Family 2 initialises through T6963C_init, with a last argument of 6 in Pascal and 8 in
    // Basic. Family 5 configures through SPI_T6963C_Config, using a separate argument set for a
    // 240 by 64 display.
    if (family == 2)
        w << i + QStringLiteral("T6963C_init(") + width + QStringLiteral(", ") + height +
                 (pascal ? QStringLiteral(", 6)") : QStringLiteral(", 8)")) + end;
    else if (s.DisplayWidth == 240 && s.DisplayHeight == 64)
        w << i + QStringLiteral("SPI_T6963C_Config(240, 64, 8, 0, 0, 1, 3, 4)") + end;
    else
        w << i + QStringLiteral("SPI_T6963C_Config(") + width + QStringLiteral(", ") + height +
                 QStringLiteral(", 8, 0, 2, 1, 0, 4)") + end;
    // SpiPrefix picks the SPI or the parallel variant of the same three calls. The block ends with
    // an empty line.
    w << i + g.SpiPrefix + QStringLiteral("T6963C_graphics(1)") + end
      << i + g.SpiPrefix + QStringLiteral("T6963C_text(1)") + end
      << i + g.SpiPrefix + QStringLiteral("T6963C_cursor(0)") + end << QString();
}

void WriteDisplayStartUp(RuntimeWriter& w)
{
    const TargetConfig& s = w.state().target();
    const int family = w.family();
    // Families outside 1 to 5 get no display start-up lines.
    if (family == 1 || family == 4) {
        WriteKS0108StartUp(w, family);
    } else if (family == 2 || family == 5) {
        WriteT6963CStartUp(w, family);
    } else if (family == 3) {
        const QString size = QString::number(s.DisplayWidth) + QStringLiteral(", ") + QString::number(s.DisplayHeight);
        w.line({}, QStringLiteral("    // Initialize EPSON S1D13700"), QStringLiteral("  ' Initialize EPSON S1D13700"));
        // Width and height come straight from the settings: 320 by 240 gives S1D13700_Init(320,
        // 240).
        w.line({}, QStringLiteral("    S1D13700_Init(") + size + QStringLiteral(");"),
               QStringLiteral("  S1D13700_Init(") + size + u')');
    }
}

void WriteExtBuffer(RuntimeWriter& w)
{
    // The read routine is the user's Get Data code, named GLCD_Get_Data for every controller.
    QString lib;
    // Families 4, 5 and any others have no external buffer call, so nothing is written for them.
    switch (w.family()) {
    case 1: lib = QStringLiteral("Glcd"); break;
    case 2: lib = QStringLiteral("T6963C"); break;
    case 3: lib = QStringLiteral("S1D13700"); break;
    default: return;
    }
    // Pascal and Basic get the same @ address form; only the indentation and the terminator
    // differ.
    const QString call = lib + QStringLiteral("_Set_Ext_Buffer(@GLCD_Get_Data)");
    w.line({}, QStringLiteral("    ") + call + u';', QStringLiteral("  ") + call);
}

void WriteCalibrate(RuntimeWriter& w)
{
    const TargetConfig& s = w.state().target();
    const ControllerNames& n = w.names();
    const QString dot = n.LibPrefix + n.DotSuffix;
    // The two calibration dots sit on opposite corners. On a 128 by 64 display, the bottom left
    // dot is at (0, 63) and the upper right dot at (127, 0).
    const QString bottom = QString::number(s.DisplayHeight - 1);
    const QString right = QString::number(s.DisplayWidth - 1);
    const QString upper = n.LibPrefix.toUpper();
    const QString font = n.LibPrefix + QStringLiteral("_Set_Font_Adv(@") + n.LibName + QStringLiteral("_defaultFont, ");
    w << QString();
    // Only Pascal and Basic get a Calibrate routine; for C, only the empty line above is written.
    if (w.isPascal()) {
        // The sequence is: draw the bottom left dot and prompt, wait in TP_Calibrate_Bottom_Left,
        // then erase the dot and the prompt by redrawing them in the clear colour, and repeat for
        // the upper right corner in the draw colour.
        w << QStringLiteral("procedure Calibrate();") << QStringLiteral("  begin")
          << QStringLiteral("    ") + dot + QStringLiteral("(0,") + bottom + u',' + n.DrawColorName +
                 QStringLiteral(");   // Draw bottom left dot")
          << QStringLiteral("    ") + n.LibPrefix + QStringLiteral("_Write_Text_Adv('TOUCH BOTTOM LEFT', 13, 50);")
          << QStringLiteral("    TP_Calibrate_Bottom_Left();  // Calibration of bottom left corner")
          << QStringLiteral("    Delay_ms(500);") << QString()
          << QStringLiteral("    ") + dot + QStringLiteral("(0,") + bottom + u',' + n.ClearColorName +
                 QStringLiteral(");  // Clear bottom left dot")
          << QStringLiteral("    ") + font + n.ClearColorName + QStringLiteral(", _") + upper +
                 QStringLiteral("_HORIZONTAL);")
          << QStringLiteral("    ") + n.LibPrefix + QStringLiteral("_Write_Text_Adv('TOUCH BOTTOM LEFT', 13, 50);")
          << QStringLiteral("    ") + dot + u'(' + right + QStringLiteral(",0,") + n.DrawColorName +
                 QStringLiteral(");  // Draw upper right dot")
          << QStringLiteral("    ") + font + n.DrawColorName + QStringLiteral(", _") + n.LibPrefix +
                 QStringLiteral("_HORIZONTAL);")
          << QStringLiteral("    ") + n.LibPrefix + QStringLiteral("_Write_Text_Adv('TOUCH UPPER RIGHT', 20, 13);")
          << QStringLiteral(
                 "    TP_Calibrate_Upper_Right();                              // Calibration of upper right corner")
          << QString() << QStringLiteral("    Delay_ms(500);") << QStringLiteral("  end;") << QString();
    } else if (w.isBasic()) {
        w << QStringLiteral("sub procedure Calibrate()")
          << QStringLiteral("  ") + dot + QStringLiteral("(0,") + bottom + u',' + n.DrawColorName +
                 QStringLiteral(")  ' Draw bottom left dot")
          << QStringLiteral("  ") + n.LibPrefix + QStringLiteral("_Write_Text_Adv(\"TOUCH BOTTOM LEFT\", 13, 50)")
          << QStringLiteral(
                 "  TP_Calibrate_Bottom_Left()                           ' Calibration of bottom left corner")
          << QStringLiteral("  Delay_ms(500)") << QString()
          << QStringLiteral("  ") + dot + QStringLiteral("(0,") + bottom + u',' + n.ClearColorName +
                 QStringLiteral(")  ' Clear bottom left dot")
          << QStringLiteral("  ") + font + n.ClearColorName + QStringLiteral(", _") + upper +
                 QStringLiteral("_HORIZONTAL)")
          << QStringLiteral("  ") + n.LibPrefix + QStringLiteral("_Write_Text_Adv(\"TOUCH BOTTOM LEFT\", 13, 50)")
          << QStringLiteral("  ") + dot + u'(' + right + QStringLiteral(",0,") + n.DrawColorName +
                 QStringLiteral(")  ' Draw upper right dot")
          << QStringLiteral("  ") + font + n.DrawColorName + QStringLiteral(", _") + upper +
                 QStringLiteral("_HORIZONTAL)")
          << QStringLiteral("  ") + n.LibPrefix + QStringLiteral("_Write_Text_Adv(\"TOUCH UPPER RIGHT\", 20, 13)")
          << QStringLiteral(
                 "  TP_Calibrate_Upper_Right()                           ' Calibration of upper right corner")
          << QStringLiteral("  Delay_ms(500)") << QStringLiteral("end sub") << QString();
    }
}

} // namespace

void WriteInitMCUCode(GeneratedFile& file, GeneratorState& g)
{
    // An empty block writes nothing, not even the separating blank line. WriteStartTP tests the
    // same list before it emits the Init_MCU call.
    const QStringList& block = g.target().McuInitCode;
    if (block.isEmpty())
        return;
    RuntimeWriter w(file, g);
    CopyBlock(w, block);
}

void WriteExtMemInitCode(GeneratedFile& file, GeneratorState& g)
{
    // Both conditions match the test in WriteStartTP, so the Init_Ext_Mem call is written only
    // when this block is.
    if (!ExternalResources(g) || g.target().Resources.InitCode.isEmpty())
        return;
    QStringList block;
    for (const QString& line : g.target().Resources.InitCode)
        block << WithFileName(line, g.ResourceFileName);
    RuntimeWriter w(file, g);
    CopyBlock(w, block);
}

void WriteADCCode(GeneratedFile& file, GeneratorState& g)
{
    const QStringList& block = g.target().TouchPanel.AdcInitCode;
    // Written only when the touch panel is enabled, the same condition under which
    // InitializeTouchPanel calls Init_ADC.
    if (!TouchPanelUsed(g) || block.isEmpty())
        return;
    RuntimeWriter w(file, g);
    CopyBlock(w, block);
}

void WriteExtMemReadCode(GeneratedFile& file, GeneratorState& g)
{
    // Unlike the init code, an empty read code still writes the blank line whenever external
    // resources are on.
    if (!ExternalResources(g))
        return;
    QStringList block;
    // Each line is taken by value because replace edits it in place. A line that gets the sector
    // buffer replacement does not get the %FILE_NAME substitution.
    for (QString line : g.target().Resources.ReadCode) {
        // Recent compilers read the resource file through their own sector buffer.
        if (g.CompilerIsRecent && line.contains(QLatin1String("Ext_Data_Buffer")))
            block << line.replace(QLatin1String("Ext_Data_Buffer"), QLatin1String("f16_sector.fSect"),
                                  Qt::CaseInsensitive);
        else
            block << WithFileName(line, g.ResourceFileName);
    }
    RuntimeWriter w(file, g);
    CopyBlock(w, block);
}

void WriteStartTP(GeneratedFile& file, GeneratorState& g)
{
    RuntimeWriter w(file, g);
    const TargetConfig& s = g.target();
    const QString i = Indent(w);
    const QString end = End(w);
    w << QString();
    // The Basic header keeps a trailing space, and Pascal adds a begin line after its header.
    w.line(QStringLiteral("void Start_TP() {"), QStringLiteral("procedure Start_TP();"),
           QStringLiteral("sub procedure Start_TP() "));
    if (w.isPascal())
        w << QStringLiteral("  begin");
    if (!s.McuInitCode.isEmpty())
        w << i + QStringLiteral("Init_MCU()") + end << QString();
    if (ExternalResources(g) && !s.Resources.InitCode.isEmpty())
        w << i + QStringLiteral("Init_Ext_Mem()") + end << QString();
    // Always called, whatever the touch panel setting. For Pascal and Basic this routine also
    // holds the display start-up.
    w << i + QStringLiteral("InitializeTouchPanel()") + end << QString();
    // Calibration comes after InitializeTouchPanel because it draws on the display and reads the
    // touch panel that routine starts. A preset calibration only sets constants; a manual one
    // prompts the user.
    if (TouchPanelUsed(g)) {
        if (!s.TouchPanel.Calibration.Preset)
            WriteManualCalibration(w);
        else
            WritePresetCalibration(w);
    }
    // Comes after calibration, so the start screens are drawn on the display that the manual
    // calibration left cleared.
    w << i + QStringLiteral("InitializeObjects()") + end;
    WriteStartScreens(w);
    // Pascal and Basic close the routine and then the module with end., so in those languages
    // Start_TP must be the last thing written to the file.
    if (w.isC())
        w << QStringLiteral("}");
    else if (w.isPascal())
        w << QStringLiteral("  end;") << QString() << QStringLiteral("end.");
    else if (w.isBasic())
        w << QStringLiteral("end sub") << QString() << QStringLiteral("end.");
}

void WriteInitializeTouchPanel(GeneratedFile& file, GeneratorState& g)
{
    RuntimeWriter w(file, g);
    // C gets nothing here; only Pascal and Basic have their InitializeTouchPanel written by this
    // function.
    if (!w.isPascal() && !w.isBasic())
        return;
    const TargetConfig& s = g.target();
    const bool touch = TouchPanelUsed(g);
    w << QString();
    // The ADC and external memory read code goes into the file before InitializeTouchPanel, which
    // calls Init_ADC and passes GLCD_Get_Data to the external buffer. Each of these functions
    // writes through its own writer over the same file, so this order holds.
    WriteADCCode(file, g);
    WriteExtMemReadCode(file, g);
    w.line({}, QStringLiteral("procedure InitializeTouchPanel(); // static"),
           QStringLiteral("sub procedure InitializeTouchPanel() ' static"));
    if (w.isPascal())
        w << QStringLiteral("  begin");
    if (touch)
        w.line({}, QStringLiteral("    Init_ADC();"), QStringLiteral("  Init_ADC()"));
    // The display controller starts after Init_ADC and before TP_Init, and the external buffer is
    // set up only once the display controller is running.
    WriteDisplayStartUp(w);
    if (ExternalResources(g))
        WriteExtBuffer(w);
    if (touch) {
        // Width, height and the two read channels, in that order: a 240 by 128 display with
        // channels 0 and 1 gives TP_Init(240, 128, 0, 1).
        const QString args = QString::number(s.DisplayWidth) + QStringLiteral(", ") + QString::number(s.DisplayHeight) +
                             QStringLiteral(", ") + s.TouchPanel.ReadXChannel + QStringLiteral(", ") +
                             s.TouchPanel.ReadYChannel;
        w.line({},
               QStringLiteral("    TP_Init(") + args +
                   QStringLiteral(");                                  // Initialize touch panel"),
               QStringLiteral("  TP_Init(") + args +
                   QStringLiteral(")                                  ' Initialize touch panel"));
        w.line(
            {},
            QStringLiteral("    TP_Set_ADC_Threshold(ADC_THRESHOLD);                              // Set touch panel "
                           "ADC threshold"),
            QStringLiteral(
                "  TP_Set_ADC_Threshold(ADC_THRESHOLD)                              ' Set touch panel ADC threshold"));
        w << QString();
        // PressedObjectType starts at -1 (no object pressed) as in C: Process_TP_Up's restore
        // switch reads it at the first pen-up.
        w.line({}, QStringLiteral("    PenDown := 0;"), QStringLiteral("  PenDown = 0"));
        w.line({}, QStringLiteral("    PressedObject := 0;"), QStringLiteral("  PressedObject = 0"));
        w.line({}, QStringLiteral("    PressedObjectType := -1;"), QStringLiteral("  PressedObjectType = -1"));
    }
    w.line({}, QStringLiteral("  end;"), QStringLiteral("end sub"));
    w << QString();
    // Uses the same condition WriteStartTP checks before it emits the manual calibration that
    // calls Calibrate.
    if (touch && !s.TouchPanel.Calibration.Preset)
        WriteCalibrate(w);
}

} // namespace pw
