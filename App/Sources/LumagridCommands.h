#pragma once

#include "AppFeature.h"

#include <QMenuBar>

namespace lumagrid {

/// The menu bar and its shortcuts.
class LumagridCommands : public QMenuBar {
public:
    LumagridCommands(const StoreOf<AppFeature>& store, std::function<void()> quit);
};

/// The click-capture shortcut as a menu can carry it; empty unless its key is one character.
QKeySequence captureNowShortcut(const ClicktrailShortcut& shortcut);

} // namespace lumagrid
