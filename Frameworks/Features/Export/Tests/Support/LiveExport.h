#pragma once

#include <DesktopTestSupport/FakeDesktop.h>
#include <Export/ExportFeature.h>
#include <StateholdTestSupport/TestWorkspace.h>
#include <Testing/TestStore.h>

namespace lumagrid {

/// The format of this name, which a test fails without.
ExportFormat named(const QString& name);

/// Makes exports real for the rest of the test: their preparation and all five writers.
void useLiveExporters();

/// The export feature with its real clients, on a real workspace and a fake desktop.
struct LiveExport : testing::Test {
    LiveExport() { useLiveExporters(); }

    /// Exports the current session to the end, and answers what the export left in `lastExportURL`.
    QString exportAs(const QString& format, const std::optional<QString>& destination = {}) const;
    /// Changes a frame of the current session as an edit does.
    void editPage(QChar title, const std::function<void(CaptureFrame&)>& change) const;
    /// Selects for export the frames with these titles.
    void select(const QString& titles) const;

    FakeDesktop& desktop = FakeDesktop::install();
    TestWorkspace workspace;
    TemporaryFolder folder;
    TestStore<ExportFeature> store{{workspace.shared()}};
};

} // namespace lumagrid
