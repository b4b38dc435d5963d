#pragma once
// INI store: sections and keys found without regard to case, their order kept, read and
// written whole (Windows-1252, CR LF). Used for Settings.ini, docking.ini, UpdateVersion.ini,
// caret files, colour schemes and the registry emulation.
//
// Reading: blanks around keys and values are dropped; the first of duplicate keys wins; a section
// named twice is one section (the later lines join the first). Comment lines (";"), blank lines and
// lines without "=" are kept in place and written back.
#include <QString>
#include <QStringList>
#include <optional>

namespace pw {

class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const QString& path); // loads when the file exists (missing file: empty store)

    void Load(const QString& path);       // throws FileError when the file exists but cannot be read
    void Save(const QString& path) const; // throws FileError
    void Save() const;                    // to the path given at construction / Load
    void FromLines(const QStringList& lines);
    QStringList ToLines() const;
    const QString& FileName() const { return m_path; }

    QStringList Sections() const;
    bool SectionExists(const QString& section) const;
    QStringList Keys(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    std::optional<QString> Value(const QString& section, const QString& key) const;

    QString ReadString(const QString& section, const QString& key, const QString& def = {}) const;
    int ReadInteger(const QString& section, const QString& key, int def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const; // BoolFromText rules

    // Keeps the position of an existing key; a new key goes to the end of its section (before the
    // blank lines that close it), a new section to the end of the file. A line break cannot be held
    // by an INI line, so line breaks in the value are stored as blanks.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value); // "True"/"False"

    void DeleteKey(const QString& section, const QString& key); // every line of that key
    void EraseSection(const QString& section);

private:
    // An entry with an empty key is a line kept as written (comment, blank, no "="): its text is in value.
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
    };
    Section* find(const QString& section);
    const Section* find(const QString& section) const;
    static qsizetype indexOfKey(const Section& section, const QString& key); // -1 when absent
    QList<Entry> m_preamble;                                                 // lines before the first section
    QList<Section> m_sections;
    QString m_path;
};

} // namespace pw
