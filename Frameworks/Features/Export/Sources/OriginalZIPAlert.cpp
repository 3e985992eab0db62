/*
 * Presents the question about original files while the flag is set, and either drops it or starts
 * the ZIP export.
 */
#include "OriginalZIPAlert.h"

#include <QApplication>

namespace lumagrid {

static std::vector<Alert::Answer> answers(const StoreOf<ExportFeature>& store)
{
    const auto dismiss = [store] { store.bind (&ExportFeature::State::confirmOriginalZIP)(false); };
    const auto confirm = [=] {
        // StartExport returns early when busy and would then leave the flag set, so it is cleared
        // beforehand.
        dismiss();
        store.send(ExportFeature::StartExport{ExportFormat::zip});
    };
    return {{QObject::tr("Cancel"), dismiss, Alert::cancel}, {QObject::tr("Export original files"), confirm}};
}

OriginalZIPAlert::OriginalZIPAlert(QWidget* owner, const StoreOf<ExportFeature>& store)
    : Alert(owner,
            tr("This ZIP contains original images without redactions, annotations, or framing. Export original files?"),
            answers(store))
{
    store.observe(this, [this, owner](const ExportFeature::State& state) {
        const QWidget* modal = QApplication::activeModalWidget();
        const bool isInFront = owner->isVisible() && (!modal || modal == owner->window());
        // Being in front matters only for the first showing; after that the alert stays until the
        // flag falls, even if another modal window opens.
        m_asking = state.confirmOriginalZIP && (m_asking || isInFront);
        setPresented(m_asking);
    });
}

} // namespace lumagrid
