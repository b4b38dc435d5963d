#pragma once
// Read-only emulation of the registry keys the system reads, from two INI files:
// "Registry.ini" in the program data (HKEY_LOCAL_MACHINE) and "Registry.ini" in the user folder
// (HKEY_CURRENT_USER). A key path such as "Software\Tessellon\quillC PRO for PIC" is an INI section;
// a value name its key; the default value has the key "@". Key paths and value names are compared
// without regard to case, and leading or trailing "\" of a key path are ignored. A missing or
// unreadable file reads as a missing key.
#include <QString>
#include <initializer_list>
#include <optional>

namespace pw {

enum class RegRoot { CurrentUser, LocalMachine };

// Reads a value from one root. valueName empty = the key's default value.
std::optional<QString> RegReadValue(RegRoot root, const QString& keyPath, const QString& valueName = {});
// Reads a value, trying the roots in the order given; the first root with a non-empty value wins
// (every caller falls back to the next root when a value is empty). Nothing when none has one.
std::optional<QString> RegReadValue(std::initializer_list<RegRoot> order, const QString& keyPath,
                                    const QString& valueName = {});

} // namespace pw
