/*
 * Holds the registries of jobs and child steps, runs a step in a fresh process, and judges and
 * prints figures. Constants elsewhere fill the registries as they are constructed. A missed target
 * only sets a flag here, which stays set for the rest of the process and is read when its work is
 * done.
 */
#include "Benchmark.h"

#include "Measuring.h"

#include <QCoreApplication>

namespace lumagrid::bench {

static bool missedTarget = false;

std::map<QString, std::function<void()>>& Benchmark::all()
{
    // Created on first use, so constants in other files can register during static initialisation,
    // in whatever order the files come.
    static std::map<QString, std::function<void()>> jobs;
    return jobs;
}

std::map<QString, ChildStep::Body>& ChildStep::all()
{
    static std::map<QString, Body> steps;
    return steps;
}

QList<double> ChildStep::run(const QStringList& arguments) const
{
    // The program starts itself again, and the child prints one number to a line. Simplified,
    // "12.5" and "3" on two lines become "12.5 3" and then two numbers.
    const QByteArray output =
        outputOf(QCoreApplication::applicationFilePath(), QStringList{"--step", m_name} + arguments);
    QList<double> numbers;
    for (const QByteArray& number : output.simplified().split(' '))
        numbers.append(number.toDouble());
    return numbers;
}

Target atMost(double value)
{
    return {value, false, false};
}

Target atLeast(double value)
{
    return {value, false, true};
}

Target ratioAtMost(double ratio)
{
    return {ratio, true, false};
}

Target ratioAtLeast(double ratio)
{
    return {ratio, true, true};
}

Target differenceAtMost(double value)
{
    return {value, false, false, true};
}

void report(const Figure& figure)
{
    const auto amount = [&](double value) {
        return QString::number(value, 'f', value < 100 ? 1 : 0) + ' ' + figure.unit;
    };
    const double ratio = figure.baseline ? figure.value / figure.baseline->value : qQNaN();
    QString line = QString("  %1 %2").arg(figure.name, -46).arg(amount(figure.value), 11);
    const bool byDifference = figure.target && figure.target->isDifference;
    if (figure.baseline)
        line += QString("   %1 %2   %3")
                    .arg(figure.baseline->name, amount(figure.baseline->value),
                         byDifference ? "above it by " + amount(figure.value - figure.baseline->value)
                                      : QString("ratio %1").arg(ratio, 0, 'f', 2));
    if (const auto& target = figure.target) {
        // With 30 against a baseline of 60 the ratio is 0.5, which meets a limit of at most 0.5.
        // Without a baseline the ratio is not a number and misses either kind of limit. A
        // difference target requires a baseline.
        const double judged = target->isRatio ? ratio
            : target->isDifference            ? figure.value - figure.baseline->value
                                              : figure.value;
        const bool met = target->isMinimum ? judged >= target->limit : judged <= target->limit;
        missedTarget |= !met;
        line += QString("   target %1 %2   %3")
                    .arg(target->isMinimum ? "≥" : "≤",
                         target->isRatio            ? QString::number(target->limit)
                             : target->isDifference ? "baseline + " + amount(target->limit)
                                                    : amount(target->limit),
                         met ? "met" : "MISSED");
    }
    std::puts(qPrintable(line));
}

bool hasMissedTarget()
{
    return missedTarget;
}

} // namespace lumagrid::bench
