/*
 * Opens and closes modal windows to match a boolean state. Presenting builds fresh content and
 * puts it in a new dialog; withdrawing hides that dialog and schedules its deletion. A dismissal
 * by the user only runs a callback, so the window stays until `setPresented(false)` is called.
 * Alert supplies its own content builder and keeps its heading and message as strings, so both can
 * be set before, during or between openings.
 */
#include "Sheet.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QScreen>

namespace lumagrid {

namespace {

class SheetWindow : public QDialog {
public:
    SheetWindow(QWidget* parent, std::function<void()> onDismiss) : QDialog(parent), m_onDismiss(std::move(onDismiss))
    {}

    void reject() override
    {
        // `QDialog::reject` is deliberately not called, as it would hide the window while the
        // state still says it is open.
        if (m_onDismiss)
            m_onDismiss();
    }

private:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        reject();
    }

    std::function<void()> m_onDismiss;
};

/// A size that the content insists on gives way to a smaller screen, on which its buttons would be out of reach.
void fitToScreen(QWidget* content, const QScreen& screen)
{
    // Takes 8 pixels off the width and 44 off the height, so an available area of 1366 by 768
    // leaves room for 1358 by 724.
    constexpr QMargins windowFrame(4, 40, 4, 4);
    const QSize room = screen.availableSize().shrunkBy(windowFrame);
    if (content->minimumWidth() > room.width())
        content->setFixedWidth(room.width());
    if (content->minimumHeight() > room.height())
        content->setFixedHeight(room.height());
}

std::function<void()> escapeAction(const std::vector<Alert::Answer>& answers)
{
    // The first `cancel` answer counts. Without one the function is empty, and Escape does
    // nothing.
    const auto found = std::ranges::find(answers, Alert::cancel, &Alert::Answer::role);
    return found == answers.end() ? nullptr : found->action;
}

} // namespace

Sheet::Sheet(QWidget* owner, QString title, std::function<QWidget*()> build, std::function<void()> onDismiss)
    : QObject(owner), m_owner(owner), m_title(std::move(title)), m_build(std::move(build)),
      m_onDismiss(std::move(onDismiss))
{}

void Sheet::setPresented(bool presented)
{
    // Repeating the current state returns here, so an open sheet is not rebuilt and keeps what was
    // entered in it.
    if (std::exchange(m_presented, presented) == presented)
        return;
    if (!presented) {
        if (QDialog* dialog = std::exchange(m_dialog, nullptr)) {
            dialog->hide();
            // The call may come from a button inside this dialog, whose click is still being
            // handled, so deletion waits for the event loop.
            dialog->deleteLater();
            // Left to the window manager, the window may not get the keys back, and a menu opened on it closes at once.
            if (!QApplication::activeModalWidget())
                m_owner->window()->activateWindow();
        }
        return;
    }
    auto* dialog = new SheetWindow(m_owner, m_onDismiss);
    m_dialog = dialog;
    dialog->setWindowTitle(m_title);
    // Of two window-modal sheets on one window, each would block the other.
    dialog->setWindowModality(QApplication::activeModalWidget() ? Qt::ApplicationModal : Qt::WindowModal);
    QWidget* content = m_build();
    fitToScreen(content, *m_owner->screen());
    // Left to Qt, the first control would get the focus, and with it the Return that is meant for the default button.
    QWidget* focus = content->focusWidget();
    // A focus chosen while building, such as an alert's accessory, wins; otherwise the first
    // default button gets it.
    for (auto* button : content->findChildren<QPushButton*>())
        focus = !focus && button->isDefault() ? button : focus;
    ui::column(dialog, {content});
    if (focus)
        focus->setFocus();
    // Equal limits mean a fixed width. The layout then holds the window at its size hint, so it
    // also follows content that changes height.
    if (content->minimumWidth() == content->maximumWidth())
        dialog->layout()->setSizeConstraint(QLayout::SetFixedSize);
    dialog->show();
}

Alert::Alert(QWidget* owner, const QString& title, const std::vector<Answer>& answers,
             const std::function<QWidget*()>& accessory)
    : Sheet(
          owner, QApplication::applicationDisplayName(),
          [=, this] { return build(answers, accessory ? accessory() : nullptr); }, escapeAction(answers)),
      m_heading(title)
{}

void Alert::setTitle(const QString& title)
{
    m_heading = title;
    // The pointer is null before the first opening and once the dialog is deleted; the stored
    // heading then waits for the next build.
    if (m_headingLabel)
        m_headingLabel->setText(title);
}

void Alert::setMessage(const QString& message)
{
    m_message = message;
    if (m_label) {
        m_label->setText(message);
        m_label->setHidden(message.isEmpty());
    }
}

QWidget* Alert::build(const std::vector<Answer>& answers, QWidget* accessory)
{
    const bool hasPreferred = std::ranges::count(answers, preferred, &Answer::role) > 0;
    std::vector<ui::Item> buttons{ui::spacer()};
    for (const Answer& answer : answers) {
        const bool chief = answer.role == preferred || answers.size() == 1;
        auto* button = ui::button(answer.title, answer.action,
                                  answer.role == destructive ? StopButtonStyle() : WorkspaceButtonStyle(chief));
        button->setMinimumWidth(std::max(72, button->sizeHint().width()));
        // With a `cancel` and a `destructive` answer, `cancel` becomes the default; with only
        // `ordinary` answers, none is marked.
        button->setDefault(answer.role == (hasPreferred ? preferred : cancel));
        buttons.emplace_back(button);
    }
    m_label = ui::text({}, {.color = WorkspaceTheme::muted, .wraps = true});
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_headingLabel = ui::text(m_heading, {.size = 14, .weight = QFont::DemiBold, .wraps = true});
    auto* content = ui::column({m_headingLabel.data(), m_label.data(), accessory, ui::gap(6), ui::row(buttons)},
                               {.spacing = 10, .padding = 20});
    // This has to follow the column, which gives the label a parent: unhiding a label without one
    // would open it as a window of its own. An empty message hides the label.
    setMessage(m_message);
    if (accessory)
        accessory->setFocus();
    // The fixed width is what makes `setPresented` lock the window's size.
    return ui::sized(content, 400);
}

} // namespace lumagrid
