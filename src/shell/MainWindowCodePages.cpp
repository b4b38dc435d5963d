#include "shell/MainWindowInternal.h"

#include "codegen/GenerationHelpers.h"
#include "codegen/ProjectCodeGeneration.h"
#include "model/DisplayObjects.h"

#include <QFile>
#include <algorithm>
#include <cstring>

namespace pw {

using namespace mainwindow;

namespace {

// Whether the file holds exactly these bytes, read in pieces: a run writes every page's file
// again, mostly unchanged, and the driver of a large project runs to tens of megabytes.
bool FileHoldsBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() != bytes.size())
        return false;
    QByteArray piece(std::min<qsizetype>(kTextReadPiece, bytes.size()), Qt::Uninitialized);
    for (qsizetype at = 0; at < bytes.size();) {
        const qint64 read = file.read(piece.data(), std::min(piece.size(), bytes.size() - at));
        if (read <= 0 || std::memcmp(piece.constData(), bytes.constData() + at, size_t(read)) != 0)
            return false;
        at += read;
    }
    return true;
}

} // namespace

CodeView* MainWindow::NewCodeView(bool readOnly)
{
    auto* view = new CodeView;
    view->setReadOnly(readOnly);
    if (readOnly)
        view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->installEventFilter(this);
    return view;
}

QList<CodeView*> MainWindow::GeneratedCodeViews() const
{
    QList<CodeView*> views;
    for (int i = 0; i < m_pager->count(); ++i)
        views << qobject_cast<CodeView*>(m_pager->widget(i));
    return views;
}

void MainWindow::CheckExternalChange()
{
    if (m_askingExternalChange || !m_project->IsProjectOpen())
        return;
    UserCodeBuffer& code = m_project->SrcEditor;
    const QString path =
        code.FileName.isEmpty() ? m_project->EventsFileName(m_project->ProjectFileName) : code.FileName;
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
    if (m_settingsStore.WarnOnOutsideChanges)
        answer = dmDialogs().ShowConfirmDialog(
            QStringLiteral("File \"") + m_project->ProjectName + QStringLiteral("\" has changed"),
            QStringLiteral("File \"") + QDir::toNativeSeparators(path) +
                QStringLiteral("\" has changed outside of\r\n") + QStringLiteral("Do you want to load new content?"),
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

void MainWindow::ShowGeneratedFiles()
{
    // The settings store may ask while the window is still being built.
    if (!m_project || !m_pager)
        return;
    Project& p = *m_project;
    const QString folder = p.OutputFolder.isEmpty() ? p.OutputFolderOf(p.ProjectFileName) : p.OutputFolder;
    const QString name = QFileInfo(p.ProjectFileName).completeBaseName();
    const QStringList files = GeneratedCodeFiles(folder, name, m_settingsStore.Target().Language);
    if (!files.isEmpty()) {
        m_pager->show();
        m_generatedHint->hide();
        while (m_pager->count() > files.size())
            RemoveGeneratedPage(m_pager->count() - 1);
        while (m_pager->count() < files.size())
            m_pager->addTab(NewCodeView(true), QString());
        // Every generated file has a page of its own that shows that file. A file's text is
        // loaded (and highlighted) only when its page comes into sight: the driver alone runs to
        // a hundred thousand lines.
        for (int i = 0; i < files.size(); ++i) {
            if (m_pager->tabText(i) != files[i])
                m_pager->setTabText(i, files[i]);
            auto* view = qobject_cast<CodeView*>(m_pager->widget(i));
            view->setObjectName(QStringLiteral("SynEdit") + QString::number(i + 1));
            view->SetHighlighter(HighlighterFor(m_settingsStore.Target().Language));
            GeneratedPage& page = m_generatedPages[view];
            page.path = folder + files[i];
            page.checked = false;
        }
        ShowCurrentGeneratedPage();
    }
    ShowUserCode();
    const CaretPosition caret = ReadCaretFile(p.EventsFileName(p.ProjectFileName));
    QTextBlock block = m_srcEditor->document()->findBlockByNumber(qMax(0, caret.Line - 1));
    if (block.isValid()) {
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor,
                            qBound(0, caret.Column - 1, block.length() - 1));
        m_srcEditor->setTextCursor(cursor);
    }
}

void MainWindow::ShowCurrentGeneratedPage()
{
    auto* view = qobject_cast<CodeView*>(m_pager->currentWidget());
    const auto page = m_generatedPages.find(view);
    if (!m_generatedCodeInSight || m_pager->isHidden() || page == m_generatedPages.end() || page->checked)
        return;
    page->checked = true;
    try {
        if (!page->shownBytes.isNull() && FileHoldsBytes(page->path, page->shownBytes))
            return;
        QByteArray bytes = ReadFileBytes(page->path);
        view->setPlainText(DecodeTextLines(bytes).join(u'\n'));
        page->shownBytes = std::move(bytes);
    } catch (const FileError& e) {
        view->setPlainText(e.message());
        page->shownBytes = QByteArray();
    }
}

void MainWindow::RemoveGeneratedPage(int index)
{
    QWidget* page = m_pager->widget(index);
    m_generatedPages.remove(qobject_cast<CodeView*>(page));
    m_pager->removeTab(index);
    delete page;
}

void MainWindow::ClearGeneratedCodeViews()
{
    while (m_pager->count() > 0)
        RemoveGeneratedPage(0);
    m_pager->hide();
    m_generatedHint->show();
}

void MainWindow::ShowUserCode()
{
    m_loadingUserCode = true;
    // Every save and every generation reads the user code back, mostly unchanged: the same text
    // is not laid out and highlighted again, only what a new text would reset is reset.
    const QString text = m_project->SrcEditor.Lines.join(u'\n');
    if (m_srcEditor->toPlainText() == text) {
        m_srcEditor->document()->clearUndoRedoStacks();
        m_srcEditor->moveCursor(QTextCursor::Start);
    } else {
        m_srcEditor->setPlainText(text);
    }
    m_srcEditor->document()->setModified(false);
    m_srcEditor->ClearModifiedMarks();
    m_loadingUserCode = false;
}

void MainWindow::SyncUserCodeView()
{
    QStringList lines = m_project->SrcEditor.Lines;
    if (lines.isEmpty())
        lines.append(QString());
    const QStringList shown = m_srcEditor->toPlainText().split(u'\n');
    if (shown == lines)
        return;
    // The lines between the common head and the common tail are replaced.
    qsizetype head = 0;
    while (head < shown.size() && head < lines.size() && shown[head] == lines[head])
        ++head;
    qsizetype shownEnd = shown.size();
    qsizetype linesEnd = lines.size();
    while (shownEnd > head && linesEnd > head && shown[shownEnd - 1] == lines[linesEnd - 1]) {
        --shownEnd;
        --linesEnd;
    }
    const QStringList middle = lines.mid(head, linesEnd - head);
    QTextDocument* document = m_srcEditor->document();
    const int documentEnd = document->characterCount() - 1;
    int start = 0;
    int end = 0;
    QString text;
    if (shownEnd < shown.size()) {
        start = document->findBlockByNumber(int(head)).position();
        end = document->findBlockByNumber(int(shownEnd)).position();
        for (const QString& line : middle)
            text += line + u'\n';
    } else if (head < shown.size()) {
        start = document->findBlockByNumber(int(head)).position();
        end = documentEnd;
        text = middle.join(u'\n');
        if (middle.isEmpty())
            start = qMax(0, start - 1); // the line break before the removed lines goes too
    } else {
        start = end = documentEnd;
        text = u'\n' + middle.join(u'\n');
    }
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.insertText(text);
    cursor.endEditBlock();
    m_project->SrcEditor.Lines = m_srcEditor->toPlainText().split(u'\n');
    m_project->SrcEditor.Modified = true;
}

void MainWindow::GoToEventRoutine(const QString& name)
{
    SyncUserCodeView();
    QDockWidget* dock = m_frame->Dock(QStringLiteral("USER_CODE"));
    dock->show();
    dock->raise();
    if (m_srcEditor->isVisible())
        m_srcEditor->setFocus();
    const int line = Inspector()->userCodeRoutines().RoutineBodyLine(name);
    const QTextBlock block = m_srcEditor->document()->findBlockByNumber(line);
    if (line < 0 || !block.isValid())
        return;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock);
    m_srcEditor->setTextCursor(cursor);
    m_srcEditor->centerCursor();
}

Highlighter* MainWindow::HighlighterFor(int compilerKind) const
{
    switch (compilerKind) {
    case 2: return m_pas.get();
    case 3: return m_vb.get();
    default: return m_cpp.get();
    }
}

void MainWindow::ConvertEventsCode()
{
    try {
        TakeEventsCodeOfNewLanguage(*m_project, m_controller.SavedSettings().target.Compiler);
    } catch (const FileError& e) {
        dmDialogs().MessageBox(e.message(), MsgIcon::Error, MsgButtons::Ok);
        return;
    }
    ShowUserCode();
}

void MainWindow::SetCodeLanguage(int compilerKind)
{
    if (!m_srcEditor)
        return;
    m_srcEditor->SetHighlighter(HighlighterFor(compilerKind));
    for (CodeView* view : GeneratedCodeViews())
        view->SetHighlighter(HighlighterFor(compilerKind));
}

} // namespace pw
