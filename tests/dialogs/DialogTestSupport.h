#pragma once
// Helpers shared by the widget tests of the settings dialogs: the program data of the fixture
// folder, a fresh user folder per test, keystrokes and picks as a user makes them, and a way to
// answer a modal dialog from inside its event loop.
#include "TestFolders.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <ostream>

#include <gtest/gtest.h>

// Readable QString values in assertion messages.
static inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
static inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '{' << list.join(QStringLiteral("|")).toStdString() << '}';
}

namespace pw::test {

// Points the program data at tests/fixtures/dialogs and the user folder at a fresh temporary
// folder while it lives.
class DataFolders : public TestFolders {
public:
    DataFolders() : TestFolders(QStringLiteral(PW_FIXTURES_DIR "/dialogs")) {}
};

inline void pressKey(QWidget* widget, int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(widget, &release);
}

// Types text character by character at the caret, as keystrokes.
inline void typeText(QWidget* widget, const QString& text)
{
    for (QChar c : text)
        pressKey(widget, c.toUpper().unicode(), QString(c));
}

// Replaces an edit's whole text by typing over a selection.
inline void retype(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    if (text.isEmpty())
        pressKey(edit, Qt::Key_Backspace);
    else
        typeText(edit, text);
}

// What the list view of a combo box does when the user clicks an entry.
inline bool pick(QComboBox* box, const QString& text)
{
    const int index = box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    emit box->activated(index);
    return true;
}

inline QStringList itemsOf(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

// Runs action on the first visible modal window of type T once it is up; modal dialogs run their
// own event loop, so the test talks to them from inside it.
template <typename T>
void whenModal(std::function<void(T*)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(window);
    });
    timer->start();
}

} // namespace pw::test
