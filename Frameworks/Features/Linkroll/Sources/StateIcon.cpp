/*
 * Shows a run state as one of three children: one of two spinners while capturing or cancelling,
 * otherwise a symbol whose shape and colour follow the kind.
 */
#include "StateIcon.h"

#include <QTextDocument>

namespace lumagrid {

using enum WebsiteURLState::Kind;

StateIcon::StateIcon()
{
    setFixedSize(22, 22);
    ui::row(this, {m_symbol, m_capturing, m_cancelling}, {.spacing = 0, .alignment = Qt::AlignCenter});
}

void StateIcon::setState(const WebsiteURLState& state)
{
    m_capturing->setVisible(state.kind == capturing);
    m_cancelling->setVisible(state.kind == cancelRequested);
    // The exact opposite of the two tests above, so one child is in sight whatever the kind.
    m_symbol->setVisible(state.kind != capturing && state.kind != cancelRequested);
    // The message test has to come first: after the plain `complete` test, the warning triangle
    // could never be reached.
    if (state.kind == complete && !state.message.isEmpty())
        m_symbol->setSymbol("exclamationmark.triangle", WorkspaceTheme::warning);
    else if (state.kind == complete)
        m_symbol->setSymbol("checkmark.circle", QColor::fromRgbF(0.2F, 0.62F, 0.36F));
    else if (state.kind == failed)
        m_symbol->setSymbol("xmark.circle", QColor::fromRgbF(0.86F, 0.2F, 0.2F));
    else
        m_symbol->setSymbol(state.kind == cancelled ? "minus.circle" : "clock", WorkspaceTheme::muted);

    // A failure may quote the page, and hover help is read as markup.
    const QString label = localized(state.label());
    setToolTip(Qt::mightBeRichText(label) ? Qt::convertFromPlainText(label) : label);
    setAccessibleName(label);
}

} // namespace lumagrid
