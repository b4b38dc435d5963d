#pragma once
// A panel of the main window's status bar: a label in a holder of the same size.
// QLabel asks its parent to lay out again for every new text; in the status bar that lays out
// the whole main window with all its docks, although a new object name or count mostly needs
// no more room than the old one. The holder passes the request on only when the label's size
// hints changed, so such a text repaints the label alone.
#include <QFont>
#include <QString>
#include <QWidget>

#include <utility>

class QLabel;

namespace pw {

class StatusPanel : public QWidget {
public:
    StatusPanel(int minimumWidth, QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }
    // Shows the text. When the panel needs another size for it, the status bar is laid out at
    // once, so that a layout of the window already due takes it in the same pass.
    void SetText(const QString& text);
    // Shows the text elided in the middle to the width. A command tells the status bar the same
    // file name several times: it is measured again only when the text, width or font changed.
    void SetElidedText(const QString& text, int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::pair<QSize, QSize> LaidOutHints() const;
    bool PassOnSizeChange();

    QLabel* m_label;
    // What the status bar's layout was last asked to make room for.
    std::pair<QSize, QSize> m_laidOut;
    // The last text elided, what it was elided for and what came of it.
    struct Elided {
        QString text;
        int width = -1;
        QFont font;
        int dpi = 0;
        QString shown;
    } m_elided;
};

} // namespace pw
