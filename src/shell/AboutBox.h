#pragma once
// AboutBox: the about box, a borderless picture with the version, the credits and the maker's
// three addresses; the addresses open the web page, a new e-mail and the forum. A click elsewhere
// or Escape closes it. One exists at a time.
#include "shell/AlphaBlendForm.h"
#include "shell/MakerLinks.h"

#include <QPointer>

namespace pw {

class AboutBox : public TLayeredWindow {
    Q_OBJECT
public:
    explicit AboutBox(const MakerLinks& links, QWidget* parent = nullptr);
    ~AboutBox() override;
    QString ClassName() const override { return QStringLiteral("TfrmAbout"); }
    QStringList AddressTexts() const override;

    // The about box that is open, or none.
    static AboutBox* Current();
    // Shows the picture "ABOUT_SCREEN" faded in; throws FileError when it is missing.
    void ShowAboutImage();
    TAlphaBlendForm& Renderer() { return *m_renderer; }
    // The clickable areas over the three drawn addresses, index 0 to 2.
    QWidget* LinkLabel(int index) const { return m_linkLabels.value(index); }
    // Web page, new e-mail, forum: what the link areas open.
    QList<QUrl> LinkUrls() const;

    // Opens the address of the link area at the index.
    void OpenLinkAt(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    MakerLinks m_links;
    TAlphaBlendForm* m_renderer;
    QList<QWidget*> m_linkLabels;
    static QPointer<AboutBox> s_current;
};

} // namespace pw
