#pragma once
// The splash and the about box are borderless windows whose whole face is a PNG picture with an
// alpha channel. TLayeredWindow is such a window (translucent, frameless, on top, centred);
// TAlphaBlendForm, the renderer, loads its picture from the program's resources, writes the
// version and, for the about box, the credits and addresses onto it, premultiplies the colours by
// the alpha and fades the window in from transparent to opaque.
#include <QFont>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QStringList>
#include <QWidget>

class QTimer;

namespace pw {

// One line written onto a picture: its text, its top-left point and its font size in pixels.
struct ImageText {
    QString text;
    QPoint at;
    int pixelSize = 0;
};

class TLayeredWindow : public QWidget {
    Q_OBJECT
public:
    explicit TLayeredWindow(QSize initialSize, QWidget* parent = nullptr);
    // The name the renderer knows the window by: "TfrmSplash" or "TfrmAbout".
    virtual QString ClassName() const = 0;
    // The maker's three addresses written on the about picture (none on other pictures).
    virtual QStringList AddressTexts() const { return {}; }

    // The premultiplied picture that is the window's face; the window takes its size.
    void SetPicture(const QImage& premultiplied);
    const QImage& Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

class TAlphaBlendForm : public QObject {
    Q_OBJECT
public:
    explicit TAlphaBlendForm(QObject* parent = nullptr);
    ~TAlphaBlendForm() override;

    // Loads the picture of that resource name ("SPLASH_SCREEN", "ABOUT_SCREEN"), writes its texts,
    // premultiplies it, gives it to the window, centres and shows the window and starts the fade-in
    // (its first step at once, then one step every 10 ms). A missing or undecodable picture throws
    // FileError and the window stays hidden.
    void ShowLayeredImage(TLayeredWindow& window, const QString& resourceName);
    // One step of the fade-in; the timer calls it, tests may too.
    void StepFade();
    bool Fading() const;
    // The window's constant alpha now (0 before the fade starts, 255 at its end).
    int Alpha() const { return m_alpha; }
    // How often the window's opacity was set by the fade-in.
    int Updates() const { return m_updates; }

    // The fade-in's next constant alpha: alpha + (255 - alpha) div 32 + 1, which reaches 255
    // exactly, after 85 steps from 0.
    static int NextAlpha(int alpha);
    // The lines written onto the picture of a window of that class; other windows get none.
    static QList<ImageText> ImageTextsOf(const QString& className, const QString& version,
                                         const QStringList& addresses);
    static void DrawImageTexts(const TLayeredWindow& window, QImage& picture);
    // The face the texts are written in, at a size in pixels.
    static QFont ImageFont(int pixelSize);
    // Red, green and blue of every pixel become value × alpha div 255 (through a 256 × 256 table);
    // the alpha is kept. Takes a 32-bit picture with straight alpha and returns it premultiplied.
    static void PremultiplyAlpha(QImage& picture);
    // The picture of that resource name as a 32-bit picture with straight alpha; throws FileError.
    static QImage LoadPicture(const QString& resourceName);

signals:
    void FadeFinished();

private:
    TLayeredWindow* m_window = nullptr;
    QTimer* m_timer = nullptr;
    int m_alpha = 0;
    int m_updates = 0;
};

} // namespace pw
