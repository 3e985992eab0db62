#pragma once

#include <Storage/Files.h>

#include <QSet>

#include <sys/types.h>

namespace lumagrid {

/// While it lives, new browsers keep their files in a folder of the test's own, by which their processes are told
/// from any others on the machine.
class BrowserProcesses {
public:
    BrowserProcesses();
    ~BrowserProcesses();

    /// The living processes whose command line holds `text`.
    QList<pid_t> ids(const QByteArray& text = {});
    /// Signals the browser's processes, but not the shell that cleans up after them.
    void signal(int number, const QByteArray& text = {});
    /// Whether no process and no file is left.
    bool areGone();

private:
    QByteArray m_formerFolder = qgetenv("TMPDIR");
    TemporaryFolder m_folder;
    QSet<pid_t> m_groups;
};

} // namespace lumagrid
