#pragma once

#include <Desktop/Desktop.h>
#include <Imaging/Image.h>
#include <Pixelkern/SourceKind.h>

#include <QHash>

namespace lumagrid {

/// The chosen source and the sources there are: lists them, captures them, brings them forward and sends them keys.
class CaptureEngine {
public:
    /// What is chosen to capture, apart from what there is to choose from.
    struct Choice {
        QString source;
        quint32 displayID = 0;
        quint32 windowID = 0;
        bool autofocus = true;
        QRectF area;
        bool operator==(const Choice&) const = default;
    };
    /// A screenshot and the rectangle that it shows.
    struct Shot {
        Image image;
        QRectF bounds;
    };
    struct WindowFrame {
        QRectF frame;
        QString owner;
    };

    /// As of the last `refresh`.
    QList<Display> displays;
    QList<DesktopWindow> windows;
    quint32 displayID = dependency<Desktop>().mainDisplayID();
    /// 0 for none.
    quint32 windowID = 0;
    /// A text that is no `SourceKind` is taken for the screen.
    QString source = SourceKind::screen;
    bool autofocus = true;
    QHash<quint32, Image> windowThumbnails;
    QHash<quint32, Image> displayThumbnails;
    /// In points from the top left of the display `displayID`.
    QRectF area{0, 0, 800, 600};
    bool areaSaved = false;
    quint32 areaDisplayID = 0;
    /// What the last `screenshot` showed, in global points.
    QRectF captureBounds;
    bool includeOwnPanels = false;

    Choice choice() const { return {source, displayID, windowID, autofocus, area}; }
    /// A display of 0 leaves the chosen one.
    void choose(const Choice& choice);

    /// Reads the lists anew and, unless `keepSelection`, replaces a selection that is gone by the first entry.
    Task<> refresh(bool keepSelection);
    Task<> refreshThumbnails();
    /// The listed entries that `displayID` and `windowID` name.
    std::optional<Display> selectedDisplay() const;
    std::optional<DesktopWindow> selectedWindow() const;
    bool selectedSourceAvailable() const;
    QString sourceLabel() const;
    static QString displayName(quint32 displayID);
    /// The application's name and the window's title.
    static QString windowLabel(const DesktopWindow& window);

    /// The selected source at twice its size in points.
    Task<Image> screenshot();
    Task<Shot> screenshotDisplay(QPointF containing);
    /// The topmost window of another program under the point.
    static std::optional<WindowFrame> windowFrame(QPointF at);
    /// The part `to` of an image that shows the rectangle `showing`.
    static std::optional<Image> crop(const Image& image, const QRectF& showing, const QRectF& to);

    /// Asks for the selected window to come forward, without waiting for it.
    bool focusTarget() const;
    bool targetIsFrontmost() const;
    quint32 targetDisplayID() const;

    /// "None" and unknown names press nothing.
    void sendKey(const QString& name) const;
    void sendRecordedKey(quint16 keyCode, quint64 modifiers) const;

private:
    static bool isLargeEnough(const DesktopWindow& window);
    /// Where the selected window shows on its display now; nothing when its centre is on none.
    std::optional<QRectF> windowRectOnDisplay() const;
    QRectF screenRect() const;
    Task<Image> screenshotOf(QRectF rect) const;
};

} // namespace lumagrid
