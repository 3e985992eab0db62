#pragma once

#include <Contracts/ExporterClient.h>
#include <Storage/Files.h>
#include <Testing/Testing.h>

namespace lumagrid {

Image plainImage(QSize size, const QColor& color);
/// An image that no encoder can make small.
Image noiseImage(QSize size);
/// Whether no channel differs by more than `tolerance`.
testing::AssertionResult isNear(const QColor& actual, const QColor& expected, int tolerance);

/// One job for a client's `write`, into a folder of its own.
class ExportFixture : public testing::Test {
protected:
    using Write = std::function<Task<>(PreparedExport, ExportProgress)>;

    ExportFixture(Write write, const QString& destinationName);

    /// Makes these the job's images, each with a frame.
    void use(const QList<Image>& images);
    /// Runs the job, which must report each of its frames in order and leave nothing but its destination.
    void run();
    QString failure();

    /// Cancels at each count, fails each file operation and fills the disk, and expects the folder to stay as it is.
    void expectInterruptionsLeaveNoTrace();
    /// Expects that cancelling need not wait for an image that is being rendered, that only a few are rendered ahead,
    /// and that one which fails gives the export its message.
    void expectImagesAreRenderedOnDemand();

    TemporaryFolder folder;
    PreparedExport job;

private:
    QMap<QString, QByteArray> contents() const;

    Write m_write;
};

} // namespace lumagrid
