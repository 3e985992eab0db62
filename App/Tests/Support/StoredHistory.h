#pragma once

#include <Pixelkern/CaptureSession.h>

#include <QSize>

namespace lumagrid {

/// Fills a data folder before the program starts. It is written when this is dropped.
class StoredHistory {
public:
    explicit StoredHistory(QString dataFolder) : m_folder(std::move(dataFolder)) {}
    ~StoredHistory();

    /// Appends a capture with that name and source label. Its frames are titled "Mail 1", "Mail 2" and so on, and
    /// take turns at a few pictures. The reference lasts until the next is added.
    CaptureSession& add(const QString& name, int frames, QSize size = {640, 400});
    CaptureSession& addDocument(const QString& name, int pages);

    /// Where exports go without a file panel.
    static QString exportFolder(const QString& dataFolder) { return dataFolder + "/../Exports"; }

private:
    QString m_folder;
    Date m_start = Date::now();
    QList<CaptureSession> m_sessions;
};

} // namespace lumagrid
