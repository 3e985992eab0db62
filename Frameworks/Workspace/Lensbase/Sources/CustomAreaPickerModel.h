#pragma once

#include "CustomAreaGeometry.h"

#include <functional>

namespace lumagrid {

/// The state of one open custom area picker.
class CustomAreaPickerModel {
public:
    /// `finish` is called at most once.
    CustomAreaPickerModel(QRectF bounds, std::optional<QRectF> selection,
                          std::function<void(std::optional<QRectF>)> finish)
        : m_bounds(bounds), m_selection(selection), m_finish(std::move(finish))
    {}

    /// Called after every change.
    std::function<void()> changed = [] {};

    const QRectF& bounds() const { return m_bounds; }
    const std::optional<QRectF>& selection() const { return m_selection; }
    const std::optional<QString>& presetID() const { return m_presetID; }
    bool lockAspect() const { return m_lockAspect; }
    /// Width over height, which resizing keeps.
    std::optional<double> aspect() const { return m_aspect; }
    QString presetTitle() const;
    /// Whether there is an area, and it is large enough to capture.
    bool isUsable() const;

    /// The area has a new size, which is no preset's.
    void reshape(std::optional<QRectF> selection);
    void moveTo(const QRectF& selection);
    void applyPreset(const std::optional<QString>& name);
    void setLockAspect(bool on);

    void start();
    /// Clears the area, or closes when there is none.
    void escape();
    void close() { end(std::nullopt); }

private:
    std::optional<CustomAreaPreset> preset() const;
    void end(std::optional<QRectF> answer);

    QRectF m_bounds;
    std::optional<QRectF> m_selection;
    std::optional<QString> m_presetID;
    bool m_lockAspect = false;
    std::optional<double> m_aspect;
    std::function<void(std::optional<QRectF>)> m_finish;
};

} // namespace lumagrid
