#pragma once

#include <QObject>

#include <functional>

namespace lumagrid {

/// How a second start on a data folder reaches the process that holds it, through a socket that only the user can
/// reach: in the user's runtime folder, else in the data folder itself.
namespace SingleInstance {
/// Where the socket of `folder` is, or nothing when no folder fit for it exists.
QString socketPath(const QString& folder);
/// Calls `onSummons` at each such start, while `owner` lives. Only the holder of the data folder listens, so a socket
/// left by a crash is taken over.
void listen(const QString& folder, QObject* owner, const std::function<void()>& onSummons);
/// False when the holder does not answer.
bool summon(const QString& folder);
} // namespace SingleInstance

} // namespace lumagrid
