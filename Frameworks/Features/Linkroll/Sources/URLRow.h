#pragma once

#include <Pixelkern/SavedWebsiteRun.h>

#include <QUuid>

namespace lumagrid {

/// One row of the address list: the text as typed, and the address that it means.
class URLRow {
public:
    explicit URLRow(const QString& text = {}) { setText(text); }

    QUuid id = QUuid::createUuid();

    const QString& text() const { return m_text; }
    void setText(const QString& text)
    {
        m_text = text;
        m_url = WebsiteBatch::normalize(text);
    }

    const std::optional<QUrl>& url() const { return m_url; }
    bool isEmpty() const { return m_text.trimmed().isEmpty(); }
    bool isInvalid() const { return !m_url && !isEmpty(); }

    bool operator==(const URLRow&) const = default;

private:
    QString m_text;
    std::optional<QUrl> m_url;
};

} // namespace lumagrid
