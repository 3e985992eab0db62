#include "SourceSummary.h"

#include "SourcePicture.h"

#include <Stylekit/Stylekit.h>

#include <QPainter>

namespace lumagrid {

namespace {

constexpr QSize pictureSize(80, 48);

struct Description {
    QString symbol;
    QString title;
    QString detail;
    Image thumbnail;
};

Description describe(const FeedpickerFeature::State& state)
{
    const QString kind = state.source().source;
    if (kind == SourceKind::window) {
        const CaptureSourceItem* window = state.window();
        return window ? Description{"window", tr("Window"), window->title, window->thumbnail}
                      : Description{"window", tr("Window"), tr("The chosen window is no longer on screen")};
    }
    if (kind == SourceKind::area)
        return {"crop", tr("Custom Area"), state.hasArea() ? state.areaSize() : tr("You will draw it when you start")};
    const CaptureSourceItem* display = state.display();
    return {"display", tr("Entire Screen"), display ? display->title : tr("Main display"),
            display ? display->thumbnail : Image()};
}

} // namespace

SourceSummary::SourceSummary(const StoreOf<FeedpickerFeature>& store)
{
    auto* title = ui::text({}, {.weight = QFont::Medium});
    auto* detail = ui::caption();
    ui::column(this, {ui::spacer(), title, detail, ui::spacer()},
               {.spacing = 3, .padding = {pictureSize.width() + 12, 0, 0, 0}});
    setFixedHeight(pictureSize.height());

    store.observe(this, [=, this](const FeedpickerFeature::State& state) {
        const Description source = describe(state);
        title->setText(source.title);
        detail->setText(source.detail);
        if (m_thumbnail != source.thumbnail || m_symbol != source.symbol)
            update();
        m_thumbnail = source.thumbnail;
        m_symbol = source.symbol;
    });
}

void SourceSummary::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(isEnabled() ? 1 : WorkspaceTheme::disabledOpacity);
    paintSourcePicture(painter, {{}, pictureSize}, m_thumbnail, m_symbol);
}

} // namespace lumagrid
