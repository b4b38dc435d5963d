#include "dialogs/ConnectionFieldsPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace pw {

namespace {

// Gaps kept around the fields when the panel is at its smallest.
constexpr int kMinimumGap = 8;

} // namespace

ConnectionFieldsPanel::ConnectionFieldsPanel(QWidget* parent) : QWidget(parent)
{
    m_explanation =
        new QLabel(QStringLiteral("This section allows you to manually set each connection line of your display. "
                                  "Control and Data line connections vary depending on your target hardware."),
                   this);
    m_explanation->setObjectName(QStringLiteral("Connections_LBL"));
    m_explanation->setWordWrap(true);
    m_explanation->hide();

    const int editWidth = fontMetrics().averageCharWidth() * 16;
    for (int n = 0; n < kFields; ++n) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("LabeledEdit%1").arg(n));
        edit->setFixedWidth(editWidth);
        auto* label = new QLabel(QStringLiteral("Label_%1").arg(n), this);
        label->setObjectName(QStringLiteral("LabeledEdit%1Label").arg(n));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setBuddy(edit);
        m_edits[n] = edit;
        m_labels[n] = label;
    }
    // Tab through the left column, then the right one.
    for (int n = 1; n < kFields; ++n)
        setTabOrder(m_edits[n - 1], m_edits[n]);
}

void ConnectionFieldsPanel::setBoardLayout(bool boardLayout, bool explanationWanted)
{
    m_boardLayout = boardLayout;
    m_explanationWanted = explanationWanted;
    updateGeometry();
    relayout();
}

int ConnectionFieldsPanel::fieldWidth(int n) const
{
    return m_labels[n]->sizeHint().width() + kLabelSpacing + m_edits[n]->width();
}

int ConnectionFieldsPanel::columnWidth(int first, int last, bool visibleOnly) const
{
    int width = 0;
    for (int n = first; n <= last; ++n) {
        if (!visibleOnly || !m_edits[n]->isHidden())
            width = std::max(width, fieldWidth(n));
    }
    return width;
}

// right: where the edit ends; the label sits to its left, vertically centred on the edit.
void ConnectionFieldsPanel::place(int n, int right, int top)
{
    QLineEdit* edit = m_edits[n];
    const int h = edit->sizeHint().height();
    edit->setGeometry(right - edit->width(), top, edit->width(), h);
    const QSize labelSize = m_labels[n]->sizeHint();
    m_labels[n]->setGeometry(right - edit->width() - kLabelSpacing - labelSize.width(),
                             top + (h - labelSize.height()) / 2, labelSize.width(), labelSize.height());
}

void ConnectionFieldsPanel::relayout()
{
    if (m_boardLayout)
        layoutBoardColumns();
    else
        layoutCustomGrid();
}

// Both columns as wide as the widest field; the 14 rows centred as one block.
void ConnectionFieldsPanel::layoutCustomGrid()
{
    m_explanation->hide();
    const int w = columnWidth(0, kFields - 1, true);
    const int h = m_edits[0]->sizeHint().height();
    const int d = (width() - 2 * w) / 3;
    const int v = (height() - kRows * h - (kRows - 1) * kRowGap) / 2;
    for (int n = 0; n < kFields; ++n) {
        const int right = n < kRows ? w + d : 2 * w + 2 * d;
        place(n, right, v + (n % kRows) * (h + kRowGap));
    }
}

// Each column as wide as its own widest field; the rows of the left column centred, below the
// explanatory label when it fits.
void ConnectionFieldsPanel::layoutBoardColumns()
{
    const int w1 = columnWidth(0, kRows - 1, true);
    const int w2 = columnWidth(kRows, kFields - 1, true);
    const int h = m_edits[0]->sizeHint().height();
    int rowsLeft = 0;
    for (int n = 0; n < kRows; ++n)
        rowsLeft += m_edits[n]->isHidden() ? 0 : 1;
    const int rowsHeight = rowsLeft * h + std::max(rowsLeft - 1, 0) * kRowGap;

    const int d = (width() - w1 - w2) / 3;
    const int labelWidth = std::max(width() - 2 * kMinimumGap, 1);
    const int labelHeight = m_explanation->heightForWidth(labelWidth);
    int a = m_explanationWanted ? (height() - labelHeight - rowsHeight - 5) / 3 : 0;
    int firstRow = 0;
    if (a > 0) {
        m_explanation->setGeometry(kMinimumGap, a + 5, labelWidth, labelHeight);
        m_explanation->show();
        firstRow = 2 * a + 5 + labelHeight;
    } else {
        m_explanation->hide();
        a = (height() - rowsHeight - 5) / 2;
        firstRow = a + 5;
    }
    for (int n = 0; n < kFields; ++n) {
        const int right = n < kRows ? w1 + d : 2 * d + w1 + w2;
        place(n, right, firstRow + (n % kRows) * (h + kRowGap));
    }
}

QSize ConnectionFieldsPanel::minimumSizeHint() const
{
    const int w = columnWidth(0, kFields - 1, false);
    const int width = 2 * w + 3 * kMinimumGap;
    const int h = m_edits[0]->sizeHint().height();
    const int rows = kRows * h + (kRows - 1) * kRowGap;
    // Room for the explanatory label above a full left column, with a gap of kMinimumGap around it.
    const int labelHeight = m_explanation->heightForWidth(width - 2 * kMinimumGap);
    return {width, labelHeight + rows + 5 + 3 * kMinimumGap};
}

void ConnectionFieldsPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

} // namespace pw
