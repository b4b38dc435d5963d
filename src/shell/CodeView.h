#pragma once
// The code view of the generated-code pages and the user-code editor: a plain-text editor with
// line numbers, coloured by one of our highlighters (C, Pascal or Basic) through a
// QSyntaxHighlighter adapter.
#include "shell/Highlighter.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <vector>

namespace pw {

// The text format that shows an attribute: its colours and font style; unset parts stay the
// editor's own.
QTextCharFormat TextFormatOf(const HighlighterAttribute& attribute);

// Colours a QTextDocument with one of our highlighters: one block is one line, and the block
// state is the highlighter's range at the end of the line.
class HighlighterAdapter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit HighlighterAdapter(QTextDocument* document);
    // The highlighter is not owned: the code form owns its highlighters and may hand one to
    // several views. Null leaves the text plain.
    void SetHighlighter(Highlighter* highlighter);
    Highlighter* GetHighlighter() const { return m_highlighter; }

protected:
    void highlightBlock(const QString& text) override;

private:
    void AttributesChanged();

    QPointer<Highlighter> m_highlighter;
    QMetaObject::Connection m_changed;
    std::vector<QTextCharFormat> m_formats; // by attribute index
    std::vector<HighlightToken> m_tokens;
};

class CodeView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CodeView(QWidget* parent = nullptr);

    void SetHighlighter(Highlighter* highlighter);
    Highlighter* GetHighlighter() const { return m_adapter->GetHighlighter(); }
    HighlighterAdapter* Adapter() const { return m_adapter; }

    // The code font (a monospaced face); the line-number area follows it.
    void SetCodeFont(const QFont& font);
    int LineNumberAreaWidth() const;

signals:
    void HighlighterChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    friend class CodeViewGutter;
    void PaintLineNumbers(QPaintEvent* event);
    void UpdateGutterWidth();
    void UpdateGutter(const QRect& rect, int dy);
    void ApplySchemeColors();

    QWidget* m_gutter;
    HighlighterAdapter* m_adapter;
    QMetaObject::Connection m_schemeChanged;
    QColor m_plainBase; // the page colour without a scheme
};

} // namespace pw
