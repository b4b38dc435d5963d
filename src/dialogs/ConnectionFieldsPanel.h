#pragma once
// The display-module connection fields of the settings dialog's "GLCD" page: 28 labelled edits
// (LabeledEdit0 .. LabeledEdit27, label to the left of the edit) in two columns of 14, and the
// explanatory label Connections_LBL above them. Field N sits in column N / 14, row N % 14.
//
// Two arrangements: the "Custom" board's grid (both columns as wide as the widest field, the rows
// centred as one block of 14) and a defined board's columns (each column as wide as its own widest
// field, centred on the rows the left column fills, with the explanatory label on top when there
// is room). Each column's edits end at one right edge, their labels to their left.
#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;

namespace pw {

class ConnectionFieldsPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFields = 28;
    static constexpr int kRows = 14;
    static constexpr int kLabelSpacing = 3; // between a label and its edit
    static constexpr int kRowGap = 3;       // between two rows

    explicit ConnectionFieldsPanel(QWidget* parent = nullptr);

    QLineEdit* edit(int n) const { return m_edits[n]; }
    QLabel* label(int n) const { return m_labels[n]; }
    QLabel* explanation() const { return m_explanation; }

    // Places the fields; call after their captions or visibility changed.
    void setBoardLayout(bool boardLayout, bool explanationWanted);
    void relayout();

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int fieldWidth(int n) const; // label + spacing + edit
    int columnWidth(int first, int last, bool visibleOnly) const;
    void place(int n, int right, int top);
    void layoutCustomGrid();
    void layoutBoardColumns();

    std::array<QLineEdit*, kFields> m_edits{};
    std::array<QLabel*, kFields> m_labels{};
    QLabel* m_explanation = nullptr;
    bool m_boardLayout = false;
    bool m_explanationWanted = false;
};

} // namespace pw
