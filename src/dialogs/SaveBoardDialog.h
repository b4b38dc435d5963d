#pragma once
// SaveBoardDialog, the "Save Board As" dialog over SaveBoardForm: a keystroke that would make the
// board name invalid is undone at once, "Custom" and an empty name disable the OK button, and the
// name of a listed board turns it into "Overwrite". exec() returns 1 (new name), 10 (overwrite a
// listed board) or 2 (Cancel, Escape or the close box).
#include "model/settings/SettingsForms.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace pw {

class SaveBoardDialog : public QDialog {
    Q_OBJECT
public:
    explicit SaveBoardDialog(const QStringList& listedBoards, QWidget* parent = nullptr);

    QString BoardName() const;
    void SetBoardName(const QString& name);

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void NameTyped(const QString& text);
    void onOk();
    void undoInvalidName(const QString& typed, const QString& kept);
    void showForm();

    SaveBoardForm m_form;
    QLineEdit* m_name = nullptr;
    QPushButton* m_ok = nullptr;
};

// Shows "Save Board As" modally for the settings controller's Save As (the main window's
// SettingsRequests::ShowSaveBoardDialog calls it). boardName comes in as the name to offer and
// goes out as the name typed.
int RunSaveBoardDialog(QWidget* parent, const QStringList& listedBoards, QString& boardName);

} // namespace pw
