#pragma once

#include "AppFeature.h"

#include <QWidget>

namespace lumagrid {

class Alert;

/// The one window. Closing it is quitting, which during a capture or an export is asked about first.
class MainWindow : public QWidget {
public:
    MainWindow(const StoreOf<AppFeature>& store, std::function<void()> quit);

private:
    void closeEvent(QCloseEvent* event) override;
    bool isExporting() const;

    StoreOf<AppFeature> m_store;
    std::function<void()> m_quit;
    Alert* m_quitConfirmation;
    Alert* m_exportConfirmation;
    bool m_askingAboutExport = false;
};

} // namespace lumagrid
