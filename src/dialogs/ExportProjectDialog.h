#pragma once
// ExportProjectDialog, the "Export Project" dialog over ExportProjectForm: the project file to
// export (with a browse button), the destination folder (with "..."), and the "Export Project"
// button, enabled only while the project file and the folder both exist. Cancel and Escape
// close it with nothing done.
#include "model/files/ProjectExport.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace pw {

class Project;

class ExportProjectDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExportProjectDialog(Project& project, QWidget* parent = nullptr);

    ExportProjectForm& form() { return m_form; }
    QLineEdit* InputPrjEdit() const { return m_input; }
    QLineEdit* OutputFolderEditBtn() const { return m_output; }
    QPushButton* ExportProjectBtn() const { return m_export; }
    QPushButton* CancelBtn() const { return m_cancel; }

    // The file and folder choosers behind the two browse buttons (tests replace them); each
    // returns the chosen path, or empty when cancelled.
    std::function<QString(const QString& current)> ChooseProjectFile;
    std::function<QString(const QString& current)> ChooseFolder;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void SetInputProject(const QString& text);
    void SetOutputFolder(const QString& text);
    void InputPrjEditClickBtn();
    void OutputFolderEditBtnClickBtn();
    void RunExport();

    ExportProjectForm m_form;
    QLineEdit* m_input = nullptr;
    QLineEdit* m_output = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace pw
