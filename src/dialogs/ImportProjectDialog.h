#pragma once
// ImportProjectDialog, the "Import Project" dialog: converts a project saved by the program versions
// before 2.0 into the current format (ProjectImporter does the work) and puts the converted
// project with its code folder into a destination folder. "Import Project" is enabled only while
// the project edit names an existing ".pnwrt" file and the destination edit an existing folder.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace pw {

class Project;

class ImportProjectDialog : public QDialog {
public:
    explicit ImportProjectDialog(Project& project, QWidget* parent = nullptr);

    QLineEdit* InputPrjEdit() const { return m_input; }
    QLineEdit* OutputFolderEdit() const { return m_output; }
    QPushButton* ImportProjectBtn() const { return m_import; }

    // The "..." buttons: the open dialog for the project, the folder browser for the destination.
    void ChooseInputProject();
    void OutputFolderEditBtnClickBtn();
    void RunImport();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void InputProjectEdited();
    void OutputFolderEdited();
    void UpdateExpPrjBtn();

    Project& m_project;
    QLineEdit* m_input = nullptr;
    QLineEdit* m_output = nullptr;
    QPushButton* m_import = nullptr;
    bool m_inputValid = false;
    bool m_outputValid = false;
};

} // namespace pw
