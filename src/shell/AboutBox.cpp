/*
 * Builds the about box over the renderer's picture and lays three clickable areas on the addresses
 * the renderer writes there, each opening one of LinkUrls through the desktop. The box constructed
 * last is kept in s_current for Current. The picture appears only once ShowAboutImage is called; a
 * click elsewhere on the box, or Escape, closes and deletes it.
 */
#include "shell/AboutBox.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>

namespace pw {

QPointer<AboutBox> AboutBox::s_current;

namespace {

// A transparent area over an address of the picture that opens it when clicked.
class LinkArea : public QWidget {
public:
    LinkArea(QWidget* parent, std::function<void()> onClick) : QWidget(parent), m_onClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_onClick();
        // Accepted for every button, so the press never reaches the box, whose own press handler
        // would close it.
        event->accept();
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

AboutBox::AboutBox(const MakerLinks& links, QWidget* parent)
    : TLayeredWindow(QSize(423, 526), parent), m_links(links), m_renderer(new TAlphaBlendForm(this))
{
    setObjectName(QStringLiteral("frmAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing the main window ends the program even while the about box is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    s_current = this;
    const QList<QUrl> urls = LinkUrls();
    // These tops sit a few pixels below where the renderer writes the addresses (318, 348, 378).
    // Each area is 13 pixels high and as wide as its address in the renderer's 11-pixel face, plus
    // 4.
    const int tops[] = {323, 353, 382};
    for (int i = 0; i < 3; ++i) {
        auto* area = new LinkArea(this, [this, i] { OpenLinkAt(i); });
        area->setObjectName(QStringLiteral("JvLinkLabel") + QString::number(i + 1));
        area->setToolTip(urls[i].toString());
        const int width = QFontMetrics(TAlphaBlendForm::ImageFont(11)).horizontalAdvance(AddressTexts()[i]) + 4;
        area->setGeometry(204, tops[i], width, 13);
        m_linkLabels << area;
    }
}

AboutBox::~AboutBox()
{
    // A newer box may have taken s_current; only this box's own entry is cleared.
    if (s_current == this)
        s_current = nullptr;
}

AboutBox* AboutBox::Current()
{
    return s_current;
}

QStringList AboutBox::AddressTexts() const
{
    return {DisplayedAddress(m_links.WebPage), m_links.OfficeMail, DisplayedAddress(m_links.SupportForums)};
}

QList<QUrl> AboutBox::LinkUrls() const
{
    return {m_links.WebPage, m_links.OfficeMailUrl(), m_links.SupportForums};
}

void AboutBox::ShowAboutImage()
{
    m_renderer->ShowLayeredImage(*this, QStringLiteral("ABOUT_SCREEN"));
    // Active and focused, the box receives Escape in keyPressEvent.
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void AboutBox::OpenLinkAt(int index)
{
    const QList<QUrl> urls = LinkUrls();
    if (index >= 0 && index < urls.size())
        QDesktopServices::openUrl(urls[index]);
}

void AboutBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TLayeredWindow::keyPressEvent(event);
}

void AboutBox::mousePressEvent(QMouseEvent* event)
{
    (void)event;
    close();
}

} // namespace pw
