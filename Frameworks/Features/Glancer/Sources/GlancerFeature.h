#pragma once

#include "PreviewNavigation.h"
#include "ScreenshotImagesClient.h"

#include <Flow/Store.h>

namespace lumagrid {

/// Opens the preview on a list of image files, moves through them and closes it.
struct GlancerFeature {
    struct State {
        QList<ScreenshotBytes> images;
        PreviewNavigation navigation;
        bool isPresented = false;
        /// Why the last load failed.
        std::optional<QString> error;
    };

    struct Open {
        QStringList paths;
        qint64 index = 0;
    };
    struct Loaded {
        QList<ScreenshotBytes> images;
        qint64 index = 0;
    };
    struct Failed {
        QString message;
    };
    struct Move {
        qint64 step = 0;
    };
    struct Close {};
    using Action = OneOf<Open, Loaded, Failed, Move, Close>;

    static Effect<Action> reduce(State& state, const Action& action);
};

} // namespace lumagrid
