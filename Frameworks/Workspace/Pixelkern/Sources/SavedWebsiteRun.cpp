/*
 * Reads typed text into distinct web addresses and words the state of each capture. parse splits
 * the text into lines and leaves the judgement of each to normalize, whose empty result it turns
 * into an error.
 */
#include "SavedWebsiteRun.h"

#include "CaptureError.h"

#include <QRegularExpression>
#include <QSet>

namespace lumagrid {

QStringList WebsiteBatch::samples()
{
    return {"https://example.com", "https://example.org", "https://example.net"};
}

std::optional<QUrl> WebsiteBatch::normalize(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || std::ranges::any_of(trimmed, [](QChar character) { return character.isSpace(); }))
        return std::nullopt;
    // A text without "://" is taken as a host, unless it opens with a scheme, which is then mistyped: "https:/a" would
    // become the host "https". A colon followed by a port is not a scheme.
    static const QRegularExpression mistypedScheme("^[a-z][a-z0-9+.-]*:(?!\\d*([/?#]|$))",
                                                   QRegularExpression::CaseInsensitiveOption);
    const bool hasScheme = trimmed.contains("://");
    if (!hasScheme && mistypedScheme.match(trimmed).hasMatch())
        return std::nullopt;
    const QUrl url(hasScheme ? trimmed : "https://" + trimmed);
    if (!url.isValid() || (url.scheme() != "https" && url.scheme() != "http") || url.host().isEmpty()
        || url.host() == "http" || url.host() == "https")
        return std::nullopt;
    return url;
}

QList<QUrl> WebsiteBatch::parse(const QString& text)
{
    // Matches vertical white space, including U+0085 and U+2028. A "\r\n" splits twice, and the
    // empty piece between is skipped.
    static const QRegularExpression lineBreak("\\v");
    QList<QUrl> urls;
    QSet<QString> seen;
    for (const QString& untrimmed : text.split(lineBreak)) {
        const QString line = untrimmed.trimmed();
        if (line.isEmpty())
            continue;
        const auto url = normalize(line);
        if (!url)
            throw CaptureError::invalid("Invalid website URL: " + line);
        // The set only answers whether an address was seen; the list keeps the order of first
        // appearance.
        if (!seen.contains(absoluteText(*url)))
            urls.append(*url);
        seen.insert(absoluteText(*url));
    }
    return urls;
}

QString WebsiteURLState::label() const
{
    if ((kind == failed || kind == complete) && !message.isEmpty())
        return message;
    // Indexed by kind, so the texts must follow the order of the enumerators.
    return std::array{"Capture failed",    "Capture pending", "Capturing",       "Cancel requested",
                      "Capture cancelled", "Retry pending",   "Capture complete"}[kind];
}

} // namespace lumagrid
