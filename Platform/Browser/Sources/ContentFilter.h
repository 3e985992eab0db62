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

    /// Decides by all `lists` at once: an exception of one lets through what another blocks. Gathering their hiding
    /// rules takes a while too.
    explicit ContentFilter(std::vector<std::shared_ptr<const List>> lists);

    /// Whether a request for `url` made by a document of `contextHost` (empty when unknown) is refused. A page's own
    /// document is never asked about.
    bool blocks(const QString& url, const QString& contextHost, Resource type) const;
    /// The style sheet that hides what the lists hide in a document of `host` whose elements have the classes and
    /// identifiers `keys` (".name" and "#name"). Most generic rules need one of them, so a document is given only those
    /// that can match there: all of them would take a document longer to read than the rest of the page.
    QString hidingStyle(const QString& host, const QStringList& keys) const;

private:
    struct Hiding;

    std::vector<std::shared_ptr<const List>> m_lists;
    std::shared_ptr<const Hiding> m_hiding;
};

} // namespace lumagrid
