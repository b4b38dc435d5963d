#pragma once
// OptionsDialog, the "Project Settings" dialog: the widgets over the project's target and the
// dialog's model (SettingsDialogModel), both kept by the controller. Each of the dialog's fields
// (SettingsField) has one widget, found in one table (m_fields); the widget shows the field's
// value and state and hands the user's edits to the controller (SetComboText, SetEditText, SetChecked, SetCodeBoxLines), which runs the handler for
// it (CompilerChosen, BoardValueEdited, CodeBoxEdited, ...), and then shows everything again, since
// a handler may change any other value. The rules live in SettingsController; this class only adds
// the widgets, their layout and what is purely visual: the advanced toggle's collapsing and the
// enlargement of the code boxes.
//
// The controller is set up (Initialize) by its owner before the dialog is built. Showing runs the
// controller's Shown (the snapshot for Cancel), every closing its Closed; OK goes through Accept,
// and Cancel, Escape (outside a code box) and the window's close box through Cancel. exec()
// returns mrOk or mrCancel. Save As asks the controller, which shows "Save Board As" through its
// requests (RunSaveBoardDialog in SaveBoardDialog.h).
#include "model/settings/SettingsController.h"

#include <QDialog>
#include <QHash>
#include <QRect>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace pw {

class ConnectionFieldsPanel;

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit OptionsDialog(SettingsController& controller, QWidget* parent = nullptr);
    ~OptionsDialog() override;

    SettingsController& controller() { return m_controller; }
    ProgramSettings& settings() { return m_controller.settings(); }

    // Shows the target and the dialog's model again in every widget (after the project reader or any change made from
    // outside while the dialog is open).
    void RefreshFromSettings();

    // Page names as the tabs show them: "General", "GLCD", "Touch Panel", "Resources".
    QTabWidget* pages() const { return m_pages; }
    static constexpr int ResourcesPage = 3;
    // Extern Memory: the dialog comes up on its "Resources" page with "Externally" chosen, as if
    // the user had clicked it once the dialog was shown, so that Cancel puts the storage back.
    void OpenOnExternalResources() { m_externalOnShow = true; }
    // Whether that code box is shown enlarged.
    bool IsMemoEnlarged(SettingsField box) const;

    void reject() override; // Escape and the close box: the same as Cancel
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ComboBinding {
        QComboBox* box;
        SettingsField field;
    };
    struct CheckBinding {
        QAbstractButton* box;
        SettingsField field;
    };
    struct TouchPinWidgets {
        SettingsField field;
        QLineEdit* edit;
        QLabel* label;
    };
    struct CodeBox {
        SettingsField field = SettingsField::McuInitCode;
        QPlainTextEdit* edit = nullptr;
        int tag = 0; // 0 external-memory boxes, 1 ADC_CODE_Memo, 2 InitMCU_Memo
        QString hint;
        std::function<QRect()> area;    // the rectangle its group lets it cover when enlarged
        QWidget* placeholder = nullptr; // keeps the box's place in its layout while enlarged
        QRect geometry;                 // MemoGeometry: where the box was before enlargement
    };

    QWidget* buildTopPanel();
    QWidget* buildGeneralPage();
    QWidget* buildGlcdPage();
    QWidget* buildTouchPanelPage();
    QWidget* buildResourcesPage();
    QWidget* buildBottomPanel();

    // Enters the field's widget in the table and gives it the field's object name.
    void bindField(SettingsField field, QWidget* widget);
    QComboBox* addCombo(SettingsField field, bool editable = false);
    // shown: the edit shows the controller's text of its field; false for a pin field shown from
    // the touch panel's fields.
    QLineEdit* addEdit(SettingsField field, bool shown, int maxLength = 0);
    QCheckBox* addCheck(SettingsField field, const QString& caption);
    QRadioButton* addRadio(SettingsField field, const QString& caption);
    QPlainTextEdit* addMemo(SettingsField field, int tag, const QString& hint);
    // A label of a field has its own state; without one it follows its buddy's.
    QLabel* addBuddyLabel(const QString& caption, QWidget* buddy, std::optional<SettingsField> field = {});
    QGroupBox* addGroup(const QString& caption, std::optional<SettingsField> field = {});

    void onComboActivated(const ComboBinding& binding, int index);
    void onDeviceTyped(const QString& text);
    void onEditTyped(SettingsField field, const QString& text);
    void onConnectionTyped(int slot, const QString& text);
    void onCheckClicked(const CheckBinding& binding, bool checked);
    void onMemoChanged(const CodeBox& box);
    void onAdvancedToggle();
    void onOk();
    void onCancel();
    void onSaveAs();

    void showCombos();
    void showEdits();
    void showChecks();
    void showMemos();
    static void showField(const LabeledField& field, QLabel* label, QLineEdit* edit);
    void showConnectionFields();
    void showTouchPanelFields();
    void showStates();
    void showAdvancedState(bool resizeAlways = false);

    void toggleEnlarged(CodeBox& box);
    void restoreMemo(CodeBox& box);
    void restoreEnlargedMemos();
    CodeBox* codeBoxOf(QObject* watched);

    SettingsController& m_controller;
    bool m_refreshing = false;
    bool m_closing = false;
    bool m_externalOnShow = false;
    bool m_memoResized = false; // MemoResized: the next mouse move over a code box clears its selection

    QTabWidget* m_pages = nullptr;
    QToolButton* m_advancedButton = nullptr;
    ConnectionFieldsPanel* m_connections = nullptr;

    // The widget of each field (none for a field the dialog does not show).
    std::array<QWidget*, kSettingsFieldCount> m_fields{};
    std::vector<ComboBinding> m_combos;
    std::vector<std::pair<QLineEdit*, SettingsField>> m_editValues; // plain edits and their fields
    std::vector<CheckBinding> m_checks;
    std::vector<CodeBox> m_memos;
    std::vector<TouchPinWidgets> m_touchPins; // shown from the touch panel's fields, not the states
    QHash<QWidget*, QLabel*> m_buddyLabels;   // a field's caption label follows its state
};

} // namespace pw
