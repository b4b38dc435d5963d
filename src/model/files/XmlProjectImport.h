#pragma once
// Projects of the program versions before 2.0 are XML documents (first line <?xml version="1.0"?>,
// second <TESSEL_TP_PRJ>). The conversion rebuilds their screens and objects as real objects,
// streams them as component text and writes the screen section and the project information of the
// current format; the objects' event routines come from the old project's events-code file.
// The file is replaced only by a conversion that succeeded.
#include "model/objects/DisplayContext.h"
#include "model/NameSettling.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace pw {

class TMyScreen;

// The events-code file's extension for a compiler name: ".c", ".qpas", ".qbas", or empty.
QString EventsExtensionOfCompiler(const QString& compilerText);

// The event-routine names of the old events-code file's lines (Pokupi_Events): C from the
// "// Event Handlers" line to the end, Pascal and Basic from the first line to the "Externals"
// line (to the end when it is missing). markerMissing is set when C has no "// Event Handlers" line.
QStringList EventRoutineNamesOf(const QStringList& lines, const QString& extension, bool* markerMissing = nullptr);

// The whole current-format text of the XML project read from bytes; fileName is where the project
// lies (its events-code file and pictures are found from it). What the conversion notices on the
// way (compiler type, events file, unknown objects) is shown through the message dialogs and the
// conversion goes on. Names are settled as every name read into a project is (NameSettling.h;
// renames receives the changes in document order); a shared name, and the event routines named
// after it, stay with the first screen bearing it, else with the first button of any kind, else
// with the first object. Throws FileError when the document cannot be read or converted.
QStringList ConvertXmlProjectLines(const QByteArray& bytes, const QString& fileName,
                                   const std::shared_ptr<const DisplayContext>& context,
                                   std::vector<ImportRename>* renames = nullptr);

// The same conversion streamed: each screen's diagram text goes to writeScreen as soon as the
// screen is built, and the lines that follow the diagram texts (the screen section and the
// project information) are returned. A large project is never held whole, and the bytes go as
// soon as they are read.
QStringList ConvertXmlProject(QByteArray bytes, const QString& fileName,
                              const std::shared_ptr<const DisplayContext>& context,
                              const std::function<void(const TMyScreen&)>& writeScreen,
                              std::vector<ImportRename>* renames = nullptr);

} // namespace pw
