#pragma once
// The events-code file (<ProjectName>_events_code.c / .qpas / .qbas): rebuilt on every run around
// the user's own code, which is taken from the user-code editor: the user-code block, the
// declarations block (Pascal, Basic) and everything after the event handler marker. The file is
// replaced whole, so a failing run leaves the previous one as it was.
#include <QString>
#include <QStringList>

namespace pw {

class GeneratorState;

QString UserCodeStartMarker(int language);
QString UserDeclarationsStartMarker(int language);
QString UserDeclarationsEndMarker(int language);

void GenerateEventsCodeC(GeneratorState& g);
void GenerateEventsCodePascal(GeneratorState& g);
void GenerateEventsCodeBasic(GeneratorState& g);
// The writer of the run's language.
void GenerateEventsCode(GeneratorState& g);

} // namespace pw
