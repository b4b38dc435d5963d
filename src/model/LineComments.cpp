#include "model/LineComments.h"

#include "model/Constants.h"

namespace pw {

QString LineCommentOf(int language)
{
    return language == LanguageBasic ? QStringLiteral("'") : QStringLiteral("//");
}

QStringList CommentedOut(int language, const QStringList& lines)
{
    const QString mark = LineCommentOf(language) + u' ';
    QStringList out;
    out.reserve(lines.size());
    for (const QString& line : lines) {
        qsizetype indent = 0;
        while (indent < line.size() && line[indent].isSpace())
            ++indent;
        if (indent == line.size()) {
            out << QString();
            continue;
        }
        QString commented = line.left(indent) + mark + line.mid(indent);
        // A C line comment that ends in a backslash goes on to the next line, which it would take
        // into the comment (the closing brace of a routine among others): another mark ends it.
        if (language == LanguageC && commented.trimmed().endsWith(u'\\'))
            commented += u' ' + LineCommentOf(language);
        out << commented;
    }
    return out;
}

} // namespace pw
