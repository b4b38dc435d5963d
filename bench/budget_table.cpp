// Reads the JSON results of benchmark programs (run with repetitions) and prints one table:
// each benchmark's minimum and median over its repetitions, its budget (the counter budget_ms, or
// budget_MB for a memory figure given as peak_MB) and the median's share of that budget. Families
// run at several sizes (name/N) get a growth line: how much the median grows against the size.
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

struct Row {
    QString name;
    QString unit;   // "ms" or "MB"
    std::vector<double> figures;
    double budget = 0;   // 0: none
};

double Milliseconds(const QJsonObject& run)
{
    const double t = run.value(QStringLiteral("real_time")).toDouble();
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<Row> rows;
    std::map<QString, size_t> index;
    for (const QString& path : app.arguments().mid(1)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            continue;
        }
        const QJsonArray runs = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("benchmarks")).toArray();
        for (const QJsonValue& value : runs) {
            const QJsonObject run = value.toObject();
            if (run.value(QStringLiteral("run_type")).toString() != QLatin1String("iteration") ||
                run.contains(QStringLiteral("error_occurred")))
                continue;
            const QString name = run.value(QStringLiteral("run_name")).toString();
            auto [at, added] = index.emplace(name, rows.size());
            if (added)
                rows.push_back(Row{name, QStringLiteral("ms"), {}, 0});
            Row& row = rows[at->second];
            if (run.contains(QStringLiteral("peak_MB")) && run.contains(QStringLiteral("budget_MB"))) {
                row.unit = QStringLiteral("MB");
                row.figures.push_back(run.value(QStringLiteral("peak_MB")).toDouble());
                row.budget = run.value(QStringLiteral("budget_MB")).toDouble();
            } else {
                row.figures.push_back(Milliseconds(run));
                row.budget = run.value(QStringLiteral("budget_ms")).toDouble();
            }
        }
    }
    std::printf("\n%-44s %5s %12s %12s %12s %7s\n", "benchmark", "reps", "min", "median", "budget", "ratio");
    for (const Row& row : rows) {
        const double min = *std::min_element(row.figures.begin(), row.figures.end());
        const double median = Median(row.figures);
        const QString budget = row.budget > 0 ? Figure(row.budget, row.unit) : QStringLiteral("-");
        const QString ratio = row.budget > 0 ? QString::number(median / row.budget, 'f', 2) : QStringLiteral("-");
        std::printf("%-44s %5d %12s %12s %12s %7s\n", qPrintable(row.name), int(row.figures.size()),
                    qPrintable(Figure(min, row.unit)), qPrintable(Figure(median, row.unit)), qPrintable(budget),
                    qPrintable(ratio));
    }
    // Growth of the families measured at several sizes, each size against the one before.
    std::map<QString, std::vector<std::pair<double, double>>> families;   // size, median
    for (const Row& row : rows) {
        const qsizetype slash = row.name.lastIndexOf(u'/');
        bool ok = false;
        const double size = slash > 0 ? row.name.mid(slash + 1).toDouble(&ok) : 0;
        if (ok && size > 0)
            families[row.name.left(slash)].push_back({size, Median(row.figures)});
    }
    for (auto& [family, points] : families) {
        if (points.size() < 2)
            continue;
        std::sort(points.begin(), points.end());
        std::printf("growth of %s:", qPrintable(family));
        for (size_t i = 1; i < points.size(); ++i)
            std::printf("  %g -> %g: time x%.2f for size x%.2f", points[i - 1].first, points[i].first,
                        points[i].second / points[i - 1].second, points[i].first / points[i - 1].first);
        std::printf("\n");
    }
    return 0;
}
