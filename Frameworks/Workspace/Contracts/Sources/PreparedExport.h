#pragma once

#include "ExportFormat.h"

#include <Imaging/Image.h>
#include <Pixelkern/CaptureSession.h>
#include <Pixelkern/PaperoutOptions.h>

#include <algorithm>
#include <variant>

namespace lumagrid {

/// The options of one export.
struct ExportSettings {
    qint64 quality = 85;
    qint64 fps = 15;
    double gifFrameDelay = 0.1;
    bool captions = true;
    PaperoutOptions pdfOptions;
    QString videoQuality = "High";

    bool operator==(const ExportSettings&) const = default;
};

/// Everything that an exporter needs for one job.
struct PreparedExport {
    QUuid id;
    ExportFormat format = ExportFormat::png;
    /// One for each of `frames`; each renders when it is asked for its pixels.
    QList<Image> images;
    CaptureSession session;
    QList<CaptureFrame> frames;
    QString root;
    QString destination;
    ExportSettings settings;
};

/// How an export job ended.
struct ExportOutcome {
    struct Success {
        QString destination;
        bool operator==(const Success&) const = default;
    };
    struct Failure {
        QString message;
        bool operator==(const Failure&) const = default;
    };
    struct Cancelled {
        bool operator==(const Cancelled&) const = default;
    };

    std::variant<Success, Failure, Cancelled> value;

    bool operator==(const ExportOutcome&) const = default;
};

enum class ExportJobStatus { idle, running, succeeded, failed, cancelled };

/// How far an export has come; `format` is absent when none runs.
struct ExportProgressState {
    std::optional<ExportFormat> format;
    qint64 completed = 0;
    qint64 total = 0;

    ExportProgressState() = default;
    ExportProgressState(std::optional<ExportFormat> exported, qint64 done, qint64 all)
        : format(exported), completed(std::max<qint64>(0, std::min(done, all))), total(std::max<qint64>(0, all))
    {}

    bool operator==(const ExportProgressState&) const = default;
};

} // namespace lumagrid
