/*
 * Builds the controls of one row once, and refills them from the store each time showRow is
 * called. The row's text, submit and remove actions carry its id, which holds while rows above
 * come and go; the address actions carry the URL that showRow last stored. The view does not watch
 * the store itself, so it is blank until the first showRow and stale after a change until the
 * next.
 */
#include "URLRowView.h"

namespace lumagrid {

using namespace WorkspaceTheme;

// The address is read when the button is pressed, not when the callback is made, so one callback
// serves the row through all its edits. Without a valid address a press sends nothing.
template <class Case> std::function<void()> URLRowView::addressSender()
{
    return [this] {
        if (m_url)
            m_store.send(Case{*m_url});
    };
}

URLRowView::URLRowView(const StoreOf<LinkrollFeature>& store, QUuid id) : m_store(store)
{
    m_number = ui::text({}, {.size = 9, .color = muted, .alignment = Qt::AlignRight, .elide = Qt::ElideNone});
    m_field = new TextField(
        {}, [store, id](QString text) { store.send(LinkrollFeature::SetText{id, text}); }, "https://example.com");
    m_field->setFont(monospacedFont(11));
    m_field->setFrame(false);
    // Locked during a run, the addresses must still be easy to read.
    QPalette colors = m_field->palette();
    colors.setColor(QPalette::Disabled, QPalette::Text, muted);
    m_field->setPalette(colors);
    connect(m_field, &QLineEdit::returnPressed, this, store.sender(LinkrollFeature::SubmitRow{id}));
    m_outline = ui::sized(ui::row({m_field}, {.padding = {1, 0}}), 0, 24);
    m_icon = new StateIcon;
    m_options = ui::iconButton("slider.horizontal.3", tr("Capture options"), addressSender<LinkrollFeature::Select>(),
                               IconButtonStyle(22, true));
    m_cancel =
        ui::iconButton("stop.circle", tr("Cancel"), addressSender<LinkrollFeature::CancelURL>(), IconButtonStyle(22));
    m_retry =
        ui::iconButton("arrow.clockwise", tr("Retry"), addressSender<LinkrollFeature::RetryURL>(), IconButtonStyle(22));
    m_remove = ui::iconButton("xmark", tr("Remove"), store.sender(LinkrollFeature::RemoveRow{id}), IconButtonStyle(22));
    m_remove->setAccessibleName(tr("Remove URL"));
    m_note = ui::text({}, {.size = 10, .elide = Qt::ElideRight});
    auto* top = ui::row({m_number, ui::fill(m_outline), m_icon, m_options, m_cancel, m_retry, m_remove},
                        {.spacing = 6, .padding = 0});
    m_indent = new QWidget;
    m_noteRow = ui::row({m_indent, ui::fill(m_note)}, {.spacing = 6, .padding = 0});
    ui::column(this, {top, m_noteRow, ui::spacer()}, {.spacing = 4, .padding = 4});
}

void URLRowView::showRow(qsizetype index)
{
    const LinkrollFeature::State& state = m_store.state();
    const URLRow& row = state.rows[index];
    const auto runState = state.runState(row.url());
    // Without the first test, a row with no address would equal an empty selection and be drawn as
    // selected.
    const bool isSelected = row.url() && row.url() == state.selection;
    m_url = row.url();

    setBox(isSelected ? RoundedBox{canvas, border, 6} : RoundedBox());
    m_number->setText(QString::number(index + 1));
    // Every row reserves the width of the longest number, so that the fields line up: with 120
    // rows, row 7 gets the width of "000".
    const QString widestNumber(QString::number(state.rows.size()).size(), '0');
    m_number->setFixedWidth(std::max(10, m_number->fontMetrics().horizontalAdvance(widestNumber) + 1));

    m_field->setAccessibleName(tr("URL %1").arg(index + 1));
    m_field->setValue(row.text());
    m_field->setEnabled(!state.running());
    m_field->setToolTip(row.isInvalid() ? tr("Enter a valid HTTP or HTTPS URL.") : QString());
    const QColor outline = state.focusedRow == row.id ? muted : border;
    m_outline->setBox({white, row.isInvalid() ? withOpacity(Qt::red, 0.7) : outline, 4, isSelected ? 1.5 : 1});

    // Read where it stands: the icon's hover help alone is found by few.
    const bool noted = heightOf(runState) == notedRowHeight;
    m_noteRow->setVisible(noted);
    if (noted) {
        const QString note = localized(runState->message);
        m_note->setText(note);
        m_note->setToolTip(Qt::mightBeRichText(note) ? Qt::convertFromPlainText(note) : note);
        m_note->setColor(runState->kind == WebsiteURLState::failed ? danger : warning);
        // With the same spacing in both lines, this starts the note at the left edge of the
        // field's outline.
        m_indent->setFixedWidth(m_number->minimumWidth());
    }
    m_icon->setVisible(runState.has_value());
    if (runState)
        m_icon->setState(*runState);
    m_options->setVisible(!state.running());
    m_options->setEnabled(m_url.has_value());
    m_cancel->setVisible(state.running() && runState && runState->isActive());
    // An active address that cannot be cancelled keeps its button in sight, but greyed and without
    // hover help.
    m_cancel->setEnabled(runState && runState->canCancel());
    m_cancel->setToolTip(m_cancel->isEnabled() ? tr("Cancel") : QString());
    // Depends on the address's own state alone, unlike the buttons on either side, which also ask
    // whether a run is going.
    m_retry->setVisible(runState && runState->canRetry());
    m_remove->setVisible(!state.running());
}

} // namespace lumagrid
