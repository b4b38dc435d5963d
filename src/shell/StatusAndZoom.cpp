/*
 * Fills the main window's status bar with four panels and puts a zoom slider and an editable zoom
 * box on a toolbar, kept in step with the current screen's diagram zoom. Every change of zoom ends
 * in SetZoom. It bounds the value, writes it to the diagram, sets both widgets with their signals
 * blocked and hands it to the designer panel when the callback gives one. CreateStatusBar and
 * CreateZoomControls must run before the other methods, which index the panels and use the widgets
 * unchecked.
 */
#include "shell/StatusAndZoom.h"

#include "designer/DesignerPanel.h"
#include "diagram/Control.h"
#include "diagram/Diagram.h"
#include "model/Project.h"
#include "shell/StatusPanel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <optional>

namespace pw {

StatusAndZoom::StatusAndZoom(QMainWindow& window, Project& project, std::function<DesignerPanel*()> designer)
    : QObject(&window), m_window(window), m_project(project), m_designer(std::move(designer))
{
}

// ----- status bar -----------------------------------------------------------------------------------

namespace {

QString ObjectCountText(int count)
{
    return QStringLiteral("Total objects on screen: ") + QString::number(count);
}

} // namespace

void StatusAndZoom::CreateStatusBar()
{
    static const char* const hints[] = {"Current object name", "Current Screen Name", "Current Project Name", ""};
    // Panel 0 names the object, 1 the screen and 2 the project; panel 2 is 400 wide and the only
    // one that stretches. Panel 3 counts objects and has an empty hint.
    for (int i = 0; i < 4; ++i) {
        auto* panel = new StatusPanel(i == 2 ? 400 : 120, &m_window);
        panel->label()->setToolTip(QLatin1String(hints[i]));
        m_panels << panel;
        m_window.statusBar()->addWidget(panel, i == 2 ? 1 : 0);
    }
    // The count field keeps room for three digits, so that going from a full screen to a new
    // one does not lay the status bar and the whole window out again for a narrower number.
    QLabel* count = m_panels[3]->label();
    const int countWidth = count->fontMetrics().boundingRect(ObjectCountText(999)).width();
    m_panels[3]->setMinimumWidth(std::max(m_panels[3]->minimumWidth(), countWidth));
}

QString StatusAndZoom::StatusText(int panel) const
{
    // Any index outside the panels made gives an empty text.
    return panel >= 0 && panel < m_panels.size() ? m_panels[panel]->label()->text() : QString();
}

void StatusAndZoom::UpdateStatusBar(const QString& selection, const QString& screen, const QString& file)
{
    m_panels[0]->SetText(selection);
    m_panels[1]->SetText(screen);
    // A long path is elided in the panel, and the tooltip keeps it whole.
    m_panels[2]->SetElidedText(file, 400);
    m_panels[2]->label()->setToolTip(file);
    if (TMyScreen* current = m_project.CurrentScreen()) {
        int count = 0;
        // Only controls outside a group are counted. Without a current screen the count keeps its
        // last text.
        for (const DiagramControl* control : current->Diagram->Controls())
            if (!control->group())
                ++count;
        m_panels[3]->SetText(ObjectCountText(count));
    }
}

void StatusAndZoom::ShowScreenName(const QString& name)
{
    m_panels[1]->SetText(name);
}

void StatusAndZoom::ClearObjectCount()
{
    m_panels[3]->SetText(QString());
}

// ----- zoom -----------------------------------------------------------------------------------------

namespace {

// The number before the first "%" of a zoom text (the whole text without one).
std::optional<int> ZoomTextNumber(const QString& text)
{
    // "150%" gives 150, " 75 " gives 75, "abc" or an empty text give none. "-20%" gives -20, which
    // is left to the caller to refuse.
    const qsizetype percent = text.indexOf(u'%');
    bool ok = false;
    const int value = (percent < 0 ? text : text.left(percent)).trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

void StatusAndZoom::CreateZoomControls(QToolBar& bar)
{
    m_zoomSlider = new QSlider(Qt::Horizontal, &bar);
    m_zoomSlider->setObjectName(QStringLiteral("JvxSlider1"));
    m_zoomSlider->setRange(kMinZoom, 500);
    m_zoomSlider->setValue(100);
    m_zoomSlider->setFixedWidth(120);
    bar.addWidget(m_zoomSlider);
    m_zoomCombo = new QComboBox(&bar);
    m_zoomCombo->setObjectName(QStringLiteral("DgrZoomSelector1"));
    m_zoomCombo->setEditable(true);
    // NoInsert keeps typed zooms out of the list of choices.
    m_zoomCombo->setInsertPolicy(QComboBox::NoInsert);
    for (int z : {25, 50, 100, 150, 200, 300, 400, 500})
        m_zoomCombo->addItem(QString::number(z) + u'%');
    m_zoomCombo->setCurrentText(QStringLiteral("100%"));
    bar.addWidget(m_zoomCombo);
    connect(m_zoomSlider, &QSlider::valueChanged, this, [this](int value) {
        // Without a current screen the slider moves but no zoom changes.
        if (m_project.CurrentScreen() && int(m_project.CurrentScreen()->Diagram->Zoom) != value)
            SetZoom(value);
    });
    connect(m_zoomCombo, &QComboBox::textActivated, this, &StatusAndZoom::ApplyZoomText);
    // textActivated covers a choice from the list, and returnPressed covers text typed into the
    // field.
    connect(m_zoomCombo->lineEdit(), &QLineEdit::returnPressed, this, &StatusAndZoom::ApplyZoomText);
}

// The zoom box takes a typed or chosen "<number>%": larger numbers stop at the largest zoom, a text
// without a number brings back the zoom before the edit.
void StatusAndZoom::ApplyZoomText()
{
    if (!m_project.CurrentScreen())
        return;
    m_previousZoom = int(m_project.CurrentScreen()->Diagram->Zoom);
    const std::optional<int> value = ZoomTextNumber(m_zoomCombo->currentText());
    // Zero and negative numbers count as no number. At zoom 150, "abc" or "0%" set 150 again,
    // which rewrites the box to "150%".
    SetZoom(value && *value > 0 ? *value : m_previousZoom);
}

void StatusAndZoom::SetZoom(int percent)
{
    TMyScreen* screen = m_project.CurrentScreen();
    if (!screen)
        return;
    percent = qBound(kMinZoom, percent, kMaxZoom);
    screen->Diagram->Zoom = percent;
    // The blockers keep the widgets' signals from reaching their handlers while the values are set
    // here.
    const QSignalBlocker blockSlider(m_zoomSlider);
    const QSignalBlocker blockBox(m_zoomCombo);
    m_zoomSlider->setValue(percent);
    m_zoomCombo->setCurrentText(QString::number(percent) + u'%');
    // The designer callback may give null, and then only the diagram and the widgets change.
    if (DesignerPanel* designer = m_designer())
        designer->SetZoom(percent);
}

void StatusAndZoom::ZoomBy(int delta)
{
    if (!m_project.CurrentScreen())
        return;
    m_previousZoom = int(m_project.CurrentScreen()->Diagram->Zoom);
    // The step is taken from the diagram's zoom: at 100 a delta of -25 gives 75, still bounded by
    // SetZoom.
    SetZoom(m_previousZoom + delta);
}

void StatusAndZoom::ShowZoom(const QString& text)
{
    const QSignalBlocker block(m_zoomCombo);
    m_zoomCombo->setCurrentText(text);
    // The slider shows the zoom the box names (a box emptied leaves it where it is).
    if (const std::optional<int> zoom = ZoomTextNumber(text)) {
        const QSignalBlocker blockSlider(m_zoomSlider);
        // QSlider pulls a number outside its range to the nearest end.
        m_zoomSlider->setValue(*zoom);
    }
}

void StatusAndZoom::EnableZoom(bool enabled)
{
    m_zoomCombo->setEnabled(enabled);
    m_zoomSlider->setEnabled(enabled);
}

} // namespace pw
