/*
 * Writes and reads the line-based project file. The file holds one diagram text per screen, then
 * the screen section between SCREEN_SECTION and SCREEN_SECTION_END, then the project information
 * between PROJECT_INFO_START and PROJECT_INFO_END. The writers build these parts in that order,
 * either as lines (ProjectFileLines) or straight into a TextFileBuffer (WriteProjectFileBytes);
 * ScreenFileLines writes a single screen. On reading, FindSectionLine locates the markers, and
 * CheckProjectFileHead inspects a file's first bytes before it is read. TakeCheckedProjectDiagrams
 * parses the diagram texts and then checks the markers, screen names, screen count and classes in
 * a fixed order, turning each problem into a DamagedProjectError.
 */
#include "model/files/ProjectFileFormat.h"

#include "diagram/DiagramText.h"
#include "diagram/Registry.h"
#include "model/NameHelpers.h"
#include "model/files/NotUnderstood.h"
#include "model/settings/ProgramSettings.h"
#include "model/Screen.h"
#include "platform/BoolText.h"
#include "platform/ColorText.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <cctype>

namespace pw {

namespace {

const QString kTab = QStringLiteral("\t");

// Writes the start marker, the memo lines unchanged, the end marker and a blank line. An empty
// memo still gives both markers.
void AppendCodeBlock(QStringList& out, const char* start, const QStringList& memo, const char* end)
{
    out.append(QLatin1String(start));
    out.append(memo);
    out.append(QLatin1String(end));
    out.append(QString());
}

// The line from its first character that is not a blank. Projects have hundreds of thousands of
// lines, most of them indented: the searches below look at the first character before trimming
// the rest.
inline QStringView WithoutIndent(const QString& line)
{
    // A cheap loop first skips plain spaces, then any other whitespace such as tabs. Example:
    // "\t\tScreenName=A" gives "ScreenName=A". The view points into line and is valid only while
    // that string lives unchanged.
    const char16_t* p = reinterpret_cast<const char16_t*>(line.constData());
    const char16_t* end = p + line.size();
    while (p < end && *p == u' ')
        ++p;
    while (p < end && QChar(*p).isSpace())
        ++p;
    return QStringView(p, end);
}

// False when the two characters differ even with letter case ignored (ASCII only; anything else
// may be equal).
bool MayBeSameLetter(QChar a, QChar b)
{
    // Example: 'a' (0x61) and 'A' (0x41) both give 0x61 with bit 0x20 set, so they may be the same
    // letter. Some non-letters also pair this way, which is harmless because a true result only
    // lets the full comparison run.
    return a.unicode() >= 128 || b.unicode() >= 128 || (a.unicode() | 0x20) == (b.unicode() | 0x20);
}

QString Padded(const QString& text, int width)
{
    // Shorter text is padded with spaces; longer text is kept whole, not cut.
    return text.size() >= width ? text : text.leftJustified(width, u' ');
}

} // namespace

// ----- writing ----------------------------------------------------------------------------------

QStringList DiagramTextLines(const TMyScreen& screen)
{
    // The same text that WriteProjectFileBytes writes into its buffer, here split into lines.
    return SplitLines(WriteDiagramText(*screen.Diagram));
}

QStringList ScreenBlockLines(const TMyScreen& screen)
{
    // ScreenName gets one tab and the screen's settings get two. A blank line ends each block.
    const QString two = kTab + kTab;
    return {
        kTab + QStringLiteral("ScreenName=") + screen.Name,
        two + QStringLiteral("CurrentLayer=") + QString::number(screen.CurrentLayer),
        two + QStringLiteral("StartScreen=") + BoolToText(screen.StartScreen),
        two + QStringLiteral("StaticScreen=") + BoolToText(screen.StaticScreen),
        two + QStringLiteral("ScreenColor=") + ColorToString(screen.ScreenColor),
        two + QStringLiteral("ScreenOrientation=") + QString::number(screen.Orientation),
        two + QStringLiteral("ScreenShowGrid=") + BoolToText(screen.ShowGrid),
        two + QStringLiteral("ScreenGridColor=") + ColorToString(screen.GridColor),
        QString(),
    };
}

QStringList ScreenSectionLines(const std::vector<const TMyScreen*>& screens, const QString& activeScreenName)
{
    // ScreenCount is the number of screens given; the active name is written as it is passed, even
    // when empty.
    QStringList out = {QString(), QStringLiteral("SCREEN_SECTION"), QString()};
    for (const TMyScreen* screen : screens)
        out.append(ScreenBlockLines(*screen));
    out.append(kTab + QStringLiteral("ScreenCount=") + QString::number(screens.size()));
    out.append(kTab + QStringLiteral("ActiveScreen=") + activeScreenName);
    out.append(QString());
    out.append(QStringLiteral("SCREEN_SECTION_END"));
    out.append(QString());
    return out;
}

QString ProjectInfoLine(const QString& key, const QString& value)
{
    // Example: ("BOARD", "X") gives "BOARD" followed by nine spaces, then "= X".
    return Padded(key, 14) + QStringLiteral("= ") + value;
}

QString ConnectionLine(const QString& name, const QString& value)
{
    return Padded(name, 24) + QStringLiteral("= ") + value;
}

QStringList ProjectInfoLines(const TargetConfig& t, bool externalResources, const QString& notUnderstoodMark)
{
    const TouchPanelConfig& tp = t.TouchPanel;
    const TouchCalibration& calibration = tp.Calibration;
    const ResourceStorage& resources = t.Resources;
    QStringList out = {QStringLiteral("PROJECT_INFO_START"), QString()};
    // VERSION is always the third line from PROJECT_INFO_START, after the marker and a blank line.
    // ProjectFileVersion reads it from exactly there.
    out.append(ProjectInfoLine(QStringLiteral("VERSION"), QString::number(kProjectFileVersion)));
    out.append(ProjectInfoLine(QStringLiteral("BOARD"), t.Board));
    out.append(ProjectInfoLine(QStringLiteral("COMPILER"), t.Compiler));
    out.append(ProjectInfoLine(QStringLiteral("CONTROLLER"), t.Controller));
    // The size as the list shows it, whatever the orientation of the current screen.
    out.append(ProjectInfoLine(QStringLiteral("DIMENSIONS"), t.DisplaySize));
    out.append(ProjectInfoLine(QStringLiteral("DEVICE"), t.Device));
    out.append(ProjectInfoLine(QStringLiteral("CLOCK"), t.Clock));
    out.append(ProjectInfoLine(QStringLiteral("TP_CHECKED"), BoolToText(tp.Enabled)));
    out.append(ProjectInfoLine(QStringLiteral("READX_ADCHNO"), tp.ReadXChannel));
    out.append(ProjectInfoLine(QStringLiteral("READY_ADCHNO"), tp.ReadYChannel));
    out.append(QString());

    // The connections in the order the settings' group holds their slots, so with more than ten
    // connections the lines do not follow the slot numbers.
    out.append(QStringLiteral("TFT_CONNECTION_START"));
    // For each slot in the settings' order, every pin with that slot is written. A pin whose slot
    // is not in the order is not written at all.
    for (int slot : ProgramSettings::ConnectionFieldOrder())
        for (const DisplayPin& pin : t.DisplayPins)
            if (pin.Slot == slot)
                out.append(ConnectionLine(pin.Name, pin.Pin));
    out.append(QStringLiteral("TFT_CONNECTION_END"));
    out.append(QString());

    // Off ARM_ST devices the direction lines go by the generated code's names, on them by the
    // settings' field names.
    const bool armSt = t.Architecture == _arARM_ST;
    const std::pair<QString, const TouchPin*> touchLines[] = {
        {kDriveAName, &tp.DriveA},
        {kDriveBName, &tp.DriveB},
        {armSt ? QStringLiteral("DRIVEX_LEFT_DIRECTION") : kDriveADirectionName, &tp.DriveADirection},
        {armSt ? QStringLiteral("DRIVEX_RIGHT_DIRECTION") : kDriveBDirectionName, &tp.DriveBDirection},
    };
    out.append(QStringLiteral("TP_CONNECTION_START"));
    // Touch pins that are not Listed are left out, so this block can be empty.
    for (const auto& [key, pin] : touchLines)
        if (pin->Listed)
            out.append(ConnectionLine(key, pin->Pin));
    out.append(QStringLiteral("TP_CONNECTION_END"));
    out.append(QString());

    AppendCodeBlock(out, "ADC_CODE_START", tp.AdcInitCode, "ADC_CODE_END");
    AppendCodeBlock(out, "INIT_MCU_CODE_START", t.McuInitCode, "INIT_MCU_CODE_END");
    // This line and EXT_RSRC below are not padded like the other information lines.
    out.append(QStringLiteral("EXT_MEM_TYPE=") + resources.Medium);
    AppendCodeBlock(out, "EXT_MEM_DECL_CODE_START", resources.DeclarationCode, "EXT_MEM_DECL_CODE_END");
    AppendCodeBlock(out, "INIT_EXT_MEM_CODE_START", resources.InitCode, "INIT_EXT_MEM_CODE_END");
    AppendCodeBlock(out, "GET_DATA_CODE_START", resources.ReadCode, "GET_DATA_CODE_END");

    out.append(ProjectInfoLine(QStringLiteral("THRESHOLD"), tp.Threshold));
    out.append(ProjectInfoLine(QStringLiteral("XMIN"), calibration.XMin));
    out.append(ProjectInfoLine(QStringLiteral("XMAX"), calibration.XMax));
    out.append(ProjectInfoLine(QStringLiteral("YMIN"), calibration.YMin));
    out.append(ProjectInfoLine(QStringLiteral("YMAX"), calibration.YMax));
    out.append(ProjectInfoLine(QStringLiteral("CALIBRATION"),
                               calibration.Preset ? QStringLiteral("Preset") : QStringLiteral("Manual")));
    out.append(ProjectInfoLine(QStringLiteral("TP_ENABLE"), tp.Enabled ? QStringLiteral("1") : QStringLiteral("0")));
    out.append(QString());

    out.append(ProjectInfoLine(QStringLiteral("RSRC_FORMAT"),
                               resources.External ? QStringLiteral("BINARY") : QStringLiteral("CODE")));
    out.append(ProjectInfoLine(QStringLiteral("RSRC_JPEG2BMP"), BoolToText(resources.JpegAsBmp)));
    out.append(ProjectInfoLine(QStringLiteral("RSRC_FILESYS"), BoolToText(resources.FileSystem)));
    out.append(QStringLiteral("EXT_RSRC = ") + BoolToText(externalResources));
    out.append(QString());
    out.append(QStringLiteral("//FONT SPACE OPTIONS"));
    out.append(QStringLiteral("ONE_PIXEL_SPACE_WIDTH = ") + BoolToText(t.OnePixelSpace));
    out.append(QString());
    // Written only for a non-empty mark, and always just before PROJECT_INFO_END.
    if (!notUnderstoodMark.isEmpty()) {
        out.append(NotUnderstoodMarkLine(notUnderstoodMark));
        out.append(QString());
    }
    out.append(QStringLiteral("PROJECT_INFO_END"));
    return out;
}

QStringList ProjectFileLines(const std::vector<const TMyScreen*>& screens, const QString& activeScreenName,
                             const TargetConfig& target, bool externalResources, const QString& notUnderstoodMark)
{
    // Must keep the same order as WriteProjectFileBytes, which writes the same parts directly into
    // a buffer.
    QStringList out;
    for (const TMyScreen* screen : screens)
        out.append(DiagramTextLines(*screen));
    out.append(ScreenSectionLines(screens, activeScreenName));
    out.append(ProjectInfoLines(target, externalResources, notUnderstoodMark));
    return out;
}

void WriteProjectFileBytes(TextFileBuffer& out, const std::vector<const TMyScreen*>& screens,
                           const QString& activeScreenName, const TargetConfig& target, bool externalResources,
                           const QString& notUnderstoodMark)
{
    for (const TMyScreen* screen : screens)
        WriteDiagramText(*screen->Diagram, out);
    out.AppendLines(ScreenSectionLines(screens, activeScreenName));
    out.AppendLines(ProjectInfoLines(target, externalResources, notUnderstoodMark));
}

QStringList ScreenFileLines(const TMyScreen& screen)
{
    QStringList out = DiagramTextLines(screen);
    // The section here holds ScreenCount=1 and an empty ActiveScreen. removeLast drops the blank
    // line that ScreenSectionLines adds after SCREEN_SECTION_END.
    out.append(ScreenSectionLines({&screen}, QString()));
    // The screen file ends with the SCREEN_SECTION_END line.
    out.removeLast();
    return out;
}

// ----- reading ----------------------------------------------------------------------------------

QString ValueAfterEquals(const QString& line)
{
    // Returns the text after the first '=', untrimmed and at most 255 characters long. "A=b=c"
    // gives "b=c"; a line without '=' gives an empty string.
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.mid(eq + 1, 255);
}

void SplitNameValue(const QString& line, QString& name, QString& value)
{
    // Splits at the first '='. A line without one becomes a trimmed name with an empty value.
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) {
        name = line.trimmed();
        value.clear();
        return;
    }
    name = line.left(eq).trimmed();
    value = line.mid(eq + 1).trimmed();
}

bool IsXmlProject(const QStringList& lines)
{
    // Only the first two lines are compared, exactly. Unlike CheckProjectFileHead, no leading
    // blank lines or spaces are allowed.
    return lines.size() >= 2 && lines[0] == QLatin1String("<?xml version=\"1.0\"?>") &&
           lines[1] == QLatin1String("<TESSEL_TP_PRJ>");
}

int FindSectionLine(const QStringList& lines, const QString& text, int from)
{
    for (int i = std::max(from, 0); i < lines.size(); ++i) {
        // A line seldom ends in the text's last letter: most are passed on that, without a look
        // at their indent. (A line ending in a blank is left to the full test.) The diagram
        // lines of an opened project are emptied as they are read, and passed first of all.
        const QString& whole = lines[i];
        // Example: while searching for "SCREEN_SECTION", the line "  Left = 10" ends in '0', not
        // 'N', and is skipped. An empty search text turns both quick tests off, so the first line
        // that is blank after trimming matches.
        if (!text.isEmpty() &&
            (whole.isEmpty() || (!whole.back().isSpace() && !MayBeSameLetter(whole.back(), text.back()))))
            continue;
        const QStringView line = WithoutIndent(whole);
        if (!text.isEmpty() && (line.isEmpty() || !MayBeSameLetter(line.front(), text.front())))
            continue;
        if (SameTextIgnoringCase(line.trimmed(), text))
            return i;
    }
    return -1;
}

int ProjectFileVersion(const QStringList& lines)
{
    // The marker must match a whole line ignoring case, but untrimmed, unlike FindSectionLine.
    // Example: "VERSION       = 5" two lines after the marker gives 5.
    static const QString infoStart = QStringLiteral("PROJECT_INFO_START");
    int start = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (SameTextIgnoringCase(lines[i], infoStart)) {
            start = i;
            break;
        }
    // Returns 0 for no information block, for a missing third line, for a line without VERSION, or
    // for a value that is not a number.
    if (start < 0 || start + 2 >= lines.size())
        return 0;
    const QString& line = lines[start + 2];
    if (!line.contains(QLatin1String("VERSION")))
        return 0;
    bool ok = false;
    const int version = ValueAfterEquals(line).trimmed().toInt(&ok);
    return ok ? version : 0;
}

namespace {

// 1-based number of the first line from `from` whose trimmed text begins with start; 0 when none.
int LineStartingWith(const QStringList& lines, QLatin1String start, int from = 0)
{
    // Returns a 1-based number so that 0 can mean none. The first-character test skips most lines
    // before startsWith runs. The comparison keeps letter case, and the search covers the whole
    // file, not only one section.
    for (int i = std::max(from, 0); i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const QStringView line = WithoutIndent(lines[i]);
        if (!line.isEmpty() && line.front() == QLatin1Char(start.front()) && line.startsWith(start))
            return i + 1;
    }
    return 0;
}

const QLatin1String kScreenCountKey("ScreenCount=");

// ScreenCountOf for the 1-based number of its line (LineStartingWith, 0: none).
int ScreenCountOnLine(const QStringList& lines, int lineNumber)
{
    // Returns -1 when there is no line and -2 when the value is not a number; any other number,
    // zero and negatives included, is returned as read. Example: "\tScreenCount=3" gives 3.
    if (lineNumber == 0)
        return -1;
    bool ok = false;
    const int count = ValueAfterEquals(WithoutIndent(lines[lineNumber - 1]).trimmed().toString()).trimmed().toInt(&ok);
    return ok ? count : -2;
}

// The diagram texts before the line numbered section (0-based; -1: all lines).
std::vector<ComponentObject> DiagramTextsBefore(const QStringList& lines, int section, TextSizeLimit limit)
{
    // A section of -1 parses every line. Only Unlimited lifts ReadComponentTexts' default limits.
    const qsizetype count = section < 0 ? lines.size() : section;
    return limit == TextSizeLimit::Unlimited ? ReadComponentTexts(lines, count, ComponentTextLimits::Unlimited())
                                             : ReadComponentTexts(lines, count);
}

} // namespace

int ScreenCountOf(const QStringList& lines)
{
    // Reads the first line anywhere in the file that begins with "ScreenCount=" after its indent.
    return ScreenCountOnLine(lines, LineStartingWith(lines, kScreenCountKey));
}

std::vector<ComponentObject> ReadDiagramTexts(const QStringList& lines, TextSizeLimit limit)
{
    // Stops at SCREEN_SECTION; a file without that line is parsed whole.
    return DiagramTextsBefore(lines, FindSectionLine(lines, QStringLiteral("SCREEN_SECTION")), limit);
}

void CheckProjectFileHead(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(
            QStringLiteral("Cannot open file \"%1\": %2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
    // Blank lines may come first; they are passed a piece at a time.
    int line = 1;
    QByteArray head;
    // Reads 4096-byte pieces and skips whitespace, counting newlines so that errors name the line
    // of the first word. A file that is empty or holds only whitespace is reported as empty.
    for (;;) {
        const QByteArray piece = file.read(4096);
        if (piece.isEmpty())
            throw DamagedProjectError(QStringLiteral("the file is empty."));
        qsizetype i = 0;
        for (; i < piece.size() && std::isspace(static_cast<unsigned char>(piece[i])); ++i)
            if (piece[i] == '\n')
                ++line;
        if (i < piece.size()) {
            // Takes up to 64 more bytes so that the first word is whole even when a piece ends
            // inside it.
            head = piece.mid(i) + file.read(64);
            break;
        }
    }
    static const QByteArray xmlForm = QByteArrayLiteral("<?xml version=\"1.0\"?>");
    // The XML form counts only when nothing but spaces comes before it on the first line.
    if (line == 1 && head.startsWith(xmlForm)) {
        const QByteArray next = head.mid(xmlForm.size()).trimmed();
        if (next.startsWith("<TESSEL_TP_PRJ>")) {
            // The converter reads such a file whole: one larger than an old project can be is
            // refused here, before it is read or anything is asked.
            if (file.size() > kMaxXmlProjectBytes) {
                // One decimal, rounded down: the size is never said larger than it is.
                const qint64 tenths = file.size() * 10 >> 20;
                throw DamagedProjectError(
                    QStringLiteral("the file begins as an older XML project but holds %1.%2 MB, more than the %3 MB "
                                   "such a project can hold.")
                        .arg(tenths / 10)
                        .arg(tenths % 10)
                        .arg(kMaxXmlProjectBytes >> 20));
            }
            return;
        }
    }
    // The first word (or sign) is the reader's first token; named as the reader would name it.
    const auto isWordChar = [&head](qsizetype i) {
        const auto c = static_cast<unsigned char>(head[i]);
        return c < 0x80 && (std::isalnum(c) || c == '_');
    };
    qsizetype wordEnd = 0;
    while (wordEnd < head.size() && wordEnd < 64 && isWordChar(wordEnd))
        ++wordEnd;
    // A first byte that is not a word character becomes a word of its own, so "<html>" is reported
    // as '<'.
    const QByteArray word = head.left(std::max<qsizetype>(wordEnd, 1));
    // The word must be followed by whitespace within head. "object" at the very end of the file,
    // or a word longer than 64 characters, fails this test.
    const bool endsThere = wordEnd < head.size() && std::isspace(static_cast<unsigned char>(head[wordEnd]));
    const QByteArray keyword = word.toLower();
    // Example: "OBJECT\tScreen1: TDiagram" passes, since letter case is ignored.
    if (endsThere && (keyword == "object" || keyword == "inherited" || keyword == "inline"))
        return;
    throw DamagedProjectError(line, QStringLiteral("'object' expected but '%1' found").arg(DecodeCp1252(word)));
}

void CheckScreenNames(const QStringList& lines, int from, int to)
{
    static const QLatin1String key("ScreenName=");
    // Checks lines from `from` up to, but not including, `to`, and stops at the first line
    // beginning with "ActiveScreen". The error gives the 1-based line number.
    for (int i = std::max(from, 0); i < std::min(to, int(lines.size())); ++i) {
        const QStringView line = WithoutIndent(lines[i]);
        if (line.startsWith(QLatin1String("ActiveScreen")))
            return;
        if (!line.startsWith(key))
            continue;
        const QString name = ValueAfterEquals(line.trimmed().toString());
        if (!IsIdentifier(name))
            throw DamagedProjectError(i + 1, QStringLiteral("the screen name \"%1\" is not an identifier.").arg(name));
    }
}

std::vector<ComponentObject> CheckedProjectDiagrams(const QStringList& lines)
{
    // Works on a copy, so whatever TakeCheckedProjectDiagrams does to its lines does not reach the
    // caller's list.
    QStringList taken = lines;
    return TakeCheckedProjectDiagrams(taken);
}

std::vector<ComponentObject> TakeCheckedProjectDiagrams(QStringList& lines)
{
    // Taken before parsing; as a 1-based number it is the last line, cited by the "file ends"
    // errors.
    const int lastLine = int(lines.size());
    // Each search runs through the whole file once.
    const int section = FindSectionLine(lines, QStringLiteral("SCREEN_SECTION"));
    std::vector<ComponentObject> diagrams;
    try {
        // The diagram texts are parsed before the section's presence is checked. In a file with no
        // section, a parse error is reported before the missing section is.
        diagrams = TakeComponentTexts(lines, section < 0 ? lines.size() : section, ComponentTextLimits::Unlimited());
    } catch (const ComponentTextError& e) {
        throw DamagedProjectError(e.line(), e.reason());
    }
    if (section < 0)
        throw DamagedProjectError(lastLine,
                                  QStringLiteral("the file ends before its screen section (\"SCREEN_SECTION\")."));
    const int sectionEnd = FindSectionLine(lines, QStringLiteral("SCREEN_SECTION_END"), section + 1);
    if (sectionEnd < 0)
        throw DamagedProjectError(
            lastLine, QStringLiteral("the file ends inside its screen section (no \"SCREEN_SECTION_END\")."));
    CheckScreenNames(lines, section + 1, sectionEnd);
    const int countLine = LineStartingWith(lines, kScreenCountKey);
    const int count = ScreenCountOnLine(lines, countLine);
    // Reports the missing line at SCREEN_SECTION_END's 1-based number.
    if (count == -1)
        throw DamagedProjectError(sectionEnd + 1,
                                  QStringLiteral("the screen section holds no screen count (\"ScreenCount=\")."));
    // A count of zero or less and a value that is not a number (-2) both fail here.
    if (count < 1)
        throw DamagedProjectError(countLine, QStringLiteral("the screen count is not valid."));
    // Example: three diagrams with "ScreenCount=2" give "the file holds 3 screen diagrams but
    // names 2 screens".
    if (int(diagrams.size()) != count)
        throw DamagedProjectError(
            countLine, QStringLiteral("the file holds %1 screen diagrams but names %2 screens (\"ScreenCount=%2\").")
                           .arg(diagrams.size())
                           .arg(count));
    // The information block is searched for only after the screen section's end, and its end
    // marker only after its start.
    const int info = FindSectionLine(lines, QStringLiteral("PROJECT_INFO_START"), sectionEnd + 1);
    if (info < 0)
        throw DamagedProjectError(
            lastLine, QStringLiteral("the file ends before its project information (\"PROJECT_INFO_START\")."));
    if (FindSectionLine(lines, QStringLiteral("PROJECT_INFO_END"), info + 1) < 0)
        throw DamagedProjectError(
            lastLine, QStringLiteral("the file ends inside its project information (no \"PROJECT_INFO_END\")."));
    for (const ComponentObject& d : diagrams) {
        // The class name is compared ignoring case. Only a diagram's direct children are checked
        // against the class registry; deeper nested objects are not.
        if (d.className.compare(QLatin1String(kDiagramClassName), Qt::CaseInsensitive) != 0)
            throw DamagedProjectError(d.line,
                                      QStringLiteral("\"%1: %2\" is not a screen diagram.").arg(d.name, d.className));
        for (const ComponentObject& object : d.children)
            if (!ClassRegistry::Instance().IsRegistered(object.className))
                throw DamagedProjectError(d.line,
                                          QStringLiteral("screen diagram %1 holds an object of the unknown class %2.")
                                              .arg(d.name, object.className));
    }
    return diagrams;
}

QStringList ScreenSectionOf(const QStringList& lines)
{
    const int start = FindSectionLine(lines, QStringLiteral("SCREEN_SECTION"));
    if (start < 0)
        return {};
    const int end = FindSectionLine(lines, QStringLiteral("SCREEN_SECTION_END"), start + 1);
    return lines.mid(start + 1, end < 0 ? -1 : end - start - 1);
}

} // namespace pw
