#pragma once
// The code view of the generated-code pages and the user-code editor: a plain-text editor with
// line numbers, coloured by one of our highlighters (C, Pascal or Basic) through a
// QSyntaxHighlighter adapter. The editing aids (marks for modified lines, a right margin, code
// folding, smart tabs, auto-indent and the edit pop-up menu) are options, off by default, that
// the user-code editor turns on; the read-only generated-code views go without them.
#include "editor/CodeFolding.h"
#include "editor/Highlighter.h"
#include "editor/LineDiff.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QStringView>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QTextLayout>

#include <functional>
#include <vector>

class QAction;
class QMenu;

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

    // Colours only the lines asked for by ColourLines (those in sight), not the whole text each
    // time it changes. A generated driver runs to hundreds of thousands of lines, and every line
    // coloured keeps a laid-out copy of its formats: coloured whole, such a page held several
    // times its text in memory. Set it before the document gets its text.
    void SetColourOnDemand(bool on);
    bool ColoursOnDemand() const { return m_onDemand; }
    // Colours the lines first..last (block numbers) not coloured yet; the lines above them are
    // scanned for the range they end in, without being coloured.
    void ColourLines(int first, int last);

protected:
    void highlightBlock(const QString& text) override;

private:
    void AttributesChanged();
    // The highlighter's formats of one line, starting in the range after the line before
    // (negative: the start of the text); returns the range at its end.
    int LineFormats(const QString& text, int previous, int line, QList<QTextLayout::FormatRange>& formats);
    // Forgets the lines from line on: their text or the ranges before them changed.
    void ForgetLinesFrom(int line);
    void UncolourAll();

    QPointer<Highlighter> m_highlighter;
    QMetaObject::Connection m_changed;
    std::vector<QTextCharFormat> m_formats; // by attribute index
    std::vector<HighlightToken> m_tokens;
    // Colouring on demand: the range at the end of each line scanned so far (from the first
    // line on), and which of them are coloured.
    bool m_onDemand = false;
    QTextDocument* m_document;
    std::vector<int> m_endRanges;
    std::vector<bool> m_coloured;
};

class CodeView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CodeView(QWidget* parent = nullptr);

    void SetHighlighter(Highlighter* highlighter);
    Highlighter* GetHighlighter() const { return m_adapter->GetHighlighter(); }
    HighlighterAdapter* Adapter() const { return m_adapter; }

    // Colours only the lines that come into sight (HighlighterAdapter::SetColourOnDemand): for the
    // read-only pages of generated code. Set it before the text.
    void SetColourOnDemand(bool on);

    // Shows the text in place of the one shown, with the gutter and the scroll bar made ready for
    // it before it goes in: a view whose width changes lays out every line of its text again, which
    // for a long text costs a layout a line (a generated driver's came to a hundred megabytes). A
    // view that shows a text already gets only the stretches of lines that differ (a regenerated
    // file differs in a few places), its caret, selection and scroll kept; like setPlainText, the
    // new text has no undo history.
    void ShowText(const QString& text);

    // Replaces the stretches of lines in which the text shown differs from the given one, as one
    // edit, so that only those lines are laid out and coloured again; keepPlace: the caret (and
    // selection) go back to their lines and columns, the view to where it was scrolled, as a
    // replaced stretch that held them would leave them at one of its ends. Returns whether
    // anything was replaced.
    bool ReplaceChangedLines(const QString& text, bool keepPlace);
    // The same, for a view known to show the lines shown: they are not taken from the view again.
    bool ReplaceChangedLines(const QStringList& shown, const QStringList& lines, bool keepPlace);

    // ShowText for a text known to differ from the one shown in the given stretches only (a page
    // of generated code whose file's bytes were compared): newLines gives the text of the lines
    // [first, first + count) of the new text, joined by line breaks; lineCount is its line count.
    void ShowChangedLines(const std::vector<LineStretch>& stretches, int lineCount,
                          const std::function<QString(qsizetype first, qsizetype count)>& newLines);

    // The code font (a monospaced face); the line-number area follows it.
    void SetCodeFont(const QFont& font);
    // Width of the line numbers; the gutter adds the modified-line marks and the fold markers.
    int LineNumberAreaWidth() const;
    int GutterWidth() const;
    QWidget* Gutter() const { return m_gutter; }

    // ----- modified-line marks: lines edited since the last load or save, in the gutter
    void SetModifiedMarks(bool on);
    bool ModifiedMarks() const { return m_modifiedMarks; }
    // The text as it is now counts as saved: the marks go. Undoing past this point marks again.
    void ClearModifiedMarks();
    bool IsLineModified(int line) const; // lines count from 0

    // ----- right margin: a line after the given column (0 for none)
    void SetRightMargin(int column);
    int RightMargin() const { return m_rightMargin; }

    // ----- tabs entered as spaces: Tab goes to the start of the next word of the nearest line
    // above that reaches past the caret, else to the next tab stop.
    void SetSmartTabs(bool on, int tabWidth = 2);
    bool SmartTabs() const { return m_smartTabs; }
    int TabWidth() const { return m_tabWidth; }

    // ----- auto-indent: Enter starts the new line with the current line's indentation
    void SetAutoIndent(bool on);
    bool AutoIndent() const { return m_autoIndent; }

    // ----- the pop-up menu "Cut", "Copy", "Paste" in place of the standard one
    void SetEditMenu(bool on);
    QMenu* EditMenu() const { return m_editMenu; }

    // ----- code folding by the rules of the highlighter's language
    void SetFolding(bool on);
    bool Folding() const { return m_folding; }
    const std::vector<FoldRegion>& FoldRegions() const { return m_regions; }
    // The region that line opens, or null.
    const FoldRegion* RegionAt(int line) const;
    bool IsFolded(int line) const;
    // Folds or unfolds the region that line opens; other lines are left alone.
    void SetFolded(int line, bool folded);
    void UnfoldAll();
    // The fold marker of a region's first line in gutter coordinates (empty when not shown).
    QRect FoldMarkerRect(int line) const;

signals:
    void HighlighterChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class CodeViewGutter;
    void PaintGutter(QPaintEvent* event);
    void ColourLinesInSight();
    void GutterClicked(const QPoint& pos);
    void UpdateGutterWidth();
    void UpdateGutter(const QRect& rect, int dy);
    void ApplySchemeColors();
    void InsertSmartTab();
    void InsertIndentedNewLine();
    void UpdateFoldRegions();
    // The text shown, split in its lines (views into text).
    struct ShownText {
        QString text;
        std::vector<QStringView> lines;
    };
    ShownText ShownLines() const;
    void ShowLines(int lineCount, const std::function<void()>& show);
    bool ReplaceStretches(const std::vector<LineStretch>& stretches,
                          const std::function<QString(qsizetype first, qsizetype count)>& newLines, bool keepPlace);
    bool ReplaceStretches(const std::vector<LineStretch>& stretches, const std::vector<QStringView>& lines,
                          bool keepPlace);
    void ApplyFoldVisibility();
    void RevealCursor();
    int FoldColumnWidth() const;
    int CharWidth() const;

    QWidget* m_gutter;
    int m_linesComing = 0; // the line count of the text ShowText is putting in, 0 otherwise
    HighlighterAdapter* m_adapter;
    QMetaObject::Connection m_schemeChanged;
    QColor m_plainBase; // the page colour without a scheme

    bool m_modifiedMarks = false;
    int m_savedRevision = 0;
    int m_rightMargin = 0;
    bool m_smartTabs = false;
    int m_tabWidth = 2;
    bool m_autoIndent = false;
    QMenu* m_editMenu = nullptr;
    QAction* m_cut = nullptr;
    QAction* m_copy = nullptr;
    QAction* m_paste = nullptr;
    bool m_folding = false;
    bool m_applyingFolds = false;
    bool m_replacing = false; // ReplaceStretches finds the fold regions once it is done
    std::vector<FoldRegion> m_regions;
    std::vector<int> m_regionOfLine; // index into m_regions by first line, -1 elsewhere
};

} // namespace pw
