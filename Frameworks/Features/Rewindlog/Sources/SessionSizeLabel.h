#pragma once

#include <Flow/Task.h>
#include <Pixelkern/CaptureSession.h>
#include <Stylekit/Label.h>

namespace lumagrid {

/// The size of a session's files, added up off the main thread.
class SessionSizeLabel : public Label {
public:
    void setSession(const CaptureSession& session, const QString& root);

private:
    Task<> measure(QString root);

    CaptureSession m_session;
    bool m_stale = false;
    TaskScope m_tasks;
};

} // namespace lumagrid
