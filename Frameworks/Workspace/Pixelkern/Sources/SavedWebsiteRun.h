#pragma once

#include "Netprefs.h"

#include <QHash>
#include <QUrl>

namespace lumagrid {

/// The text by which an address is stored, compared and looked up.
inline QString absoluteText(const QUrl& url)
{
    return url.toString(QUrl::FullyEncoded);
}

/// Turns typed text into web addresses.
namespace WebsiteBatch {
QStringList samples();
/// The http or https address that a line means, if any.
std::optional<QUrl> normalize(const QString& text);
/// The distinct addresses of a text, one per line. Throws at the first line that is none.
QList<QUrl> parse(const QString& text);
} // namespace WebsiteBatch

/// Where one address of a website run stands.
struct WebsiteURLState {
    enum Kind { failed, pending, capturing, cancelRequested, cancelled, retryPending, complete };

    Kind kind = pending;
    /// Why it failed, or what a page that was captured said of itself, such as an error of its server.
    QString message;

    QString label() const;
    bool isActive() const { return canCancel() || kind == cancelRequested; }
    bool canCancel() const { return kind == pending || kind == capturing || kind == retryPending; }
    bool canRetry() const { return kind == failed || kind == cancelled; }

    bool operator==(const WebsiteURLState&) const = default;
};

/// What the workspace keeps of the website capture's setup. The maps are keyed by `absoluteText`.
struct SavedWebsiteRun {
    static constexpr std::pair<qint64, qint64> concurrencyRange{1, 10};
    static qint64 clampedConcurrency(qint64 value)
    {
        return qBound(concurrencyRange.first, value, concurrencyRange.second);
    }

    QList<QUrl> urls;
    Netprefs defaults;
    QHash<QString, Netprefs> overrides;
    QHash<QString, QString> failures;
    qint64 concurrency = 4;

    Netprefs options(const QString& address) const { return overrides.value(address, defaults); }

    bool operator==(const SavedWebsiteRun&) const = default;
};

template <>
inline constexpr auto json::fields<SavedWebsiteRun> =
    json::tolerant(field("urls", &SavedWebsiteRun::urls), field("defaults", &SavedWebsiteRun::defaults),
                   field("overrides", &SavedWebsiteRun::overrides), field("failures", &SavedWebsiteRun::failures),
                   field("concurrency", &SavedWebsiteRun::concurrency));

} // namespace lumagrid
