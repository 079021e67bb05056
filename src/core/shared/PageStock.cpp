#include "shared/PageStock.h"

#include "Session.h"
#include "preview/PreviewGeometry.h"
#include "preview/PreviewRecorder.h"

#include <algorithm>
#include <cmath>

namespace torvelix {

namespace {

// The pin marks of the preview: the right edge at the column, the centre at the pin's Y.
constexpr double kPinSize = 0.5;
constexpr int kMaxPins = 1000;

} // namespace

void AddShopStock(const Session& session, CutStock& stock)
{
    const StringerSettings& stringer = session.stringer;
    stock.headDistance = session.shop.headDistance;
    double height = session.shop.pinHeight;
    if (!(height > 0.0))
        for (const Material& material : stringer.materials)
            height = std::max(height, static_cast<double>(material.thickness));
    for (const TablePoint& pin : PinPlaces(stringer, session.setup.tableH, kMaxPins))
        stock.pins.push_back({pin.x - kPinSize, pin.y - kPinSize / 2.0, pin.x, pin.y + kPinSize / 2.0,
                              height});
}

CutStock PageStock(const Session& session, PreviewRecorder& recorder, int material, int fixture)
{
    CutStock stock;
    const StringerSettings& stringer = session.stringer;
    if (material < 0 || static_cast<size_t>(material) >= stringer.materials.size() || fixture < 0
        || static_cast<size_t>(fixture) >= stringer.fixtures.size())
        return stock;
    const Material& m = stringer.materials[static_cast<size_t>(material)];
    const Fixture& f = stringer.fixtures[static_cast<size_t>(fixture)];
    // Four outline sides a board, in the order the writers record them. A preview run
    // outlines every board of its job in one block after its moves, and a Run may add its
    // preview to the recompute's drawing (the Box and Miter Rise pages keep that drawing):
    // the boards are those of the last block, each outlined once.
    std::vector<PreviewRecord> sides;
    PreviewRecord record;
    recorder.setReposition();
    bool inBlock = false;
    for (size_t i = 0; recorder.read(record, i); ++i) {
        const bool outline = record.kind == kPreviewOutline || record.kind == kPreviewOutlineSingle;
        if (outline && !inBlock)
            sides.clear();
        if (outline)
            sides.push_back(record);
        inBlock = outline;
    }
    recorder.setReposition();
    std::vector<StockBoard> boards;
    for (size_t i = 0; i + 4 <= sides.size(); i += 4) {
        double minX = sides[i].startX, maxX = minX, minY = sides[i].startY, maxY = minY;
        for (size_t k = i; k < i + 4; ++k) {
            minX = std::min({minX, static_cast<double>(sides[k].startX), static_cast<double>(sides[k].endX)});
            maxX = std::max({maxX, static_cast<double>(sides[k].startX), static_cast<double>(sides[k].endX)});
            minY = std::min({minY, static_cast<double>(sides[k].startY), static_cast<double>(sides[k].endY)});
            maxY = std::max({maxY, static_cast<double>(sides[k].startY), static_cast<double>(sides[k].endY)});
        }
        StockBoard board;
        board.x = minX;
        board.y = minY;
        board.width = maxX - minX;
        board.length = maxY - minY;
        board.thickness = m.thickness;
        board.skin = m.skin;
        board.surface = f.z;
        board.head = CheckHead::None; // a single stringer: whichever head the program cuts it with
        boards.push_back(board);
        // A board drawn with its second-head line is a pair's other board too.
        if (sides[i].kind == kPreviewOutline && sides[i].stringerType == 0) {
            double minU = sides[i].startU, maxU = minU;
            for (size_t k = i; k < i + 4; ++k) {
                minU = std::min({minU, static_cast<double>(sides[k].startU), static_cast<double>(sides[k].endU)});
                maxU = std::max({maxU, static_cast<double>(sides[k].startU), static_cast<double>(sides[k].endU)});
            }
            StockBoard second = board;
            second.x = minU;
            second.width = maxU - minU;
            second.surface = f.w;
            boards.push_back(second);
        }
    }
    // A pair: the board from fixture X up is the Z head's, the other the W head's.
    if (boards.size() == 2) {
        const bool firstIsX = std::fabs(boards[0].x - f.x) <= std::fabs(boards[1].x - f.x);
        boards[firstIsX ? 0 : 1].head = CheckHead::Z;
        boards[firstIsX ? 1 : 0].head = CheckHead::W;
        boards[firstIsX ? 1 : 0].surface = f.w;
        boards[firstIsX ? 0 : 1].surface = f.z;
    }
    stock.boards = std::move(boards);
    AddShopStock(session, stock);
    return stock;
}

} // namespace torvelix
