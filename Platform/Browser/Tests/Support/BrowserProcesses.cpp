/*
 * Points TMPDIR at a temporary folder for as long as the object lives and finds the processes
 * started under it by looking for that path in /proc. A session leader whose environment holds the
 * path has its id remembered, and processes are then matched by group, so a group stays known
 * after its leader has ended.
 */
#include "BrowserProcesses.h"

#include <Testing/Testing.h>

#include <csignal>
#include <unistd.h>

namespace lumagrid {

static QByteArray processFile(const QString& id, const char* name)
{
    QFile file(QString("/proc/%1/%2").arg(id, name));
    return file.open(QFile::ReadOnly) ? file.readAll() : QByteArray();
}

BrowserProcesses::BrowserProcesses()
{
    qputenv("TMPDIR", QFile::encodeName(m_folder.path()));
}

BrowserProcesses::~BrowserProcesses()
{
    // A null array means that the variable was unset before, as opposed to set but empty.
    if (m_formerFolder.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", m_formerFolder);
}

QList<pid_t> BrowserProcesses::ids(const QByteArray& text)
{
    const QByteArray folder = QFile::encodeName(m_folder.path());
    const QStringList all = QDir("/proc").entryList({"[0-9]*"}, QDir::Dirs);
    // Chromium's helpers write their titles over their environment, so they are known by their process group.
    for (const QString& id : all)
        if (id.toInt() == getsid(id.toInt()) && processFile(id, "environ").contains(folder))
            m_groups.insert(id.toInt());

    QList<pid_t> found;
    for (const QString& id : all) {
        const QByteArray command = m_groups.contains(getpgid(id.toInt())) ? processFile(id, "cmdline") : "";
        // A zombie's command line is empty, yet it would contain the empty default `text`, so
        // emptiness is ruled out first.
        if (!command.isEmpty() && command.contains(text))
            found.append(id.toInt());
    }
    return found;
}

void BrowserProcesses::signal(int number, const QByteArray& text)
{
    const QList<pid_t> keepers = ids("browser-keeper");
    for (const pid_t id : ids(text))
        if (!keepers.contains(id))
            kill(id, number);
}

bool BrowserProcesses::areGone()
{
    return ids().isEmpty() && filesIn(m_folder.path()).isEmpty();
}

} // namespace lumagrid
