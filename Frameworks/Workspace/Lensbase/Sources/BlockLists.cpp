/*
 * Reads the ad and tracker lists on a worker, builds a page filter for each wanted combination of
 * switches, and says in words which lists are in use. `filter` and `description` both go through
 * `listsOf`, which reads the files behind a `Once`; `filter` then builds its combination behind
 * another. Whoever asks while a value is being made waits for that same work. A failure reaches
 * those who waited but is not kept, so a later call tries again.
 */
#include "BlockLists.h"

#include <Browser/ContentFilter.h>
#include <Flow/Background.h>
#include <Flow/Promise.h>

#include <QFile>
#include <QLocale>

#include <malloc.h>

namespace lumagrid {

namespace {

/// The hosts that are blocked whatever the lists say, and so also without them.
constexpr auto adHosts = "||doubleclick.net^\n||googlesyndication.com^\n||adnxs.com^\n||amazon-adsystem.com^\n";
// `describe` states the number of hosts here, 5, and of the ad hosts, 4, as plain text, so adding
// or dropping a host means changing it there too.
constexpr auto trackerHosts = "||google-analytics.com^\n||googletagmanager.com^\n||hotjar.com^\n"
                              "||scorecardresearch.com^\n||segment.io^\n";

struct Read {
    /// The list, if it could be read, and the hosts that are blocked in any case.
    std::vector<std::shared_ptr<const ContentFilter::List>> lists;
    /// "EasyList (74,112 rules)", or nothing when the list was missing.
    QString name;
    /// Why the list is missing.
    QString problem;
};

Read readList(const QString& path, const QString& name, const char* fallback)
{
    const auto floor = ContentFilter::parse(fallback);
    QFile file(path);
    if (file.open(QFile::ReadOnly)) {
        const QByteArray text = file.readAll();
        auto list = ContentFilter::parse(text);
        // A file that opens but yields no rule, such as an empty one, counts as unreadable, and so
        // does one whose reading broke off: part of a list is not passed off as the whole.
        if (const qsizetype count = ContentFilter::ruleCount(*list); count > 0 && file.error() == QFile::NoError)
            return {{std::move(list), floor},
                    QString(count == 1 ? "%1 (%2 rule)" : "%1 (%2 rules)").arg(name, QLocale().toString(count)),
                    {}};
        return {{floor}, {}, QString("%1 could not be read").arg(name)};
    }
    return {{floor},
            {},
            file.exists() ? QString("%1 could not be read").arg(name) : QString("%1 is not installed").arg(name)};
}

struct Lists {
    Read ads;
    Read trackers;
    QString description;
};

QString describe(const Read& ads, const Read& trackers)
{
    const QString source = QString("from Debian's package %1").arg(BlockLists::debianPackage);
    if (!ads.name.isEmpty() && !trackers.name.isEmpty())
        return QString("Ads are blocked by %1 and trackers by %2, %3.").arg(ads.name, trackers.name, source);
    // If only EasyList is missing, this says "EasyList is not installed, so only 4 advertising
    // hosts are blocked.", then what blocks the trackers, then which package to install.
    QStringList sentences;
    if (!ads.name.isEmpty())
        sentences << QString("Ads are blocked by %1, %2.").arg(ads.name, source);
    else
        sentences << QString("%1, so only 4 advertising hosts are blocked.").arg(ads.problem);
    if (!trackers.name.isEmpty())
        sentences << QString("Trackers are blocked by %1, %2.").arg(trackers.name, source);
    else
        sentences << QString("%1, so only 5 tracking hosts are blocked.").arg(trackers.problem);
    sentences << QString("Install the package %1 for the full lists.").arg(BlockLists::debianPackage);
    return sentences.join(' ');
}

/// A value made once on a worker, for all who ask for it meanwhile.
template <class T> struct Once {
    std::optional<T> value;
    QList<Promise<>> waiting;
    bool making = false;
};

template <class T> Task<> make(std::shared_ptr<Once<T>> once, std::function<T()> work)
{
    std::exception_ptr failure;
    try {
        once->value = co_await background([work] {
            T made = work();
            // Parsing leaves much memory free in the workers' own pools.
            malloc_trim(0);
            return made;
        });
    } catch (...) {
        failure = std::current_exception();
    }
    // Cleared before anyone is woken, so that a waiter who asks again after a failure starts new
    // work instead of waiting for work that has ended.
    once->making = false;
    // The list is emptied first, as a woken waiter may ask again and append to it during the loop.
    for (const Promise<>& waiter : std::exchange(once->waiting, {}))
        failure ? waiter.reject(failure) : waiter.resolve();
}

template <class T>
Task<T> madeOnce(std::shared_ptr<Once<T>> once, std::shared_ptr<TaskScope> tasks, std::function<T()> work)
{
    // The first to ask starts the work; those who come before it ends only queue a promise, and
    // their own `work` goes unused. The promise is queued before the start, so `make` finds it
    // however soon it ends.
    if (!once->value) {
        const Promise<> ready;
        once->waiting.append(ready);
        if (!std::exchange(once->making, true))
            tasks->start(make(once, std::move(work)));
        co_await ready.wait();
    }
    co_return *once->value;
}

} // namespace

struct BlockLists::State {
    QString folder;
    std::shared_ptr<Once<Lists>> lists = std::make_shared<Once<Lists>>();
    /// For ads, trackers and both, each made when first asked for.
    std::array<std::shared_ptr<Once<std::shared_ptr<const ContentFilter>>>, 3> filters{
        std::make_shared<Once<std::shared_ptr<const ContentFilter>>>(),
        std::make_shared<Once<std::shared_ptr<const ContentFilter>>>(),
        std::make_shared<Once<std::shared_ptr<const ContentFilter>>>()};
    TaskScope tasks;
};

BlockLists::BlockLists(const QString& folder) : m_state(std::make_shared<State>())
{
    m_state->folder = folder;
}

static Task<Lists> listsOf(std::shared_ptr<BlockLists::State> state)
{
    // The pointer to the scope shares ownership of the whole `State` and keeps it alive during the
    // wait. The folder is copied, so the worker does not touch `State`.
    co_return co_await madeOnce<Lists>(
        state->lists, std::shared_ptr<TaskScope>(state, &state->tasks), [folder = state->folder] {
            Lists lists{readList(folder + "/easylist.txt", "EasyList", adHosts),
                        readList(folder + "/easyprivacy.txt", "EasyPrivacy", trackerHosts),
                        {}};
            lists.description = describe(lists.ads, lists.trackers);
            return lists;
        });
}

Task<std::shared_ptr<const ContentFilter>> BlockLists::filter(bool ads, bool trackers) const
{
    if (!ads && !trackers)
        co_return nullptr;
    const Lists lists = co_await listsOf(m_state);
    // With both switches on and both files read, `used` ends up with four lists: EasyList, the ad
    // hosts, EasyPrivacy and the tracker hosts.
    auto used = ads ? lists.ads.lists : lists.trackers.lists;
    if (ads && trackers)
        used.insert(used.end(), lists.trackers.lists.begin(), lists.trackers.lists.end());
    // Ads alone use slot 0, trackers alone slot 1 and both slot 2. The lists stay as first read,
    // so the filter in a slot fits every later call with the same switches.
    co_return co_await madeOnce<std::shared_ptr<const ContentFilter>>(
        m_state->filters[ads && trackers ? 2
                             : ads       ? 0
                                         : 1],
        std::shared_ptr<TaskScope>(m_state, &m_state->tasks),
        [used] { return std::make_shared<const ContentFilter>(used); });
}

Task<QString> BlockLists::description() const
{
    co_return (co_await listsOf(m_state)).description;
}

} // namespace lumagrid
