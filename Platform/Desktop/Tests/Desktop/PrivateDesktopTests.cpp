/*
 * Checks that the private test desktop has a device pixel ratio of 1, and of 2 under a fixture
 * with atScale2.
 */
#include <Testing/DesktopNeeds.h>
#include <Testing/Testing.h>

#include <QGuiApplication>

using namespace lumagrid;

namespace {

LUMAGRID_DESKTOP_FIXTURE(PrivateDesktopAtScale2, testing::Test, {.atScale2 = true});

} // namespace

TEST(PrivateDesktop, IsAtScale1UnlessTheFixtureAsksOtherwise)
{
    EXPECT_EQ(qApp->devicePixelRatio(), 1);
}

TEST_F(PrivateDesktopAtScale2, IsAtTheScaleThatItsFixtureAsks)
{
    EXPECT_EQ(qApp->devicePixelRatio(), 2);
}
