/*
 * Holds an INI file as a list of lines before the first section plus an ordered list of sections,
 * each an ordered list of entries. Lines with no key keep their original text, so ToLines can
 * write them back. Load clears the store and fills it through FromLines, and Save writes the
 * result of ToLines. Every lookup goes through find and indexOfKey, which ignore case and stop at
 * the first match, so reads see the first of duplicate keys and writes change only that one.
 */
#include "platform/IniFile.h"

#include "platform/BoolText.h"
#include "platform/FileError.h"
#include "platform/IntText.h"
#include "platform/TextFile.h"

#include <QFileInfo>

namespace pw {

namespace {

// Sections and keys both match through this, so "Main" and "MAIN" name the same thing.
bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniFile::IniFile(const QString& path)
{
    Load(path);
}

void IniFile::Load(const QString& path)
{
    // The path is kept even when the file is missing, so a later Save() creates the file there.
    m_path = path;
    m_preamble.clear();
    m_sections.clear();
    if (QFileInfo::exists(path))
        FromLines(ReadTextLines(path));
}

void IniFile::Save(const QString& path) const
{
    WriteTextLines(path, ToLines());
}

void IniFile::Save() const
{
    if (m_path.isEmpty())
        throw FileError(QStringLiteral("Cannot save the settings: no file name was given."));
    Save(m_path);
}

void IniFile::FromLines(const QStringList& lines)
{
    m_preamble.clear();
    m_sections.clear();
    // Lines go to the preamble until the first header, then to the section of the latest header.
    QList<Entry>* current = &m_preamble;
    for (const QString& line : lines) {
        const QString t = line.trimmed();
        if (t.startsWith(u'[')) {
            // A header with no "]" takes the rest of the line as its name: "[Main" gives close 5
            // and the name "Main". Text after "]" is dropped.
            qsizetype close = t.indexOf(u']');
            if (close < 0)
                close = t.size();
            const QString name = t.mid(1, close - 1).trimmed();
            // A repeated header reuses the earlier section, so its lines are added there and
            // ToLines writes a single header.
            Section* section = find(name);
            if (!section) {
                m_sections.append(Section{name, {}});
                section = &m_sections.last();
            }
            current = &section->entries;
            continue;
        }
        // A ";" line is never a key, even if it holds "=". The line "=x" has eq 0, so it gets no
        // key and is kept as written.
        const qsizetype eq = t.startsWith(u';') ? -1 : t.indexOf(u'=');
        const QString key = eq > 0 ? t.left(eq).trimmed() : QString();
        if (key.isEmpty())
            current->append(Entry{QString(), line});
        else
            current->append(Entry{key, t.mid(eq + 1).trimmed()});
    }
}

QStringList IniFile::ToLines() const
{
    QStringList lines;
    auto put = [&lines](const QList<Entry>& entries) {
        for (const Entry& e : entries)
            lines.append(e.key.isEmpty() ? e.value : e.key + u'=' + e.value);
    };
    put(m_preamble);
    for (const Section& s : m_sections) {
        // Headers are rebuilt from the trimmed name, so "[ Main ]" is written as "[Main]".
        lines.append(u'[' + s.name + u']');
        put(s.entries);
    }
    return lines;
}

IniFile::Section* IniFile::find(const QString& section)
{
    for (Section& s : m_sections) {
        if (SameName(s.name, section))
            return &s;
    }
    return nullptr;
}

const IniFile::Section* IniFile::find(const QString& section) const
{
    // The const overload reuses the mutable search and hands the result back as const.
    return const_cast<IniFile*>(this)->find(section);
}

qsizetype IniFile::indexOfKey(const Section& section, const QString& key)
{
    // Kept lines have empty keys, so an empty key must never match them.
    if (key.isEmpty())
        return -1;
    for (qsizetype i = 0; i < section.entries.size(); ++i) {
        if (SameName(section.entries[i].key, key))
            return i;
    }
    return -1;
}

QStringList IniFile::Sections() const
{
    QStringList names;
    for (const Section& s : m_sections)
        names.append(s.name);
    return names;
}

bool IniFile::SectionExists(const QString& section) const
{
    return find(section) != nullptr;
}

QStringList IniFile::Keys(const QString& section) const
{
    QStringList keys;
    if (const Section* s = find(section)) {
        for (const Entry& e : s->entries) {
            // Keys that differ only in case are listed once, under the first spelling found.
            if (!e.key.isEmpty() && !keys.contains(e.key, Qt::CaseInsensitive))
                keys.append(e.key);
        }
    }
    return keys;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const
{
    return Value(section, key).has_value();
}

std::optional<QString> IniFile::Value(const QString& section, const QString& key) const
{
    const Section* s = find(section);
    const qsizetype i = s ? indexOfKey(*s, key) : -1;
    if (i < 0)
        return std::nullopt;
    return s->entries[i].value;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    return Value(section, key).value_or(def);
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    const std::optional<QString> text = Value(section, key);
    // A value that is present but not a number gives def: "abc" gives def and "$10" gives 16.
    return text ? IntFromText(*text).value_or(def) : def;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    const std::optional<QString> text = Value(section, key);
    return text ? BoolFromText(*text).value_or(def) : def;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    if (key.trimmed().isEmpty())
        return; // an INI line cannot hold a value without a key
    QString stored = value;
    // CR LF is replaced first, so the pair becomes one blank: "a\r\nb" becomes "a b".
    stored.replace(QLatin1String("\r\n"), QLatin1String(" "));
    stored.replace(u'\r', u' ');
    stored.replace(u'\n', u' ');

    Section* s = find(section);
    if (!s) {
        m_sections.append(Section{section, {}});
        s = &m_sections.last();
    }
    // Only the first entry with this key is changed; later duplicates keep their values.
    if (const qsizetype i = indexOfKey(*s, key); i >= 0) {
        s->entries[i].value = stored;
        return;
    }
    // A new key goes after the last line with content, so blank lines that part this section
    // from the next one stay between them.
    qsizetype at = s->entries.size();
    // With entries [a=1, "", ""], at stops at 1 and "b" goes in as [a=1, b=2, "", ""].
    while (at > 0 && s->entries[at - 1].key.isEmpty() && s->entries[at - 1].value.trimmed().isEmpty())
        --at;
    s->entries.insert(at, Entry{key, stored});
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, BoolToText(value));
}

void IniFile::DeleteKey(const QString& section, const QString& key)
{
    if (Section* s = find(section)) {
        // The non-empty test keeps kept lines, whose empty key could otherwise match an empty key
        // argument.
        s->entries.removeIf([&key](const Entry& e) { return !e.key.isEmpty() && SameName(e.key, key); });
    }
}

void IniFile::EraseSection(const QString& section)
{
    // The header and every line under it go; the preamble is never touched.
    m_sections.removeIf([&section](const Section& s) { return SameName(s.name, section); });
}

} // namespace pw
