#include "shell/MainWindowInternal.h"

namespace pw {

using namespace mainwindow;

CodeView* TfrmMain::NewCodeView(bool readOnly)
{
    auto* view = new CodeView;
    view->setReadOnly(readOnly);
    if (readOnly)
        view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->installEventFilter(this);
    return view;
}

QList<CodeView*> TfrmMain::GeneratedCodeViews() const
{
    QList<CodeView*> views;
    for (int i = 0; i < m_pager->count(); ++i)
        views << qobject_cast<CodeView*>(m_pager->widget(i));
    return views;
}

void TfrmMain::CheckExternalChange()
{
    if (m_askingExternalChange || !m_project->IsProjectOpen())
        return;
    UserCodeBuffer& code = m_project->SrcEditor;
    const QString path = code.FileName.isEmpty() ? m_project->EventsFileName(m_project->ProjectFileName) : code.FileName;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return;
    const QDateTime date = info.lastModified();
    // One question per outside change: after Cancel the same change is not asked about again.
    if (date == code.FileDate || date == m_declinedEventsDate)
        return;
    m_askingExternalChange = true;
    const auto done = qScopeGuard([this] { m_askingExternalChange = false; });
    int answer = mrYes;
    if (m_settingsStore.cbShow_Warrning)
        answer = dmDialogs().ShowConfirmDialog(
            QStringLiteral("File \"") + m_project->ProjectName + QStringLiteral("\" has changed"),
            QStringLiteral("File \"") + QDir::toNativeSeparators(path) + QStringLiteral("\" has changed outside of\r\n") +
                QStringLiteral("Do you want to load new content?"),
            QStringLiteral("Choose \"Yes\" to load new file content. Existing content will be lost.\r\n") +
                QStringLiteral("Choose \"No\" to keep current content and to ignore external changes."));
    try {
        if (answer == mrYes) {
            const int firstVisible = m_srcEditor->verticalScrollBar()->value();
            code.LoadFromFile(path);
            ShowUserCode();
            m_srcEditor->verticalScrollBar()->setValue(firstVisible);
            m_declinedEventsDate = {};
        } else if (answer == mrNo) {
            code.FileDate = date;
            m_declinedEventsDate = {};
        } else {
            m_declinedEventsDate = date;
        }
    } catch (const FileError&) {
        // A file that cannot be read now is looked at again at the next idle time.
    }
}

void TfrmMain::ShowGeneratedFiles()
{
    // The settings store may ask while the window is still being built.
    if (!m_project || !m_pager)
        return;
    Project& p = *m_project;
    const QString folder = p.OutputFolder.isEmpty() ? p.OutputFolderOf(p.ProjectFileName) : p.OutputFolder;
    const QString name = QFileInfo(p.ProjectFileName).completeBaseName();
    const QStringList files = GeneratedCodeFiles(folder, name, m_settingsStore.CompilerKind);
    if (!files.isEmpty()) {
        m_pager->show();
        while (m_pager->count() > files.size()) {
            QWidget* page = m_pager->widget(m_pager->count() - 1);
            m_pager->removeTab(m_pager->count() - 1);
            delete page;
        }
        while (m_pager->count() < files.size())
            m_pager->addTab(NewCodeView(true), QString());
        // Every generated file has a page of its own that shows that file.
        for (int i = 0; i < files.size(); ++i) {
            m_pager->setTabText(i, files[i]);
            auto* view = qobject_cast<CodeView*>(m_pager->widget(i));
            view->setObjectName(QStringLiteral("SynEdit") + QString::number(i + 1));
            view->SetHighlighter(HighlighterFor(m_settingsStore.CompilerKind));
            LoadFileInto(view, folder + files[i]);
        }
    }
    ShowUserCode();
    const CaretPosition caret = ReadCaretFile(p.EventsFileName(p.ProjectFileName));
    QTextBlock block = m_srcEditor->document()->findBlockByNumber(qMax(0, caret.Line - 1));
    if (block.isValid()) {
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, qBound(0, caret.Column - 1, block.length() - 1));
        m_srcEditor->setTextCursor(cursor);
    }
}

void TfrmMain::LoadFileInto(CodeView* view, const QString& path)
{
    try {
        view->setPlainText(ReadTextLines(path).join(u'\n'));
    } catch (const FileError& e) {
        view->setPlainText(e.message());
    }
}

void TfrmMain::ClearGeneratedCodeViews()
{
    while (m_pager->count() > 0) {
        QWidget* page = m_pager->widget(0);
        m_pager->removeTab(0);
        delete page;
    }
    m_pager->hide();
}

void TfrmMain::ShowUserCode()
{
    m_loadingUserCode = true;
    m_srcEditor->setPlainText(m_project->SrcEditor.Lines.join(u'\n'));
    m_srcEditor->document()->setModified(false);
    m_srcEditor->ClearModifiedMarks();
    m_loadingUserCode = false;
}

void TfrmMain::UserCodeReplaced()
{
    ShowUserCode();
}

Highlighter* TfrmMain::HighlighterFor(int compilerKind) const
{
    switch (compilerKind) {
    case 2:
        return m_pas.get();
    case 3:
        return m_vb.get();
    default:
        return m_cpp.get();
    }
}

void TfrmMain::SetCodeLanguage(int compilerKind)
{
    if (!m_srcEditor)
        return;
    m_srcEditor->SetHighlighter(HighlighterFor(compilerKind));
    for (CodeView* view : GeneratedCodeViews())
        view->SetHighlighter(HighlighterFor(compilerKind));
}

} // namespace pw
