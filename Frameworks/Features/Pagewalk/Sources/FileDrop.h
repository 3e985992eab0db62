#pragma once

#include <QWidget>

#include <functional>

namespace lumagrid {

/// Makes a widget a target for dropped files, of which it reports the images: possibly none.
class FileDrop : public QObject {
public:
    /// `onHover` is told whether files are being held over the target.
    FileDrop(QWidget* target, std::function<void(QStringList)> onDrop, std::function<void(bool)> onHover = {});

private:
    bool eventFilter(QObject*, QEvent* event) override;

    std::function<void(QStringList)> m_onDrop;
    std::function<void(bool)> m_onHover;
};

} // namespace lumagrid
