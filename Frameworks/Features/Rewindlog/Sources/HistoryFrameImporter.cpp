/*
 * Lets the user tick frames of other sessions and import them into the open document. The list
 * flattens sessions and the frames of expanded ones into rows, and rebuilds those rows whenever
 * the store or the expansion changes. Ticks live in the store's importedSelection, which also
 * drives the add button, whereas the expansion is kept in the list alone.
 */
#include "HistoryFrameImporter.h"

#include <Stylekit/ItemView.h>
#include <Stylekit/Stylekit.h>

namespace lumagrid {

using History = RewindlogFeature;

namespace {

/// The sessions on offer, each followed by its frames while it is expanded.
class FrameChoices : public ItemView {
public:
    explicit FrameChoices(const StoreOf<History>& store) : ItemView(tr("Sessions"), {.height = 28}), m_store(store)
    {
        store.observe(this, [this](const History::State&) { listEntries(); });
    }

private:
    // One row; the id is a frame's or a session's, depending on isFrame.
    struct Entry {
        QUuid id;
        QString title;
        bool isFrame;
    };

    void listEntries()
    {
        m_entries.clear();
        for (const CaptureSession& session : m_store->sessions()) {
            // Documents and the selected session itself are not offered. An isDocument without a
            // value compares unequal to true, so such a session stays in.
            if (session.isDocument == true || session.id == m_store->selectedSession())
                continue;
            m_entries.append({session.id, session.name, false});
            if (m_expanded.contains(session.id))
                for (const CaptureFrame& frame : session.frames)
                    m_entries.append({frame.id, frame.title, true});
        }
        setItems(m_entries);
    }

    void paintItem(QPainter& painter, qsizetype index, const QRect& rect) const override
    {
        const auto& [id, title, isFrame] = m_entries[index];
        // Frames sit 22 pixels further in than their session.
        const QRect mark(rect.topLeft() + QPoint(isFrame ? 30 : 8, 6), QSize(15, 15));
        if (isFrame)
            WorkspaceCheckbox::paintBox(painter, mark, m_store->importedSelection.contains(id));
        else
            paintSymbol(painter, mark, m_expanded.contains(id) ? "chevron.down" : "chevron.right", 10);
        paintText(painter, rect.adjusted(mark.right() + 8, 0, -8, 0), title);
    }

    Item item(qsizetype index, const QRect& rect) const override
    {
        const Entry& entry = m_entries[index];
        // A click on a session opens or closes it and ticks nothing.
        if (!entry.isFrame)
            return {.name = entry.title, .click = std::bind_front(m_toggleGroup, entry.id)};
        const bool ticked = m_store->importedSelection.contains(entry.id);
        // The control covers the whole row, so a click beside the checkbox ticks the frame too.
        return {.name = entry.title,
                .controls = {{entry.title, rect, m_store.sender(History::ToggleImport{entry.id, !ticked}), ticked}}};
    }

    StoreOf<History> m_store;
    QList<Entry> m_entries;
    // Kept by id and apart from the rows, so that sessions stay open when the rows are rebuilt.
    QList<QUuid> m_expanded;
    // A function object because item() is const while the click has to change the list: the lambda
    // holds a non-const this.
    std::function<void(QUuid)> m_toggleGroup = [this](QUuid id) {
        setChosen(m_expanded, id, !m_expanded.contains(id));
        // The expansion is not part of the store's state, so no observer would rebuild the rows.
        listEntries();
    };
};

} // namespace

HistoryFrameImporter::HistoryFrameImporter(const StoreOf<History>& store)
{
    // Gets its text and its enabled state from the observer below.
    auto* add = ui::button(store.sender(History::ImportSelection{}), WorkspaceButtonStyle(true));
    ui::column(this,
               {ui::text(tr("Add from Capture History"), {.size = 17, .weight = QFont::Bold}),
                ui::fill(new FrameChoices(store)),
                ui::row({ui::button(tr("Cancel"), store.sender(History::CancelImport{})), ui::spacer(), add})},
               {.spacing = 16, .padding = 24});
    setFixedSize(580, 470);

    store.observe(this, [=](const History::State& state) {
        const qsizetype chosen = state.importedSelection.size();
        // Reads "Add 1 selected frame" or "Add 3 selected frames"; with none ticked the button is
        // disabled.
        add->setText((chosen == 1 ? tr("Add %1 selected frame") : tr("Add %1 selected frames")).arg(chosen));
        add->setEnabled(!state.importedSelection.isEmpty());
    });
}

} // namespace lumagrid
