#pragma once

#include <QStringList>

#include <functional>
#include <map>
#include <optional>

namespace lumagrid::bench {

/// A job, declared as a constant in a file of Jobs/. It runs in a process of its own, on the main thread, with the
/// live dependencies and an empty home folder.
///
///     const Benchmark capture("capture", [] {
///         report({.name = "Display to PNG", .value = ours, .baseline = {{"scrot", theirs}}, .target =
///         ratioAtMost(0.5)});
///     });
struct Benchmark {
    Benchmark(const QString& name, std::function<void()> run) { all().emplace(name, std::move(run)); }
    static std::map<QString, std::function<void()>>& all();
};

/// A part of a job that needs a fresh process, such as one whose peak memory counts. Declared like a `Benchmark`.
class ChildStep {
public:
    using Body = std::function<QList<double>(const QStringList& arguments)>;

    ChildStep(QString name, Body body) : m_name(std::move(name)) { all().emplace(m_name, std::move(body)); }
    /// The numbers that the body answers.
    QList<double> run(const QStringList& arguments) const;
    static std::map<QString, Body>& all();

private:
    QString m_name;
};

/// A limit on a figure itself, on its ratio to the baseline, or on how far it lies above the baseline.
struct Target {
    double limit;
    bool isRatio;
    bool isMinimum;
    bool isDifference = false;
};
Target atMost(double value);
Target atLeast(double value);
Target ratioAtMost(double ratio);
Target ratioAtLeast(double ratio);
Target differenceAtMost(double value);

/// One measurement.
struct Figure {
    struct Baseline {
        QString name;
        double value;
    };

    QString name;
    double value;
    QString unit = "ms";
    std::optional<Baseline> baseline;
    std::optional<Target> target;
};

/// Prints the figure with its baseline, ratio and target.
void report(const Figure& figure);
bool hasMissedTarget();

} // namespace lumagrid::bench
