// The texts the program shows are spelled right: every string literal of the sources and the text
// of the help page, word by word, against the system's word list (Debian's wamerican, installed by
// build.sh) and our own terms (words.txt beside this file). Only plain words are checked: a piece
// with digits, underscores, dots or slashes inside, a word in camel case and an all-capital
// abbreviation are names, keys or code and are passed over. The generator and the highlighters
// write target code, so their sources are left out, all but the generator's messages.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <gtest/gtest.h>

#include <map>

namespace {

const QString kSourceRoot = QStringLiteral(PW_TARGET_DIR "/../..");
const QString kDictionary = QStringLiteral("/usr/share/dict/american-english");

QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QSet<QString> ReadWords(const QString& path)
{
    QSet<QString> words;
    const QStringList lines = ReadText(path).split(u'\n');
    for (const QString& line : lines) {
        const QString word = line.trimmed();
        if (!word.isEmpty() && !word.startsWith(u'#'))
            words.insert(word.toLower());
    }
    return words;
}

// The string literals of a C++ source, comments and character literals skipped; escapes become
// blanks.
QStringList StringLiterals(const QString& source)
{
    QStringList literals;
    const qsizetype n = source.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = source[i];
        if (c == u'/' && i + 1 < n && source[i + 1] == u'/') {
            i = source.indexOf(u'\n', i);
            if (i < 0)
                break;
        } else if (c == u'/' && i + 1 < n && source[i + 1] == u'*') {
            i = source.indexOf(QLatin1String("*/"), i + 2);
            if (i < 0)
                break;
            ++i;
        } else if (c == u'\'') {
            for (++i; i < n && source[i] != u'\''; ++i)
                if (source[i] == u'\\')
                    ++i;
        } else if (c == u'"') {
            QString text;
            for (++i; i < n && source[i] != u'"' && source[i] != u'\n'; ++i) {
                if (source[i] == u'\\') {
                    ++i;
                    text += u' ';
                } else {
                    text += source[i];
                }
            }
            literals << text;
        }
    }
    return literals;
}

// The words of a text that are to be checked.
QStringList PlainWords(QString text)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>|&\\w+;"));
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z'-]*$"));
    static const QRegularExpression camel(QStringLiteral("[a-z][A-Z]"));
    static const QString edges = QStringLiteral(".,;:!?()[]{}\"'*-");
    text.replace(tag, QStringLiteral(" "));
    QStringList words;
    for (QString piece : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        while (!piece.isEmpty() && edges.contains(piece.front()))
            piece.remove(0, 1);
        while (!piece.isEmpty() && edges.contains(piece.back()))
            piece.chop(1);
        if (!plain.match(piece).hasMatch())
            continue;
        for (QString word : piece.split(u'-', Qt::SkipEmptyParts)) {
            if (camel.match(word).hasMatch() || (word.size() > 1 && word == word.toUpper()))
                continue;
            if (word.endsWith(QLatin1String("'s")))
                word.chop(2);
            while (word.endsWith(u'\''))
                word.chop(1);
            if (!word.isEmpty())
                words << word;
        }
    }
    return words;
}

bool IsChecked(const QString& relative)
{
    if (!relative.endsWith(QLatin1String(".cpp")) && !relative.endsWith(QLatin1String(".h")))
        return false;
    // Keyword tables of the target languages are no text the user reads.
    if (relative.startsWith(QLatin1String("src/editor/")) ||
        relative == QLatin1String("src/model/files/UserCodeRoutines.cpp") ||
        relative == QLatin1String("src/platform/LanguageKeywords.cpp"))
        return false;
    if (relative.startsWith(QLatin1String("src/codegen/")))
        return relative.startsWith(QLatin1String("src/codegen/RunMessages.")) ||
               relative.startsWith(QLatin1String("src/codegen/GenerationRun."));
    return true;
}

TEST(Spelling, TextsTheProgramShowsUseKnownWords)
{
    const QSet<QString> dictionary = ReadWords(kDictionary);
    ASSERT_GT(dictionary.size(), 50000) << "no word list at " << kDictionary.toStdString()
                                        << ": install the Debian package wamerican (build.sh does)";
    const QSet<QString> ours = ReadWords(QStringLiteral(PW_TARGET_DIR "/../spelling/words.txt"));
    ASSERT_FALSE(ours.isEmpty());

    std::map<QString, QString> unknown; // word -> first file that uses it
    const auto check = [&](const QStringList& words, const QString& file) {
        for (const QString& word : words) {
            const QString lower = word.toLower();
            if (!dictionary.contains(lower) && !ours.contains(lower))
                unknown.emplace(lower, file);
        }
    };
    QDirIterator it(kSourceRoot + QStringLiteral("/src"), QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(kSourceRoot).relativeFilePath(path);
        if (!IsChecked(relative))
            continue;
        ++files;
        for (const QString& literal : StringLiterals(ReadText(path)))
            check(PlainWords(literal), relative);
    }
    check(PlainWords(ReadText(kSourceRoot + QStringLiteral("/data/Help/panelwright.html"))),
          QStringLiteral("data/Help/panelwright.html"));
    EXPECT_GT(files, 100);

    QStringList report;
    for (const auto& [word, file] : unknown)
        report << word + QStringLiteral("  (") + file + u')';
    EXPECT_TRUE(report.isEmpty()) << "Unknown words; correct them, or add a term of ours to tests/spelling/words.txt:\n"
                                  << report.join(u'\n').toStdString();
}

// The checker itself: which pieces count as words.
TEST(Spelling, OnlyPlainWordsAreChecked)
{
    EXPECT_EQ(PlainWords(QStringLiteral("Start Comiler (F9), e.g. rssFeed.xml or Glcd_Dot, <b>BMP</b> files.")),
              (QStringList{"Start", "Comiler", "or", "files"}));
    EXPECT_EQ(PlainWords(QStringLiteral("the user's \"hollow\" look-up, actImportScreen")),
              (QStringList{"the", "user", "hollow", "look", "up"}));
    EXPECT_EQ(StringLiterals(QStringLiteral("f(\"a b\", 'x', \"c\\\"d\"); // \"skipped\"\n/* \"too\" */ g(\"e\");")),
              (QStringList{"a b", "c d", "e"}));
}

} // namespace
