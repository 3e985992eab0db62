#pragma once

#include <QObject>

#include <functional>

namespace lumagrid {

/// How a second start on a data folder reaches the process that holds it.
namespace SingleInstance {
/// Calls `onSummons` at each such start, while `owner` lives.
void listen(const QString& folder, QObject* owner, const std::function<void()>& onSummons);
/// False when the holder does not answer.
bool summon(const QString& folder);
} // namespace SingleInstance

} // namespace lumagrid
