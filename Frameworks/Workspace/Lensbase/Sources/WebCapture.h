#pragma once

#include <Flow/Task.h>
#include <Imaging/Image.h>
#include <Pixelkern/Netprefs.h>

#include <QUrl>

/// Renders web pages off-screen.
namespace lumagrid::WebCapture {

/// The page as `options` ask for it, a pixel to a point, from a browser context that begins and ends with the call.
/// Any number may run side by side, and cancelling one ends it at once.
Task<Image> captureInNewBrowser(QUrl url, Netprefs options);

/// The address's host, or `fallback` when it has none.
inline QString hostName(const QUrl& url, const QString& fallback)
{
    return url.host().isEmpty() ? fallback : url.host();
}

} // namespace lumagrid::WebCapture
