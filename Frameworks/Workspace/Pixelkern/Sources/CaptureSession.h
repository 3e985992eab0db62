#pragma once

#include "PageFraming.h"

#include <Storage/Date.h>
#include <Storage/Identifier.h>

#include <QSet>

namespace lumagrid {

/// One captured image with its edits.
struct CaptureFrame {
    QUuid id = QUuid::createUuid();
    /// The image in the data folder; several frames may share it.
    QString filename;
    QString title;
    QString note;
    QString source;
    Date createdAt = Date::now();
    /// In stacking order, the lowest first.
    QList<Mark> marks;
    std::optional<FrameCrop> crop;
    std::optional<PageFraming> framing;
    std::optional<FramePoint> actionPoint;

    /// The recorded action, else the centre of the first click marker.
    std::optional<FramePoint> focusPoint() const;
    bool isFramed() const { return crop.has_value(); }
    /// The image's path in the data folder `root`; empty, so missing, when `filename` would lead elsewhere or is not
    /// that of an image, so that nothing done to a frame reaches the folder's other files.
    QString pathIn(const QString& root) const;
    /// Whether `name` is that of an image directly in the data folder.
    static bool isImageName(const QString& name);

    bool operator==(const CaptureFrame&) const = default;
};

enum class CaptureOutcome { complete, partial, cancelled, failed };

/// The frames of one run, or the pages of a document.
struct CaptureSession {
    static constexpr auto completed = CaptureOutcome::complete;
    static constexpr auto partial = CaptureOutcome::partial;
    static constexpr auto cancelled = CaptureOutcome::cancelled;
    static constexpr auto failed = CaptureOutcome::failed;

    // The values of `captureType`.
    static constexpr const char* tickshutter = "Auto Capture";
    static constexpr const char* clicktrail = "Action Capture";
    static constexpr const char* netgrab = "Website Capture";
    static constexpr const char* clicktrailOrigin = "clicktrail";

    QUuid id = QUuid::createUuid();
    QString name;
    /// Absent and false both mean a capture session: compare with `== true`.
    std::optional<bool> isDocument;
    std::optional<CaptureOutcome> outcome;
    std::optional<QString> origin;
    /// On a click-capture document: the history session with its frames as captured.
    std::optional<QUuid> originalCaptureID;
    Date createdAt = Date::now();
    std::optional<Date> updatedAt;
    QList<CaptureFrame> frames;
    std::optional<QString> captureType;
    std::optional<QString> sourceLabel;
    std::optional<qint64> failedURLCount;
    /// On a capture session: the document made from it.
    std::optional<QUuid> documentID;
    /// Why the run stopped by itself, as it said then.
    std::optional<QString> stopReason;

    Date lastUpdated() const { return updatedAt.value_or(createdAt); }
    /// Exchanges the frame with the one `offset` places on.
    void moveFrame(const QUuid& frame, qint64 offset) { swapById(frames, frame, offset); }
    QSet<QUuid> frameIDs() const;
    bool isClicktrailWork() const;
    static QString clicktrailName(Date at);

    bool operator==(const CaptureSession&) const = default;
};

/// One frame for each image file of `frames` that no frame of `others` names: the files that go when the frames do.
QList<CaptureFrame> unsharedFiles(const QList<CaptureFrame>& frames, const QList<CaptureSession>& others);

/// The capture sessions that a history of at most `limit` has no room for, newest first. Documents are never counted;
/// the `spared` sessions count but stay.
QList<CaptureSession> sessionsBeyondLimit(const QList<CaptureSession>& sessions, qint64 limit,
                                          const QList<std::optional<QUuid>>& spared);

template <> inline constexpr auto rawValues<CaptureOutcome> = std::array{"Completed", "Partial", "Cancelled", "Failed"};

template <>
inline constexpr auto json::fields<CaptureFrame> =
    json::strict(field("id", &CaptureFrame::id), field("filename", &CaptureFrame::filename),
                 field("title", &CaptureFrame::title), field("note", &CaptureFrame::note),
                 field("source", &CaptureFrame::source), field("createdAt", &CaptureFrame::createdAt),
                 field("marks", &CaptureFrame::marks), field("crop", &CaptureFrame::crop),
                 field("framing", &CaptureFrame::framing), field("actionPoint", &CaptureFrame::actionPoint));

template <>
inline constexpr auto json::fields<CaptureSession> = json::strict(
    field("id", &CaptureSession::id), field("name", &CaptureSession::name),
    field("isDocument", &CaptureSession::isDocument), field("outcome", &CaptureSession::outcome),
    field("origin", &CaptureSession::origin), field("originalCaptureID", &CaptureSession::originalCaptureID),
    field("createdAt", &CaptureSession::createdAt), field("updatedAt", &CaptureSession::updatedAt),
    field("frames", &CaptureSession::frames), field("captureType", &CaptureSession::captureType),
    field("sourceLabel", &CaptureSession::sourceLabel), field("failedURLCount", &CaptureSession::failedURLCount),
    field("documentID", &CaptureSession::documentID), field("stopReason", &CaptureSession::stopReason));

} // namespace lumagrid
