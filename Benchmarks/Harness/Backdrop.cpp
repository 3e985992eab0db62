/*
 * Saves a sample picture, shows it in a separate viewer process and waits until the desktop lists
 * a window; the viewer ends before its folder is removed.
 */
#include "Backdrop.h"

#include "Measuring.h"
#include "SampleScreen.h"

#include <Desktop/Desktop.h>

namespace lumagrid::bench {

Backdrop::Backdrop(int sampleScreen)
{
    SampleScreen(sampleScreen).pixels.save(m_folder.filePath("screen.png"));
    m_viewer.start("display", {"-borderwidth", "0", "-geometry", "+0+0", m_folder.filePath("screen.png")});
    waitUntil([] { return !dependency<Desktop>().windows().isEmpty(); });
    idle(1);
}

Backdrop::~Backdrop()
{
    m_viewer.kill();
    m_viewer.waitForFinished();
}

} // namespace lumagrid::bench
