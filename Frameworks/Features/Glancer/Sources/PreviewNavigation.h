#pragma once

#include <QString>

#include <algorithm>

namespace lumagrid {

/// A position among the previewed images, always in range.
class PreviewNavigation {
public:
    PreviewNavigation(qint64 index = 0, qint64 count = 0) : m_count(std::max<qint64>(count, 0)) { move(index); }

    qint64 index() const { return m_index; }
    qint64 count() const { return m_count; }
    void move(qint64 step) { m_index += std::clamp(step, -m_index, std::max<qint64>(m_count - 1, 0) - m_index); }
    QString title() const { return QString("Frame %1 of %2").arg(m_count > 0 ? m_index + 1 : 0).arg(m_count); }

    bool operator==(const PreviewNavigation&) const = default;

private:
    qint64 m_index = 0;
    qint64 m_count;
};

} // namespace lumagrid
