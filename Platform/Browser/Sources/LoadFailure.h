#pragma once

#include <QString>

namespace lumagrid {

/// A sentence for one of Chromium's network error codes, such as "net::ERR_CONNECTION_REFUSED".
QString describeLoadFailure(const QString& code, const QString& host);

} // namespace lumagrid
