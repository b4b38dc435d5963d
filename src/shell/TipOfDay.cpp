/*
 * Holds the fixed list of startup tips, reads and writes the show-on-startup flag in an IniFile,
 * and builds the dialog that shows one tip at a time. The dialog keeps the index of the current
 * tip: it wraps the index into range at construction and steps it forward on Next Tip. Whenever
 * the dialog finishes, it passes the check box's state to OnClosed. Reading the flag before
 * construction and writing back what OnClosed receives are left to the caller.
 */
#include "shell/TipOfDay.h"

#include "platform/IniFile.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pw {

namespace {
// The reader and the writer share this section and key, so both touch the same entry.
const QString kTipSection = QStringLiteral("ShowToolTip");
const QString kTipKey = QStringLiteral("ShowOnStartUp");
} // namespace

const QStringList& TipsOfTheDay()
{
    // The dialog indexes this list modulo its size, so tips can be added or removed without
    // touching the dialog. The list must stay non-empty, because the constructor divides by its
    // count; there are 22 tips now.
    static const QStringList tips = {
        QStringLiteral("Use Resource Collection to swiftly and easily add images and fonts to your project. For more, "
                       "see the Help topic \"Resource Collection\" (F1)."),
        QStringLiteral("Selecting Static property of object or screen on \"True\" places it's components and "
                       "properties in Flash. (for MCUs with small amount of RAM)"),
        QStringLiteral("Select Static property of an object/screen only if you are not going to change it's properties "
                       "later in code (run time)."),
        QStringLiteral("Export/Import screen feature is a quick way to re-use your screen layout(design)."),
        QStringLiteral("Press Color property enables action to be drawn if those objects are pressed. It gives "
                       "perception that object is pressed."),
        QStringLiteral("Objects \"Active\" property decides whether that object will react to any touch panel event "
                       "(OnUp, OnDown, OnClick, OnPress or Press Color) at all."),
        QStringLiteral("Transparent property decides whether object will be filled or \"hollow\"."),
        QStringLiteral("Clicking on Extern Memory button will automatically set your project to work with MMC card. "
                       "Use Extern Memory Selected Bar to easily locate and copy resource file (.res) to MMC card."),
        QStringLiteral("Setting \"Visible\" property of an object to True/False will not automatically draw(update) "
                       "that component on display. Check Help file (F1) for further assistance."),
        QStringLiteral("User code can be safely placed anywhere in the main file and within User Code sections in "
                       "_events_code file. Check Help file (F1) for further assistance."),
        QStringLiteral("Not sure where to begin? There are bunch of examples you can use, try or modify. Just click on "
                       "the \"Open Examples Folder\" button."),
        QStringLiteral("Redesigned Project Settings form gives you more abilities to tweak your hardware and MCU. "
                       "Project Settings -> Advanced Settings -> General Tab enables you to place your project "
                       "specific MCU initialization (i.e to define specific pins as I/O etc)"),
        QStringLiteral(
            "Too much objects on the screen? Use multiple layers to organize your object (lock, enable/disable etc)"),
        QStringLiteral("To place objects on your design you can either drag or click and place them on the screen."),
        QStringLiteral("\"Play\" button (Start compiler) will automatically start selected compiler with project "
                       "(generated from Panelwright) loaded."),
        QStringLiteral("Made a screen you are proud of? Share your projects with other Panelwright users in the "
                       "Tessellon project gallery (www.tessellon.com/projects) and try what others have built."),
        QStringLiteral("Panelwright generates configuration file (.cfg) necessary for compiler to work. If you want to "
                       "set configuration words by yourself, uncheck \"Generate config file (CFG) on each save\" (go "
                       "to Settings->Project Settings)."),
        QStringLiteral(
            "IMPORTANT: Due to the specific requests of new version of GLCD library (introduced in compiler version "
            "5.0) minimum MCU requirements to work with Panelwright are 1K of RAM memory and 16K of Program "
            "Memory(Flash). Recommended values are 3K of RAM memory and 32K of Program Memory(Flash)."),
        QStringLiteral("Transparent property (available for Circle, Box and RoundedBox) decides whether object will be "
                       "filled or hollow."),
        QStringLiteral("Since Panelwright Tool is designed for monochrome graphical displays, Image objects can accept "
                       "only monochrome images (.bmp)"),
        QStringLiteral(
            "Use \"Check for Updates\" (Help -> Check for Updates) from time to time to get new features and fixes. "
            "News about Tessellon and Panelwright: www.tessellon.com and www.tessellon.com/panelwright"),
        QStringLiteral("IMPORTANT: Already have projects created with Panelwright software (V1.80 and earlier)? See "
                       "the Help topic \"Project Migration\" (F1) to make the transition smooth."),
    };
    return tips;
}

bool ReadShowTipsOnStartup(const IniFile& settings)
{
    return settings.ReadBool(kTipSection, kTipKey, true);
}

void WriteShowTipsOnStartup(IniFile& settings, bool show)
{
    settings.WriteBool(kTipSection, kTipKey, show);
}

TipOfDayDialog::TipOfDayDialog(bool showOnStartup, int firstTip, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("JvTipOfDay1"));
    setWindowTitle(QStringLiteral("Tips and Tricks"));
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(QStringLiteral("Did you know..."), this);
    QFont big = header->font();
    // The heading is bold and one and a half times the label's default point size.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    header->setFont(big);
    layout->addWidget(header);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* frameLayout = new QVBoxLayout(frame);
    // Plain-text format shows quotes and angle brackets in a tip literally instead of reading them
    // as rich text, and word wrap lets long tips fill the frame's width.
    m_text = new QLabel(frame);
    m_text->setObjectName(QStringLiteral("TipText"));
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    frameLayout->addWidget(m_text);
    // Stretch factor 1 gives the tip frame all the extra height when the dialog grows, so the
    // header and buttons keep their natural size.
    layout->addWidget(frame, 1);
    auto* bottom = new QHBoxLayout;
    m_showCheck = new QCheckBox(QStringLiteral("&Show Tips on Startup"), this);
    m_showCheck->setChecked(showOnStartup);
    bottom->addWidget(m_showCheck);
    bottom->addStretch();
    m_next = new QPushButton(QStringLiteral("&Next Tip"), this);
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    // Close is the default button, so Enter closes the dialog instead of moving to the next tip.
    m_close->setDefault(true);
    bottom->addWidget(m_next);
    bottom->addWidget(m_close);
    layout->addLayout(bottom);
    connect(m_next, &QPushButton::clicked, this, &TipOfDayDialog::NextTip);
    // Close goes through accept, and so through done below, where OnClosed fires.
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    resize(460, 260);
    const int count = int(TipsOfTheDay().size());
    // Wraps any index into 0..count-1, negatives included. With 22 tips, firstTip 25 gives 3 and
    // -1 gives 21, the last tip. A plain % alone would leave -1 negative, because C++ keeps the
    // sign of the dividend.
    m_current = ((firstTip % count) + count) % count;
    ShowTip();
}

QString TipOfDayDialog::TipText() const
{
    return m_text->text();
}

bool TipOfDayDialog::ShowOnStartup() const
{
    return m_showCheck->isChecked();
}

void TipOfDayDialog::NextTip()
{
    // Steps forward and wraps after the last tip, so 21 goes back to 0.
    m_current = (m_current + 1) % int(TipsOfTheDay().size());
    ShowTip();
}

void TipOfDayDialog::ShowTip()
{
    // m_current is always in range here: the constructor and NextTip both keep it so.
    m_text->setText(TipsOfTheDay()[m_current]);
}

void TipOfDayDialog::done(int result)
{
    // Closing with Close, Escape or the title bar's close button all end in done, so the box's
    // state is reported whatever the result; an empty OnClosed is skipped. It runs before
    // QDialog::done hides the dialog.
    if (OnClosed)
        OnClosed(ShowOnStartup());
    QDialog::done(result);
}

} // namespace pw
