#pragma once
// The program's help: a local page (Help/panelwright.html in the program data) shown in a window
// of its own, opened at its table of contents or at the topic of a keyword.
#include <QDialog>

class QTextBrowser;

namespace pw {

// The help page's path; empty when it is missing.
QString HelpFilePath();

class THelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget* parent = nullptr);
    // Loads the page; false when it cannot be read.
    bool Load(const QString& path);
    // Shows the topic of a keyword ("Resource Collection"), or the table of contents for an empty
    // or unknown keyword.
    void ShowTopic(const QString& keyword);
    QTextBrowser* Browser() const { return m_browser; }
    // The anchor of a keyword's topic: lower case, blanks as "-".
    static QString TopicAnchor(const QString& keyword);

private:
    QTextBrowser* m_browser;
};

} // namespace pw
