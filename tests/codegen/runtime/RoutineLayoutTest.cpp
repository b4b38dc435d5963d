// The user's event routine in the layouts people write, through Generate Code: the GNU layout, an
// attribute before the return type, "extern" on a definition, two routines on a line, a header
// over several lines, a name a splice divides, a Pascal "procedure" with its name on the next
// line. Each is read as the routine it is: the run writes no second one (and no notice that the
// events code held none), the C program builds and a click runs the routine, and a second run
// leaves the events code as it was.
#include "TouchRunSupport.h"

#include "codegen/EventRoutines.h"
#include "codegen/EventsCodeFile.h"
#include "platform/FileError.h"

using namespace pw;
using namespace pw::test;

namespace {

const QString kHandlerMarker = QStringLiteral("<marker>");

// Screen1 with Button1, whose click calls Button1Click; the events code holds the section, with
// kHandlerMarker standing for the event handler marker.
void BuildLayoutProject(GeneratedProgram& gp, const QStringList& section)
{
    TestProject& p = gp.P;
    TMyScreen* s = p.AddScreen(QStringLiteral("Screen1"));
    s->StartScreen = true;
    auto* button = p.Add<TDgrButton>(s, QStringLiteral("Button1"), false, QStringLiteral("Go"));
    button->SetBounds(10, 20, 40, 16);
    button->OnClick = QStringLiteral("Button1Click");
    p.Snapshot.Handlers = {QStringLiteral("Button1Click")};
    const int language = p.Target.Language;
    static const char* const adcCode[] = {"", "void Init_ADC() {|}", "procedure Init_ADC();|  begin|  end;",
                                          "sub procedure Init_ADC()|end sub"};
    p.Target.TouchPanel.AdcInitCode = QString::fromLatin1(adcCode[language]).split(u'|');
    QStringList lines{UserCodeStartMarker(language), QString(), UserCodeEndMarker(language), QString()};
    for (const QString& line : section)
        lines << (line == kHandlerMarker ? EventHandlersMarker(language) : line);
    p.Snapshot.UserCode = lines;
}

// The times the routine's name stands in the unit's code after its implementation part begins
// (all of a C file): comments left out, splices joined.
int NameCount(const QStringList& lines, int language)
{
    QString text = lines.join(u'\n');
    if (language == LanguageC)
        text.remove(QStringLiteral("\\\n"));
    const QString begins = language == LanguagePascal  ? QStringLiteral("\nimplementation")
                           : language == LanguageBasic ? QStringLiteral("\nimplements")
                                                       : QString();
    if (!begins.isEmpty())
        text = text.mid(text.indexOf(begins, 0, Qt::CaseInsensitive));
    int count = 0;
    for (const QString& line : text.split(u'\n')) {
        const QString code = line.left(line.indexOf(language == LanguageBasic ? u'\'' : u'/'));
        count += int(code.count(QLatin1String("Button1Click"), Qt::CaseInsensitive));
    }
    return count;
}

} // namespace

TEST(RoutineLayout, EveryLayoutIsReadAsTheRoutineItIs)
{
    const QString note = QStringLiteral("  pw_target_note(\"clicked\");");
    const struct {
        const char* shape;
        int language;
        QStringList section;
    } rows[] = {
        {"the GNU layout", LanguageC, {kHandlerMarker, "void", "Button1Click (void)", "{", note, "}"}},
        {"an attribute before the return type",
         LanguageC,
         {kHandlerMarker, "__attribute__((noinline)) void Button1Click(void) {", note, "}"}},
        {"extern on a definition", LanguageC, {kHandlerMarker, "extern void Button1Click(void) {", note, "}"}},
        {"two routines on one line",
         LanguageC,
         {kHandlerMarker, "static void Helper(void) { } void Button1Click(void) { Helper();" + note + " }"}},
        {"the header over several lines",
         LanguageC,
         {kHandlerMarker, "void", "Button1Click", "(", "  void", ")", "{", note, "}"}},
        {"the name divided by a splice", LanguageC, {kHandlerMarker, "void Button1\\", "Click(void) {", note, "}"}},
        {"procedure, then the name on the next line",
         LanguagePascal,
         {kHandlerMarker, "procedure", "  Button1Click();", "  begin", "  end;", "end."}},
    };
    for (const auto& row : rows) {
        const std::string what = std::string(row.shape) + " in language " + std::to_string(row.language);
        GeneratedProgram gp(row.language);
        BuildLayoutProject(gp, row.section);
        try {
            gp.Generate();
        } catch (const FileError& e) {
            ADD_FAILURE() << what << ": " << e.message().toStdString();
            continue;
        }
        const QString events = gp.File(QStringLiteral("_events_code")) + SourceExtensionOf(row.language);
        const QStringList written = ReadLines(events);
        EXPECT_TRUE(gp.Messages->Notices.isEmpty()) << what << ": " << gp.Messages->Notices.join(u'\n').toStdString();
        EXPECT_EQ(NameCount(written, row.language), NameCount(row.section, row.language))
            << what << "\n"
            << written.join(u'\n').toStdString();
        if (row.language == LanguageC) {
            const TargetRunResult run = gp.Run(QStringLiteral("press 30 28 2\nrelease\n"));
            EXPECT_TRUE(run.ok()) << what << "\n" << run.diagnostics().toStdString();
            EXPECT_TRUE(GeneratedProgram::Notes(run).contains(QStringLiteral("clicked"))) << what;
        }
        // The next run reads what this one wrote and writes it again unchanged.
        gp.P.Snapshot.UserCode = written;
        gp.Generate();
        EXPECT_TRUE(gp.Messages->Notices.isEmpty()) << what;
        EXPECT_EQ(ReadLines(events), written) << what;
    }
}
