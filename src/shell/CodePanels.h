#pragma once
// The two code panels of the main window: the user-code editor, which edits the project's user
// code (the events file), and the generated-code pages, one read-only page for every file the
// last generation wrote. The window docks the panels' widgets; these follow the project: new
// generated files, the user code read back, a save that wrote the user code, a change of the
// events file outside the program.
#include "editor/LineDiff.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <memory>

class QDockWidget;
class QLabel;
class QTabWidget;
class QTimer;
class QWidget;

namespace pw {

class CodeView;
class Highlighter;
class InspectorPanel;
class Project;

class CodePanels : public QObject {
    Q_OBJECT
public:
    // The inspector's user-code routines are edited in the editor, and its event buttons lead
    // there.
    CodePanels(Project& project, InspectorPanel& inspector, QObject* parent);
    ~CodePanels() override;

    // The "User Code" panel's content.
    CodeView* SrcEditorView() const { return m_srcEditor; }
    // The "Generated Code" panel's content: the pages, and the hint in their place until code is
    // generated.
    QWidget* GeneratedCodePanel() const { return m_generatedPanel; }
    QTabWidget* GeneratedCodePager() const { return m_pager; }
    // What the Generated Code panel says while it has no pages.
    QLabel* GeneratedCodeHint() const { return m_generatedHint; }
    // The generated-code views in page order.
    QList<CodeView*> GeneratedCodeViews() const;

    // The generated-code pages follow the panel's dock: a page loads its file once in sight.
    void FollowGeneratedCodeDock(QDockWidget* dock);
    // The panels follow the project's signals.
    void ConnectProject();

    // A page for every generated file of the project's output folder, and the user code again
    // with the caret where the caret file puts it.
    void ShowGeneratedFiles();
    void ClearGeneratedCodeViews();
    // The user-code editor shows the project's user code, as a text just read: no undo history and
    // no marks of modified lines; the caret and the scroll stay.
    void ShowUserCode();
    // The user-code editor shows the project's user-code text again, changing only the lines
    // that differ (the editor's undo and modified marks stay usable).
    void SyncUserCodeView();
    // The user-code panel comes forward with the caret in the routine's body.
    void GoToEventRoutine(const QString& name);
    // F12 on the design surface: the user-code panel comes to the front with the keyboard focus.
    void ActivateUserCode();
    // The highlighting of the compiler kind's language (1 C, 2 Pascal, 3 Basic).
    void SetCodeLanguage(int compilerKind);
    // Asks whether to load the user code again when the events file changed outside the program
    // (Project::AskAboutOutsideChange). The panels look at the file at idle time
    // (ExternalChangeTimer, every 400 ms).
    void CheckExternalChange();

signals:
    // F12 in the user-code editor.
    void displayRequested();
    // A key that would edit a generated-code page.
    void editOfGeneratedCodeRefused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CodeView* NewCodeView(bool readOnly);
    Highlighter* HighlighterFor(int compilerKind) const;
    // Loads the current generated-code page when the panel is in sight and its file changed.
    void ShowCurrentGeneratedPage();
    void RemoveGeneratedPage(int index);

    Project& m_project;
    InspectorPanel& m_inspector;
    std::unique_ptr<Highlighter> m_cpp, m_pas, m_vb;
    CodeView* m_srcEditor = nullptr;
    // The user code the editor was last given or found to show, while nothing changed the
    // editor's text since: every save shows the user code again, mostly unchanged, and a large
    // Pascal or Basic project's events code (an external line for every object) was joined and
    // taken from the editor whole, twice or four times a save, to find that out.
    QStringList m_shownUserCode;
    bool m_shownUserCodeCurrent = false;
    QWidget* m_generatedPanel = nullptr;
    QTabWidget* m_pager = nullptr;
    QLabel* m_generatedHint = nullptr;
    bool m_loadingUserCode = false;
    QTimer* m_externalChangeTimer = nullptr;
    // A generated-code page shows its file's text once the page is in sight, and takes it again
    // only when the file's bytes differ from those it shows.
    struct GeneratedPage {
        QString path;
        FileLines lines;      // the bytes shown, with their lines
        bool shown = false;   // false: nothing shown yet (or the file could not be read)
        bool checked = false; // the file was compared since the last generation
    };
    QHash<const CodeView*, GeneratedPage> m_generatedPages;
    bool m_generatedCodeInSight = false;
};

} // namespace pw
