#pragma once

#include <QString>

namespace lumagrid {

/// A claim on a folder that one holder has at a time, on a file of the owner's alone inside it. It ends with its
/// process however that ends.
class FolderLock {
public:
    static constexpr const char* fileName = ".lock";

    explicit FolderLock(const QString& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    /// Someone else had the folder first. False on a file system without locks.
    bool isRefused() const { return m_refused; }

private:
    int m_descriptor;
    bool m_refused;
};

} // namespace lumagrid
