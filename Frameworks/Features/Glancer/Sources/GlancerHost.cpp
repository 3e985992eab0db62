#include "GlancerHost.h"

#include "GlancerView.h"

#include <QHideEvent>
#include <QScreen>

namespace lumagrid {

GlancerHost::GlancerHost(const StoreOf<GlancerFeature>& store, QWidget* owner) : QWidget(owner), m_store(store)
{
    setFixedSize(0, 0);
    store.observe(this, [this](const GlancerFeature::State& state) { setPresented(state.isPresented && isVisible()); });
}

void GlancerHost::hideEvent(QHideEvent* event)
{
    // Minimising the main window leaves the preview where it is.
    if (event->spontaneous() || !m_window)
        return;
    setPresented(false);
    m_store.send(GlancerFeature::Close{});
}

void GlancerHost::setPresented(bool presented)
{
    if (presented && !m_window) {
        m_window = new GlancerView(m_store);
        m_window->setParent(this, Qt::Window);
        const QRect room = screen()->availableGeometry();
        QRect frame({}, QSize(850, 650).boundedTo(room.size()));
        frame.moveCenter(room.center());
        m_window->setGeometry(frame);
        m_window->show();
        m_window->activateWindow();
    } else if (!presented && m_window) {
        m_window->hide();
        std::exchange(m_window, nullptr)->deleteLater();
    }
}

} // namespace lumagrid
