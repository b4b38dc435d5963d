// The parts of the events code as Generate Code reads them from the user-code editor, on the road
// a user takes (a project with a button whose click routine the designer made): lines typed
// outside the blocks that look like the writer's own lines with other names, and files with a
// marker line missing, two of them swapped, or a marker's text inside a literal or another
// comment. Each typed line stays, once and in its order; no routine is written twice; the notices
// count what was moved and say what was mended; the C builds and the click reaches its routine;
// a second run changes nothing.
#include "RoadSupport.h"

#include "codegen/EventsCodeParts.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>

using namespace pw;
using namespace pw::test;

namespace {

// A project of the language on the Custom board with Button1 and its click routine, generated.
void StartClickRoad(RoadProject& road, int language)
{
    GenerateClickProgram(road, kCustomBoard, language, QStringLiteral("quillC PRO for PIC"), QStringLiteral("KS0108"),
                         QStringLiteral("128x64"), false);
}

// Puts line next to the first line holding anchor (before it or after it).
void TypeBeside(QStringList& editor, const QString& anchor, const QString& line, bool before)
{
    const auto at = std::find_if(editor.begin(), editor.end(), [&](const QString& l) { return l.contains(anchor); });
    ASSERT_NE(at, editor.end()) << anchor.toStdString();
    editor.insert(at - editor.begin() + (before ? 0 : 1), line);
}

// Puts lines into the click routine, at the top of its body.
void TypeIntoClick(QStringList& editor, int language, const QStringList& lines)
{
    const int body = FindEventRoutine(editor, language, QStringLiteral("Button1OnClick")).bodyBegin;
    ASSERT_GT(body, 0);
    for (int i = 0; i < lines.size(); ++i)
        editor.insert(body + i, lines[i]);
}

// Each of typed stands once in lines, in the order given.
void ExpectOnceInOrder(const QStringList& lines, const QStringList& typed, const std::string& what)
{
    qsizetype last = -1;
    for (const QString& line : typed) {
        EXPECT_EQ(lines.count(line), 1) << what << ": " << line.toStdString();
        EXPECT_GT(lines.indexOf(line), last) << what << ": " << line.toStdString();
        last = lines.indexOf(line);
    }
}

// The click routine stands once after the event handlers' marker, and a Pascal or Basic unit ends
// once.
void ExpectOneClickRoutine(const QStringList& lines, int language, const std::string& what)
{
    const QString header = language == LanguageC        ? QStringLiteral("void Button1OnClick(")
                           : language == LanguagePascal ? QStringLiteral("procedure Button1OnClick(")
                                                        : QStringLiteral("sub procedure Button1OnClick(");
    const QStringList section = lines.mid(lines.indexOf(EventHandlersMarker(language)) + 1);
    EXPECT_EQ(section.filter(QRegularExpression(u'^' + QRegularExpression::escape(header))).size(), 1) << what;
    if (language != LanguageC) {
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^\\s*end\\.\\s*$"))).size(), 1) << what;
    }
}

// A second run writes the same file, without a notice.
void ExpectSecondRunKeepsTheFile(RoadProject& road, const std::string& what)
{
    const QByteArray first = ReadFile(road.EventsFile());
    road.messages->Clear();
    road.Generate();
    EXPECT_EQ(ReadFile(road.EventsFile()).toStdString(), first.toStdString()) << what;
    EXPECT_TRUE(road.messages->Notices.isEmpty()) << what << ": " << road.messages->Notices.join(u'\n').toStdString();
}

struct OwnLine {
    QString line;
    QString anchor; // typed after the first line holding it
    char part;      // 'h' kept under the unit's head, 'd' moved into the declarations, 'c' into the code
};

} // namespace

// Lines typed outside the blocks with the form of the writer's own lines for other names: a header
// or a unit of the user's own under the generated includes or uses, externals and a screen record
// of names the project does not have among the externals. Each is the user's: kept once, in its
// order, and each moved one counted in the notice. The C includes the headers and builds.
TEST(EventsCodeParts, LinesShapedLikeTheWritersOwnAreTheUsers)
{
    const struct {
        int language;
        std::vector<OwnLine> typed; // in the order of the file
        int moved;
    } cases[] = {
        {LanguageC,
         {{"#include \"menu_objects.h\"", "_resources.h\"", 'c'},
          {"#include \"app_resources.h\"", "menu_objects.h", 'c'}},
         2},
        {LanguagePascal,
         {{"uses Menu_objects;", "uses ", 'h'},
          {"var Menu1 : TButton; external;", "//--------------------- Externals", 'd'},
          {"var Menu1_Caption : string[8]; external;", "var Menu1 :", 'd'},
          {"const Menu : TCScreen; code; external;", "var Menu1_Caption", 'd'}},
         3},
        {LanguageBasic,
         {{"include Menu_objects", "include Demo_objects", 'h'},
          {"dim Menu1 as TButton external", "'--------------------- Externals", 'd'},
          {"dim Menu1_Caption as string[8] external", "dim Menu1 as", 'd'},
          {"const Menu as TCScreen code external", "dim Menu1_Caption", 'd'}},
         3},
    };
    for (const auto& c : cases) {
        const int language = c.language;
        const std::string what = std::to_string(language);
        RoadProject road;
        StartClickRoad(road, language);
        QStringList editor = road.project.SrcEditor().Lines;
        for (const OwnLine& typed : c.typed)
            TypeBeside(editor, typed.anchor, typed.line, false);
        if (language == LanguageC) {
            // The user's headers, which the click uses.
            WriteFile(road.Folder() + QStringLiteral("/menu_objects.h"), "#define MENU_LEVEL 1\n");
            WriteFile(road.Folder() + QStringLiteral("/app_resources.h"), "#define APP_STEP 2\n");
            TypeIntoClick(editor, language, {"  if (MENU_LEVEL + APP_STEP != 3) return;"});
        }
        road.project.EditUserCode(editor);
        road.messages->Clear();
        road.Generate();

        const QStringList lines = ReadLines(road.EventsFile());
        QStringList typed;
        for (const OwnLine& line : c.typed)
            typed << line.line;
        ExpectOnceInOrder(lines, typed, what);
        // Each in its part: under the unit's head (above the externals), or in its block.
        const auto externals = std::find_if(
            lines.begin(), lines.end(), [](const QString& line) { return line.contains(QLatin1String("Externals")); });
        const qsizetype head = externals - lines.begin();
        for (const OwnLine& line : c.typed) {
            const qsizetype at = lines.indexOf(line.line);
            const std::string row = what + " " + line.line.toStdString();
            if (line.part == 'h') {
                EXPECT_LT(at, head) << row;
            } else if (line.part == 'd') {
                EXPECT_GT(at, lines.indexOf(UserDeclarationsStartMarker(language))) << row;
                EXPECT_LT(at, lines.indexOf(UserDeclarationsEndMarker(language))) << row;
            } else {
                EXPECT_GT(at, lines.indexOf(UserCodeStartMarker(language))) << row;
                EXPECT_LT(at, lines.indexOf(UserCodeEndMarker(language))) << row;
            }
        }
        ASSERT_EQ(road.messages->Notices.size(), 1) << what;
        EXPECT_TRUE(road.messages->Notices.first().startsWith(
            QStringLiteral("%1 lines of Demo_events_code%2 stood outside the parts Generate Code keeps")
                .arg(c.moved)
                .arg(SourceExtensionOf(language))))
            << road.messages->Notices.first().toStdString();
        ExpectProgramHolds(road, what);
        ExpectSecondRunKeepsTheFile(road, what);
    }
}

// An events-code file written for the project under the name it had before Save As: its first
// line names that project, so the head written for it is the writer's own and is written anew for
// the present name, without a notice; a line of the user's that merely resembles it stays.
TEST(EventsCodeParts, TheHeadWrittenUnderTheFormerNameIsTheWritersOwn)
{
    for (const int language : {LanguageC, LanguagePascal, LanguageBasic}) {
        const std::string what = std::to_string(language);
        RoadProject road;
        StartClickRoad(road, language);
        QStringList editor = road.project.SrcEditor().Lines;
        const qsizetype firstMarker = editor.indexOf(language == LanguageC ? UserCodeStartMarker(language)
                                                                           : UserDeclarationsStartMarker(language));
        for (qsizetype i = 0; i < firstMarker; ++i)
            editor[i].replace(QStringLiteral("Demo_"), QStringLiteral("Menu_"));
        ASSERT_TRUE(editor.first().contains(QLatin1String("Menu_"))) << what;
        const QString own = language == LanguageC        ? QStringLiteral("#include \"menu_objects.h\"")
                            : language == LanguagePascal ? QStringLiteral("uses menu_objects;")
                                                         : QStringLiteral("include menu_objects");
        editor.insert(1, own);
        road.project.EditUserCode(editor);
        road.messages->Clear();
        road.Generate();

        const QStringList lines = ReadLines(road.EventsFile());
        EXPECT_TRUE(lines.filter(QStringLiteral("Menu_")).isEmpty()) << what << "\n" << lines.join(u'\n').toStdString();
        EXPECT_EQ(lines.count(own), 1) << what;
        EXPECT_EQ(road.messages->Notices.size(), language == LanguageC ? 1 : 0)
            << what << ": " << road.messages->Notices.join(u'\n').toStdString();
    }
}

// An object renamed after a run: the externals the last run wrote for its former name are the
// writer's own (the last run's objects file declared it) and are written anew, with no notice;
// a line of the same look that the user typed for a name the program never declared is kept,
// once, and counted.
TEST(EventsCodeParts, TheExternalsOfAnObjectSinceRenamedAreTheWritersOwn)
{
    for (const int language : {LanguagePascal, LanguageBasic}) {
        const std::string what = std::to_string(language);
        RoadProject road;
        StartClickRoad(road, language);
        QStringList editor = road.project.SrcEditor().Lines;
        const QString former = language == LanguagePascal ? QStringLiteral("var Button1 : TButton; external;")
                                                          : QStringLiteral("dim Button1 as TButton external");
        ASSERT_EQ(editor.count(former), 1) << what;
        const QString typed = QString(former).replace(QStringLiteral("Button1"), QStringLiteral("Spare1"));
        editor.insert(editor.indexOf(former) + 1, typed);
        road.project.EditUserCode(editor);
        road.Button().Name = QStringLiteral("Start1");
        road.messages->Clear();
        road.Generate();

        const QStringList lines = ReadLines(road.EventsFile());
        EXPECT_TRUE(lines.filter(QRegularExpression(QStringLiteral("\\bButton1\\b"))).isEmpty())
            << what << "\n"
            << lines.join(u'\n').toStdString();
        EXPECT_EQ(lines.count(QString(former).replace(QStringLiteral("Button1"), QStringLiteral("Start1"))), 1) << what;
        EXPECT_EQ(lines.count(typed), 1) << what;
        ASSERT_EQ(road.messages->Notices.size(), 1) << what;
        EXPECT_TRUE(road.messages->Notices.first().startsWith(QStringLiteral("1 line of "))) << what;
    }
}

namespace {

// A change made to the events code before a run; language given.
using EditorChange = std::function<void(QStringList& editor, int language, QStringList& typed)>;

void RemoveLine(QStringList& editor, const QString& line)
{
    ASSERT_TRUE(editor.removeOne(line)) << line.toStdString();
}

void SwapLines(QStringList& editor, const QString& a, const QString& b)
{
    const qsizetype at = editor.indexOf(a);
    const qsizetype bt = editor.indexOf(b);
    ASSERT_GE(at, 0);
    ASSERT_GE(bt, 0);
    editor.swapItemsAt(at, bt);
}

// Lines typed into the code block after its lines, before its end marker.
void TypeAtCodeEnd(QStringList& editor, int language, QStringList& typed, const QStringList& lines)
{
    const qsizetype end = editor.indexOf(UserCodeEndMarker(language));
    ASSERT_GE(end, 0);
    for (int i = 0; i < lines.size(); ++i)
        editor.insert(end + i, lines[i]);
    typed += lines;
}

} // namespace

// Events code with a marker line deleted, the two markers of a block swapped, or a marker's text
// inside a literal or inside another comment, in each language. Each typed line stays once, in
// order; the click routine stands once; the notice says which marker was mended and where it was
// written again (none for a text that is no marker); the C builds and the click runs; a second
// run changes nothing.
TEST(EventsCodeParts, MarkersMissingSwappedOrInsideTextAreMended)
{
    const struct {
        const char* what;
        bool declarations; // Pascal and Basic only
        EditorChange change;
        const char* notice; // what the notice says was mended; empty: no notice
    } cases[] = {
        {"no User code line", false, [](QStringList& e, int l, QStringList&) { RemoveLine(e, UserCodeStartMarker(l)); },
         "the \"User code\" line was missing and was written again at line "},
        {"no End of User code line", false,
         [](QStringList& e, int l, QStringList&) { RemoveLine(e, UserCodeEndMarker(l)); },
         "the \"End of User code\" line was missing and was written again at line "},
        {"no Event Handlers line", false,
         [](QStringList& e, int l, QStringList&) { RemoveLine(e, EventHandlersMarker(l)); },
         "the \"Event Handlers\" line was missing and was written again at line "},
        {"User code lines swapped", false,
         [](QStringList& e, int l, QStringList&) { SwapLines(e, UserCodeStartMarker(l), UserCodeEndMarker(l)); },
         "the \"User code\" and \"End of User code\" lines stood in the wrong order and were written again in order "
         "at lines "},
        {"no User code declarations line", true,
         [](QStringList& e, int l, QStringList&) { RemoveLine(e, UserDeclarationsStartMarker(l)); },
         "the \"User code declarations\" line was missing and was written again at line "},
        {"no End of User code declarations line", true,
         [](QStringList& e, int l, QStringList&) { RemoveLine(e, UserDeclarationsEndMarker(l)); },
         "the \"End of User code declarations\" line was missing and was written again at line "},
        {"declarations lines swapped", true,
         [](QStringList& e, int l, QStringList&) {
             SwapLines(e, UserDeclarationsStartMarker(l), UserDeclarationsEndMarker(l));
         },
         "the \"User code declarations\" and \"End of User code declarations\" lines stood in the wrong order"},
        {"End of User code inside a literal", false,
         [](QStringList& e, int l, QStringList& typed) {
             const QString marker = UserCodeEndMarker(l);
             TypeAtCodeEnd(e, l, typed,
                           {l == LanguageC        ? "const char *note = \"" + marker + "\";"
                            : l == LanguagePascal ? "const NOTE = '" + marker + "';"
                                                  : "const NOTE as string[60] = \"" + marker + "\""});
         },
         ""},
        {"markers inside a comment", false,
         [](QStringList& e, int l, QStringList& typed) {
             // Indented, so that they differ from the marker lines the file holds itself.
             const QString end = QStringLiteral("  ") + UserCodeEndMarker(l);
             const QString handlers = QStringLiteral("  ") + EventHandlersMarker(l);
             TypeAtCodeEnd(e, l, typed,
                           l == LanguageC ? QStringList{"/* kept from an older file:", end, handlers, "*/"}
                           : l == LanguagePascal
                               ? QStringList{"{ kept from an older file:", end, handlers, "}"}
                               : QStringList{"' kept from an older file: " + end, "' and " + handlers});
         },
         ""},
    };
    const struct {
        int language;
        QStringList declarations; // typed into the declarations block
        QStringList code;         // typed into the code block
        QStringList click;        // typed into the click routine, using them
    } languages[] = {
        {LanguageC, {}, {"int level;", "int step = 2;"}, {"  level = level + step;"}},
        {LanguagePascal, {"var level : byte;"}, {"const STEP = 2;"}, {"    level := level + STEP;"}},
        {LanguageBasic, {"dim level as byte"}, {"const STEP as byte = 2"}, {"  level = level + STEP"}},
    };
    for (const auto& l : languages) {
        const int language = l.language;
        RoadProject road;
        StartClickRoad(road, language);
        QStringList start = road.project.SrcEditor().Lines;
        if (language != LanguageC)
            for (int i = 0; i < l.declarations.size(); ++i)
                start.insert(start.indexOf(UserDeclarationsEndMarker(language)), l.declarations[i]);
        for (int i = 0; i < l.code.size(); ++i)
            start.insert(start.indexOf(UserCodeEndMarker(language)), l.code[i]);
        TypeIntoClick(start, language, l.click);
        for (const auto& c : cases) {
            if (c.declarations && language == LanguageC)
                continue;
            const std::string what = std::to_string(language) + " " + c.what;
            QStringList typed = l.declarations + l.code;
            QStringList editor = start;
            c.change(editor, language, typed);
            typed += l.click;
            road.project.EditUserCode(editor);
            road.messages->Clear();
            road.Generate();

            const QStringList lines = ReadLines(road.EventsFile());
            ExpectOnceInOrder(lines, typed, what);
            ExpectOneClickRoutine(lines, language, what);
            const QString notice = road.messages->Notices.join(u'\n');
            if (*c.notice) {
                ASSERT_EQ(road.messages->Notices.size(), 1) << what << ": " << notice.toStdString();
                EXPECT_TRUE(
                    notice.startsWith(QStringLiteral("Generate Code mended the marker lines of Demo_events_code")))
                    << what << ": " << notice.toStdString();
                EXPECT_TRUE(notice.contains(QLatin1String(c.notice))) << what << ": " << notice.toStdString();
                // The line the notice names holds the marker.
                const QRegularExpressionMatch at = QRegularExpression(QStringLiteral("at lines? (\\d+)")).match(notice);
                ASSERT_TRUE(at.hasMatch()) << what;
                const QString marked = lines.value(at.captured(1).toInt() - 1);
                EXPECT_TRUE(marked == UserCodeStartMarker(language) || marked == UserCodeEndMarker(language) ||
                            marked == UserDeclarationsStartMarker(language) ||
                            marked == UserDeclarationsEndMarker(language) || marked == EventHandlersMarker(language))
                    << what << ": " << marked.toStdString();
            } else {
                EXPECT_TRUE(road.messages->Notices.isEmpty()) << what << ": " << notice.toStdString();
            }
            ExpectProgramHolds(road, what);
            ExpectSecondRunKeepsTheFile(road, what);
        }
    }
}
