#pragma once

#include <QObject>

namespace lumagrid {

/// Makes Tab follow the order in which things are laid out, and knows whether focus rings are wanted.
class KeyboardNavigation : public QObject {
public:
    static void install();
    static bool isInUse();

private:
    using QObject::QObject;
    bool eventFilter(QObject* target, QEvent* event) override;
};

} // namespace lumagrid
