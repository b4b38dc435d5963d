#include "shell/CodePanels.h"

#include "shell/MainWindowInternal.h"

#include "codegen/GenerationHelpers.h"
#include "editor/LineDiff.h"
#include "model/objects/DisplayObjects.h"
#include "model/Project.h"
#include "model/ProjectFiles.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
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

// The text of the file's lines [first, first + count), joined by line breaks.
QString DecodedLines(const std::vector<QByteArrayView>& lines, qsizetype first, qsizetype count)
{
    if (count <= 0)
        return {};
    const char* const begin = lines[size_t(first)].data();
    const QByteArrayView last = lines[size_t(first + count - 1)];
    QString text = DecodeCp1252(QByteArray::fromRawData(begin, last.data() + last.size() - begin));
    // The line ends between them as the page shows them: every one a line feed.
    if (text.contains(u'\r'))
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return text;
}

// The dock a panel's content sits in.
QDockWidget* DockOf(QWidget* content)
{
    for (QWidget* widget = content; widget; widget = widget->parentWidget())
        if (auto* dock = qobject_cast<QDockWidget*>(widget))
            return dock;
    return nullptr;
}

} // namespace

CodePanels::CodePanels(Project& project, InspectorPanel& inspector, QObject* parent)
    : QObject(parent), m_project(project), m_inspector(inspector), m_cpp(std::make_unique<TSynCppSyn>()),
      m_pas(std::make_unique<TSynPasSyn>()), m_vb(std::make_unique<TSynVBSyn>())
{
    m_cpp->LoadDefaultScheme();
    m_pas->LoadDefaultScheme();
    m_vb->LoadDefaultScheme();

    m_srcEditor = NewCodeView(false);
    m_srcEditor->setObjectName(QStringLiteral("SrcEditor"));
    // The user's own code gets the editing aids; the generated-code views stay plain.
    m_srcEditor->SetModifiedMarks(true);
    m_srcEditor->SetRightMargin(80);
    m_srcEditor->SetFolding(true);
    m_srcEditor->SetSmartTabs(true, 2);
    m_srcEditor->SetAutoIndent(true);
    m_srcEditor->SetEditMenu(true);
    connect(m_srcEditor, &QPlainTextEdit::textChanged, this, [this] {
        if (m_loadingUserCode)
            return;
        // A change of the user code is an edit of the project however it came (a key, the
        // editor's menu, a drop): the close question must not lose it. The document also says it
        // changed when only its colours did (another language's highlighting): that is no edit.
        const QString text = m_srcEditor->toPlainText();
        if (text != m_project.SrcEditor().Lines.join(u'\n'))
            m_project.EditUserCode(text.split(u'\n'));
    });
    // Any change of the document, its colours too, makes the next showing compare the texts.
    connect(m_srcEditor->document(), &QTextDocument::contentsChanged, this, [this] { m_shownUserCodeCurrent = false; });
    connect(m_srcEditor, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        const QTextCursor cursor = m_srcEditor->textCursor();
        m_project.SetUserCodeCaret(cursor.blockNumber() + 1, cursor.positionInBlock() + 1);
    });
    m_inspector.userCodeRoutines().UserCodeEdited = [this] { SyncUserCodeView(); };
    m_inspector.ShowUserCode = [this](const QString& name) { GoToEventRoutine(name); };

    m_pager = new QTabWidget;
    m_pager->setObjectName(QStringLiteral("AdvOfficePager1"));
    m_pager->setTabPosition(QTabWidget::South);
    m_pager->setDocumentMode(true);
    m_generatedPanel = new QWidget;
    auto* holderLayout = new QVBoxLayout(m_generatedPanel);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(m_pager);
    m_pager->hide();
    // Until code is generated the panel says where its pages come from.
    m_generatedHint = new QLabel(QStringLiteral("The generated files are shown here once the code is generated: "
                                                "Options > Generate Code (Ctrl+F9)."));
    m_generatedHint->setObjectName(QStringLiteral("GeneratedCodeHint"));
    m_generatedHint->setAlignment(Qt::AlignCenter);
    m_generatedHint->setWordWrap(true);
    m_generatedHint->setMargin(12);
    holderLayout->addWidget(m_generatedHint);
    connect(m_pager, &QTabWidget::currentChanged, this, [this] { ShowCurrentGeneratedPage(); });

    // An outside change of the events file is looked for whenever the program idles, at most
    // every 400 ms: one look at the file's date.
    m_externalChangeTimer = new QTimer(this);
    m_externalChangeTimer->setObjectName(QStringLiteral("ExternalChangeTimer"));
    m_externalChangeTimer->setInterval(400);
    connect(m_externalChangeTimer, &QTimer::timeout, this, &CodePanels::CheckExternalChange);
    m_externalChangeTimer->start();
}

CodePanels::~CodePanels() = default;

void CodePanels::FollowGeneratedCodeDock(QDockWidget* dock)
{
    // The code pages load their files when they come into sight: the panel shown or its tab
    // brought to the front, or another page chosen.
    connect(dock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        m_generatedCodeInSight = visible;
        ShowCurrentGeneratedPage();
    });
}

void CodePanels::ConnectProject()
{
    Project* p = &m_project;
    connect(p, &Project::generatedFilesChanged, this, &CodePanels::ShowGeneratedFiles);
    connect(p, &Project::generatedFilesCleared, this, &CodePanels::ClearGeneratedCodeViews);
    connect(p, &Project::userCodeReplaced, this, &CodePanels::ShowUserCode);
    // A save ends here; when it wrote the user's code, the editor's marks of modified lines go.
    connect(p, &Project::savingChanged, this, [this](bool saving) {
        if (!saving && !m_project.SrcEditor().Modified)
            m_srcEditor->ClearModifiedMarks();
    });
}

bool CodePanels::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == m_srcEditor) {
        if (key->key() == Qt::Key_F12) {
            emit displayRequested();
            return true;
        }
        return false;
    }
    if (auto* view = qobject_cast<CodeView*>(watched); view && view->isReadOnly()) {
        // Reading and copying are free; only what would edit the text is refused.
        if (IsNavigationKey(key->key()) || IsModifierKey(key->key()) || key->matches(QKeySequence::Copy) ||
            key->matches(QKeySequence::SelectAll))
            return false;
        emit editOfGeneratedCodeRefused();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

CodeView* CodePanels::NewCodeView(bool readOnly)
{
    auto* view = new CodeView;
    view->setReadOnly(readOnly);
    if (readOnly) {
        view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // The generated pages run to hundreds of thousands of lines: only what comes into sight
        // is coloured.
        view->SetColourOnDemand(true);
    }
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->installEventFilter(this);
    return view;
}

QList<CodeView*> CodePanels::GeneratedCodeViews() const
{
    QList<CodeView*> views;
    for (int i = 0; i < m_pager->count(); ++i)
        views << qobject_cast<CodeView*>(m_pager->widget(i));
    return views;
}

void CodePanels::CheckExternalChange()
{
    // An opening or a save writes and reads the events file itself, and may ask questions on the
    // way: the file is looked at once the program's own work on it is done. The file looked at is
    // the one the next save writes.
    if (!m_project.IsProjectOpen() || m_project.files().IsOpening() || !m_project.CloseAllowed())
        return;
    const int firstVisible = m_srcEditor->verticalScrollBar()->value();
    try {
        if (m_project.AskAboutOutsideChange(m_project.EventsFileName(m_project.ProjectFileName()), false) ==
            OutsideChange::Loaded)
            m_srcEditor->verticalScrollBar()->setValue(firstVisible);
    } catch (const FileError&) {
        // A file that cannot be read now is looked at again at the next idle time.
    }
}

void CodePanels::ShowGeneratedFiles()
{
    Project& p = m_project;
    const QString folder = p.OutputFolder().isEmpty() ? p.OutputFolderOf(p.ProjectFileName()) : p.OutputFolder();
    const QString name = QFileInfo(p.ProjectFileName()).completeBaseName();
    const QStringList files = GeneratedCodeFiles(folder, name, m_project.target().Language);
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
            view->SetHighlighter(HighlighterFor(m_project.target().Language));
            GeneratedPage& page = m_generatedPages[view];
            page.path = folder + files[i];
            page.checked = false;
        }
        ShowCurrentGeneratedPage();
    }
    ShowUserCode();
    const CaretPosition caret = ReadCaretFile(p.EventsFileName(p.ProjectFileName()));
    QTextBlock block = m_srcEditor->document()->findBlockByNumber(qMax(0, caret.Line - 1));
    if (block.isValid()) {
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor,
                            qBound(0, caret.Column - 1, block.length() - 1));
        m_srcEditor->setTextCursor(cursor);
    }
}

void CodePanels::ShowCurrentGeneratedPage()
{
    auto* view = qobject_cast<CodeView*>(m_pager->currentWidget());
    const auto page = m_generatedPages.find(view);
    if (!m_generatedCodeInSight || m_pager->isHidden() || page == m_generatedPages.end() || page->checked)
        return;
    page->checked = true;
    try {
        if (page->shown && FileHoldsBytes(page->path, page->lines.Bytes()))
            return;
        QByteArray bytes = ReadFileBytes(page->path);
        if (page->shown && qsizetype(page->lines.Lines().size()) == view->blockCount()) {
            // The page shows the text of the bytes it was given: the two files' lines are compared
            // as bytes (equal bytes are equal text), and only the lines that differ are decoded.
            const std::vector<LineStretch> stretches = page->lines.Change(std::move(bytes));
            const std::vector<QByteArrayView>& lines = page->lines.Lines();
            view->ShowChangedLines(stretches, int(lines.size()), [&lines](qsizetype first, qsizetype count) {
                return DecodedLines(lines, first, count);
            });
            return;
        }
        view->ShowText(DecodeTextJoined(bytes));
        page->lines = FileLines(std::move(bytes));
        page->shown = true;
    } catch (const FileError& e) {
        view->setPlainText(e.message());
        page->lines = FileLines();
        page->shown = false;
    }
}

void CodePanels::RemoveGeneratedPage(int index)
{
    QWidget* page = m_pager->widget(index);
    m_generatedPages.remove(qobject_cast<CodeView*>(page));
    m_pager->removeTab(index);
    delete page;
}

void CodePanels::ClearGeneratedCodeViews()
{
    while (m_pager->count() > 0)
        RemoveGeneratedPage(0);
    m_pager->hide();
    m_generatedHint->show();
}

void CodePanels::ShowUserCode()
{
    m_loadingUserCode = true;
    // Every save and every generation reads the user code back, mostly unchanged: the same text
    // is not laid out and highlighted again, and a text that differs replaces only the lines that
    // differ, so that only those are laid out and coloured again (a large Pascal or Basic
    // project's events code runs to ten thousand lines), and the caret and the scroll stay where
    // the user left them. What a new text resets is reset: the undo history and the marks of
    // modified lines.
    const QStringList& lines = m_project.SrcEditor().Lines;
    if (m_shownUserCodeCurrent) {
        if (lines != m_shownUserCode)
            m_srcEditor->ReplaceChangedLines(m_shownUserCode, lines, true);
    } else {
        m_srcEditor->ReplaceChangedLines(lines.join(u'\n'), true);
    }
    m_srcEditor->document()->clearUndoRedoStacks();
    m_srcEditor->document()->setModified(false);
    m_srcEditor->ClearModifiedMarks();
    m_shownUserCode = lines;
    m_shownUserCodeCurrent = true;
    m_loadingUserCode = false;
}

void CodePanels::SyncUserCodeView()
{
    m_srcEditor->ReplaceChangedLines(m_project.SrcEditor().Lines.join(u'\n'), false);
}

void CodePanels::GoToEventRoutine(const QString& name)
{
    SyncUserCodeView();
    QDockWidget* dock = DockOf(m_srcEditor);
    dock->show();
    dock->raise();
    if (m_srcEditor->isVisible())
        m_srcEditor->setFocus();
    const int line = m_inspector.userCodeRoutines().RoutineBodyLine(name);
    const QTextBlock block = m_srcEditor->document()->findBlockByNumber(line);
    if (line < 0 || !block.isValid())
        return;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock);
    m_srcEditor->setTextCursor(cursor);
    m_srcEditor->centerCursor();
}

void CodePanels::ActivateUserCode()
{
    QDockWidget* dock = DockOf(m_srcEditor);
    dock->show();
    dock->raise();
    m_srcEditor->setFocus(Qt::ShortcutFocusReason);
}

Highlighter* CodePanels::HighlighterFor(int compilerKind) const
{
    switch (compilerKind) {
    case 2: return m_pas.get();
    case 3: return m_vb.get();
    default: return m_cpp.get();
    }
}

void CodePanels::SetCodeLanguage(int compilerKind)
{
    m_srcEditor->SetHighlighter(HighlighterFor(compilerKind));
    for (CodeView* view : GeneratedCodeViews())
        view->SetHighlighter(HighlighterFor(compilerKind));
}

} // namespace pw
