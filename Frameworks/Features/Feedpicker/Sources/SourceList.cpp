/*
 * Shows displays or windows as a grid of tiles, and in their place a notice when there are none or
 * a failure with a retry button. The widget holds no choice of its own: a click goes through the
 * store to the feature's state, and the observer hands the new list and chosen ID back to the
 * tiles. Both kinds share this code and differ in the list they read, the setter they call and
 * their texts. The header is a separate widget that follows the same store.
 */
#include "SourceList.h"

#include "SourcePicture.h"

#include <Desktop/Desktop.h>
#include <Stylekit/ItemView.h>
#include <Stylekit/Stylekit.h>

#include <QPainter>

namespace lumagrid {

using namespace WorkspaceTheme;
using State = FeedpickerFeature::State;

namespace {

// Draws the tiles and answers for their clicks. An index passed to paintItem() or item() is a
// position in m_sources, so the IDs given to the base class must keep that order.
class SourceTiles : public ItemView {
public:
    SourceTiles(const QString& name, QString symbol, std::function<void(quint32)> choose, std::function<void()> open)
        : ItemView(name,
                   {.height = 136,
                    .columnWidth = 170,
                    .stretches = true,
                    .spacing = 10,
                    .padding = 10,
                    .radius = radius,
                    .selectsOnMove = true}),
          m_symbol(std::move(symbol)), m_choose(std::move(choose)), m_open(std::move(open))
    {}

    void setSources(const QList<CaptureSourceItem>& sources, quint32 chosen)
    {
        // exchange() returns the old list, which is compared with the new one. Only a changed list
        // scrolls to the chosen tile; a mere change of choice leaves the view where it is.
        const bool relisted = std::exchange(m_sources, sources) != sources;
        m_chosen = chosen;
        QList<QUuid> ids;
        // The base class wants a QUuid, so one is derived from the number: source 7 becomes
        // 00000007 followed by zeros. The same source thus keeps its identity from one refresh to
        // the next.
        for (const CaptureSourceItem& source : sources)
            ids.append(QUuid(source.id, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
        setItems(ids);
        if (relisted)
            reveal(std::ranges::find(sources, chosen, &CaptureSourceItem::id) - sources.begin());
    }

private:
    static constexpr double radius = 8;

    void paintItem(QPainter& painter, qsizetype index, const QRect& rect) const override
    {
        const CaptureSourceItem& source = m_sources[index];
        const bool chosen = source.id == m_chosen;
        RoundedBox{white,
                   chosen                 ? ink
                       : isHovered(index) ? border.darker(125)
                                          : border,
                   radius, chosen ? 2.0 : 1.0}
            .paint(painter, rect);
        // The bottom 30 pixels are left to the caption. In a tile 136 high the picture gets 136 -
        // 7 - 30 = 99.
        paintSourcePicture(painter, rect.adjusted(7, 7, -7, -30), source.thumbnail, m_symbol);
        const QRect caption(rect.left() + 9, rect.bottom() - 27, rect.width() - 18, 24);
        // A chosen title gives up 18 pixels on the right: 13 for the checkmark and 5 as a gap.
        paintText(painter, caption.adjusted(0, 0, chosen ? -18 : 0, 0), source.title,
                  {.size = 11, .weight = chosen ? QFont::Medium : QFont::Normal});
        if (chosen)
            paintSymbol(painter, caption.adjusted(caption.width() - 13, 0, 0, 0), "checkmark.circle.fill", 13);
    }

    Item item(qsizetype index, const QRect&) const override
    {
        const CaptureSourceItem& source = m_sources[index];
        // Binds copies of the callback and the ID, so the action stays valid when m_sources is
        // replaced by a refresh.
        const auto choose = std::bind_front(m_choose, source.id);
        return {.name = source.title,
                .help = source.title,
                .selected = source.id == m_chosen,
                .click = choose,
                .open = [choose, open = m_open] {
                    // The order matters: opening acts on the current choice, which has to be this
                    // tile by then.
                    choose();
                    open();
                }};
    }

    QString m_symbol;
    std::function<void(quint32)> m_choose;
    std::function<void()> m_open;
    QList<CaptureSourceItem> m_sources;
    quint32 m_chosen = 0;
};

} // namespace

SourceList::SourceList(const StoreOf<FeedpickerFeature>& store, Content content, std::function<void()> open)
{
    const bool windows = content == Content::windows;
    auto* tiles = windows ? new SourceTiles(tr("Windows"), "window", store.bind(&State::setWindow), std::move(open))
                          : new SourceTiles(tr("Displays"), "display", store.bind(&State::setDisplay), std::move(open));
    // Where the desktop shows the windows in its own dialog only, the list holds the one chosen there.
    const Desktop& desktop = dependency<Desktop>();
    // `desktop` is asked once, here, so the notice's wording stays the same for the life of the
    // widget.
    auto* empty = windows
        ? new EmptyNotice("window", desktop.choosesWindows() ? tr("No window chosen") : tr("No windows"),
                          desktop.howWindowsAreListed())
        : new EmptyNotice("display", tr("No displays"), tr("Connect a display, then refresh."));
    auto* reason = ui::text({}, {.color = muted, .wraps = true, .alignment = Qt::AlignHCenter});
    auto* failure =
        ui::column({ui::spacer(),
                    {new Symbol("exclamationmark.triangle", 28, warning), 0, Qt::AlignHCenter},
                    ui::text(tr("Couldn't list the sources"),
                             {.size = 13, .weight = QFont::DemiBold, .alignment = Qt::AlignHCenter}),
                    reason,
                    {ui::button(tr("Try Again"), store.sender(FeedpickerFeature::Refresh{})), 0, Qt::AlignHCenter},
                    ui::spacer()},
                   {.spacing = 10, .padding = {40, 0}});
    // The three share one box, and the observer below shows exactly one of them at a time.
    ui::column(this, {ui::column({tiles, empty, failure}, {.padding = 1, .box = {sidebar, border, 8}})});
    // setFocus() on the list thereby reaches the tiles, which the keyboard is meant for.
    setFocusProxy(tiles);

    store.observe(this, [=](const State& state) {
        const CaptureSourceState source = state.source();
        const QList<CaptureSourceItem>& sources = windows ? source.windows : source.displays;
        // An empty list during a refresh isn't reported yet, so the notice doesn't flash up before
        // the first answer.
        const bool nothing = sources.isEmpty() && !state.refreshing;
        tiles->setSources(sources, windows ? source.windowID : source.displayID);
        tiles->setVisible(!state.failure && !nothing);
        empty->setVisible(!state.failure && nothing);
        // A failure outranks the rest, even if sources from an earlier refresh are still known. It
        // stays up during a retry, since the reducer clears it only when an answer arrives.
        failure->setVisible(state.failure.has_value());
        reason->setText(localized(state.failure.value_or(QString())));
    });
}

QWidget* sourceListHeader(const StoreOf<FeedpickerFeature>& store, const QString& title, const QString& explanation)
{
    auto* spinner = new ActivitySpinner;
    auto* refresh = ui::button(tr("Refresh"), store.sender(FeedpickerFeature::Refresh{}))->setSymbol("arrow.clockwise");
    auto* texts = ui::column({ui::text(title, {.size = 15, .weight = QFont::DemiBold}),
                              ui::text(explanation, {.color = muted, .wraps = true})},
                             {.spacing = 4});
    auto* header = ui::row({ui::fill(texts), spinner, refresh}, {.spacing = 12});
    // The refresh button stays enabled meanwhile; the spinner alone shows that a refresh is
    // running.
    store.observe(header, [=](const State& state) { spinner->setVisible(state.refreshing); });
    return header;
}

} // namespace lumagrid
