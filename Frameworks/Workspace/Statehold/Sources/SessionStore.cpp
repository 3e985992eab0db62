/*
 * Loads the data folder as the store is constructed, and gives the other methods their clock and a
 * way to turn exceptions into `error`. Construction does not throw for a failed load or write
 * check; it leaves a message instead.
 */
#include "SessionStore.h"

#include <Flow/Clock.h>

namespace lumagrid {

static QString migratedDefaultFolder()
{
    // Migration goes first, and only when no folder was given.
    DataFolderMigration::migrateDefaultFolder();
    return DataFolder::defaultPath();
}

SessionStore::SessionStore(const std::optional<QString>& folder)
    : root(folder ? *folder : migratedDefaultFolder()), m_folder(root)
{
    QStringList problems;
    try {
        problems = load();
    } catch (const std::exception& failure) {
        error = QString("Could not load capture history: ") + failure.what();
        return;
    }
    if (!problems.isEmpty())
        error = problems.join("\n\n");
    // Found out at the first save, it would cost the work done until then.
    try {
        // Skipped when another process holds the folder, as nothing will be saved then.
        if (!isFolderInUse())
            checkFolderIsWritable(root);
    } catch (const std::exception& failure) {
        // Goes in front, so the message about saving is read before the load problems.
        problems.prepend(QString("Lumagrid can show the capture history, but cannot save changes to it: ")
                         + failure.what());
        error = problems.join("\n\n");
    }
}

SessionStore::~SessionStore() = default;

Date SessionStore::now()
{
    return Date::from(dependency<Clock>().date());
}

bool SessionStore::attempt(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
}

Task<bool> SessionStore::attempt(Task<> work)
{
    try {
        co_await work;
        co_return true;
    } catch (const std::exception& failure) {
        error = failure.what();
        co_return false;
    }
}

} // namespace lumagrid
