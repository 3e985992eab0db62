#pragma once

#include <Flow/Task.h>
#include <Imaging/Image.h>
#include <Pixelkern/Netprefs.h>

#include <QUrl>

/// Renders web pages off-screen.
namespace lumagrid::WebCapture {

/// A captured page, and what its picture alone does not say.
struct Page {
    Page(Image image, QString note = {}) : image(std::move(image)), note(std::move(note)) {}

    Image image;
    /// Such as that the server answered with an error, whose page the picture then shows.
    QString note;
};

/// The page as `options` ask for it, a pixel to a point, from a browser context that begins and ends with the call.
/// Any number may run side by side, and cancelling one ends it at once.
Task<Page> captureInNewBrowser(QUrl url, Netprefs options);

/// What a page answered with a status of the server's errors says of itself; empty for any other status.
QString noteOnStatus(int status);

/// The address's host, or `fallback` when it has none.
inline QString hostName(const QUrl& url, const QString& fallback)
{
    return url.host().isEmpty() ? fallback : url.host();
}

} // namespace lumagrid::WebCapture
