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

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <optional>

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

// The kinds of object the old program knew, by their element.
struct OldKind {
    const char* tag;
    ObjectKind kind;
    bool variant; // caption shown, outline only or horizontal, as the kind has it
};
constexpr OldKind kOldKinds[] = {
    {"LABEL", ObjectKind::Label, false},
    {"HLINE", ObjectKind::Line, true},
    {"VLINE", ObjectKind::Line, false},
    {"CIRCLE", ObjectKind::Circle, true},
    {"FILLED_CIRCLE", ObjectKind::Circle, false},
    {"BUTTON", ObjectKind::Button, false},
    {"CAPTION_BUTTON", ObjectKind::Button, true},
    {"ROUNDED_BUTTON", ObjectKind::ButtonRound, false},
    {"ROUNDED_CAPTION_BUTTON", ObjectKind::ButtonRound, true},
    {"CIRCLE_BUTTON", ObjectKind::CircleButton, false},
    {"RECTANGLE", ObjectKind::Box, true},
    {"BOX", ObjectKind::Box, false},
    {"ROUNDED_BOX", ObjectKind::BoxRound, false},
    {"ROUNDED_RECTANGLE", ObjectKind::BoxRound, true},
    {"IMAGE", ObjectKind::Image, false},
};

const OldKind* OldKindOf(QStringView tag)
{
    for (const OldKind& kind : kOldKinds)
        if (tag == QLatin1String(kind.tag))
            return &kind;
    return nullptr;
}

// ----- the document --------------------------------------------------------------------------------

// The document is read as it streams by, keeping only what the conversion uses: a large old
// project held as a tree of nodes takes many times its size. An element's text is what the tree
// gives for it: the text of all it holds, without the runs that are only white space.

// Deeper than this no project nests its elements (nor any file of the program).
constexpr int kMaxProjectDepth = 256;

// Reads the element the reader has just started, at depth (the document element's is 1), to its
// end, adding its text to text when one is given. Throws FileError for a document nested deeper
// than kMaxProjectDepth.
void ReadToEnd(QXmlStreamReader& reader, int depth, QString* text = nullptr)
{
    int level = depth;
    while (level >= depth && !reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++level > kMaxProjectDepth)
                throw FileError(QStringLiteral("The project nests its elements too deeply."));
            break;
        case QXmlStreamReader::EndElement: --level; break;
        case QXmlStreamReader::Characters:
            if (text && !reader.isWhitespace())
                *text += reader.text();
            break;
        default: break;
        }
    }
}

QString ElementText(QXmlStreamReader& reader, int depth)
{
    QString text;
    ReadToEnd(reader, depth, &text);
    return text;
}

// An object element: its tag and the first of each child the conversion reads.
struct XmlObject {
    const OldKind* kind = nullptr;  // none for an element the old program did not make
    QString name;                   // NAME's text as stored
    std::optional<QString> caption; // CAPTION's text, when the object has one
    QString picture;                // PICTURE_NAME's text
    // The first LEFT, TOP, WIDTH, HEIGHT and MAX_LENGTH, when it holds an integer.
    std::optional<int> left, top, width, height, maxLength;
    std::optional<bool> visible; // the first VISIBLE: whether it is not "False"
};

struct XmlScreen {
    QString name; // NAME's text as stored
    QString start;
    std::vector<XmlObject> objects; // the elements after the first two
};

struct XmlProject {
    QHash<QString, QString> texts;  // the first of each child of the root the conversion reads
    QStringList adcLines;           // the texts of the first ADC_CODE's elements
    std::vector<XmlScreen> screens; // the elements of the first SCREENS
};

std::optional<int> IntOf(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The depths of the elements read below the document element: its children, theirs (a screen, a
// line of code), an object and the object's fields.
constexpr int kRootChild = 2;
constexpr int kRootGrandchild = 3;
constexpr int kObject = 4;
constexpr int kField = 5;

XmlObject ReadObject(QXmlStreamReader& reader)
{
    XmlObject object;
    object.kind = OldKindOf(reader.qualifiedName());
    enum Seen {
        kName = 1,
        kCaption = 2,
        kPicture = 4,
        kLeft = 8,
        kTop = 16,
        kWidth = 32,
        kHeight = 64,
        kMaxLength = 128,
        kVisible = 256
    };
    int seen = 0;
    const auto first = [&seen](Seen field) {
        const bool isFirst = !(seen & field);
        seen |= field;
        return isFirst;
    };
    while (reader.readNextStartElement()) {
        const QStringView tag = reader.qualifiedName();
        const auto number = [&](Seen field, std::optional<int>& value) {
            if (first(field))
                value = IntOf(ElementText(reader, kField));
            else
                ReadToEnd(reader, kField);
        };
        if (tag == QLatin1String("NAME") && first(kName))
            object.name = ElementText(reader, kField);
        else if (tag == QLatin1String("CAPTION") && first(kCaption))
            object.caption = ElementText(reader, kField);
        else if (tag == QLatin1String("PICTURE_NAME") && first(kPicture))
            object.picture = ElementText(reader, kField);
        else if (tag == QLatin1String("VISIBLE") && first(kVisible))
            object.visible = ElementText(reader, kField).compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
        else if (tag == QLatin1String("LEFT"))
            number(kLeft, object.left);
        else if (tag == QLatin1String("TOP"))
            number(kTop, object.top);
        else if (tag == QLatin1String("WIDTH"))
            number(kWidth, object.width);
        else if (tag == QLatin1String("HEIGHT"))
            number(kHeight, object.height);
        else if (tag == QLatin1String("MAX_LENGTH"))
            number(kMaxLength, object.maxLength);
        else
            ReadToEnd(reader, kField);
    }
    return object;
}

XmlScreen ReadScreen(QXmlStreamReader& reader)
{
    XmlScreen screen;
    bool nameSeen = false, startSeen = false;
    for (int position = 0; reader.readNextStartElement(); ++position) {
        const QStringView tag = reader.qualifiedName();
        // The name and the start flag are the first such children wherever they stand; every
        // element after the first two is an object (one of these two an unknown one).
        QString* text = nullptr;
        if (tag == QLatin1String("NAME") && !nameSeen) {
            nameSeen = true;
            text = &screen.name;
        } else if (tag == QLatin1String("START_SCREEN") && !startSeen) {
            startSeen = true;
            text = &screen.start;
        }
        if (text) {
            if (position >= 2)
                screen.objects.push_back(XmlObject()); // an element the old program did not make
            *text = ElementText(reader, kObject);
        } else if (position >= 2) {
            screen.objects.push_back(ReadObject(reader));
        } else {
            ReadToEnd(reader, kObject);
        }
    }
    return screen;
}

// Throws FileError when the document (from source) cannot be read.
XmlProject ReadXmlProject(const QByteArray& bytes, const QString& source)
{
    static const QStringList kRootTexts = {
        QStringLiteral("ACTIVE_SCREEN"), QStringLiteral("COMPILER"),   QStringLiteral("BOARD"),
        QStringLiteral("CONTROLLER"),    QStringLiteral("DIMENSIONS"), QStringLiteral("DEVICE"),
        QStringLiteral("CLOCK"),         QStringLiteral("TP_CHECKED"), QStringLiteral("READX_ADCHNO"),
        QStringLiteral("READY_ADCHNO"),  QStringLiteral("THRESHOLD"),  QStringLiteral("XMIN"),
        QStringLiteral("XMAX"),          QStringLiteral("YMIN"),       QStringLiteral("YMAX"),
        QStringLiteral("CALIBRATION")};
    // Read through a device, the reader decodes the text a piece at a time, not whole.
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&device);
    reader.setNamespaceProcessing(false);
    XmlProject project;
    if (!reader.readNextStartElement()) {
        if (!reader.hasError())
            throw FileError(QStringLiteral("The project has no document element."));
    } else {
        bool screensSeen = false, adcSeen = false;
        while (reader.readNextStartElement()) {
            const QString tag = reader.qualifiedName().toString();
            if (tag == QLatin1String("SCREENS") && !screensSeen) {
                screensSeen = true;
                while (reader.readNextStartElement())
                    project.screens.push_back(ReadScreen(reader));
            } else if (tag == QLatin1String("ADC_CODE") && !adcSeen) {
                adcSeen = true;
                while (reader.readNextStartElement())
                    project.adcLines << ElementText(reader, kRootGrandchild);
            } else if (kRootTexts.contains(tag) && !project.texts.contains(tag)) {
                project.texts.insert(tag, ElementText(reader, kRootChild));
            } else {
                ReadToEnd(reader, kRootChild);
            }
        }
        // Nothing but comments and white space may follow the document element.
        while (!reader.atEnd())
            reader.readNext();
    }
    if (reader.hasError())
        throw FileError(QStringLiteral("File \"%1\" is not well-formed XML (line %2, column %3: %4).")
                            .arg(QDir::toNativeSeparators(source))
                            .arg(reader.lineNumber())
                            .arg(reader.columnNumber())
                            .arg(reader.errorString()));
    return project;
}

QString RootText(const XmlProject& project, const QString& name)
{
    return OneLine(project.texts.value(name));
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

QString ClassNameOf(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Label: return QStringLiteral("TDgrLabel");
    case ObjectKind::Line: return QStringLiteral("TDgrLine");
    case ObjectKind::Circle: return QStringLiteral("TDgrCircle");
    case ObjectKind::Button: return QStringLiteral("TDgrButton");
    case ObjectKind::ButtonRound: return QStringLiteral("TDgrButtonRound");
    case ObjectKind::CircleButton: return QStringLiteral("TDgrCircleButton");
    case ObjectKind::Box: return QStringLiteral("TDgrBox");
    case ObjectKind::BoxRound: return QStringLiteral("TDgrBoxRound");
    default: return QStringLiteral("TDgrImage");
    }
}

// Builds the document's screens one at a time, each with its objects under the names they keep,
// so that a large project is never held whole as objects.
class ScreenBuilder {
public:
    ScreenBuilder(const std::shared_ptr<const DisplayContext>& context, const XmlProject& project,
                  const QStringList& handlers, const QString& projectFolder)
        : m_project(project), m_handlers(handlers), m_folder(projectFolder)
    {
        // The objects are made for the document's display, as on a project without a screen:
        // nothing of the project open in the program goes into them. Every name is settled before
        // the first screen is built (SettleNames).
        auto building = std::make_shared<DisplayContext>();
        if (context)
            building->Measurer = context->Measurer;
        building->HasCurrentScreen = false;
        const QString controller = RootText(project, QStringLiteral("CONTROLLER")).trimmed();
        if (!controller.isEmpty())
            building->ControllerName = controller;
        const QStringList size = RootText(project, QStringLiteral("DIMENSIONS")).split(u'x');
        const int width = size.value(0).trimmed().toInt();
        const int height = size.size() == 2 ? size.value(1).trimmed().toInt() : 0;
        if (width > 0 && height > 0 && width <= kLargestDisplaySide && height <= kLargestDisplaySide) {
            building->DisplayWidth = width;
            building->DisplayHeight = height;
        }
        m_context = building;

        for (size_t s = 0; s < project.screens.size(); ++s) {
            const XmlScreen& screen = project.screens[s];
            m_screenItems.push_back(m_items.size());
            m_items.push_back({s, -1, screen.name, kScreenRank, QStringLiteral("TMyScreen"), QString()});
            for (size_t o = 0; o < screen.objects.size(); ++o) {
                const OldKind* old = screen.objects[o].kind;
                if (!old)
                    continue;
                const bool button = old->kind == ObjectKind::Button || old->kind == ObjectKind::ButtonRound ||
                                    old->kind == ObjectKind::CircleButton;
                m_items.push_back({s, int(o), screen.objects[o].name, button ? kButtonRank : kObjectRank,
                                   ClassNameOf(old->kind), QString()});
            }
        }
    }

    // Settles the name of every screen, diagram and object, each a name the project's language can
    // declare, and who owns the event routines; the names that could not stay are appended to
    // renames. Returns the name the screen stored as
    // activeScreen bears now (the first bearing it exactly), or activeScreen when none does.
    QString SettleNames(const QString& activeScreen, int language, TArchitecture architecture,
                        std::vector<ImportRename>& renames)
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
            const bool object = item.object >= 0;
            claims.push_back({item.stored, item.className, object ? kMaxObjectNameLength : kMaxScreenNameLength});
            // Routines named after a reserved word are good names still: they follow the object.
            const QString lower = item.stored.toLower();
            if (object && IsIdentifier(item.stored) && item.stored.size() <= kMaxObjectNameLength &&
                !routineOwners.contains(lower))
                routineOwners.insert(lower, i);
        }
        NameIndex names;
        pw::SettleNames(claims, names, language, architecture);
        m_screenNames.resize(m_project.screens.size());
        m_diagramNames.clear();
        for (size_t s = 0; s < m_project.screens.size(); ++s)
            m_diagramNames << TakeFreeName(names, QStringLiteral("TatDiagram"));
        std::vector<const NameClaim*> settled(m_items.size());
        for (size_t k = 0; k < byRank.size(); ++k)
            settled[byRank[k]] = &claims[k];

        QString active = activeScreen;
        bool activeFound = false;
        for (size_t i = 0; i < m_items.size(); ++i) {
            Item& item = m_items[i];
            item.name = settled[i]->name;
            if (item.object < 0)
                m_screenNames[item.screen] = item.name;
            if (settled[i]->renamed)
                renames.push_back(
                    {OneLine(item.stored), item.name, item.object >= 0 ? m_screenNames[item.screen] : QString()});
            if (item.object < 0 && !activeFound && OneLine(item.stored) == activeScreen) {
                active = item.name;
                activeFound = true;
            }
        }
        // An object's routines follow it under its new name; an object that shared its name with
        // the owner of the routines gets none.
        for (auto it = routineOwners.cbegin(); it != routineOwners.cend(); ++it)
            m_items[it.value()].ownsRoutines = true;
        return active;
    }

    const QStringList& screenNames() const { return m_screenNames; }

    // The screen of the document at index with its objects, under the settled names.
    std::unique_ptr<TMyScreen> BuildScreen(size_t index)
    {
        const XmlScreen& element = m_project.screens[index];
        auto screen = std::make_unique<TMyScreen>(m_context);
        screen->StartScreen = OneLine(element.start).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        TatDiagram& d = *screen->Diagram;
        d.AddLayer(QStringLiteral("Layer") + QString::number(d.Layers.size()));
        d.Grid.Visible = true;
        size_t item = m_screenItems[index];
        for (const XmlObject& object : element.objects) {
            const OldKind* old = object.kind;
            if (!old) {
                Message(QStringLiteral("Unknown object."));
                continue;
            }
            std::unique_ptr<DiagramControl> made = MakeObject(*old, object);
            made->Layer = 0;
            made->LayerName = QStringLiteral("Layer0");
            // The objects' items follow their screen's in document order.
            const Item& settled = m_items[++item];
            DiagramControl& added = *made;
            d.AddControl(std::move(made));
            added.Name = settled.name;
            if (settled.ownsRoutines)
                AssignEvents(*AsDisplayObject(&added), settled.stored);
        }
        screen->Name = m_screenNames[index];
        d.Name = m_diagramNames[int(index)];
        return screen;
    }

private:
    static constexpr int kScreenRank = 0;
    static constexpr int kButtonRank = 1;
    static constexpr int kObjectRank = 2;

    struct Item {
        size_t screen;  // the screen, or the one the object lies on
        int object;     // its index among the screen's elements; -1 for the screen itself
        QString stored; // the name as the document gives it
        int rank;
        QString className;
        QString name; // as settled
        bool ownsRoutines = false;
    };

    static QString TakeFreeName(NameIndex& names, const QString& className)
    {
        const QString name = names.FreeName(className);
        names.Add(name.toLower());
        return name;
    }

    std::unique_ptr<DiagramControl> MakeObject(const OldKind& old, const XmlObject& e)
    {
        switch (old.kind) {
        case ObjectKind::Label: return MakeLabel(e);
        case ObjectKind::Line: return MakeLine(e, old.variant);
        case ObjectKind::Circle: return MakeShape<TDgrCircle>(e, old.variant, true);
        case ObjectKind::Button: return MakeButton<TDgrButton>(e, old.variant, false);
        case ObjectKind::ButtonRound: return MakeButton<TDgrButtonRound>(e, old.variant, false);
        case ObjectKind::CircleButton: return MakeButton<TDgrCircleButton>(e, false, true);
        case ObjectKind::Box: return MakeShape<TDgrBox>(e, old.variant, false);
        case ObjectKind::BoxRound: return MakeShape<TDgrBoxRound>(e, old.variant, false);
        default: return MakeImage(e);
        }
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

    static void ReadVisible(const XmlObject& e, DisplayObject& object)
    {
        if (e.visible)
            object.SetIsVisible(*e.visible);
    }

    static void ReadBounds(const XmlObject& e, Block& block, bool squareFromWidth)
    {
        if (e.left)
            block.SetLeft(*e.left);
        if (e.top)
            block.SetTop(*e.top);
        if (e.width) {
            block.SetWidth(*e.width);
            if (squareFromWidth)
                block.SetHeight(*e.width);
        }
        if (!squareFromWidth && e.height)
            block.SetHeight(*e.height);
    }

    static void ReadCaption(const XmlObject& e, TDgrTextBlock& block, bool withCaption)
    {
        if (block.TextCells.empty())
            block.TextCells.emplace_back();
        if (!withCaption) {
            block.TextCells[0].Text.clear();
            block.SetMaxLength(0);
            return;
        }
        if (e.caption)
            block.TextCells[0].Text = *e.caption;
        if (e.maxLength)
            block.SetMaxLength(*e.maxLength);
    }

    // The old program's default font: Tahoma, 8 points (a height of -11 pixels), plain.
    static void SetOldFont(DiagramFont& font, TColor color)
    {
        font.Name = QStringLiteral("Tahoma");
        font.Size = 8;
        font.Color = color;
        font.Style = 0;
    }

    std::unique_ptr<DiagramControl> MakeLabel(const XmlObject& e)
    {
        auto label = std::make_unique<TDgrLabel>(*m_context);
        ReadVisible(e, *label);
        if (e.top)
            label->SetTop(*e.top);
        if (e.left)
            label->SetLeft(*e.left);
        ReadCaption(e, *label, true);
        label->Font.Size = 8;
        label->TextCells[0].Font.Size = 8;
        label->Font.Color = 0xFFFFFF;
        return label;
    }

    std::unique_ptr<DiagramControl> MakeLine(const XmlObject& e, bool horizontal)
    {
        auto line = std::make_unique<TDgrLine>(*m_context);
        ReadVisible(e, *line);
        const int left = e.left.value_or(int(line->X0));
        const int top = e.top.value_or(int(line->Y0));
        const std::optional<int> length = horizontal ? e.width : e.height;
        line->SetFirstPoint(QPointF(left, top));
        if (length)
            line->SetSecondPoint(horizontal ? QPointF(left + *length, top) : QPointF(left, top + *length));
        if (!line->TextCells.empty())
            SetOldFont(line->TextCells[0].Font, clWindowText);
        return line;
    }

    template <class Shape>
    std::unique_ptr<DiagramControl> MakeShape(const XmlObject& e, bool transparent, bool square)
    {
        auto shape = std::make_unique<Shape>(*m_context);
        ReadVisible(e, *shape);
        ReadBounds(e, *shape, square);
        shape->Transparent = transparent;
        SetOldFont(shape->Font, clWindowText);
        return shape;
    }

    template <class Button>
    std::unique_ptr<DiagramControl> MakeButton(const XmlObject& e, bool withCaption, bool square)
    {
        auto button = std::make_unique<Button>(*m_context);
        ReadVisible(e, *button);
        ReadBounds(e, *button, square);
        ReadCaption(e, *button, withCaption);
        SetOldFont(button->Font, 0);
        SetOldFont(button->TextCells[0].Font, 0);
        return button;
    }

    std::unique_ptr<DiagramControl> MakeImage(const XmlObject& e)
    {
        auto image = std::make_unique<TDgrImage>(*m_context);
        ReadVisible(e, *image);
        ReadBounds(e, *image, false);
        if (e.width)
            image->PictureWidth = *e.width;
        if (e.height)
            image->PictureHeight = *e.height;
        const QString picture = PicturePath(OneLine(e.picture));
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

    const XmlProject& m_project;
    std::shared_ptr<const DisplayContext> m_context;
    const QStringList& m_handlers;
    QString m_folder;
    std::vector<Item> m_items;         // screens and (known) objects in document order
    std::vector<size_t> m_screenItems; // each screen's item
    QStringList m_screenNames;
    QStringList m_diagramNames;
};

// ----- sections ------------------------------------------------------------------------------------

QStringList ScreenSection(const QStringList& names, const std::vector<bool>& startScreens, const QString& activeScreen)
{
    QStringList out{QString(), QStringLiteral("SCREEN_SECTION")};
    const QString two = kIndent + kIndent;
    for (qsizetype i = 0; i < names.size(); ++i) {
        out << QString() << kIndent + QStringLiteral("ScreenName=") + names[i] << two + QStringLiteral("CurrentLayer=0")
            << two + QStringLiteral("StartScreen=") +
                   (startScreens[size_t(i)] ? QStringLiteral("-1") : QStringLiteral("0"))
            << two + QStringLiteral("StaticScreen=False") << two + QStringLiteral("ScreenColor=clBlack")
            << two + QStringLiteral("ScreenOrientation=0") << two + QStringLiteral("ScreenShowGrid=False")
            << two + QStringLiteral("ScreenGridColor=clWhite");
    }
    out << kIndent + QStringLiteral("ScreenCount=") + QString::number(names.size())
        << kIndent + QStringLiteral("ActiveScreen=") + activeScreen << QString()
        << QStringLiteral("SCREEN_SECTION_END");
    return out;
}

QStringList ProjectInformation(const XmlProject& root)
{
    const auto line = [&](const char* key) {
        return ProjectInfoLine(QLatin1String(key), RootText(root, QLatin1String(key)));
    };
    QStringList out{QString(), QStringLiteral("PROJECT_INFO_START"), QString(),
                    ProjectInfoLine(QStringLiteral("VERSION"), QString::number(kProjectFileVersion))};
    for (const char* key : {"BOARD", "COMPILER", "CONTROLLER", "DIMENSIONS", "DEVICE", "CLOCK"})
        out << line(key);
    const QString tp = RootText(root, QStringLiteral("TP_CHECKED"));
    out << ProjectInfoLine(QStringLiteral("TP_CHECKED"), tp.isEmpty() ? QStringLiteral("1") : tp);
    out << line("READX_ADCHNO") << line("READY_ADCHNO") << QString();

    const QString compiler = RootText(root, QStringLiteral("COMPILER"));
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
    for (const QString& code : root.adcLines)
        out << indent + OneLine(code);
    out << end << QStringLiteral("ADC_CODE_END") << QString();

    for (const char* key : {"THRESHOLD", "XMIN", "XMAX", "YMIN", "YMAX"})
        out << line(key);
    const QString calibration = RootText(root, QStringLiteral("CALIBRATION"));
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
QStringList OldHandlerNames(const XmlProject& root, const QString& fileName)
{
    if (!root.texts.contains(QStringLiteral("COMPILER"))) {
        Message(QStringLiteral("Compiler node not found in project file."));
        return {};
    }
    const QString compiler = RootText(root, QStringLiteral("COMPILER"));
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

QStringList ConvertXmlProject(QByteArray bytes, const QString& fileName,
                              const std::shared_ptr<const DisplayContext>& context,
                              const std::function<void(const TMyScreen&)>& writeScreen,
                              std::vector<ImportRename>* renames)
{
    // The old program wrote its documents without an encoding declaration, in the system's code
    // page: text that is not UTF-8 is read as Windows-1252.
    // Old projects are small; a document this size is not one of them.
    if (bytes.size() > kMaxXmlProjectBytes)
        throw FileError(QStringLiteral("The project is too large."));
    // Text that begins with a byte-order mark was never taken for UTF-8 (the old program wrote
    // none), and does not read.
    const bool utf8 = !bytes.startsWith("\xEF\xBB\xBF") && QByteArrayView(bytes).isValidUtf8();
    const XmlProject root =
        utf8 ? ReadXmlProject(bytes, fileName) : ReadXmlProject(DecodeCp1252(bytes).toUtf8(), fileName);
    bytes = QByteArray(); // all that is used of it is read

    const QStringList handlers = OldHandlerNames(root, fileName);
    ScreenBuilder builder(context, root, handlers, QFileInfo(fileName).absolutePath());
    std::vector<ImportRename> settled;
    // The names are settled for the compiler the converted project opens with.
    const QString compiler = RootText(root, QStringLiteral("COMPILER"));
    const QString active =
        builder.SettleNames(RootText(root, QStringLiteral("ACTIVE_SCREEN")), CompilerKindOfName(compiler),
                            ArchitectureOfCompilerName(compiler), settled);
    std::vector<bool> startScreens;
    for (size_t i = 0; i < root.screens.size(); ++i) {
        const std::unique_ptr<TMyScreen> screen = builder.BuildScreen(i);
        startScreens.push_back(screen->StartScreen);
        writeScreen(*screen);
    }

    QStringList out{QString()};
    out += ScreenSection(builder.screenNames(), startScreens, active);
    if (renames)
        *renames = std::move(settled);
    out += ProjectInformation(root);
    return out;
}

QStringList ConvertXmlProjectLines(const QByteArray& bytes, const QString& fileName,
                                   const std::shared_ptr<const DisplayContext>& context,
                                   std::vector<ImportRename>* renames)
{
    QStringList out;
    const QStringList tail = ConvertXmlProject(
        bytes, fileName, context, [&out](const TMyScreen& screen) { out += DiagramTextLines(screen); }, renames);
    return out + tail;
}

} // namespace pw
