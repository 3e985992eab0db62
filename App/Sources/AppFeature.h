#pragma once

#include "PendingCapture.h"
#include "WorkspaceSection.h"

#include <Clicktrail/ClicktrailFeature.h>
#include <Contracts/DocumentCaptureKind.h>
#include <Contracts/RuntimeUpdate.h>
#include <Documents/DocumentsFeature.h>
#include <Editor/EditorFeature.h>
#include <Netgrab/NetgrabFeature.h>
#include <Rewindlog/RewindlogFeature.h>
#include <Runtape/RuntapeFeature.h>
#include <Settings/SettingsFeature.h>
#include <Tickshutter/TickshutterFeature.h>
#include <Tools/ToolsFeature.h>

namespace lumagrid {

/// The root: navigation, the permission gate, and every feature on one shared snapshot.
struct AppFeature {
    struct State : WorkspaceFeatureState {
        explicit State(WorkspaceSnapshot workspace) : WorkspaceFeatureState(Shared(std::move(workspace))) {}

        bool nativeWindowsEnabled = true;
        WorkspaceSection section = WorkspaceSection::auto_;
        /// Where closing the settings leads.
        WorkspaceSection previousSection = WorkspaceSection::auto_;
        PermissionsFeature::State permissions;
        std::optional<PendingCapture> pendingCapture;
        bool editingDocument = false;
        std::optional<QUuid> lastOpenedActionDocument;
        /// The stop condition of the full setup, which the compact one, counting screenshots only, stands in for.
        std::optional<QString> stopModeBeforeCompact;
        bool sidebarVisible = true;
        bool resultsVisible = true;
        /// The widths that the user has dragged; 0 until then.
        double sidebarSize = 0;
        double captureSize = 0;

        TickshutterFeature::State auto_{sharedWorkspace()};
        ClicktrailFeature::State action{sharedWorkspace()};
        NetgrabFeature::State website{sharedWorkspace()};
        RewindlogFeature::State history{sharedWorkspace()};
        DocumentsFeature::State documents{sharedWorkspace()};
        EditorFeature::State editor{sharedWorkspace()};
        SettingsFeature::State settings{sharedWorkspace()};
        RuntapeFeature::State recording{sharedWorkspace()};
        FeedpickerFeature::State recovery{sharedWorkspace()};
        ToolsFeature::State tools{sharedWorkspace()};

        /// Shows the selected document in the editor.
        void openDocument();
        /// Whether the error on show is that of an export whose folder cannot be written.
        bool exportFolderRefused() const
        {
            return error()
                && (history.export_.refusedFolder || documents.export_.refusedFolder || editor.export_.refusedFolder);
        }
        /// Shows the screen on which a capture for a document is set up.
        void beginCapture(DocumentCaptureKind kind);
    };

    struct Website {
        NetgrabFeature::Action action;
    };
    struct History {
        RewindlogFeature::Action action;
    };
    struct Documents {
        DocumentsFeature::Action action;
    };
    struct Editor {
        EditorFeature::Action action;
    };
    struct Settings {
        SettingsFeature::Action action;
    };
    struct Recording {
        RuntapeFeature::Action action;
    };
    struct AutoCapture {
        TickshutterFeature::Action action;
    };
    struct ActionCapture {
        ClicktrailFeature::Action action;
    };
    struct Recovery {
        FeedpickerFeature::Action action;
    };
    struct Permissions {
        PermissionsFeature::Action action;
    };
    struct Tools {
        ToolsFeature::Action action;
    };
    struct Navigate {
        WorkspaceSection section;
    };
    struct CompactMode {
        bool on;
    };
    /// The window has appeared.
    struct Start {};
    struct ToggleSidebar {};
    struct NewSession {};
    struct ClearError {};
    /// Answers an export that its folder refused by choosing another export folder.
    struct ChooseAnotherExportFolder {};

    using Action = OneOf<Binding<State>, Website, History, Documents, Editor, Settings, Recording, AutoCapture,
                         ActionCapture, Recovery, Permissions, Tools, RuntimeUpdate, WorkspaceResponse, Navigate,
                         CompactMode, Start, ToggleSidebar, NewSession, ClearError, ChooseAnotherExportFolder>;

    static Effect<Action> reduce(State& state, const Action& action);
};

} // namespace lumagrid
