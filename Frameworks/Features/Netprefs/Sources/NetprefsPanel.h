#pragma once

#include "NetprefsFeature.h"

#include <QWidget>

namespace lumagrid {

/// The side panel with the preview and the capture options of the selected address.
class NetprefsPanel : public QWidget {
public:
    NetprefsPanel(const StoreOf<NetprefsFeature>& store, std::function<void()> close);

    /// The address as the heading shows it.
    static QString display(const std::optional<QUrl>& url);

private:
    std::optional<QUrl> m_shownURL;
};

} // namespace lumagrid
