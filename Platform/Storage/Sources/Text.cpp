/*
 * Walks text with Qt's grapheme finder, so that counting and cutting take an emoji joined from
 * several code points as one character. The finder's positions are UTF-16 units, as `left`
 * expects.
 */
#include "Text.h"

#include <QTextBoundaryFinder>

#include <climits>

namespace lumagrid {

qsizetype graphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString graphemePrefix(const QString& text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (; count > 0; --count)
        if (finder.toNextBoundary() < 0)
            return text;
    return text.left(finder.position());
}

QString fittedFileName(const QString& stem, const QString& suffix)
{
    // The limit is in UTF-8 bytes, so both stem and suffix are measured after encoding, not by
    // their length.
    const qsizetype room = NAME_MAX - suffix.toUtf8().size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, stem);
    qsizetype end = 0;
    while (finder.toNextBoundary() > 0 && stem.left(finder.position()).toUtf8().size() <= room)
        end = finder.position();
    return stem.left(end) + suffix;
}

} // namespace lumagrid
