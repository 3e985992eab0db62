#pragma once

#include <QString>

namespace lumagrid {

/// How many characters a reader sees in `text`.
qsizetype graphemeCount(const QString& text);
/// The first `count` of them.
QString graphemePrefix(const QString& text, qsizetype count);
/// `stem` followed by `suffix`, the stem cut between characters so that the name fits the file system's 255 bytes.
QString fittedFileName(const QString& stem, const QString& suffix = {});

} // namespace lumagrid
