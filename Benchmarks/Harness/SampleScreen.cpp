/*
 * Draws made-up 1920 x 1080 screens from a number, and writes them out as the frame files of a
 * session. The number picks the kind of screen and seeds the one generator that all drawing
 * shares, so adding or reordering a random draw changes everything painted after it. Each line of
 * text also goes into the screen's word list, which lets a caller check recognised text against
 * what was drawn.
 */
#include "SampleScreen.h"

#include "Measuring.h"

#include <Flow/Background.h>
#include <Imaging/Png.h>
#include <Imaging/Scaling.h>
#include <Storage/Files.h>
#include <Stylekit/WorkspaceTheme.h>

#include <QPainter>
#include <QRandomGenerator>

#include <filesystem>

namespace lumagrid::bench {

namespace {

// All but the last of these literals end in a space, without which the words on either side of a
// break would fuse into one.
const QStringList vocabulary =
    QString("account address balance browser button calendar change channel choose column comment company contact "
            "create customer delete delivery details display document download editor export feature filter folder "
            "format general history import invoice language library manage member message monthly network number "
            "option order overview password payment picture preview printer privacy product profile project quarter "
            "receipt release report request review schedule search section security select server service settings "
            "share status storage summary support table template update upload version window with from the and for")
        .split(' ');

struct Palette {
    QColor ground, panel, ink, muted, accent;
};
// QColor ignores the alpha byte of a plain RGB number, so these are opaque.
const Palette light{0xFFFFFF, 0xEEF1F5, 0x1D2330, 0x5A6472, 0x1F62D0};
const Palette dark{0x1E1F24, 0x2B2D35, 0xDCDFE6, 0x9BA3B0, 0x6CB2FF};

/// Shapes at every scale under a fine grain, which is what makes a photograph hard to compress.
QImage photograph(QSize size, QRandomGenerator& random)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    double opacity = 1;
    // The first layer is opaque and covers the uninitialised picture. For a width of 1580 the
    // cells go 3, 6, 12 and on to 1536, ten layers; from 192 cells the opacity would fall below
    // 0.04 and is held there, so that the fine grain stays visible.
    for (int cells = 3; cells < size.width(); cells *= 2, opacity *= 0.58) {
        // The added 1 keeps the layer from losing its last part row, or all its height for a flat
        // picture: 3 cells at 1580 x 760 give 2 rows.
        QImage layer(cells, cells * size.height() / size.width() + 1, QImage::Format_RGB32);
        // At four bytes a pixel the rows have no padding, so the whole layer can be filled as one
        // array.
        auto* pixel = reinterpret_cast<QRgb*>(layer.bits());
        std::generate_n(pixel, layer.width() * layer.height(), [&] {
            // The highest channel value is 175 + 79 = 254, so none overflows into its neighbour.
            const int grey = random.bounded(176), tint = cells < 30 ? 80 : 20;
            return qRgb(grey + random.bounded(tint), grey + random.bounded(tint), grey + random.bounded(tint));
        });
        painter.setOpacity(std::max(opacity, 0.04));
        painter.drawImage(0, 0, scaled(layer, size));
    }
    painter.end();
    return picture;
}

/// Paints a program's window: a toolbar, a sidebar and an article.
class ScreenPainter {
public:
    ScreenPainter(SampleScreen& screen, int number)
        : m_screen(screen), m_painter(&screen.pixels), m_random(quint32(number)),
          m_palette(screen.kind == SampleScreen::Kind::dark ? dark : light)
    {}

    void paint()
    {
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.fillRect(m_screen.pixels.rect(), m_palette.panel);
        m_painter.fillRect(260, 56, 1660, 1024, m_palette.ground);
        for (int x = 280; x < 1200; x += 150) {
            RoundedBox{m_palette.ground, m_palette.muted, 6}.paint(m_painter, QRect(x, 12, 130, 32));
            line({x + 14, 33}, 110, 13, m_palette.ink, 1);
        }
        for (int y = 90; y < 760; y += 36) {
            RoundedBox{.fill = QColor::fromHsv(m_random.bounded(360), 150, 210), .radius = 4}.paint(
                m_painter, QRect(20, y - 13, 16, 16));
            line({52, y}, 190, 13, m_palette.muted, 2);
        }

        int y = 120;
        if (m_screen.kind == SampleScreen::Kind::photograph) {
            m_painter.drawImage(300, 80, photograph({1580, 760}, m_random));
            y = 890;
        }
        // A heading starts above 960 and a paragraph stops before 1060, which keeps the text on
        // the screen. The last line of a paragraph is the short one, unless the edge cuts it off
        // first.
        while (y < 960) {
            line({300, y}, 900, 24, m_palette.accent, 4);
            y += 38;
            for (int lines = m_random.bounded(3, 7); lines > 0 && y < 1060; --lines, y += 24)
                line({300, y}, lines > 1 ? 1300 : 700, 15, m_palette.ink);
            y += 36;
        }
    }

private:
    // Adds random words until the text comes within six times `size` of `width`, or `limit` is
    // reached. The margin makes room for the last word, which is added before the width is
    // measured again: at width 1300 and size 15, adding stops once the text is 1210 wide.
    void line(QPoint start, int width, int size, const QColor& color, int limit = 100)
    {
        m_painter.setFont(WorkspaceTheme::font(size, size > 20 ? QFont::DemiBold : QFont::Normal));
        m_painter.setPen(color);
        QStringList words;
        while (words.size() < limit && m_painter.fontMetrics().horizontalAdvance(words.join(' ')) < width - 6 * size)
            words.append(vocabulary[m_random.bounded(vocabulary.size())]);
        m_painter.drawText(start, words.join(' '));
        m_screen.words += words;
    }

    SampleScreen& m_screen;
    QPainter m_painter;
    QRandomGenerator m_random;
    Palette m_palette;
};

} // namespace

// Painting waits for the constructor's body, as the painter needs finished pixels and a word list
// to add to. Number 7 gives kind 1, dark.
SampleScreen::SampleScreen(int number) : kind(Kind(number % 3)), pixels(1920, 1080, QImage::Format_RGB32)
{
    ScreenPainter(*this, number).paint();
}

CaptureSession sampleSession(const QString& folder, int frames, int distinct)
{
    CaptureSession session{.name = "Sample", .outcome = CaptureOutcome::complete};
    for (int number = 1; number <= frames; ++number)
        session.frames.append({.filename = QString::asprintf("%05d.png", number), .source = "Screen"});
    // Copies the session, so it has to come after the frames are appended.
    const auto path = [=](qsizetype index) { return session.frames.at(index).pathIn(folder); };

    createFolder(folder);
    Lookahead<QByteArray> files(
        std::min(frames, distinct),
        [](qsizetype index, const std::stop_token&) {
            const QImage screen = SampleScreen(int(index)).pixels;
            return encodePNG(scaled(screen, screen.size() * 2), PngEffort::fast);
        },
        2);
    // Originals are written first, since a link needs an existing file. With 30 distinct screens,
    // index 42 links 00043.png to 00013.png.
    for (int index = 0; index < frames; ++index) {
        if (index < distinct)
            writeFile(path(index), await(files.next()));
        else
            std::filesystem::create_hard_link(path(index % distinct).toStdString(), path(index).toStdString());
    }
    return session;
}

} // namespace lumagrid::bench
