/*
 * Declares the state, the actions and the reducer of the page column. Actions are small values
 * that views send, and Delegate groups those that the reducer sends outward. All of them are
 * alternatives of one Action type, so a new one needs an entry there and an overload in the
 * reducer.
 */
#pragma once

#include <Contracts/DocumentCaptureKind.h>
#include <Contracts/WorkspaceFeatureState.h>
#include <Contracts/WorkspaceResponse.h>
#include <Flow/Store.h>

namespace lumagrid {

/// Selects, reorders, duplicates, deletes and reframes the pages of the open document.
struct PagewalkFeature {
    struct State : WorkspaceFeatureState {
        // Set by Drag and cleared by the next Drop.
        std::optional<QUuid> draggedFrameID;
        /// A page to delete, until the user has answered for it.
        std::optional<QUuid> unconfirmedDeletion;
    };

    struct SelectFrame {
        QUuid id;
    };
    struct Duplicate {
        QUuid id;
    };
    struct Move {
        QUuid id;
        qint64 offset;
    };
    struct Place {
        QUuid id;
        // The place the page has after the move, counted from 0; out of range means the nearest
        // end.
        qint64 index;
    };
    /// Asks first.
    struct Delete {
        QUuid id;
    };
    struct ConfirmDeletion {
        // False drops the question and keeps the page.
        bool confirmed;
    };
    struct Include {
        QUuid id;
        // The wanted state and not a toggle, so sending it twice is harmless.
        bool on;
    };
    struct Drag {
        QUuid id;
    };
    struct Drop {
        // The page in front of which the dragged one lands.
        QUuid before;
    };
    struct AdjustFraming {
        QUuid id;
    };
    struct ShowFullImage {
        QUuid id;
    };
    struct DropFiles {
        QStringList files;
    };
    struct NewCapture {
        DocumentCaptureKind kind;
    };
    struct ImportPages {};
    struct ImportHistory {};
    struct Collapse {};

    /// What the editor is told or asked to do.
    struct Delegate {
        struct NewCapture {
            DocumentCaptureKind kind;
        };
        // Needs no id: the page is already selected in the state when this arrives.
        struct SelectedFrame {};
        struct ImportHistory {};
        struct Collapse {};
        struct UploadImages {};
        struct AdjustFraming {};
    };

    using Action = OneOf<Binding<State>, WorkspaceResponse, SelectFrame, Duplicate, Move, Place, Delete,
                         ConfirmDeletion, Include, Drag, Drop, AdjustFraming, ShowFullImage, DropFiles, NewCapture,
                         ImportPages, ImportHistory, Collapse, Delegate::NewCapture, Delegate::SelectedFrame,
                         Delegate::ImportHistory, Delegate::Collapse, Delegate::UploadImages, Delegate::AdjustFraming>;

    static Effect<Action> reduce(State& state, const Action& action);
};

} // namespace lumagrid
