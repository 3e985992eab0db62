#pragma once

#include <QStringList>

namespace lumagrid {

/// What a file panel offers. Empty fields keep the panel's own choice.
struct FilePanel {
    /// The title of the confirm button.
    QString prompt;
    /// Where the panel starts; when empty, where the last panel was confirmed, else the home folder.
    QString folder;
    /// Saving: the proposed file name, whose extension is the one type allowed.
    QString name;
    /// Opening: the extensions allowed, without the full stop.
    QStringList extensions;

    /// The extensions of every image format that can be read.
    static QStringList imageExtensions();

    bool operator==(const FilePanel&) const = default;
};

} // namespace lumagrid
