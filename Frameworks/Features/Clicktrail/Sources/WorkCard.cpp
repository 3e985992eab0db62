/*
 * Builds the card that lists earlier action captures and asks before one is deleted. One observer
 * carries the store's state to the widgets: it refills the list, swaps the list with the empty
 * note and shows or hides the alert. Clicks go the other way as actions or bound writes. A row's
 * delete control only puts its id in `deleting`; the alert that follows either clears that id or
 * sends ConfirmDelete.
 */
#include "WorkCard.h"

#include <Stylekit/ItemView.h>
#include <Stylekit/Stylekit.h>
#include <Stylekit/Thumbnail.h>

#include <QPainter>

namespace lumagrid {

using namespace WorkspaceTheme;
using Feature = ClicktrailFeature;

namespace {

class WorkList : public ItemView {
public:
    explicit WorkList(StoreOf<Feature> store)
        : ItemView(tr("Earlier action captures"), {.height = rowHeight}), m_store(std::move(store))
    {}

    void setWork(QList<CaptureSession> work)
    {
        // Stored before setItems, because painting and item() look rows up in m_work by index.
        m_work = std::move(work);
        setItems(m_work);
        // Half a row more shows that there is more to scroll to.
        setFixedHeight(int(rowHeight * std::min(double(count()), 4.5)));
    }

private:
    // Also sets the height of the list: three captures take 3 * 52 = 156 pixels, and five or more
    // stop at 4.5 * 52 = 234.
    static constexpr int rowHeight = 52;

    // Shared by paintItem and item, so that the painted symbol and its click area stay together.
    // In a row from 0 to 299 the box covers 268 to 293, which leaves 6 pixels at the right.
    static QRect deleteRect(const QRect& row) { return {row.right() - 31, row.center().y() - 12, 26, 26}; }

    void paintItem(QPainter& painter, qsizetype index, const QRect& rect) const override
    {
        const CaptureSession& work = m_work[index];
        if (isHovered(index))
            RoundedBox{.fill = canvas, .radius = controlRadius}.paint(painter, rect);
        // A capture without frames gets an empty path, since first() needs a list that is not
        // empty.
        const QString first = work.frames.isEmpty() ? QString() : work.frames.first().pathIn(m_store->root());
        Thumbnail{.path = first, .fills = true, .box = {canvas, border, 4}}.paint(
            painter, QRect(rect.left() + 6, rect.top() + 7, 60, rowHeight - 14));
        // The text starts 10 pixels after the thumbnail (6 + 60 + 10 = 76) and ends before the
        // delete box: in a row 300 wide it covers 76 to 261, and the box starts at 268.
        const QRect line(rect.left() + 76, rect.top() + 9, rect.width() - 114, 17);
        const QString steps = work.frames.size() == 1 ? tr("1 step") : tr("%1 steps").arg(work.frames.size());
        paintText(painter, line, work.name, {.weight = QFont::Medium});
        paintText(painter, line.translated(0, 17),
                  steps + " · " + locale().toString(work.lastUpdated().toDateTime().date(), "d MMM yyyy"),
                  {.size = 11, .color = muted});
        paintSymbol(painter, deleteRect(rect), "trash", 13, muted);
    }

    Item item(qsizetype index, const QRect& rect) const override
    {
        const CaptureSession& work = m_work[index];
        const auto open = m_store.sender(Feature::OpenWork{work.id});
        // Deletes nothing by itself. It writes the id to `deleting`, and the observer in workCard
        // answers with the alert.
        const auto remove = std::bind_front(m_store.bind(&Feature::State::deleting), work.id);
        return {.name = work.name,
                .click = open,
                .menu =
                    [=](QMenu& menu) {
                        ui::addItem(menu, tr("Open"), open);
                        ui::addItem(menu, tr("Delete…"), remove);
                    },
                .controls = {{tr("Delete %1").arg(work.name), deleteRect(rect), remove}}};
    }

    StoreOf<Feature> m_store;
    QList<CaptureSession> m_work;
};

} // namespace

QWidget* workCard(const StoreOf<Feature>& store)
{
    auto* list = new WorkList(store);
    auto* empty = ui::note(tr("The guides that you record will be listed here."));
    const ButtonStyle link = PlainButtonStyle(11, muted);
    auto* links = ui::row({ui::button(tr("All Documents"), store.sender(Feature::Delegate::ShowDocuments{}), link),
                           ui::button(tr("Show History"), store.sender(Feature::Delegate::ShowHistory{}), link)},
                          {.spacing = 0});
    auto* card = new Card(tr("Earlier Work"), "clock.arrow.circlepath", {list, empty}, links);

    auto* confirmation =
        new Alert(card, tr("Delete this action capture?"),
                  {{tr("Cancel"), std::bind_front(store.bind(&Feature::State::deleting), std::nullopt), Alert::cancel},
                   {tr("Delete"), store.sender(Feature::ConfirmDelete{}), Alert::destructive}});
    store.observe(card, [=](const Feature::State& state) {
        list->setWork(state.work());
        list->setVisible(list->count() > 0);
        empty->setVisible(list->count() == 0);
        // Null when nothing is to be deleted or when the session is already gone, and the alert is
        // then hidden.
        const CaptureSession* doomed = findById(state.sessions(), state.deleting);
        if (doomed)
            confirmation->setMessage(
                tr("“%1” and its screenshots in the history will be deleted. This cannot be undone.")
                    .arg(doomed->name));
        confirmation->setPresented(doomed);
    });
    return card;
}

} // namespace lumagrid
