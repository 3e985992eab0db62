#include "SessionStore.h"

#include <Flow/Clock.h>

namespace lumagrid {

static QString migratedDefaultFolder()
{
    DataFolderMigration::migrateDefaultFolder();
    return DataFolder::defaultPath();
}

SessionStore::SessionStore(const std::optional<QString>& folder)
    : root(folder ? *folder : migratedDefaultFolder()), m_folder(root)
{
    try {
        load();
    } catch (const std::exception& failure) {
        error = QString("Could not load capture history: ") + failure.what();
        return;
    }
    // Found out at the first save, it would cost the work done until then.
    try {
        if (!isFolderInUse())
            checkFolderIsWritable(root);
    } catch (const std::exception& failure) {
        error = QString("Lumagrid can show the capture history, but cannot save changes to it: ") + failure.what();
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
