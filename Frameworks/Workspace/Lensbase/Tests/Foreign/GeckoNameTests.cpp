// A Gecko program that the names were not tuned on: the fields of a mail program's first dialog, whose labels carry a
// required mark, and its button, whose text says nothing of its own.

#include "ForeignPrograms.h"

#include <DesktopTestSupport/RealDesktop.h>
#include <Testing/Testing.h>

using namespace lumagrid;
using namespace lumagrid::foreign;

TEST(GeckoNames, MailWelcomeDialog)
{
    useRealDesktop();
    expectNamed({{"thunderbird", "--no-remote"},
                 "Mozilla Thunderbird",
                 {{{641, 590}, "Full name"}, {{641, 693}, "Email address"}, {{641, 412}, "Sign in with Thundermail"}}});
}
