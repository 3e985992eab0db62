// A form in Chromium: a list labelled beside it, whose options open in a window of their own, a required field, and an
// icon button whose text is a pictograph.

#include "ForeignPrograms.h"

#include <DesktopTestSupport/RealDesktop.h>
#include <Testing/Testing.h>

using namespace lumagrid;
using namespace lumagrid::foreign;

TEST(BlinkNames, OrderForm)
{
    useRealDesktop();
    expectNamed({{"chromium", "--no-sandbox", "--user-data-dir=HOME/chromium", "--no-first-run",
                  "--no-default-browser-check", "file://HOME/order.html"},
                 "Order",
                 {{{87, 234}, "Size"},
                  {{73, 305}, "Large"},
                  {{205, 270}, "Full name"},
                  {{23, 307}, "Delete draft"},
                  {{85, 307}, "Send order"},
                  {{22, 343}, "Gift wrap"}}});
}
