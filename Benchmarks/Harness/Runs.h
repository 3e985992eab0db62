#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace lumagrid::bench {

/// Takes `count` screenshots of the display without an interval or a countdown, pressing `key` after each unless it
/// is "None", and answers when each was stored, in milliseconds from the start. `stored` hears of each as it is stored,
/// by its number from 1. Throws what ended the run with an error.
QList<double> runWithoutInterval(qint64 count, const QString& key = "None",
                                 const std::function<void(qsizetype)>& stored = {});

} // namespace lumagrid::bench
