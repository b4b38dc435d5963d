#include "shell/FocusRing.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegion>
#include <QTextEdit>

namespace pw {

namespace {

// The ring itself: a child laid over the whole of the ringed widget, masked to its edges, so that
// it takes no click and repaints nothing of what lies inside.
class Ring : public QWidget {
public:
    Ring(QWidget* target, const QColor& color) : QWidget(target), m_color(color)
    {
        setObjectName(QStringLiteral("FocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Its edges are filled whole in a colour without transparency: repainting the ring, as
        // its showing does once the window has painted, leaves what lies beneath alone.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
    }
    void SetColor(const QColor& color)
    {
        m_color = color;
        update();
    }
    void Fit()
    {
        const QRect area = parentWidget()->rect();
        setGeometry(area);
        const int w = FocusRing::kWidth;
        setMask(QRegion(rect()).subtracted(QRegion(rect().adjusted(w, w, -w, -w))));
        raise();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_color);
    }

private:
    QColor m_color;
};

// Boxes the user types in show their caret; everything else that takes the focus gets the ring.
bool ShowsItsOwnFocus(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget);
}

} // namespace

FocusRing::FocusRing(QWidget& window) : QObject(&window), m_window(window), m_color(0x30, 0x8C, 0xC6)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Follow(now); });
}

FocusRing::~FocusRing()
{
    if (m_target)
        m_target->removeEventFilter(this);
    delete m_ring;
}

void FocusRing::SetColor(const QColor& color)
{
    m_color = color;
    if (auto* ring = static_cast<Ring*>(m_ring.data()))
        ring->SetColor(color);
}

void FocusRing::Follow(QWidget* focused)
{
    QWidget* target = focused && focused->window() == &m_window && !ShowsItsOwnFocus(focused) ? focused : nullptr;
    if (target == m_target)
        return;
    if (m_target)
        m_target->removeEventFilter(this);
    delete m_ring;
    m_target = target;
    if (!target)
        return;
    target->installEventFilter(this);
    auto* ring = new Ring(target, m_color);
    m_ring = ring;
    ring->Fit();
    ring->show();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target && m_ring) {
        if (event->type() == QEvent::Resize)
            static_cast<Ring*>(m_ring.data())->Fit();
        else if (event->type() == QEvent::ChildAdded)
            m_ring->raise();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace pw
