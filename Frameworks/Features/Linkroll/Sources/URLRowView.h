#pragma once

#include "LinkrollFeature.h"
#include "StateIcon.h"

namespace lumagrid {

/// One row of the address list: its number, its field, its state and the buttons that suit that state.
class URLRowView : public Surface {
public:
    static constexpr int rowHeight = 32;
    /// A row whose page failed, or said something of itself, has a line beneath that says so.
    static constexpr int notedRowHeight = 50;
    static int heightOf(const std::optional<WebsiteURLState>& state)
    {
        return state && (state->kind == WebsiteURLState::failed || state->kind == WebsiteURLState::complete)
                && !state->message.isEmpty()
            ? notedRowHeight
            : rowHeight;
    }

    URLRowView(const StoreOf<LinkrollFeature>& store, QUuid id);
    /// Shows the row, which stands at `index` now.
    void showRow(qsizetype index);
    QWidget* field() const { return m_field; }

private:
    /// A callback that sends a `Case` for the row's address, if it has one.
    template <class Case> std::function<void()> addressSender();

    StoreOf<LinkrollFeature> m_store;
    std::optional<QUrl> m_url;
    Label* m_number;
    Label* m_note;
    QWidget* m_noteRow;
    QWidget* m_indent;
    TextField* m_field;
    Surface* m_outline;
    StateIcon* m_icon;
    Button* m_options;
    Button* m_cancel;
    Button* m_retry;
    Button* m_remove;
};

} // namespace lumagrid
