#pragma once
// The project file (".pnwrt") and the screen file (".scr") as lines: the writers of the three
// parts (diagram texts, screen section, project information) and the pieces of the readers that
// need no project (versions, keys, the diagram texts). Project.cpp and ProjectReader.cpp apply
// them to a project.
//
// Layout of a project file (Windows-1252, CR LF):
//   object Diagram1: TatDiagram      one block per screen, in project order
//     ...
//   end
//                                    screen section
//   SCREEN_SECTION
//
//   <tab>ScreenName=Screen1          nine lines per screen
//   ...
//   <tab>ScreenCount=1
//   <tab>ActiveScreen=Screen1
//
//   SCREEN_SECTION_END
//
//   PROJECT_INFO_START               project information (the target)
//   ...
//   PROJECT_INFO_END
#include "platform/ComponentText.h"
#include <QString>
#include <QStringList>
#include <vector>

namespace pw {

class TMyScreen;
struct TargetConfig;

constexpr int kProjectFileVersion = 3;
inline const QString kProjectFileExt = QStringLiteral(".pnwrt");
inline const QString kScreenFileExt = QStringLiteral(".scr");
inline const QString kResourceCollectionExt = QStringLiteral(".ers");
inline const QString kScreenFileFilter = QStringLiteral("Screen files(*.scr)|*.scr");

// A generated file being written lies beside its final name as "." + name + ".pwnew" until the
// run puts it in place; a run that was killed leaves it there, a part of no project.
inline QString StagedFileName(const QString& fileName)
{
    return u'.' + fileName + QStringLiteral(".pwnew");
}
inline bool IsStagedFileName(const QString& fileName)
{
    return fileName.size() > 7 && fileName.startsWith(u'.') && fileName.endsWith(QLatin1String(".pwnew"));
}

// ----- writing ----------------------------------------------------------------------------------

// A screen's diagram in component text, as lines.
QStringList DiagramTextLines(const TMyScreen& screen);
// The nine lines of one screen's block.
QStringList ScreenBlockLines(const TMyScreen& screen);
// The screen section: empty, SCREEN_SECTION, empty, the blocks, ScreenCount, ActiveScreen, empty,
// SCREEN_SECTION_END, empty.
QStringList ScreenSectionLines(const std::vector<const TMyScreen*>& screens, const QString& activeScreenName);
// The project information: the target, and whether the resource collection lives beside the project;
// with a mark of the values kept unread (NotUnderstood.h), its line and an empty one before the
// end line.
QStringList ProjectInfoLines(const TargetConfig& target, bool externalResources, const QString& notUnderstoodMark = {});
// The whole project file, built in one buffer (what the save writes); the mark as in ProjectInfoLines.
void WriteProjectFileBytes(TextFileBuffer& out, const std::vector<const TMyScreen*>& screens,
                           const QString& activeScreenName, const TargetConfig& target, bool externalResources,
                           const QString& notUnderstoodMark = {});
// The same as lines.
QStringList ProjectFileLines(const std::vector<const TMyScreen*>& screens, const QString& activeScreenName,
                             const TargetConfig& target, bool externalResources, const QString& notUnderstoodMark = {});
// A screen file: the screen's diagram, then its screen section with ScreenCount 1 and an empty
// ActiveScreen, ending with the SCREEN_SECTION_END line.
QStringList ScreenFileLines(const TMyScreen& screen);

// "KEY" left-justified in 14 characters, "= " and the value.
QString ProjectInfoLine(const QString& key, const QString& value);
// A connection line: the name padded with blanks to 24 characters (a longer one is left whole),
// "= " and the value.
QString ConnectionLine(const QString& name, const QString& value);

// ----- reading ----------------------------------------------------------------------------------

// The text after the first "=", at most 255 characters, not trimmed (empty without "=").
QString ValueAfterEquals(const QString& line);
// Splits at the first "=" into a trimmed name and a trimmed value (the whole line trimmed is the
// name when there is no "=").
void SplitNameValue(const QString& line, QString& name, QString& value);

// The pre-2.0 XML form: first line exactly <?xml version="1.0"?>, second exactly <TESSEL_TP_PRJ>.
bool IsXmlProject(const QStringList& lines);
// The file version: the line two below "PROJECT_INFO_START" (whole line, letter case ignored)
// when it holds "VERSION", its value as an integer; 0 otherwise.
int ProjectFileVersion(const QStringList& lines);

// Index of the first line equal to text, trimmed and without regard to letter case; -1 when none.
int FindSectionLine(const QStringList& lines, const QString& text, int from = 0);
// The number after the first line whose trimmed text begins with "ScreenCount="; -1 when there
// is no such line, -2 when its value is not a number.
int ScreenCountOf(const QStringList& lines);
// The diagram texts: the component objects that stand before the screen section (the whole text
// when there is none). Throws FileError (ComponentTextError with the line) when they do not read.
// Project files are read whatever their size (the writer writes any size); screen files and other
// outside text keep the component text's limits.
enum class TextSizeLimit { Limited, Unlimited };
std::vector<ComponentObject> ReadDiagramTexts(const QStringList& lines, TextSizeLimit limit = TextSizeLimit::Limited);

// A project file that is not whole: message() is "line N: what is wrong", or only what is wrong
// where no line is to blame (line() 0: an empty file).
class DamagedProjectError : public FileError {
public:
    DamagedProjectError(int line, const QString& reason)
        : FileError(QStringLiteral("line %1: %2").arg(line).arg(reason)), m_line(line)
    {
    }
    explicit DamagedProjectError(const QString& reason) : FileError(reason), m_line(0) {}
    int line() const { return m_line; }

private:
    int m_line;
};
// The largest project of the pre-2.0 XML form that is converted: old projects are small.
constexpr qint64 kMaxXmlProjectBytes = 16 * 1024 * 1024;

// Looks at the head of a file before it is read whole: a project begins with its first diagram
// ("object", after blank lines at most) or is of the pre-2.0 XML form, no larger than such a
// project can be. Throws DamagedProjectError for a file that does not begin so ("the file is
// empty." for one without text) and FileError when the file cannot be read; reads no further
// than the first text.
void CheckProjectFileHead(const QString& fileName);
// The diagram texts of a project file after checking the file as a whole, before anything is
// opened: the diagram texts read, the screen section and the project information stand there
// with their end lines, ScreenCount names as many screens as there are diagram texts, and each is
// a screen diagram of known object classes. Throws DamagedProjectError.
// The screen names of the screen section (the lines from..to, 0-based, to excluded, up to its
// "ActiveScreen" line) must be identifiers, as object names are: they name the screens in the
// generated code. Throws DamagedProjectError for the first that is not.
void CheckScreenNames(const QStringList& lines, int from, int to);
std::vector<ComponentObject> CheckedProjectDiagrams(const QStringList& lines);
// The same, each diagram line emptied once it is read (TakeComponentTexts): opening a large
// project holds its diagram texts either as lines or as objects, never both whole. The lines of
// the screen section and the project information stay.
std::vector<ComponentObject> TakeCheckedProjectDiagrams(QStringList& lines);
// The lines of the screen section (between SCREEN_SECTION and SCREEN_SECTION_END, both excluded;
// to the end when the end line is missing; none without a SCREEN_SECTION line).
QStringList ScreenSectionOf(const QStringList& lines);

} // namespace pw
