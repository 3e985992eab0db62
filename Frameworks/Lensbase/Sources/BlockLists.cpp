/*
 * Reads the ad and tracker lists once, on first need, and hands out filters for either or both,
 * with a sentence on where they came from. Callers that arrive during the reading wait on promises
 * in the shared state and are all answered when it ends. A missing or unreadable list is no
 * failure: a few built-in hosts take its place and the description says so.
 */
#include "BlockLists.h"

#include <Browser/ContentFilter.h>
#include <Flow/Background.h>
#include <Flow/Promise.h>

#include <QFile>
#include <QLocale>

namespace lumagrid {

namespace {

/// The hosts that are blocked whatever the lists say, and so also without them.
constexpr auto adHosts = "||doubleclick.net^\n||googlesyndication.com^\n||adnxs.com^\n||amazon-adsystem.com^\n";
// The description gives the number of these hosts, 5, and of the advertising hosts, 4, in words of
// its own, so a change here needs one there.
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

// Gives the built-in hosts in every case and adds the file's list when it is usable, so that
// exactly one of name and problem is filled.
Read readList(const QString& path, const QString& name, const char* fallback)
{
    const auto floor = ContentFilter::parse(fallback);
    QFile file(path);
    if (file.open(QFile::ReadOnly)) {
        const QByteArray text = file.readAll();
        auto list = ContentFilter::parse(text);
        // A list without a rule, or one whose reading broke off, is refused as a whole. Otherwise
        // half a list would be described as if it were complete.
        if (const qsizetype count = ContentFilter::ruleCount(*list); count > 0 && file.error() == QFile::NoError)
            return {{std::move(list), floor},
                    QString(count == 1 ? "%1 (%2 rule)" : "%1 (%2 rules)").arg(name, QLocale().toString(count)),
                    {}};
        return {{floor}, {}, QString("%1 could not be read").arg(name)};
    }
    // The file could not be opened: if it exists it is unreadable, else the package is not
    // installed.
    return {{floor},
            {},
            file.exists() ? QString("%1 could not be read").arg(name) : QString("%1 is not installed").arg(name)};
}

struct Filters {
    std::shared_ptr<const ContentFilter> ads, trackers, both;
    QString description;
};

// With both lists present one sentence is enough. Otherwise each list gets its own, and the advice
// to install the package follows.
QString describe(const Read& ads, const Read& trackers)
{
    const QString source = QString("from Debian's package %1").arg(BlockLists::debianPackage);
    if (!ads.name.isEmpty() && !trackers.name.isEmpty())
        return QString("Ads are blocked by %1 and trackers by %2, %3.").arg(ads.name, trackers.name, source);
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

} // namespace

// Shared with the coroutines, so that a caller still waiting keeps it alive even when the
// BlockLists object is gone.
struct BlockLists::State {
    QString folder;
    std::optional<Filters> filters;
    QList<Promise<>> waiting;
    bool reading = false;
    TaskScope tasks;
};

BlockLists::BlockLists(const QString& folder) : m_state(std::make_shared<State>())
{
    m_state->folder = folder;
}

// Holds the state only weakly, because the state owns the scope in which this task runs and a
// strong reference would keep both alive for the length of the reading.
static Task<> readAll(std::weak_ptr<BlockLists::State> weak, QString folder)
{
    std::exception_ptr failure;
    std::optional<Filters> read;
    try {
        // The two lists are read side by side; the filters that use both share their rules.
        const Job<Read> ads([folder] { return readList(folder + "/easylist.txt", "EasyList", adHosts); });
        const Read trackers = co_await background(
            [folder] { return readList(folder + "/easyprivacy.txt", "EasyPrivacy", trackerHosts); });
        const Read advertising = co_await ads.wait();
        read = co_await background([advertising, trackers] {
            auto both = advertising.lists;
            both.insert(both.end(), trackers.lists.begin(), trackers.lists.end());
            return Filters{std::make_shared<ContentFilter>(advertising.lists),
                           std::make_shared<ContentFilter>(trackers.lists),
                           std::make_shared<ContentFilter>(std::move(both)), describe(advertising, trackers)};
        });
    } catch (...) {
        // The error is kept and not thrown on, so that the code below still runs and no waiter is
        // left hanging.
        failure = std::current_exception();
    }
    const auto state = weak.lock();
    if (!state)
        co_return;
    // Reset after a failure too, so that the next caller starts a new reading.
    state->reading = false;
    if (read)
        state->filters = std::move(read);
    // The list is emptied before anyone is answered, so a caller that asks again meanwhile is not
    // added to the list being walked.
    for (const Promise<>& waiter : std::exchange(state->waiting, {}))
        failure ? waiter.reject(failure) : waiter.resolve();
}

static Task<Filters> filtersOf(std::shared_ptr<BlockLists::State> state)
{
    if (!state->filters) {
        const Promise<> ready;
        // Queued before the reading starts, so that even one that ended at once would find this
        // waiter.
        state->waiting.append(ready);
        // Only the caller that turns the flag from false to true starts the reading; the others
        // just wait.
        if (!std::exchange(state->reading, true))
            state->tasks.start(readAll(state, state->folder));
        co_await ready.wait();
    }
    co_return *state->filters;
}

Task<std::shared_ptr<const ContentFilter>> BlockLists::filter(bool ads, bool trackers) const
{
    // With nothing to block there is no filter, and the lists are not even read.
    if (!ads && !trackers)
        co_return nullptr;
    const Filters filters = co_await filtersOf(m_state);
    co_return ads&& trackers ? filters.both : ads ? filters.ads : filters.trackers;
}

Task<QString> BlockLists::description() const
{
    co_return (co_await filtersOf(m_state)).description;
}

} // namespace lumagrid
