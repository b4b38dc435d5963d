/*
 * Widget tests of the project settings dialog, run over a real SettingsController and
 * ProgramSettings store with fixture data folders and a recording fake for message boxes. The
 * fixture prepares the controller the way the new-project command does, opens the dialog and
 * expands its pages. Tests pick combo entries, type and click as a user would, then check both the
 * controller's target and dialog model and what the widgets show. DialogRecorder catches the
 * controller's signals and answers its Save As request. VisibleValues snapshots every shown value,
 * so Cancel and Escape can be checked to restore them exactly, and the last test repeats that
 * check for each shipped board and each Custom controller.
 */
#include "dialogs/OptionsDialog.h"
#include "dialogs/SaveBoardDialog.h"

#include "PixelChecks.h"
#include "model/Constants.h"
#include "model/settings/SettingsController.h"
#include "dialogs/DialogTestSupport.h"
#include "platform/FakeDialogs.h"
#include "platform/Folders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <map>

using namespace pw;
using namespace pw::test;

namespace {

// What the settings emit to the main window, as far as these tests look at it; Save As shows the
// real "Save Board As" dialog.
class DialogRecorder : public SettingsRequests {
public:
    // The recorder registers itself as the controller's request handler, and its destructor
    // removes itself again. Because of that, the controller never keeps a pointer to a destroyed
    // recorder.
    DialogRecorder(SettingsController& controller, ProgramSettings& store) : m_controller(controller), m_store(store)
    {
        // The connections use m_receiver as their context object, so these lambdas, which capture
        // this, stop being called once the recorder is destroyed.
        QObject::connect(&controller, &SettingsController::designerColoursChanged, &m_receiver,
                         [this](TColor draw, TColor clear) {
                             drawColor = draw;
                             clearColor = clear;
                         });
        QObject::connect(&controller, &SettingsController::codeLanguageChanged, &m_receiver,
                         [this](int kind) { codeLanguage = kind; });
        controller.SetRequests(this);
    }
    ~DialogRecorder() override { m_controller.SetRequests(nullptr); }

    // The real save-board dialog runs modally over the active window, with the store's board
    // names. It reads and writes name, and its return value is passed straight back to the
    // controller.
    int ShowSaveBoardDialog(QString& name) override
    {
        return RunSaveBoardDialog(QApplication::activeWindow(), m_store.BoardNames, name);
    }
    void OpenCompilerUpgradePage(const QString&) override {}

    // These starting colours are the reverse of what choosing T6963C sends (black draw, white
    // clear), so that test can only pass if the signal actually arrived.
    TColor drawColor = clWhite;
    TColor clearColor = clBlack;
    int codeLanguage = 0;

private:
    SettingsController& m_controller;
    ProgramSettings& m_store;
    QObject m_receiver; // the recording ends with the recorder
};

// Every value the dialog shows, by control name: texts, check states, the captions of the
// labelled fields that show, and which controls take input. (A combo box's list is not
// restored as such: it follows the restored choice of board and controller.)
std::map<QString, QString> VisibleValues(const QDialog* dialog)
{
    // Each value is the control's text, then '|', then a state. The state is empty for a shown and
    // enabled control, or "hidden", "disabled" or "hiddendisabled". For example, a disabled combo
    // box showing PORTD gives "PORTD|disabled".
    std::map<QString, QString> values;
    // isVisibleTo(dialog) only looks at ancestors up to the dialog, so a snapshot can still be
    // taken after the dialog has been closed.
    const auto state = [dialog](QWidget* w) {
        return QString(w->isVisibleTo(dialog) ? "" : "hidden") + (w->isEnabled() ? "" : "disabled");
    };
    for (QComboBox* box : dialog->findChildren<QComboBox*>())
        values[box->objectName()] = box->currentText() + u'|' + state(box);
    for (QLineEdit* e : dialog->findChildren<QLineEdit*>()) {
        // Unnamed edits and the line edits inside combo boxes are skipped, since a combo box is
        // already recorded under its own name.
        if (e->objectName().isEmpty() || qobject_cast<QComboBox*>(e->parentWidget()))
            continue;
        // A hidden edit records only "hidden", so text left behind in hidden connection fields is
        // never compared.
        values[e->objectName()] = e->isVisibleTo(dialog) ? e->text() + u'|' + state(e) : QStringLiteral("hidden");
    }
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        if (b->isCheckable())
            values[b->objectName()] = QString(b->isChecked() ? "checked|" : "unchecked|") + state(b);
    for (QPlainTextEdit* m : dialog->findChildren<QPlainTextEdit*>())
        values[m->objectName()] = m->toPlainText() + u'|' + state(m);
    // Only visible labels whose names start with LabeledEdit or Drive are recorded, which covers
    // the captions of the connection fields. Controls that share an object name share one key, and
    // the one found last wins.
    for (QLabel* l : dialog->findChildren<QLabel*>())
        if (l->isVisibleTo(dialog) && (l->objectName().startsWith(QLatin1String("LabeledEdit")) ||
                                       l->objectName().startsWith(QLatin1String("Drive"))))
            values[l->objectName()] = l->text();
    return values;
}

class OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The controller is fully prepared before the dialog is built from it. ForgetBoardChanges
        // runs last so that BoardModified starts false, which several tests rely on after editing
        // or cancelling.
        controller.Initialize();
        // What the new-project command does before the settings are shown.
        controller.LoadCustomBoard();
        controller.TouchPanelSwitched();
        controller.SelectComboItem(SettingsField::Compiler, QStringLiteral("quillC PRO for PIC"));
        controller.ForgetBoardChanges();
        dialog = std::make_unique<OptionsDialog>(controller);
        dialog->show();
        expand();
    }
    // The dialog is destroyed while the controller and recorder it works with still exist.
    void TearDown() override { dialog.reset(); }

    // A missing widget is reported with its name as a non-fatal failure, and the null pointer is
    // still returned to the caller.
    template <typename T>
    T* find(const QString& name) const
    {
        T* widget = dialog->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    QComboBox* combo(const char* name) const { return find<QComboBox>(QLatin1String(name)); }
    QLineEdit* edit(const QString& name) const { return find<QLineEdit>(name); }
    QLineEdit* edit(const char* name) const { return edit(QLatin1String(name)); }
    // Connection fields are numbered 0 to 27. The board layout test shows indexes 0 to 13 as the
    // left column and 14 to 27 as the right.
    QLabel* fieldLabel(int n) const { return find<QLabel>(QStringLiteral("LabeledEdit%1Label").arg(n)); }
    QLineEdit* field(int n) const { return edit(QStringLiteral("LabeledEdit%1").arg(n)); }

    // A press followed by a double-click event at (5,5) of the viewport, which is where
    // QPlainTextEdit takes its mouse input. No release events are sent.
    static void doubleClick(QPlainTextEdit* memo)
    {
        const QPointF at(5, 5);
        QMouseEvent press(QEvent::MouseButtonPress, at, memo->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(memo->viewport(), &press);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, memo->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(memo->viewport(), &dbl);
    }
    void expand()
    {
        // AdvSettingsTag is 0 while the pages are collapsed, and the button toggles them, so it is
        // clicked only when collapsed. Calling this again on an expanded dialog does nothing.
        if (store.AdvSettingsTag == 0)
            find<QToolButton>(QStringLiteral("AdvSettingsBTN"))->click();
    }
    // The page is chosen by tab title. An unknown title leaves the current page as it is, and if
    // titles repeat, the last match wins.
    void showPage(const QString& title)
    {
        QTabWidget* pages = dialog->pages();
        for (int i = 0; i < pages->count(); ++i)
            if (pages->tabText(i) == title)
                pages->setCurrentIndex(i);
    }

    std::map<QString, QString> visibleValues() const { return VisibleValues(dialog.get()); }

    // The declaration order matters: the controller needs the store, and the recorder needs both.
    // They are destroyed in reverse, after the dialog.
    DataFolders folders;
    ScopedFakeDialogs dialogs;
    ProgramSettings store;
    SettingsController controller{store};
    DialogRecorder recorder{controller, store};
    std::unique_ptr<OptionsDialog> dialog;
};

TEST_F(OptionsDialogTest, ShowsTheCustomBoardAsTheStoreHoldsIt)
{
    EXPECT_EQ(dialog->windowTitle(), "Project Settings");
    EXPECT_EQ(combo("BoardCB")->currentText(), "Custom");
    // The counts and names below come from the data files in the fixture folder.
    EXPECT_EQ(combo("CompilerCB")->count(), 18);
    EXPECT_EQ(combo("CompilerCB")->currentText(), "quillC PRO for PIC");
    EXPECT_EQ(combo("ControllerCB")->count(), 11);
    EXPECT_TRUE(combo("ControllerCB")->isEnabled());
    EXPECT_EQ(combo("ControllerCB")->currentText(), "KS0108");
    EXPECT_EQ(combo("SizeCB")->currentText(), "128x64");
    EXPECT_EQ(itemsOf(combo("DeviceCB")), FixedDeviceList(_arPIC));
    EXPECT_EQ(combo("DeviceCB")->currentText(), "P18F4520");
    EXPECT_EQ(edit("deviceClock")->text(), "8000000");
    // The KS0108 / 128x64 / PIC connections from the controllers file.
    EXPECT_EQ(fieldLabel(0)->text(), "GLCD_DataPort");
    EXPECT_EQ(field(0)->text(), "PORTD");
    // KS0108 on PIC does not fill the grid, so the last field stays hidden.
    EXPECT_FALSE(field(27)->isVisibleTo(dialog.get()));
    EXPECT_EQ(edit("DRIVEX_LEFT")->text(), "RE0_bit");
    EXPECT_EQ(find<QLabel>(QStringLiteral("DriveX_Left_Label"))->text(), "DriveA");
    EXPECT_FALSE(edit("DRIVEY_UP")->isVisibleTo(dialog.get()));
    // Resources are stored internally: the external-memory controls are off.
    EXPECT_TRUE(find<QRadioButton>(QStringLiteral("CodeRB"))->isChecked());
    EXPECT_FALSE(combo("MediaCB")->isEnabled());
    EXPECT_FALSE(find<QPlainTextEdit>(QStringLiteral("ReadCodeMEMO"))->isEnabled());
    EXPECT_FALSE(find<QLabel>(QStringLiteral("ReadCodeLBL"))->isEnabled());
    EXPECT_FALSE(find<QCheckBox>(QStringLiteral("Jpeg2BmpCHB"))->isEnabled());
    // Empty code boxes show their C templates.
    EXPECT_EQ(find<QPlainTextEdit>(QStringLiteral("InitMCU_Memo"))->toPlainText(),
              "void Init_MCU() {\n  // Place your code here\n}");
}

TEST_F(OptionsDialogTest, ChoosingACompilerUpdatesTheStoreAndTheFields)
{
    // Going from C to Pascal on AVR changes the language (to 2), the architecture, the signal sent
    // to the recorder and the device list, whose first choice here is ATMEGA16.
    ASSERT_TRUE(pick(combo("CompilerCB"), QStringLiteral("quillPascal PRO for AVR")));
    EXPECT_EQ(controller.target().Compiler, "quillPascal PRO for AVR");
    EXPECT_EQ(controller.target().Language, 2);
    EXPECT_EQ(controller.target().Architecture, _arAVR);
    EXPECT_EQ(recorder.codeLanguage, 2);
    EXPECT_EQ(itemsOf(combo("DeviceCB")), FixedDeviceList(_arAVR));
    EXPECT_EQ(combo("DeviceCB")->currentText(), "ATMEGA16");
    // The AVR connections of KS0108 / 128x64.
    EXPECT_EQ(fieldLabel(0)->text(), "GLCD_DataPort_Input");
    EXPECT_EQ(field(0)->text(), "PINC");
    EXPECT_EQ(edit("DRIVEX_LEFT")->text(), controller.target().TouchPanel.DriveA.Pin);

    // Same architecture, other language: the device stays.
    pick(combo("DeviceCB"), QStringLiteral("ATMEGA128"));
    ASSERT_TRUE(pick(combo("CompilerCB"), QStringLiteral("quillBasic PRO for AVR")));
    EXPECT_EQ(controller.target().Language, 3);
    EXPECT_EQ(combo("DeviceCB")->currentText(), "ATMEGA128");
}

TEST_F(OptionsDialogTest, ChoosingABoardAppliesItAndLaysOutItsColumns)
{
    // The GLCD page is shown first so that its fields are visible and laid out before their
    // geometry is compared.
    showPage(QStringLiteral("GLCD"));
    ASSERT_TRUE(pick(combo("BoardCB"), QStringLiteral("lumenpad_for_ATmega")));
    EXPECT_EQ(controller.target().Board, "lumenpad_for_ATmega");
    ASSERT_NE(controller.dialog().CurrentBoard, nullptr);

    EXPECT_EQ(itemsOf(combo("ControllerCB")), QStringList{"KS0108"});
    EXPECT_FALSE(combo("ControllerCB")->isEnabled());
    EXPECT_EQ(itemsOf(combo("SizeCB")), QStringList{"128x64"});
    EXPECT_FALSE(combo("SizeCB")->isEnabled());
    EXPECT_EQ(itemsOf(combo("CompilerCB")),
              (QStringList{"quillC PRO for AVR", "quillPascal PRO for AVR", "quillBasic PRO for AVR"}));
    EXPECT_EQ(combo("CompilerCB")->currentText(), "quillC PRO for AVR");
    EXPECT_EQ(combo("DeviceCB")->currentText(), "ATMEGA128");
    EXPECT_EQ(edit("deviceClock")->text(), "8000000");
    EXPECT_EQ(itemsOf(combo("MediaCB")), QStringList{"MMC"});
    EXPECT_EQ(edit("DRIVEX_LEFT")->text(), "PORTG3_bit");
    EXPECT_EQ(edit("DRIVEX_RIGHT_DIRECTION")->text(), "DDG4_bit");

    // Plain connections fill the left column, "Direction" ones the right column, each from its top.
    EXPECT_EQ(fieldLabel(0)->text(), "GLCD_DataPort_Input");
    EXPECT_EQ(fieldLabel(1)->text(), "GLCD_DataPort_Output");
    EXPECT_EQ(fieldLabel(14)->text(), "GLCD_DataPort_Direction");
    EXPECT_EQ(field(14)->text(), "DDRC");
    EXPECT_TRUE(field(7)->isVisible());
    EXPECT_FALSE(field(8)->isVisibleTo(dialog.get()));
    EXPECT_TRUE(field(20)->isVisible());
    EXPECT_FALSE(field(21)->isVisibleTo(dialog.get()));
    EXPECT_EQ(field(0)->geometry().top(), field(14)->geometry().top());
    EXPECT_GT(fieldLabel(14)->geometry().left(), field(0)->geometry().right());
    EXPECT_EQ(field(0)->geometry().right(), field(7)->geometry().right());
    EXPECT_TRUE(find<QLabel>(QStringLiteral("Connections_LBL"))->isVisible());
    EXPECT_LT(find<QLabel>(QStringLiteral("Connections_LBL"))->geometry().bottom(), field(0)->geometry().top());
    // Applying a board is not counted as an edit.
    EXPECT_FALSE(controller.dialog().BoardModified);

    // Back to "Custom": the full lists (the sizes being the controller's) and the grid of 28 come back.
    ASSERT_TRUE(pick(combo("BoardCB"), QStringLiteral("Custom")));
    EXPECT_TRUE(combo("ControllerCB")->isEnabled());
    EXPECT_EQ(combo("ControllerCB")->count(), 11);
    EXPECT_TRUE(combo("SizeCB")->isEnabled());
    EXPECT_EQ(itemsOf(combo("SizeCB")), QStringList{"128x64"});
    EXPECT_EQ(combo("CompilerCB")->count(), 18);
    EXPECT_FALSE(find<QLabel>(QStringLiteral("Connections_LBL"))->isVisible());
    EXPECT_EQ(itemsOf(combo("MediaCB")), QStringList{});
}

TEST_F(OptionsDialogTest, ChoosingAControllerOrASizeRefreshesSizesAndConnections)
{
    ASSERT_TRUE(pick(combo("ControllerCB"), QStringLiteral("T6963C")));
    EXPECT_EQ(controller.target().Controller, "T6963C");
    EXPECT_EQ(itemsOf(combo("SizeCB")), (QStringList{"240x64", "240x128", "128x128"}));
    // The current 128x64 size is not offered for T6963C, so the first size in the list is chosen
    // instead.
    EXPECT_EQ(combo("SizeCB")->currentText(), "240x64"); // 128x64 is not offered
    EXPECT_EQ(recorder.drawColor, clBlack);
    EXPECT_EQ(recorder.clearColor, clWhite);
    // The T6963C / 240x64 / PIC connections, in the order of the file, down the Custom grid.
    EXPECT_EQ(fieldLabel(0)->text(), "T6963C_dataPort");
    // In the Custom grid the controller's connections run down in file order, so index 14 is the
    // fifteenth connection and index 15 stays hidden.
    EXPECT_EQ(fieldLabel(14)->text(), "T6963C_ctrlmd_Direction");
    EXPECT_EQ(field(14)->text(), "TRISB6_bit");
    EXPECT_FALSE(field(15)->isVisibleTo(dialog.get()));
    EXPECT_EQ(edit("DRIVEX_LEFT")->text(), "RE0_bit");

    ASSERT_TRUE(pick(combo("SizeCB"), QStringLiteral("240x128")));
    EXPECT_EQ(controller.target().DisplaySize, "240x128");
    EXPECT_EQ(controller.target().DisplayWidth, 240);
    EXPECT_EQ(controller.target().DisplayHeight, 128);

    // A controller missing from the controllers file is reported; the dialog keeps going.
    ASSERT_TRUE(pick(combo("ControllerCB"), QStringLiteral("RA6963")));
    ASSERT_FALSE(dialogs.fake.shown.isEmpty());
    EXPECT_EQ(dialogs.fake.shown.last().instruction, "Error occurred while loading controller.");
    EXPECT_EQ(combo("ControllerCB")->currentText(), "RA6963");
}

TEST_F(OptionsDialogTest, CancelRestoresEveryVisibleValue)
{
    // This snapshot is taken before any change and is the value Cancel must give back.
    const auto before = visibleValues();

    pick(combo("CompilerCB"), QStringLiteral("quillBasic PRO for AVR"));
    pick(combo("ControllerCB"), QStringLiteral("T6963C"));
    pick(combo("SizeCB"), QStringLiteral("128x128"));
    retype(edit("deviceClock"), QStringLiteral("20000000"));
    retype(field(0), QStringLiteral("PORTB"));
    retype(edit("READ_X_CH_NO"), QStringLiteral("7"));
    retype(edit("DRIVEX_LEFT"), QStringLiteral("RD0_bit"));
    find<QRadioButton>(QStringLiteral("Preset_RB"))->click();
    retype(edit("XMIN_Edit"), QStringLiteral("123"));
    find<QRadioButton>(QStringLiteral("BinaryRB"))->click();
    find<QCheckBox>(QStringLiteral("cbShow_Warrning"))->click();
    find<QPlainTextEdit>(QStringLiteral("ADC_CODE_Memo"))->setPlainText(QStringLiteral("// mine"));
    find<QCheckBox>(QStringLiteral("EnableTPCheckBox"))->click();
    // These checks confirm that the edits reached the controller (Basic is language 3, external
    // storage is on, the touch panel is off), so the restore that follows is real.
    EXPECT_EQ(controller.target().Language, 3);
    EXPECT_TRUE(controller.target().Resources.External);
    EXPECT_FALSE(edit("READ_X_CH_NO")->isEnabled());
    EXPECT_NE(visibleValues(), before);

    find<QPushButton>(QStringLiteral("CancelBtn"))->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), mrCancel);
    EXPECT_EQ(controller.target().Language, 1);
    EXPECT_FALSE(controller.dialog().BoardModified);
    const auto after = visibleValues();
    // "(gone)" marks a control that showed before Cancel but no longer does. The second loop
    // catches the opposite case, a control that shows only after Cancel.
    for (const auto& [name, value] : before)
        EXPECT_EQ(after.count(name) ? after.at(name) : QString("(gone)"), value) << name.toStdString();
    for (const auto& [name, value] : after)
        EXPECT_TRUE(before.count(name)) << name.toStdString() << " shows after Cancel only";
    // VisibleValues keeps only each combo box's current text, so the restored list lengths and
    // contents are checked separately.
    EXPECT_EQ(itemsOf(combo("CompilerCB")).size(), 18);
    EXPECT_EQ(itemsOf(combo("DeviceCB")), FixedDeviceList(_arPIC));
}

TEST_F(OptionsDialogTest, EscapeCancelsExceptInsideACodeBox)
{
    retype(edit("deviceClock"), QStringLiteral("1"));
    auto* memo = find<QPlainTextEdit>(QStringLiteral("InitMCU_Memo"));
    pressKey(memo, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    // The edit already wrote "1" to the controller, and Escape inside the code box neither closes
    // the dialog nor undoes it.
    EXPECT_EQ(controller.target().Clock, "1");

    pressKey(edit("READ_Y_CH_NO"), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), mrCancel);
    // Escape from an ordinary field cancels and rolls the clock back, both in the controller and
    // in the edit.
    EXPECT_EQ(controller.target().Clock, "8000000");
    EXPECT_EQ(edit("deviceClock")->text(), "8000000");
}

// Return accepts the dialog wherever it is pressed, except in a code box, which takes it as a line
// break.
TEST_F(OptionsDialogTest, ReturnAcceptsExceptInsideACodeBox)
{
    // The fixture already expanded the dialog, so this call does nothing.
    expand();
    retype(edit("deviceClock"), QStringLiteral("1"));
    auto* memo = find<QPlainTextEdit>(QStringLiteral("InitMCU_Memo"));
    const int lines = memo->blockCount();
    memo->setFocus();
    pressKey(memo, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    // Return inside the code box adds one block to the text instead of accepting.
    EXPECT_EQ(memo->blockCount(), lines + 1);

    pressKey(edit("READ_Y_CH_NO"), Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), mrOk);
    EXPECT_EQ(controller.target().Clock, "1");
}

// The resources page's note stands on one line under the code boxes.
TEST_F(OptionsDialogTest, ResourceFileNameNoteReadsAsOneLine)
{
    expand();
    showPage(QStringLiteral("Resources"));
    QApplication::processEvents();
    auto* note = find<QLabel>(QStringLiteral("ResourceNameLBL"));
    EXPECT_EQ(note->text(), "* Use %FILE_NAME for resource file name in code");
    // A height under two line spacings means the note wraps onto one line only, and the width
    // check means none of its text is cut off.
    EXPECT_LT(note->height(), 2 * note->fontMetrics().lineSpacing());
    EXPECT_GE(note->width(), note->fontMetrics().horizontalAdvance(note->text()));
}

TEST_F(OptionsDialogTest, EditsOfVisibleFieldsMarkTheBoardModifiedAndOkAsks)
{
    // Editing a visible connection field writes the pin straight to the target and marks the board
    // modified.
    retype(field(0), QStringLiteral("PORTB"));
    EXPECT_EQ(controller.target().DisplayPins.at(0).Pin, "PORTB");
    EXPECT_TRUE(controller.dialog().BoardModified);

    // Answering No to saving the board still accepts the dialog with mrOk, and the edited pin
    // stays in the target.
    dialogs.fake.answers = {mrNo};
    find<QPushButton>(QStringLiteral("Ok_btn"))->click();
    ASSERT_EQ(dialogs.fake.shown.size(), 1);
    EXPECT_EQ(dialogs.fake.shown[0].instruction, "Changes to board definitions detected.");
    EXPECT_EQ(dialogs.fake.shown[0].content, "Do you want to save changes?");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), mrOk);
    EXPECT_EQ(controller.target().DisplayPins.at(0).Pin, "PORTB");
}

TEST_F(OptionsDialogTest, TouchPanelSwitchAndCalibrationFollowTheController)
{
    auto* preset = find<QRadioButton>(QStringLiteral("Preset_RB"));
    auto* manual = find<QRadioButton>(QStringLiteral("Manual_RB"));
    // The starting state after the fixture is manual calibration, with the calibration edits
    // disabled.
    EXPECT_TRUE(manual->isChecked());
    EXPECT_FALSE(edit("XMIN_Edit")->isEnabled());

    preset->click();
    EXPECT_TRUE(controller.target().TouchPanel.Calibration.Preset);
    EXPECT_FALSE(manual->isChecked());
    EXPECT_TRUE(edit("XMIN_Edit")->isEnabled());
    preset->click(); // clicking a checked radio button keeps it checked
    EXPECT_TRUE(preset->isChecked());

    // Switching the touch panel off disables its switches, pins, calibration edits and code box
    // together.
    find<QCheckBox>(QStringLiteral("EnableTPCheckBox"))->click();
    EXPECT_FALSE(controller.target().TouchPanel.Enabled);
    EXPECT_FALSE(preset->isEnabled());
    EXPECT_FALSE(edit("DRIVEX_LEFT")->isEnabled());
    EXPECT_FALSE(edit("XMIN_Edit")->isEnabled());
    EXPECT_FALSE(find<QPlainTextEdit>(QStringLiteral("ADC_CODE_Memo"))->isEnabled());
    // A disabled field takes no keystrokes, so nothing marks the board modified.
    controller.ForgetBoardChanges();
    typeText(edit("DRIVEX_LEFT"), QStringLiteral("x"));
    EXPECT_FALSE(controller.dialog().BoardModified);
}

TEST_F(OptionsDialogTest, ResourceStorageEnablesTheExternalMemoryControls)
{
    // This board supplies the media list ("MMC") that external storage needs.
    pick(combo("BoardCB"), QStringLiteral("lumenpad_for_ATmega"));
    find<QRadioButton>(QStringLiteral("BinaryRB"))->click();
    EXPECT_TRUE(controller.target().Resources.External);
    EXPECT_FALSE(find<QRadioButton>(QStringLiteral("CodeRB"))->isChecked());
    EXPECT_TRUE(combo("MediaCB")->isEnabled());
    EXPECT_TRUE(find<QLabel>(QStringLiteral("MediaLBL"))->isEnabled());
    EXPECT_TRUE(find<QPlainTextEdit>(QStringLiteral("ReadCodeMEMO"))->isEnabled());
    // The JPEG conversion box stays disabled even with external storage switched on.
    EXPECT_FALSE(find<QCheckBox>(QStringLiteral("Jpeg2BmpCHB"))->isEnabled());
    EXPECT_EQ(find<QPlainTextEdit>(QStringLiteral("ReadCodeMEMO"))->toPlainText(),
              controller.target().Resources.ReadCode.join(u'\n'));

    // Emptying a code box gives it its template at once.
    auto* globals = find<QPlainTextEdit>(QStringLiteral("GlobalDeclMEMO"));
    // Clearing the box sets the template in the controller and in the box at once, so neither is
    // ever left empty.
    globals->clear();
    EXPECT_EQ(controller.target().Resources.DeclarationCode, QStringList{"// Place your global declarations here"});
    EXPECT_EQ(globals->toPlainText(), "// Place your global declarations here");

    find<QRadioButton>(QStringLiteral("CodeRB"))->click();
    EXPECT_FALSE(combo("MediaCB")->isEnabled());
    EXPECT_FALSE(find<QLabel>(QStringLiteral("ResourceNameLBL"))->isEnabled());
}

TEST_F(OptionsDialogTest, DoubleClickEnlargesACodeBoxAndEscapeOrLeavingShrinksIt)
{
    // The Touch Panel page is shown so that the code box has a real geometry to compare against.
    showPage(QStringLiteral("Touch Panel"));
    auto* memo = find<QPlainTextEdit>(QStringLiteral("ADC_CODE_Memo"));
    const QRect normal = memo->geometry();
    const auto doubleClick = [memo] { OptionsDialogTest::doubleClick(memo); };

    doubleClick();
    ASSERT_TRUE(dialog->IsMemoEnlarged(SettingsField::AdcInitCode));
    EXPECT_TRUE(memo->geometry().contains(normal));
    EXPECT_GT(memo->height(), normal.height());
    // When enlarged, the box covers its old rectangle and the channel field beside it, and its
    // tooltip is cleared.
    EXPECT_TRUE(memo->geometry().contains(edit("READ_X_CH_NO")->geometry()));
    EXPECT_TRUE(memo->toolTip().isEmpty());

    pressKey(memo, Qt::Key_Escape);
    EXPECT_FALSE(dialog->IsMemoEnlarged(SettingsField::AdcInitCode));
    EXPECT_TRUE(dialog->isVisible());
    // Events are processed so that the shrink's layout is applied before the geometry is compared.
    QApplication::processEvents();
    EXPECT_EQ(memo->geometry(), normal);

    doubleClick();
    ASSERT_TRUE(dialog->IsMemoEnlarged(SettingsField::AdcInitCode));
    // A second double click shrinks the box again and puts back its tooltip.
    doubleClick();
    EXPECT_FALSE(dialog->IsMemoEnlarged(SettingsField::AdcInitCode));
    EXPECT_EQ(memo->toolTip(), "Write code for A/D module setup");

    // Closing the dialog never leaves a box enlarged.
    doubleClick();
    // Accepting with OK while a box is enlarged has to leave it shrunk.
    find<QPushButton>(QStringLiteral("Ok_btn"))->click();
    EXPECT_FALSE(dialog->IsMemoEnlarged(SettingsField::AdcInitCode));
}

// This test is built without the fixture, so nothing expands the pages and the dialog opens the
// way a new store leaves it.
TEST(OptionsDialog, OpensCollapsedWithTheTopPanelWhole)
{
    DataFolders folders;
    ScopedFakeDialogs dialogs;
    ProgramSettings store;
    SettingsController controller(store);
    controller.Initialize();
    controller.LoadCustomBoard();
    OptionsDialog dialog(controller);
    dialog.show();
    QApplication::processEvents();
    EXPECT_FALSE(dialog.pages()->isVisible());
    EXPECT_EQ(dialog.findChild<QToolButton*>(QStringLiteral("AdvSettingsBTN"))->arrowType(), Qt::DownArrow);
    // Even while collapsed, the dialog is at least as wide as the hidden pages ask to be.
    EXPECT_GE(dialog.width(), dialog.pages()->sizeHint().width());
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        // Every shown word-wrapped label must be tall enough for its wrapped text at its current
        // width, and the bottom edge of OK must lie inside the dialog.
        if (label->isVisible() && label->wordWrap()) {
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
        }
    }
    const auto ok = dialog.findChild<QPushButton*>(QStringLiteral("Ok_btn"));
    EXPECT_LE(ok->mapTo(&dialog, QPoint(0, ok->height())).y(), dialog.height());
}

TEST_F(OptionsDialogTest, AdvancedToggleShowsAndHidesThePages)
{
    auto* toggle = find<QToolButton>(QStringLiteral("AdvSettingsBTN"));
    EXPECT_TRUE(dialog->pages()->isVisible());
    EXPECT_EQ(toggle->arrowType(), Qt::UpArrow);
    const int expanded = dialog->height();

    toggle->click();
    // Collapsing stores 0 in AdvSettingsTag, which is the state expand() looks for.
    EXPECT_EQ(store.AdvSettingsTag, 0);
    EXPECT_FALSE(dialog->pages()->isVisible());
    EXPECT_EQ(toggle->arrowType(), Qt::DownArrow);
    EXPECT_LT(dialog->height(), expanded);

    toggle->click();
    EXPECT_TRUE(dialog->pages()->isVisible());
    // Expanding again restores at least the earlier height.
    EXPECT_GE(dialog->height(), expanded);
}

// Expanded, the dialog fits a 1024 x 768 screen with its title bar: it is never taller than the
// screen leaves room for, the code boxes ask for a few lines each (a double click enlarges them),
// and where the screen is small the connections page scrolls its fields.
TEST_F(OptionsDialogTest, ExpandedDialogFitsA1024x768Screen)
{
    // The board is chosen so that the GLCD page holds its two columns of connection fields.
    pick(combo("BoardCB"), QStringLiteral("lumenpad_for_ATmega"));
    ASSERT_TRUE(dialog->pages()->isVisible());
    QApplication::processEvents();
    EXPECT_LE(dialog->width(), 1024);
    // 40 pixels are kept for the title bar, and the minimum height must fit into 768 minus 128.
    EXPECT_LE(dialog->height(), dialog->screen()->availableGeometry().height() - 40);
    EXPECT_LE(dialog->minimumSizeHint().height(), 768 - 128);
    for (QPlainTextEdit* box : dialog->findChildren<QPlainTextEdit*>()) {
        // Whole lines are counted by integer division. For example, a height hint of 130 with a
        // line spacing of 15 counts as 8 lines.
        const int lines = box->sizeHint().height() / box->fontMetrics().lineSpacing();
        EXPECT_GE(lines, 5) << box->objectName().toStdString();
        EXPECT_LE(lines, 12) << box->objectName().toStdString();
    }
    const auto ok = find<QPushButton>(QStringLiteral("Ok_btn"));
    EXPECT_LE(ok->mapTo(dialog.get(), QPoint(0, ok->height())).y(), dialog->height());
    showPage(QStringLiteral("General"));
    QApplication::processEvents();
    const Shot general(dialog.get());
    ASSERT_TRUE(general.Save(QStringLiteral("settings_expanded_general.png")));
    EXPECT_TRUE(IsPainted(general.image, general.Region(ok)));

    // At its smallest the OK button still shows and the connection fields scroll.
    dialog->resize(dialog->width(), dialog->minimumSizeHint().height());
    showPage(QStringLiteral("GLCD"));
    QApplication::processEvents();
    EXPECT_LE(ok->mapTo(dialog.get(), QPoint(0, ok->height())).y(), dialog->height());
    const Shot smallest(dialog.get());
    ASSERT_TRUE(smallest.Save(QStringLiteral("settings_expanded_smallest_glcd.png")));
    EXPECT_TRUE(IsPainted(smallest.image, smallest.Region(ok)));
    auto* fields = dialog->pages()->currentWidget()->findChild<QScrollArea*>();
    ASSERT_NE(fields, nullptr);
    QScrollBar* scrollBar = fields->verticalScrollBar();
    EXPECT_TRUE(scrollBar->isVisible());
    EXPECT_TRUE(IsPainted(smallest.image, smallest.Region(scrollBar)));
}

TEST_F(OptionsDialogTest, SaveAsWritesTheBoardAndSelectsIt)
{
    // The handler is armed before the click, because the click only returns once the modal
    // save-board dialog has closed. Its timer checks every 5 ms for that dialog and then types the
    // name and presses OK.
    whenModal<SaveBoardDialog>([](SaveBoardDialog* saveBoard) {
        auto* name = saveBoard->findChild<QLineEdit*>(QStringLiteral("BoardNameAdvEdit"));
        typeText(name, QStringLiteral("My_Board"));
        saveBoard->findChild<QPushButton*>(QStringLiteral("OkBtn"))->click();
    });
    find<QPushButton>(QStringLiteral("SaveAsBtn"))->click();

    // The saved board becomes an XML file in the user's Board Defs folder. It is added to the
    // board list and chosen, which locks the controller combo as for any board.
    EXPECT_TRUE(QFileInfo::exists(folders.user() + QStringLiteral("/Board Defs/My_Board.xml")));
    EXPECT_TRUE(itemsOf(combo("BoardCB")).contains(QStringLiteral("My_Board")));
    EXPECT_EQ(combo("BoardCB")->currentText(), "My_Board");
    EXPECT_FALSE(combo("ControllerCB")->isEnabled());
    EXPECT_EQ(combo("ControllerCB")->currentText(), "KS0108");
}

// One picture per page, to be looked at: the "Custom" grid and a board's columns on "GLCD", the
// external-memory boxes switched on under "Resources".
TEST_F(OptionsDialogTest, ScreenshotsOfEveryPage)
{
    // The dialog starts at its size hint so the pictures do not depend on the size it opened at.
    dialog->resize(dialog->sizeHint());
    // Each page is drawn, and differs from the page shot before it; collapsed, the picture has
    // no room for the pages.
    QImage previous;
    int collapsedHeight = 0;
    // An ASSERT inside this void lambda ends only the current shot, and the test carries on with
    // the next one.
    const auto shoot = [&](const QString& page, const QString& file) {
        showPage(page);
        QApplication::processEvents();
        const Shot shot(dialog.get());
        ASSERT_TRUE(shot.Save(file)) << file.toStdString();
        // A shot taken while collapsed only records its height, and every later expanded shot must
        // be taller by at least half the pages' height.
        if (!dialog->pages()->isVisible()) {
            collapsedHeight = shot.image.height();
            return;
        }
        if (collapsedHeight > 0) {
            EXPECT_GE(shot.image.height() - collapsedHeight, dialog->pages()->height() / 2) << file.toStdString();
        }
        const QRect area = shot.Region(dialog->pages()->currentWidget());
        EXPECT_TRUE(IsPainted(shot.image, area)) << file.toStdString();
        if (!previous.isNull()) {
            // The page area must differ from the previous shot by one fiftieth of its pixels. For
            // example, a 600 by 400 area must differ in 4800 pixels.
            EXPECT_TRUE(Differs(previous, shot.image, area, area.width() * area.height() / 50)) << file.toStdString();
        }
        previous = shot.image;
    };
    auto* toggle = find<QToolButton>(QStringLiteral("AdvSettingsBTN"));
    toggle->click();
    shoot(QStringLiteral("General"), QStringLiteral("settings_collapsed.png"));
    toggle->click();
    shoot(QStringLiteral("GLCD"), QStringLiteral("settings_glcd_custom.png"));
    pick(combo("BoardCB"), QStringLiteral("lumenpad_for_ATmega"));
    find<QRadioButton>(QStringLiteral("BinaryRB"))->click();
    shoot(QStringLiteral("General"), QStringLiteral("settings_general.png"));
    shoot(QStringLiteral("GLCD"), QStringLiteral("settings_glcd_board.png"));
    shoot(QStringLiteral("Touch Panel"), QStringLiteral("settings_touch_panel.png"));
    shoot(QStringLiteral("Resources"), QStringLiteral("settings_resources.png"));
    doubleClick(find<QPlainTextEdit>(QStringLiteral("ReadCodeMEMO")));
    ASSERT_TRUE(dialog->IsMemoEnlarged(SettingsField::MediumReadCode));
    shoot(QStringLiteral("Resources"), QStringLiteral("settings_resources_enlarged.png"));
    // Escape shrinks the box again, so the checks below see the normal layout.
    pressKey(find<QPlainTextEdit>(QStringLiteral("ReadCodeMEMO")), Qt::Key_Escape);

    // Nothing may be cut off or overlap on the connections page.
    showPage(QStringLiteral("GLCD"));
    QApplication::processEvents();
    // Hidden labels are skipped. Each visible label must not be clipped, its field must stay
    // inside its parent, and a left field must end before the right-hand label in its row.
    for (int n = 0; n < 28; ++n) {
        QLabel* label = fieldLabel(n);
        if (!label->isVisible())
            continue;
        EXPECT_GE(label->geometry().left(), 0) << n;
        EXPECT_GE(label->width(), label->sizeHint().width()) << n;
        EXPECT_LE(field(n)->geometry().right(), field(n)->parentWidget()->width()) << n;
        EXPECT_LE(field(n)->geometry().bottom(), field(n)->parentWidget()->height()) << n;
        if (n < 14 && field(n + 14)->isVisible()) {
            EXPECT_LT(field(n)->geometry().right(), fieldLabel(n + 14)->geometry().left()) << n;
        }
    }
}

} // namespace

// Escape or Cancel in the dialog, with nothing changed and after another board was picked: every
// shipped board, and the Custom board with each controller, shows and keeps exactly what it held.
TEST(OptionsDialog, CancelAndEscapeGiveBackEveryBoardExactly)
{
    DataFolders folders;
    // Board data for this test comes from the program's shipped data, through the environment
    // variable, for as long as this object lives.
    const ScopedEnvironment shippedData("PANELWRIGHT_DATA_DIR", QStringLiteral(PW_DATA_DIR));
    // A compiler with the EPSON library, so that S1D13700 can be chosen on the Custom board.
    const QString compiler = folders.user() + QStringLiteral("/compiler");
    // A device file that lists the EPSON library is written, together with a registry file that
    // maps the compiler's key to this folder.
    QDir().mkpath(compiler + QStringLiteral("/Defs"));
    {
        QFile device(compiler + QStringLiteral("/Defs/P18F4520.qlk"));
        ASSERT_TRUE(device.open(QIODevice::WriteOnly));
        device.write("<?xml version=\"1.0\"?><DEVICE><LIBRARIES><LIB><ALIAS>EPSON_S1D13700</ALIAS></LIB>"
                     "</LIBRARIES></DEVICE>");
        QFile registry(folders.user() + QStringLiteral("/Registry.ini"));
        ASSERT_TRUE(registry.open(QIODevice::WriteOnly));
        registry.write(QStringLiteral("[Software\\Tessellon\\quillC PRO for PIC]\r\n@=%1\r\n").arg(compiler).toUtf8());
    }
    ScopedFakeDialogs dialogs;
    ProgramSettings store;
    SettingsController controller(store);
    controller.Initialize();

    QStringList cases;
    for (const QString& board : store.BoardNames)
        if (board != kCustomBoard)
            cases << board;
    // The shipped data holds eight boards besides Custom, and every Custom controller is then
    // added as a "Custom/controller" case.
    ASSERT_EQ(cases.size(), 8);
    for (const QString& name : CustomControllerNames())
        cases << kCustomBoard + u'/' + name;

    bool escape = true;
    for (const QString& c : cases) {
        SCOPED_TRACE(c.toStdString());
        // The board is the part before the first '/'. For "Custom/KS0108" this gives "Custom", and
        // section 1 gives "KS0108".
        const QString board = c.section(u'/', 0, 0);
        ASSERT_TRUE(controller.SelectComboItem(SettingsField::Board, board));
        if (board == kCustomBoard) {
            ASSERT_TRUE(controller.SelectComboItem(SettingsField::Compiler, QStringLiteral("quillC PRO for PIC")));
            ASSERT_TRUE(controller.SelectComboItem(SettingsField::Controller, c.section(u'/', 1)));
            // The last size in the list is chosen, so a size other than the first is checked.
            controller.SelectComboIndex(SettingsField::DisplaySize, int(controller.dialog().SizeItems.size()) - 1);
        }
        // Every pin gets a distinct value (PIN0, PIN1, and so on), so a field that is swapped or
        // reset after closing shows up as a difference. ForgetBoardChanges then makes this state
        // the baseline.
        int pin = 0;
        TargetConfig pins = controller.target();
        for (DisplayPin& field : pins.DisplayPins)
            field.Pin = QStringLiteral("PIN%1").arg(pin++);
        controller.SetTarget(pins);
        controller.ForgetBoardChanges();
        const TargetConfig before = controller.target();
        const SettingsDialogModel beforeDialog = controller.dialog();

        // What every page of the dialog shows.
        const auto allPages = [](OptionsDialog& dialog) {
            std::map<QString, QString> values;
            for (int page = 0; page < dialog.pages()->count(); ++page) {
                dialog.pages()->setCurrentIndex(page);
                for (const auto& [name, value] : VisibleValues(&dialog))
                    values[dialog.pages()->tabText(page) + u'/' + name] = value;
            }
            return values;
        };
        // Each case is run once unchanged and once after picking a different board:
        // Tessel_Wren8051 when starting from Custom, otherwise Custom.
        for (bool change : {false, true}) {
            OptionsDialog dialog(controller);
            dialog.show();
            if (store.AdvSettingsTag == 0)
                dialog.findChild<QToolButton*>(QStringLiteral("AdvSettingsBTN"))->click();
            const auto shown = allPages(dialog);
            EXPECT_EQ(shown.at(QStringLiteral("GLCD/LabeledEdit0")).section(u'|', 0, 0), "PIN0");
            if (change) {
                auto* boards = dialog.findChild<QComboBox*>(QStringLiteral("BoardCB"));
                ASSERT_TRUE(pick(boards, board == kCustomBoard ? QStringLiteral("Tessel_Wren8051") : kCustomBoard));
                // The pick must change what the pages show, or the restore check below would prove
                // nothing.
                EXPECT_NE(allPages(dialog), shown);
            }
            if (escape)
                pressKey(&dialog, Qt::Key_Escape);
            else
                dialog.findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
            // The flag flips twice per case, so the unchanged run always closes with Escape and
            // the changed run always with Cancel.
            escape = !escape;
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.result(), mrCancel);
            EXPECT_EQ(controller.target(), before) << (change ? "after a change" : "nothing changed");
            // Both the target and the controller's dialog model must equal what they were before
            // the dialog was opened.
            EXPECT_TRUE(controller.dialog() == beforeDialog) << (change ? "after a change" : "nothing changed");
            const auto after = allPages(dialog);
            for (const auto& [name, value] : shown)
                EXPECT_EQ(after.count(name) ? after.at(name) : QString("(gone)"), value) << name.toStdString();
            // Equal sizes, together with the per-key check above, mean no control shows after
            // closing that did not show before.
            EXPECT_EQ(after.size(), shown.size());
        }
        // No message box is shown in any run of the case.
        EXPECT_TRUE(dialogs.fake.shown.isEmpty());
    }
}
