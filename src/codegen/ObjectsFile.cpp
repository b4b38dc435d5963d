/*
 * Generates the objects file for the run's language: the record types of every used object kind,
 * the screen records, the screen identifiers and, in C, the external declarations and prototypes.
 * Each kind code maps to a fixed list of field specs. WriteTypedef renders that list into a C
 * struct, a Pascal record or a Basic structure, and WriteScreenStructFields renders the screen
 * records that point at the object tables. Each top-level writer calls TakeScreenCensus before
 * writing any typedef, because the owner field and the DrawScreen prototype depend on whether any
 * screen is static.
 */
#include "codegen/ObjectsFile.h"

#include "codegen/Declarations.h"
#include "codegen/EventRoutines.h"
#include "codegen/GeneratedFile.h"
#include "codegen/GenerationHelpers.h"
#include "codegen/GenerationRun.h"
#include "codegen/StagedOutput.h"
#include "model/objects/DisplayObjects.h"
#include "model/settings/TargetConfig.h"
#include "model/Screen.h"

#include <vector>

namespace pw {

namespace {

// ----- record fields -----------------------------------------------------------------------------

enum class Field {
    Owner, // OwnerScreenID or the owner pointer
    Order,
    Coord,   // the coordinate type
    Byte,    // C char, Pascal / Basic byte
    UChar,   // C unsigned char
    Word,    // C unsigned int, Pascal / Basic word
    Caption, // char pointer; const in the constant form
    TextAlign,
    FontName, // pointer to constant font data
    Picture,  // pointer to constant picture data
    Events,   // the four event pointers
};

// One field of a record. The owner and event entries have an empty name because the writers spell
// those names themselves.
struct FieldSpec {
    Field Type;
    const char* Name;
};

// Returns the field list of a kind code in declaration order. A RAM-form code and its
// constant-form code share one list, so both forms have the same layout. Check box, radio button
// and progress bar have a single code. An unknown code gets the empty list, so WriteTypedef then
// emits only the head and closing lines.
const std::vector<FieldSpec>& FieldsOf(int code)
{
    using F = Field;
    // The lists are function-local statics, so they are built once on first call and the returned
    // references stay valid for the rest of the program.
    static const std::vector<FieldSpec> button = {
        {F::Owner, ""},          {F::Order, "Order"},         {F::Coord, "Left"},        {F::Coord, "Top"},
        {F::Coord, "Width"},     {F::Coord, "Height"},        {F::Byte, "Visible"},      {F::Byte, "Active"},
        {F::Caption, "Caption"}, {F::TextAlign, "TextAlign"}, {F::FontName, "FontName"}, {F::Byte, "PressColEnabled"},
        {F::Events, ""}};
    static const std::vector<FieldSpec> roundButton = {{F::Owner, ""},
                                                       {F::Order, "Order"},
                                                       {F::Coord, "Left"},
                                                       {F::Coord, "Top"},
                                                       {F::Coord, "Width"},
                                                       {F::Coord, "Height"},
                                                       {F::Byte, "Visible"},
                                                       {F::Byte, "Active"},
                                                       {F::Caption, "Caption"},
                                                       {F::TextAlign, "TextAlign"},
                                                       {F::FontName, "FontName"},
                                                       {F::Byte, "Corner_Radius"},
                                                       {F::Byte, "PressColEnabled"},
                                                       {F::Events, ""}};
    static const std::vector<FieldSpec> label = {
        {F::Owner, ""},           {F::Order, "Order"},  {F::Coord, "Left"},      {F::Coord, "Top"},
        {F::Coord, "Width"},      {F::Coord, "Height"}, {F::Caption, "Caption"}, {F::FontName, "FontName"},
        {F::UChar, "Font_Color"}, {F::Byte, "Visible"}, {F::Byte, "Active"},     {F::Events, ""}};
    static const std::vector<FieldSpec> image = {{F::Owner, ""},
                                                 {F::Order, "Order"},
                                                 {F::Coord, "Left"},
                                                 {F::Coord, "Top"},
                                                 {F::Coord, "Width"},
                                                 {F::Coord, "Height"},
                                                 {F::Coord, "PictureWidth"},
                                                 {F::Coord, "PictureHeight"},
                                                 {F::Picture, "Picture_Name"},
                                                 {F::Byte, "Visible"},
                                                 {F::Byte, "Active"},
                                                 {F::Events, ""}};
    static const std::vector<FieldSpec> circle = {{F::Owner, ""},      {F::Order, "Order"},      {F::Coord, "Left"},
                                                  {F::Coord, "Top"},   {F::Coord, "Radius"},     {F::Byte, "Visible"},
                                                  {F::Byte, "Active"}, {F::Byte, "Transparent"}, {F::Events, ""}};
    static const std::vector<FieldSpec> circleButton = {{F::Owner, ""},
                                                        {F::Order, "Order"},
                                                        {F::Coord, "Left"},
                                                        {F::Coord, "Top"},
                                                        {F::Coord, "Radius"},
                                                        {F::Byte, "Visible"},
                                                        {F::Byte, "Active"},
                                                        {F::Caption, "Caption"},
                                                        {F::TextAlign, "TextAlign"},
                                                        {F::FontName, "FontName"},
                                                        {F::Byte, "PressColEnabled"},
                                                        {F::Events, ""}};
    static const std::vector<FieldSpec> box = {
        {F::Owner, ""},       {F::Order, "Order"},  {F::Coord, "Left"},  {F::Coord, "Top"},        {F::Coord, "Width"},
        {F::Coord, "Height"}, {F::Byte, "Visible"}, {F::Byte, "Active"}, {F::Byte, "Transparent"}, {F::Events, ""}};
    static const std::vector<FieldSpec> roundBox = {
        {F::Owner, ""},           {F::Order, "Order"},        {F::Coord, "Left"},   {F::Coord, "Top"},
        {F::Coord, "Width"},      {F::Coord, "Height"},       {F::Byte, "Visible"}, {F::Byte, "Active"},
        {F::Byte, "Transparent"}, {F::Byte, "Corner_Radius"}, {F::Events, ""}};
    // A line has neither Active nor event pointers, so its record ends after Visible.
    static const std::vector<FieldSpec> line = {{F::Owner, ""},
                                                {F::Order, "Order"},
                                                {F::Coord, "First_Point_X"},
                                                {F::Coord, "First_Point_Y"},
                                                {F::Coord, "Second_Point_X"},
                                                {F::Coord, "Second_Point_Y"},
                                                {F::Byte, "Visible"}};
    static const std::vector<FieldSpec> checkBox = {{F::Owner, ""},
                                                    {F::Order, "Order"},
                                                    {F::Coord, "Left"},
                                                    {F::Coord, "Top"},
                                                    {F::Coord, "Width"},
                                                    {F::Coord, "Height"},
                                                    {F::Byte, "Visible"},
                                                    {F::Byte, "Active"},
                                                    {F::Byte, "Checked"},
                                                    {F::Byte, "Transparent"},
                                                    {F::Caption, "Caption"},
                                                    {F::TextAlign, "TextAlign"},
                                                    {F::FontName, "FontName"},
                                                    {F::Byte, "Rounded"},
                                                    {F::Byte, "Corner_Radius"},
                                                    {F::Events, ""}};
    static const std::vector<FieldSpec> radioButton = {
        {F::Owner, ""},       {F::Order, "Order"},     {F::Coord, "Left"},          {F::Coord, "Top"},
        {F::Coord, "Width"},  {F::Coord, "Height"},    {F::Byte, "Visible"},        {F::Byte, "Active"},
        {F::Byte, "Checked"}, {F::Caption, "Caption"}, {F::TextAlign, "TextAlign"}, {F::FontName, "FontName"},
        {F::Events, ""}};
    // A progress bar has no Active flag and no event pointers; Min, Max, Position and
    // Prev_Position are the only word-sized fields of any kind.
    static const std::vector<FieldSpec> progressBar = {{F::Owner, ""},
                                                       {F::Order, "Order"},
                                                       {F::Coord, "Left"},
                                                       {F::Coord, "Top"},
                                                       {F::Coord, "Width"},
                                                       {F::Coord, "Height"},
                                                       {F::Byte, "Visible"},
                                                       {F::Caption, "Caption"},
                                                       {F::FontName, "FontName"},
                                                       {F::Word, "Min"},
                                                       {F::Word, "Max"},
                                                       {F::Word, "Position"},
                                                       {F::Word, "Prev_Position"},
                                                       {F::Byte, "Show_Position"},
                                                       {F::Byte, "Show_Percentage"},
                                                       {F::Byte, "Rounded"},
                                                       {F::Byte, "Corner_Radius"}};
    // An empty list returned for any code not matched by the switch.
    static const std::vector<FieldSpec> none;
    switch (code) {
    case kcButton:
    case kcCButton: return button;
    case kcButtonRound:
    case kcCButtonRound: return roundButton;
    case kcLabel:
    case kcCLabel: return label;
    case kcImage:
    case kcCImage: return image;
    case kcCircle:
    case kcCCircle: return circle;
    case kcCircleButton:
    case kcCCircleButton: return circleButton;
    case kcBox:
    case kcCBox: return box;
    case kcBoxRound:
    case kcCBoxRound: return roundBox;
    case kcLine:
    case kcCLine: return line;
    case kcCheckBox: return checkBox;
    case kcRadioButton: return radioButton;
    case kcProgressBar: return progressBar;
    default: return none;
    }
}

// Settings shared by every field of one typedef, computed once per WriteTypedef call.
struct TypedefContext {
    int Language;
    // Copied from HasStaticScreens: true selects the numeric OwnerScreenID field, false the screen
    // pointer.
    bool IdAddressing;
    bool Far;
    bool ConstantForm;
    // The coordinate type name for the run's language, written into every Coord field.
    QString Coord;
};

// Pads the C type to 14 columns, for example ("char", "Order") gives "  char          Order;". A
// longer type such as "unsigned char" (13 characters) still keeps at least one space, because
// leftJustified does not truncate by default.
QString CField(const QString& type, const QString& name)
{
    return QStringLiteral("  ") + type.leftJustified(14, u' ') + name + u';';
}

// Pads the name to 21 columns before the colon, so "Left" becomes "  Left" plus 17 spaces, then ":
// word;".
QString PascalField(const QString& name, const QString& type)
{
    return QStringLiteral("  ") + name.leftJustified(21, u' ') + QStringLiteral(": ") + type + u';';
}

// Basic form of a field: "  dim " and the name padded to 21 columns, then "as" and the type, with
// no trailing semicolon.
QString BasicField(const QString& name, const QString& type)
{
    return QStringLiteral("  dim ") + name.leftJustified(21, u' ') + QStringLiteral("as ") + type;
}

// Writes the C line or lines for one field spec; the event spec expands to four lines.
void WriteCFields(GeneratedFile& file, const TypedefContext& c, const FieldSpec& f)
{
    const QString name = QString::fromLatin1(f.Name);
    // Used for the constant-form caption and for font and picture pointers; far targets add the
    // far keyword.
    const QString constChar = c.Far ? QStringLiteral("const far char") : QStringLiteral("const char");
    switch (f.Type) {
    case Field::Owner:
        file.WriteLine(c.IdAddressing ? QStringLiteral("  unsigned int  OwnerScreenID;")
                                      : QStringLiteral("  TScreen*  OwnerScreen;"));
        break;
    case Field::Order: file.WriteLine(CField(QStringLiteral("char"), name)); break;
    // Coordinates are not column-aligned: the type, two spaces, then the name.
    case Field::Coord: file.WriteLine(QStringLiteral("  ") + c.Coord + QStringLiteral("  ") + name + u';'); break;
    case Field::Byte: file.WriteLine(CField(QStringLiteral("char"), name)); break;
    case Field::UChar: file.WriteLine(CField(QStringLiteral("unsigned char"), name)); break;
    case Field::Word: file.WriteLine(CField(QStringLiteral("unsigned int"), name)); break;
    // In the RAM form the caption is a plain char pointer, "  char          *Caption;". In the
    // constant form it points at const data, and the qualifier is padded to 20 columns.
    case Field::Caption:
        if (!c.ConstantForm)
            file.WriteLine(CField(QStringLiteral("char"), u'*' + name));
        else
            file.WriteLine(QStringLiteral("  ") + constChar.leftJustified(20, u' ') + u'*' + name + u';');
        break;
    case Field::TextAlign: file.WriteLine(CField(QStringLiteral("TTextAlign"), name)); break;
    // Font and picture data are const in both record forms, unlike the caption.
    case Field::FontName:
    case Field::Picture:
        file.WriteLine(QStringLiteral("  ") + constChar + QStringLiteral("    *") + name + u';');
        break;
    // Each event is a parameterless function pointer, written in the order up, down, click, press.
    case Field::Events:
        for (const char* event : {"OnUpPtr", "OnDownPtr", "OnClickPtr", "OnPressPtr"})
            file.WriteLine(QStringLiteral("  void          (*%1)();").arg(QLatin1String(event)));
        break;
    }
}

// Pascal and Basic declare the same types; Basic names Left "Left_", both spell FontName
// "Fontname".
void WritePascalBasicFields(GeneratedFile& file, const TypedefContext& c, const FieldSpec& f)
{
    const bool basic = c.Language == LanguageBasic;
    // Every Pascal and Basic field goes through this lambda, so the Basic rename of Left happens
    // in one place; Pascal keeps "Left".
    const auto write = [&](QString name, const QString& type) {
        if (basic && name == QLatin1String("Left"))
            name = QStringLiteral("Left_");
        file.WriteLine(basic ? BasicField(name, type) : PascalField(name, type));
    };
    const QString name = QString::fromLatin1(f.Name);
    // Either "far " or empty, inserted between "const" and the element type of pointer fields.
    const QString far = c.Far ? QStringLiteral("far ") : QString();
    switch (f.Type) {
    case Field::Owner:
        if (c.IdAddressing)
            write(QStringLiteral("OwnerScreenID"), QStringLiteral("word"));
        else
            write(QStringLiteral("OwnerScreenAddress"), QStringLiteral("^byte"));
        break;
    // Order, both byte kinds and the text alignment all map to byte here, whereas C keeps char,
    // unsigned char and TTextAlign apart.
    case Field::Order:
    case Field::Byte:
    case Field::UChar:
    case Field::TextAlign: write(name, QStringLiteral("byte")); break;
    case Field::Coord: write(name, c.Coord); break;
    case Field::Word: write(name, QStringLiteral("word")); break;
    case Field::Caption:
        write(name,
              c.ConstantForm ? QStringLiteral("^ const ") + far + QStringLiteral("char") : QStringLiteral("^char"));
        break;
    // Ignores the spec's name and always writes "Fontname".
    case Field::FontName:
        write(QStringLiteral("Fontname"), QStringLiteral("^ const ") + far + QStringLiteral("byte"));
        break;
    case Field::Picture: write(name, QStringLiteral("^ const ") + far + QStringLiteral("byte")); break;
    // Each event field is a pointer to the TOnEventPtr procedure type that the Pascal and Basic
    // writers declare at the top of the file.
    case Field::Events:
        for (const char* event : {"OnUpPtr", "OnDownPtr", "OnClickPtr", "OnPressPtr"})
            write(QString::fromLatin1(event), QStringLiteral("^TOnEventPtr"));
        break;
    }
}

// Writes one complete record type: head, every field of the kind's list, closing line, then an
// empty line. It reads HasStaticScreens, so the screen census must already be taken.
void WriteTypedef(GeneratedFile& file, const GeneratorState& g, int code, const QString& coordinateType)
{
    const KindNames& names = KindNamesOf(code);
    // IsConstantKindCode decides the form from the code alone, so the same field list renders as
    // either a RAM or a constant record.
    const TypedefContext c{g.Language(), g.HasStaticScreens, g.FarArchitecture(), IsConstantKindCode(code),
                           coordinateType};
    const QString tag = QString::fromLatin1(names.StructTag);
    const QString type = QString::fromLatin1(names.TypeName);
    switch (c.Language) {
    case LanguageC:
        // The constant form wraps the whole struct in const (and far on far targets). RAM struct
        // heads use two spaces after "struct" for codes below kcCheckBox and one space from
        // kcCheckBox on.
        if (c.ConstantForm)
            file.WriteLine(
                (c.Far ? QStringLiteral("typedef const far struct  ") : QStringLiteral("typedef const struct  ")) +
                tag + QStringLiteral(" {"));
        else if (code >= kcCheckBox)
            file.WriteLine(QStringLiteral("typedef struct ") + tag + QStringLiteral(" {"));
        else
            file.WriteLine(QStringLiteral("typedef struct  ") + tag + QStringLiteral(" {"));
        break;
    case LanguagePascal: file.WriteLine(QStringLiteral("type ") + type + QStringLiteral(" = record")); break;
    case LanguageBasic: file.WriteLine(QStringLiteral("structure ") + type); break;
    // For a language of none, nothing at all is written, not even the empty line.
    default: return;
    }
    for (const FieldSpec& f : FieldsOf(code)) {
        if (c.Language == LanguageC)
            WriteCFields(file, c, f);
        else
            WritePascalBasicFields(file, c, f);
    }
    // The closing must match the head. Constant-form Pascal and Basic records carry the code (and
    // far) placement qualifier here rather than in the head.
    switch (c.Language) {
    case LanguageC: file.WriteLine(QStringLiteral("} ") + type + u';'); break;
    case LanguagePascal:
        file.WriteLine(!c.ConstantForm ? QStringLiteral("end;")
                       : c.Far         ? QStringLiteral("end; code; far;")
                                       : QStringLiteral("end; code;"));
        break;
    // Only Basic reaches this branch, because other languages returned after the head switch.
    default:
        file.WriteLine(!c.ConstantForm ? QStringLiteral("end structure")
                       : c.Far         ? QStringLiteral("end structure code far")
                                       : QStringLiteral("end structure code"));
        break;
    }
    file.WriteLine({});
}

// Turns a file-name suffix such as "_objects.h" into the output file name through
// CreateOutputFile.
QString ObjectsFileName(const GeneratorState& g, const char* suffix)
{
    return CreateOutputFile(g, QString::fromLatin1(suffix));
}

// Writes one identifier constant per screen, in screen order, with the value from GetScreenID,
// framed by empty lines. Pascal passes true for the trailing semicolon; Basic passes false.
void WriteScreenIdConstants(GeneratedFile& file, const GeneratorState& g, bool semicolon)
{
    file.WriteLine({});
    for (const TMyScreen* screen : g.Screens)
        file.WriteLine(PadName22(QStringLiteral("  const ") + screen->Name + QStringLiteral("ScreenID")) +
                       QStringLiteral(" = ") + QString::number(GetScreenID(g, screen)) +
                       (semicolon ? QStringLiteral(";") : QString()));
    file.WriteLine({});
}

} // namespace

// The only public typedef writer that checks the code first; an unknown code writes nothing.
void WriteKindTypedef(GeneratedFile& file, const GeneratorState& g, int code, const QString& coordinateType)
{
    if (IsKnownKindCode(code))
        WriteTypedef(file, g, code, coordinateType);
}

// The bool adds 0 or 1 to the RAM-form code. These wrappers therefore rely on the constant-form
// code directly following the RAM-form code, and they skip the IsKnownKindCode check.
void WriteButtonTypedef(GeneratedFile& f, const GeneratorState& g, const QString& t, bool k)
{
    WriteTypedef(f, g, kcButton + k, t);
}
void WriteRoundButtonTypedef(GeneratedFile& f, const GeneratorState& g, const QString& t, bool k)
{
    WriteTypedef(f, g, kcButtonRound + k, t);
}
void WriteLabelTypedef(GeneratedFile& f, const GeneratorState& g, const QString& t, bool k)
{
    WriteTypedef(f, g, kcLabel + k, t);
}
void WriteImageTypedef(GeneratedFile& f, const GeneratorState& g, const QString& t, bool k)
{
    WriteTypedef(f, g, kcImage + k, t);
}
void WriteCircleTypedef(GeneratedFile& f, const GeneratorState& g, const QString& t, bool k)
{
    WriteTypedef(f, g, kcCircle + k, t);
}
void WriteCircleButtonTypedef(GeneratedFile& f, const GeneratorState& g, const QString& t, bool k)
{
    WriteTypedef(f, g, kcCircleButton + k, t);
}
void WriteBoxTypedef(GeneratedFile& f, const GeneratorState& g, const QString& t, bool k)
{
    WriteTypedef(f, g, kcBox + k, t);
}
void WriteRoundBoxTypedef(GeneratedFile& f, const GeneratorState& g, const QString& t, bool k)
{
    WriteTypedef(f, g, kcBoxRound + k, t);
}
void WriteLineTypedef(GeneratedFile& f, const GeneratorState& g, const QString& t, bool k)
{
    WriteTypedef(f, g, kcLine + k, t);
}
void WriteCheckBoxTypedef(GeneratedFile& f, const GeneratorState& g, const QString& t)
{
    WriteTypedef(f, g, kcCheckBox, t);
}
void WriteRadioButtonTypedef(GeneratedFile& f, const GeneratorState& g, const QString& t)
{
    WriteTypedef(f, g, kcRadioButton, t);
}
void WriteProgressBarTypedef(GeneratedFile& f, const GeneratorState& g, const QString& t)
{
    WriteTypedef(f, g, kcProgressBar, t);
}

void WriteObjectTypedefs(GeneratedFile& file, const GeneratorState& g, const QString& coordinateType)
{
    // Walks codes in ascending order, so a kind's RAM form is emitted before its constant form.
    // Only codes set in UsedObjectsTypes get a type.
    for (int code = 1; code <= kMaxKindCode; ++code) {
        if (IsKnownKindCode(code) && HasKind(g.UsedObjectsTypes, code))
            WriteTypedef(file, g, code, coordinateType);
    }
}

// The placement qualifier used for constant tables and the CScreen type; the far variant is chosen
// by FarArchitecture.
QString GetConstCodeQualifier(const GeneratorState& g)
{
    return g.FarArchitecture() ? QStringLiteral("const code far") : QStringLiteral("const code");
}

// The caller writes the record head. This writes the object count, then one count and table
// pointer per kind in the set, then the language's closing line and an empty line.
void WriteScreenStructFields(GeneratedFile& file, const GeneratorState& g, KindSet kinds, bool constantRecord)
{
    const int language = g.Language();
    // Padded with a space on each side so it can sit between the two pointer stars or carets.
    const QString qualifier = u' ' + GetConstCodeQualifier(g) + u' ';
    switch (language) {
    case LanguageC: file.WriteLine(QStringLiteral("  unsigned short         ObjectsCount;")); break;
    case LanguagePascal: file.WriteLine(QStringLiteral("  ObjectsCount               : byte;")); break;
    default: file.WriteLine(QStringLiteral("  dim ObjectsCount              as byte")); break;
    }
    // The kinds argument selects the set for each record: static kinds for the constant record,
    // RAM kinds for the RAM record and all used kinds for MyScreen.
    for (int code = 1; code <= kMaxKindCode; ++code) {
        if (!IsKnownKindCode(code) || !HasKind(kinds, code))
            continue;
        const KindNames& names = KindNamesOf(code);
        const QString table = QString::fromLatin1(names.ArrayName);
        const QString count = table + QStringLiteral("Count");
        const QString type = QString::fromLatin1(names.TypeName);
        switch (language) {
        case LanguageC:
            file.WriteLine(QStringLiteral("  unsigned int           ") + count + u';');
            // For example a button table on a near target becomes "TButton" padded to 23, then "*
            // const code *" and the table name: a pointer to a constant array of element pointers.
            file.WriteLine(QStringLiteral("  ") + type.leftJustified(23, u' ') + u'*' + qualifier + u'*' + table +
                           u';');
            break;
        case LanguagePascal:
            file.WriteLine(QStringLiteral("  ") + count.leftJustified(27, u' ') + QStringLiteral(": word;"));
            file.WriteLine(QStringLiteral("  ") + table.leftJustified(27, u' ') + QStringLiteral(": ^") + qualifier +
                           u'^' + type + u';');
            break;
        default:
            file.WriteLine(QStringLiteral("  dim ") + count.leftJustified(26, u' ') + QStringLiteral("as word"));
            // Basic names the element through BasicElementType instead of TypeName.
            file.WriteLine(QStringLiteral("  dim ") + table.leftJustified(26, u' ') + QStringLiteral("as ^") +
                           qualifier + u'^' + QString::fromLatin1(names.BasicElementType));
            break;
        }
    }
    const bool far = g.FarArchitecture();
    switch (language) {
    // C closes every screen record the same way; the constness of CScreen comes from its typedef
    // in the header, not from here.
    case LanguageC: file.WriteLine(QStringLiteral("};")); break;
    case LanguagePascal:
        file.WriteLine(!constantRecord ? QStringLiteral("end;")
                       : far           ? QStringLiteral("end; code; far;")
                                       : QStringLiteral("end; code;"));
        break;
    default:
        file.WriteLine(!constantRecord ? QStringLiteral("end structure")
                       : far           ? QStringLiteral("end structure code far")
                                       : QStringLiteral("end structure code"));
        break;
    }
    file.WriteLine({});
}

// Emits nothing for Pascal or Basic. In C it declares a prototype for each project event routine
// and an extern caption array for every object on every screen.
void WriteCEventAndCaptionExterns(GeneratedFile& file, const GeneratorState& g)
{
    if (g.Language() != LanguageC)
        return;
    file.WriteLine(QStringLiteral("/////////////////////////"));
    file.WriteLine(QStringLiteral("// Events Code Declarations"));
    for (const QString& name : ProjectRoutineNames(g))
        file.WriteLine(QStringLiteral("void ") + name + QStringLiteral("();"));
    file.WriteLine(QStringLiteral("/////////////////////////"));
    file.WriteLine({});
    file.WriteLine(QStringLiteral("/////////////////////////////////"));
    file.WriteLine(QStringLiteral("// Caption variables Declarations"));
    const QString constChar =
        g.FarArchitecture() ? QStringLiteral("extern const far char ") : QStringLiteral("extern const char ");
    for (const TMyScreen* screen : g.Screens) {
        for (const ScreenObject& o : ScreenObjects(screen)) {
            const QString name = o.Object->control().Name;
            // Static objects get a const (far on far targets) caption array; all others get a
            // writable char array.
            file.WriteLine((IsObjectStatic(o.Object) ? constChar : QStringLiteral("extern char ")) + name +
                           QStringLiteral("_Caption[];"));
        }
    }
    file.WriteLine(QStringLiteral("/////////////////////////////////"));
    file.WriteLine({});
}

// Resets the flags and counts before counting, so a repeated call gives the same result. Each
// screen is counted in exactly one of the two groups, so the counts always sum to the number of
// screens.
void TakeScreenCensus(GeneratorState& g)
{
    g.HasStaticScreens = g.HasRamScreens = false;
    g.StaticScreenCount = g.RamScreenCount = 0;
    for (const TMyScreen* screen : g.Screens) {
        if (screen->StaticScreen) {
            g.HasStaticScreens = true;
            ++g.StaticScreenCount;
        } else {
            g.HasRamScreens = true;
            ++g.RamScreenCount;
        }
    }
}

void GenerateObjectsHeaderC(GeneratorState& g)
{
    GeneratedFile file = OpenOutputFile(g, ObjectsFileName(g, "_objects.h"));
    // Must run before WriteObjectTypedefs, whose owner field depends on HasStaticScreens.
    TakeScreenCensus(g);
    const QString coord = GetCoordTypeName(LanguageC, g.target().DisplayWidth, g.target().DisplayHeight);
    const int family = g.target().ControllerFamily();
    const QString qualifier = GetConstCodeQualifier(g);

    // Only controller families 2 and 5 get the controller header include, chosen by whether the
    // controller is SPI.
    if (family == 2 || family == 5)
        file.WriteLine(QStringLiteral("#include \"") + ControllerHeaderName(g.target().IsSpiController()) + u'"');
    file.WriteLine(QStringLiteral("enum GlcdColor {_clClear, _clDraw, _clInvert};"));
    // TTextAlign is declared only when a used kind needs it, so record types with a TextAlign
    // field compile.
    if (NeedsTextAlignType(g.UsedObjectsTypes)) {
        file.WriteLine(QStringLiteral("typedef enum {_taLeft, _taCenter, _taRight} TTextAlign;"));
        file.WriteLine({});
    }
    // Forward typedefs come before the object typedefs, because the pointer-addressed owner field
    // names TScreen.
    if (g.HasStaticScreens)
        file.WriteLine(QStringLiteral("typedef ") + qualifier + QStringLiteral(" struct CScreen TCScreen;"));
    if (g.HasRamScreens)
        file.WriteLine(QStringLiteral("typedef struct Screen TScreen;"));
    if (g.HasStaticScreens)
        file.WriteLine(QStringLiteral("typedef struct MyScreen TMyScreen;"));
    file.WriteLine({});

    WriteObjectTypedefs(file, g, coord);

    // With static screens three records are written: CScreen over the static kinds as a constant
    // record, Screen over the RAM kinds, and MyScreen over every used kind, followed by the screen
    // identifier externs and the screen arrays.
    if (g.HasStaticScreens) {
        file.WriteLine(QStringLiteral(" struct  CScreen {"));
        WriteScreenStructFields(file, g, g.UsedObjectsTypesStatic, true);
    }
    if (g.HasRamScreens) {
        file.WriteLine(QStringLiteral("struct Screen {"));
        WriteScreenStructFields(file, g, g.UsedObjectsTypesRam, false);
    }
    if (g.HasStaticScreens) {
        file.WriteLine(QStringLiteral("struct MyScreen {"));
        WriteScreenStructFields(file, g, g.UsedObjectsTypes, false);
        for (const TMyScreen* screen : g.Screens)
            file.WriteLine(QStringLiteral("extern const ") + screen->Name + QStringLiteral("ScreenID;"));
        file.WriteLine({});
        // DScreens is declared only when RAM screens exist alongside static ones; its size is the
        // RAM screen count, and CScreens is sized by the static count.
        if (g.HasRamScreens)
            file.WriteLine(QStringLiteral("extern TScreen  * ") + qualifier + QStringLiteral(" DScreens[") +
                           QString::number(g.RamScreenCount) + QStringLiteral("];"));
        file.WriteLine(QStringLiteral("extern TCScreen * ") + qualifier + QStringLiteral(" CScreens[") +
                       QString::number(g.StaticScreenCount) + QStringLiteral("];"));
    }

    WriteObjectDeclarations(file, g, QStringLiteral("extern "));
    WriteCEventAndCaptionExterns(file, g);

    // Screens are drawn by pointer only when every screen is in RAM. Otherwise, including a
    // project with no screens, DrawScreen takes an identifier.
    if (g.HasRamScreens && !g.HasStaticScreens)
        file.WriteLine(QStringLiteral("void DrawScreen(TScreen *aScreen);"));
    else
        file.WriteLine(QStringLiteral("void DrawScreen(unsigned int aScreenID);"));
    for (int code = 1; code <= kMaxKindCode; ++code) {
        if (!IsKnownKindCode(code) || !HasKind(g.UsedObjectsTypes, code))
            continue;
        file.WriteLine(QString::fromLatin1(KindNamesOf(code).DrawPrototype));
        // The progress bar is the only kind with a second prototype, for updating its position.
        if (code == kcProgressBar)
            file.WriteLine(QStringLiteral("void UpdatePBPosition(TProgressBar *AProgressBar);"));
    }
    file.WriteLine(QStringLiteral("void Check_TP();"));
    file.WriteLine(QStringLiteral("void Start_TP();"));
    file.Close();
}

void GenerateObjectsPascal(GeneratorState& g)
{
    GeneratedFile file = OpenOutputFile(g, ObjectsFileName(g, "_objects.qpas"));
    // Pascal takes its own census, so the flags are current even when this writer is called
    // directly.
    TakeScreenCensus(g);
    const QString coord = GetCoordTypeName(LanguagePascal, g.target().DisplayWidth, g.target().DisplayHeight);

    file.WriteLine(QStringLiteral("unit ") + g.ProjectName + QStringLiteral("_objects;"));
    file.WriteLine({});
    file.WriteLine(QStringLiteral("type TOnEventPtr = procedure();"));
    file.WriteLine({});
    file.WriteLine(QStringLiteral("type TBytePtr = ^byte;"));
    file.WriteLine({});
    file.WriteLine(QStringLiteral("const  _clClear  = 0;"));
    file.WriteLine(QStringLiteral("const  _clDraw   = 1;"));
    file.WriteLine(QStringLiteral("const  _clInvert = 2;"));
    file.WriteLine({});
    // Pascal uses numeric alignment constants in place of the C enum; the values 2 to 4 are
    // written as shown.
    if (NeedsTextAlignType(g.UsedObjectsTypes)) {
        file.WriteLine(QStringLiteral("const  _taLeft   = 2;"));
        file.WriteLine(QStringLiteral("const  _taCenter = 3;"));
        file.WriteLine(QStringLiteral("const  _taRight = 4;"));
        file.WriteLine({});
    }
    WriteObjectTypedefs(file, g, coord);
    if (g.HasStaticScreens) {
        file.WriteLine(QStringLiteral("type TCScreen = record"));
        WriteScreenStructFields(file, g, g.UsedObjectsTypesStatic, true);
    }
    if (g.HasRamScreens) {
        file.WriteLine(QStringLiteral("type TScreen = record"));
        WriteScreenStructFields(file, g, g.UsedObjectsTypesRam, false);
    }
    if (g.HasStaticScreens) {
        file.WriteLine(QStringLiteral("type TMyScreen = record"));
        WriteScreenStructFields(file, g, g.UsedObjectsTypes, false);
        // Pascal and Basic write the screen identifiers as constants here, instead of the C extern
        // declarations, and only when a static screen exists.
        WriteScreenIdConstants(file, g, true);
    }
    // The unit declares only types and constants, so its implementation section is empty.
    file.WriteLine(QStringLiteral("implementation"));
    file.WriteLine({});
    file.WriteLine(QStringLiteral("end."));
    file.Close();
}

void GenerateObjectsBasic(GeneratorState& g)
{
    GeneratedFile file = OpenOutputFile(g, ObjectsFileName(g, "_objects.qbas"));
    TakeScreenCensus(g);
    const QString coord = GetCoordTypeName(LanguageBasic, g.target().DisplayWidth, g.target().DisplayHeight);

    file.WriteLine(QStringLiteral("module ") + g.ProjectName + QStringLiteral("_objects"));
    file.WriteLine({});
    file.WriteLine(QStringLiteral("typedef TOnEventPtr as procedure()"));
    file.WriteLine({});
    file.WriteLine(QStringLiteral("typedef TBytePtr as ^byte"));
    file.WriteLine(QStringLiteral("const  _clClear = 0"));
    file.WriteLine(QStringLiteral("const  _clDraw = 1"));
    file.WriteLine(QStringLiteral("const  _clInvert = 2"));
    file.WriteLine({});
    // The same alignment constants as Pascal, without semicolons.
    if (NeedsTextAlignType(g.UsedObjectsTypes)) {
        file.WriteLine(QStringLiteral("const  _taLeft   = 2"));
        file.WriteLine(QStringLiteral("const  _taCenter = 3"));
        file.WriteLine(QStringLiteral("const  _taRight  = 4"));
        file.WriteLine({});
    }
    WriteObjectTypedefs(file, g, coord);
    if (g.HasStaticScreens) {
        file.WriteLine(QStringLiteral("structure TCScreen"));
        WriteScreenStructFields(file, g, g.UsedObjectsTypesStatic, true);
    }
    if (g.HasRamScreens) {
        file.WriteLine(QStringLiteral("structure TScreen"));
        WriteScreenStructFields(file, g, g.UsedObjectsTypesRam, false);
    }
    if (g.HasStaticScreens) {
        file.WriteLine(QStringLiteral("structure TMyScreen"));
        WriteScreenStructFields(file, g, g.UsedObjectsTypes, false);
    }
    // Basic adds a pointer type for every used kind, named by appending "Ptr" to the type name,
    // for example TButtonPtr for TButton.
    for (int code = 1; code <= kMaxKindCode; ++code) {
        if (!IsKnownKindCode(code) || !HasKind(g.UsedObjectsTypes, code))
            continue;
        const QString type = QString::fromLatin1(KindNamesOf(code).TypeName);
        file.WriteLine(QStringLiteral("typedef ") + type + QStringLiteral("Ptr as ^") + type);
    }
    // Screen pointer types follow the same rule: TScreenPtr with RAM screens, TCScreenPtr with
    // static screens.
    if (g.HasRamScreens)
        file.WriteLine(QStringLiteral("typedef TScreenPtr as ^TScreen"));
    if (g.HasStaticScreens) {
        file.WriteLine(QStringLiteral("typedef TCScreenPtr as ^TCScreen"));
        WriteScreenIdConstants(file, g, false);
    }
    file.WriteLine(QStringLiteral("implements"));
    file.WriteLine({});
    file.WriteLine(QStringLiteral("end."));
    file.Close();
}

// Dispatches on the run's language; any other language produces no file.
void GenerateObjectsFile(GeneratorState& g)
{
    switch (g.Language()) {
    case LanguageC: GenerateObjectsHeaderC(g); break;
    case LanguagePascal: GenerateObjectsPascal(g); break;
    case LanguageBasic: GenerateObjectsBasic(g); break;
    default: break;
    }
}

} // namespace pw
