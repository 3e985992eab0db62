#pragma once

#include "MainWindow.h"

namespace lumagrid {

/// The running program: the root store on the runtime's workspace, its window, and the way out.
class LumagridApp {
public:
    LumagridApp();

private:
    void quit();
    Task<> windDown();

    StoreOf<AppFeature> m_store;
    MainWindow m_window;
    TaskScope m_tasks;
};

} // namespace lumagrid
