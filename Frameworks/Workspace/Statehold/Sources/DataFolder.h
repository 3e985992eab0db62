#pragma once

#include <Storage/Files.h>
#include <Storage/FolderLock.h>
#include <Storage/Json.h>

#include <QSet>

namespace lumagrid {

/// The stored records of the workspace. Only one process writes them, and never over a file that it has not loaded.
class DataFolder {
public:
    static constexpr const char* sessions = "sessions.json";
    static constexpr const char* preferences = "preferences.json";
    static constexpr const char* websiteRun = "website-run.json";
    static constexpr const char* actionSettings = "action-capture.json";
    static constexpr const char* captureArea = "capture-area.json";
    static constexpr const char* presets = "presets.json";
    /// The files that exports are writing under temporary names elsewhere, which a kill would leave behind.
    static constexpr const char* unfinishedFiles = "unfinished-exports";

    enum class IfUnreadable { fail, skip };

    static QString defaultPath();

    explicit DataFolder(QString path) : m_path(std::move(path)) {}

    /// Creates the folder and claims it, and removes what a kill left of its files and of exports. Throws when either
    /// fails.
    void open();
    bool isInUse() const { return m_lock && m_lock->isRefused(); }

    /// Nothing when the file is missing. Throws when it does not hold the record. `mend` may change the bytes first.
    template <class Record>
    std::optional<Record> load(const QString& name, IfUnreadable ifUnreadable,
                               const std::function<void(QByteArray&)>& mend = {})
    {
        auto bytes = read(name, ifUnreadable);
        if (!bytes)
            return std::nullopt;
        if (mend)
            mend(*bytes);
        Record record = json::decode<Record>(*bytes);
        m_known.insert(name);
        return record;
    }
    /// Moves a file that could not be loaded out of the way, and answers the name that it has now. Throws.
    QString keepAside(const QString& name) const;
    /// A file of that name that was not loaded is first moved aside.
    void write(const QString& name, QByteArrayView bytes);
    /// Like `write`, for a replacement of that file that a worker has written and flushed.
    void adopt(const QString& name, ReplacementFile& file);

private:
    std::optional<QByteArray> read(const QString& name, IfUnreadable ifUnreadable) const;
    void checkClaim() const;
    void moveAsideIfUnknown(const QString& name) const;

    QString m_path;
    std::optional<FolderLock> m_lock;
    /// The files that this object has loaded or written.
    QSet<QString> m_known;
};

/// The one-time move of the folder that the program had under its earlier name. Both answer whether it moved.
namespace DataFolderMigration {
inline constexpr const char* legacyFolderName = "Brindlecap";
bool migrateDefaultFolder();
bool migrate(const QString& from, const QString& to);
} // namespace DataFolderMigration

} // namespace lumagrid
