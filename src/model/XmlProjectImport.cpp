/*
 * Turns an old XML project document into the lines of the current text project format.
 * ConvertXmlProjectLines checks the size and encoding and parses the document. It then reads
 * handler names from the old events-code file beside the project and has ScreenBuilder make one
 * screen per child of SCREENS, with objects from each screen's third child on. Each screen's
 * diagram text follows, then the SCREEN_SECTION and the PROJECT_INFO block. A damaged document
 * throws FileError. A missing compiler, events file or marker only shows a warning box, and
 * conversion goes on.
 */
#include "model/XmlProjectImport.h"

#include "diagram/DiagramText.h"
#include "model/Boards.h"
#include "model/DisplayObjects.h"
#include "model/NameHelpers.h"
#include "model/ProjectFileFormat.h"
#include "model/Screen.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>

namespace pw {

namespace {

const QString kTab = QStringLiteral("\t");

void Message(const QString& text)
{
    // A warning box with only an OK button, for problems that do not stop the conversion.
    dmDialogs().MessageBox(text, MsgIcon::Warning, MsgButtons::Ok);
}

// A text of the document as it may stand in one line of the project file: line breaks and other
// control characters would split the line or cut the section it stands in.
QString OneLine(QString text)
{
    // Tabs go too, since they are below 0x20; for example "a\tb\r\n" becomes "ab".
    text.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    return text;
}

QString ChildText(const QDomElement& element, const QString& name)
{
    // A missing child gives an empty text.
    return OneLine(element.firstChildElement(name).text());
}

// An integer child; false (and value untouched) when absent or not an integer.
bool ChildInt(const QDomElement& element, const QString& name, int& value)
{
    const QDomElement child = element.firstChildElement(name);
    if (child.isNull())
        return false;
    bool ok = false;
    // Whitespace around the number is ignored, so " 12 " reads as 12, while "12px" fails and the
    // value stays as it was.
    const int read = child.text().trimmed().toInt(&ok);
    if (ok)
        value = read;
    return ok;
}

bool IsEventWordIn(const QString& line)
{
    // A plain, case-sensitive substring test, so a longer word that contains one of these words
    // also counts.
    for (const char* word : {"Up", "Down", "Press", "Click"})
        if (line.contains(QLatin1String(word)))
            return true;
    return false;
}

// Example: "void Btn1Click() {" with keyword "void " gives "Btn1Click". Only the first occurrence
// of the keyword is removed, then everything from the first parenthesis on.
QString RoutineName(QString line, const QString& keyword)
{
    const qsizetype at = line.indexOf(keyword);
    if (at >= 0)
        line.remove(at, keyword.size());
    const qsizetype paren = line.indexOf(u'(');
    return (paren >= 0 ? line.left(paren) : line).trimmed();
}

// ----- screens and objects -------------------------------------------------------------------------

class ScreenBuilder {
public:
    ScreenBuilder(const std::shared_ptr<const DisplayContext>& context, const QStringList& handlers,
                  const QString& projectFolder)
        : m_handlers(handlers), m_folder(projectFolder)
    {
        // Works on a copy of the given context, or of the default one, so replacing UniqueName
        // leaves the caller's context untouched.
        auto naming = std::make_shared<DisplayContext>(context ? *context : DisplayContext::Default());
        // Objects without a NAME child keep the constructor's name: free among the screens built.
        naming->UniqueName = [this](const QString& className) {
            // Looks at the screens held when the name is asked for, so names are unique among the
            // screens built so far.
            return GenerateUniqueName(className, ScreenPointers(m_screens));
        };
        m_context = naming;
    }

    std::vector<std::unique_ptr<TMyScreen>>& screens() { return m_screens; }

    void AddScreen(const QDomElement& element)
    {
        // Each new screen gets the naming context and the screens built before it.
        auto screen = std::make_unique<TMyScreen>(m_context, ScreenPointers(m_screens));
        screen->Name = ChildText(element, QStringLiteral("NAME"));
        // Any spelling of "True", in any case, marks the start screen; anything else, including
        // absence, does not.
        screen->StartScreen = ChildText(element, QStringLiteral("START_SCREEN")).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        TatDiagram& d = *screen->Diagram;
        // The layer is named from the current layer count, for example "Layer0" on a screen
        // without layers.
        d.AddLayer(QStringLiteral("Layer") + QString::number(d.Layers.size()));
        d.Grid.Visible = true;
        m_screens.push_back(std::move(screen));

        // The first two child elements are skipped whatever their tags; each later child is read
        // as an object.
        int position = 0;
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            if (position++ >= 2)
                AddObject(d, child);
    }

private:
    void AddObject(TatDiagram& d, const QDomElement& e)
    {
        // Tags match case-sensitively. In each pair the flag picks the variant: CIRCLE, RECTANGLE
        // and ROUNDED_RECTANGLE are transparent, while CAPTION_BUTTON and ROUNDED_CAPTION_BUTTON
        // carry a caption.
        const QString tag = e.tagName();
        std::unique_ptr<DiagramControl> made;
        if (tag == QLatin1String("LABEL"))
            made = MakeLabel(e);
        else if (tag == QLatin1String("HLINE") || tag == QLatin1String("VLINE"))
            made = MakeLine(e, tag == QLatin1String("HLINE"));
        else if (tag == QLatin1String("CIRCLE") || tag == QLatin1String("FILLED_CIRCLE"))
            made = MakeShape<TDgrCircle>(e, tag == QLatin1String("CIRCLE"), true);
        else if (tag == QLatin1String("BUTTON") || tag == QLatin1String("CAPTION_BUTTON"))
            made = MakeButton<TDgrButton>(e, tag == QLatin1String("CAPTION_BUTTON"), false);
        else if (tag == QLatin1String("ROUNDED_BUTTON") || tag == QLatin1String("ROUNDED_CAPTION_BUTTON"))
            made = MakeButton<TDgrButtonRound>(e, tag == QLatin1String("ROUNDED_CAPTION_BUTTON"), false);
        else if (tag == QLatin1String("CIRCLE_BUTTON"))
            made = MakeButton<TDgrCircleButton>(e, false, true);
        else if (tag == QLatin1String("RECTANGLE") || tag == QLatin1String("BOX"))
            made = MakeShape<TDgrBox>(e, tag == QLatin1String("RECTANGLE"), false);
        else if (tag == QLatin1String("ROUNDED_BOX") || tag == QLatin1String("ROUNDED_RECTANGLE"))
            made = MakeShape<TDgrBoxRound>(e, tag == QLatin1String("ROUNDED_RECTANGLE"), false);
        else if (tag == QLatin1String("IMAGE"))
            made = MakeImage(e);
        // An unknown tag shows a message for that object only; the rest of the screen is still
        // read.
        if (!made) {
            Message(QStringLiteral("Unknown object."));
            return;
        }
        // Every object goes on layer 0, the single layer the screen was given.
        made->Layer = 0;
        made->LayerName = QStringLiteral("Layer0");
        // Events are looked up after the name is read, since handler names are built from the
        // object's name.
        AssignEvents(*AsDisplayObject(made.get()));
        d.AddControl(std::move(made));
    }

    void AssignEvents(DisplayObject& object)
    {
        const QString name = object.control().Name;
        // The handler is matched ignoring case, but the object's name plus the suffix is stored.
        // For example, object "Button1" and handler "button1click" give OnClick "Button1Click".
        const auto find = [&](const char* suffix) {
            const QString wanted = name + QLatin1String(suffix);
            for (const QString& handler : m_handlers)
                if (handler.compare(wanted, Qt::CaseInsensitive) == 0)
                    return wanted;
            return QString();
        };
        object.OnClick = find("Click");
        object.OnPress = find("Press");
        object.OnDown = find("Down");
        object.OnUp = find("Up");
    }

    static void ReadNameAndVisible(const QDomElement& e, DisplayObject& object)
    {
        // Object names are identifiers (the component text and the generated code name the
        // objects by them); a damaged one keeps the name the constructor gave.
        const QString name = e.firstChildElement(QStringLiteral("NAME")).text();
        // A name is accepted only when MakeIdentifier leaves it unchanged; anything else keeps the
        // constructor's unique name.
        if (!name.isEmpty() && MakeIdentifier(name) == name)
            object.control().Name = name;
        const QDomElement visible = e.firstChildElement(QStringLiteral("VISIBLE"));
        // Any text other than "False", in any case, means visible. A missing element leaves the
        // object's default.
        if (!visible.isNull())
            object.SetIsVisible(visible.text().compare(QLatin1String("False"), Qt::CaseInsensitive) != 0);
    }

    // Missing or non-integer values keep the object's defaults. For square objects WIDTH sets both
    // sides and HEIGHT is ignored, so WIDTH 40 gives 40 by 40.
    static void ReadBounds(const QDomElement& e, Block& block, bool squareFromWidth)
    {
        int value = 0;
        if (ChildInt(e, QStringLiteral("LEFT"), value))
            block.SetLeft(value);
        if (ChildInt(e, QStringLiteral("TOP"), value))
            block.SetTop(value);
        if (ChildInt(e, QStringLiteral("WIDTH"), value)) {
            block.SetWidth(value);
            if (squareFromWidth)
                block.SetHeight(value);
        }
        if (!squareFromWidth && ChildInt(e, QStringLiteral("HEIGHT"), value))
            block.SetHeight(value);
    }

    static void ReadCaption(const QDomElement& e, TDgrTextBlock& block, bool withCaption)
    {
        // Makes sure a first text cell exists before it is written to.
        if (block.TextCells.empty())
            block.TextCells.emplace_back();
        // Objects without a caption get empty text and a maximum length of 0, whatever the
        // document holds.
        if (!withCaption) {
            block.TextCells[0].Text.clear();
            block.SetMaxLength(0);
            return;
        }
        const QDomElement caption = e.firstChildElement(QStringLiteral("CAPTION"));
        if (!caption.isNull())
            block.TextCells[0].Text = caption.text();
        int length = 0;
        if (ChildInt(e, QStringLiteral("MAX_LENGTH"), length))
            block.SetMaxLength(length);
    }

    // The old program's default font: Tahoma, 8 points (a height of -11 pixels), plain.
    static void SetOldFont(DiagramFont& font, TColor color)
    {
        font.Name = QStringLiteral("Tahoma");
        font.Size = 8;
        font.Color = color;
        font.Style = 0;
    }

    std::unique_ptr<DiagramControl> MakeLabel(const QDomElement& e)
    {
        auto label = std::make_unique<TDgrLabel>(*m_context);
        ReadNameAndVisible(e, *label);
        int value = 0;
        // Labels read only their position; their size is not taken from the document.
        if (ChildInt(e, QStringLiteral("TOP"), value))
            label->SetTop(value);
        if (ChildInt(e, QStringLiteral("LEFT"), value))
            label->SetLeft(value);
        ReadCaption(e, *label, true);
        // Both the control font and the first cell's font are set to 8 points, with colour
        // 0xFFFFFF.
        label->Font.Size = 8;
        label->TextCells[0].Font.Size = 8;
        label->Font.Color = 0xFFFFFF;
        return label;
    }

    std::unique_ptr<DiagramControl> MakeLine(const QDomElement& e, bool horizontal)
    {
        auto line = std::make_unique<TDgrLine>(*m_context);
        ReadNameAndVisible(e, *line);
        // Position defaults come from the line's current first point.
        int left = int(line->X0), top = int(line->Y0), length = 0;
        ChildInt(e, QStringLiteral("LEFT"), left);
        ChildInt(e, QStringLiteral("TOP"), top);
        // The length comes from WIDTH for horizontal lines and HEIGHT for vertical ones. Example:
        // horizontal, LEFT 10, TOP 20, WIDTH 100 runs from (10,20) to (110,20). Without a length
        // the second point stays as constructed.
        const bool sized = ChildInt(e, horizontal ? QStringLiteral("WIDTH") : QStringLiteral("HEIGHT"), length);
        line->SetFirstPoint(QPointF(left, top));
        if (sized)
            line->SetSecondPoint(horizontal ? QPointF(left + length, top) : QPointF(left, top + length));
        if (!line->TextCells.empty())
            SetOldFont(line->TextCells[0].Font, clWindowText);
        return line;
    }

    template <class Shape>
    std::unique_ptr<DiagramControl> MakeShape(const QDomElement& e, bool transparent, bool square)
    {
        auto shape = std::make_unique<Shape>(*m_context);
        ReadNameAndVisible(e, *shape);
        ReadBounds(e, *shape, square);
        shape->Transparent = transparent;
        SetOldFont(shape->Font, clWindowText);
        return shape;
    }

    template <class Button>
    std::unique_ptr<DiagramControl> MakeButton(const QDomElement& e, bool withCaption, bool square)
    {
        auto button = std::make_unique<Button>(*m_context);
        ReadNameAndVisible(e, *button);
        ReadBounds(e, *button, square);
        ReadCaption(e, *button, withCaption);
        SetOldFont(button->Font, 0);
        // The first cell exists here because ReadCaption made sure of it.
        SetOldFont(button->TextCells[0].Font, 0);
        return button;
    }

    std::unique_ptr<DiagramControl> MakeImage(const QDomElement& e)
    {
        auto image = std::make_unique<TDgrImage>(*m_context);
        ReadNameAndVisible(e, *image);
        ReadBounds(e, *image, false);
        int value = 0;
        // The picture's own size is taken from the same WIDTH and HEIGHT as the bounds.
        if (ChildInt(e, QStringLiteral("WIDTH"), value))
            image->PictureWidth = value;
        if (ChildInt(e, QStringLiteral("HEIGHT"), value))
            image->PictureHeight = value;
        const QString picture = PicturePath(ChildText(e, QStringLiteral("PICTURE_NAME")));
        bool loaded = false;
        if (!picture.isEmpty()) {
            try {
                // A picture that fails to load is skipped quietly and the placeholder below is
                // used.
                image->LoadPictureFile(picture);
                image->PicturePath = picture;
                loaded = true;
            } catch (const FileError&) {
            }
        }
        if (!loaded) {
            // The placeholder picture is kept in the object; no file stands behind it.
            image->PicturePath.clear();
            // The placeholder is always 37 by 31, replacing any bounds read from the document.
            image->SetWidth(37);
            image->SetHeight(31);
            image->PictureWidth = 37;
            image->PictureHeight = 31;
        }
        image->Shadow.HOffset = 1;
        return image;
    }

    // The picture file a stored name points to (relative names beside the project), or empty.
    QString PicturePath(const QString& stored) const
    {
        if (stored.trimmed().isEmpty())
            return {};
        QString path = NormalizeStoredPath(stored);
        // Relative names are resolved against the project's folder.
        if (QFileInfo(path).isRelative())
            path = QDir(m_folder).filePath(path);
        // Only a path to an existing file is returned.
        return QFileInfo(path).isFile() ? path : QString();
    }

    std::shared_ptr<const DisplayContext> m_context;
    // Held by reference; ConvertXmlProjectLines keeps the list alive for as long as the builder is
    // in use.
    const QStringList& m_handlers;
    QString m_folder;
    std::vector<std::unique_ptr<TMyScreen>> m_screens;
};

// ----- sections ------------------------------------------------------------------------------------

QStringList ScreenSection(const std::vector<std::unique_ptr<TMyScreen>>& screens, const QString& activeScreen)
{
    // Starts with a blank line and the section header. Each screen's block is fixed except for its
    // name and StartScreen, which is -1 for the start screen and 0 otherwise.
    QStringList out{QString(), QStringLiteral("SCREEN_SECTION")};
    const QString two = kTab + kTab;
    for (const auto& screen : screens) {
        out << QString() << kTab + QStringLiteral("ScreenName=") + screen->Name << two + QStringLiteral("CurrentLayer=0")
            << two + QStringLiteral("StartScreen=") + (screen->StartScreen ? QStringLiteral("-1") : QStringLiteral("0"))
            << two + QStringLiteral("StaticScreen=False") << two + QStringLiteral("ScreenColor=clBlack")
            << two + QStringLiteral("ScreenOrientation=0") << two + QStringLiteral("ScreenShowGrid=False")
            << two + QStringLiteral("ScreenGridColor=clWhite");
    }
    // The active screen's name is copied as the document gives it, without checking that such a
    // screen was built.
    out << kTab + QStringLiteral("ScreenCount=") + QString::number(screens.size())
        << kTab + QStringLiteral("ActiveScreen=") + activeScreen << QString() << QStringLiteral("SCREEN_SECTION_END");
    return out;
}

QStringList ProjectInformation(const QDomElement& root)
{
    const auto line = [&](const char* key) {
        return ProjectInfoLine(QLatin1String(key), ChildText(root, QLatin1String(key)));
    };
    QStringList out{QString(), QStringLiteral("PROJECT_INFO_START"), QString(),
                    ProjectInfoLine(QStringLiteral("VERSION"), QString::number(kProjectFileVersion))};
    for (const char* key : {"BOARD", "COMPILER", "CONTROLLER", "DIMENSIONS", "DEVICE", "CLOCK"})
        out << line(key);
    const QString tp = ChildText(root, QStringLiteral("TP_CHECKED"));
    // A missing or empty TP_CHECKED defaults to "1".
    out << ProjectInfoLine(QStringLiteral("TP_CHECKED"), tp.isEmpty() ? QStringLiteral("1") : tp);
    out << line("READX_ADCHNO") << line("READY_ADCHNO") << QString();

    const QString compiler = ChildText(root, QStringLiteral("COMPILER"));
    // The wrapper for the ADC routine is chosen by a substring of the compiler text. An unknown
    // compiler gets no header, no closing line and no indent, only the code lines.
    QStringList head, end;
    QString indent;
    if (compiler.contains(QLatin1String("quillC"))) {
        head = {QStringLiteral("void Init_ADC() {")};
        end = {QStringLiteral("}")};
        indent = QStringLiteral("  ");
    } else if (compiler.contains(QLatin1String("quillPascal"))) {
        head = {QStringLiteral("procedure Init_ADC();"), QStringLiteral("  begin")};
        end = {QStringLiteral("  end;")};
        indent = QStringLiteral("    ");
    } else if (compiler.contains(QLatin1String("quillBasic"))) {
        head = {QStringLiteral("sub procedure Init_ADC()")};
        end = {QStringLiteral("end sub")};
        indent = QStringLiteral("  ");
    }
    out << QStringLiteral("ADC_CODE_START") << head;
    const QDomElement adc = root.firstChildElement(QStringLiteral("ADC_CODE"));
    // Each child element of ADC_CODE becomes one indented line, whatever its tag.
    for (QDomElement child = adc.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        out << indent + OneLine(child.text());
    out << end << QStringLiteral("ADC_CODE_END") << QString();

    for (const char* key : {"THRESHOLD", "XMIN", "XMAX", "YMIN", "YMAX"})
        out << line(key);
    const QString calibration = ChildText(root, QStringLiteral("CALIBRATION"));
    QString value = calibration;
    // "Manually", in any case, becomes Manual, and exactly "Use Calibration Constants" becomes
    // Preset; any other value is copied unchanged.
    if (calibration.compare(QLatin1String("Manually"), Qt::CaseInsensitive) == 0)
        value = QStringLiteral("Manual");
    else if (calibration == QLatin1String("Use Calibration Constants"))
        value = QStringLiteral("Preset");
    out << ProjectInfoLine(QStringLiteral("CALIBRATION"), value) << QString() << QStringLiteral("PROJECT_INFO_END");
    return out;
}

// The handler names of the project's old events-code file; what is missing is said and the
// conversion goes on without (some) event routines.
QStringList OldHandlerNames(const QDomElement& root, const QString& fileName)
{
    const QDomElement compilerElement = root.firstChildElement(QStringLiteral("COMPILER"));
    if (compilerElement.isNull()) {
        Message(QStringLiteral("Compiler node not found in project file."));
        return {};
    }
    const QString compiler = OneLine(compilerElement.text());
    const QString extension = EventsExtensionOfCompiler(compiler);
    // An unknown compiler shows this message and then the missing-file message below, so the user
    // sees two warnings.
    if (extension.isEmpty())
        Message(QStringLiteral("Compiler type error."));
    const QFileInfo info(fileName);
    // The project name runs up to the first dot, so "/p/demo.xml" with compiler "quillC" gives
    // "/p/demo_Code/quillC/demo_events_code.c".
    const QString name = info.fileName().section(u'.', 0, 0);
    const QString events = info.absolutePath() + u'/' + name + QStringLiteral("_Code/") + compiler + u'/' + name +
                           QStringLiteral("_events_code") + extension;
    if (extension.isEmpty() || !QFileInfo(events).isFile()) {
        Message(QStringLiteral("Events file not found."));
        return {};
    }
    QStringList lines;
    try {
        lines = ReadTextLines(events);
    } catch (const FileError&) {
        Message(QStringLiteral("Events file not found."));
        return {};
    }
    bool markerMissing = false;
    // Routine names are returned even when the marker is missing; for C that list is empty.
    const QStringList names = EventRoutineNamesOf(lines, extension, &markerMissing);
    if (markerMissing)
        Message(QStringLiteral("'// Event Handlers' not found."));
    return names;
}

} // namespace

QString EventsExtensionOfCompiler(const QString& compilerText)
{
    // The prefix match is case-sensitive; any other compiler text gives an empty extension.
    if (compilerText.startsWith(QLatin1String("quillC")))
        return QStringLiteral(".c");
    if (compilerText.startsWith(QLatin1String("quillPascal")))
        return QStringLiteral(".qpas");
    if (compilerText.startsWith(QLatin1String("quillBasic")))
        return QStringLiteral(".qbas");
    return {};
}

QStringList EventRoutineNamesOf(const QStringList& lines, const QString& extension, bool* markerMissing)
{
    QStringList names;
    if (markerMissing)
        *markerMissing = false;
    if (extension == QLatin1String(".c")) {
        int from = -1;
        // The marker line is found after trimming and ignoring case; only the first such line
        // counts.
        for (int i = 0; i < lines.size() && from < 0; ++i)
            if (lines[i].trimmed().compare(QLatin1String("// Event Handlers"), Qt::CaseInsensitive) == 0)
                from = i;
        if (from < 0) {
            if (markerMissing)
                *markerMissing = true;
            return names;
        }
        // Scanning starts at the marker line itself and runs to the end of the file.
        for (int i = from; i < lines.size(); ++i)
            if (lines[i].contains(QLatin1String("void")) && IsEventWordIn(lines[i]))
                names << RoutineName(lines[i], QStringLiteral("void "));
        return names;
    }
    const bool pascal = extension == QLatin1String(".qpas");
    // An unknown extension gives an empty list and leaves the missing-marker flag false.
    if (!pascal && extension != QLatin1String(".qbas"))
        return names;
    // The keyword and one following space are removed to get the routine name.
    const QString keyword = pascal ? QStringLiteral("procedure") : QStringLiteral("sub procedure");
    const QString endLine = pascal ? QStringLiteral("//--------------------- Externals ---------------------//")
                                   : QStringLiteral("'--------------------- Externals ---------------------'");
    // Without the end line the scan stops at the last line.
    for (const QString& line : lines) {
        // The end line must match exactly after trimming; the scan stops there and does not look
        // at that line.
        if (line.trimmed() == endLine)
            break;
        if (line.contains(keyword) && IsEventWordIn(line))
            names << RoutineName(line, keyword + u' ');
    }
    return names;
}

QStringList ConvertXmlProjectLines(const QByteArray& bytes, const QString& fileName,
                                   const std::shared_ptr<const DisplayContext>& context)
{
    // The old program wrote its documents without an encoding declaration, in the system's code
    // page: text that is not UTF-8 is read as Windows-1252.
    // Old projects are small; a document this size is not one of them.
    constexpr qsizetype kMaxXmlProjectBytes = 16 * 1024 * 1024;
    // The size is checked before any decoding or parsing is done.
    if (bytes.size() > kMaxXmlProjectBytes)
        throw FileError(QStringLiteral("The project is too large."));
    QByteArray text = bytes;
    // Bytes that do not survive a round trip through UTF-8 are not valid UTF-8; a lone high byte,
    // for example, does not survive.
    if (QString::fromUtf8(bytes).toUtf8() != bytes)
        text = DecodeCp1252(bytes).toUtf8();
    const QDomDocument document = ParseXmlDocument(text, fileName);
    const QDomElement root = document.documentElement();
    if (root.isNull())
        throw FileError(QStringLiteral("The project has no document element."));

    // Handler names are read before the screens are built, so each object gets its events as it is
    // made. An empty list leaves every event empty.
    const QStringList handlers = OldHandlerNames(root, fileName);
    ScreenBuilder builder(context, handlers, QFileInfo(fileName).absolutePath());
    const QDomElement screens = root.firstChildElement(QStringLiteral("SCREENS"));
    // A missing SCREENS element has no children, so no screens are built and only the section
    // lines follow.
    for (QDomElement screen = screens.firstChildElement(); !screen.isNull(); screen = screen.nextSiblingElement())
        builder.AddScreen(screen);

    QStringList out;
    // The output holds each screen's diagram lines, then a blank line, the screen section and the
    // project information.
    for (const auto& screen : builder.screens())
        out += DiagramTextLines(*screen);
    out << QString();
    out += ScreenSection(builder.screens(), ChildText(root, QStringLiteral("ACTIVE_SCREEN")));
    out += ProjectInformation(root);
    return out;
}

} // namespace pw
