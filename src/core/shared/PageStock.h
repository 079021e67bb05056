#pragma once
// The stock a page's or a batch layout's program cuts: the boards where the operator lays
// them (as the preview's board outlines draw them), the fixture pins and the heads'
// distance of the shop.

#include "check/CutSimulation.h"

#include <vector>

namespace torvelix {

struct Session;
class PreviewRecorder;

// The fixture pins as the preview draws them (0.5-in squares beside the first two
// fixtures' X and U), standing the shop's pin height above the table, and the shop's
// head distance.
void AddShopStock(const Session& session, CutStock& stock);

// The boards of the outlines the last preview run recorded, each material.thickness high
// from the fixture's height; a pair's board from fixture X up is the Z head's, the other
// the W head's. No outlines: no boards.
CutStock PageStock(const Session& session, PreviewRecorder& recorder, int material, int fixture);

} // namespace torvelix
