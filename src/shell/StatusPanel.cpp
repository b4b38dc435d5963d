#include "shell/StatusPanel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>

namespace pw {

StatusPanel::StatusPanel(int minimumWidth, QWidget* parent) : QWidget(parent), m_label(new QLabel(this))
{
    // Laid out exactly as the label would be: its policy (control type included) and width.
    setSizePolicy(m_label->sizePolicy());
    setMinimumWidth(minimumWidth);
    m_laidOut = LaidOutHints();
}

QSize StatusPanel::sizeHint() const
{
    return m_label->sizeHint();
}

QSize StatusPanel::minimumSizeHint() const
{
    return m_label->minimumSizeHint();
}

// What the status bar's box layout makes of the label's hints: an item's hint is at least its
// minimum size hint and its minimum size, and an explicit minimum width stands for the minimum
// size hint's. Texts shorter than the panel's minimum width all come out the same.
std::pair<QSize, QSize> StatusPanel::LaidOutHints() const
{
    const QSize minimumHint = m_label->minimumSizeHint();
    const QSize hint = m_label->sizeHint().expandedTo(minimumHint).expandedTo(minimumSize());
    const QSize minimum(minimumWidth() > 0 ? minimumWidth() : minimumHint.width(),
                        minimumHeight() > 0 ? minimumHeight() : minimumHint.height());
    return {hint, minimum};
}

bool StatusPanel::PassOnSizeChange()
{
    const auto hints = LaidOutHints();
    if (hints == m_laidOut)
        return false;
    m_laidOut = hints;
    updateGeometry();
    return true;
}

void StatusPanel::SetText(const QString& text)
{
    // The same text again changes nothing: the label and its room stay as they are.
    if (text == m_label->text())
        return;
    m_label->setText(text);
    if (PassOnSizeChange() && parentWidget() && parentWidget()->layout())
        parentWidget()->layout()->activate();
}

void StatusPanel::SetElidedText(const QString& text, int width)
{
    const QFont& font = m_label->font();
    const int dpi = m_label->logicalDpiX();
    if (text != m_elided.text || width != m_elided.width || font != m_elided.font || dpi != m_elided.dpi)
        m_elided = {text, width, font, dpi, m_label->fontMetrics().elidedText(text, Qt::ElideMiddle, width)};
    SetText(m_elided.shown);
}

bool StatusPanel::event(QEvent* event)
{
    // The label has no layout to invalidate above it: its requests come here.
    if (event->type() == QEvent::LayoutRequest) {
        PassOnSizeChange();
        return true;
    }
    return QWidget::event(event);
}

void StatusPanel::showEvent(QShowEvent* event)
{
    // While hidden the label's requests are not posted.
    PassOnSizeChange();
    QWidget::showEvent(event);
}

void StatusPanel::resizeEvent(QResizeEvent* event)
{
    m_label->setGeometry(rect());
    QWidget::resizeEvent(event);
}

} // namespace pw
