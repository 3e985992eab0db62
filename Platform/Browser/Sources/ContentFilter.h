#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace lumagrid {

/// Rules in the syntax of the common ad-blocking lists (EasyList and the like), which decide the requests that a page
/// may make and hide parts of its documents. Rules with options that it does not know are left out, so that it never
/// blocks more than a list means.
class ContentFilter {
public:
    enum class Resource {
        subdocument,
        stylesheet,
        script,
        image,
        font,
        media,
        object,
        xmlhttprequest,
        ping,
        websocket,
        other
    };

    /// One list, parsed.
    class List;
    /// Parses the text of a list. It takes a while for a large one: call it off the main thread.
    static std::shared_ptr<const List> parse(const QByteArray& text);
    /// How many of the list's rules are used.
    static qsizetype ruleCount(const List& list);

    /// Decides by all `lists` at once: an exception of one lets through what another blocks. Builds the hiding
    /// script, which also takes a while.
    explicit ContentFilter(std::vector<std::shared_ptr<const List>> lists);

    /// Whether a request for `url` made by a document of `contextHost` (empty when unknown) is refused. A page's own
    /// document is never asked about.
    bool blocks(const QString& url, const QString& contextHost, Resource type) const;
    /// Runs at the start of every document, in a world of its own, and hides what the lists hide there.
    const QString& hidingScript() const { return m_hidingScript; }
    /// The same as a JSON string, made once: writing a megabyte of JSON takes the main thread 20 ms.
    const QByteArray& hidingScriptJson() const { return m_hidingScriptJson; }

private:
    std::vector<std::shared_ptr<const List>> m_lists;
    QString m_hidingScript;
    QByteArray m_hidingScriptJson;
};

} // namespace lumagrid
