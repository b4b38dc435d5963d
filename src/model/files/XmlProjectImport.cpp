#include "model/files/XmlProjectImport.h"

#include "diagram/DiagramText.h"
#include "model/settings/Boards.h"
#include "model/settings/SettingsController.h"
#include "model/objects/DisplayObjects.h"
#include "model/NameHelpers.h"
#include "model/NameIndex.h"
#include "model/files/ProjectFileFormat.h"
#include "model/Screen.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace pw {

namespace {

const QString kIndent = QStringLiteral("\t");
// The largest display side the settings take.
constexpr int kLargestDisplaySide = 4096;

void Message(const QString& text)
{
    dmDialogs().MessageBox(text, MsgIcon::Warning, MsgButtons::Ok);
}

// A text of the document as it may stand in one line of the project file: line breaks and other
// control characters would split the line or cut the section it stands in.
QString OneLine(QString text)
{
    text.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    return text;
}

QString ChildText(const QDomElement& element, const QString& name)
{
    return OneLine(element.firstChildElement(name).text());
}

// An integer child; false (and value untouched) when absent or not an integer.
bool ChildInt(const QDomElement& element, const QString& name, int& value)
{
    const QDomElement child = element.firstChildElement(name);
    if (child.isNull())
        return false;
    bool ok = false;
    const int read = child.text().trimmed().toInt(&ok);
    if (ok)
        value = read;
    return ok;
}

bool IsEventWordIn(const QString& line)
{
    for (const char* word : {"Up", "Down", "Press", "Click"})
        if (line.contains(QLatin1String(word)))
            return true;
    return false;
}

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
    ScreenBuilder(const std::shared_ptr<const DisplayContext>& context, const QDomElement& root,
                  const QStringList& handlers, const QString& projectFolder)
        : m_handlers(handlers), m_folder(projectFolder)
    {
        // The objects are made for the document's display, as on a project without a screen:
        // nothing of the project open in the program goes into them. Every name is settled once
        // all screens are built (SettleNames).
        auto building = std::make_shared<DisplayContext>();
        if (context)
            building->Measurer = context->Measurer;
        building->HasCurrentScreen = false;
        const QString controller = ChildText(root, QStringLiteral("CONTROLLER")).trimmed();
        if (!controller.isEmpty())
            building->ControllerName = controller;
        const QStringList size = ChildText(root, QStringLiteral("DIMENSIONS")).split(u'x');
        const int width = size.value(0).trimmed().toInt();
        const int height = size.size() == 2 ? size.value(1).trimmed().toInt() : 0;
        if (width > 0 && height > 0 && width <= kLargestDisplaySide && height <= kLargestDisplaySide) {
            building->DisplayWidth = width;
            building->DisplayHeight = height;
        }
        m_context = building;
    }

    std::vector<std::unique_ptr<TMyScreen>>& screens() { return m_screens; }

    void AddScreen(const QDomElement& element)
    {
        auto screen = std::make_unique<TMyScreen>(m_context);
        m_items.push_back(
            {screen.get(), nullptr, element.firstChildElement(QStringLiteral("NAME")).text(), kScreenRank});
        screen->StartScreen =
            ChildText(element, QStringLiteral("START_SCREEN")).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        TatDiagram& d = *screen->Diagram;
        d.AddLayer(QStringLiteral("Layer") + QString::number(d.Layers.size()));
        d.Grid.Visible = true;
        m_screens.push_back(std::move(screen));

        int position = 0;
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            if (position++ >= 2)
                AddObject(*m_screens.back(), child);
    }

    // Gives every screen, diagram and object a name the project's language can declare and every
    // object its event routines; the names that could not stay are appended to renames. Returns the name the screen stored as
    // activeScreen bears now (the first bearing it exactly), or activeScreen when none does.
    QString SettleNames(const QString& activeScreen, int language, std::vector<ImportRename>& renames)
    {
        // Who keeps a name borne more than once: screens first, then buttons, then the other
        // objects, each in document order.
        std::vector<size_t> byRank(m_items.size());
        for (size_t i = 0; i < byRank.size(); ++i)
            byRank[i] = i;
        std::stable_sort(byRank.begin(), byRank.end(),
                         [this](size_t a, size_t b) { return m_items[a].rank < m_items[b].rank; });
        std::vector<NameClaim> claims;
        claims.reserve(m_items.size());
        QHash<QString, size_t> routineOwners; // lower-cased name -> the object its routines belong to
        for (size_t i : byRank) {
            const Item& item = m_items[i];
            claims.push_back({item.stored, item.object ? item.object->ClassName() : QStringLiteral("TMyScreen"),
                              item.object ? kMaxObjectNameLength : kMaxScreenNameLength});
            // Routines named after a reserved word are good names still: they follow the object.
            const QString lower = item.stored.toLower();
            if (item.object && IsIdentifier(item.stored) && item.stored.size() <= kMaxObjectNameLength &&
                !routineOwners.contains(lower))
                routineOwners.insert(lower, i);
        }
        NameIndex names;
        pw::SettleNames(claims, names, language);
        for (const auto& screen : m_screens)
            screen->Diagram->Name = TakeFreeName(names, QStringLiteral("TatDiagram"));
        std::vector<const NameClaim*> settled(m_items.size());
        for (size_t k = 0; k < byRank.size(); ++k)
            settled[byRank[k]] = &claims[k];

        QString active = activeScreen;
        bool activeFound = false;
        for (size_t i = 0; i < m_items.size(); ++i) {
            Item& item = m_items[i];
            QString& name = item.object ? item.object->Name : item.screen->Name;
            name = settled[i]->name;
            if (settled[i]->renamed)
                renames.push_back({OneLine(item.stored), name, item.object ? item.screen->Name : QString()});
            if (!item.object && !activeFound && OneLine(item.stored) == activeScreen) {
                active = name;
                activeFound = true;
            }
        }
        // An object's routines follow it under its new name; an object that shared its name with
        // the owner of the routines gets none.
        for (auto it = routineOwners.cbegin(); it != routineOwners.cend(); ++it) {
            const Item& item = m_items[it.value()];
            AssignEvents(*AsDisplayObject(item.object), item.stored);
        }
        return active;
    }

private:
    static constexpr int kScreenRank = 0;
    static constexpr int kButtonRank = 1;
    static constexpr int kObjectRank = 2;

    struct Item {
        TMyScreen* screen;      // the screen, or the one the object lies on
        DiagramControl* object; // none for the screen itself
        QString stored;         // the name as the document gives it
        int rank;
    };

    static QString TakeFreeName(NameIndex& names, const QString& className)
    {
        const QString name = names.FreeName(className);
        names.Add(name.toLower());
        return name;
    }

    void AddObject(TMyScreen& screen, const QDomElement& e)
    {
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
        if (!made) {
            Message(QStringLiteral("Unknown object."));
            return;
        }
        made->Layer = 0;
        made->LayerName = QStringLiteral("Layer0");
        const ObjectKind kind = AsDisplayObject(made.get())->Kind();
        const bool button =
            kind == ObjectKind::Button || kind == ObjectKind::ButtonRound || kind == ObjectKind::CircleButton;
        m_items.push_back({&screen, made.get(), e.firstChildElement(QStringLiteral("NAME")).text(),
                           button ? kButtonRank : kObjectRank});
        screen.Diagram->AddControl(std::move(made));
    }

    // The routines of the old events-code file named after the object's stored name, each under
    // the name the file gives it (the C routines are told apart by letter case).
    void AssignEvents(DisplayObject& object, const QString& storedName)
    {
        const auto find = [&](const char* suffix) {
            const QString wanted = storedName + QLatin1String(suffix);
            for (const QString& handler : m_handlers)
                if (handler.compare(wanted, Qt::CaseInsensitive) == 0)
                    return handler;
            return QString();
        };
        object.OnClick = find("Click");
        object.OnPress = find("Press");
        object.OnDown = find("Down");
        object.OnUp = find("Up");
    }

    static void ReadVisible(const QDomElement& e, DisplayObject& object)
    {
        const QDomElement visible = e.firstChildElement(QStringLiteral("VISIBLE"));
        if (!visible.isNull())
            object.SetIsVisible(visible.text().compare(QLatin1String("False"), Qt::CaseInsensitive) != 0);
    }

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
        if (block.TextCells.empty())
            block.TextCells.emplace_back();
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
        ReadVisible(e, *label);
        int value = 0;
        if (ChildInt(e, QStringLiteral("TOP"), value))
            label->SetTop(value);
        if (ChildInt(e, QStringLiteral("LEFT"), value))
            label->SetLeft(value);
        ReadCaption(e, *label, true);
        label->Font.Size = 8;
        label->TextCells[0].Font.Size = 8;
        label->Font.Color = 0xFFFFFF;
        return label;
    }

    std::unique_ptr<DiagramControl> MakeLine(const QDomElement& e, bool horizontal)
    {
        auto line = std::make_unique<TDgrLine>(*m_context);
        ReadVisible(e, *line);
        int left = int(line->X0), top = int(line->Y0), length = 0;
        ChildInt(e, QStringLiteral("LEFT"), left);
        ChildInt(e, QStringLiteral("TOP"), top);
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
        ReadVisible(e, *shape);
        ReadBounds(e, *shape, square);
        shape->Transparent = transparent;
        SetOldFont(shape->Font, clWindowText);
        return shape;
    }

    template <class Button>
    std::unique_ptr<DiagramControl> MakeButton(const QDomElement& e, bool withCaption, bool square)
    {
        auto button = std::make_unique<Button>(*m_context);
        ReadVisible(e, *button);
        ReadBounds(e, *button, square);
        ReadCaption(e, *button, withCaption);
        SetOldFont(button->Font, 0);
        SetOldFont(button->TextCells[0].Font, 0);
        return button;
    }

    std::unique_ptr<DiagramControl> MakeImage(const QDomElement& e)
    {
        auto image = std::make_unique<TDgrImage>(*m_context);
        ReadVisible(e, *image);
        ReadBounds(e, *image, false);
        int value = 0;
        if (ChildInt(e, QStringLiteral("WIDTH"), value))
            image->PictureWidth = value;
        if (ChildInt(e, QStringLiteral("HEIGHT"), value))
            image->PictureHeight = value;
        const QString picture = PicturePath(ChildText(e, QStringLiteral("PICTURE_NAME")));
        bool loaded = false;
        if (!picture.isEmpty()) {
            try {
                image->LoadPictureFile(picture);
                image->PicturePath = picture;
                loaded = true;
            } catch (const FileError&) {
            }
        }
        if (!loaded) {
            // The placeholder picture is kept in the object; no file stands behind it.
            image->PicturePath.clear();
            image->SetWidth(37);
            image->SetHeight(31);
            image->PictureWidth = 37;
            image->PictureHeight = 31;
        }
        image->MarkPictureChosen();
        return image;
    }

    // The picture file a stored name points to (relative names beside the project), or empty.
    QString PicturePath(const QString& stored) const
    {
        if (stored.trimmed().isEmpty())
            return {};
        QString path = NormalizeStoredPath(stored);
        if (QFileInfo(path).isRelative())
            path = QDir(m_folder).filePath(path);
        return QFileInfo(path).isFile() ? path : QString();
    }

    std::shared_ptr<const DisplayContext> m_context;
    const QStringList& m_handlers;
    QString m_folder;
    std::vector<std::unique_ptr<TMyScreen>> m_screens;
    std::vector<Item> m_items; // screens and objects in document order
};

// ----- sections ------------------------------------------------------------------------------------

QStringList ScreenSection(const std::vector<std::unique_ptr<TMyScreen>>& screens, const QString& activeScreen)
{
    QStringList out{QString(), QStringLiteral("SCREEN_SECTION")};
    const QString two = kIndent + kIndent;
    for (const auto& screen : screens) {
        out << QString() << kIndent + QStringLiteral("ScreenName=") + screen->Name
            << two + QStringLiteral("CurrentLayer=0")
            << two + QStringLiteral("StartScreen=") + (screen->StartScreen ? QStringLiteral("-1") : QStringLiteral("0"))
            << two + QStringLiteral("StaticScreen=False") << two + QStringLiteral("ScreenColor=clBlack")
            << two + QStringLiteral("ScreenOrientation=0") << two + QStringLiteral("ScreenShowGrid=False")
            << two + QStringLiteral("ScreenGridColor=clWhite");
    }
    out << kIndent + QStringLiteral("ScreenCount=") + QString::number(screens.size())
        << kIndent + QStringLiteral("ActiveScreen=") + activeScreen << QString()
        << QStringLiteral("SCREEN_SECTION_END");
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
    out << ProjectInfoLine(QStringLiteral("TP_CHECKED"), tp.isEmpty() ? QStringLiteral("1") : tp);
    out << line("READX_ADCHNO") << line("READY_ADCHNO") << QString();

    const QString compiler = ChildText(root, QStringLiteral("COMPILER"));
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
    for (QDomElement child = adc.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        out << indent + OneLine(child.text());
    out << end << QStringLiteral("ADC_CODE_END") << QString();

    for (const char* key : {"THRESHOLD", "XMIN", "XMAX", "YMIN", "YMAX"})
        out << line(key);
    const QString calibration = ChildText(root, QStringLiteral("CALIBRATION"));
    QString value = calibration;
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
    if (extension.isEmpty())
        Message(QStringLiteral("Compiler type error."));
    const QFileInfo info(fileName);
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
    const QStringList names = EventRoutineNamesOf(lines, extension, &markerMissing);
    if (markerMissing)
        Message(QStringLiteral("'// Event Handlers' not found."));
    return names;
}

} // namespace

QString EventsExtensionOfCompiler(const QString& compilerText)
{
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
        for (int i = 0; i < lines.size() && from < 0; ++i)
            if (lines[i].trimmed().compare(QLatin1String("// Event Handlers"), Qt::CaseInsensitive) == 0)
                from = i;
        if (from < 0) {
            if (markerMissing)
                *markerMissing = true;
            return names;
        }
        for (int i = from; i < lines.size(); ++i)
            if (lines[i].contains(QLatin1String("void")) && IsEventWordIn(lines[i]))
                names << RoutineName(lines[i], QStringLiteral("void "));
        return names;
    }
    const bool pascal = extension == QLatin1String(".qpas");
    if (!pascal && extension != QLatin1String(".qbas"))
        return names;
    const QString keyword = pascal ? QStringLiteral("procedure") : QStringLiteral("sub procedure");
    const QString endLine = pascal ? QStringLiteral("//--------------------- Externals ---------------------//")
                                   : QStringLiteral("'--------------------- Externals ---------------------'");
    // Without the end line the scan stops at the last line.
    for (const QString& line : lines) {
        if (line.trimmed() == endLine)
            break;
        if (line.contains(keyword) && IsEventWordIn(line))
            names << RoutineName(line, keyword + u' ');
    }
    return names;
}

QStringList ConvertXmlProjectLines(const QByteArray& bytes, const QString& fileName,
                                   const std::shared_ptr<const DisplayContext>& context,
                                   std::vector<ImportRename>* renames)
{
    // The old program wrote its documents without an encoding declaration, in the system's code
    // page: text that is not UTF-8 is read as Windows-1252.
    // Old projects are small; a document this size is not one of them.
    if (bytes.size() > kMaxXmlProjectBytes)
        throw FileError(QStringLiteral("The project is too large."));
    QByteArray text = bytes;
    if (QString::fromUtf8(bytes).toUtf8() != bytes)
        text = DecodeCp1252(bytes).toUtf8();
    const QDomDocument document = ParseXmlDocument(text, fileName);
    const QDomElement root = document.documentElement();
    if (root.isNull())
        throw FileError(QStringLiteral("The project has no document element."));

    const QStringList handlers = OldHandlerNames(root, fileName);
    ScreenBuilder builder(context, root, handlers, QFileInfo(fileName).absolutePath());
    const QDomElement screens = root.firstChildElement(QStringLiteral("SCREENS"));
    for (QDomElement screen = screens.firstChildElement(); !screen.isNull(); screen = screen.nextSiblingElement())
        builder.AddScreen(screen);
    std::vector<ImportRename> settled;
    // The names are settled for the language the converted project opens in.
    const int language = CompilerKindOfName(OneLine(ChildText(root, QStringLiteral("COMPILER"))));
    const QString active = builder.SettleNames(ChildText(root, QStringLiteral("ACTIVE_SCREEN")), language, settled);

    QStringList out;
    for (const auto& screen : builder.screens())
        out += DiagramTextLines(*screen);
    out << QString();
    out += ScreenSection(builder.screens(), active);
    if (renames)
        *renames = std::move(settled);
    out += ProjectInformation(root);
    return out;
}

} // namespace pw
