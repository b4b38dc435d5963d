#pragma once
// OptionsDialog, the "Project Settings" dialog: the widgets over the project's target and the
// dialog's model (SettingsDialogModel), both kept by the controller. Every control carries the name
// the controller knows its value by (objectName), shows that value, hands the user's edits to the
// controller (SetComboText, SetEditText, SetChecked, SetCodeBoxLines), which runs the handler for
// it (CompilerChosen, BoardValueEdited, CodeBoxEdited, ...), and then shows everything again, since
// a handler may change any other value. The rules live in SettingsController; this class only adds
// the widgets, their layout and what is purely visual: the advanced toggle's collapsing and the
// enlargement of the code boxes.
//
// The controller is set up (Initialize) by its owner before the dialog is built. Showing runs the
// controller's Shown (the snapshot for Cancel), every closing its Closed; OK goes through Accept,
// and Cancel, Escape (outside a code box) and the window's close box through Cancel. exec()
// returns mrOk or mrCancel. Save As asks the controller, which shows "Save Board As" through its
// observer (RunSaveBoardDialog in SaveBoardDialog.h).
#include "model/SettingsController.h"

#include <QDialog>
#include <QHash>
#include <QRect>
#include <functional>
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
    ProjectSettings& settings() { return m_controller.settings(); }

    // Shows the target and the dialog's model again in every widget (after the project reader or any change made from
    // outside while the dialog is open).
    void RefreshFromSettings();

    // Page names as the tabs show them: "General", "GLCD", "Touch Panel", "Resources".
    QTabWidget* pages() const { return m_pages; }
    static constexpr int ResourcesPage = 3;
    // Extern Memory: the dialog comes up on its "Resources" page with "Externally" chosen, as if
    // the user had clicked it once the dialog was shown, so that Cancel puts the storage back.
    void OpenOnExternalResources() { m_externalOnShow = true; }
    // The code box of that name currently shown enlarged.
    bool IsMemoEnlarged(const QString& name) const;

    void reject() override; // Escape and the close box: the same as Cancel
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ComboBinding {
        QComboBox* box;
        SettingsController::Combo combo;
        QString name;
    };
    struct CheckBinding {
        QAbstractButton* box;
        QString name;
    };
    struct CodeBox {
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

    QComboBox* addCombo(SettingsController::Combo combo, const QString& name, bool editable = false);
    // shown: the edit shows the controller's text of its name; false for a pin field shown from
    // the touch panel's fields.
    QLineEdit* addEdit(const QString& name, bool shown, int maxLength = 0);
    QCheckBox* addCheck(const QString& name, const QString& caption);
    QRadioButton* addRadio(const QString& name, const QString& caption);
    QPlainTextEdit* addMemo(const QString& name, int tag, const QString& hint);
    QLabel* addBuddyLabel(const QString& caption, QWidget* buddy, const QString& name = {});
    QGroupBox* addGroup(const QString& name, const QString& caption);

    void onComboActivated(const ComboBinding& binding, int index);
    void onDeviceTyped(const QString& text);
    void onEditTyped(const QString& name, const QString& text);
    void onCheckClicked(const CheckBinding& binding, bool checked);
    void onMemoChanged(const QString& name);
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

    std::vector<ComboBinding> m_combos;
    QHash<QString, QLineEdit*> m_edits;      // edits by name
    QHash<QLineEdit*, QString> m_editValues; // plain edits and the names of their texts
    std::vector<CheckBinding> m_checks;
    std::vector<CodeBox> m_memos;
    QHash<QString, QWidget*> m_controls;        // every named control, for enabled / visible
    QHash<QWidget*, QLabel*> m_buddyLabels;     // a control's caption label follows its state
    QHash<QString, QLabel*> m_touchPanelLabels; // DRIVEX_LEFT -> DriveX_Left_Label, ...
};

} // namespace pw
