// The constant initialisers and InitializeObjects in the three languages: golden files for a
// project holding every kind in each form, a structural check of both against the record types
// the objects file declares, and the value rules the golden files do not show plainly.
#include "AllKindsProject.h"

#include "codegen/GeneratedFile.h"
#include "codegen/GenerationHelpers.h"
#include "codegen/InitializeObjects.h"
#include "codegen/ObjectValues.h"
#include "codegen/ObjectsFile.h"

#include <QRegularExpression>
#include <algorithm>
#include <map>

using namespace pw;
using namespace pw::test;

namespace {

// Maps C to "c", Pascal to "qpas" and any other language to "qbas"; the golden file names use it,
// and so does the objects file for Pascal and Basic (C's objects file is a header instead).
const char* ExtensionOf(int language)
{
    return language == LanguageC ? "c" : language == LanguagePascal ? "qpas" : "qbas";
}

// Flattens the screens in g.Screens order, each screen's objects in ScreenObjects order, so
// "first" in the lookups below means first in this order.
std::vector<ScreenObject> AllObjects(const GeneratorState& g)
{
    std::vector<ScreenObject> all;
    for (const TMyScreen* screen : g.Screens)
        for (const ScreenObject& o : ScreenObjects(screen))
            all.push_back(o);
    return all;
}

// Matches by pointer identity, not by name; nullptr when no screen holds the object.
const TMyScreen* ScreenOf(const GeneratorState& g, const DisplayObject* object)
{
    for (const TMyScreen* screen : g.Screens)
        for (const ScreenObject& o : ScreenObjects(screen))
            if (o.Object == object)
                return screen;
    return nullptr;
}

// The first object whose control has this name wins, so a repeated name always resolves to the
// earlier screen's object; nullptr when none matches.
const DisplayObject* Find(const GeneratorState& g, const QString& name)
{
    for (const ScreenObject& o : AllObjects(g))
        if (o.Object->control().Name == name)
            return o.Object;
    return nullptr;
}

// The rows of a constant object's initialiser, or the lines of a RAM object's block.
template <typename Writer>
QStringList LinesOf(const GeneratorState& g, const QString& name, Writer writer)
{
    // Two lookups: the name gives the object and its screen, then a second pass over that screen's
    // list recovers the object's Order, which the writer needs along with the screen's name.
    const DisplayObject* object = Find(g, name);
    const TMyScreen* screen = ScreenOf(g, object);
    for (const ScreenObject& o : ScreenObjects(screen))
        if (o.Object == object)
            return writer(g, screen->Name, *object, o.Order);
    // Reached only when the object is not in its own screen's list; the callers then compare
    // against an empty list.
    return {};
}

// ConstObjectRows and ObjectInitLines share the (state, screen name, object, order) signature that
// LinesOf calls.
QStringList ConstRowsOf(const GeneratorState& g, const QString& name)
{
    return LinesOf(g, name, ConstObjectRows);
}

QStringList InitLinesOf(const GeneratorState& g, const QString& name)
{
    return LinesOf(g, name, ObjectInitLines);
}

// The row or line that carries a field (".Radius" in a row label, or the field part of an
// assignment), or an empty text.
QString LineWith(const QStringList& lines, const QString& objectName, const QString& field)
{
    // Only the last occurrence in each line is checked; the line is taken when "Name.Field" is
    // followed by the line's end, a blank, '=' or ':'. So "Left" does not match "LeftMargin", and
    // a label at the very end of a row, such as ".OnPressPtr", still counts.
    for (const QString& line : lines) {
        const qsizetype at = line.lastIndexOf(objectName + u'.' + field);
        if (at < 0)
            continue;
        const qsizetype end = at + objectName.size() + 1 + field.size();
        if (end >= line.size() || line[end] == u' ' || line[end] == u'=' || line[end] == u':')
            return line;
    }
    // An empty result turns into an empty value in RowValue and AssignedValue, which then fails
    // the comparison instead of crashing.
    return {};
}

// The value of a constant row (the text before the separator), trimmed.
QString RowValue(const QString& row)
{
    // Rows start with nine blanks, so the value begins at column 9. The separator is a blank or
    // comma, then blanks, then "//" or Basic's "'". In "10" padded to 22 columns and followed by
    // ", //   Box1.Left", the separator is the comma; on a last row it is the blank that replaces
    // the comma.
    const qsizetype sep = row.indexOf(QRegularExpression(QStringLiteral("[ ,] *(//|')")), 9);
    return row.mid(9, sep - 9).trimmed();
}

// The value of an assignment line (after the operator, without ";").
QString AssignedValue(const QString& line)
{
    // The match starts at ':' for ":= " and at '=' for "= ", so skipping two characters passes the
    // operator either way. "BoxB.OwnerScreenID := 1;" gives " 1;", then "1;" after trimming, then
    // "1".
    QString value = line.mid(line.indexOf(QRegularExpression(QStringLiteral(":?= "))) + 2).trimmed();
    if (value.endsWith(u';'))
        value.chop(1);
    return value;
}

// ----- record types of the objects file -----------------------------------------------------------

// Type name -> field names in declaration order, read from the objects file of a language.
std::map<QString, QStringList> ParseRecordTypes(const QStringList& lines, int language)
{
    // Maps each record type name to its field names in declaration order; a type declared twice
    // keeps its later field list.
    std::map<QString, QStringList> types;
    QStringList fields;
    bool inside = false;
    // A field line is either a function pointer, whose name inside "(*...)" is taken, or a line
    // ending in "name;", whose last word is taken. Lines matching neither, such as comments and
    // braces, add nothing.
    static const QRegularExpression cField(QStringLiteral("\\(\\*(\\w+)\\)|(\\w+)\\s*;\\s*$"));
    static const QRegularExpression cEnd(QStringLiteral("^\\}\\s*(\\w+);"));
    static const QRegularExpression pascalHead(QStringLiteral("^type (\\w+) = record"));
    static const QRegularExpression basicHead(QStringLiteral("^structure (\\w+)"));
    QString current;
    for (const QString& line : lines) {
        if (language == LanguageC) {
            // A C record opens on a typedef struct line ending in '{' and closes on "} TypeName;",
            // which gives the type its name only at the end.
            if (line.startsWith(QLatin1String("typedef")) && line.contains(QLatin1String("struct")) &&
                line.endsWith(u'{')) {
                inside = true;
                fields.clear();
            } else if (inside && cEnd.match(line).hasMatch()) {
                types[cEnd.match(line).captured(1)] = fields;
                inside = false;
            } else if (inside) {
                const auto m = cField.match(line);
                if (m.hasMatch())
                    fields << (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
            }
            // C lines never reach the Pascal and Basic rules below.
            continue;
        }
        // Pascal opens a record on "type X = record" and Basic on "structure X", both at the start
        // of the line.
        const auto head = (language == LanguagePascal ? pascalHead : basicHead).match(line);
        if (head.hasMatch()) {
            current = head.captured(1);
            fields.clear();
            inside = true;
        } else if (inside && (line.startsWith(QLatin1String("end")))) {
            types[current] = fields;
            inside = false;
        } else if (inside) {
            // The field name is the text before the first blank or colon, after Basic's "dim " is
            // dropped. "Left : word;" gives "Left".
            QString field = line.trimmed();
            if (field.startsWith(QLatin1String("dim ")))
                field = field.mid(4);
            fields << field.section(QRegularExpression(QStringLiteral("[\\s:]")), 0, 0);
        }
    }
    return types;
}

// A record field or row label in one spelling: Basic's Left_ is Left, the rows' CornerRadius is
// Corner_Radius, the rows' OwnerScreen is Pascal's and Basic's OwnerScreenAddress; letter case
// ignored (Pascal and Basic spell FontName Fontname).
QString Canonical(QString field, int language)
{
    // The renames happen before lowercasing, so they compare against the exact spellings.
    // Lowercasing makes "FontName" and "Fontname" compare equal.
    if (field == QLatin1String("Left_"))
        field = QStringLiteral("Left");
    if (field == QLatin1String("CornerRadius"))
        field = QStringLiteral("Corner_Radius");
    // C keeps OwnerScreen, since only Pascal and Basic records call the field OwnerScreenAddress.
    if (field == QLatin1String("OwnerScreen") && language != LanguageC)
        field = QStringLiteral("OwnerScreenAddress");
    return field.toLower();
}

QStringList CanonicalList(const QStringList& fields, int language)
{
    QStringList out;
    for (const QString& f : fields)
        out << Canonical(f, language);
    return out;
}

// The field labels of an initialiser's rows, in order.
QStringList RowFields(const QStringList& rows, const QString& objectName)
{
    QStringList fields;
    // The first and last rows are the opening and closing brackets, so only the rows between them
    // carry labels.
    for (qsizetype i = 1; i + 1 < rows.size(); ++i) {
        // The label follows the last "Name." in the row, so a value that happens to contain the
        // name cannot be mistaken for the label. Trimming removes the padding that follows the
        // label.
        const QString label = rows[i].mid(rows[i].lastIndexOf(objectName + u'.') + objectName.size() + 1).trimmed();
        fields << label;
    }
    return fields;
}

// The fields an object's block of InitializeObjects assigns, in order (the Pascal and Basic
// caption text line assigns the caption array, not a field).
QStringList AssignedFields(const QStringList& lines, const QString& objectName)
{
    QStringList fields;
    // The name is escaped for use in the pattern, and only indented lines count. A caption array
    // line such as "Button1_Caption" has '_', not '.', after the name, so it is never counted as a
    // field.
    const QRegularExpression field(QStringLiteral("^\\s+") + QRegularExpression::escape(objectName) +
                                   QStringLiteral("\\.(\\w+)"));
    for (const QString& line : lines) {
        const auto m = field.match(line);
        if (m.hasMatch())
            fields << m.captured(1);
    }
    return fields;
}

QString WriteObjectsFileOf(const TestProject& p, const QTemporaryDir& dir, GeneratorState& g)
{
    // The output folder is the temporary directory, so the file GenerateObjectsFile writes lands
    // there. The returned path is built from the literal name "Demo_objects", and the caller must
    // keep dir alive while it reads the file.
    PrepareAllKinds(p, g, dir.path() + u'/');
    GenerateObjectsFile(g);
    const int language = p.Target.Language;
    return dir.filePath(QStringLiteral("Demo_objects.") +
                        (language == LanguageC ? QStringLiteral("h") : QLatin1String(ExtensionOf(language))));
}

// staticScreen decides whether BuildAllKindsProject puts a static screen in the project; the test
// checks it against g.HasStaticScreens.
struct LanguageCase {
    int language;
    bool staticScreen;
};

class AllKinds : public ::testing::TestWithParam<int> {};
class RecordStructure : public ::testing::TestWithParam<LanguageCase> {};

// Every constant initialiser of the project, then InitializeObjects.
TEST_P(AllKinds, MatchesGoldenFile)
{
    const int language = GetParam();
    TestProject p(language);
    BuildAllKindsProject(p);
    GeneratorState g;
    PrepareAllKinds(p, g);
    QTemporaryDir dir;
    const QString path = dir.filePath("initialisers.txt");
    {
        GeneratedFile file(path);
        for (const TMyScreen* screen : g.Screens)
            for (const ScreenObject& o : ScreenObjects(screen))
                if (IsObjectStatic(o.Object)) {
                    // Each static object's initialiser is preceded by a "Name = " line so the
                    // golden file shows which object each block belongs to.
                    file.WriteLine(QStringLiteral("    ") + o.Object->control().Name + QStringLiteral(" = "));
                    WriteConstObjectInitialiser(file, g, screen->Name, *o.Object, o.Order);
                }
        WriteInitializeObjects(file, g);
        file.Close();
    }
    ExpectMatchesGolden(path, QStringLiteral("initialisers_allkinds.") + QLatin1String(ExtensionOf(language)));
}

INSTANTIATE_TEST_SUITE_P(Languages, AllKinds, ::testing::Values(LanguageC, LanguagePascal, LanguageBasic));

// The rows of each constant initialiser are the fields of its record type, in order; each RAM
// object's block assigns exactly the fields of its record type (a centred check box or radio
// button leaves TextAlign at its first value).
TEST_P(RecordStructure, RowsAndAssignmentsMatchTheRecordTypes)
{
    const LanguageCase c = GetParam();
    TestProject p(c.language);
    BuildAllKindsProject(p, c.staticScreen);
    QTemporaryDir dir;
    GeneratorState g;
    // The record types are read from the objects file just generated, so rows and assignments are
    // checked against what the generator itself declares.
    const std::map<QString, QStringList> types = ParseRecordTypes(ReadLines(WriteObjectsFileOf(p, dir, g)), c.language);
    ASSERT_EQ(g.HasStaticScreens, c.staticScreen);

    int constantKinds = 0;
    int ramKinds = 0;
    for (const ScreenObject& o : AllObjects(g)) {
        const QString name = o.Object->control().Name;
        const QString type = QString::fromLatin1(KindNamesOf(o.Code).TypeName);
        ASSERT_TRUE(types.count(type)) << type.toStdString();
        const QStringList expected = CanonicalList(types.at(type), c.language);
        // At least seven fields are required, so a record the parser failed to read cannot pass by
        // matching an empty list of rows.
        ASSERT_GE(expected.size(), 7) << type.toStdString();
        if (IsObjectStatic(o.Object)) {
            ++constantKinds;
            const QStringList rows = ConstRowsOf(g, name);
            // Constant rows must follow the record's fields exactly and in order, because the
            // initialiser is positional.
            EXPECT_EQ(CanonicalList(RowFields(rows, name), c.language), expected) << name.toStdString();
            continue;
        }
        ++ramKinds;
        QStringList assigned = CanonicalList(AssignedFields(InitLinesOf(g, name), name), c.language);
        QStringList wanted = expected;
        // If a block leaves TextAlign out, TextAlign is dropped from the expected fields. Any kind
        // may omit TextAlign, not only the centred check box or radio button.
        if (!assigned.contains(QStringLiteral("textalign")))
            wanted.removeAll(QStringLiteral("textalign"));
        // Assignments may come in any order, so both lists are sorted before comparing.
        std::sort(assigned.begin(), assigned.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(assigned, wanted) << name.toStdString();
    }
    EXPECT_EQ(constantKinds, 10); // the nine constant kinds, and a second constant box
    EXPECT_EQ(ramKinds, 13);
}

// Each language runs with and without a static screen, which changes how owner screens are
// written.
INSTANTIATE_TEST_SUITE_P(Languages, RecordStructure,
                         ::testing::Values(LanguageCase{LanguageC, true}, LanguageCase{LanguagePascal, true},
                                           LanguageCase{LanguageBasic, true}, LanguageCase{LanguageC, false},
                                           LanguageCase{LanguagePascal, false}, LanguageCase{LanguageBasic, false}));

TEST(ConstInitialisers, WorkedExampleOfABox)
{
    TestProject p(LanguageC);
    TMyScreen* s = p.AddScreen("Screen1");
    p.Add<TDgrBox>(s, "Box1", true)->SetBounds(10, 20, 50, 30);
    GeneratorState g;
    PrepareAllKinds(p, g);
    // Each row is nine blanks, the value padded to 22 columns, then ", //   Box1" and the label
    // with its own trailing padding. The last row has a blank in place of the comma.
    const QString pad = QStringLiteral("         ");
    const auto row = [&](const char* value, const char* label, bool last = false) {
        return pad + QString::fromLatin1(value).leftJustified(22, u' ') + (last ? "  //   Box1" : ", //   Box1") +
               QString::fromLatin1(label);
    };
    // The bounds (10, 20, 50, 30) appear unchanged as Left, Top, Width and Height. The event
    // pointers are 0 because the box has no handlers, and Order is 0 because it is the screen's
    // only object.
    const QStringList expected = {
        pad + "{",
        row("&Screen1", ".OwnerScreen"),
        row("0", ".Order           "),
        row("10", ".Left           "),
        row("20", ".Top             "),
        row("50", ".Width           "),
        row("30", ".Height          "),
        row("1", ".Visible         "),
        row("1", ".Active          "),
        row("0", ".Transparent     "),
        row("0", ".OnUpPtr"),
        row("0", ".OnDownPtr"),
        row("0", ".OnClickPtr"),
        row("0", ".OnPressPtr", true),
        pad + "};",
    };
    EXPECT_EQ(ConstRowsOf(g, "Box1"), expected);
}

TEST(ConstInitialisers, ClosingRowsCarryTheCodeQualifiers)
{
    // By the table: C always closes with "};". Pascal adds " far;" after "code;" on dsPIC and AVR.
    // Basic adds " far" after "code" only on AVR.
    const struct {
        int language;
        TArchitecture arch;
        const char* closing;
    } cases[] = {
        {LanguageC, _arPIC, "};"},
        {LanguageC, _arAVR, "};"},
        {LanguagePascal, _arPIC, "); code;"},
        {LanguagePascal, _arDsPIC, "); code; far;"},
        {LanguagePascal, _arAVR, "); code; far;"},
        {LanguageBasic, _arPIC32, ") code"},
        {LanguageBasic, _arAVR, ") code far"},
    };
    for (const auto& c : cases) {
        TestProject p(c.language, c.arch);
        TMyScreen* s = p.AddScreen("Screen1");
        p.Add<TDgrLine>(s, "Line1", true);
        GeneratorState g;
        PrepareAllKinds(p, g);
        const QStringList rows = ConstRowsOf(g, "Line1");
        EXPECT_EQ(rows.last(), QStringLiteral("         ") + c.closing) << c.language << " " << c.arch;
        EXPECT_EQ(rows.first(), QStringLiteral("         ") + (c.language == LanguageC ? "{" : "("));
        // A line has no event rows: its Visible row ends the list, a blank in place of the comma.
        EXPECT_TRUE(rows[rows.size() - 2].endsWith(QStringLiteral("1").leftJustified(22, u' ') + u' ' +
                                                   (c.language == LanguageBasic ? "'" : "//") +
                                                   "   Line1.Visible        "))
            << rows[rows.size() - 2].toStdString();
    }
}

// One radius rule in both forms: the width in display pixels halved, remainder dropped.
TEST(ObjectValues, ConstantAndRamCirclesGetTheSameRadius)
{
    for (const int language : {LanguageC, LanguagePascal, LanguageBasic}) {
        // Width to radius: 7 gives 3, 5 gives 2, 8 gives 4, 1 gives 0. Each width is checked on a
        // constant circle, a RAM circle, and a constant and a RAM circle button.
        for (const auto& [width, radius] : std::vector<std::pair<int, int>>{{7, 3}, {5, 2}, {8, 4}, {1, 0}}) {
            TestProject p(language);
            TMyScreen* s = p.AddScreen("Screen1");
            p.Add<TDgrCircle>(s, "CircleA", true)->SetBounds(0, 0, width, width);
            p.Add<TDgrCircle>(s, "CircleB", false)->SetBounds(0, 0, width, width);
            p.Add<TDgrCircleButton>(s, "RoundA", true)->SetBounds(0, 0, width, width);
            p.Add<TDgrCircleButton>(s, "RoundB", false)->SetBounds(0, 0, width, width);
            GeneratorState g;
            PrepareAllKinds(p, g);
            const QString expected = QString::number(radius);
            EXPECT_EQ(RowValue(LineWith(ConstRowsOf(g, "CircleA"), "CircleA", "Radius")), expected) << width;
            EXPECT_EQ(AssignedValue(LineWith(InitLinesOf(g, "CircleB"), "CircleB", "Radius")), expected) << width;
            EXPECT_EQ(RowValue(LineWith(ConstRowsOf(g, "RoundA"), "RoundA", "Radius")), expected) << width;
            EXPECT_EQ(AssignedValue(LineWith(InitLinesOf(g, "RoundB"), "RoundB", "Radius")), expected) << width;
        }
    }
}

TEST(ObjectValues, GeometryIsDividedByTheGridWithHalvesToEven)
{
    TestProject p(LanguageC);
    TMyScreen* s = p.AddScreen("Screen1");
    s->Diagram->Grid.SizeX = 2;
    s->Diagram->Grid.SizeY = 2;
    p.Add<TDgrBox>(s, "BoxA", true)->SetBounds(13, 5, 40, 9);
    p.Add<TDgrBox>(s, "BoxB", false)->SetBounds(15, 7, 40, 9);
    p.Add<TDgrCircle>(s, "CircleA", true)->SetBounds(0, 0, 14, 14);
    GeneratorState g;
    PrepareAllKinds(p, g);
    // Set after PrepareAllKinds, so the grid of 2 is in force however preparation set it.
    g.GridSizeX = g.GridSizeY = 2;
    const QStringList a = ConstRowsOf(g, "BoxA");
    // 13/2 = 6.5 goes to the even 6, and 5/2 = 2.5 to 2; on BoxB, 15/2 = 7.5 goes to 8 and 7/2 =
    // 3.5 to 4.
    EXPECT_EQ(RowValue(LineWith(a, "BoxA", "Left")), "6");   // 6.5
    EXPECT_EQ(RowValue(LineWith(a, "BoxA", "Top")), "2");    // 2.5
    EXPECT_EQ(RowValue(LineWith(a, "BoxA", "Height")), "4"); // 4.5
    const QStringList b = InitLinesOf(g, "BoxB");
    EXPECT_EQ(AssignedValue(LineWith(b, "BoxB", "Left")), "8");                         // 7.5
    EXPECT_EQ(AssignedValue(LineWith(b, "BoxB", "Top")), "4");                          // 3.5
    // 14 pixels on a grid of 2 is 7 display pixels, halved with the remainder dropped: 3.
    EXPECT_EQ(RowValue(LineWith(ConstRowsOf(g, "CircleA"), "CircleA", "Radius")), "3"); // 7 pixels wide
}

TEST(ObjectValues, OwnerScreenByIdentifierOrAddress)
{
    TestProject p(LanguagePascal);
    p.AddScreen("First");
    TMyScreen* ram = p.AddScreen("Second");
    TMyScreen* stat = p.AddScreen("Third", true);
    p.Add<TDgrBox>(ram, "BoxA", true);
    p.Add<TDgrBox>(ram, "BoxB");
    p.Add<TDgrBox>(stat, "BoxC", true);
    p.Add<TDgrCheckBox>(stat, "CheckC");
    GeneratorState g;
    PrepareAllKinds(p, g);
    // Pascal names the owner by number. Both boxes on the RAM screen Second get 1, and both
    // objects on the static screen Third get 32768, in either form.
    EXPECT_EQ(RowValue(LineWith(ConstRowsOf(g, "BoxA"), "BoxA", "OwnerScreenID")), "1");
    EXPECT_EQ(RowValue(LineWith(ConstRowsOf(g, "BoxC"), "BoxC", "OwnerScreenID")), "32768");
    // Index 1 is the block's second line. The exact spacing is pinned and differs with the length
    // of the name.
    EXPECT_EQ(InitLinesOf(g, "BoxB")[1], "    BoxB.OwnerScreenID       := 1;");
    EXPECT_EQ(InitLinesOf(g, "CheckC")[1], "    CheckC.OwnerScreenID       := 32768;");

    TestProject q(LanguageBasic);
    TMyScreen* only = q.AddScreen("Main");
    q.Add<TDgrBox>(only, "BoxA", true);
    q.Add<TDgrBox>(only, "BoxB");
    GeneratorState h;
    PrepareAllKinds(q, h);
    // Basic names the owner by address. The constant row's label is OwnerScreen, while the RAM
    // block assigns OwnerScreenAddress.
    EXPECT_EQ(RowValue(LineWith(ConstRowsOf(h, "BoxA"), "BoxA", "OwnerScreen")), "@Main");
    EXPECT_EQ(InitLinesOf(h, "BoxB")[1], "  BoxB.OwnerScreenAddress  = @Main");
}

TEST(ObjectValues, LabelFontColourFollowsTheController)
{
    const struct {
        const char* controller;
        int code;
        const char* value;
    } cases[] = {
        {"KS0108", 1, "1"},
        {"KS0108", 2, "2"},
        {"KS0108", 3, "0"},
        {"KS0108", 0, "0"},
        {"SPI_Glcd_KS0108", 2, "2"},
        {"T6963C", 2, "T6963C_WHITE"},
        {"T6963C", 3, "T6963C_BLACK"},
        {"SPI_T6963C_T6963C", 2, "SPI_T6963C_WHITE"},
        {"S1D13700", 1, "S1D13700_WHITE"},
        {"S1D13700", 0, "S1D13700_BLACK"},
    };
    for (const auto& c : cases) {
        TestProject p(LanguageC, _arPIC, c.controller);
        TMyScreen* s = p.AddScreen("Screen1");
        p.Add<TDgrLabel>(s, "LabelA", true)->SetFontColorCode(c.code);
        p.Add<TDgrLabel>(s, "LabelB", false)->SetFontColorCode(c.code);
        GeneratorState g;
        PrepareAllKinds(p, g);
        EXPECT_EQ(RowValue(LineWith(ConstRowsOf(g, "LabelA"), "LabelA", "Font_Color")), c.value)
            << c.controller << c.code;
        EXPECT_EQ(AssignedValue(LineWith(InitLinesOf(g, "LabelB"), "LabelB", "Font_Color")), c.value)
            << c.controller << c.code;
    }
}

// Fonts: the designer's default font becomes the library's own with internal resources; an object
// without a font array gets the null pointer, never a bare "&" or "@" or nothing at all.
TEST(ObjectValues, FontReferences)
{
    const struct {
        int language;
        bool external;
        const char* object;
        const char* constant; // the FontName row of the constant form
        const char* ram;      // the FontName value of the RAM form
    } cases[] = {
        {LanguageC, false, "Button", "&Glcd_defaultFont", "Glcd_defaultFont"},
        {LanguagePascal, false, "Button", "@Glcd_defaultFont", "@Glcd_defaultFont"},
        {LanguageBasic, false, "Verdana", "@Verdana12x13_Bold", "@Verdana12x13_Bold"},
        {LanguageC, true, "Button", "Tahoma10x11_Regular", "Tahoma10x11_Regular"},
        {LanguagePascal, true, "Verdana", "Verdana12x13_Bold", "Verdana12x13_Bold"},
        {LanguageC, false, "None", "0", "0"},
        {LanguagePascal, false, "Unconverted", "0", "0"},
        {LanguageBasic, true, "None", "0", "0"},
    };
    for (const auto& c : cases) {
        TestProject p(c.language);
        p.Target.Resources.External = c.external;
        TMyScreen* s = p.AddScreen("Screen1");
        p.Add<TDgrButton>(s, "ButtonA", true, "A");
        p.Add<TDgrButton>(s, "ButtonB", false, "B");
        GeneratorState g;
        PrepareAllKinds(p, g);
        const QString object = QString::fromLatin1(c.object);
        // The list is rebuilt after PrepareAllKinds, so each case decides the objects' fonts. Each
        // entry is "object,font".
        g.FontUsageList.clear();
        for (const char* name : {"ButtonA", "ButtonB"}) {
            if (object == QLatin1String("Button"))
                g.FontUsageList << QString::fromLatin1(name) + QStringLiteral(",Tahoma10x11_Regular");
            else if (object == QLatin1String("Verdana"))
                g.FontUsageList << QString::fromLatin1(name) + QStringLiteral(",Verdana12x13_Bold");
            else if (object == QLatin1String("Unconverted"))
                g.FontUsageList << QString::fromLatin1(name) + QStringLiteral(",Tahoma,8,Bold");
        }
        // "ButtonAB" begins with "ButtonA", so a lookup by prefix would take this entry. In the
        // "None" case it is the only entry, and ButtonA must still get 0.
        g.FontUsageList << QStringLiteral("ButtonAB,Other_Regular"); // another object's entry
        // By the table, with internal resources Tahoma10x11_Regular becomes Glcd_defaultFont, and
        // C adds "&" only in the constant form. External resources keep the bare font name. An
        // entry that is not a converted font name gives 0.
        EXPECT_EQ(RowValue(LineWith(ConstRowsOf(g, "ButtonA"), "ButtonA", "FontName")), c.constant)
            << c.language << c.object;
        EXPECT_EQ(AssignedValue(LineWith(InitLinesOf(g, "ButtonB"), "ButtonB", "FontName")), c.ram)
            << c.language << c.object;
    }
}

// An image without a picture gets the null pointer in both forms.
TEST(ObjectValues, ImageWithoutPictureGetsANullPointer)
{
    for (const int language : {LanguageC, LanguagePascal, LanguageBasic}) {
        TestProject p(language);
        TMyScreen* s = p.AddScreen("Screen1");
        p.Add<TDgrImage>(s, "ImageA", true)->PicturePath.clear();
        p.Add<TDgrImage>(s, "ImageB", false)->PicturePath.clear();
        p.Add<TDgrImage>(s, "ImageC", true);
        GeneratorState g;
        PrepareAllKinds(p, g);
        const QStringList a = ConstRowsOf(g, "ImageA");
        // 17 rows are the opening, the closing, and the 15 rows between them.
        EXPECT_EQ(a.size(), 17);
        EXPECT_EQ(RowValue(LineWith(a, "ImageA", "Picture_Name")), "0");
        EXPECT_EQ(AssignedValue(LineWith(InitLinesOf(g, "ImageB"), "ImageB", "Picture_Name")), "0");
        // An image left with its default picture refers to the no_image_GLCD_bmp array through the
        // language's address prefix.
        EXPECT_EQ(RowValue(LineWith(ConstRowsOf(g, "ImageC"), "ImageC", "Picture_Name")),
                  AddressPrefix(language) + QStringLiteral("no_image_GLCD_bmp"));
    }
}

TEST(ConstInitialisers, LongValuesAreWrittenWhole)
{
    TestProject p(LanguageC);
    TMyScreen* s = p.AddScreen("AVeryLongScreenNameIndeed");
    auto* box = p.Add<TDgrBox>(s, "Box1", true);
    box->OnClick = "AVeryLongRoutineNameIndeed";
    GeneratorState g;
    PrepareAllKinds(p, g);
    // Both values are longer than the 22-column padding. They are written whole, with the comma
    // right after them and nothing cut.
    const QStringList rows = ConstRowsOf(g, "Box1");
    EXPECT_EQ(rows[1], "         &AVeryLongScreenNameIndeed, //   Box1.OwnerScreen");
    EXPECT_EQ(rows[12], "         AVeryLongRoutineNameIndeed, //   Box1.OnClickPtr");
}

} // namespace
