// The three readers of a project file: the project information into the settings store, the
// diagram texts into new screens, and the screen section into the screens' settings.
#include "model/Project.h"

#include "diagram/DiagramText.h"
#include "model/Bitmaps.h"
#include "model/DisplayObjects.h"
#include "model/ProjectFileFormat.h"
#include "platform/BoolText.h"
#include "platform/ColorText.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/IntText.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <QFileInfo>
#include <QScopeGuard>

namespace pw {

namespace {

using Combo = SettingsController::Combo;

// The lines after start up to the first line that begins with endMarker (excluded); index is left
// on the line after the end line (or at the end of the lines).
QStringList TakeBlock(const QStringList& lines, int& index, const QString& endMarker)
{
    QStringList block;
    while (index < lines.size()) {
        const QString& line = lines[index++];
        if (line.startsWith(endMarker))
            break;
        block.append(line);
    }
    return block;
}

int IntValue(const QString& key, const QString& text)
{
    const std::optional<int32_t> value = IntFromText(text);
    if (!value)
        throw FileError(QStringLiteral("%1: '%2' is not a valid integer value").arg(key, text));
    return *value;
}

// A colour of the screen section, checked on its own line so that a bad one is named with it.
const QString& CheckedColourText(const QString& text)
{
    TColor colour = 0;
    if (!text.isEmpty() && !StringToColor(text, &colour))
        throw FileError(QStringLiteral("'%1' is not a valid colour").arg(text));
    return text;
}

bool BoolValue(const QString& key, const QString& text)
{
    const std::optional<bool> value = BoolFromText(text.trimmed());
    if (!value)
        throw FileError(QStringLiteral("%1: '%2' is not a valid boolean value").arg(key, text));
    return *value;
}

bool IsCustomBoard(const QString& board)
{
    return board.compare(kCustomBoard, Qt::CaseInsensitive) == 0;
}

// The display connections of the file: exactly the stored ones, on a board the settings know.
void ReadConnectionBlock(SettingsController& c, const QStringList& block)
{
    ProjectSettings& s = c.settings();
    if (!IsCustomBoard(s.BoardCB) && !s.FindBoard(s.BoardCB)) {
        dmDialogs().MessageBox(QStringLiteral("Board def not found. "), MsgIcon::Error, MsgButtons::Ok);
        return;
    }
    // The fields become exactly the stored connections: nothing of the board's or the controllers
    // file's layout stays beside them (a pin declared twice does not compile).
    std::vector<ConnectionEntry> connections;
    for (const QString& line : block) {
        if (line.trimmed().isEmpty())
            continue;
        ConnectionEntry entry;
        SplitNameValue(line, entry.name, entry.value);
        connections.push_back(entry);
    }
    c.ShowProjectConnections(connections);
}

} // namespace

// ----- project information ------------------------------------------------------------------------

void Project::LoadProject_Settings(const QStringList& lines)
{
    ReadProjectInformation(m_settings, lines, ExternalResources);
}

void ReadProjectInformation(SettingsController& c, const QStringList& lines, bool& externalResources)
{
    ProjectSettings& s = c.settings();
    // The stored controller, size and device stay as stored while the settings are read.
    struct ReadingProject {
        SettingsController& c;
        explicit ReadingProject(SettingsController& controller) : c(controller) { c.SetReadingProject(true); }
        ~ReadingProject() { c.SetReadingProject(false); }
    } reading(c);
    // Code boxes kept from the project open before belong to it.
    const auto forgetKeptCode = qScopeGuard([&s] { s.KeptCodeBoxes = {}; });

    static const QString infoStart = QStringLiteral("PROJECT_INFO_START");
    int i = 0;
    for (int k = 0; k < lines.size(); ++k)
        if (SameTextIgnoringCase(lines[k], infoStart)) {
            i = k + 1;
            break;
        }

    struct CodeBlock {
        const char* start;
        const char* end;
        QStringList ProjectSettings::*memo;
    };
    static const CodeBlock adcBlock = {"ADC_CODE_START", "ADC_CODE_END", &ProjectSettings::ADC_CODE_Memo};
    static const CodeBlock laterBlocks[] = {
        {"INIT_MCU_CODE_START", "INIT_MCU_CODE_END", &ProjectSettings::InitMCU_Memo},
        {"EXT_MEM_DECL_CODE_START", "EXT_MEM_DECL_CODE_END", &ProjectSettings::GlobalDeclMEMO},
        {"INIT_EXT_MEM_CODE_START", "INIT_EXT_MEM_CODE_END", &ProjectSettings::InitCodeMEMO},
        {"GET_DATA_CODE_START", "GET_DATA_CODE_END", &ProjectSettings::ReadCodeMEMO},
    };
    // The code boxes take the stored lines as they are (no template for an empty box).
    const auto readCodeBlock = [&](const CodeBlock& block) {
        s.*block.memo = TakeBlock(lines, i, QLatin1String(block.end));
    };
    static const struct {
        const char* key;
        const char* edit;
    } calibrationEdits[] = {
        {"THRESHOLD", "ADC_THRESHOLD"}, {"XMIN", "XMIN_Edit"}, {"XMAX", "XMAX_Edit"},
        {"YMIN", "YMIN_Edit"},          {"YMAX", "YMAX_Edit"},
    };

    while (i < lines.size()) {
        const QString& line = lines[i++];
        const auto has = [&](const char* key) { return line.contains(QLatin1String(key)); };
        const QString value = ValueAfterEquals(line).trimmed();
        const auto setEdit = [&](const char* edit) {
            if (!value.isEmpty())
                c.SetEditText(QLatin1String(edit), value);
        };
        const auto select = [&](Combo combo) {
            if (!value.isEmpty())
                c.SelectComboItem(combo, value);
        };
        // The first key found decides, in this order.
        if (line.startsWith(QLatin1String("BOARD"))) {
            select(Combo::BoardCB);
        } else if (has("COMPILER")) {
            select(Combo::CompilerCB);
        } else if (has("CONTROLLER")) {
            if (!value.isEmpty()) {
                c.SetControllerName(value.toUpper());
                // The Custom board shows the project's controller with its sizes and layout (a
                // defined board shows its own).
                if (IsCustomBoard(s.BoardCB))
                    c.SelectComboItem(Combo::ControllerCB, s.ControllerName);
            }
        } else if (has("DIMENSIONS")) {
            if (!value.isEmpty() && c.SelectComboItem(Combo::SizeCB, value))
                c.ApplyDisplaySize(s.SizeCB);
        } else if (has("DEVICE")) {
            // A device the list lacks (its compiler is not installed here) is kept as stored.
            if (!value.isEmpty() && !c.SelectComboItem(Combo::DeviceCB, value))
                c.SetComboText(Combo::DeviceCB, value);
        } else if (has("CLOCK")) {
            setEdit("deviceClock");
        } else if (has("RSRC_FORMAT")) {
            if (line.contains(QLatin1String("CODE"))) {
                s.CodeRB = true;
                c.CodeRBClick();
            } else if (line.contains(QLatin1String("BINARY"))) {
                s.BinaryRB = true;
                c.BinaryRBClick();
            }
        } else if (has("RSRC_JPEG2BMP")) {
            s.Jpeg2BmpCHB = BoolFromText(value).value_or(true);
        } else if (has("RSRC_FILESYS")) {
            s.FileSystemCHB = BoolFromText(value).value_or(true);
        } else if (has("TP_CHECKED")) {
            s.EnableTPCheckBox = BoolFromText(value).value_or(true);
        } else if (has("READX_ADCHNO")) {
            setEdit("READ_X_CH_NO");
        } else if (has("READY_ADCHNO")) {
            setEdit("READ_Y_CH_NO");
        } else if (has(adcBlock.start)) {
            readCodeBlock(adcBlock);
        } else if (has("TFT_CONNECTION_START")) {
            ReadConnectionBlock(c, TakeBlock(lines, i, QStringLiteral("TFT_CONNECTION_END")));
        } else if (has("TP_CONNECTION_START")) {
            for (const QString& pin : TakeBlock(lines, i, QStringLiteral("TP_CONNECTION_END"))) {
                QString name, text;
                SplitNameValue(pin, name, text);
                if (LabeledEdit* edit = s.TouchPanelEdit(s.TFTTP_to_GLCDTP(name, 0)))
                    edit->text = text;
            }
        } else {
            bool done = false;
            for (const CodeBlock& block : laterBlocks)
                if (has(block.start)) {
                    readCodeBlock(block);
                    done = true;
                    break;
                }
            for (const auto& entry : calibrationEdits)
                if (!done && has(entry.key)) {
                    setEdit(entry.edit);
                    done = true;
                }
            if (done)
                continue;
            if (has("CALIBRATION")) {
                if (line.contains(QLatin1String("Manual"))) {
                    s.Manual_RB = true;
                    s.Preset_RB = false;
                    if (s.IsEnabled(QStringLiteral("Manual_RB")))
                        c.Manual_RBClick();
                } else if (line.contains(QLatin1String("Preset"))) {
                    s.Preset_RB = true;
                    s.Manual_RB = false;
                    if (s.IsEnabled(QStringLiteral("Preset_RB")))
                        c.Preset_RBClick();
                }
            } else if (has("TP_ENABLE")) {
                if (value == QLatin1String("0"))
                    s.EnableTPCheckBox = false;
                else if (value == QLatin1String("1"))
                    s.EnableTPCheckBox = true;
                if (!value.isEmpty())
                    c.EnableTPCheckBoxClick();
            } else if (has("EXT_RSRC")) {
                externalResources = BoolFromText(value).value_or(false);
            } else if (has("ONE_PIXEL_SPACE_WIDTH")) {
                s.onePixelSpaceCB = BoolFromText(value).value_or(true);
            }
        }
    }
}

// ----- diagram texts ------------------------------------------------------------------------------

std::vector<ComponentObject> Project::ReadCheckedDiagramTexts(const QStringList& lines) const
{
    return CheckedProjectDiagrams(lines);
}

namespace {

QString ValueText(const ComponentValue& value)
{
    switch (value.type) {
    case ComponentValue::Type::Set: return u'[' + value.setItems.join(QStringLiteral(", ")) + u']';
    case ComponentValue::Type::String: return u'\'' + value.text + u'\'';
    default: return value.text;
    }
}

QString PictureNote(const TDgrImage& image)
{
    return image.PicturePath.isEmpty() ? image.Name
                                       : QStringLiteral("%1 (%2)").arg(image.Name, QDir::toNativeSeparators(image.PicturePath));
}

// Numbers read from a file are brought within what a display can show, so that no rule,
// painter or scroll range computes beyond the integers: positions within +/- the largest side
// the pixel matrix takes (in diagram units of the screen's grid), sizes within 0 and that side,
// corner radii, pen widths and font sizes within that side in pixels. Not a number reads as 0.
class GeometryBounds {
public:
    explicit GeometryBounds(const Diagram& diagram)
    {
        const double grid = std::max(Finite(diagram.Grid.SizeX), Finite(diagram.Grid.SizeY));
        m_units = kSide * std::clamp(grid, 1.0, 64.0);
    }

    // True when anything was changed.
    bool Apply(DiagramControl& control)
    {
        m_changed = false;
        if (auto* line = dynamic_cast<DiagramLine*>(&control)) {
            for (double* v : {&line->X0, &line->Y0, &line->X1, &line->Y1})
                Bound(*v, -m_units, m_units);
            Bound(line->Pen.Width, 0, kSide);
        } else if (auto* block = dynamic_cast<Block*>(&control); block && !block->IsGroup()) {
            double left = block->Left(), top = block->Top(), width = block->Width(), height = block->Height();
            Bound(left, -m_units, m_units);
            Bound(top, -m_units, m_units);
            Bound(width, 0, m_units);
            Bound(height, 0, m_units);
            if (m_changed)
                block->SetBounds(left, top, width, height);
            Bound(block->MinWidth, 0, int(m_units));
            Bound(block->MinHeight, 0, int(m_units));
            Bound(block->Pen.Width, 0, kSide);
            Bound(block->Font.Size, -kSide, kSide);
        }
        for (TTextCell& cell : control.TextCells)
            Bound(cell.Font.Size, -kSide, kSide);
        if (auto* o = dynamic_cast<TDgrButtonRound*>(&control))
            Bound(o->CornerRadius, 0, kSide);
        else if (auto* o = dynamic_cast<TDgrBoxRound*>(&control))
            Bound(o->CornerRadius, 0, kSide);
        else if (auto* o = dynamic_cast<TDgrCheckBox*>(&control))
            Bound(o->CornerRadius, 0, kSide);
        else if (auto* o = dynamic_cast<TDgrProgressBar*>(&control))
            Bound(o->CornerRadius, 0, kSide);
        return m_changed;
    }

private:
    static constexpr int kSide = TPixelMatrix::kMaxSide;
    static double Finite(double v) { return std::isfinite(v) ? v : 0; }
    template <typename T>
    void Bound(T& value, T low, T high)
    {
        const T bounded = std::isnan(double(value)) ? std::clamp(T(0), low, high) : std::clamp(value, low, high);
        if (bounded != value || std::isnan(double(value))) {
            value = bounded;
            m_changed = true;
        }
    }
    void Bound(double& value, double low, double high) { Bound<double>(value, low, high); }
    void Bound(int& value, int low, int high) { Bound<int>(value, low, high); }

    double m_units = kSide;
    bool m_changed = false;
};

void NoteKeptValues(QStringList& notes, const QString& owner, const KeptValueList& kept)
{
    for (const KeptValue& k : kept)
        notes.append(QStringLiteral("%1: %2 = %3").arg(owner, k.name, ValueText(k.stored)));
}

} // namespace

void Project::ReadScreenDiagram(TMyScreen& screen, const ComponentObject& stored, const QString& projectFolder,
                                const std::shared_ptr<ImageReading>& images)
{
    TatDiagram& d = *screen.Diagram;
    // Stored objects bring their names: the constructors need not look for free ones (which
    // would search the whole project for every object read). Every image is sized and filled
    // below.
    DisplayContext reading = *m_context;
    reading.UniqueName = nullptr;
    reading.Reading = images;
    ReadDiagramObject(stored, d, &reading);
    NoteKeptValues(m_readingNotes.KeptValues, d.Name, d.KeptValues);
    GeometryBounds bounds(d);
    for (int i = 0; i < d.ControlCount(); ++i)
        if (bounds.Apply(*d.Control(i)))
            m_readingNotes.Bounded.append(d.Control(i)->Name);
    for (int i = 0; i < d.ControlCount(); ++i)
        NoteKeptValues(m_readingNotes.KeptValues, d.Control(i)->Name, d.Control(i)->KeptValues);
    for (int i = 0; i < d.ControlCount(); ++i)
        if (auto* image = dynamic_cast<TDgrImage*>(d.Control(i))) {
            if (!SizeAndLoadImagePixels(*image, *m_context, projectFolder) && image->PictureUnreadable)
                m_readingNotes.Pictures.append(PictureNote(*image));
        }
    d.ShowHint = settings().show_hint_objects;
}

void Project::LoadDiagramsFromFile(const QStringList& lines)
{
    const std::vector<ComponentObject> diagrams = ReadCheckedDiagramTexts(lines);
    const QString folder = ProjectFileName.isEmpty() ? QString() : QFileInfo(ProjectFileName).absolutePath();
    const auto images = std::make_shared<ImageReading>();
    for (const ComponentObject& stored : diagrams) {
        Screens.push_back(NewScreen());
        ReadScreenDiagram(*Screens.back(), stored, folder, images);
    }
}

// ----- screen section -------------------------------------------------------------------------------

bool Project::LoadScreens(const QString& fileName, const QStringList& lines, bool linesGiven)
{
    return ReadScreenSection(fileName, lines, linesGiven).ok;
}

Project::ScreenSectionResult Project::ReadScreenSection(const QString& fileName, const QStringList& lines,
                                                        bool linesGiven)
{
    ScreenSectionResult result;

    // Event-routine names come from the objects' own properties.
    if (linesGiven) {
        if (!Screens.empty())
            CollectHandlerNames(*Screens.back());
    } else {
        for (const auto& screen : Screens)
            CollectHandlerNames(*screen);
    }
    SortUniqueHandlerNames(HandlerNames);

    const QStringList section = ScreenSectionOf(lines);
    const QString projectFolder = QFileInfo(fileName).absolutePath();
    size_t target = linesGiven ? (Screens.empty() ? 0 : Screens.size() - 1) : 0;

    // Running values: a key missing from a block keeps the previous block's value.
    QString name, screenColor, gridColor;
    int layer = 0;
    int orientation = 0;
    bool start = false, isStatic = false, showGrid = false;
    bool collecting = false;
    DiagramControl* legacyObject = nullptr;

    const auto applyBlock = [&] {
        if (target < Screens.size()) {
            InitScreen(Screens[target].get(), name, layer, gridColor, showGrid, orientation, screenColor, isStatic,
                       start);
            ++result.applied;
        }
        ++target;
    };

    QString activeName;
    bool activeLine = false;
    // The 1-based number of the line "SCREEN_SECTION" in the file.
    const int sectionLine = std::max(FindSectionLine(lines, QStringLiteral("SCREEN_SECTION")), 0) + 1;
    for (int i = 0; i < section.size(); ++i) {
        try {
            const QString line = section[i].trimmed();
            if (line.isEmpty())
                continue;
            const QString value = ValueAfterEquals(line);
            if (line.startsWith(QLatin1String("ScreenName="))) {
                if (collecting)
                    applyBlock();
                collecting = true;
                legacyObject = nullptr;
                name = value;
            } else if (line.startsWith(QLatin1String("CurrentLayer="))) {
                layer = IntValue(QStringLiteral("CurrentLayer"), value);
            } else if (line.startsWith(QLatin1String("StartScreen="))) {
                start = BoolValue(QStringLiteral("StartScreen"), value);
            } else if (line.startsWith(QLatin1String("StaticScreen="))) {
                isStatic = BoolValue(QStringLiteral("StaticScreen"), value);
            } else if (line.startsWith(QLatin1String("ObjectName="))) {
                // A legacy object block: its event routines and picture up to the ClassName line.
                QString onUp, onDown, onClick, onPress, picture;
                int j = i + 1;
                for (; j < section.size(); ++j) {
                    const QString l = section[j].trimmed();
                    if (l.contains(QLatin1String("ClassName=")))
                        break;
                    const QString v = ValueAfterEquals(l);
                    if (l.startsWith(QLatin1String("OnUp=")))
                        onUp = v;
                    else if (l.startsWith(QLatin1String("OnDown=")))
                        onDown = v;
                    else if (l.startsWith(QLatin1String("OnClick=")))
                        onClick = v;
                    else if (l.startsWith(QLatin1String("OnPress=")))
                        onPress = v;
                    else if (l.startsWith(QLatin1String("PictureName=")))
                        picture = v;   // ".\" stays relative: the project stays movable
                }
                if (j >= section.size()) {
                    dmDialogs().ShowErrorDialog(QStringLiteral("Cannot load project file"), QStringLiteral("File corrupted."),
                                                QStringLiteral("Project file ") + u'"' + fileName + u'"' +
                                                    QStringLiteral(" is corrupted."));
                    result.ok = false;
                    return result;
                }
                for (const QString* n : {&onUp, &onDown, &onClick, &onPress})
                    AddHandlerName(*n);
                const QString className = ValueAfterEquals(section[j].trimmed());
                legacyObject = FindObjectOnScreen(className, value, int(target));
                if (!AsDisplayObject(legacyObject))
                    legacyObject = nullptr;
                if (DisplayObject* object = AsDisplayObject(legacyObject)) {
                    if (!onUp.isEmpty()) object->OnUp = onUp;
                    if (!onDown.isEmpty()) object->OnDown = onDown;
                    if (!onClick.isEmpty()) object->OnClick = onClick;
                    if (!onPress.isEmpty()) object->OnPress = onPress;
                    if (auto* block = dynamic_cast<Block*>(legacyObject))
                        if (!block->TextCells.empty())
                            block->Font = block->TextCells[0].Font;
                    if (auto* image = dynamic_cast<TDgrImage*>(legacyObject)) {
                        if (!picture.isEmpty())
                            image->PicturePath = picture;
                        image->SizePixelMatrix(m_context->DisplayWidth, m_context->DisplayHeight, *m_context);
                        if (!LoadImagePixels(*image, *m_context, projectFolder) && image->PictureUnreadable)
                            m_readingNotes.Pictures.append(PictureNote(*image));
                    }
                }
                i = j;
            } else if (line.startsWith(QLatin1String("ActiveScreen"))) {
                if (collecting)
                    applyBlock();
                collecting = false;
                activeName = value;
                activeLine = true;
                break;
            } else if (line.startsWith(QLatin1String("ScreenColor"))) {
                screenColor = CheckedColourText(value);
            } else if (line.startsWith(QLatin1String("ScreenOrientation"))) {
                orientation = IntValue(QStringLiteral("ScreenOrientation"), value);
            } else if (line.startsWith(QLatin1String("ScreenShowGrid"))) {
                showGrid = BoolFromText(value.trimmed()).value_or(false);
            } else if (line.startsWith(QLatin1String("ScreenGridColor"))) {
                gridColor = CheckedColourText(value);
            } else if (legacyObject) {
                const auto number = [&] { return IntFromText(value); };
                const ObjectKind kind = AsDisplayObject(legacyObject)->Kind();
                auto* textBlock = kind == ObjectKind::RadioButton || kind == ObjectKind::ProgressBar
                                      ? nullptr
                                      : dynamic_cast<TDgrTextBlock*>(legacyObject);
                if (line.startsWith(QLatin1String("PressColEnabled="))) {
                    if (auto* button = dynamic_cast<TDgrTextButton*>(legacyObject)) {
                        if ((kind == ObjectKind::Button || kind == ObjectKind::ButtonRound ||
                             kind == ObjectKind::CircleButton) && number() == 1)
                            button->PressColorEnabled = true;
                    }
                } else if (line.startsWith(QLatin1String("FontColor="))) {
                    if (auto* label = dynamic_cast<TDgrLabel*>(legacyObject); label && number())
                        label->SetFontColorCode(*number());
                } else if (line.startsWith(QLatin1String("StartChar="))) {
                    if (textBlock && number())
                        textBlock->StartChar = *number();
                } else if (line.startsWith(QLatin1String("EndChar="))) {
                    if (textBlock && number())
                        textBlock->EndChar = *number();
                } else if (line.startsWith(QLatin1String("Static="))) {
                    if (const auto flag = BoolFromText(value.trimmed()))
                        AsDisplayObject(legacyObject)->Static_ = *flag;
                }
            }
        } catch (const DamagedProjectError&) {
            throw;
        } catch (const FileError& e) {
            // A value the section cannot take is named with its line in the file.
            throw DamagedProjectError(sectionLine + i + 1, e.message());
        }
    }
    // The last block counts even when no ActiveScreen line follows it.
    if (collecting)
        applyBlock();

    TMyScreen* active = activeLine ? FindScreen(activeName) : nullptr;
    if (active) {
        SelectScreen(active);
        active->Diagram->SetUndoBaseline();
        ApplyDisplayColours();
    } else if (LoadingProject && CurrentScreen) {
        // The screen read last stays current, as it would have had every screen been shown in turn.
        SetCurrentScreen(CurrentScreen);
    }
    return result;
}

void Project::ShowReadingNotes(const QString& fileName)
{
    const ReadingNotes notes = std::move(m_readingNotes);
    m_readingNotes.Clear();
    QStringList parts;
    if (!notes.KeptValues.isEmpty())
        parts.append(QStringLiteral("These stored values were not understood; they are kept as they are and saved "
                                    "unchanged:\n") + notes.KeptValues.join(u'\n'));
    if (!notes.Pictures.isEmpty())
        parts.append(QStringLiteral("The pictures of these image objects could not be read, neither as stored nor "
                                    "from their picture file; they are shown as the no-picture image:\n") +
                     notes.Pictures.join(u'\n'));
    if (!notes.Bounded.isEmpty())
        parts.append(QStringLiteral("The position or size of these objects lay beyond what a display can show and "
                                    "was brought within bounds:\n") + notes.Bounded.join(u'\n'));
    if (parts.isEmpty())
        return;
    dmDialogs().MessageBox(QStringLiteral("Project ") + QDir::toNativeSeparators(fileName) +
                               QStringLiteral(" was opened with warnings.\n\n") + parts.join(QStringLiteral("\n\n")),
                           MsgIcon::Warning, MsgButtons::Ok);
}

} // namespace pw
