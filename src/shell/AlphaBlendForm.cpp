/*
 * Shows a window whose face is a picture and fades it in. ShowLayeredImage runs the steps in
 * order: LoadPicture, DrawImageTexts onto the straight-alpha picture, PremultiplyAlpha, then
 * SetPicture on the window, which paints the picture over a face cleared to transparent. The
 * fade's state is m_window, m_alpha and m_updates, set by ShowLayeredImage and advanced by
 * StepFade, once at once and then on each tick of the 10 ms timer until the alpha reaches 255.
 */
#include "shell/AlphaBlendForm.h"

#include "model/Constants.h"
#include "platform/FileError.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <array>

// The pictures are built into the program; a static library needs them registered by hand.
static void RegisterPictures()
{
    Q_INIT_RESOURCE(pictures);
}

namespace pw {

namespace {

constexpr int kFadeIntervalMs = 10;

// The credits of the about box: seven lines, then one more further down.
const char* const kCredits[] = {
    "Ilse Marquardt - design of the program",
    "Tomas Vrana - screen designer",
    "Nadia Okonkwo - code generator",
    "Pavel Sirko - display drivers",
    "Lena Hofstad - touch panel routines",
    "Marco Bellandi - examples and boards",
    "Yuki Tanabe - documentation",
};
const char* const kFurtherCredit = "and everyone who sent us a fault report";

} // namespace

// ----- the window ----------------------------------------------------------------------------------

TLayeredWindow::TLayeredWindow(QSize initialSize, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    resize(initialSize);
    setFocusPolicy(Qt::StrongFocus);
}

void TLayeredWindow::SetPicture(const QImage& premultiplied)
{
    m_picture = premultiplied;
    setFixedSize(m_picture.size());
    update();
}

void TLayeredWindow::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(this);
    // Source mode writes transparency over every pixel, so where the picture is clear the window
    // stays see-through; drawing then switches back to blending.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, 0, m_picture);
}

// ----- the renderer --------------------------------------------------------------------------------

TAlphaBlendForm::TAlphaBlendForm(QObject* parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(kFadeIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &TAlphaBlendForm::StepFade);
}

TAlphaBlendForm::~TAlphaBlendForm() = default;

int TAlphaBlendForm::NextAlpha(int alpha)
{
    // From 0: 0 + 255/32 + 1 = 8, then 16. Once alpha is 224 or more the quotient is 0 and each
    // step adds 1, so the value lands on 255 and never passes it.
    return alpha + (255 - alpha) / 32 + 1;
}

QImage TAlphaBlendForm::LoadPicture(const QString& resourceName)
{
    RegisterPictures();
    const QString path = QStringLiteral(":/pictures/") + resourceName;
    QImage picture;
    // A name with no such resource, or bytes that do not decode as PNG, both give the same
    // FileError.
    if (!QFile::exists(path) || !picture.load(path, "PNG"))
        throw FileError(QStringLiteral("The picture \"") + resourceName + QStringLiteral("\" could not be loaded."));
    // Straight-alpha ARGB32 is what DrawImageTexts paints on and PremultiplyAlpha expects.
    return picture.convertToFormat(QImage::Format_ARGB32);
}

QList<ImageText> TAlphaBlendForm::ImageTextsOf(const QString& className, const QString& version,
                                               const QStringList& addresses)
{
    const QString versionText = QStringLiteral("VERSION ") + version;
    if (className == QLatin1String("TfrmSplash"))
        return {{versionText, {338, 85}, 12}};
    if (className != QLatin1String("TfrmAbout"))
        return {};
    // About picture: the version at (356, 100) in 10 px, then at x 204 in 11 px the seven credits
    // at y 155 to 245, the further credit at 290 and at most three addresses at 318, 348 and 378.
    // Fewer addresses give fewer lines.
    QList<ImageText> texts{{versionText, {356, 100}, 10}};
    int y = 155;
    for (const char* credit : kCredits) {
        texts.append({QLatin1String(credit), {204, y}, 11});
        y += 15;
    }
    texts.append({QLatin1String(kFurtherCredit), {204, 290}, 11});
    y = 318;
    for (const QString& address : addresses.mid(0, 3)) {
        texts.append({address, {204, y}, 11});
        y += 30;
    }
    return texts;
}

void TAlphaBlendForm::DrawImageTexts(const TLayeredWindow& window, QImage& picture)
{
    // The addresses come from the window; the base window gives none.
    const QList<ImageText> texts = ImageTextsOf(window.ClassName(), ProgramVersion, window.AddressTexts());
    if (texts.isEmpty())
        return;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(QColor(255, 255, 255, 254));
    for (const ImageText& text : texts) {
        painter.setFont(ImageFont(text.pixelSize));
        // Each line is drawn from its top-left point.
        painter.drawText(QRect(text.at, QSize(picture.width(), picture.height())), Qt::AlignLeft | Qt::AlignTop,
                         text.text);
    }
}

// AboutBox measures its link areas with this same font, so their widths follow the drawn
// addresses.
QFont TAlphaBlendForm::ImageFont(int pixelSize)
{
    QFont font;
    // The face the pictures were made for; a sans face of the machine where it is missing.
    font.setFamilies(
        {QStringLiteral("Lucida Sans Unicode"), QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

void TAlphaBlendForm::PremultiplyAlpha(QImage& picture)
{
    // Built once on first use: 65536 products, each a × c / 255 rounded down. For example, alpha
    // 128 with red 100 gives 12800 / 255 = 50, and alpha 255 keeps every colour.
    static const auto table = [] {
        std::array<std::array<uchar, 256>, 256> t{};
        for (int a = 0; a < 256; ++a)
            for (int c = 0; c < 256; ++c)
                t[a][c] = uchar(a * c / 255);
        return t;
    }();
    if (picture.format() != QImage::Format_ARGB32)
        picture = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = line[x];
            const auto& row = table[qAlpha(pixel)];
            line[x] = qRgba(row[qRed(pixel)], row[qGreen(pixel)], row[qBlue(pixel)], qAlpha(pixel));
        }
    }
    // The same bytes, now read as premultiplied.
    picture.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
}

void TAlphaBlendForm::ShowLayeredImage(TLayeredWindow& window, const QString& resourceName)
{
    QImage picture = LoadPicture(resourceName);
    // Texts are drawn before premultiplying, so their pixels are premultiplied along with the
    // picture's.
    DrawImageTexts(window, picture);
    PremultiplyAlpha(picture);
    m_window = &window;
    m_alpha = 0;
    m_updates = 0;
    window.setWindowOpacity(0.0);
    window.SetPicture(picture);
    // Centred on the primary screen's free area; with no screen the window stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    // The first step runs now (alpha 8); the timer carries the rest.
    StepFade();
    if (Fading())
        m_timer->start();
}

bool TAlphaBlendForm::Fading() const
{
    return m_window && m_alpha < 255;
}

void TAlphaBlendForm::StepFade()
{
    if (!Fading()) {
        m_timer->stop();
        return;
    }
    m_alpha = NextAlpha(m_alpha);
    m_window->setWindowOpacity(m_alpha / 255.0);
    ++m_updates;
    // FadeFinished is emitted once: after this Fading is false, and later calls return above.
    if (m_alpha >= 255) {
        m_timer->stop();
        emit FadeFinished();
    }
}

} // namespace pw
