/*
 * Works out option values, checks a typed extension and paints a grid sample from its arguments
 * alone; just the last routine touches the engine, whose diagram it reads and changes mark by
 * mark.
 */
#include "app/options/environment_rules.h"

#include "engine/rw16.h"
#include "shared/le_codec.h"
#include "shared/records/ladindex.h"

#include <algorithm>

namespace relaywright {

CrossoverStyles coupledCrossoverStyles(int32_t connection, int32_t noConnection)
{
    if (connection == 1) return {1, noConnection == 1 ? 1 : 0, true};
    return {0, 0, false};
}

bool validDiagramFileExtension(std::string_view text)
{
    // The length counts after trimming, so " dg1 " passes as three characters; the spelled-out
    // ranges keep the test free of the locale.
    const std::string extension = rw::le::trim(text);
    return !extension.empty() && extension.size() <= 3 &&
           std::all_of(extension.begin(), extension.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

QImage snapGridSample(int width, int height, int32_t spacingX, int32_t spacingY, int32_t colour)
{
    QImage sample(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    sample.fill(Qt::white);
    // The lowest byte is red: 0x000000FF gives pure red.
    const QRgb dot = qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    // A step below 1 would keep the loops from ending, so such a sample stays white.
    if (spacingX < 1 || spacingY < 1) return sample;
    for (int y = 1; y < sample.height(); y += spacingY)
        for (int x = 1; x < sample.width(); x += spacingX) sample.setPixel(x, y, dot);
    return sample;
}

int32_t LowerCrossoverMarksToMaximum()
{
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    const int32_t maximum = GETXOVERMAXSELECTIONS();
    int32_t lowered = 0;
    for (int32_t rung = 1; rung <= size.Rungs; ++rung)
        for (int32_t column = 1; column <= size.Columns; ++column)
            if (GETLADXOVER(rung, column) > maximum) {
                SETLADXOVER(rung, column, maximum);
                ++lowered;
            }
    return lowered;
}

} // namespace relaywright
