#pragma once
// The font selector (FontSelectorDialog, "Select Font"): a modal dialog in which the user chooses an
// installed TrueType font, a size, a style and a character range, with a preview. The caller reads
// the controls after OK. Every showing starts from the defaults: "Tahoma", size 8, characters 32
// to 127, no style.
#include "model/ResourceCollection.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace pw {

class FontSelectorDialog : public QDialog {
public:
    explicit FontSelectorDialog(QWidget* parent = nullptr);

    QFontComboBox* FaceCombo = nullptr; // font name
    QComboBox* SizeCombo = nullptr;     // font size, open to typing
    QLineEdit* StartChar = nullptr;
    QLineEdit* EndChar = nullptr;
    QToolButton* Bold_Btn = nullptr;
    QToolButton* Italic_Btn = nullptr;
    QToolButton* Underline_Btn = nullptr;
    QToolButton* Strikethrough_Btn = nullptr;
    QGroupBox* ColorGroup = nullptr; // "Font Color:", hidden while shown
    QLabel* Preview_Text = nullptr;
    QPushButton* Ok_btn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QString LastSizeText = QStringLiteral("8");

    // The style set of the four buttons: bit 0 bold, 1 italic, 2 underline, 3 strike-out.
    int StyleBits() const;

    // The checks of Enter in the size box and the two character boxes; true when the text was
    // left as it was (an accepted size then shows in the preview).
    bool CheckFontSize();
    bool CheckStartCharEdit();
    bool CheckEndCharEdit();

    // Resets the controls to the defaults (every showing does).
    void FormShow();

    // Esc and Cancel end the dialog with result 2.
    void reject() override { done(2); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AcceptChoice();
    void SizeChosen(int index);
    void ChooseSize(const QString& text);
    void StyleClicked();
    void SetPreviewFamily(const QString& family);
};

// Shows the dialog modally; on OK what its controls hold: the font combo's text, the size box's
// text, the two character boxes' texts and the style set of the four buttons.
std::optional<FontChoice> RunFontSelector(FontSelectorDialog& dialog);

} // namespace pw
