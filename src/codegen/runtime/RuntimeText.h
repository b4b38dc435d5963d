#pragma once
// What every writer of the target runtime routines shares: the language of the run, the three
// renderings of one line, the screen access path and the per-kind names of the generated program.
#include "codegen/GeneratedFile.h"
#include "codegen/GeneratorState.h"

#include <QString>

namespace pw {

// The names the generated program uses for one kind code (record type and screen-table field
// come from KindNamesOf).
struct RuntimeKindNames {
    const char* Accessor; // "GetButton"
    const char* Draw;     // "DrawButton"
    const char* Counter;  // "button_idx" (DrawScreen)
    const char* Local;    // "local_button" (DrawScreen)
};
// Empty names for codes without a kind.
const RuntimeKindNames& RuntimeNamesOf(int code);

// The language-dependent writing of one driver file.
class RuntimeWriter {
public:
    RuntimeWriter(GeneratedFile& file, GeneratorState& g);

    GeneratedFile& file() const { return m_file; }
    GeneratorState& state() const { return m_g; }
    int language() const { return m_language; }
    bool isC() const { return m_language == 1; }
    bool isPascal() const { return m_language == 2; }
    bool isBasic() const { return m_language == 3; }

    // One line.
    RuntimeWriter& operator<<(const QString& line)
    {
        m_file.WriteLine(line);
        return *this;
    }
    // The line of the run's language (nothing for a language outside 1 to 3).
    void line(const QString& c, const QString& pascal, const QString& basic);

    // "->" or "^."
    QString arrow() const { return isC() ? QStringLiteral("->") : QStringLiteral("^."); }
    // The path to the current screen's tables: "CurrentMyScreen." with identifier addressing,
    // else "CurrentScreen->" (C) or "CurrentScreen^." (Pascal, Basic).
    QString screenAccess() const;
    bool idAddressing() const { return m_g.HasStaticScreens; }
    const ControllerNames& names() const { return m_g.Names; }
    // The controller family of the settings (0 to 5).
    int family() const;
    bool used(int code) const { return HasKind(m_g.UsedObjectsTypes, code); }

private:
    GeneratedFile& m_file;
    GeneratorState& m_g;
    int m_language;
};

} // namespace pw
