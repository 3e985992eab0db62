/*
 * Shows the state of the run at the top of the results pane: a light or symbol, a title with the
 * count, the reason for a stop and a progress bar. The observer fills these from a ResultsSummary
 * and notes whether a document can be offered. placeCreateButton then shows one of two equal
 * buttons, and is called again on each resize.
 */
#include "ResultsHeader.h"

#include "ResultsSummary.h"

#include <Stylekit/Stylekit.h>

namespace lumagrid {

using namespace WorkspaceTheme;

ResultsHeader::ResultsHeader(const StoreOf<RewindlogFeature>& store, const std::function<void()>& collapse)
{
    auto* light = ui::sized(new Surface({.fill = QColor::fromRgbF(0.86F, 0.30F, 0.24F), .radius = 3}), 6, 6);
    auto* done = new Symbol("checkmark.circle", 11, accent);
    auto* title = ui::text({}, {.size = 10, .weight = QFont::Medium, .elide = Qt::ElideNone});
    auto* detail = ui::text({}, {.size = 10, .color = muted});
    // Kept as a member because its width decides where the create button goes.
    m_title = ui::row({light, done, title, detail}, {.spacing = 5});

    // Called twice, since a widget can sit in only one layout: once for the title row and once, at
    // full width, for the line below.
    const auto createButton = [&](bool wide) {
        ButtonStyle style = CompactBorderedButtonStyle(24, 8);
        style.wide = wide;
        return ui::button(tr("Create Document"), store.sender(RewindlogFeature::CreateDocument{}), style)
            ->setSymbol("square.and.pencil");
    };
    m_createBeside = createButton(false);
    m_createBelow = ui::row({createButton(true)}, {.padding = {0, 0, 0, 10}});
    auto* close = ui::iconButton("xmark", tr("Close"), collapse, IconButtonStyle(22));
    close->setAccessibleName(tr("Close results"));
    auto* row = ui::row({ui::iconButton("chevron.right", tr("Collapse results"), collapse, IconButtonStyle(22)),
                         m_title, ui::spacer(), m_createBeside, close});
    auto* reason = ui::text({}, {.size = 10, .color = muted, .elide = Qt::ElideNone});
    reason->setWordWrap(true);
    auto* reasonLine = ui::row({reason}, {.padding = {0, 0, 0, 10}});
    auto* progress = new ThinProgressBar;
    auto* progressLine = ui::row({progress}, {.padding = {0, 0, 0, 6}});
    ui::column(this, {ui::sized(row, 0, 44), reasonLine, m_createBelow, progressLine, ui::divider()},
               {.spacing = 0, .padding = {12, 0}});
    // Ignoring the width lets the pane become narrower than the header's texts would ask for.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    store.observe(this, [=, this](const RewindlogFeature::State& state) {
        const ResultsSummary summary(state.workspace());
        light->setVisible(summary.running);
        done->setVisible(!summary.running);
        // The symbol is hidden during a run, so the status matters only once it is over; whatever
        // is not completed gets the warning.
        const bool complete = summary.status == HistorySession::Status::completed;
        done->setSymbol(complete ? "checkmark.circle" : "exclamationmark.triangle", complete ? accent : warning);
        title->setText(summary.title().value_or(QString()));
        detail->setText("· " + summary.detail());
        reason->setText(summary.stopReason.value_or(QString()));
        reasonLine->setVisible(summary.stopReason.has_value());
        m_title->setAccessibleName(title->text() + ' ' + detail->text());
        m_title->setVisible(summary.title().has_value());
        progress->setFraction(summary.progress().value_or(0));
        progressLine->setVisible(summary.running);
        // The order matters: captured is above 0 only if there is a current session, so the
        // pointer is not followed without one.
        m_offersDocument = !summary.running && summary.captured > 0 && state.current()->isDocument != true;
        // Must come after the texts are set, since the title's width depends on them.
        placeCreateButton();
    });
}

void ResultsHeader::placeCreateButton()
{
    // On either side 12 of padding and a button of 22, and four gaps of 8 between the five items,
    // 100 in all. A title of 180 and a button of 130 thus need a width of 410; at 400 the button
    // goes below.
    constexpr int buttonsAndGaps = 2 * (12 + 22) + 4 * 8;
    const bool fits = m_title->sizeHint().width() + m_createBeside->sizeHint().width() + buttonsAndGaps <= width();
    m_createBeside->setVisible(m_offersDocument && fits);
    m_createBelow->setVisible(m_offersDocument && !fits);
}

} // namespace lumagrid
