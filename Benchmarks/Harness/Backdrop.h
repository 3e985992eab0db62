#pragma once

#include <Storage/Files.h>

#include <QProcess>

namespace lumagrid::bench {

/// Covers the display with a sample screen while it lives. It is another program's window, as ours are not captured.
class Backdrop {
public:
    explicit Backdrop(int sampleScreen = 0);
    ~Backdrop();

private:
    TemporaryFolder m_folder;
    QProcess m_viewer;
};

} // namespace lumagrid::bench
