#pragma once

#include <Contracts/WorkspaceFeatureState.h>
#include <Contracts/WorkspaceResponse.h>
#include <Flow/Store.h>

namespace lumagrid {

/// A preview image with the options that it was rendered with.
struct RenderedPreview {
    QByteArray data;
    Netprefs options;
};

/// The last previews of the addresses looked at most recently. A long list of full-page previews would otherwise hold
/// many megabytes for each address for as long as the program runs.
class PreviewCache {
public:
    static constexpr qsizetype capacity = 8;

    /// The preview of `address`, which becomes the most recent one.
    std::optional<RenderedPreview> use(const QString& address);
    void insert(const QString& address, RenderedPreview preview);
    qsizetype size() const { return m_entries.size(); }

private:
    /// The most recent last.
    QList<std::pair<QString, RenderedPreview>> m_entries;
};

/// Edits the capture options of one address or, without an address, the run's defaults, and previews them.
struct NetprefsFeature {
    struct State : WorkspaceFeatureState {
        std::optional<QUrl> url;
        /// The position of `url` in the address list, from 1.
        std::optional<qint64> number;
        std::optional<QByteArray> preview;
        std::optional<Netprefs> renderedOptions;
        bool rendering = false;
        /// The large preview is shown.
        bool inspect = false;
        PreviewCache previews;

        Netprefs options() const;
        void setOptions(const Netprefs& options);
        /// The address has options of its own.
        bool customized() const { return url && websiteRun().overrides.contains(absoluteText(*url)); }
        bool stale() const { return preview && renderedOptions != options(); }
    };

    struct SelectURL {
        std::optional<QUrl> url;
    };
    struct PreviewResponse {
        QByteArray data;
        Netprefs options;
    };
    struct Failed {
        QString message;
    };
    struct Reset {};
    struct RenderPreview {};
    struct CancelPreview {};
    struct DownloadPreview {};
    using Action = OneOf<Binding<State>, WorkspaceResponse, SelectURL, PreviewResponse, Failed, Reset, RenderPreview,
                         CancelPreview, DownloadPreview>;

    static Effect<Action> reduce(State& state, const Action& action);
};

} // namespace lumagrid
