/*
 * Converts highlighter attributes into Qt text formats and drives a QSyntaxHighlighter with one of
 * the program's scanners, storing each line's end range as the block state so that a construct
 * spanning lines carries into the next block. CodeView owns a gutter widget that it paints itself,
 * and the gutter's width follows the line count and the font. The adapter recolours the text
 * whenever the highlighter's attributes change, and the view repaints its page colour from the
 * same signal. A double click selects a word by the highlighter's word characters.
 */
#include "shell/CodeView.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>

namespace pw {

// Starts from an empty format, so a clNone colour or a missing style bit leaves the editor's own
// colour and font in place; the style is a bit set, so bold plus italic sets both.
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

HighlighterAdapter::HighlighterAdapter(QTextDocument* document)
    : QSyntaxHighlighter(document)
{
}

void HighlighterAdapter::SetHighlighter(Highlighter* highlighter)
{
    // Handing over the same highlighter returns early and avoids rehighlighting the whole
    // document.
    if (m_highlighter == highlighter)
        return;
    // The old connection is dropped first, so a previous highlighter's attribute changes no longer
    // reach this adapter.
    disconnect(m_changed);
    m_highlighter = highlighter;
    if (highlighter)
        m_changed = connect(highlighter, &Highlighter::AttributesChanged, this, &HighlighterAdapter::AttributesChanged);
    // Runs for null too, so the format table empties and the rehighlight removes the colours.
    AttributesChanged();
}

void HighlighterAdapter::AttributesChanged()
{
    // Formats are pushed in attribute order, so that an attribute's Index() finds its format in
    // highlightBlock.
    m_formats.clear();
    if (m_highlighter)
        for (const auto& attribute : m_highlighter->Attributes())
            m_formats.push_back(TextFormatOf(*attribute));
    rehighlight();
}

void HighlighterAdapter::highlightBlock(const QString& text)
{
    if (!m_highlighter)
        return;
    const int previous = previousBlockState();
    // Qt gives -1 for the first block or a block never highlighted, and the scan then starts from
    // the reset range; otherwise it resumes at the range the previous line ended in.
    if (previous < 0)
        m_highlighter->ResetRange();
    else
        m_highlighter->SetRange(previous);
    const int end = m_highlighter->ScanLine(text, m_highlighter->Range(), m_tokens, currentBlock().blockNumber());

    // Neighbouring tokens of one attribute (a Basic comment goes on character by character after
    // a link) are given one format range.
    for (size_t i = 0; i < m_tokens.size();) {
        const HighlighterAttribute* attribute = m_tokens[i].attribute;
        const int start = m_tokens[i].start;
        int stop = start + m_tokens[i].length;
        // Example: tokens at 4 (length 2) and at 6 (length 3) with one attribute merge into a
        // single range, and setFormat runs once with start 4 and length 5.
        for (++i; i < m_tokens.size() && m_tokens[i].attribute == attribute; ++i)
            stop = m_tokens[i].start + m_tokens[i].length;
        // Tokens without an attribute, or whose index lies beyond the format table, stay
        // unformatted.
        if (attribute && size_t(attribute->Index()) < m_formats.size())
            setFormat(start, stop - start, m_formats[attribute->Index()]);
    }
    // When this value differs from the stored one, Qt highlights the next block again, so an
    // unclosed comment recolours the lines after it.
    setCurrentBlockState(end);
}

// --- CodeView

class CodeViewGutter : public QWidget {
public:
    explicit CodeViewGutter(CodeView* view) : QWidget(view), m_view(view) {}
    // Only the width counts here; the height comes from the geometry set in resizeEvent.
    QSize sizeHint() const override { return {m_view->LineNumberAreaWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { m_view->PaintLineNumbers(event); }

private:
    CodeView* m_view;
};

CodeView::CodeView(QWidget* parent)
    : QPlainTextEdit(parent), m_gutter(new CodeViewGutter(this)), m_adapter(new HighlighterAdapter(document()))
{
    // Taken before any scheme touches the palette, so ApplySchemeColors can fall back to it.
    m_plainBase = palette().color(QPalette::Base);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    SetCodeFont(font);
    // More lines can need another digit, so the margin is recomputed.
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { UpdateGutterWidth(); });
    // updateRequest reports scrolling as dy and repaints as a rectangle, and the gutter mirrors
    // both.
    connect(this, &QPlainTextEdit::updateRequest, this, &CodeView::UpdateGutter);
    UpdateGutterWidth();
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
        // The tab stop is eight spaces of the current font; the gutter takes the same font so its
        // numbers line up with the text lines.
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
    const QColor base = space && space->Background() != clNone
        ? ToQColor(space->Background())
        : m_plainBase;
    pal.setColor(QPalette::Base, base);
    setPalette(pal);
    viewport()->update();
}

int CodeView::LineNumberAreaWidth() const
{
    // Counts the digits of the line count, with at least 3: 42 lines give 2, which is raised to 3,
    // and 12345 lines give 5. The width adds 8 pixels of padding.
    int digits = 1;
    for (int lines = qMax(1, blockCount()); lines >= 10; lines /= 10)
        ++digits;
    digits = qMax(digits, 3);
    return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

void CodeView::UpdateGutterWidth()
{
    setViewportMargins(LineNumberAreaWidth(), 0, 0, 0);
}

void CodeView::UpdateGutter(const QRect& rect, int dy)
{
    if (dy)
        m_gutter->scroll(0, dy);
    else
        m_gutter->update(0, rect.y(), m_gutter->width(), rect.height());
    // An update covering the whole viewport also checks the gutter's width again.
    if (rect.contains(viewport()->rect()))
        UpdateGutterWidth();
}

void CodeView::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    // Places the gutter in the left viewport margin that UpdateGutterWidth reserves.
    m_gutter->setGeometry(QRect(area.left(), area.top(), LineNumberAreaWidth(), area.height()));
}

void CodeView::PaintLineNumbers(QPaintEvent* event)
{
    QPainter painter(m_gutter);
    painter.fillRect(event->rect(), QColor(240, 240, 240));
    painter.setPen(QColor(200, 200, 200));
    painter.drawLine(m_gutter->width() - 1, event->rect().top(), m_gutter->width() - 1, event->rect().bottom());
    painter.setPen(QColor(128, 128, 128));
    painter.setFont(font());

    // Walks the blocks from the first visible one, with top and bottom in viewport coordinates,
    // and stops below the painted area; only visible blocks that overlap it get their one-based
    // number.
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + qRound(blockBoundingRect(block).height());
    const int width = m_gutter->width() - 5;
    const int height = fontMetrics().height();
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top())
            painter.drawText(0, top, width, height, Qt::AlignRight, QString::number(block.blockNumber() + 1));
        block = block.next();
        top = bottom;
        bottom = top + qRound(blockBoundingRect(block).height());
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
    // Grows the word outward from the clicked position in both directions; the index checks keep
    // both ends inside the line.
    while (start > 0 && Highlighter::IsWordChar(text[start - 1]))
        --start;
    while (end < text.size() && Highlighter::IsWordChar(text[end]))
        ++end;
    // With no word character on either side of the click, the editor's own double-click handling
    // applies.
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
