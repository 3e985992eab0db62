#pragma once

#include "Label.h"

namespace lumagrid {

/// What stands in the middle of a view that has nothing to show: a symbol, a title and a sentence.
class EmptyNotice : public QWidget {
public:
    EmptyNotice(const QString& symbol, const QString& title, const QString& description, bool onDark = false);
    void setTitle(const QString& title) { m_title->setText(title); }

private:
    Label* m_title;
};

} // namespace lumagrid
