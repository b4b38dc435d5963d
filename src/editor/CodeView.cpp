#include "editor/CodeView.h"

#include "editor/LineDiff.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>

#include <algorithm>

namespace pw {

QTextCharFormat TextFormatOf(const HighlighterAttribute& attribute)
{
    QTextCharFormat format;
    if (attribute.Foreground() != clNone)
        format.setForeground(ToQColor(attribute.Foreground()));
    if (attribute.Background() != clNone)
        format.setBackground(ToQColor(attribute.Background()));
    const int style = attribute.Style();
    if (style & StyleBold)
        format.setFontWeight(QFont::Bold);
    if (style & StyleItalic)
        format.setFontItalic(true);
    if (style & StyleUnderline)
        format.setFontUnderline(true);
    if (style & StyleStrikeOut)
        format.setFontStrikeOut(true);
    return format;
}

// --- HighlighterAdapter

HighlighterAdapter::HighlighterAdapter(QTextDocument* document) : QSyntaxHighlighter(document), m_document(document)
{
    connect(document, &QTextDocument::contentsChange, this, [this](int from, int, int) {
        if (m_onDemand)
            ForgetLinesFrom(m_document->findBlock(from).blockNumber());
    });
}

void HighlighterAdapter::SetHighlighter(Highlighter* highlighter)
{
    if (m_highlighter == highlighter)
        return;
    disconnect(m_changed);
    m_highlighter = highlighter;
    if (highlighter)
        m_changed = connect(highlighter, &Highlighter::AttributesChanged, this, &HighlighterAdapter::AttributesChanged);
    AttributesChanged();
}

void HighlighterAdapter::SetColourOnDemand(bool on)
{
    if (m_onDemand == on)
        return;
    m_onDemand = on;
    UncolourAll();
    m_endRanges.clear();
    // Attached, the base class colours every line the text changes; detached, it leaves them.
    setDocument(on ? nullptr : m_document);
}

void HighlighterAdapter::AttributesChanged()
{
    m_formats.clear();
    if (m_highlighter)
        for (const auto& attribute : m_highlighter->Attributes())
            m_formats.push_back(TextFormatOf(*attribute));
    if (m_onDemand) {
        // The lines in sight are coloured again when next painted.
        UncolourAll();
        m_endRanges.clear();
    } else {
        rehighlight();
    }
}

int HighlighterAdapter::LineFormats(const QString& text, int previous, int line,
                                    QList<QTextLayout::FormatRange>& formats)
{
    formats.clear();
    if (previous < 0)
        m_highlighter->ResetRange();
    else
        m_highlighter->SetRange(previous);
    const int end = m_highlighter->ScanLine(text, m_highlighter->Range(), m_tokens, line);

    // Neighbouring tokens of one attribute (a Basic comment goes on character by character after
    // a link) are given one format range.
    for (size_t i = 0; i < m_tokens.size();) {
        const HighlighterAttribute* attribute = m_tokens[i].attribute;
        const int start = m_tokens[i].start;
        int stop = start + m_tokens[i].length;
        for (++i; i < m_tokens.size() && m_tokens[i].attribute == attribute; ++i)
            stop = m_tokens[i].start + m_tokens[i].length;
        if (attribute && size_t(attribute->Index()) < m_formats.size())
            formats.append({start, stop - start, m_formats[attribute->Index()]});
    }
    return end;
}

void HighlighterAdapter::highlightBlock(const QString& text)
{
    if (!m_highlighter)
        return;
    QList<QTextLayout::FormatRange> formats;
    const int end = LineFormats(text, previousBlockState(), currentBlock().blockNumber(), formats);
    for (const QTextLayout::FormatRange& range : formats)
        setFormat(range.start, range.length, range.format);
    setCurrentBlockState(end);
}

void HighlighterAdapter::ColourLines(int first, int last)
{
    if (!m_onDemand || !m_highlighter || first > last)
        return;
    last = qMin(last, m_document->blockCount() - 1);
    QList<QTextLayout::FormatRange> formats;
    // The lines above are scanned once for their ranges; none of them gets a layout.
    QTextBlock block = m_document->findBlockByNumber(int(m_endRanges.size()));
    for (int line = int(m_endRanges.size()); line < first && block.isValid(); ++line, block = block.next())
        m_endRanges.push_back(LineFormats(block.text(), line ? m_endRanges[line - 1] : -1, line, formats));
    m_coloured.resize(m_endRanges.size(), false);
    int firstColoured = -1;
    for (block = m_document->findBlockByNumber(first); block.isValid() && block.blockNumber() <= last;
         block = block.next()) {
        const int line = block.blockNumber();
        if (line < int(m_coloured.size()) && m_coloured[line])
            continue;
        const int end = LineFormats(block.text(), line ? m_endRanges[line - 1] : -1, line, formats);
        if (line < int(m_endRanges.size())) {
            m_endRanges[line] = end;
        } else {
            m_endRanges.push_back(end);
            m_coloured.push_back(false);
        }
        m_coloured[line] = true;
        QTextLayout* layout = block.layout();
        layout->setFormats(formats);
        // A line laid out plain is laid out again with its colours when painted.
        layout->clearLayout();
        if (firstColoured < 0)
            firstColoured = block.position();
    }
    if (firstColoured < 0)
        return;
    // New formats leave the document a note that the layout of their lines changed, which waits
    // for the next edit. The notes of all the lines coloured since then add up to one stretch from
    // the first to the last, and that edit then made the layout look again at every line between
    // (on a driver scrolled through, most of its hundred thousand lines). The note is handed on
    // now, for these lines alone; they are being painted, and need no other paint.
    const QSignalBlocker quiet(m_document->documentLayout());
    m_document->markContentsDirty(firstColoured, 0);
}

void HighlighterAdapter::ForgetLinesFrom(int line)
{
    line = qMax(0, line);
    if (line < int(m_endRanges.size()))
        m_endRanges.resize(size_t(line));
    if (line < int(m_coloured.size()))
        m_coloured.resize(size_t(line));
}

void HighlighterAdapter::UncolourAll()
{
    QTextBlock block = m_document->begin();
    for (size_t line = 0; line < m_coloured.size() && block.isValid(); ++line, block = block.next())
        if (m_coloured[line])
            block.layout()->clearFormats();
    m_coloured.clear();
}

// --- CodeView

namespace {

// The fold state travels with its block through edits above it. A block may carry other user data
// (a test marks blocks it follows): only a fold state is read as one.
class FoldState : public QTextBlockUserData {
public:
    bool folded = false;
};

bool BlockFolded(const QTextBlock& block)
{
    const auto* state = dynamic_cast<const FoldState*>(block.userData());
    return state && state->folded;
}

void SetBlockFolded(QTextBlock block, bool folded)
{
    auto* state = dynamic_cast<FoldState*>(block.userData());
    if (!state) {
        if (!folded)
            return;
        state = new FoldState;
        block.setUserData(state);
    }
    state->folded = folded;
}

constexpr int kMarkWidth = 5;
const QColor kModifiedColor(240, 200, 0);
const QColor kMarginColor(192, 192, 192);
const QColor kFoldColor(128, 128, 128);

} // namespace

class CodeViewGutter : public QWidget {
public:
    explicit CodeViewGutter(CodeView* view) : QWidget(view), m_view(view) {}
    QSize sizeHint() const override { return {m_view->GutterWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { m_view->PaintGutter(event); }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_view->GutterClicked(event->position().toPoint());
    }

private:
    CodeView* m_view;
};

CodeView::CodeView(QWidget* parent)
    : QPlainTextEdit(parent), m_gutter(new CodeViewGutter(this)), m_adapter(new HighlighterAdapter(document()))
{
    m_plainBase = palette().color(QPalette::Base);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    SetCodeFont(font);
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { UpdateGutterWidth(); });
    connect(this, &QPlainTextEdit::updateRequest, this, &CodeView::UpdateGutter);
    connect(document(), &QTextDocument::contentsChanged, this, &CodeView::UpdateFoldRegions);
    connect(this, &CodeView::HighlighterChanged, this, &CodeView::UpdateFoldRegions);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &CodeView::RevealCursor);
    UpdateGutterWidth();
    ClearModifiedMarks();
}

void CodeView::SetHighlighter(Highlighter* highlighter)
{
    if (GetHighlighter() == highlighter)
        return;
    disconnect(m_schemeChanged);
    m_adapter->SetHighlighter(highlighter);
    if (highlighter)
        m_schemeChanged = connect(highlighter, &Highlighter::AttributesChanged, this, &CodeView::ApplySchemeColors);
    ApplySchemeColors();
    emit HighlighterChanged();
}

void CodeView::SetCodeFont(const QFont& font)
{
    setFont(font);
}

void CodeView::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 8);
        m_gutter->setFont(font());
        UpdateGutterWidth();
    }
}

void CodeView::ApplySchemeColors()
{
    // The scheme's "Space" background is the page colour of the editor, as it is for blanks.
    QPalette pal = palette();
    const Highlighter* highlighter = GetHighlighter();
    const HighlighterAttribute* space = highlighter ? highlighter->DefaultAttribute(4) : nullptr;
    const QColor base = space && space->Background() != clNone ? ToQColor(space->Background()) : m_plainBase;
    pal.setColor(QPalette::Base, base);
    setPalette(pal);
    viewport()->update();
}

int CodeView::CharWidth() const
{
    return fontMetrics().horizontalAdvance(QLatin1Char(' '));
}

int CodeView::LineNumberAreaWidth() const
{
    int digits = 1;
    for (int lines = qMax(1, m_linesComing ? m_linesComing : blockCount()); lines >= 10; lines /= 10)
        ++digits;
    digits = qMax(digits, 3);
    return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

int CodeView::FoldColumnWidth() const
{
    return m_folding ? fontMetrics().height() : 0;
}

int CodeView::GutterWidth() const
{
    return LineNumberAreaWidth() + (m_modifiedMarks ? kMarkWidth : 0) + FoldColumnWidth();
}

void CodeView::ShowText(const QString& text)
{
    const std::vector<QStringView> lines = SplitLines(text);
    if (document()->isEmpty()) {
        ShowLines(int(lines.size()), [&] { setPlainText(text); });
        return;
    }
    const std::vector<LineStretch> stretches = ChangedStretches(ShownLines().lines, lines);
    ShowLines(int(lines.size()), [&] { ReplaceStretches(stretches, lines, true); });
}

void CodeView::ShowChangedLines(const std::vector<LineStretch>& stretches, int lineCount,
                                const std::function<QString(qsizetype first, qsizetype count)>& newLines)
{
    ShowLines(lineCount, [&] { ReplaceStretches(stretches, newLines, true); });
}

void CodeView::ShowLines(int lineCount, const std::function<void()>& show)
{
    m_linesComing = lineCount;
    UpdateGutterWidth();
    // The scroll bar a long text needs is there before the text, so that its coming does not
    // narrow the view; a short text lets it go again, and its few lines are laid out anew.
    const Qt::ScrollBarPolicy policy = verticalScrollBarPolicy();
    if (policy == Qt::ScrollBarAsNeeded)
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The replaced stretches are no edit of the user's: no undo history is kept of them.
    QTextDocument* doc = document();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    show();
    doc->setUndoRedoEnabled(undo);
    setVerticalScrollBarPolicy(policy);
    m_linesComing = 0;
}

namespace {

// A place in the text by line and column, which outlasts edits of other lines.
struct LinePlace {
    int line = 0;
    int column = 0;
};

LinePlace PlaceOf(const QTextDocument* doc, int position)
{
    const QTextBlock block = doc->findBlock(position);
    return {block.blockNumber(), position - block.position()};
}

int PositionOf(const QTextDocument* doc, LinePlace place)
{
    const QTextBlock block = doc->findBlockByNumber(std::min(place.line, doc->blockCount() - 1));
    return block.position() + std::clamp(place.column, 0, block.length() - 1);
}

// The position just after the last character of the line (before its line break).
int LineEnd(const QTextDocument* doc, qsizetype line)
{
    const QTextBlock block = doc->findBlockByNumber(int(line));
    return block.position() + block.length() - 1;
}

} // namespace

CodeView::ShownText CodeView::ShownLines() const
{
    // The raw text: the plain one turns non-breaking spaces into spaces, and a line holding one
    // would never be found equal to its file.
    ShownText shown;
    shown.text = document()->toRawText();
    shown.lines = SplitLines(shown.text, QChar::ParagraphSeparator);
    return shown;
}

bool CodeView::ReplaceChangedLines(const QString& text, bool keepPlace)
{
    const std::vector<QStringView> lines = SplitLines(text);
    return ReplaceStretches(ChangedStretches(ShownLines().lines, lines), lines, keepPlace);
}

bool CodeView::ReplaceChangedLines(const QStringList& shown, const QStringList& lines, bool keepPlace)
{
    // The caller's word that the view shows those lines is checked as far as it is cheap: a line
    // that held a line break would show as two.
    if (qsizetype(blockCount()) != shown.size())
        return ReplaceChangedLines(lines.join(u'\n'), keepPlace);
    const std::vector<QStringView> newLines(lines.begin(), lines.end());
    return ReplaceStretches(ChangedStretches(std::vector<QStringView>(shown.begin(), shown.end()), newLines), newLines,
                            keepPlace);
}

bool CodeView::ReplaceStretches(const std::vector<LineStretch>& stretches, const std::vector<QStringView>& lines,
                                bool keepPlace)
{
    return ReplaceStretches(
        stretches, [&lines](qsizetype first, qsizetype count) { return JoinedLines(lines, first, count); }, keepPlace);
}

bool CodeView::ReplaceStretches(const std::vector<LineStretch>& stretches,
                                const std::function<QString(qsizetype first, qsizetype count)>& newLines,
                                bool keepPlace)
{
    if (stretches.empty())
        return false;
    QTextDocument* doc = document();
    const QTextCursor before = textCursor();
    const LinePlace anchor = PlaceOf(doc, before.anchor());
    const LinePlace caret = PlaceOf(doc, before.position());
    const int scrolledDown = verticalScrollBar()->value();
    const int scrolledAcross = horizontalScrollBar()->value();

    const qsizetype shownCount = blockCount();
    QTextCursor cursor(doc);
    // The fold regions are found again once, for the text as it stands after all the stretches.
    m_replacing = true;
    // One edit is one step to undo. Without undo history each stretch is an edit of its own: the
    // layout looks again at the lines an edit spans, which for one edit over stretches near both
    // ends of a generated driver were all its hundred thousand lines.
    const bool apart = !doc->isUndoRedoEnabled();
    if (!apart)
        cursor.beginEditBlock();
    // From the last stretch to the first: the lines before a stretch keep their numbers.
    for (auto s = stretches.rbegin(); s != stretches.rend(); ++s) {
        if (apart)
            cursor.beginEditBlock();
        const QString inserted = newLines(s->newFirst, s->newCount);
        if (s->oldCount > 0 && s->newCount > 0) {
            cursor.setPosition(doc->findBlockByNumber(int(s->oldFirst)).position());
            cursor.setPosition(LineEnd(doc, s->oldFirst + s->oldCount - 1), QTextCursor::KeepAnchor);
            cursor.insertText(inserted);
        } else if (s->oldCount == 0 && s->oldFirst < shownCount) {
            cursor.setPosition(doc->findBlockByNumber(int(s->oldFirst)).position());
            cursor.insertText(inserted + u'\n');
        } else if (s->oldCount == 0) {
            cursor.setPosition(doc->characterCount() - 1);
            cursor.insertText(u'\n' + inserted);
        } else if (s->oldFirst + s->oldCount < shownCount) {
            cursor.setPosition(doc->findBlockByNumber(int(s->oldFirst)).position());
            cursor.setPosition(doc->findBlockByNumber(int(s->oldFirst + s->oldCount)).position(),
                               QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        } else {
            // The last lines go, with the line break before them (a text keeps one line at least).
            cursor.setPosition(s->oldFirst > 0 ? LineEnd(doc, s->oldFirst - 1) : 0);
            cursor.setPosition(doc->characterCount() - 1, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        if (apart)
            cursor.endEditBlock();
    }
    if (!apart)
        cursor.endEditBlock();
    m_replacing = false;
    UpdateFoldRegions();

    if (keepPlace) {
        QTextCursor back(doc);
        back.setPosition(PositionOf(doc, anchor));
        back.setPosition(PositionOf(doc, caret), QTextCursor::KeepAnchor);
        setTextCursor(back);
        verticalScrollBar()->setValue(scrolledDown);
        horizontalScrollBar()->setValue(scrolledAcross);
    }
    return true;
}

void CodeView::UpdateGutterWidth()
{
    setViewportMargins(GutterWidth(), 0, 0, 0);
    const QRect area = contentsRect();
    m_gutter->setGeometry(QRect(area.left(), area.top(), GutterWidth(), area.height()));
}

void CodeView::UpdateGutter(const QRect& rect, int dy)
{
    if (dy)
        m_gutter->scroll(0, dy);
    else
        m_gutter->update(0, rect.y(), m_gutter->width(), rect.height());
    if (rect.contains(viewport()->rect()))
        UpdateGutterWidth();
}

void CodeView::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    m_gutter->setGeometry(QRect(area.left(), area.top(), GutterWidth(), area.height()));
}

void CodeView::PaintGutter(QPaintEvent* event)
{
    QPainter painter(m_gutter);
    painter.fillRect(event->rect(), QColor(240, 240, 240));
    painter.setPen(QColor(200, 200, 200));
    painter.drawLine(m_gutter->width() - 1, event->rect().top(), m_gutter->width() - 1, event->rect().bottom());
    painter.setFont(font());

    // Lines inside an open region get the fold column's guide line, and a region's last line
    // its closing tick.
    std::vector<char> inside, closes;
    if (m_folding) {
        inside.assign(blockCount(), 0);
        closes.assign(blockCount(), 0);
        for (const FoldRegion& region : m_regions) {
            for (int line = region.first + 1; line <= region.last && line < blockCount(); ++line)
                inside[line] = 1;
            if (region.last < blockCount())
                closes[region.last] = 1;
        }
    }

    const int numbersWidth = LineNumberAreaWidth();
    const int foldLeft = numbersWidth + (m_modifiedMarks ? kMarkWidth : 0);
    const int foldMiddle = foldLeft + FoldColumnWidth() / 2;
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + qRound(blockBoundingRect(block).height());
    const int height = fontMetrics().height();
    while (block.isValid() && top <= event->rect().bottom()) {
        const int line = block.blockNumber();
        if (block.isVisible() && bottom >= event->rect().top()) {
            painter.setPen(QColor(128, 128, 128));
            painter.drawText(0, top, numbersWidth - 5, height, Qt::AlignRight, QString::number(line + 1));
            if (m_modifiedMarks && block.revision() != m_savedRevision)
                painter.fillRect(numbersWidth, top, kMarkWidth - 1, bottom - top, kModifiedColor);
            if (m_folding) {
                painter.setPen(kFoldColor);
                const QRect box = FoldMarkerRect(line);
                if (!box.isEmpty()) {
                    if (!BlockFolded(block) && box.bottom() < bottom)
                        painter.drawLine(foldMiddle, box.bottom(), foldMiddle, bottom);
                    if (inside[line])
                        painter.drawLine(foldMiddle, top, foldMiddle, box.top());
                    painter.fillRect(box, QColor(255, 255, 255));
                    painter.drawRect(box.adjusted(0, 0, -1, -1));
                    const int my = box.center().y();
                    painter.drawLine(box.left() + 2, my, box.right() - 2, my);
                    if (BlockFolded(block))
                        painter.drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
                } else if (closes[line]) {
                    const int my = top + height / 2;
                    painter.drawLine(foldMiddle, top, foldMiddle, my);
                    painter.drawLine(foldMiddle, my, foldLeft + FoldColumnWidth() - 2, my);
                    if (inside[line] && line + 1 < blockCount() && inside[line + 1])
                        painter.drawLine(foldMiddle, my, foldMiddle, bottom);
                } else if (inside[line]) {
                    painter.drawLine(foldMiddle, top, foldMiddle, bottom);
                }
            }
        }
        block = block.next();
        top = bottom;
        bottom = top + qRound(blockBoundingRect(block).height());
    }
}

void CodeView::SetColourOnDemand(bool on)
{
    m_adapter->SetColourOnDemand(on);
    viewport()->update();
}

void CodeView::ColourLinesInSight()
{
    if (!m_adapter->ColoursOnDemand())
        return;
    const QTextBlock first = firstVisibleBlock();
    if (!first.isValid())
        return;
    const QPointF offset = contentOffset();
    const int bottom = viewport()->rect().bottom();
    QTextBlock last = first;
    while (last.next().isValid() && blockBoundingGeometry(last).translated(offset).bottom() < bottom)
        last = last.next();
    m_adapter->ColourLines(first.blockNumber(), last.blockNumber());
}

void CodeView::paintEvent(QPaintEvent* event)
{
    ColourLinesInSight();
    QPlainTextEdit::paintEvent(event);
    if (!m_rightMargin && !m_folding)
        return;
    QPainter painter(viewport());
    const QPointF offset = contentOffset();
    if (m_rightMargin) {
        const qreal x =
            offset.x() + document()->documentMargin() + fontMetrics().horizontalAdvance(QString(m_rightMargin, u' '));
        painter.setPen(kMarginColor);
        painter.drawLine(QPointF(x, event->rect().top()), QPointF(x, event->rect().bottom() + 1));
    }
    if (m_folding) {
        // A folded region's first line ends with a framed ellipsis standing for the hidden lines.
        painter.setPen(kFoldColor);
        for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
            const QRectF geometry = blockBoundingGeometry(block).translated(offset);
            if (geometry.top() > event->rect().bottom())
                break;
            if (!block.isVisible() || !BlockFolded(block) || !RegionAt(block.blockNumber()))
                continue;
            const QTextLayout* layout = block.layout();
            const qreal textEnd = layout->lineCount() ? layout->lineAt(0).naturalTextWidth() : 0;
            const QRectF box(geometry.left() + layout->position().x() + textEnd + CharWidth(), geometry.top() + 1,
                             CharWidth() * 3, fontMetrics().height() - 2);
            painter.drawRect(box);
            painter.drawText(box, Qt::AlignCenter, QStringLiteral("..."));
        }
    }
}

// ----- modified-line marks

void CodeView::SetModifiedMarks(bool on)
{
    m_modifiedMarks = on;
    UpdateGutterWidth();
    m_gutter->update();
}

void CodeView::ClearModifiedMarks()
{
    // Every block takes the document's revision; an edit gives its blocks a newer one, and an
    // undo gives them back the revision they had.
    const int revision = document()->revision();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        block.setRevision(revision);
    m_savedRevision = revision;
    m_gutter->update();
}

bool CodeView::IsLineModified(int line) const
{
    const QTextBlock block = document()->findBlockByNumber(line);
    return block.isValid() && block.revision() != m_savedRevision;
}

// ----- right margin, tabs, indentation, pop-up menu

void CodeView::SetRightMargin(int column)
{
    m_rightMargin = qMax(0, column);
    viewport()->update();
}

void CodeView::SetSmartTabs(bool on, int tabWidth)
{
    m_smartTabs = on;
    m_tabWidth = qMax(1, tabWidth);
}

void CodeView::SetAutoIndent(bool on)
{
    m_autoIndent = on;
}

void CodeView::keyPressEvent(QKeyEvent* event)
{
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!isReadOnly() && plain) {
        if (m_smartTabs && event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier)) {
            InsertSmartTab();
            event->accept();
            return;
        }
        if (m_autoIndent && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            InsertIndentedNewLine();
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CodeView::InsertSmartTab()
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const int column = cursor.positionInBlock();
    // The nearest line above that reaches past the caret sets the stop: the start of its next
    // word after the one under the caret. Without one the next tab stop serves.
    int target = -1;
    for (QTextBlock above = cursor.block().previous(); above.isValid(); above = above.previous()) {
        const QString text = above.text();
        if (text.size() <= column)
            continue;
        int i = column;
        while (i < text.size() && !text[i].isSpace())
            ++i;
        while (i < text.size() && text[i].isSpace())
            ++i;
        if (i < text.size())
            target = i;
        break;
    }
    if (target <= column)
        target = (column / m_tabWidth + 1) * m_tabWidth;
    cursor.insertText(QString(target - column, u' '));
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

void CodeView::InsertIndentedNewLine()
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    // The indentation before the caret goes along; a caret inside it takes only what lies
    // before it.
    const QString text = cursor.block().text();
    int indent = 0;
    while (indent < text.size() && indent < cursor.positionInBlock() && (text[indent] == u' ' || text[indent] == u'\t'))
        ++indent;
    cursor.insertBlock();
    cursor.insertText(text.left(indent));
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

void CodeView::SetEditMenu(bool on)
{
    if (!on) {
        delete m_editMenu;
        m_editMenu = nullptr;
        m_cut = m_copy = m_paste = nullptr;
        return;
    }
    if (m_editMenu)
        return;
    // The editor itself answers the three shortcuts; the menu shows them.
    m_editMenu = new QMenu(this);
    m_editMenu->setObjectName(QStringLiteral("EditPopup"));
    m_cut = m_editMenu->addAction(QStringLiteral("Cut"), this, &QPlainTextEdit::cut);
    m_cut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    m_copy = m_editMenu->addAction(QStringLiteral("Copy"), this, &QPlainTextEdit::copy);
    m_copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    m_paste = m_editMenu->addAction(QStringLiteral("Paste"), this, &QPlainTextEdit::paste);
    m_paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    for (QAction* action : {m_cut, m_copy, m_paste})
        action->setShortcutContext(Qt::WidgetShortcut);
    connect(m_editMenu, &QMenu::aboutToShow, this, [this] {
        const bool selection = textCursor().hasSelection();
        m_cut->setEnabled(selection && !isReadOnly());
        m_copy->setEnabled(selection);
        m_paste->setEnabled(canPaste());
    });
}

void CodeView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_editMenu) {
        QPlainTextEdit::contextMenuEvent(event);
        return;
    }
    m_editMenu->exec(event->globalPos());
    event->accept();
}

// ----- code folding

void CodeView::SetFolding(bool on)
{
    if (m_folding == on)
        return;
    if (!on)
        UnfoldAll();
    m_folding = on;
    UpdateFoldRegions();
    UpdateGutterWidth();
    m_gutter->update();
}

void CodeView::UpdateFoldRegions()
{
    if (m_applyingFolds || m_replacing)
        return;
    if (!m_folding) {
        // A view without folding has no regions to keep: the generated pages run to a hundred
        // thousand lines, and each of their changes would otherwise walk every line.
        if (m_regions.empty() && m_regionOfLine.empty())
            return;
        m_regions.clear();
        m_regionOfLine.clear();
        UnfoldAll();
        m_gutter->update();
        return;
    }
    const ShownText shown = ShownLines();
    m_regions = FindFoldRegions(shown.lines, FoldLanguageOf(GetHighlighter()));
    m_regionOfLine.assign(shown.lines.size(), -1);
    for (int i = int(m_regions.size()) - 1; i >= 0; --i)
        m_regionOfLine[m_regions[i].first] = i; // the outermost region of a line wins
    // A block that no longer opens a region forgets that it was folded.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        if (BlockFolded(block) && !RegionAt(block.blockNumber()))
            SetBlockFolded(block, false);
    ApplyFoldVisibility();
    m_gutter->update();
}

const FoldRegion* CodeView::RegionAt(int line) const
{
    if (line < 0 || line >= int(m_regionOfLine.size()) || m_regionOfLine[line] < 0)
        return nullptr;
    return &m_regions[m_regionOfLine[line]];
}

bool CodeView::IsFolded(int line) const
{
    return RegionAt(line) && BlockFolded(document()->findBlockByNumber(line));
}

void CodeView::SetFolded(int line, bool folded)
{
    const FoldRegion* region = RegionAt(line);
    if (!region || IsFolded(line) == folded)
        return;
    if (folded) {
        // A caret inside the region moves to the end of its first line, which stays in view.
        const int caretLine = textCursor().blockNumber();
        if (caretLine > region->first && caretLine <= region->last) {
            QTextCursor cursor(document()->findBlockByNumber(region->first));
            cursor.movePosition(QTextCursor::EndOfBlock);
            setTextCursor(cursor);
        }
    }
    SetBlockFolded(document()->findBlockByNumber(line), folded);
    ApplyFoldVisibility();
}

void CodeView::UnfoldAll()
{
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        SetBlockFolded(block, false);
    ApplyFoldVisibility();
}

void CodeView::ApplyFoldVisibility()
{
    const int lines = blockCount();
    std::vector<char> hidden(lines, 0);
    for (const FoldRegion& region : m_regions)
        if (BlockFolded(document()->findBlockByNumber(region.first)))
            for (int line = region.first + 1; line <= region.last && line < lines; ++line)
                hidden[line] = 1;
    bool changed = false;
    int line = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next(), ++line) {
        const bool visible = !hidden[line];
        if (block.isVisible() != visible) {
            block.setVisible(visible);
            changed = true;
        }
    }
    if (!changed)
        return;
    m_applyingFolds = true;
    document()->markContentsDirty(0, document()->characterCount());
    m_applyingFolds = false;
    viewport()->update();
    m_gutter->update();
}

void CodeView::RevealCursor()
{
    // Whatever brings the caret into hidden lines (a search, an undo, a click on a line number
    // moved off) opens the regions around it.
    if (!m_folding || textCursor().block().isVisible())
        return;
    const int line = textCursor().blockNumber();
    for (const FoldRegion& region : m_regions)
        if (region.first < line && line <= region.last)
            SetBlockFolded(document()->findBlockByNumber(region.first), false);
    ApplyFoldVisibility();
    ensureCursorVisible();
}

QRect CodeView::FoldMarkerRect(int line) const
{
    if (!m_folding || !RegionAt(line))
        return {};
    const QTextBlock block = document()->findBlockByNumber(line);
    if (!block.isVisible())
        return {};
    const int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    const int lineHeight = fontMetrics().height();
    const int size = (qMin(9, lineHeight - 2) - 1) | 1; // odd, so that the cross is centred
    const int left = LineNumberAreaWidth() + (m_modifiedMarks ? kMarkWidth : 0) + (FoldColumnWidth() - size) / 2;
    return {left, top + (lineHeight - size) / 2, size, size};
}

void CodeView::GutterClicked(const QPoint& pos)
{
    if (!m_folding)
        return;
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        if (!block.isVisible())
            continue;
        const QRectF geometry = blockBoundingGeometry(block).translated(contentOffset());
        if (geometry.top() > pos.y())
            break;
        if (pos.y() < geometry.bottom()) {
            const int line = block.blockNumber();
            const int foldLeft = LineNumberAreaWidth() + (m_modifiedMarks ? kMarkWidth : 0);
            if (RegionAt(line) && pos.x() >= foldLeft)
                SetFolded(line, !IsFolded(line));
            return;
        }
    }
}

void CodeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Words are selected by the highlighters' word characters, which include the accented
    // letters of the code page.
    QTextCursor cursor = cursorForPosition(event->position().toPoint());
    const QString text = cursor.block().text();
    int start = cursor.positionInBlock();
    int end = start;
    while (start > 0 && Highlighter::IsWordChar(text[start - 1]))
        --start;
    while (end < text.size() && Highlighter::IsWordChar(text[end]))
        ++end;
    if (start == end) {
        QPlainTextEdit::mouseDoubleClickEvent(event);
        return;
    }
    const int blockStart = cursor.block().position();
    cursor.setPosition(blockStart + start);
    cursor.setPosition(blockStart + end, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    event->accept();
}

} // namespace pw
