#pragma once
// File-name helpers and the helpers that turn text into names of the target languages or check
// that a file name can serve as one.
#include "model/Constants.h"

#include <QString>
#include <QStringList>

namespace pw {

// The file-name part of a path ("/" and "\" both separate folders, "X:" is a drive), cut before its
// first dot: "C:\Projects\My.Demo.pnwrt" gives "My". A name without a dot is returned whole.
QString ExtractFileNameNoExt(const QString& path);

// Appends to target (not cleared) every line strictly after the first line containing startMarker
// and before the first later line containing endMarker (case-sensitive substring tests). Without a
// start-marker line nothing is copied; without an end-marker line everything after the start line is.
void CopyLinesBetween(const QStringList& lines, const QString& startMarker, const QString& endMarker,
                      QStringList& target);

// Gives name the extension ext (dot included): appended when it has none, replaced when it differs
// (case-sensitive), otherwise name is returned unchanged. "Demo.PNWRT" gives "Demo.pnwrt".
QString ForceFileExt(const QString& name, const QString& ext);

// Every blank, "-", "+", "/" and ":" replaced by "_" (folder names made from a date and a time).
QString SanitizeName(const QString& text);

// Whether name is an identifier of the target languages: an ASCII letter or "_", then ASCII
// letters, digits and "_".
bool IsIdentifier(const QString& name);

// The longest names a screen and an object may bear.
inline constexpr int kMaxScreenNameLength = 40;
inline constexpr int kMaxObjectNameLength = 255;

// Whether a screen or object may bear the name in the generated program of the language
// (LanguageC, LanguagePascal, LanguageBasic; 0 while none is chosen) for the architecture of the
// project's compiler: an identifier (IsIdentifier) of at most maxLength characters that the
// language can declare there (IsKeywordOf). That no other screen or object of the project bears it
// is the caller's to check (Project::IsNameUsed, NameIndex).
bool IsDeclarableName(const QString& name, int maxLength, int language, TArchitecture architecture);

// The endings of the names the generated program makes of a screen's or object's name besides
// the name itself, as it writes them: an object's caption array (name + "_Caption") and a screen's
// identifier constant (name + "ScreenID"). A free name is chosen before it is known what it will
// name, so both count for every name.
const QStringList& DerivedNameEndings();
// The same in lower case, for names compared without regard to letter case.
const QStringList& LowerDerivedNameEndings();

// Whether giving a screen or object the lower-cased name would make the generated program declare
// a name twice with a name borne in the project (isBorne answers for a lower-cased name): the
// name is borne, a name the program makes of it is, or it is one the program makes of a name
// borne. "Button1" beside an object "Button1_Caption" meets it.
template <typename IsBorne>
bool MeetsBorneName(const QString& lowerName, const IsBorne& isBorne)
{
    if (isBorne(lowerName))
        return true;
    for (const QString& ending : LowerDerivedNameEndings())
        if (isBorne(lowerName + ending) ||
            (lowerName.endsWith(ending) && isBorne(lowerName.first(lowerName.size() - ending.size()))))
            return true;
    return false;
}

// A valid identifier of the target languages made from any text: dots removed, every other
// character that is not an ASCII letter, digit or "_" turned into "_", and "_" put in front when
// the result would not start with a letter or "_". "1st.Font" gives "_1stFont".
QString MakeIdentifier(const QString& text);

// Checks that a file name can be used as an identifier in the generated code. kind is "project"
// (".pnwrt" ignored), "picture" (".bmp" ignored) or "font" (any letter case; nothing ignored).
// For an invalid project or picture name it tells the user why in a message box; for a font the
// caller reports.
bool ValidateIdentifierName(const QString& path, const QString& kind);

// "Bold", "Italic", "BoldItalic", ... for the font style bits (bold 1, italic 2, underline 4,
// strike-out 8); empty for 0 and for values outside 1 to 15.
QString GetFontStyleName(int style);

// The name folded for comparing names without regard to letter case (QString::toCaseFolded).
// ASCII names, nearly all, fold by their letters alone: every generation compares thousands.
QString FoldedName(const QString& name);

} // namespace pw
