// Reads the JSON results of benchmark programs (run with repetitions) and prints one table:
// each benchmark's minimum and median over its repetitions, its budget (the counter budget_ms, or
// budget_MB for a memory figure given as peak_MB) and the median's share of that budget, with the
// median CPU time of the benchmark's thread beside it (steadier than the wall clock on a busy
// machine). Families run at several sizes of the project (name/screens:N or name/objects:N) get a
// growth line: how much the median grows against the size.
//
// Results given after --alone are the same benchmarks run each alone, in a window of its own: a line
// of the table whose CPU time there and in the table (after the lines before it) differ by more than
// a quarter fails the table, as work that leaves state behind slows what follows it.
//
// On a shared machine one run of a line and the same run a minute later can differ by as much, in
// their medians most: other work on the machine only ever adds time, to some repetitions and not to
// others, and this machine's cores differ in speed. So the bench runs each line alone in turns with
// the same line in the table, repetition by repetition on one core (bench/BenchPairs.h), in several
// rounds that take turns on which side goes first; a file whose name begins "roundN-" holds round N.
// The figure compared is the median ratio of the pairs of repetitions (see PairedRatio). Each
// round's fastest repetition stands beside it: how far identical runs were apart.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

struct Row {
    QString name;
    QString unit; // "ms" or "MB"
    std::vector<double> figures;
    std::vector<double> cpuFigures;                // ms; empty for a memory figure
    double budget = 0;                             // 0: none
    std::map<int, std::vector<double>> cpuByRound; // the CPU figures again, by the round of their file
};

double Milliseconds(const QJsonObject& run, const QString& key)
{
    const double t = run.value(key).toDouble();
    const QString unit = run.value(QStringLiteral("time_unit")).toString();
    if (unit == QLatin1String("ns"))
        return t / 1e6;
    if (unit == QLatin1String("us"))
        return t / 1e3;
    if (unit == QLatin1String("s"))
        return t * 1e3;
    return t;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

QString Figure(double value, const QString& unit)
{
    return QString::number(value, 'f', value < 10 ? 3 : 1) + u' ' + unit;
}

// The family and size of a benchmark run at one size of the project: "BM_Open/screens:64/iterations:1"
// is BM_Open at 64. Only arguments named as sizes (screens:N, objects:N) are sizes; an unnamed
// argument (a language code, a font size) stays part of the family's name and gets no growth line.
// Google Benchmark puts its run options ("iterations:1", "repeats:5", "real_time") after the
// arguments; they are no part of the family.
bool FamilyAndSize(const QString& name, QString& family, double& size)
{
    static const QStringList sizeNames = {QStringLiteral("screens"), QStringLiteral("objects")};
    static const QStringList runOptions = {QStringLiteral("iterations"), QStringLiteral("repeats"),
                                           QStringLiteral("min_time"), QStringLiteral("min_warmup_time"),
                                           QStringLiteral("threads")};
    const QStringList parts = name.split(u'/');
    QStringList kept = {parts.first()};
    bool sized = false;
    for (const QString& part : parts.mid(1)) {
        const qsizetype colon = part.indexOf(u':');
        if (colon > 0 && sizeNames.contains(part.left(colon))) {
            size = part.mid(colon + 1).toDouble(&sized);
            sized = sized && size > 0;
        } else if (!runOptions.contains(part.left(colon)) && !part.endsWith(QLatin1String("_time"))) {
            kept << part;
        }
    }
    family = kept.join(u'/');
    return sized;
}

// Google Benchmark writes NaN, inf and -inf unquoted for an aggregate it cannot form (the
// variation of a counter whose mean is 0), which is no JSON: they become null so that the rest
// of the file reads.
QByteArray WithoutBareNumbers(QByteArray json)
{
    static const QRegularExpression bare(QStringLiteral(R"(:\s*-?(NaN|nan|inf|Infinity)\s*([,}\n]))"));
    return QString::fromUtf8(json).replace(bare, QStringLiteral(": null\\2")).toUtf8();
}

// The round a result file belongs to: N for a name beginning "roundN-", else 0.
int RoundOf(const QString& path)
{
    static const QRegularExpression round(QStringLiteral(R"(^round(\d+)-)"));
    const QRegularExpressionMatch match = round.match(QFileInfo(path).fileName());
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// Adds the iteration runs of the result files to the rows, each benchmark one row. False when a
// file cannot be read or is no JSON: its lines would be missing from the table without a word.
bool ReadResults(const QStringList& paths, std::vector<Row>& rows)
{
    bool allRead = true;
    std::map<QString, size_t> index;
    for (size_t i = 0; i < rows.size(); ++i)
        index.emplace(rows[i].name, i);
    for (const QString& path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            allRead = false;
            continue;
        }
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(WithoutBareNumbers(file.readAll()), &error);
        if (error.error != QJsonParseError::NoError) {
            std::fprintf(stderr, "%s is no result file: %s at byte %d\n", qPrintable(path),
                         qPrintable(error.errorString()), error.offset);
            allRead = false;
            continue;
        }
        const QJsonArray runs = document.object().value(QStringLiteral("benchmarks")).toArray();
        for (const QJsonValue& value : runs) {
            const QJsonObject run = value.toObject();
            if (run.value(QStringLiteral("run_type")).toString() != QLatin1String("iteration") ||
                run.contains(QStringLiteral("error_occurred")))
                continue;
            const QString name = run.value(QStringLiteral("run_name")).toString();
            auto [at, added] = index.emplace(name, rows.size());
            if (added)
                rows.push_back(Row{name, QStringLiteral("ms"), {}, {}, 0, {}});
            Row& row = rows[at->second];
            if (run.contains(QStringLiteral("peak_MB")) && run.contains(QStringLiteral("budget_MB"))) {
                row.unit = QStringLiteral("MB");
                row.figures.push_back(run.value(QStringLiteral("peak_MB")).toDouble());
                row.budget = run.value(QStringLiteral("budget_MB")).toDouble();
            } else {
                row.figures.push_back(Milliseconds(run, QStringLiteral("real_time")));
                row.cpuFigures.push_back(Milliseconds(run, QStringLiteral("cpu_time")));
                row.cpuByRound[RoundOf(path)].push_back(row.cpuFigures.back());
                row.budget = run.value(QStringLiteral("budget_ms")).toDouble();
            }
        }
    }
    return allRead;
}

// The fastest repetition of each round of a line, in the order of the rounds, and how far the
// slowest of them is from the fastest (1 for a single round).
QString RoundMinima(const Row& row, double& spread)
{
    QStringList minima;
    double low = 0, high = 0;
    for (const auto& [round, figures] : row.cpuByRound) {
        const double fastest = *std::min_element(figures.begin(), figures.end());
        low = minima.isEmpty() ? fastest : std::min(low, fastest);
        high = std::max(high, fastest);
        minima << QString::number(fastest, 'f', fastest < 10 ? 2 : 1);
    }
    spread = high / std::max(low, 1e-9);
    return minima.join(u' ');
}

// How much slower each line ran after the others than alone: the median, over the pairs of
// repetitions run in turn (the same round, the same place in it), of the CPU time in order over the
// time alone. A pair ran on the same core within a second or so, so the speed of the core and of the
// machine at that moment is in both its figures and falls out of their ratio; the median leaves
// out the pairs a busy moment caught on one side. Without pairs (rounds not matching), the ratio of
// the two sides' medians.
double PairedRatio(const Row& inOrder, const Row& alone, int& pairs)
{
    std::vector<double> ratios;
    for (const auto& [round, after] : inOrder.cpuByRound) {
        const auto first = alone.cpuByRound.find(round);
        if (first == alone.cpuByRound.end())
            continue;
        for (size_t i = 0; i < std::min(after.size(), first->second.size()); ++i)
            ratios.push_back(after[i] / std::max(first->second[i], 1e-9));
    }
    pairs = int(ratios.size());
    if (ratios.empty())
        return Median(inOrder.cpuFigures) / std::max(Median(alone.cpuFigures), 1e-9);
    return Median(ratios);
}

// The lines measured alone as well: each one's paired ratio, with the medians of both sides and
// each round's fastest repetition. Returns the number of lines more than a quarter apart, either way.
int CompareAlone(const std::vector<Row>& rows, const std::vector<Row>& alone)
{
    int failed = 0;
    bool header = false;
    for (const Row& row : rows) {
        const auto it = std::find_if(alone.begin(), alone.end(), [&](const Row& a) { return a.name == row.name; });
        if (it == alone.end() || row.cpuFigures.empty() || it->cpuFigures.empty())
            continue;
        if (!header) {
            std::printf("\n%-44s %12s %12s %7s %5s   %s\n", "alone and after the others (CPU, median)", "alone",
                        "in order", "ratio", "pairs", "fastest by round: alone | in order (spread of identical runs)");
            header = true;
        }
        int pairs = 0;
        const double ratio = PairedRatio(row, *it, pairs);
        const bool apart = std::max(ratio, 1 / std::max(ratio, 1e-9)) > 1.25;
        failed += apart ? 1 : 0;
        double aloneSpread = 1, orderSpread = 1;
        const QString aloneRounds = RoundMinima(*it, aloneSpread);
        const QString orderRounds = RoundMinima(row, orderSpread);
        std::printf("%-44s %12s %12s %7.2f %5d   %s | %s (x%.2f)%s\n", qPrintable(row.name),
                    qPrintable(Figure(Median(it->cpuFigures), row.unit)),
                    qPrintable(Figure(Median(row.cpuFigures), row.unit)), ratio, pairs, qPrintable(aloneRounds),
                    qPrintable(orderRounds), std::max(aloneSpread, orderSpread),
                    apart ? "  FAILED: more than 25 % apart" : "");
    }
    return failed;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList paths = app.arguments().mid(1);
    const qsizetype split = paths.indexOf(QStringLiteral("--alone"));
    const QStringList alonePaths = split < 0 ? QStringList() : paths.mid(split + 1);
    if (split >= 0)
        paths = paths.mid(0, split);
    std::vector<Row> rows;
    bool allRead = ReadResults(paths, rows);
    std::printf("\n%-44s %5s %12s %12s %12s %12s %7s\n", "benchmark", "reps", "min", "median", "CPU median", "budget",
                "ratio");
    for (const Row& row : rows) {
        const double min = *std::min_element(row.figures.begin(), row.figures.end());
        const double median = Median(row.figures);
        const QString budget = row.budget > 0 ? Figure(row.budget, row.unit) : QStringLiteral("-");
        const QString ratio = row.budget > 0 ? QString::number(median / row.budget, 'f', 2) : QStringLiteral("-");
        const QString cpu = row.cpuFigures.empty() ? QStringLiteral("-") : Figure(Median(row.cpuFigures), row.unit);
        std::printf("%-44s %5d %12s %12s %12s %12s %7s\n", qPrintable(row.name), int(row.figures.size()),
                    qPrintable(Figure(min, row.unit)), qPrintable(Figure(median, row.unit)), qPrintable(cpu),
                    qPrintable(budget), qPrintable(ratio));
    }
    // Growth of the families measured at several sizes, each size against the one before.
    struct Point {
        double size, median, cpuMedian;
        bool operator<(const Point& other) const { return size < other.size; }
    };
    std::map<QString, std::vector<Point>> families;
    for (const Row& row : rows) {
        QString family;
        double size = 0;
        if (FamilyAndSize(row.name, family, size) && !row.cpuFigures.empty())
            families[family].push_back({size, Median(row.figures), Median(row.cpuFigures)});
    }
    for (auto& [family, points] : families) {
        if (points.size() < 2)
            continue;
        std::sort(points.begin(), points.end());
        std::printf("growth of %s:", qPrintable(family));
        for (size_t i = 1; i < points.size(); ++i)
            std::printf("  %g -> %g: time x%.2f (CPU x%.2f) for size x%.2f", points[i - 1].size, points[i].size,
                        points[i].median / points[i - 1].median, points[i].cpuMedian / points[i - 1].cpuMedian,
                        points[i].size / points[i - 1].size);
        std::printf("\n");
    }
    int apart = 0;
    if (!alonePaths.isEmpty()) {
        std::vector<Row> alone;
        allRead = ReadResults(alonePaths, alone) && allRead;
        apart = CompareAlone(rows, alone);
        if (apart > 0)
            std::printf("%d line(s) measured alone and after the others more than 25 %% apart\n", apart);
    }
    if (!allRead)
        std::printf("some result files could not be read: their lines are missing above\n");
    return apart > 0 || !allRead ? 1 : 0;
}
