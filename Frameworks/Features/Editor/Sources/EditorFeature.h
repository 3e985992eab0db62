#pragma once

#include "EditorShortcut.h"

#include <Export/ExportFeature.h>
#include <Pagewalk/PagewalkFeature.h>
#include <Rewindlog/RewindlogFeature.h>

namespace lumagrid {

/// Edits the selected page of the open document: each change shows at once and is then saved.
struct EditorFeature {
    // The values of `State::inspector`.
    static constexpr const char* pageTab = "Page";
    static constexpr const char* objectTab = "Object";
    /// The least width and height of a framed region, as a fraction of the image.
    static constexpr double minimumFramingSide = 0.02;

    struct State : WorkspaceFeatureState {
        EditorTool activeTool = EditorTool::select;
        bool temporaryPan = false;
        /// The words of a new text annotation.
        QString text = "Text";
        bool importingHistory = false;
        std::optional<QUuid> selectedMark;
        /// A text annotation that the text tool has just made, whose words the keyboard goes on to type.
        std::optional<QUuid> typingInto;
        /// A text annotation that the text tool has made and that has not been changed since: it goes again once
        /// another annotation, or none, is selected, rather than stay behind as a stray "Text".
        std::optional<QUuid> untouchedText;
        /// The stretch of typing in the field that has the keyboard, whose keys are undone together.
        std::optional<QUuid> typing;
        /// The document whose name has been typed away, and still has the last one that was not blank.
        struct Naming {
            QUuid document;
        };
        std::optional<Naming> naming;
        double zoom = 1;
        QString inspector = pageTab;
        bool pagesVisible = true;
        bool inspectorVisible = true;
        double pagesWidth = 184;
        double inspectorWidth = 272;
        EditorSaveStatus saveStatus = EditorSaveStatus::saved;
        /// While above zero, the snapshot may still lack what was typed last.
        int unansweredCommands = 0;
        /// An image file whose header reads but whose pixels turned out not to.
        QString damagedImage;
        bool framing = false;
        PageFraming::Mode framingMode = PageFraming::Mode::custom;
        FramingLevel framingLevel = FramingLevel::balanced;
        FrameCrop framingRegion;
        PagewalkFeature::State steps{sharedWorkspace()};
        RewindlogFeature::State history{sharedWorkspace()};
        ExportFeature::State export_{sharedWorkspace()};

        bool selecting() const { return activeTool == EditorTool::select && !temporaryPan; }
        bool panning() const { return activeTool == EditorTool::pan || temporaryPan; }
        Mark::Kind tool() const { return markKind(activeTool).value_or(Mark::Kind::rectangle); }
        bool isEmpty() const { return !current() || current()->frames.isEmpty(); }
        /// The annotations of the selected page.
        QList<Mark> marks() const { return frame() ? frame()->marks : QList<Mark>(); }
        /// The selected annotation, if it is on this page.
        const Mark* mark() const { return frame() ? findById(frame()->marks, selectedMark) : nullptr; }
        /// An annotation as the tools make it, not yet on the page.
        Mark newMark(Mark::Kind kind, const QRectF& bounds) const;
    };

    struct Steps {
        PagewalkFeature::Action action;
    };
    struct History {
        RewindlogFeature::Action action;
    };
    struct Export {
        ExportFeature::Action action;
    };
    struct Rename {
        QString name;
    };
    struct Edit {
        FrameChange change;
        /// Typed key by key into a field.
        bool typed = false;
    };
    /// The keyboard has left the field that was typed in, for another control.
    struct LeaveField {};
    struct SelectTool {
        EditorTool tool;
    };
    struct PlaceMark {
        Mark::Kind kind;
        FramePoint point;
        /// The image's width over its height.
        double aspect;
    };
    struct Uploaded {
        QStringList files;
    };
    struct DropFiles {
        QStringList files;
    };
    struct NewCapture {
        DocumentCaptureKind kind;
    };
    struct ExportDocument {
        ExportFormat format;
    };
    struct PastedMark {
        std::optional<Mark> mark;
    };
    struct Failed {
        QString message;
    };
    struct SetFraming {
        bool on;
    };
    struct StepFramingLevel {
        int step;
    };
    struct SetFramingMode {
        PageFraming::Mode mode;
    };
    struct SetFramingLevel {
        FramingLevel level;
    };
    struct SetFramingRegion {
        FrameCrop region;
    };
    struct Appeared {};
    struct Back {};
    struct DeleteSelection {};
    struct Undo {};
    struct Redo {};
    struct ImportPages {};
    struct ShowPDF {};
    struct CopyMark {};
    struct PasteMark {};
    struct UploadImages {};
    struct CopyImage {};
    struct ShowFullImage {};
    struct ResetToAction {};
    struct BeginFraming {};
    struct FocusFraming {};
    struct ApplyFraming {};
    struct CancelFraming {};

    /// What the window is asked to do.
    struct Delegate {
        struct NewCapture {
            DocumentCaptureKind kind;
        };
        struct Back {};
    };

    using Action = OneOf<Binding<State>, WorkspaceResponse, Steps, History, Export, Rename, Edit, SelectTool,
                         EditorShortcut, PlaceMark, Uploaded, DropFiles, NewCapture, ExportDocument, PastedMark, Failed,
                         SetFraming, StepFramingLevel, SetFramingMode, SetFramingLevel, SetFramingRegion, Appeared,
                         Back, LeaveField, DeleteSelection, Undo, Redo, ImportPages, ShowPDF, CopyMark, PasteMark,
                         UploadImages, CopyImage, ShowFullImage, ResetToAction, BeginFraming, FocusFraming,
                         ApplyFraming, CancelFraming, Delegate::NewCapture, Delegate::Back>;

    static Effect<Action> reduce(State& state, const Action& action);
};

} // namespace lumagrid
