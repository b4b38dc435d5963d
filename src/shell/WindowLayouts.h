#pragma once
// Named window layouts: one file "<name>.dat" per layout in the folder "Layouts". The program's
// own layouts are read from the program data; layouts the user saves are written to the user
// folder, which is looked in first. "Default" is the shipped layout and is never written over or
// deleted by a command.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pw {

inline constexpr auto kDefaultLayoutName = "Default";

// A layout name is a plain file name inside the layouts folder: not empty, no path separators,
// no "..", no leading dot or blank, no control characters and nothing a file system refuses.
bool IsValidLayoutName(const QString& name);
bool IsDefaultLayoutName(const QString& name); // "Default" in any case

class WindowLayouts {
public:
    // Folders default to <user folder>/Layouts and <program data>/Layouts.
    WindowLayouts();
    WindowLayouts(const QString& userFolder, const QString& programFolder);

    const QString& UserFolder() const { return m_user; }
    // The names of the layout files of both folders, user folder first, each once (case ignored),
    // sorted without regard to case within a folder.
    QStringList Names() const;
    bool Exists(const QString& name) const;
    // The file to read a layout from (user folder first); empty when none exists or the name is
    // not valid.
    QString FileToRead(const QString& name) const;
    // The file a layout of that name is written to (in the user folder).
    QString FileToWrite(const QString& name) const;

    // Reads a layout whole. Throws FileError.
    QByteArray Read(const QString& name) const;
    // Writes a layout whole through a temporary file, creating the folder. Throws FileError.
    void Write(const QString& name, const QByteArray& state) const;
    // Deletes the user's layout of that name. Throws FileError when it exists and stays.
    void Remove(const QString& name) const;

private:
    QString m_user;
    QString m_program;
};

} // namespace pw
