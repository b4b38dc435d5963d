#pragma once
// The frame that shows where the keyboard focus is in the main window. Lists, grids, combo boxes
// and the design surface draw no focus of their own under the window's themes, so after a few
// Tabs the arrow keys would act on something unseen: the widget that has the focus gets a ring
// along its edges in a colour that stands out on the theme's panels. Boxes the user types in
// show their caret instead and get no ring.
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace pw {

class FocusRing : public QObject {
    Q_OBJECT
public:
    // Follows the focus among the widgets of window.
    explicit FocusRing(QWidget& window);
    ~FocusRing() override;

    void SetColor(const QColor& color);
    // The widget ringed now, or null.
    QWidget* Target() const { return m_target; }
    static constexpr int kWidth = 2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Follow(QWidget* focused);

    QWidget& m_window;
    QColor m_color;
    QPointer<QWidget> m_target;
    QPointer<QWidget> m_ring;
};

} // namespace pw
