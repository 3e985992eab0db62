#include "GlancerView.h"

#include "PreviewPicture.h"

#include <Stylekit/Stylekit.h>

#include <QShortcut>

namespace lumagrid {

using namespace WorkspaceTheme;

GlancerView::GlancerView(const StoreOf<GlancerFeature>& store) : m_store(store)
{
    const auto arrow = [&](const QString& symbol, const QString& name, Qt::Key key, qint64 step) {
        const auto move = store.sender(GlancerFeature::Move{step});
        new QShortcut(key, this, this, move);
        ButtonStyle style = IconButtonStyle(28);
        style.box.fill = withOpacity(ink, 0.4);
        style.color = white;
        return ui::iconButton(symbol, name, move, style);
    };
    auto* previous = arrow("chevron.left", tr("Previous frame"), Qt::Key_Left, -1);
    auto* next = arrow("chevron.right", tr("Next frame"), Qt::Key_Right, 1);
    new QShortcut(Qt::Key_Escape, this, this, store.sender(GlancerFeature::Close{}));
    auto* title = ui::text({}, {.size = 11, .color = white, .alignment = Qt::AlignHCenter});
    auto* picture = new PreviewPicture;
    ui::column(this,
               {ui::column({ui::row({previous, ui::fill(title), next}, {.padding = 8}),
                            ui::fill(ui::row({picture}, {.padding = 16}))},
                           {.spacing = 0, .box = {QColor(0x55, 0x55, 0x55)}})});
    setMinimumSize(360, 300);

    store.observe(this, [=, this](const GlancerFeature::State& state) {
        setWindowTitle(state.navigation.title());
        title->setText(state.navigation.title());
        previous->setEnabled(state.navigation.index() > 0);
        next->setEnabled(state.navigation.index() + 1 < state.navigation.count());
        picture->setImage(state.images, state.navigation.index());
    });
}

} // namespace lumagrid
