/*
 * Puts a heading with the number and address of the selected URL above a scrolling WebsiteRow, and
 * resets the scrolling and focus when the address changes.
 */
#include "NetprefsPanel.h"

#include "WebsiteRow.h"

#include <Stylekit/Stylekit.h>

#include <QScrollBar>

namespace lumagrid {

NetprefsPanel::NetprefsPanel(const StoreOf<NetprefsFeature>& store, std::function<void()> close)
{
    auto* number = ui::text({}, {.size = 9, .color = WorkspaceTheme::muted, .alignment = Qt::AlignHCenter});
    auto* address = ui::text({}, {.weight = QFont::DemiBold, .alignment = Qt::AlignHCenter, .elide = Qt::ElideMiddle});
    // The left padding of 40 equals the close button's 22, the spacing of 6 and the right padding
    // of 12, which centres the text on the panel.
    auto* heading = ui::row({{ui::column({number, address}, {.spacing = 2}), 1, Qt::AlignVCenter},
                             ui::iconButton("xmark", tr("Close"), std::move(close), IconButtonStyle(22))},
                            {.spacing = 6, .padding = {40, 0, 12, 0}});
    auto* body = ui::scroll(new WebsiteRow(store));
    ui::column(this, {ui::sized(heading, 0, 50), ui::fill(body)}, {.spacing = 0});

    store.observe(this, [=, this](const NetprefsFeature::State& state) {
        number->setVisible(state.number.has_value());
        number->setText(tr("URL %1").arg(state.number.value_or(0)));
        address->setText(display(state.url));
        // This runs for other state changes too, such as an edited option, and those must not move
        // the scroll position or take the focus.
        if (std::exchange(m_shownURL, state.url) == state.url)
            return;
        // Another address starts afresh: at the top, and without what was half typed for the last one.
        body->verticalScrollBar()->setValue(0);
        if (QWidget* focused = body->focusWidget())
            focused->clearFocus();
    });
}

QString NetprefsPanel::display(const std::optional<QUrl>& url)
{
    if (!url)
        return {};
    QUrl shown = *url;
    if (shown.path().isEmpty() && !shown.hasQuery())
        shown.setPath("/");
    return absoluteText(shown);
}

} // namespace lumagrid
