#include "platform/Registry.h"

#include "platform/FileError.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"

namespace pw {

namespace {

const QString kRegistryFile = QStringLiteral("Registry.ini");

QString RegistryFile(RegRoot root)
{
    const QString base = root == RegRoot::LocalMachine ? ProgramDataDir() : UserDir();
    return FindCaseInsensitive(base, kRegistryFile);
}

// "Software\Tessellon\X\" and "\Software\Tessellon\X" name the same key.
QString KeySection(const QString& keyPath)
{
    qsizetype from = 0;
    qsizetype to = keyPath.size();
    while (from < to && keyPath[from] == u'\\')
        ++from;
    while (to > from && keyPath[to - 1] == u'\\')
        --to;
    return keyPath.mid(from, to - from);
}

} // namespace

std::optional<QString> RegReadValue(RegRoot root, const QString& keyPath, const QString& valueName)
{
    const QString file = RegistryFile(root);
    if (file.isEmpty())
        return std::nullopt;
    // The files are read on every call: they are tiny and read only a few times per run, and a
    // change made while the program runs is seen, as with the real registry.
    try {
        const IniFile ini(file);
        return ini.Value(KeySection(keyPath), valueName.isEmpty() ? QStringLiteral("@") : valueName);
    } catch (const FileError&) {
        return std::nullopt; // an unreadable key reads as a missing one
    }
}

std::optional<QString> RegReadValue(std::initializer_list<RegRoot> order, const QString& keyPath,
                                    const QString& valueName)
{
    for (const RegRoot root : order) {
        std::optional<QString> value = RegReadValue(root, keyPath, valueName);
        if (value && !value->isEmpty())
            return value;
    }
    return std::nullopt;
}

} // namespace pw
