/*
 * Builds the Project Settings dialog as a view over SettingsController: a top panel, four
 * scrollable pages and the OK / Cancel row. Each widget is bound to a SettingsField when it is
 * created, stored in m_fields and in per-kind binding lists. A user action is passed to the
 * controller, and RefreshFromSettings then rewrites every widget from the controller's state;
 * m_refreshing stops the signals this causes from feeding back. A double click enlarges a code box
 * over its group, and focus loss, Escape, Cancel or closing put it back. The Advanced toggle shows
 * or hides the pages and resizes the dialog to the screen.
 */
#include "dialogs/OptionsDialog.h"

#include "dialogs/WindowFit.h"
#include "dialogs/ConnectionFieldsPanel.h"
#include "dialogs/DialogButtons.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pw {

namespace {

// Every text edit of the touch-panel page takes at most this many characters.
constexpr int kTouchPanelTextLength = 50;
// Lines a code box shows at its natural size; a double click enlarges it over its group.
constexpr int kCodeBoxLines = 8;
// Room kept free above and below the dialog on a small screen: title bar and window frame.
constexpr int kWindowFrameAllowance = 48;

// A code box that asks for a few lines rather than the scroll area's fixed default height, so
// that the pages stay short enough for small screens.
class CodeBoxEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    QSize sizeHint() const override
    {
        // Frame and document margin count on both sides. Example: with 16-pixel lines, a 1-pixel
        // frame and a 4-pixel margin, the height is 8*16 + 10 plus a scroll bar's height. The
        // scroll bar is counted because lines never wrap.
        const int margins = 2 * (frameWidth() + int(document()->documentMargin()));
        return {QPlainTextEdit::sizeHint().width(),
                kCodeBoxLines * fontMetrics().lineSpacing() + margins + horizontalScrollBar()->sizeHint().height()};
    }
};

// Holds a page, or a part of one, at its full size where the dialog has the room and scrolls it
// where the screen is too small for it. A part asks for its content's minimum (its fields without
// scrolling); a whole page asks for what its content would like, code boxes at their lines.
class ShrinkableArea : public QScrollArea {
public:
    enum Hint { ContentMinimum, ContentHint };
    explicit ShrinkableArea(QWidget* content, QWidget* parent, Hint hint = ContentMinimum)
        : QScrollArea(parent), m_hint(hint)
    {
        setFrameShape(QFrame::NoFrame);
        // widgetResizable makes the content follow the viewport's width, so only vertical
        // scrolling is needed.
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidget(content);
        // The group's own background shows through, as without the scroll area.
        viewport()->setAutoFillBackground(false);
        content->setAutoFillBackground(false);
    }
    QSize sizeHint() const override
    {
        // The preferred size is the content's minimum, grown to the content's sizeHint for
        // ContentHint. The width adds room for the vertical scroll bar, so that showing the bar
        // does not cover the content.
        QSize full = widget()->minimumSizeHint();
        if (m_hint == ContentHint)
            full = full.expandedTo(widget()->sizeHint());
        return {full.width() + verticalScrollBar()->sizeHint().width(), full.height()};
    }
    QSize minimumSizeHint() const override
    {
        // The area may shrink to four text lines in height, or to the content's minimum height if
        // that is less; below the content's height it scrolls.
        const QSize full = widget()->minimumSizeHint();
        return {full.width() + verticalScrollBar()->sizeHint().width(),
                std::min(full.height(), 4 * fontMetrics().height())};
    }

private:
    Hint m_hint;
};

// The object names of the fields' widgets: the old form's control names, kept inside this dialog
// (tests and style sheets find the widgets by them).
const char* FieldObjectName(SettingsField field)
{
    using F = SettingsField;
    switch (field) {
    case F::Board: return "BoardCB";
    case F::Compiler: return "CompilerCB";
    case F::Device: return "DeviceCB";
    case F::Controller: return "ControllerCB";
    case F::DisplaySize: return "SizeCB";
    case F::Medium: return "MediaCB";
    case F::Clock: return "deviceClock";
    case F::ReadXChannel: return "READ_X_CH_NO";
    case F::ReadYChannel: return "READ_Y_CH_NO";
    case F::AdcThreshold: return "ADC_THRESHOLD";
    case F::CalibrationXMin: return "XMIN_Edit";
    case F::CalibrationXMax: return "XMAX_Edit";
    case F::CalibrationYMin: return "YMIN_Edit";
    case F::CalibrationYMax: return "YMAX_Edit";
    case F::DriveYUp: return "DRIVEY_UP";
    case F::DriveYDown: return "DRIVEY_DOWN";
    case F::DriveYUpDirection: return "DRIVEY_UP_DIRECTION";
    case F::DriveYDownDirection: return "DRIVEY_DOWN_DIRECTION";
    case F::DriveXLeft: return "DRIVEX_LEFT";
    case F::DriveXRight: return "DRIVEX_RIGHT";
    case F::DriveXLeftDirection: return "DRIVEX_LEFT_DIRECTION";
    case F::DriveXRightDirection: return "DRIVEX_RIGHT_DIRECTION";
    case F::GenerateCodeOnSave: return "cbGenerateCodeOnSave";
    case F::GenerateConfigFile: return "cbGenerate_CFG";
    case F::QuietCodeGeneration: return "show_gen_code_cb";
    case F::WarnOnOutsideChanges: return "cbShow_Warrning";
    case F::AutomaticUpdates: return "cb_auto_updates";
    case F::ShowObjectHints: return "show_hint_objects";
    case F::OnePixelSpace: return "onePixelSpaceCB";
    case F::TouchPanelEnabled: return "EnableTPCheckBox";
    case F::ManualCalibration: return "Manual_RB";
    case F::PresetCalibration: return "Preset_RB";
    case F::ResourcesInCode: return "CodeRB";
    case F::ResourcesExternal: return "BinaryRB";
    case F::JpegAsBmp: return "Jpeg2BmpCHB";
    case F::FileSystem: return "FileSystemCHB";
    case F::McuInitCode: return "InitMCU_Memo";
    case F::AdcInitCode: return "ADC_CODE_Memo";
    case F::MediumDeclarations: return "GlobalDeclMEMO";
    case F::MediumInitCode: return "InitCodeMEMO";
    case F::MediumReadCode: return "ReadCodeMEMO";
    case F::AdcGroup: return "ADCGroupBox";
    case F::CalibrationGroup: return "Calibration_GB";
    case F::PresetGroup: return "Preset_GB";
    case F::MediumLabel: return "MediaLBL";
    case F::OptionsLabel: return "OptionsLBL";
    case F::DeclarationsLabel: return "GlobalDeclLBL";
    case F::InitCodeLabel: return "InitCodeLBL";
    case F::ReadCodeLabel: return "ReadCodeLBL";
    case F::FileNameNote: return "ResourceNameLBL";
    }
    return "";
}

// Object names of the touch-panel pin fields' labels, in the order of TouchPanelFields.
const char* const kTouchPinLabelNames[] = {
    "DriveY_Up_Label",   "DriveY_Down_Label",  "DriveY_Up_Direction_Label",   "DriveY_Down_Direction_Label",
    "DriveX_Left_Label", "DriveX_Right_Label", "DriveX_Left_Direction_Label", "DriveX_Right_Direction_Label",
};

bool IsTouchPinField(SettingsField field)
{
    // This test relies on the eight pin fields being consecutive in SettingsField, from DriveYUp
    // through DriveXRightDirection.
    return field >= SettingsField::DriveYUp && field <= SettingsField::DriveXRightDirection;
}

// A memo's lines as the target keeps them: none for an empty box, no empty line for a final line end.
QStringList memoLines(const QPlainTextEdit* edit)
{
    const QString text = edit->toPlainText();
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(u'\n');
    // Example: "a\nb\n" splits into a, b and an empty string, and the last is dropped, leaving two
    // lines. A lone "\n" splits into two empty strings and keeps one.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Changing a text the user is typing in would move the caret; only differing texts are set.
void setTextIfDifferent(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

QStringList itemsOf(const QComboBox* box)
{
    // Used to compare a box's current list with the controller's before deciding whether to
    // rebuild it.
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

QLabel* hintLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Wrapped, so long hints grow in height instead of widening the groups.
    label->setWordWrap(true);
    return label;
}

// The rectangle of widget in the coordinates of its parent.
QRect rectOf(const QWidget* widget)
{
    return widget->geometry();
}

} // namespace

OptionsDialog::OptionsDialog(SettingsController& controller, QWidget* parent)
    : QDialog(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Project Settings"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildTopPanel());

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    // A page taller than the screen leaves scrolls; the top panel and OK / Cancel stay in sight.
    const auto scrolling = [this](QWidget* page) {
        // ContentHint makes each page ask for its full size, with code boxes at eight lines; a
        // page scrolls only when the dialog is smaller than that.
        return new ShrinkableArea(page, m_pages, ShrinkableArea::ContentHint);
    };
    m_pages->addTab(scrolling(buildGeneralPage()), QStringLiteral("General"));
    m_pages->addTab(scrolling(buildGlcdPage()), QStringLiteral("GLCD"));
    m_pages->addTab(scrolling(buildTouchPanelPage()), QStringLiteral("Touch Panel"));
    m_pages->addTab(scrolling(buildResourcesPage()), QStringLiteral("Resources"));
    // Stretch 1 gives the pages all the spare height, so the top and bottom panels keep their
    // natural size.
    layout->addWidget(m_pages, 1);
    layout->addWidget(buildBottomPanel());

    // Run after every page is built, because it walks the bindings the building filled.
    RefreshFromSettings();
}

OptionsDialog::~OptionsDialog() = default;

// ----- building ----------------------------------------------------------------------------------

void OptionsDialog::bindField(SettingsField field, QWidget* widget)
{
    // m_fields is indexed by the field's value and holds one widget per field; binding the same
    // field twice keeps only the later widget.
    widget->setObjectName(QLatin1String(FieldObjectName(field)));
    m_fields[size_t(field)] = widget;
}

QComboBox* OptionsDialog::addCombo(SettingsField field, bool editable)
{
    auto* box = new QComboBox(this);
    bindField(field, box);
    box->setEditable(editable);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(12);
    if (editable) {
        // Typed text is never added to the list; it reaches the controller through onDeviceTyped.
        // textEdited fires only for user typing, so setEditText during a refresh does not reach
        // it.
        box->setInsertPolicy(QComboBox::NoInsert);
        connect(box->lineEdit(), &QLineEdit::textEdited, this, &OptionsDialog::onDeviceTyped);
    }
    m_combos.push_back({box, field});
    const std::size_t index = m_combos.size() - 1;
    // The lambda captures the index rather than a reference, because later push_backs can
    // reallocate m_combos and move earlier bindings.
    connect(box, &QComboBox::activated, this, [this, index](int row) { onComboActivated(m_combos[index], row); });
    return box;
}

QLineEdit* OptionsDialog::addEdit(SettingsField field, bool shown, int maxLength)
{
    auto* edit = new QLineEdit(this);
    // Only edits listed here are filled by showEdits. The touch-panel pin edits are added with
    // shown false and are filled by showField instead.
    if (shown)
        m_editValues.emplace_back(edit, field);
    bindField(field, edit);
    // A maxLength of zero or less leaves the edit's default limit.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    // textEdited, unlike textChanged, ignores programmatic setText, so a refresh does not feed
    // back into the controller.
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) { onEditTyped(field, text); });
    return edit;
}

QCheckBox* OptionsDialog::addCheck(SettingsField field, const QString& caption)
{
    auto* box = new QCheckBox(caption, this);
    bindField(field, box);
    m_checks.push_back({box, field});
    const std::size_t index = m_checks.size() - 1;
    connect(box, &QCheckBox::clicked, this, [this, index](bool checked) { onCheckClicked(m_checks[index], checked); });
    return box;
}

// The two radio pairs are kept exclusive by the controller's handlers, so Qt's own grouping is off;
// clicking a radio button always checks it.
QRadioButton* OptionsDialog::addRadio(SettingsField field, const QString& caption)
{
    auto* button = new QRadioButton(caption, this);
    bindField(field, button);
    button->setAutoExclusive(false);
    m_checks.push_back({button, field});
    const std::size_t index = m_checks.size() - 1;
    // The handler always passes true; the controller's response, shown by the refresh, decides
    // which radio of the pair ends up checked.
    connect(button, &QRadioButton::clicked, this, [this, index] { onCheckClicked(m_checks[index], true); });
    return button;
}

QPlainTextEdit* OptionsDialog::addMemo(SettingsField field, int tag, const QString& hint)
{
    auto* edit = new CodeBoxEdit(this);
    bindField(field, edit);
    edit->setToolTip(hint);
    edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves focus out of the box instead of inserting a tab character.
    edit->setTabChangesFocus(true);
    // The box itself is watched for focus and keys and its viewport for mouse clicks and moves;
    // mouse tracking lets moves arrive with no button pressed.
    edit->installEventFilter(this);
    edit->viewport()->installEventFilter(this);
    edit->viewport()->setMouseTracking(true);
    // The index is taken before push_back, so it names the slot this box is about to fill.
    const std::size_t index = m_memos.size();
    // textChanged also fires for setPlainText during a refresh; onMemoChanged ignores it then
    // through m_refreshing.
    connect(edit, &QPlainTextEdit::textChanged, this, [this, index] { onMemoChanged(m_memos[index]); });
    CodeBox box;
    box.field = field;
    box.edit = edit;
    box.tag = tag;
    box.hint = hint;
    m_memos.push_back(box);
    return edit;
}

QLabel* OptionsDialog::addBuddyLabel(const QString& caption, QWidget* buddy, std::optional<SettingsField> field)
{
    auto* label = new QLabel(caption, this);
    label->setBuddy(buddy);
    // A label bound to its own field gets its state from showStates directly. An unbound one is
    // recorded against its buddy and follows the buddy's enabled and visible state there.
    if (field)
        bindField(*field, label);
    else
        m_buddyLabels.insert(buddy, label);
    return label;
}

QGroupBox* OptionsDialog::addGroup(const QString& caption, std::optional<SettingsField> field)
{
    auto* group = new QGroupBox(caption, this);
    if (field)
        bindField(*field, group);
    return group;
}

QWidget* OptionsDialog::buildTopPanel()
{
    using F = SettingsField;
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("TopPanel"));
    auto* layout = new QGridLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    QGroupBox* hardware = addGroup(QStringLiteral("Hardware Patterns"));
    auto* hardwareLayout = new QGridLayout(hardware);
    hardwareLayout->addWidget(
        hintLabel(QStringLiteral("Select among sets of hardware patterns which include all Tessel Development Boards"),
                  hardware),
        0, 0, 1, 2);
    QComboBox* boards = addCombo(F::Board);
    // addCombo created the box under the dialog; it is moved into the group it is shown in.
    boards->setParent(hardware);
    hardwareLayout->addWidget(boards, 1, 0);
    auto* saveAs = new QPushButton(QStringLiteral("Save As"), hardware);
    saveAs->setObjectName(QStringLiteral("SaveAsBtn"));
    saveAs->setAutoDefault(false);
    connect(saveAs, &QPushButton::clicked, this, &OptionsDialog::onSaveAs);
    hardwareLayout->addWidget(saveAs, 1, 1);
    hardwareLayout->setColumnStretch(0, 1);
    // The empty third row takes the spare height, so the hint and the combo stay at the top of the
    // group.
    hardwareLayout->setRowStretch(2, 1);

    QGroupBox* compiler = addGroup(QStringLiteral("Target Compiler"));
    auto* compilerLayout = new QGridLayout(compiler);
    compilerLayout->addWidget(hintLabel(QStringLiteral("Choose your compiler from the list"), compiler), 0, 0);
    QComboBox* compilers = addCombo(F::Compiler);
    compilers->setParent(compiler);
    compilerLayout->addWidget(compilers, 1, 0);
    compilerLayout->setRowStretch(2, 1);

    layout->addWidget(hardware, 0, 0);
    layout->addWidget(compiler, 0, 1);

    // Program options: they belong to the program, not to the project.
    auto* options = new QGridLayout;
    options->addWidget(addCheck(F::GenerateCodeOnSave, QStringLiteral("Generate code on save")), 0, 0);
    options->addWidget(addCheck(F::GenerateConfigFile, QStringLiteral("Generate config (.cfg) file ")), 1, 0);
    options->addWidget(addCheck(F::QuietCodeGeneration, QStringLiteral("Don't show message on code generation")), 2, 0);
    options->addWidget(addCheck(F::WarnOnOutsideChanges, QStringLiteral("Show warning for externally changed files")),
                       0, 1);
    options->addWidget(addCheck(F::AutomaticUpdates, QStringLiteral("Enable automatic updates")), 1, 1);
    layout->addLayout(options, 1, 0, 1, 2);

    auto* advanced = new QHBoxLayout;
    m_advancedButton = new QToolButton(panel);
    m_advancedButton->setObjectName(QStringLiteral("AdvSettingsBTN"));
    m_advancedButton->setArrowType(Qt::DownArrow);
    // The arrow shows the current state: down when collapsed, up when expanded
    // (showAdvancedState).
    connect(m_advancedButton, &QToolButton::clicked, this, &OptionsDialog::onAdvancedToggle);
    advanced->addWidget(m_advancedButton);
    advanced->addWidget(new QLabel(QStringLiteral("Advanced Settings"), panel));
    advanced->addStretch(1);
    layout->addLayout(advanced, 2, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    return panel;
}

QWidget* OptionsDialog::buildGeneralPage()
{
    using F = SettingsField;
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);

    QGroupBox* device = addGroup(QStringLiteral("Device Settings "));
    auto* deviceLayout = new QGridLayout(device);
    QLabel* deviceHint = hintLabel(QStringLiteral("Select your microcontroller and set clock frequency"), device);
    deviceLayout->addWidget(deviceHint, 0, 0, 1, 2);
    QComboBox* devices = addCombo(F::Device, true);
    devices->setParent(device);
    deviceLayout->addWidget(addBuddyLabel(QStringLiteral("Target Device"), devices), 1, 0);
    deviceLayout->addWidget(devices, 1, 1);
    QLineEdit* clock = addEdit(F::Clock, true);
    // Only digits can be typed; the empty text is accepted too.
    clock->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), clock));
    deviceLayout->addWidget(addBuddyLabel(QStringLiteral("Device Clock [Hz]"), clock), 2, 0);
    deviceLayout->addWidget(clock, 2, 1);
    deviceLayout->addWidget(hintLabel(QStringLiteral("Optionally add your MCU specific initialization code"), device),
                            3, 0, 1, 2);
    QPlainTextEdit* initMcu = addMemo(F::McuInitCode, 2, QStringLiteral("Double click to enlarge/reduce size"));
    QLabel* initLabel = addBuddyLabel(QStringLiteral("Init Code:"), initMcu);
    deviceLayout->addWidget(initLabel, 4, 0, Qt::AlignTop);
    deviceLayout->addWidget(initMcu, 4, 1);
    deviceLayout->setRowStretch(4, 1);
    deviceLayout->setColumnStretch(1, 1);
    // Reparented so that the geometry() of each of these widgets is in the group's coordinates,
    // which the area function below compares.
    for (QWidget* w : {static_cast<QWidget*>(devices), static_cast<QWidget*>(clock), static_cast<QWidget*>(initMcu),
                       static_cast<QWidget*>(initLabel), static_cast<QWidget*>(deviceHint)})
        w->setParent(device);
    // Enlarged, the MCU init box spans from the hint's top to the clock edit's bottom and from the
    // clock edit's left to its own right, joined with its own rectangle; that covers the edit
    // column from the hint down.
    m_memos.back().area = [deviceHint, clock, initMcu] {
        QRect area(QPoint(clock->geometry().left(), deviceHint->geometry().top()),
                   QPoint(initMcu->geometry().right(), clock->geometry().bottom()));
        return area.united(rectOf(initMcu));
    };

    QGroupBox* display = addGroup(QStringLiteral("Display Settings "));
    auto* displayLayout = new QGridLayout(display);
    displayLayout->addWidget(hintLabel(QStringLiteral("Select your display controller and size"), display), 0, 0, 1, 2);
    QComboBox* controllers = addCombo(F::Controller);
    QComboBox* sizes = addCombo(F::DisplaySize);
    displayLayout->addWidget(addBuddyLabel(QStringLiteral("Display Controller"), controllers), 1, 0);
    displayLayout->addWidget(controllers, 1, 1);
    displayLayout->addWidget(addBuddyLabel(QStringLiteral("Display Size"), sizes), 2, 0);
    displayLayout->addWidget(sizes, 2, 1);
    displayLayout->addWidget(addCheck(F::OnePixelSpace, QStringLiteral("One Pixel Space Width")), 3, 0, 1, 2);
    displayLayout->addWidget(addCheck(F::ShowObjectHints, QStringLiteral("Show hint on unselected object")), 4, 0, 1,
                             2);
    displayLayout->setRowStretch(5, 1);
    displayLayout->setColumnStretch(1, 1);

    layout->addWidget(device, 3);
    // The device group takes three fifths of the page's width and the display group two fifths.
    layout->addWidget(display, 2);
    return page;
}

QWidget* OptionsDialog::buildGlcdPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    QGroupBox* group = addGroup(QStringLiteral("Connections "));
    auto* groupLayout = new QVBoxLayout(group);
    m_connections = new ConnectionFieldsPanel;
    // This inner area uses ContentMinimum, so the connections group can shrink to a few lines and
    // scroll inside the page's own scroll area.
    groupLayout->addWidget(new ShrinkableArea(m_connections, group));
    for (int n = 0; n < ConnectionFieldsPanel::kFields; ++n) {
        // Each edit reports its slot number n, which the controller uses to pick the connection
        // pin.
        connect(m_connections->edit(n), &QLineEdit::textEdited, this,
                [this, n](const QString& text) { onConnectionTyped(n, text); });
    }
    layout->addWidget(group);
    return page;
}

QWidget* OptionsDialog::buildTouchPanelPage()
{
    using F = SettingsField;
    auto* page = new QWidget(this);
    auto* layout = new QGridLayout(page);
    layout->addWidget(addCheck(F::TouchPanelEnabled, QStringLiteral("Enable Touch Panel")), 0, 0, 1, 2);

    // A/D settings
    QGroupBox* adc = addGroup(QStringLiteral("A/D Settings "), F::AdcGroup);
    auto* adcLayout = new QGridLayout(adc);
    int row = 0;
    for (const SettingsField field : {F::ReadXChannel, F::ReadYChannel, F::AdcThreshold}) {
        QLineEdit* edit = addEdit(field, true, kTouchPanelTextLength);
        edit->setParent(adc);
        QLabel* label = addBuddyLabel(SettingsFieldCaption(field), edit);
        label->setParent(adc);
        adcLayout->addWidget(label, row, 0);
        adcLayout->addWidget(edit, row, 1);
        ++row;
    }
    QPlainTextEdit* adcCode = addMemo(F::AdcInitCode, 1, QStringLiteral("Write code for A/D module setup"));
    adcCode->setParent(adc);
    QLabel* adcCodeLabel = addBuddyLabel(QStringLiteral("Init Code:"), adcCode);
    adcCodeLabel->setParent(adc);
    adcLayout->addWidget(adcCodeLabel, row++, 0, 1, 2);
    adcLayout->addWidget(adcCode, row, 0, 1, 2);
    adcLayout->setRowStretch(row, 1);
    adcLayout->setColumnStretch(1, 1);
    // These lookups rely on the A/D loop above having bound both fields through addEdit.
    QWidget* readX = m_fields[size_t(F::ReadXChannel)];
    QWidget* threshold = m_fields[size_t(F::AdcThreshold)];
    // Enlarged, the A/D code box spans from the group's content left and the X channel edit's top
    // to its own right edge, joined with its own rectangle.
    m_memos.back().area = [readX, threshold, adcCode, adcLayout] {
        const QRect content = adcLayout->contentsRect();
        QRect area(QPoint(content.left(), readX->geometry().top()),
                   QPoint(adcCode->geometry().right(), threshold->geometry().bottom()));
        return area.united(rectOf(adcCode));
    };
    layout->addWidget(adc, 1, 0, 2, 1);

    // Touch-panel connections: the four DRIVEX_ fields; the DRIVEY_ ones exist but are never shown.
    QGroupBox* connections = addGroup(QStringLiteral("Connections "));
    connections->setObjectName(QStringLiteral("TP_Connections_GB"));
    auto* connectionsLayout = new QGridLayout(connections);
    row = 0;
    for (size_t n = 0; n < SettingsController::TouchPanelFields().size(); ++n) {
        const SettingsField field = SettingsController::TouchPanelFields()[n];
        // Every pin gets an edit, a label and an entry in m_touchPins, hidden ones included, so
        // showTouchPanelFields writes all eight.
        QLineEdit* edit = addEdit(field, false, kTouchPanelTextLength);
        edit->setParent(connections);
        auto* label = new QLabel(connections);
        label->setObjectName(QLatin1String(kTouchPinLabelNames[n]));
        label->setBuddy(edit);
        m_touchPins.push_back({field, edit, label});
        // This relies on the DRIVEY_ fields coming before DriveXLeft in SettingsField. Skipped
        // pins are left out of the grid, so row counts only the shown ones.
        if (field < F::DriveXLeft) {
            edit->hide();
            label->hide();
            continue;
        }
        connectionsLayout->addWidget(label, row, 0);
        connectionsLayout->addWidget(edit, row, 1);
        ++row;
    }
    connectionsLayout->setRowStretch(row, 1);
    connectionsLayout->setColumnStretch(1, 1);
    layout->addWidget(connections, 1, 1);

    // Calibration
    QGroupBox* calibration = addGroup(QStringLiteral("Calibration "), F::CalibrationGroup);
    auto* calibrationLayout = new QHBoxLayout(calibration);
    auto* radios = new QVBoxLayout;
    QRadioButton* manual = addRadio(F::ManualCalibration, QStringLiteral("Manual"));
    QRadioButton* preset = addRadio(F::PresetCalibration, QStringLiteral("Preset"));
    manual->setParent(calibration);
    preset->setParent(calibration);
    radios->addWidget(manual);
    radios->addWidget(preset);
    radios->addStretch(1);
    calibrationLayout->addLayout(radios);
    QGroupBox* presetGroup = addGroup(QString(), F::PresetGroup);
    presetGroup->setParent(calibration);
    auto* presetLayout = new QGridLayout(presetGroup);
    // Two rows of label and edit pairs: the minimums in columns 0 and 1, the maximums in columns 2
    // and 3.
    const struct {
        SettingsField field;
        int row;
        int column;
    } presetEdits[] = {
        {F::CalibrationXMin, 0, 0},
        {F::CalibrationXMax, 0, 2},
        {F::CalibrationYMin, 1, 0},
        {F::CalibrationYMax, 1, 2},
    };
    for (const auto& entry : presetEdits) {
        QLineEdit* edit = addEdit(entry.field, true, kTouchPanelTextLength);
        edit->setParent(presetGroup);
        // About six average characters wide, enough for a short calibration number.
        edit->setMinimumWidth(fontMetrics().averageCharWidth() * 6);
        QLabel* label = addBuddyLabel(SettingsFieldCaption(entry.field), edit);
        label->setParent(presetGroup);
        presetLayout->addWidget(label, entry.row, entry.column);
        presetLayout->addWidget(edit, entry.row, entry.column + 1);
    }
    presetLayout->setRowStretch(2, 1);
    calibrationLayout->addWidget(presetGroup, 1);
    layout->addWidget(calibration, 2, 1);

    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    // Rows 1 and 2 share the page's spare height; row 0 keeps the enable check box at its natural
    // height.
    layout->setRowStretch(1, 1);
    layout->setRowStretch(2, 1);
    return page;
}

QWidget* OptionsDialog::buildResourcesPage()
{
    using F = SettingsField;
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    QGroupBox* group = addGroup(QStringLiteral("Store Resources "));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(
        hintLabel(QStringLiteral(
                      "Resource file is used to store fonts and images to microcontroller code memory (internal FLASH) "
                      "or external media (such as MMC/SD cards, serial FLASH/EEPROM...)"),
                  group));

    auto* storage = new QHBoxLayout;
    QRadioButton* code = addRadio(F::ResourcesInCode, QStringLiteral("Internally"));
    code->setToolTip(QStringLiteral("Internal MCU flash"));
    QRadioButton* binary = addRadio(F::ResourcesExternal, QStringLiteral("Externally"));
    binary->setToolTip(QStringLiteral("External media (MMC/SD cards, serial FLASH...)"));
    storage->addWidget(code);
    storage->addWidget(binary);
    storage->addStretch(1);
    groupLayout->addLayout(storage);

    const QString memoHint = QStringLiteral("Double click to enlarge/reduce size");
    auto* columns = new QHBoxLayout;
    auto* left = new QGridLayout;
    QComboBox* media = addCombo(F::Medium);
    left->addWidget(addBuddyLabel(QStringLiteral("Select Media: "), media, F::MediumLabel), 0, 0);
    left->addWidget(media, 0, 1);
    QCheckBox* jpeg = addCheck(F::JpegAsBmp, QStringLiteral("JPEG as BMP"));
    jpeg->setToolTip(QStringLiteral("Convert and store JPEGs as bitmaps"));
    QCheckBox* fileSystem = addCheck(F::FileSystem, QStringLiteral("Use Tessel file system"));
    left->addWidget(addBuddyLabel(QStringLiteral("Options: "), fileSystem, F::OptionsLabel), 1, 0, Qt::AlignTop);
    auto* optionBoxes = new QVBoxLayout;
    optionBoxes->addWidget(jpeg);
    optionBoxes->addWidget(fileSystem);
    left->addLayout(optionBoxes, 1, 1);
    QPlainTextEdit* globalDecl = addMemo(F::MediumDeclarations, 0, memoHint);
    left->addWidget(addBuddyLabel(QStringLiteral("Global Declarations:"), globalDecl, F::DeclarationsLabel), 2, 0, 1,
                    2);
    left->addWidget(globalDecl, 3, 0, 1, 2);
    left->setRowStretch(3, 1);
    left->setColumnStretch(1, 1);
    columns->addLayout(left, 1);

    auto* middle = new QVBoxLayout;
    QPlainTextEdit* initCode = addMemo(F::MediumInitCode, 0, memoHint);
    middle->addWidget(addBuddyLabel(QStringLiteral("Init Code:"), initCode, F::InitCodeLabel));
    middle->addWidget(initCode, 1);
    columns->addLayout(middle, 1);

    auto* right = new QVBoxLayout;
    QPlainTextEdit* readCode = addMemo(F::MediumReadCode, 0, memoHint);
    right->addWidget(addBuddyLabel(QStringLiteral("Get Data Code:"), readCode, F::ReadCodeLabel));
    right->addWidget(readCode, 1);
    columns->addLayout(right, 1);
    groupLayout->addLayout(columns, 1);

    // The note reads as one line: the caption's run of blanks before "in code" is shown as one.
    auto* note = new QLabel(QStringLiteral("* Use %FILE_NAME for resource file name      in code").simplified(), group);
    bindField(SettingsField::FileNameNote, note);
    groupLayout->addWidget(note);

    // A factory, so each of the three boxes gets its own closure. The area spans from the media
    // combo's top to the init code box's bottom and from the init code box's left to the read code
    // box's right, joined with the enlarged box's own rectangle.
    const auto area = [media, initCode, readCode](QPlainTextEdit* self) {
        return [media, initCode, readCode, self] {
            const QRect codes(QPoint(initCode->geometry().left(), media->geometry().top()),
                              QPoint(readCode->geometry().right(), initCode->geometry().bottom()));
            return codes.united(rectOf(self));
        };
    };
    // Tag 0 marks the three boxes of this page. The MCU and A/D init boxes (tags 2 and 1) already
    // got their areas on their own pages.
    for (CodeBox& box : m_memos) {
        if (box.tag == 0)
            box.area = area(box.edit);
    }
    layout->addWidget(group);
    return page;
}

QWidget* OptionsDialog::buildBottomPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("BottomPanel"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    const OkCancelButtons buttons = AddOkCancelRow(panel, layout, QStringLiteral("Ok_btn"));
    // Built last: every other button of the dialog is there now.
    SetDefaultButton(*this, *buttons.ok);
    connect(buttons.ok, &QPushButton::clicked, this, &OptionsDialog::onOk);
    connect(buttons.cancel, &QPushButton::clicked, this, &OptionsDialog::onCancel);
    return panel;
}

// ----- user actions ------------------------------------------------------------------------------

void OptionsDialog::onComboActivated(const ComboBinding& binding, int index)
{
    // An activation caused by a refresh rebuilding or reselecting the box is ignored.
    if (m_refreshing)
        return;
    m_controller.SelectComboIndex(binding.field, index);
    // After the index is stored, a board or medium pick lets the controller apply what follows
    // from that choice before the refresh.
    if (binding.field == SettingsField::Board)
        m_controller.BoardPicked();
    else if (binding.field == SettingsField::Medium)
        m_controller.MediumPicked();
    RefreshFromSettings();
}

void OptionsDialog::onDeviceTyped(const QString& text)
{
    if (m_refreshing)
        return;
    m_controller.SetComboText(SettingsField::Device, text);
    RefreshFromSettings();
}

void OptionsDialog::onEditTyped(SettingsField field, const QString& text)
{
    if (m_refreshing)
        return;
    m_controller.SetEditText(field, text);
    RefreshFromSettings();
}

void OptionsDialog::onConnectionTyped(int slot, const QString& text)
{
    if (m_refreshing)
        return;
    m_controller.SetConnectionPin(slot, text);
    RefreshFromSettings();
}

void OptionsDialog::onCheckClicked(const CheckBinding& binding, bool checked)
{
    if (m_refreshing)
        return;
    m_controller.SetChecked(binding.field, checked);
    RefreshFromSettings();
}

void OptionsDialog::onMemoChanged(const CodeBox& box)
{
    if (m_refreshing)
        return;
    // Each change sends the whole box as lines, split the same way showMemos compares them.
    m_controller.SetCodeBoxLines(box.field, memoLines(box.edit));
    RefreshFromSettings();
}

void OptionsDialog::onAdvancedToggle()
{
    // Only the advanced flag changes, so only the pages' visibility and the dialog's size are
    // updated, not every field.
    m_controller.ToggleAdvanced();
    showAdvancedState();
}

void OptionsDialog::onOk()
{
    const int result = m_controller.Accept();
    // Accept may change fields, so the dialog is refreshed before the result is checked; any
    // result other than mrOk keeps it open.
    RefreshFromSettings();
    if (result == mrOk)
        done(mrOk);
}

void OptionsDialog::onCancel()
{
    // Enlarged boxes go back into their layouts before the controller restores its settings and
    // the refresh rewrites the widgets.
    restoreEnlargedMemos();
    m_controller.Cancel();
    RefreshFromSettings();
    done(mrCancel);
}

void OptionsDialog::onSaveAs()
{
    m_controller.SaveBoardAs();
    RefreshFromSettings();
}

void OptionsDialog::reject()
{
    // Escape and the close box reach reject, so they take the same path as Cancel.
    onCancel();
}

void OptionsDialog::done(int result)
{
    // m_closing stops a nested call while closing: a call made during Closed or QDialog::done
    // returns at once.
    if (m_closing)
        return;
    m_closing = true;
    restoreEnlargedMemos();
    // The controller hears of the close before QDialog::done hides the dialog and sets the result.
    m_controller.Closed();
    QDialog::done(result);
    m_closing = false;
}

void OptionsDialog::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        // Only a show the application triggers prepares the controller; a restore from minimised
        // keeps the current entries.
        m_controller.Shown();
        RefreshFromSettings();
        // Forced, so the size is recomputed on every such show even when the pages' visibility is
        // unchanged.
        showAdvancedState(true);
        if (m_externalOnShow) {
            // The flag is cleared first, so the switch to Resources and the simulated click on
            // Externally happen once per request.
            m_externalOnShow = false;
            m_pages->setCurrentIndex(ResourcesPage);
            for (const CheckBinding& binding : m_checks)
                if (binding.field == SettingsField::ResourcesExternal)
                    onCheckClicked(binding, true);
        }
    }
    QDialog::showEvent(event);
}

// ----- showing the settings -------------------------------------------------------------------------

void OptionsDialog::RefreshFromSettings()
{
    // The previous flag is restored rather than cleared, so a nested refresh leaves the outer
    // refresh's guard in place.
    const bool wasRefreshing = m_refreshing;
    m_refreshing = true;
    showCombos();
    showEdits();
    showChecks();
    showMemos();
    showConnectionFields();
    showTouchPanelFields();
    showStates();
    showAdvancedState();
    m_refreshing = wasRefreshing;
}

void OptionsDialog::showCombos()
{
    for (const ComboBinding& binding : m_combos) {
        const QString& text = m_controller.ComboText(binding.field);
        const QStringList& items = m_controller.ComboItems(binding.field);
        QComboBox* box = binding.box;
        // The list is rebuilt only when it differs, which otherwise keeps the current index and
        // any typed text.
        if (itemsOf(box) != items) {
            box->clear();
            box->addItems(items);
        }
        // -1 when the controller's text is not among the items.
        const int index = items.indexOf(text);
        if (box->isEditable()) {
            // An editable box selects a listed text but always shows the controller's text, so a
            // device typed but not listed stays as typed.
            if (index >= 0 && box->currentIndex() != index)
                box->setCurrentIndex(index);
            if (box->currentText() != text)
                box->setEditText(text);
        } else {
            // A text that is not listed shows as no selection.
            box->setCurrentIndex(index);
        }
    }
}

void OptionsDialog::showEdits()
{
    // EditText returns a pointer; for a null one the edit keeps its text.
    for (const auto& [edit, field] : m_editValues)
        if (const QString* text = std::as_const(m_controller).EditText(field))
            setTextIfDifferent(edit, *text);
}

void OptionsDialog::showChecks()
{
    for (const CheckBinding& binding : m_checks)
        binding.box->setChecked(m_controller.IsChecked(binding.field));
}

void OptionsDialog::showMemos()
{
    for (const CodeBox& box : m_memos) {
        const QStringList* lines = std::as_const(m_controller).CodeBoxLines(box.field);
        // Compared as lines, so a trailing line end in the box is not a difference; a null list
        // leaves the box untouched.
        if (lines && memoLines(box.edit) != *lines)
            box.edit->setPlainText(lines->join(u'\n'));
    }
}

void OptionsDialog::showField(const LabeledField& field, QLabel* label, QLineEdit* edit)
{
    // The caption is rewritten on every refresh, since the controller supplies it per field.
    label->setText(field.caption);
    setTextIfDifferent(edit, field.text);
    edit->setVisible(field.visible);
    label->setVisible(field.visible);
    edit->setEnabled(field.enabled);
    label->setEnabled(field.enabled);
}

void OptionsDialog::showConnectionFields()
{
    for (int n = 0; n < ConnectionFieldsPanel::kFields; ++n) {
        showField(m_controller.ConnectionField(n), m_connections->label(n), m_connections->edit(n));
    }
    const bool boardLayout = m_controller.dialog().BoardLayout;
    m_connections->setBoardLayout(boardLayout, boardLayout);
}

void OptionsDialog::showTouchPanelFields()
{
    for (const TouchPinWidgets& pin : m_touchPins)
        showField(m_controller.TouchPanelField(pin.field), pin.label, pin.edit);
}

// Enabled and visible states the dialog's model keeps by field; a field's caption label follows
// its field. The touch panel's pin fields follow their own (showTouchPanelFields).
void OptionsDialog::showStates()
{
    for (size_t n = 0; n < m_fields.size(); ++n) {
        const auto field = SettingsField(n);
        QWidget* widget = m_fields[n];
        // Pin fields are skipped because their state comes from TouchPanelField in
        // showTouchPanelFields; fields with no widget have a null slot.
        if (!widget || IsTouchPinField(field))
            continue;
        const bool enabled = m_controller.dialog().IsEnabled(field);
        const bool visible = m_controller.dialog().IsVisible(field);
        widget->setEnabled(enabled);
        widget->setVisible(visible);
        if (QLabel* label = m_buddyLabels.value(widget)) {
            label->setEnabled(enabled);
            label->setVisible(visible);
        }
    }
}

// Collapsed, only the top panel and the OK / Cancel panel show. The dialog keeps the width the
// pages need either way, so the top panel does not change its wrapping when they are toggled.
void OptionsDialog::showAdvancedState(bool resizeAlways)
{
    // AdvSettingsTag 1 means expanded; any other value means collapsed.
    const bool expanded = settings().AdvSettingsTag == 1;
    m_advancedButton->setArrowType(expanded ? Qt::UpArrow : Qt::DownArrow);
    // Nothing to do when the pages' visibility already matches, unless the caller forces the
    // resize.
    if (m_pages->isHidden() == !expanded && !resizeAlways)
        return;
    m_pages->setVisible(expanded);
    // Activated first, so the size hints below already reflect the pages being shown or hidden.
    layout()->activate();
    const QMargins margins = layout()->contentsMargins();
    // The width never shrinks and is at least the pages' width plus the margins, even when
    // collapsed.
    const int w = std::max(width(), m_pages->sizeHint().width() + margins.left() + margins.right());
    if (expanded) {
        setMaximumHeight(QWIDGETSIZE_MAX);
        // The layout's own hint: every page whole, the connection fields without scrolling.
        int h = std::max(height(), layout()->sizeHint().height());
        // Never taller than the screen: the pages give up the room they would have to spare.
        if (const QScreen* shownOn = screen())
            h = std::min(h, shownOn->availableGeometry().height() - kWindowFrameAllowance);
        // Example: a hint of 900 on a screen with 800 available gives h = 800 - 48 = 752, which is
        // then raised to the minimum size hint if that is larger.
        resize(w, std::max(h, minimumSizeHint().height()));
        // Grown while shown, it moves up where it would reach below the screen.
        if (isVisible())
            FitIntoScreen(*this);
    } else {
        // Wrapped hints need the height their width gives them.
        int collapsed = minimumSizeHint().height();
        if (layout()->hasHeightForWidth())
            collapsed = std::max(collapsed, layout()->heightForWidth(w));
        // The maximum height locks the collapsed dialog to that height, so it cannot be stretched
        // over the hidden pages.
        setMaximumHeight(collapsed);
        resize(w, collapsed);
    }
}

// ----- code boxes --------------------------------------------------------------------------------

OptionsDialog::CodeBox* OptionsDialog::codeBoxOf(QObject* watched)
{
    // The box or its viewport both match, since the filter is installed on both.
    for (CodeBox& box : m_memos) {
        if (box.edit == watched || box.edit->viewport() == watched)
            return &box;
    }
    return nullptr;
}

bool OptionsDialog::IsMemoEnlarged(SettingsField field) const
{
    for (const CodeBox& box : m_memos) {
        if (box.field == field)
            return box.placeholder != nullptr;
    }
    return false;
}

bool OptionsDialog::eventFilter(QObject* watched, QEvent* event)
{
    CodeBox* box = codeBoxOf(watched);
    // Events of anything other than a code box go to the default handling.
    if (!box)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick: toggleEnlarged(*box); break;
    case QEvent::MouseMove:
        // After an enlarge or restore, the first mouse move clears the selection the double click
        // left. The flag is shared by all boxes.
        if (m_memoResized) {
            QTextCursor cursor = box->edit->textCursor();
            cursor.clearSelection();
            box->edit->setTextCursor(cursor);
            m_memoResized = false;
        }
        break;
    case QEvent::FocusOut:
        // Only the box's own focus loss counts, not its viewport's.
        if (watched == box->edit && box->placeholder)
            restoreMemo(*box);
        break;
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        // Escape inside a code box only shrinks it back; it never cancels the dialog.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // Both event types are consumed so that nothing else handles Escape; only the key
            // press restores the box, so one press restores it once.
            if (event->type() == QEvent::KeyPress && box->placeholder)
                restoreMemo(*box);
            event->accept();
            return true;
        }
        break;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

// Enlarged, the box leaves its layout (an empty stand-in keeps its place) and covers the area of
// its group, over its neighbours.
void OptionsDialog::toggleEnlarged(CodeBox& box)
{
    // A second double click shrinks the box back and gives it its hint tooltip again.
    if (box.placeholder) {
        box.edit->setToolTip(box.hint);
        restoreMemo(box);
    } else if (box.area) {
        QWidget* parent = box.edit->parentWidget();
        QLayout* layout = parent ? parent->layout() : nullptr;
        if (!layout)
            return;
        box.edit->setToolTip(QString());
        // The laid-out geometry is saved so restoreMemo can put the box back in exactly that
        // place.
        box.geometry = box.edit->geometry();
        const QRect area = box.area();
        box.placeholder = new QWidget(parent);
        box.placeholder->setSizePolicy(box.edit->sizePolicy());
        // The placeholder copies the size policy and minimum size, so the layout keeps the same
        // space for it.
        box.placeholder->setMinimumSize(box.edit->minimumSizeHint());
        // replaceWidget returns the layout item that held the box, and that item is deleted. The
        // box stays a child of the group and is now placed by hand.
        delete layout->replaceWidget(box.edit, box.placeholder);
        box.edit->setGeometry(area);
        box.edit->show();
    }
    // Raised above the neighbours an enlarged box covers.
    box.edit->raise();
    m_memoResized = true;
}

void OptionsDialog::restoreMemo(CodeBox& box)
{
    if (!box.placeholder)
        return;
    QLayout* layout = box.edit->parentWidget()->layout();
    // The box takes its place in the layout again, and the item that held the placeholder is
    // deleted.
    delete layout->replaceWidget(box.placeholder, box.edit);
    // The placeholder widget itself is deleted once control returns to the event loop.
    box.placeholder->deleteLater();
    box.placeholder = nullptr;
    // The saved geometry is applied at once; the layout manages the box again from then on.
    box.edit->setGeometry(box.geometry);
    box.edit->raise();
    m_memoResized = true;
}

void OptionsDialog::restoreEnlargedMemos()
{
    for (CodeBox& box : m_memos) {
        if (box.placeholder)
            restoreMemo(box);
        // The hint tooltip is set on every box, enlarged or not, since enlarging cleared it.
        box.edit->setToolTip(box.hint);
    }
}

} // namespace pw
