#pragma once
// A small project whose user code the tests of the check's reading of the user's code fill:
// Screen1 holds the label Label1, the label of a fixed caption Label2, the button Button1 (a press
// on it calls Button1Click) and the box Box1; the code boxes define Init_MCU and Init_ADC in the
// project's language.
#include "TouchRunSupport.h"

#include "codegen/EventRoutines.h"
#include "codegen/EventsCodeFile.h"
#include "platform/FileError.h"

#include <QMap>
#include <QRegularExpression>

#include <cstdio>

namespace pw::test {

// The names the project gives, and those the generator derives from them, that the events-code
// file declares itself.
inline const QStringList& FixtureProjectNames()
{
    static const QStringList names = {"Screen1",      "Label1",         "Button1",        "Box1",
                                      "Button1Click", "Label1_Caption", "Button1_Caption"};
    return names;
}

inline void BuildUserCodeFixture(GeneratedProgram& gp)
{
    TestProject& p = gp.P;
    TMyScreen* s = p.AddScreen(QStringLiteral("Screen1"));
    s->StartScreen = true;
    p.Add<TDgrLabel>(s, QStringLiteral("Label1"), false, QStringLiteral("Level"))->SetBounds(2, 2, 60, 12);
    p.Add<TDgrLabel>(s, QStringLiteral("Label2"), true, QStringLiteral("Hold"))->SetBounds(70, 2, 40, 12);
    auto* button = p.Add<TDgrButton>(s, QStringLiteral("Button1"), false, QStringLiteral("Go"));
    button->SetBounds(10, 20, 40, 16);
    button->OnClick = QStringLiteral("Button1Click");
    p.Add<TDgrBox>(s, QStringLiteral("Box1"))->SetBounds(70, 20, 20, 20);
    const auto codeBox = [&p](const char* name) {
        const QString routine = QLatin1String(name);
        switch (p.Target.Language) {
        case LanguagePascal: return QStringList{"procedure " + routine + "();", "  begin", "  end;"};
        case LanguageBasic: return QStringList{"sub procedure " + routine + "()", "end sub"};
        default: return QStringList{"void " + routine + "() {", "}"};
        }
    };
    p.Target.McuInitCode = codeBox("Init_MCU");
    p.Target.TouchPanel.AdcInitCode = codeBox("Init_ADC");
    p.Snapshot.Handlers = {QStringLiteral("Button1Click")};
}

// The events code as the user-code editor holds it: the declarations block, the user-code block and
// the event handler section after its marker.
inline void SetPascalBasicEventsCode(GeneratedProgram& gp, const QStringList& declarations, const QStringList& code,
                                     const QStringList& handlers)
{
    const int language = gp.P.Target.Language;
    gp.P.Snapshot.UserCode = QStringList{UserDeclarationsStartMarker(language)} + declarations +
                             QStringList{UserDeclarationsEndMarker(language), UserCodeStartMarker(language)} + code +
                             QStringList{UserCodeEndMarker(language), QString(), EventHandlersMarker(language)} +
                             handlers;
}

// The event routine as the user writes it, with a statement.
inline QStringList ClickRoutine(int language, const QStringList& statements = {})
{
    if (language == LanguagePascal)
        return QStringList{"procedure Button1Click();", "  begin"} + statements + QStringList{"  end;", "", "end."};
    return QStringList{"sub procedure Button1Click()"} + statements + QStringList{"end sub", "", "end."};
}

// The names a refusal gives: those it quotes (but the screen an object stands on) and the library
// routine it names.
inline QStringList NamesOfRefusal(const QString& message)
{
    static const QRegularExpression quoted(QStringLiteral("(on the screen )?\"([^\"]+)\""));
    static const QRegularExpression library(QStringLiteral("library routine (\\w+)"));
    QStringList names;
    for (auto it = quoted.globalMatch(message); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1).isEmpty())
            names << m.captured(2);
    }
    if (const auto m = library.match(message); m.hasMatch())
        names << m.captured(1);
    return names;
}

// The user's parts of a case of a property test of Pascal or Basic, made from its seed alone.
struct UserPartsCase {
    quint64 seed = 0;
    QStringList declarations, code, handlers;

    QString Text() const
    {
        return QStringLiteral("  declarations:\n    ") + declarations.join(QLatin1String("\n    ")) +
               QStringLiteral("\n  code:\n    ") + code.join(QLatin1String("\n    ")) +
               QStringLiteral("\n  handlers:\n    ") + handlers.join(QLatin1String("\n    "));
    }
};

// A number a property test takes from the environment (PW_PROPERTY_CASES, PW_PROPERTY_SEED).
inline quint64 PropertyNumber(const char* name, quint64 fallback)
{
    bool ok = false;
    const quint64 value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

// The disagreements of a property test's cases: counted by kind (the text before a ":"), each
// case described, all printed after the run's summary.
class PropertyReport {
public:
    void Add(const QStringList& what, const QString& description)
    {
        for (const QString& w : what)
            ++m_byKind[w.section(u':', 0, 0)];
        if (!what.isEmpty())
            m_reports << description;
    }

    void Finish(const QString& summary, quint64 count) const
    {
        std::printf("%s; %lld with a disagreement\n", qPrintable(summary), m_reports.size());
        for (auto it = m_byKind.begin(); it != m_byKind.end(); ++it)
            std::printf("  %4d  %s\n", it.value(), qPrintable(it.key()));
        for (const QString& report : m_reports)
            std::printf("%s\n", qPrintable(report));
        EXPECT_TRUE(m_reports.isEmpty()) << m_reports.size() << " of " << count << " cases disagree (printed above)";
    }

private:
    QMap<QString, int> m_byKind;
    QStringList m_reports;
};

} // namespace pw::test
