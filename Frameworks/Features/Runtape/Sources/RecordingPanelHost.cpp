/*
 * Makes the panel on the first run and keeps it afterwards, showing and hiding the same one as
 * runs start and end.
 */
#include "RecordingPanelHost.h"

#include "RecordingPanel.h"

#include <QGuiApplication>
#include <QScreen>

namespace lumagrid {

RecordingPanelHost::RecordingPanelHost(const StoreOf<RuntapeFeature>& store, QObject* parent) : QObject(parent)
{
    store.observe(this, [this, store](const RuntapeFeature::State& state) {
        if (state.running() && !m_panel)
            m_panel = std::make_unique<RecordingPanel>(store);
        if (!m_panel)
            return;
        const QSize size(state.isActionRun() ? 760 : 640, 68);
        // No screen lies under the panel's center once its monitor is gone. Otherwise a visible
        // panel of the right size stays where it is.
        const bool stranded = !QGuiApplication::screenAt(m_panel->geometry().center());
        if (state.running() && (m_panel->isHidden() || m_panel->size() != size || stranded)) {
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            m_panel->setFixedSize(size);
            // In an area of 1920 by 1040 at 0, 0 the smaller panel lands at x 640, y 937.
            m_panel->move(screen.left() + (screen.width() - size.width()) / 2,
                          screen.top() + screen.height() - 35 - size.height());
        }
        m_panel->setVisible(state.running());
    });
}

} // namespace lumagrid
