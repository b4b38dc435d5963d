#pragma once
// NewProjectDialog, the "New Project" dialog over NewProjectForm: the project file name with a
// browse button (a save-file dialog that starts in the Projects folder), OK enabled while a name
// is given and is not "Custom". OK completes the name (".pnwrt", the Projects folder for a bare
// name), asks before overwriting and reports a missing folder. exec() returns 1 (create) or 2
// (Cancel, Escape, the close box, or No to overwriting); FileName() is the project file then.
#include "model/settings/SettingsForms.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace pw {

class NewProjectDialog : public QDialog {
    Q_OBJECT
public:
    explicit NewProjectDialog(QWidget* parent = nullptr);

    NewProjectForm& form() { return m_form; }
    QString FileName() const;
    // The folder the browse button starts in (the Projects folder unless set).
    QString InitialFolder() const { return m_initialFolder; }
    void SetInitialFolder(const QString& folder) { m_initialFolder = folder; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FileNameTyped(const QString& text);
    void onOk();
    void Browse();
    void showForm();

    NewProjectForm m_form;
    QString m_initialFolder;
    QWidget* m_panel = nullptr;
    QLineEdit* m_fileName = nullptr;
    QToolButton* m_browse = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace pw
