#pragma once
// Reading the program's own sources in the source checks: code with comments and literals blanked,
// and every source file of the program visited once.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>

namespace pw::test {

inline const QString kSourceRoot = QStringLiteral(PW_TARGET_DIR "/../..");

// The source with comments, string literals and character literals blanked (line breaks kept, so
// that line numbers still hold).
inline QString CodeOnly(const QString& source)
{
    QString code = source;
    const qsizetype n = code.size();
    const auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to && k < n; ++k)
            if (code[k] != u'\n')
                code[k] = u' ';
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = source[i];
        if (c == u'/' && i + 1 < n && source[i + 1] == u'/') {
            qsizetype end = source.indexOf(u'\n', i);
            end = end < 0 ? n : end;
            blank(i, end);
            i = end;
        } else if (c == u'/' && i + 1 < n && source[i + 1] == u'*') {
            qsizetype end = source.indexOf(QLatin1String("*/"), i + 2);
            end = end < 0 ? n : end + 2;
            blank(i, end);
            i = end - 1;
        } else if (c == u'"' || c == u'\'') {
            qsizetype j = i + 1;
            for (; j < n && source[j] != c && source[j] != u'\n'; ++j)
                if (source[j] == u'\\')
                    ++j;
            blank(i, j + 1);
            i = j;
        }
    }
    return code;
}

struct SourceFile {
    QString relative; // "src/designer/DesignerPanel.cpp"
    QString source;
    QString code; // CodeOnly(source)

    // "file:line: text" of the line holding the offset.
    QString LineAt(qsizetype offset) const
    {
        const qsizetype line = code.left(offset).count(u'\n');
        return QStringLiteral("%1:%2: %3").arg(relative).arg(line + 1).arg(source.split(u'\n').value(line).trimmed());
    }
};

// Every .cpp and .h file under src and bench.
inline void ForEachSource(const std::function<void(const SourceFile&)>& visit)
{
    for (const char* folder : {"src", "bench"}) {
        QDirIterator it(kSourceRoot + u'/' + QLatin1String(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            SourceFile f;
            f.relative = QDir(kSourceRoot).relativeFilePath(path);
            f.source = QString::fromUtf8(file.readAll());
            f.code = CodeOnly(f.source);
            visit(f);
        }
    }
}

} // namespace pw::test
