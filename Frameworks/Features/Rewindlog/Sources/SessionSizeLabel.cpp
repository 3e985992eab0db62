#include "SessionSizeLabel.h"

#include "HistorySession.h"

#include <Flow/Background.h>

namespace lumagrid {

void SessionSizeLabel::setSession(const CaptureSession& session, const QString& root)
{
    if (session.id != m_session.id)
        clear();
    else if (session.frames.isSharedWith(m_session.frames))
        return;
    m_session = session;
    m_stale = true;
    if (m_tasks.isIdle())
        m_tasks.start(measure(root));
}

Task<> SessionSizeLabel::measure(QString root)
{
    // One at a time, as a run adds frames faster than thousands can be measured.
    while (std::exchange(m_stale, false)) {
        const CaptureSession session = m_session;
        const qint64 bytes = co_await background([=] { return HistorySession::totalBytes(session, root); });
        if (session.id == m_session.id)
            setText(QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat));
    }
}

} // namespace lumagrid
