#pragma once

#include <Pagewalk/AddPagesMenu.h>

namespace lumagrid {

/// Invites the user to give a document its first page, and takes dropped images.
class EmptyDocumentView : public QWidget {
public:
    EmptyDocumentView(const AddPagesMenu& ways, std::function<void(QStringList)> drop);

private:
    void paintEvent(QPaintEvent*) override;

    bool m_targeted = false;
};

} // namespace lumagrid
