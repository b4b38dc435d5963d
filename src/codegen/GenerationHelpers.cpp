#include "codegen/GenerationHelpers.h"

#include "codegen/EventRoutines.h"
#include "codegen/GeneratedFile.h"
#include "model/objects/DisplayObjects.h"
#include "model/settings/TargetConfig.h"
#include "model/Screen.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <map>

namespace pw {

// ----- screens -----------------------------------------------------------------------------------

int GetScreenID(const std::vector<const TMyScreen*>& screens, const TMyScreen* screen)
{
    int index = 0;
    for (const TMyScreen* s : screens) {
        if (s == screen)
            break;
        if (s->StaticScreen == screen->StaticScreen)
            ++index;
    }
    return screen->StaticScreen ? 0x8000 + index : index;
}

int GetScreenIndex(const std::vector<const TMyScreen*>& screens, const TMyScreen* screen)
{
    const auto it = std::find(screens.begin(), screens.end(), screen);
    return it == screens.end() ? -1 : int(it - screens.begin());
}

std::vector<ScreenObject> ScreenObjects(const TMyScreen* screen)
{
    std::vector<ScreenObject> objects;
    if (!screen || !screen->Diagram)
        return objects;
    const Diagram& diagram = *screen->Diagram;
    objects.reserve(size_t(diagram.ControlCount()));
    for (int i = 0, n = diagram.ControlCount(); i < n; ++i) {
        const DisplayObject* object = KnownObject(diagram.Control(i));
        if (!object)
            continue;
        objects.push_back({object, ObjectKindCodeOf(*object), int(objects.size())});
    }
    return objects;
}

int CountScreenObjectsOfKind(const TMyScreen* screen, int code)
{
    if (!IsKnownKindCode(code) || !screen || !screen->Diagram)
        return 0;
    int count = 0;
    for (int i = 0, n = screen->Diagram->ControlCount(); i < n; ++i) {
        if (ObjectKindCodeOf(screen->Diagram->Control(i)) == code)
            ++count;
    }
    return count;
}

int CountScreenObjects(const TMyScreen* screen)
{
    if (!screen || !screen->Diagram)
        return 0;
    int count = 0;
    for (int i = 0, n = screen->Diagram->ControlCount(); i < n; ++i) {
        if (ObjectKindCodeOf(screen->Diagram->Control(i)) != kcNone)
            ++count;
    }
    return count;
}

int MaxObjectsPerScreen(int language)
{
    return language == LanguageC ? 256 : 255;
}

// ----- names and types ---------------------------------------------------------------------------

QString GetConstTextInfix(TArchitecture architecture, bool constantForm)
{
    if (!constantForm || architecture == _arPIC32 || architecture == _arARM || architecture == _arARM_ST)
        return {};
    return QStringLiteral("Const_");
}

bool NeedsTextAlignType(KindSet used)
{
    for (int code : {1, 2, 3, 4, 11, 12, 21, 22}) {
        if (HasKind(used, code))
            return true;
    }
    return false;
}

QString PadName22(const QString& text)
{
    return text.leftJustified(22, u' ');
}

QString GetCoordTypeName(int language, int displayWidth, int displayHeight)
{
    const bool wide = displayWidth >= 256 || displayHeight >= 256;
    switch (language) {
    case LanguageC: return wide ? QStringLiteral("unsigned int") : QStringLiteral("char        ");
    case LanguagePascal:
    case LanguageBasic: return wide ? QStringLiteral("word") : QStringLiteral("byte");
    default: return {};
    }
}

QString GetCoordTypeName(const GeneratorState& g)
{
    return GetCoordTypeName(g.Language(), g.target().DisplayWidth, g.target().DisplayHeight);
}

QString CaptionLengthVariable(const TargetConfig& target)
{
    return target.WideCaptionCounters ? QStringLiteral("caption_length_16bit") : QStringLiteral("caption_length");
}

QString CaptionHeightVariable(const TargetConfig& target)
{
    return target.WideCaptionCounters ? QStringLiteral("caption_height_16bit") : QStringLiteral("caption_height");
}

namespace {

bool IsControlCharacter(QChar c)
{
    return c.unicode() < 32 || c.unicode() == 127;
}

QString QuoteC(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    out += u'"';
    for (QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\'': out += QLatin1String("\\'"); break;
        case '?': out += QLatin1String("\\?"); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            if (IsControlCharacter(c))
                out += QStringLiteral("\\%1").arg(c.unicode(), 3, 8, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

// Pascal and Basic have no escapes in their literals: the language's quote (and any control
// character, which would break the generated line) is joined to the quoted runs as Chr(n). The
// layout of the joins is the established one: "it's" gives 'it' + Chr(39) + 's', a text of one
// quote gives Chr(39) + '' and a text ending in a quote gets no closing quote.
QString QuoteWithChr(const QString& text, QChar quote)
{
    const auto special = [quote](QChar c) { return c == quote || IsControlCharacter(c); };
    const auto chr = [](QChar c) { return QStringLiteral("Chr(%1)").arg(c.unicode()); };
    const qsizetype n = text.size();
    QString out;
    out.reserve(n + 8);
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        const bool nextIsSpecial = i + 1 < n && special(text[i + 1]);
        if (special(c)) {
            if (i > 0 && i == n - 1)
                out += chr(c);
            else
                out += chr(c) + QStringLiteral(" + ") + (nextIsSpecial ? QString() : QString(quote));
        } else {
            out += c;
            if (nextIsSpecial)
                out += quote + QStringLiteral(" + ");
        }
    }
    const bool startsSpecial = n > 0 && special(text[0]);
    const bool endsWithChr = n > 1 && special(text[n - 1]);
    if (!startsSpecial)
        out.prepend(quote);
    if (!endsWithChr)
        out += quote;
    return out;
}

} // namespace

QString QuoteStringLiteral(int language, const QString& text)
{
    switch (language) {
    case LanguageC: return QuoteC(text);
    case LanguagePascal: return QuoteWithChr(text, u'\'');
    case LanguageBasic: return QuoteWithChr(text, u'"');
    default: return text;
    }
}

bool IsObjectStatic(const DisplayObject* object)
{
    if (!object)
        return false;
    switch (object->Kind()) {
    case ObjectKind::CheckBox:
    case ObjectKind::RadioButton:
    case ObjectKind::ProgressBar: return false;
    default: return object->Static_;
    }
}

bool IsObjectStatic(const DiagramControl* control)
{
    return IsObjectStatic(KnownObject(control));
}

// ----- character ranges ---------------------------------------------------------------------------

namespace {

const TDgrTextBlock* CaptionedObject(const DiagramControl* control)
{
    return control && !control->IsGroup() ? dynamic_cast<const TDgrTextBlock*>(control) : nullptr;
}

} // namespace

bool GetObjectCharRange(const DiagramControl* control, int& first, int& last)
{
    const TDgrTextBlock* text = CaptionedObject(control);
    first = text ? text->StartChar : 0;
    last = text ? text->EndChar : 0;
    return text != nullptr;
}

bool SetObjectCharRange(DiagramControl* control, int first, int last)
{
    auto* text = control && !control->IsGroup() ? dynamic_cast<TDgrTextBlock*>(control) : nullptr;
    if (!text)
        return false;
    text->StartChar = first;
    text->EndChar = last;
    return true;
}

bool CaptionFontRange(const DiagramControl* control, FontCharRange& range)
{
    const TDgrTextBlock* text = CaptionedObject(control);
    if (!text)
        return false;
    const DiagramFont font = text->TextCells.empty() ? text->Font : text->TextCells[0].Font;
    range.FaceName = font.Name;
    range.Size = font.Size;
    range.Style = font.Style;
    range.StartChar = text->StartChar;
    range.EndChar = text->EndChar;
    return true;
}

void MergeFontCharRanges(std::vector<FontCharRange>& keys, const std::vector<const DiagramControl*>& captionObjects)
{
    for (const DiagramControl* control : captionObjects) {
        FontCharRange object;
        if (!CaptionFontRange(control, object))
            continue;
        for (FontCharRange& key : keys) {
            if (key.FaceName != object.FaceName || key.Size != object.Size || key.Style != object.Style)
                continue;
            key.StartChar = std::min(key.StartChar, object.StartChar);
            key.EndChar = std::max(key.EndChar, object.EndChar);
        }
    }
}

// ----- event routines -----------------------------------------------------------------------------

QStringList EventProcDeclarationLines(const GeneratorState& g, bool external)
{
    const int language = g.Language();
    QStringList lines;
    for (const QString& name : ProjectRoutineNames(g)) {
        if (language == LanguagePascal)
            lines << QStringLiteral("procedure ") + name +
                         (external ? QStringLiteral("(); external;") : QStringLiteral("();"));
        else if (language == LanguageBasic)
            lines << QStringLiteral("sub procedure ") + name +
                         (external ? QStringLiteral("() external") : QStringLiteral("()"));
    }
    return lines;
}

void WriteEventProcDeclarations(GeneratedFile& file, const GeneratorState& g, bool external)
{
    WriteLines(file, EventProcDeclarationLines(g, external));
}

QString EventsCodeFilePath(const QString& projectFileName, const QString& compilerName, int language)
{
    const QFileInfo info(projectFileName);
    const QString name = info.completeBaseName();
    return info.absolutePath() + u'/' + name + QStringLiteral("_Code/") + compilerName + u'/' + name +
           QStringLiteral("_events_code") + SourceExtensionOf(language);
}

EventRoutineRange FindEventRoutine(const QStringList& lines, int language, const QString& routineName)
{
    return EventRoutineIndex(lines, language).Find(routineName);
}

bool ExtractEventHandler(const QString& eventsFilePath, int language, const QString& routineName, QStringList& lines)
{
    if (language != LanguageBasic)
        return false;
    QFile file(eventsFilePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QStringList text = SplitLines(DecodeCp1252(file.readAll()));
    const EventRoutineRange r = FindEventRoutine(text, LanguageBasic, routineName);
    // The routine is looked up as it is named, letter case included.
    if (!r.found || !text[r.header].contains(QStringLiteral("sub procedure ") + routineName))
        return false;
    lines += text.mid(r.bodyBegin, r.bodyEnd - r.bodyBegin);
    return r.complete;
}

QStringList EventRoutineLines(int language, const QString& routineName, const QStringList& body)
{
    switch (language) {
    case LanguageC:
        return QStringList{QStringLiteral("void ") + routineName + QStringLiteral("() {")} + body +
               QStringList{QStringLiteral("}")};
    case LanguagePascal:
        return QStringList{QStringLiteral("procedure ") + routineName + QStringLiteral("();"),
                           QStringLiteral("  begin")} +
               body + QStringList{QStringLiteral("  end;"), QString()};
    case LanguageBasic:
        return QStringList{QStringLiteral("sub procedure ") + routineName + QStringLiteral("()")} + body +
               QStringList{QStringLiteral("end sub"), QString()};
    default: return {};
    }
}

void AppendEventRoutines(QStringList& lines, int language, const QList<QStringList>& routines)
{
    QStringList inserted;
    for (const QStringList& routine : routines) {
        // C routines follow one another after an empty line; Pascal and Basic ones end with one.
        if (language == LanguageC && (!inserted.isEmpty() || (!lines.isEmpty() && !lines.last().trimmed().isEmpty())))
            inserted << QString();
        inserted += routine;
    }
    if (inserted.isEmpty())
        return;
    if (language == LanguageC) {
        lines += inserted;
        return;
    }
    // The routines belong inside the unit: before the "end." that closes it, whatever follows it.
    InsertBeforeUnitEnd(lines, EventRoutineIndex(lines, language), inserted);
}

namespace {

QString WithoutBlanks(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if (!c.isSpace())
            out += c;
    return out;
}

// The parts of the frame the generator writes around a routine's body (EventRoutineLines), in
// order and without blanks: the header, the opening of the body ("{", "begin") and the routine's
// end. C's header line holds its opening brace too; users also put the brace on a line of its own.
QStringList FrameParts(int language, const QString& routineName)
{
    QStringList parts;
    for (const QString& line : EventRoutineLines(language, routineName, {})) {
        const QString part = WithoutBlanks(line);
        if (part.size() > 1 && part.endsWith(u'{'))
            parts << part.chopped(1) << QStringLiteral("{");
        else if (!part.isEmpty())
            parts << part;
    }
    return parts;
}

// The line holds the frame and nothing else, blanks aside: one or more of its parts in their order
// (a C header and its brace, or a whole empty routine, may share a line).
bool IsBareFrameLine(const QString& line, int language, const QStringList& frame)
{
    const QString text = WithoutBlanks(line);
    const Qt::CaseSensitivity cs = language == LanguageC ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype at = 0;
    for (const QString& part : frame)
        if (text.mid(at, part.size()).compare(part, cs) == 0)
            at += part.size();
    return !text.isEmpty() && at == text.size();
}

// Every line of the routine r that holds something the user wrote, in order: the lines from its
// header to its end, less the frame lines that hold only the frame (the generator's own; a change
// of language writes the new language's frame in their place). Text beside the frame (code on the
// "begin" line, a comment after the header, a routine on one line) keeps its whole line. A
// routine cut off by the end of the file runs to the last line before the file's own "end.".
QStringList RoutineUserLines(const QStringList& lines, int language, const QString& routineName,
                             const EventRoutineRange& r)
{
    if (!r.found)
        return {};
    int last = r.complete ? r.end : int(lines.size()) - 1;
    if (!r.complete && language != LanguageC)
        while (last > r.header && (lines[last].trimmed().isEmpty() ||
                                   lines[last].trimmed().compare(QLatin1String("end."), Qt::CaseInsensitive) == 0))
            --last;
    const QStringList frame = FrameParts(language, routineName);
    QStringList own;
    for (int i = r.header; i <= last; ++i) {
        const bool body = i >= r.bodyBegin && i < r.bodyEnd;
        const bool frameLine = i == r.header || (r.complete && i == r.end) || i == r.bodyBegin - 1;
        if (body || !frameLine || !IsBareFrameLine(lines[i], language, frame))
            own << lines[i];
    }
    return own;
}

bool HoldsText(const QStringList& lines)
{
    return std::any_of(lines.begin(), lines.end(), [](const QString& line) { return !line.trimmed().isEmpty(); });
}

} // namespace

QStringList CommentedEventRoutine(int language, const QString& routineName, int fromLanguage,
                                  const QStringList& fromLines, const EventRoutineRange& r)
{
    const QStringList own = RoutineUserLines(fromLines, fromLanguage, routineName, r);
    return EventRoutineLines(language, routineName,
                             HoldsText(own) ? CommentedOut(language, own) : QStringList{QString()});
}

QStringList CarryEventHandlers(const QString& fromFile, int fromLanguage, int toLanguage,
                               const QStringList& routineNames, QStringList& lines)
{
    QFile file(fromFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList source = SplitLines(DecodeCp1252(file.readAll()));
    // Each file is read once, whatever the number of routines; the routines' places in lines are
    // those before any of them changed.
    const EventRoutineIndex from(source, fromLanguage);
    const EventRoutineIndex to(lines, toLanguage);
    const QString comment = LineCommentOf(fromLanguage);
    QStringList carried;
    QList<QStringList> appended;
    std::map<int, std::pair<int, QStringList>> replaced; // old header line -> its last line, new routine
    for (const QString& routineName : routineNames) {
        const EventRoutineRange r = from.Find(routineName);
        if (!r.found || !r.complete)
            continue;
        QStringList routine = CommentedEventRoutine(toLanguage, routineName, fromLanguage, source, r);
        if (routine.isEmpty())
            continue;
        // Comments, such as the lines an earlier change of language kept there, carry no code.
        const QStringList own = RoutineUserLines(source, fromLanguage, routineName, r);
        const bool holdsCode = std::any_of(own.begin(), own.end(), [&comment](const QString& line) {
            const QString text = line.trimmed();
            return !text.isEmpty() && !text.startsWith(comment);
        });
        const EventRoutineRange old = to.Find(routineName);
        if (!old.found) {
            appended << routine;
            carried << routineName;
            continue;
        }
        // A routine of the new language stays as the user left it: it gives way only when it holds
        // nothing of the user's and the old one holds code.
        if (!holdsCode || !old.complete || HoldsText(RoutineUserLines(lines, toLanguage, routineName, old))) {
            if (holdsCode)
                carried << routineName;
            continue;
        }
        int last = old.end;
        // The empty line the generator writes after a Pascal or Basic routine goes with it.
        if (toLanguage != LanguageC && last + 1 < lines.size() && lines[last + 1].trimmed().isEmpty())
            ++last;
        replaced[old.header] = {last, std::move(routine)};
        carried << routineName;
    }
    if (!replaced.empty()) {
        QStringList out;
        out.reserve(lines.size());
        for (int i = 0; i < lines.size();) {
            const auto it = replaced.find(i);
            if (it == replaced.end()) {
                out << lines[i++];
                continue;
            }
            out += it->second.second;
            i = it->second.first + 1;
        }
        lines = out;
    }
    AppendEventRoutines(lines, toLanguage, appended);
    return carried;
}

} // namespace pw
