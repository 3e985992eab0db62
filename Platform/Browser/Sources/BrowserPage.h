#pragma once

#include "BrowserConnection.h"

#include <QImage>
#include <QUrl>

#include <map>

namespace lumagrid {

/// One off-screen page, which does one thing at a time. Its operations throw `Error` with a sentence fit to show, or
/// `TimeoutError` after `BrowserConnection::timeLimit`. Dropping it ends whatever the page does, a spinning script too.
class BrowserPage final : BrowserConnection::Listener {
public:
    /// A document of one of the page's frames, for as long as it is shown.
    struct Document {
        QString session;
        qint64 context = 0;
        bool operator<(const Document& other) const
        {
            return std::tie(session, context) < std::tie(other.session, other.context);
        }
    };

    struct Settings {
        QSize viewport;
        /// Runs in each document of the main frame before the document's own scripts.
        QString startScript;
        /// Decides every request of the page and hides parts of its documents, when there is one.
        std::shared_ptr<const ContentFilter> filter;
        /// Runs in each document of every frame, in other processes too, before the document's own scripts, in a world
        /// of its own: it shares the document with the page's scripts, and none of its variables.
        QString frameScript;
        /// The frame script's world, and only that, can call `window[bindingName](text)`, which reaches `received`. The
        /// script that `received` may answer with runs in the caller's world of the same document.
        QString bindingName;
        std::function<Task<QString>(BrowserPage* page, Document document, QString text)> received;
    };

    enum class Stage { requested, committed, parsed, loaded };

    /// Pages come from `Browser::openPage`.
    BrowserPage(std::shared_ptr<BrowserConnection> connection, Settings settings);
    ~BrowserPage();
    BrowserPage(const BrowserPage&) = delete;
    BrowserPage& operator=(const BrowserPage&) = delete;
    Task<> open();

    /// Loads an http or https address as far as `stage`. Should the page move on to another document by itself, later
    /// operations wait for that one to get as far.
    Task<> load(QUrl url, Stage stage);
    /// The value of `script`, or of the promise that it gives once that settles.
    Task<QJsonValue> evaluate(QString script);
    /// The same in one frame's document, which may have gone meanwhile.
    Task<QJsonValue> evaluate(QString script, Document document);
    /// The same in the page's own world of the document whose frame script's world is `document`.
    Task<QJsonValue> evaluateInPage(QString script, Document document);
    /// What the viewport shows or, given a `height`, that much of the page from its top. A pixel is a point.
    Task<QImage> snapshot(std::optional<int> height = {});
    /// In every frame, hides what the filter hides there and takes the images, frames and other elements whose source
    /// was blocked out of the layout, so that they leave no gap or broken image.
    Task<> applyFilter();
    /// Ends the current operation, and any later one, with `CancellationError`.
    void close();

private:
    void handle(const QString& event, const QJsonObject& parameters, const QString& session) override;
    void prepareFrames(const QString& session);
    void fail(std::exception_ptr failure) override;
    void blocked(const QString& session, const QString& frame, const QString& url) override;
    Task<> applyFilter(QString session, QString frame);
    void setStage(Stage stage);
    void noteWorld(const QJsonObject& context, const QString& session);
    Task<> answer(Document document, QString text);
    Task<> navigate(QUrl url);
    Task<> reachWantedStage();
    Task<QJsonObject> call(QString method, QJsonObject parameters = {}, QString session = {});
    Task<QJsonObject> callOnDocument(QString method, QJsonObject parameters);

    std::shared_ptr<BrowserConnection> m_connection;
    Settings m_settings;
    QString m_context;
    QString m_session;
    /// The sessions of frames that run in other processes.
    QStringList m_frameSessions;
    QString m_mainFrame;
    /// The load that brought the main frame's document; empty while that is the blank one.
    QString m_loader;
    /// The address whose place an error page has taken.
    QUrl m_unreachable;
    Stage m_stage = Stage::loaded;
    Stage m_wantedStage = Stage::loaded;
    bool m_callsDocument = false;
    /// The blocked addresses of each frame, with the session that the frame's document runs in.
    std::map<std::pair<QString, QString>, QStringList> m_blocked;
    std::exception_ptr m_failure;
    Promise<> m_changed;
    /// The page's own world of each frame, by session and frame.
    std::map<std::pair<QString, QString>, qint64> m_pageWorlds;
    /// The frame of each document of the frame script's world.
    std::map<Document, QString> m_scriptWorlds;
    TaskScope m_tasks;
};

} // namespace lumagrid
